#include "tools/basalt/translator.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "tools/basalt/keyword_table.h"
#include "tools/basalt/line_limits.h"

namespace basalt_tool {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kRunTimeLineNumbers = 65536;  // the run-time keeps source line numbers in 16 bits
constexpr std::size_t kNameLength = 30;             // the run-time tells names apart by their first 30 bytes

constexpr const char* kElseIfMessage =
    "ELSEIF is not part of the language: write ELSE, then a nested block IF on the next line";
constexpr const char* kForForm = "FOR v = a TO b [STEP s]";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWordByte(char c) {
    return isLetter(c) || isDigit(c) || c == '_';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view word) {
    std::string text(word);
    for (char& c : text)
        c = upper(c);
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// A piece of the current source line, as byte offsets [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool empty() const { return begin >= end; }
};

// Where a piece of the written line came from: copied bytes map one to one onto the source; anything else
// (a token, a joining ", ") maps to the source byte that caused it.
struct Origin {
    std::size_t written;  // offset in the written line
    std::size_t source;   // offset in the source line
    bool copied;
};

// A THEN or ELSE part of a one-line IF, as offsets in the written line.
struct WrittenPart {
    std::size_t begin;
    std::size_t end;
};

struct SubHeader {
    std::string name;
    std::uint32_t line;
    std::uint32_t column;
};

// The first line that defines a label or sub name: a colon label, a LABEL line or a SUB line.
struct LabelDefinition {
    std::string name;  // as written
    std::uint32_t line;
    bool sub;
};

class Translator {
  public:
    explicit Translator(std::span<const std::string_view> lines) : lines_(lines) {}
    Translation run();

  private:
    // Lines.
    void translateLine(std::size_t index);
    bool isCommentLine(Span s) const;
    bool cutTrailingComment(Span& s);
    void checkWrittenLine();

    // Statements. Each returns false after reporting an error; the rest of the line is then skipped.
    bool translateStatement(Span s, bool nested);
    bool translateBlockPhrase(const BlockPhrase& phrase, Span s, Span after, bool nested);
    bool translateKeywordStatement(const Keyword& keyword, Span word, Span after, bool nested);
    bool translateLet(Span word, Span after, bool nested);
    bool translatePlain(Span s, bool nested);
    bool translateIf(Span word, Span after, bool nested);
    bool translateFor(Span word, Span after, bool nested);
    bool translateNext(Span word, Span after, bool nested);
    bool translateCall(Span word, Span after);
    bool translateSelect(Span word, Span after, bool nested);
    bool translateNested(Span s);
    bool writeStatement(int slot, std::size_t at, Span after);
    bool translateText(Span s);
    bool noteSub(Span word, Span after, bool nested);
    bool noteLabel(Span name, bool sub);
    Span labelName(Span after) const;
    void noteDeclare(Span after);
    void warnSemicolon(Span after);

    // Reading the source line.
    std::string_view text(Span s) const { return line_.substr(s.begin, s.end - s.begin); }
    std::size_t wordEnd(std::size_t pos, std::size_t end) const;
    Span firstWord(Span s) const;
    Span trim(Span s) const;
    std::size_t findWord(Span s, std::string_view upperWord) const;
    std::size_t findTopLevel(Span s, char wanted) const;
    std::size_t closingParenthesis(std::size_t open, std::size_t end) const;
    bool reservedName(Span s, std::string& word) const;

    // Writing.
    void emitCopy(std::size_t from, std::size_t to);
    void emitToken(int slot, std::size_t source);
    void emitConstant(int index, std::size_t source);
    void emitText(std::string_view bytes, std::size_t source);
    std::size_t writtenSize() const { return out_.size() - lineStart_; }
    std::size_t sourceOffsetOf(std::size_t written) const;

    bool error(std::size_t offset, std::string message);
    void warning(std::size_t offset, std::string message);

    std::span<const std::string_view> lines_;
    Translation result_;
    std::string& out_ = result_.image;

    // State across lines.
    std::vector<std::string> openFors_;       // the counters of the open FOR loops, as written
    std::vector<std::size_t> selectorBytes_;  // the written selectors of the open SELECT blocks
    std::vector<SubHeader> subsWithParameters_;
    std::unordered_set<std::string> declaredNames_;            // upper case
    std::unordered_map<std::string, LabelDefinition> labels_;  // by the name as the run-time compares it

    // The line being translated.
    std::string_view line_;
    std::uint32_t lineNumber_ = 0;
    std::size_t lineStart_ = 0;  // where the line starts in out_
    std::vector<Origin> origins_;
    std::vector<WrittenPart> nestedParts_;
    std::vector<LimitFinding> findings_;
};

// ---------------------------------------------------------------------------------------------------------
// Lines

Translation Translator::run() {
    std::size_t total = 1;
    for (std::string_view line : lines_)
        total += line.size() + 2;
    out_.reserve(total);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        translateLine(i);
    out_ += '\0';

    for (const SubHeader& sub : subsWithParameters_) {
        if (declaredNames_.contains(upperCase(sub.name))) continue;
        result_.diagnostics.push_back({Severity::kWarning, sub.line, sub.column,
                                       "SUB " + sub.name + " has parameters but no DECLARE " + sub.name +
                                           "(...) in this file: a call cannot pass them until one has run"});
    }
    std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    return std::move(result_);
}

void Translator::translateLine(std::size_t index) {
    line_ = lines_[index];
    lineNumber_ = static_cast<std::uint32_t>(index + 1);
    lineStart_ = out_.size();
    origins_.clear();
    nestedParts_.clear();

    if (index == kRunTimeLineNumbers) {
        warning(0, "from this line on, run-time error reports count lines modulo 65,536");
    }
    const std::size_t nul = line_.find('\0');
    Span s = trim({0, line_.size()});
    if (nul != kNone) {
        error(nul, "a NUL byte cannot stand in a program: the run-time would end the program there");
    } else if (!s.empty()) {
        if (isCommentLine(s)) {
            out_ += '\'';  // the run-time drops it but counts it
        } else if (cutTrailingComment(s) && translateStatement(s, false)) {
            checkWrittenLine();
        }
    }
    out_ += "\r\n";
}

bool Translator::isCommentLine(Span s) const {
    const char first = line_[s.begin];
    return first == '\'' || first == ';' || (isLetter(first) && sameWord(text(firstWord(s)), kWordRem));
}

bool Translator::cutTrailingComment(Span& s) {
    std::size_t openQuote = kNone;
    for (std::size_t i = s.begin; i < s.end; ++i) {
        if (line_[i] == '"') {
            openQuote = openQuote == kNone ? i : kNone;
        } else if (line_[i] == '\'' && openQuote == kNone) {
            s = trim({s.begin, i});
            return true;
        }
    }
    if (openQuote != kNone) return error(openQuote, "this text has no closing double quote");
    return true;
}

// Reads the written line back the way the run-time will, and each THEN and ELSE part as the run-time
// parses it on its own. A problem of the whole line is reported once, not again for its parts.
void Translator::checkWrittenLine() {
    const std::size_t selector = selectorBytes_.empty() ? 0 : selectorBytes_.back();
    const std::string_view written = std::string_view(out_).substr(lineStart_);
    findings_.clear();
    checkLineLimits(written, selector, findings_);
    if (findings_.empty()) {
        for (const WrittenPart& part : nestedParts_) {
            const std::size_t first = findings_.size();
            checkLineLimits(written.substr(part.begin, part.end - part.begin), selector, findings_);
            for (std::size_t i = first; i < findings_.size(); ++i)
                findings_[i].offset += part.begin;
        }
    }
    for (LimitFinding& f : findings_) {
        const std::size_t source = sourceOffsetOf(f.offset);
        if (f.severity == Severity::kError) {
            error(source, std::move(f.message));
        } else {
            warning(source, std::move(f.message));
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Statements

// One statement: the whole line, or the THEN or ELSE part of a one-line IF (nested). `s` is trimmed and
// not empty.
bool Translator::translateStatement(Span s, bool nested) {
    const char first = line_[s.begin];
    if (first == '?') {
        const Span after = trim({s.begin + 1, s.end});
        warnSemicolon(after);
        return writeStatement(kSlotPrint, s.begin, after);
    }
    if (!isLetter(first)) return translatePlain(s, nested);

    const Span word = firstWord(s);
    const Span after = trim({word.end, s.end});
    const std::string_view w = text(word);
    for (const BlockPhrase& phrase : blockPhrases()) {
        if (sameWord(w, phrase.first)) {
            if (phrase.second.empty()) return translateBlockPhrase(phrase, s, after, nested);
            if (!after.empty() && isLetter(line_[after.begin])) {
                const Span second = firstWord(after);
                if (sameWord(text(second), phrase.second)) {
                    return translateBlockPhrase(phrase, s, trim({second.end, s.end}), nested);
                }
            }
        }
    }
    if (const Keyword* keyword = findKeyword(w)) {
        const char next = after.empty() ? '\0' : line_[after.begin];
        if (next == '=' || next == '[' || (word.end < s.end && line_[word.end] == ':')) {
            return error(word.begin, upperCase(w) + " is a reserved word");
        }
        return translateKeywordStatement(*keyword, word, after, nested);
    }
    if (sameWord(w, kWordElseIf)) return error(word.begin, kElseIfMessage);
    if (sameWord(w, kWordLet) && (after.empty() || line_[after.begin] != '='))
        return translateLet(word, after, nested);
    return translatePlain(s, nested);
}

bool Translator::translateBlockPhrase(const BlockPhrase& phrase, Span s, Span rest, bool nested) {
    if (!rest.empty()) {
        std::string name(phrase.first);
        if (!phrase.second.empty()) name.append(" ").append(phrase.second);
        return error(rest.begin,
                     name.append(" stands alone on its line: the run-time reads nothing after it"));
    }
    if (phrase.slot == kSlotEndSelect && !nested && !selectorBytes_.empty()) selectorBytes_.pop_back();
    emitToken(phrase.slot, s.begin);
    return true;
}

bool Translator::translateKeywordStatement(const Keyword& keyword, Span word, Span after, bool nested) {
    switch (keyword.slot) {
        case kSlotIf:
            return translateIf(word, after, nested);
        case kSlotFor:
            return translateFor(word, after, nested);
        case kSlotNext:
            return translateNext(word, after, nested);
        case kSlotCall:
            return translateCall(word, after);
        case kSlotSelect:
            return translateSelect(word, after, nested);
        case kSlotThen:
            return error(word.begin, "THEN can only follow the condition of an IF");
        case kSlotElse:
            if (!after.empty() && isLetter(line_[after.begin]) && sameWord(text(firstWord(after)), "IF")) {
                return error(word.begin, kElseIfMessage);
            }
            break;
        case kSlotCase:
            if (after.empty()) return error(word.end, "CASE needs a value to compare the selector with");
            break;
        case kSlotSub:
            if (!noteSub(word, after, nested)) return false;
            break;
        case kSlotLabel:
            if (!nested && !noteLabel(labelName(after), false)) return false;
            break;
        case kSlotDeclare:
            noteDeclare(after);
            break;
        case kSlotPrint:
            warnSemicolon(after);
            break;
        default:
            break;
    }
    if (standsAlone(keyword.slot)) {
        if (!after.empty()) {
            return error(after.begin, upperCase(text(word)) +
                                          " stands alone on its line: the run-time reads "
                                          "nothing after it");
        }
        if (keyword.slot == kSlotEndSelect && !nested && !selectorBytes_.empty()) selectorBytes_.pop_back();
    }
    return writeStatement(keyword.slot, word.begin, after);
}

// LET name = value: the word is dropped and the assignment stays. (A variable named LET, as in
// "let = 5", is an ordinary assignment and never reaches here.)
bool Translator::translateLet(Span word, Span after, bool nested) {
    std::string reserved;
    if (reservedName(after, reserved)) return error(after.begin, reserved + " is a reserved word");
    if (after.empty() || findTopLevel(after, '=') == kNone) {
        return error(word.begin, "LET needs an assignment: LET name = value");
    }
    return translatePlain(after, nested);
}

// An assignment, a sub call by name or a label: left as text.
bool Translator::translatePlain(Span s, bool nested) {
    if (!nested) {
        // The run-time empties a colon-label line, so anything after the colon would never run.
        // The pre-pass takes the first word (ended by a blank or "(") when it ends in ":", or, with no blank
        // and no "(" at all, everything up to the first ":".
        const std::string_view upToEnd = line_.substr(0, s.end);
        const std::size_t wordEnd = upToEnd.find_first_of(" \t(", s.begin);
        std::size_t colon = kNone;
        if (wordEnd == kNone) {
            colon = upToEnd.find(':', s.begin);
        } else if (wordEnd > s.begin && line_[wordEnd - 1] == ':') {
            colon = wordEnd - 1;
        }
        if (colon != kNone && !trim({colon + 1, s.end}).empty()) {
            return error(
                colon,
                "the run-time reads everything up to this ':' as a label and never runs the rest of the "
                "line (put the rest on a line of its own)");
        }
        if (colon != kNone && !noteLabel(labelName({s.begin, colon}), false)) return false;
    }
    return translateText(s);
}

// IF c THEN s1 [ELSE s2]: the condition, the THEN marker, then each part as a statement of its own.
// IF c and IF c THEN open a block.
bool Translator::translateIf(Span word, Span after, bool nested) {
    const std::size_t thenAt = findWord(after, kWordThen);
    Span condition = after;
    Span tail{};
    if (thenAt != kNone) {
        condition = trim({after.begin, thenAt});
        tail = trim({thenAt + kWordThen.size(), after.end});
    }
    if (condition.empty()) return error(thenAt != kNone ? thenAt : word.end, "IF needs a condition");
    if (tail.empty() && nested) return error(word.begin, "a block IF cannot stand inside a one-line IF");

    emitToken(kSlotIf, word.begin);
    emitText(" ", condition.begin);
    if (!translateText(condition)) return false;
    if (tail.empty()) return true;

    const std::size_t elseAt = findWord(tail, kWordElse);
    const Span thenPart = elseAt == kNone ? tail : trim({tail.begin, elseAt});
    if (thenPart.empty()) return error(elseAt, "a one-line IF needs a statement between THEN and ELSE");
    emitText(" ", thenAt);
    emitToken(kSlotThen, thenAt);
    emitText(" ", thenPart.begin);
    if (!translateNested(thenPart)) return false;
    if (elseAt == kNone) return true;

    const Span elsePart = trim({elseAt + kWordElse.size(), tail.end});
    if (elsePart.empty()) return error(elseAt, "a one-line IF needs a statement after ELSE");
    emitText(" ", elseAt);
    emitToken(kSlotElse, elseAt);
    emitText(" ", elsePart.begin);
    return translateNested(elsePart);
}

bool Translator::translateNested(Span s) {
    const std::size_t begin = writtenSize();
    const bool ok = translateStatement(s, true);
    nestedParts_.push_back({begin, writtenSize()});
    return ok;
}

// FOR v = a TO b [STEP s] becomes FOR v, a, b[, s]; the run-time form is accepted as it stands. The counter
// is remembered for a bare NEXT (not for a FOR inside a one-line IF, which opens no loop of the file).
bool Translator::translateFor(Span word, Span after, bool nested) {
    if (after.empty()) return error(word.end, std::string("FOR needs a counter: ") + kForForm);
    const std::size_t toAt = findWord(after, kWordTo);
    if (toAt == kNone) {
        if (findTopLevel(after, '=') != kNone)
            return error(after.end, std::string("FOR needs TO: ") + kForForm);
        const std::size_t comma = findTopLevel(after, ',');
        const Span counter = trim({after.begin, comma == kNone ? after.end : comma});
        emitToken(kSlotFor, word.begin);
        emitText(" ", after.begin);
        const std::size_t counterStart = out_.size();
        if (!translateText(counter)) return false;
        std::string counterText = out_.substr(counterStart);
        if (!translateText({counter.end, after.end})) return false;
        if (!nested) openFors_.push_back(std::move(counterText));
        return true;
    }
    const Span head{after.begin, toAt};
    if (const std::size_t early = findWord(head, kWordStep); early != kNone) {
        return error(early, std::string("STEP comes after TO: ") + kForForm);
    }
    const std::size_t equals = findTopLevel(head, '=');
    if (equals == kNone) return error(toAt, std::string("FOR needs '=' before TO: ") + kForForm);
    const Span counter = trim({after.begin, equals});
    const Span start = trim({equals + 1, toAt});
    const std::size_t limitBegin = toAt + kWordTo.size();
    const std::size_t stepAt = findWord({limitBegin, after.end}, kWordStep);
    const Span limit = trim({limitBegin, stepAt == kNone ? after.end : stepAt});
    const Span step = stepAt == kNone ? Span{} : trim({stepAt + kWordStep.size(), after.end});

    std::string reserved;  // (an empty counter cannot reach here: "FOR =" is a reserved-word error)
    if (reservedName(counter, reserved)) return error(counter.begin, reserved + " is a reserved word");
    if (start.empty()) return error(toAt, "FOR needs a start value between '=' and TO");
    if (limit.empty()) return error(stepAt == kNone ? toAt : stepAt, "FOR needs an end value after TO");
    if (stepAt != kNone && step.empty()) return error(stepAt, "STEP needs a value");

    emitToken(kSlotFor, word.begin);
    emitText(" ", counter.begin);
    const std::size_t counterStart = out_.size();
    if (!translateText(counter)) return false;
    std::string counterText = out_.substr(counterStart);
    for (const Span part : {start, limit, step}) {
        if (part.empty()) continue;
        emitText(", ", part.begin);
        if (!translateText(part)) return false;
    }
    if (!nested) openFors_.push_back(std::move(counterText));
    return true;
}

// NEXT v closes the innermost open FOR of v; a bare NEXT is completed with the innermost counter. A NEXT
// inside a one-line IF closes nothing: the loop goes on below it.
bool Translator::translateNext(Span word, Span after, bool nested) {
    emitToken(kSlotNext, word.begin);
    if (after.empty()) {
        if (openFors_.empty())
            return error(word.begin, "NEXT without an open FOR: there is no counter to complete it");
        emitText(" ", word.begin);
        emitText(openFors_.back(), word.begin);
        if (!nested) openFors_.pop_back();
        return true;
    }
    emitText(" ", after.begin);
    const std::size_t counterStart = out_.size();
    if (!translateText(after)) return false;
    if (!nested) {
        const std::string_view counter = std::string_view(out_).substr(counterStart);
        for (std::size_t i = openFors_.size(); i-- > 0;) {
            if (equalIgnoringCase(openFors_[i], counter)) {
                openFors_.resize(i);
                break;
            }
        }
    }
    return true;
}

// CALL name(a, b), CALL name, CALL name, a, b and CALL $v, a, b become the sub call statement with the
// name as its first argument. GOSUB is the same word.
bool Translator::translateCall(Span word, Span after) {
    const std::string verb = upperCase(text(word));
    if (after.empty()) return error(word.end, verb + " needs the name of a sub");
    if (line_[after.begin] == '$') return writeStatement(kSlotCall, word.begin, after);

    std::size_t nameEnd = after.begin;
    while (nameEnd < after.end && !isBlank(line_[nameEnd]) && line_[nameEnd] != '(' &&
           line_[nameEnd] != ',') {
        ++nameEnd;
    }
    const Span name{after.begin, nameEnd};
    std::string reserved;
    if (name.empty()) return error(after.begin, verb + " needs the name of a sub");
    if (reservedName(name, reserved)) return error(name.begin, reserved + " is a reserved word");
    const Span rest = trim({nameEnd, after.end});
    if (!rest.empty() && line_[rest.begin] == ',') return writeStatement(kSlotCall, word.begin, after);

    Span arguments{};
    if (!rest.empty()) {
        if (line_[rest.begin] != '(') {
            return error(rest.begin, "write " + verb + " name(arguments) or " + verb + " name, arguments");
        }
        const std::size_t close = closingParenthesis(rest.begin, rest.end);
        if (close == kNone) return error(rest.begin, "this parenthesis is not closed");
        const Span tail = trim({close + 1, rest.end});
        if (!tail.empty())
            return error(tail.begin, "nothing may follow the arguments of " + verb + " name(arguments)");
        arguments = trim({rest.begin + 1, close});
    }
    emitToken(kSlotCall, word.begin);
    emitText(" ", name.begin);
    emitCopy(name.begin, name.end);
    if (arguments.empty()) return true;
    emitText(", ", arguments.begin);
    return translateText(arguments);
}

bool Translator::translateSelect(Span word, Span after, bool nested) {
    if (after.empty()) return error(word.end, "SELECT needs a selector");
    emitToken(kSlotSelect, word.begin);
    emitText(" ", after.begin);
    const std::size_t selectorStart = out_.size();
    if (!translateText(after)) return false;
    if (!nested) selectorBytes_.push_back(out_.size() - selectorStart);
    return true;
}

bool Translator::writeStatement(int slot, std::size_t at, Span after) {
    emitToken(slot, at);
    if (after.empty()) return true;
    emitText(" ", after.begin);
    return translateText(after);
}

// Text inside a statement: function words become their tokens, constant names and @@n constant tokens;
// statement-only words are refused. Quoted text, a word directly after ":" (a type name) and the name
// after a single "@" (a named value) are copied as they stand.
bool Translator::translateText(Span s) {
    std::size_t copied = s.begin;
    bool inQuote = false;
    std::size_t i = s.begin;
    while (i < s.end) {
        const char c = line_[i];
        if (c == '"') inQuote = !inQuote;
        if (inQuote || (c != '@' && !isLetter(c))) {
            // A run that starts with a digit or "_" (a number, "_name") holds no word.
            i = !inQuote && (isDigit(c) || c == '_') ? wordEnd(i, s.end) : i + 1;
            continue;
        }
        if (c == '@') {
            if (i + 1 < s.end && line_[i + 1] == '@') {
                std::size_t end = i + 2;
                int index = 0;
                while (end < s.end && isDigit(line_[end]) && index <= kConstantCount) {
                    index = index * 10 + (line_[end] - '0');
                    ++end;
                }
                if (end == i + 2 || index >= kConstantCount || (end < s.end && isDigit(line_[end]))) {
                    return error(i, "@@ needs a constant number from 0 to 497");
                }
                emitCopy(copied, i);
                emitConstant(index, i);
                copied = i = end;
            } else {
                ++i;
                if (i < s.end && isLetter(line_[i])) i = wordEnd(i, s.end);
            }
            continue;
        }
        const std::size_t end = wordEnd(i, s.end);
        if (i > 0 && line_[i - 1] == ':') {
            i = end;
            continue;
        }
        const std::string_view word = line_.substr(i, end - i);
        if (const Keyword* keyword = findKeyword(word)) {
            if (end < s.end && line_[end] == ':') return error(i, upperCase(word) + " is a reserved word");
            if (keyword->slot == kSlotThen) return error(i, "THEN can only follow the condition of an IF");
            if (keyword->use == KeywordUse::kStatement) {
                return error(i, upperCase(word) + " can only start a statement");
            }
            emitCopy(copied, i);
            emitToken(keyword->slot, i);
            copied = end;
        } else if (sameWord(word, kWordFileStatus)) {
            emitCopy(copied, i);
            emitConstant(kFileStatusConstant, i);
            copied = end;
        } else if (sameWord(word, kWordElseIf)) {
            return error(i, kElseIfMessage);
        }
        i = end;
    }
    emitCopy(copied, s.end);
    return true;
}

// SUB name(params): a label definition (unless it stands in a one-line IF, where the run-time does not
// see it before the run), and remembered when it has parameters, so that a missing DECLARE can be pointed
// out.
bool Translator::noteSub(Span word, Span after, bool nested) {
    if (after.empty()) return error(word.end, "SUB needs a name: SUB name(parameters)");
    const Span name = labelName(after);
    std::string reserved;
    if (reservedName(name, reserved)) return error(name.begin, reserved + " is a reserved word");
    if (!nested && !noteLabel(name, true)) return false;
    const Span parameters = trim({name.end, after.end});
    bool hasParameters = !parameters.empty();
    if (hasParameters && line_[parameters.begin] == '(') {
        const std::size_t close = closingParenthesis(parameters.begin, parameters.end);
        hasParameters = !trim({parameters.begin + 1, close == kNone ? parameters.end : close}).empty();
    }
    if (hasParameters) {
        subsWithParameters_.push_back(
            {std::string(text(name)), lineNumber_, static_cast<std::uint32_t>(name.begin + 1)});
    }
    return true;
}

// The run-time declares every label and sub before the run, and a name defined again keeps its first line,
// so a second definition could never be reached: a jump or call would always land on the first.
bool Translator::noteLabel(Span name, bool sub) {
    if (name.empty()) return true;  // a label line without a name defines nothing
    const std::string written(text(name));
    const auto [first, added] = labels_.try_emplace(upperCase(written.substr(0, kNameLength)),
                                                    LabelDefinition{written, lineNumber_, sub});
    if (added) return true;
    const LabelDefinition& d = first->second;
    std::string message = (sub ? "SUB " : "label ") + written;
    if (sub == d.sub) {
        message += " is already defined on line " + std::to_string(d.line);
    } else {
        message += " has the name of the " + std::string(d.sub ? "SUB " : "label ") + d.name + " on line " +
                   std::to_string(d.line);
    }
    if (!equalIgnoringCase(written, d.name)) message += " (names count by their first 30 characters)";
    return error(name.begin, message + ": a jump or call always goes to the first");
}

// The name of a label, sub or colon label: up to the first blank or "(", as the run-time reads it.
Span Translator::labelName(Span after) const {
    std::size_t end = after.begin;
    while (end < after.end && !isBlank(line_[end]) && line_[end] != '(')
        ++end;
    return {after.begin, end};
}

// DECLARE name(params), or DECLARE "library", name(params)[, type]: the header is the second argument
// when there are two or more.
void Translator::noteDeclare(Span after) {
    Span header = after;
    const std::size_t comma = findTopLevel(after, ',');
    if (comma != kNone) {
        const std::size_t next = findTopLevel({comma + 1, after.end}, ',');
        header = trim({comma + 1, next == kNone ? after.end : next});
    }
    std::size_t end = header.begin;
    while (end < header.end && !isBlank(line_[end]) && line_[end] != '(' && line_[end] != '|')
        ++end;
    if (end > header.begin) declaredNames_.insert(upperCase(text({header.begin, end})));
}

void Translator::warnSemicolon(Span after) {
    bool inQuote = false;
    for (std::size_t i = after.begin; i < after.end; ++i) {
        if (line_[i] == '"') inQuote = !inQuote;
        if (line_[i] == ';' && !inQuote) {
            warning(i, "';' is not a separator in this language (use ',')");
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Reading the source line

// A word: letters, digits and "_", starting with a letter, with an optional final "$".
std::size_t Translator::wordEnd(std::size_t pos, std::size_t end) const {
    while (pos < end && isWordByte(line_[pos]))
        ++pos;
    if (pos < end && line_[pos] == '$') ++pos;
    return pos;
}

Span Translator::firstWord(Span s) const {
    return {s.begin, wordEnd(s.begin, s.end)};
}

Span Translator::trim(Span s) const {
    while (s.begin < s.end && isBlank(line_[s.begin]))
        ++s.begin;
    while (s.end > s.begin && isBlank(line_[s.end - 1]))
        --s.end;
    return s;
}

// The first `upperWord` in `s` as a whole word outside quotes, brackets and parentheses, in any case.
std::size_t Translator::findWord(Span s, std::string_view upperWord) const {
    bool inQuote = false;
    int depth = 0;
    std::size_t i = s.begin;
    while (i < s.end) {
        const char c = line_[i];
        if (c == '"') inQuote = !inQuote;
        if (inQuote || !isLetter(c)) {
            if (!inQuote && (c == '(' || c == '[')) ++depth;
            if (!inQuote && (c == ')' || c == ']') && depth > 0) --depth;
            i = !inQuote && (isDigit(c) || c == '_') ? wordEnd(i, s.end) : i + 1;
            continue;
        }
        const std::size_t end = wordEnd(i, s.end);
        if (depth == 0 && sameWord(line_.substr(i, end - i), upperWord)) return i;
        i = end;
    }
    return kNone;
}

std::size_t Translator::findTopLevel(Span s, char wanted) const {
    bool inQuote = false;
    int depth = 0;
    for (std::size_t i = s.begin; i < s.end; ++i) {
        const char c = line_[i];
        if (c == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (c == wanted && depth == 0) return i;
        if (c == '(' || c == '[') ++depth;
        if ((c == ')' || c == ']') && depth > 0) --depth;
    }
    return kNone;
}

std::size_t Translator::closingParenthesis(std::size_t open, std::size_t end) const {
    bool inQuote = false;
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        const char c = line_[i];
        if (c == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
    }
    return kNone;
}

// True when `s` starts with a keyword used as a name (a counter, a sub, an assignment target).
bool Translator::reservedName(Span s, std::string& word) const {
    if (s.empty() || !isLetter(line_[s.begin])) return false;
    const std::string_view w = text(firstWord(s));
    if (!findKeyword(w)) return false;
    word = upperCase(w);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Writing

void Translator::emitCopy(std::size_t from, std::size_t to) {
    if (from >= to) return;
    origins_.push_back({writtenSize(), from, true});
    out_.append(line_.data() + from, to - from);
}

void Translator::emitToken(int slot, std::size_t source) {
    origins_.push_back({writtenSize(), source, false});
    const auto token = statementToken(slot);
    out_.append(token.data(), token.size());
}

void Translator::emitConstant(int index, std::size_t source) {
    origins_.push_back({writtenSize(), source, false});
    const auto token = constantToken(index);
    out_.append(token.data(), token.size());
}

void Translator::emitText(std::string_view bytes, std::size_t source) {
    origins_.push_back({writtenSize(), source, false});
    out_.append(bytes);
}

std::size_t Translator::sourceOffsetOf(std::size_t written) const {
    const auto after = std::upper_bound(origins_.begin(), origins_.end(), written,
                                        [](std::size_t w, const Origin& o) { return w < o.written; });
    if (after == origins_.begin()) return 0;
    const Origin& o = *(after - 1);
    return o.copied ? std::min(o.source + (written - o.written), line_.size()) : o.source;
}

bool Translator::error(std::size_t offset, std::string message) {
    result_.diagnostics.push_back(
        {Severity::kError, lineNumber_, static_cast<std::uint32_t>(offset + 1), std::move(message)});
    return false;
}

void Translator::warning(std::size_t offset, std::string message) {
    result_.diagnostics.push_back(
        {Severity::kWarning, lineNumber_, static_cast<std::uint32_t>(offset + 1), std::move(message)});
}

}  // namespace

bool Translation::failed() const {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::kError; });
}

Translation translateProgram(std::span<const std::string_view> lines) {
    return Translator(lines).run();
}

}  // namespace basalt_tool
