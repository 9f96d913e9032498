/*
 * Checks one translated program line against the fixed sizes of the run-time's line parser and
 * appends errors and warnings, each with a byte offset into that line. checkLineLimits sorts a
 * line into a statement line opening with a 0xFF token, an assignment holding "=", a colon label,
 * which is skipped, or a sub call. Statement text may first lose its outer parentheses, then
 * checkArguments splits it at top-level commas with a Nesting tracker, and a DECLARE header gets a
 * further check of its parameter list. The base offsets passed down keep every finding pointing
 * into the original line.
 */
#include "tools/basalt/line_limits.h"

#include <array>

#include "tools/basalt/keyword_table.h"

namespace basalt_tool {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Adds the number of leading blanks to `offset`, so the caller's offset follows the trimmed text;
// a line of blanks gives an empty view.
std::string_view trimBlanks(std::string_view text, std::size_t& offset) {
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    offset += begin;
    return text.substr(begin, end - begin);
}

// Tracks quotes, brackets and parentheses the way the run-time's line parser does.
struct Nesting {
    bool inQuote = false;
    int brackets = 0;
    int parentheses = 0;

    // Brackets and parentheses inside quotes are not counted; the counters may go negative on a
    // stray closer, and topLevel is then false.
    void step(char c) {
        if (c == '"') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (c == '[') ++brackets;
            if (c == ']') --brackets;
            if (c == '(') ++parentheses;
            if (c == ')') --parentheses;
        }
    }
    bool topLevel() const { return !inQuote && brackets == 0 && parentheses == 0; }
};

// Argument text written as "(a, b)": the run-time reads it as "a, b". That holds when the text opens with
// "(", ends with ")", and its first comma outside quotes stands inside that first parenthesis.
bool hasOuterParentheses(std::string_view text) {
    if (!text.starts_with('(')) return false;
    const std::size_t last = text.find_last_not_of(" \t");
    // `last` cannot be npos here because the text opens with "(", which is not a blank.
    if (text[last] != ')') return false;
    bool inQuote = false;
    int depth = 0;
    for (char c : text) {
        if (c == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // Only the first comma outside quotes decides: "(a, b)" gives true, while "(a) + 1, (b)"
        // gives false because depth is 0 at that comma.
        if (c == ',') return depth > 0;
    }
    // Text with no comma outside quotes gives false, so a single "(x)" keeps its parentheses for
    // the argument check.
    return false;
}

struct ArgumentSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Splits argument text at its top-level commas and checks each argument; returns the count, and where the
// first two arguments lie.
std::size_t checkArguments(std::string_view text, std::size_t base, int slot,
                           std::vector<LimitFinding>& findings, std::array<ArgumentSpan, 2>& firstTwo) {
    Nesting nesting;
    std::size_t start = 0;
    std::size_t count = 0;
    // Going one past the end lets the last argument close at i == text.size() like the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool ends = i == text.size() || (text[i] == ',' && nesting.topLevel());
        if (!ends) {
            nesting.step(text[i]);
            continue;
        }
        // Spans are relative to `text`; only the first two are kept, for the DECLARE header check.
        if (count < firstTwo.size()) firstTwo[count] = {start, i};
        ++count;
        if (i - start > kMaxArgumentBytes) {
            std::string message = "argument " + std::to_string(count) + " is " + std::to_string(i - start) +
                                  " bytes long; the run-time holds at most 255 bytes between two commas";
            if (slot == kSlotIf) message += " (a one-line IF counts up to its first comma: write a block IF)";
            findings.push_back({Severity::kError, base + start, std::move(message)});
        }
        // Stops at the 25th argument only when a comma ended it, i.e. more text follows; exactly
        // 25 arguments give no warning.
        if (count == kMaxArguments && i < text.size()) {
            findings.push_back({Severity::kWarning, base + i + 1,
                                "more than 25 arguments: the run-time drops everything after the 25th"});
            break;
        }
        start = i + 1;
    }
    return count;
}

// DECLARE reads the parameter list of its header (the second argument when there are two or more) into
// a 255-byte line of its own, after a token and a blank.
void checkDeclareHeader(std::string_view header, std::size_t base, std::vector<LimitFinding>& findings) {
    const std::size_t open = header.find('(');
    const std::size_t close = header.rfind(')');
    // A header without a "(" before a ")" has no parameter list to check.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) return;
    // The bytes strictly between the first "(" and the last ")"; e.g. "f(a, b)" gives 4.
    const std::size_t length = close - open - 1;
    if (length > kMaxParameterListBytes) {
        findings.push_back({Severity::kError, base + open + 1,
                            "the parameter list is " + std::to_string(length) +
                                " bytes long; the run-time reads at most 250"});
    }
}

void checkSplitText(std::string_view text, std::size_t base, int slot, std::vector<LimitFinding>& findings) {
    std::array<ArgumentSpan, 2> firstTwo{};
    const std::size_t count = checkArguments(text, base, slot, findings, firstTwo);
    if (slot == kSlotDeclare) {
        // With two or more arguments the header is the second; with one it is the first. An empty
        // text never gets here, so count is at least 1.
        const ArgumentSpan header = firstTwo[count >= 2 ? 1 : 0];
        checkDeclareHeader(text.substr(header.begin, header.end - header.begin), base + header.begin,
                           findings);
    }
}

void checkStatementLine(std::string_view statement, std::size_t selectorBytes,
                        std::vector<LimitFinding>& findings) {
    // Inverts statementToken; the caller guarantees at least three bytes. E.g. 0xE2, 0xEC gives 16
    // * 2 + 12 = 44.
    const int slot = 16 * (static_cast<unsigned char>(statement[1]) - 0xE0) +
                     (static_cast<unsigned char>(statement[2]) - 0xE0);
    std::size_t offset = 3;
    while (offset < statement.size() && isBlank(statement[offset]))
        ++offset;
    const std::string_view text = statement.substr(offset);
    // A token with nothing after it has no arguments to check.
    if (text.empty()) return;
    // The 1 stands for the "=" joining selector and value; e.g. a 1,000-byte selector and a
    // 30-byte value give 1,031, past the limit.
    if (slot == kSlotCase && selectorBytes + 1 + text.size() > kMaxExpressionBytes) {
        findings.push_back({Severity::kError, offset,
                            "the comparison SELECT selector = CASE value is " +
                                std::to_string(selectorBytes + 1 + text.size()) +
                                " bytes long; the run-time evaluates at most 1,023 bytes"});
    }
    // IF and CASE keep their parentheses because their text is a condition or value, not an
    // argument list.
    if (slot != kSlotIf && slot != kSlotCase && hasOuterParentheses(text)) {
        // The run-time blanks out both parentheses and starts after the blanks that follow "(".
        std::string inner(text);
        // Blanking rather than cutting keeps each later byte at its index, so offsets stay valid;
        // skip is at least 1 because of the blanked "(".
        inner[0] = ' ';
        inner[inner.find_last_not_of(" \t")] = ' ';
        std::size_t skip = 0;
        while (skip < inner.size() && isBlank(inner[skip]))
            ++skip;
        checkSplitText(std::string_view(inner).substr(skip), offset + skip, slot, findings);
        return;
    }
    checkSplitText(text, offset, slot, findings);
}

// A colon label as the run-time's pre-pass finds it: the first word (ended by a blank or "(") ends in ":",
// or, with no blank and no "(", the line holds a ":".
bool isColonLabel(std::string_view line) {
    // Example: "start:" has no blank and holds ":", so it is a label; "loop: PRINT" ends its first
    // word with ":"; "(x):" ends its first word at 0 and is not.
    const std::size_t end = line.find_first_of(" \t(");
    if (end == std::string_view::npos) return line.find(':') != std::string_view::npos;
    return end > 0 && line[end - 1] == ':';
}

}  // namespace

void checkLineLimits(std::string_view statement, std::size_t selectorBytes,
                     std::vector<LimitFinding>& findings) {
    if (statement.empty()) return;
    // Only a 0xFF lead with two more bytes counts as a statement token; a shorter line falls
    // through to the other checks.
    if (statement.size() >= 3 && static_cast<unsigned char>(statement[0]) == 0xFF) {
        checkStatementLine(statement, selectorBytes, findings);
        return;
    }
    // Every "=" line is treated as an assignment, split at the first "=", even inside quotes; the
    // warning below covers that case.
    const std::size_t equals = statement.find('=');
    if (equals != std::string_view::npos) {
        std::size_t targetOffset = 0;
        std::size_t valueOffset = equals + 1;
        const std::string_view target = trimBlanks(statement.substr(0, equals), targetOffset);
        const std::string_view value = trimBlanks(statement.substr(equals + 1), valueOffset);
        if (target.size() > kMaxArgumentBytes) {
            findings.push_back({Severity::kError, targetOffset,
                                "the assignment target is " + std::to_string(target.size()) +
                                    " bytes long; the run-time holds at most 255"});
        }
        if (value.size() > kMaxArgumentBytes) {
            findings.push_back({Severity::kError, valueOffset,
                                "the assigned value is " + std::to_string(value.size()) +
                                    " bytes long; the run-time holds at most 255"});
        }
        Nesting nesting;
        // Only the bytes before the "=" are scanned, to tell whether that "=" stands inside quotes
        // or brackets.
        for (std::size_t i = 0; i < equals; ++i)
            nesting.step(statement[i]);
        if (!nesting.topLevel()) {
            findings.push_back(
                {Severity::kWarning, equals,
                 "the run-time reads a line with '=' as an assignment split at its first '=', "
                 "which stands inside quotes or brackets here; write CALL name(...) to call a sub"});
        }
        return;
    }
    if (isColonLabel(statement)) return;
    // A line that is neither statement, assignment nor label is read as a sub call, with its own
    // limit of 251 bytes.
    if (statement.size() > kMaxSubCallBytes) {
        findings.push_back({Severity::kError, 0,
                            "this sub call line is " + std::to_string(statement.size()) +
                                " bytes long; the run-time holds at most 251"});
    }
}

}  // namespace basalt_tool
