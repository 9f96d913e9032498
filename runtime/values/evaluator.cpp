// The expression evaluator.
//
// There is no syntax tree. The evaluator works on a private copy of the expression and repeatedly reduces
// its innermost parenthesised group: the group is evaluated by a flat scanner (evaluateSegment), its results
// are stored as numbered partial results, and the group's text is overwritten by two-byte placeholders that
// name them, so the enclosing text can be scanned the same way. A name written directly before a group is a
// call: the placeholders after it become the call's arguments. When no "(" is left, the remaining text is the
// last segment and its value is the value of the expression.
//
// Placeholders: byte 4 + index of a numeric result, 5 + index of a text result, 6 + index of a text result
// holding an unresolved variable reference (with a leading "-" when it was negated), 7 + 1 for an empty
// group. Indexes count from 1. A text value ends in SYSTEM_STRING0 with `stringResult` set.
//
// Inside one segment operands and operators are collected into fixed-size lists and combined by five
// precedence levels, all left-associative: & | (lowest), comparisons, + -, * / % ||, ^ (highest).
// Everything numeric is a double; & | % and || work on integers truncated toward zero.
#include "values/evaluator.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "values/conversions.h"
#include "values/results.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// The whole expression is copied into a buffer of this size; a longer text is refused before any
// evaluation.
constexpr std::size_t kWorkCapacity = 1024;  // 1,023 characters and the NUL
// Numeric and text partial results are numbered from 1 in two separate series; storing past these
// counts raises the too-many-partials error.
constexpr int kMaxNumericPartials = 29;
constexpr int kMaxTextPartials = 28;
// One group holds at most 15 operands and 14 operators, so a chain like 1+2+...+15 is the longest
// a single group accepts.
constexpr int kMaxOperands = 15;
constexpr int kMaxOperators = 14;
// Names are copied into buffers of this size, NUL included, before lookup or calling.
constexpr std::size_t kNameCapacity = 256;

// Placeholder leads are the control bytes 4 to 7; isPlaceholder relies on the four being
// consecutive.
constexpr unsigned char kPlaceNumber = 4;
constexpr unsigned char kPlaceText = 5;
constexpr unsigned char kPlaceReference = 6;
constexpr unsigned char kPlaceEmpty = 7;

enum OperandKind : std::uint8_t { kOperandText = 0, kOperandNumber = 14, kOperandReference = 23 };

// The Chain levels test operators by name, while text comparison relies on kOpEqual to kOpNotEqual
// being one contiguous range.
enum Operator : std::uint8_t {
    kOpAnd,
    kOpOr,  // level 1
    kOpEqual,
    kOpLess,
    kOpGreater,
    kOpLessEqual,  // level 2
    kOpGreaterEqual,
    kOpNotEqual,  //
    kOpAdd,
    kOpSubtract,  // level 3
    kOpMultiply,
    kOpDivide,
    kOpRemainder,
    kOpXor,      // level 4
    kOpPower,    // level 5
    kOpComma,    // separates results
    kOpUnknown,  // punctuation no level takes
    kOpNone,     // matches nothing: the unused slots of a level's operator set
};

// Partial results live for one evaluateExpression call and are shared by all its groups, so an
// enclosing group reads the placeholders its inner groups left.
struct Partials {
    double numbers[kMaxNumericPartials];  // only the first numberCount are read
    int numberCount = 0;
    TextBuffer texts[kMaxTextPartials];
    int textCount = 0;
};

// The text of an operand: names and short texts stay inside the operand; only a long text takes heap
// storage. Most operands are variable names, and an expression runs often.
class OperandText {
  public:
    // False when memory ran out.
    bool assign(const char* source, std::size_t length) {
        // A text of up to 47 bytes fits inline with its NUL; 48 or more goes to the heap buffer.
        if (length < kInlineCapacity) {
            std::memmove(inline_, source, length);
            inline_[length] = '\0';
            onHeap_ = false;
        } else {
            // A reserved capacity smaller than needed means memory ran out.
            if (heap_.reserve(static_cast<std::uint32_t>(length + 1)) < length + 1) return false;
            std::memmove(heap_.data(), source, length);
            heap_.data()[length] = '\0';
            onHeap_ = true;
        }
        length_ = length;
        return true;
    }
    bool append(const char* more) {
        const std::size_t extra = std::strlen(more);
        // An appended text stays inline only while it already was and the total still leaves room
        // for the NUL; otherwise the inline bytes move to the heap first.
        if (!onHeap_ && length_ + extra < kInlineCapacity) {
            std::memcpy(inline_ + length_, more, extra + 1);
            length_ += extra;
            return true;
        }
        if (heap_.reserve(static_cast<std::uint32_t>(length_ + extra + 1)) < length_ + extra + 1)
            return false;
        if (!onHeap_) std::memcpy(heap_.data(), inline_, length_);
        std::memcpy(heap_.data() + length_, more, extra + 1);
        onHeap_ = true;
        length_ += extra;
        return true;
    }
    const char* text() const { return onHeap_ ? heap_.text() : inline_; }
    std::size_t length() const { return length_; }

  private:
    static constexpr std::size_t kInlineCapacity = 48;
    char inline_[kInlineCapacity] = {'\0'};
    TextBuffer heap_;
    std::size_t length_ = 0;
    bool onHeap_ = false;
};

// kind decides whether value or text is meaningful; negated records a "-" written before the
// operand, applied to numbers once references are resolved.
struct Operand {
    std::uint8_t kind = kOperandNumber;
    double value = 0.0;
    OperandText text;
    bool negated = false;
};

// The results of one segment (comma-separated parts).
struct OperandList {
    Operand results[kMaxOperands];
    int resultCount = 0;
};

bool isPlaceholder(unsigned char c) {
    return c >= kPlaceNumber && c <= kPlaceEmpty;
}
bool isBlankByte(char c) {
    return c == ' ' || c == '\t';
}

// Turns an allocation failure into the out-of-memory error, so callers can return this result
// directly.
bool assignText(Interpreter& in, OperandText& text, const char* source, std::size_t length) {
    return text.assign(source, length) || raiseError(in, kErrOutOfMemory);
}

// The text is copied too, so a result stays valid after the segment's operand array is gone.
bool copyOperand(Interpreter& in, Operand& to, const Operand& from) {
    to.kind = from.kind;
    to.value = from.value;
    to.negated = from.negated;
    return assignText(in, to.text, from.text.text(), from.text.length());
}

// The value a statement left in the result variable its resultType names. False (error 1) when it left none.
bool readStatementResult(Interpreter& in, std::int32_t resultType, Operand& out) {
    auto wordOf = [](Variable* v) { return v ? v->storage : nullptr; };
    switch (resultType) {
        case kTypeString: {
            const std::string_view text =
                in.systemString ? placeText(placeOf(*in.systemString)) : std::string_view{};
            out.kind = kOperandText;
            return assignText(in, out.text, text.data() ? text.data() : "", text.size());
        }
        case kTypeInt:
        case kTypeUInt:
            out.value = loadValue<std::int32_t>(wordOf(in.systemInt));
            break;
        case kTypeFloat:
            out.value = loadValue<float>(wordOf(in.systemFloat));
            break;
        case kTypeDouble:
            out.value = loadValue<double>(wordOf(in.systemDouble));
            break;
        // A pointer result becomes its integer value as a double.
        case kTypePointer:
            out.value = static_cast<double>(loadValue<std::intptr_t>(wordOf(in.systemPointer)));
            break;
        case kTypeInt64:
        case kTypeUInt64:
            out.value = static_cast<double>(loadValue<std::int64_t>(wordOf(in.systemInt64)));
            break;
        default:
            // A statement or sub that gives no value cannot stand where a value is needed.
            return raiseError(in, kErrBadArgument);
    }
    out.kind = kOperandNumber;
    return true;
}

// Turns a resolved variable into an operand: texts stay texts, everything else becomes its number.
bool operandFromPlace(Interpreter& in, const Place& place, Operand& out) {
    if (place->typeCode == kTypeString) {
        const std::string_view text = placeText(place);
        out.kind = kOperandText;
        return assignText(in, out.text, text.data() ? text.data() : "", text.size());
    }
    out.kind = kOperandNumber;
    out.value = placeNumber(place);
    return true;
}

// Resolves a reference operand in place.
bool resolveOperand(Interpreter& in, Operand& operand) {
    char name[kNameCapacity];
    const char* text = operand.text.text() ? operand.text.text() : "";
    copyText(name, sizeof name, text);
    const Place place = resolveVariable(in, name, nullptr, true);
    // A reference that names no variable is reported as an unknown name.
    if (!place) return raiseError(in, kErrUnknownName);
    return operandFromPlace(in, place, operand);
}

// Fills `record` with a call of `name` whose arguments are the placeholders at `args`. Returns the number
// of placeholder bytes consumed, or 0 with errorCode set.
std::size_t buildCallRecord(Interpreter& in, const char* name, const unsigned char* args,
                            const Partials& partials, StatementRecord& record) {
    // The record starts with no result type; the dispatched statement sets it, and runCall reads
    // the result by it afterwards.
    record.resultType = kNoResult;
    record.toFile = 0;
    int argc = 0;
    // A name beginning with the statement token lead is a built-in statement whose slot is decoded
    // from the token; any other name must resolve to a label variable, which is called with its
    // own name as the first argument.
    if (static_cast<unsigned char>(name[0]) == kStatementTokenLead) {
        if (!decodeSlot(name, record.slot)) return raiseError(in, kErrBadArgument), 0;
        record.restText = nullptr;
    } else {
        char lookup[kNameCapacity];
        copyText(lookup, sizeof lookup, name);
        const Place v = resolveVariable(in, lookup, nullptr, false);
        if (!v || v->typeCode != kTypeLabel) return raiseError(in, kErrBadArgument), 0;
        // External and ordinary labels are sent to two different statement slots.
        record.slot = v->isExternal ? 120 : 44;
        copyText(record.args[0], kArgumentCapacity, name);
        record.argKind[0] = kArgName;
        argc = 1;
    }
    const unsigned char* p = args;
    // Placeholders are taken in pairs until a byte that is not a placeholder lead or an index of
    // zero; the empty-group placeholder is taken without adding an argument, so F() becomes a call
    // carrying only the name.
    for (; isPlaceholder(p[0]) && p[1] != 0; p += 2) {
        const int index = p[1];
        if (p[0] == kPlaceEmpty) continue;
        if (argc == kMaxArguments) return raiseError(in, kErrBadArgument), 0;
        char* out = record.args[argc];
        // Numbers go back to text, because getArgument parses arguments as literals. 5.0 becomes
        // "5"; 3e9 fails the 32-bit test (its low 32 bits differ) and becomes "3000000000"; 2.5
        // becomes "2.5000000000000000"; a value whose fixed form does not fit the buffer is
        // written in exponent form.
        if (p[0] == kPlaceNumber) {
            if (index > partials.numberCount) return raiseError(in, kErrBadArgument), 0;
            const double v = partials.numbers[index - 1];
            if (static_cast<double>(truncToInt32(v)) == v) {
                std::snprintf(out, kArgumentCapacity, "%d", truncToInt32(v));
            } else if (std::fabs(v) < 9.0e18 && static_cast<double>(truncToInt64(v)) == v) {
                // A whole number beyond 32 bits stays whole: it arrives as a 64-bit integer, not a real.
                std::snprintf(out, kArgumentCapacity, "%lld", static_cast<long long>(truncToInt64(v)));
            } else if (std::snprintf(out, kArgumentCapacity, "%.16f", v) >= kArgumentCapacity) {
                std::snprintf(out, kArgumentCapacity, "%.17e", v);
            }
            record.argKind[argc] = kArgNumber;
        } else {
            if (index > partials.textCount) return raiseError(in, kErrBadArgument), 0;
            const char* text = partials.texts[index - 1].text() ? partials.texts[index - 1].text() : "";
            if (p[0] == kPlaceText) {
                // Three bytes of the buffer go to the two quotes and the NUL, so the copied text
                // is cut to kArgumentCapacity - 3 characters.
                std::snprintf(out, kArgumentCapacity, "\"%.*s\"", kArgumentCapacity - 3, text);
                record.argKind[argc] = kArgText;
                // A text longer than an argument buffer travels whole beside it.
                if (std::strlen(text) > static_cast<std::size_t>(kArgumentCapacity - 3)) {
                    if (!record.longTexts[argc].assign(text)) return raiseError(in, kErrOutOfMemory), 0;
                    record.argKind[argc] = kArgLongText;
                }
            } else {
                copyText(out, kArgumentCapacity, text);
                // A reference stays a name, so the statement can address the variable itself; a
                // negated one keeps its leading "-" and is passed as an expression, so it is
                // evaluated instead.
                record.argKind[argc] = text[0] == '-' ? kArgExpression : kArgName;
            }
        }
        ++argc;
    }
    record.argc = static_cast<std::uint16_t>(argc);
    // Two bytes per placeholder taken; the caller adds this to step past the arguments.
    return static_cast<std::size_t>(p - args);
}

// Runs a call and turns its result into an operand.
bool runCall(Interpreter& in, const char* name, const unsigned char* args, const Partials& partials,
             Operand& out, std::size_t& consumed) {
    StatementRecordPtr record(newStatementRecord(in));
    if (!record) return raiseError(in, kErrOutOfMemory);
    consumed = buildCallRecord(in, name, args, partials, *record);
    // Zero is a failure only when errorCode is set; otherwise the call runs with no placeholder
    // arguments.
    if (consumed == 0 && in.errorCode != 0) return false;
    // A dispatch that returns false ends the run, reported as the stop-run error.
    if (!dispatch(in, *record)) return raiseError(in, kErrStopRun);
    if (in.errorCode != 0) return false;
    return readStatementResult(in, record->resultType, out);
}

// The precedence chain over one segment's operands: operator k stands between operand k and k + 1.
class Chain {
  public:
    // The chain only reads the segment's operand and operator arrays and changes neither.
    Chain(Interpreter& in, Operand* operands, int operandCount, const Operator* operators, int operatorCount)
        : in_(in),
          operands_(operands),
          operandCount_(operandCount),
          operators_(operators),
          operatorCount_(operatorCount) {}

    // Evaluates the chain that starts at operand i; `next` is the operator at which it stopped.
    bool evaluate(int i, double& value, int& next) { return level1(i, value, next); }

  private:
    // An operand past the end, as in "1+", or a text operand, as in 2*"x", is a bad argument.
    bool operandValue(int i, double& value) {
        if (i >= operandCount_ || operands_[i].kind != kOperandNumber)
            return raiseError(in_, kErrBadArgument);
        value = operands_[i].value;
        return true;
    }
    // Unused parameters default to kOpNone, which no stored operator equals, so a level can list
    // fewer than seven operators.
    bool takes(int k, Operator a, Operator b, Operator c = kOpNone, Operator d = kOpNone,
               Operator e = kOpNone, Operator f = kOpNone, Operator g = kOpNone) const {
        if (k >= operatorCount_) return false;
        const Operator op = operators_[k];
        return op == a || op == b || op == c || op == d || op == e || op == f || op == g;
    }

    // Power binds tightest and folds left to right: 2^3^2 is (2^3)^2 = 64. On return k is the
    // first operator that is not "^", or operatorCount.
    bool level5(int i, double& v, int& k) {
        if (!operandValue(i, v)) return false;
        k = i;
        while (k < operatorCount_ && operators_[k] == kOpPower) {
            double r = 0;
            if (!operandValue(k + 1, r)) return false;
            v = std::pow(v, r);
            ++k;
        }
        return true;
    }
    bool level4(int i, double& v, int& k) {
        if (!level5(i, v, k)) return false;
        while (takes(k, kOpMultiply, kOpDivide, kOpRemainder, kOpXor)) {
            const Operator op = operators_[k];
            double r = 0;
            if (!level5(k + 1, r, k)) return false;
            if (op == kOpMultiply) {
                v *= r;
            } else if (op == kOpDivide) {
                if (r == 0.0) return raiseError(in_, kErrDivisionByZero);
                v /= r;
            } else if (op == kOpRemainder) {
                // Both sides are truncated toward zero to 64 bits, so 7.9 % 2.5 is 7 % 2 = 1 and
                // -7 % 2 is -1. A divisor of -1 gives 0 directly, which is what a % -1 always is,
                // without evaluating INT64_MIN % -1.
                const std::int64_t a = truncToInt64(v);
                const std::int64_t b = truncToInt64(r);
                if (b == 0) return raiseError(in_, kErrDivisionByZero);
                v = b == -1 ? 0.0 : static_cast<double>(a % b);
            } else {
                // "||" works on the low 32 bits of each truncated side and yields a signed 32-bit
                // value: 5 || 3 is 6, and 0xFFFFFFFF || 0 is -1.
                const auto a = static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(v)));
                const auto b = static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(r)));
                v = static_cast<double>(static_cast<std::int32_t>(a ^ b));
            }
        }
        return true;
    }
    bool level3(int i, double& v, int& k) {
        if (!level4(i, v, k)) return false;
        while (takes(k, kOpAdd, kOpSubtract)) {
            const Operator op = operators_[k];
            double r = 0;
            if (!level4(k + 1, r, k)) return false;
            // Each level loops, so operators of one level fold left to right: 10 - 3 - 2 is 5.
            v = op == kOpAdd ? v + r : v - r;
        }
        return true;
    }
    bool level2(int i, double& v, int& k) {
        if (!level3(i, v, k)) return false;
        while (takes(k, kOpEqual, kOpLess, kOpGreater, kOpLessEqual, kOpGreaterEqual, kOpNotEqual)) {
            const Operator op = operators_[k];
            double r = 0;
            if (!level3(k + 1, r, k)) return false;
            bool holds = false;
            switch (op) {
                case kOpEqual:
                    holds = v == r;
                    break;
                case kOpLess:
                    holds = v < r;
                    break;
                case kOpGreater:
                    holds = v > r;
                    break;
                case kOpLessEqual:
                    holds = v <= r;
                    break;
                case kOpGreaterEqual:
                    holds = v >= r;
                    break;
                default:
                    holds = v != r;
                    break;
            }
            // Comparisons yield 1 or 0 and can be chained: 1 < 2 < 3 is (1 < 2) < 3, that is 1 <
            // 3, which is 1.
            v = holds ? 1.0 : 0.0;
        }
        return true;
    }
    bool level1(int i, double& v, int& k) {
        if (!level2(i, v, k)) return false;
        while (takes(k, kOpAnd, kOpOr)) {
            const Operator op = operators_[k];
            double r = 0;
            if (!level2(k + 1, r, k)) return false;
            // & and | are bitwise on the full 64-bit truncations: 6 & 3 is 2 and 6 | 3 is 7, so
            // the 0 and 1 of comparisons combine as logical and and or.
            const std::int64_t a = truncToInt64(v);
            const std::int64_t b = truncToInt64(r);
            v = static_cast<double>(op == kOpAnd ? (a & b) : (a | b));
        }
        return true;
    }

    Interpreter& in_;
    Operand* operands_;
    int operandCount_;
    const Operator* operators_;
    int operatorCount_;
};

// "||" is the xor of level 4 while a single "|" is or; "<>" and "~" both mean not-equal. Other
// punctuation gives kOpUnknown, which is refused when reached.
Operator readOperator(const char* p, int& length) {
    length = 1;
    switch (p[0]) {
        case '&':
            return kOpAnd;
        case '|':
            if (p[1] == '|') {
                length = 2;
                return kOpXor;
            }
            return kOpOr;
        case '=':
            return kOpEqual;
        case '<':
            if (p[1] == '=' || p[1] == '>') {
                length = 2;
                return p[1] == '=' ? kOpLessEqual : kOpNotEqual;
            }
            return kOpLess;
        case '>':
            if (p[1] == '=') {
                length = 2;
                return kOpGreaterEqual;
            }
            return kOpGreater;
        case '~':
            return kOpNotEqual;
        case '+':
            return kOpAdd;
        case '-':
            return kOpSubtract;
        case '*':
            return kOpMultiply;
        case '/':
            return kOpDivide;
        case '%':
            return kOpRemainder;
        case '^':
            return kOpPower;
        case ',':
            return kOpComma;
        default:
            return kOpUnknown;
    }
}

// Outside brackets a name ends here; other punctuation, such as "." or "$", stays part of the
// name.
bool isReferenceEnd(unsigned char c) {
    return isPlaceholder(c) || std::strchr("+-*/&|^=~<>,%)", c) != nullptr;
}

// Reads a number literal at p (a digit, "&" or "."); advances p past it.
double readNumber(char*& p) {
    // A lone "&" at the end of the text reads as 0.
    if (p[0] == '&') {
        if (p[1] == '\0') {
            ++p;
            return 0.0;
        }
        // &H1F is written 0x1F from here on.
        p[0] = '0';
        p[1] = 'x';
    }
    // Example: "&HFF" is rewritten in the working copy as "0xFF" and read below in base 16 as 255.
    char* digitsEnd = p;
    while (std::isdigit(static_cast<unsigned char>(*digitsEnd)))
        ++digitsEnd;
    // A "." after the leading digits, or a leading ".", makes a real read by strtod, as in "1.5"
    // or ".5"; when strtod reads nothing, p still moves one byte, so the scan cannot stall.
    if (*digitsEnd == '.' || p[0] == '.') {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        p = end > p ? end : p + 1;
        return v;
    }
    if (p[1] == 'x') {
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(p + 2, &end, 16);
        if (end == p + 2) v = 0;
        // Hex values beyond 32 bits saturate at 0xFFFFFFFF, as number literals do in arguments.
        if (errno == ERANGE || v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        p = end > p + 2 ? end : p + 2;
        return static_cast<double>(v);
    }
    // Decimal digits accumulate in 64 bits and saturate instead of overflowing:
    // "99999999999999999999" gives INT64_MAX, which as a double is 2^63.
    std::int64_t v = 0;
    for (char* d = p; d < digitsEnd; ++d) {
        const int digit = *d - '0';
        if (v > (INT64_MAX - digit) / 10) {
            v = INT64_MAX;
            break;
        }
        v = v * 10 + digit;
    }
    p = digitsEnd > p ? digitsEnd : p + 1;
    return static_cast<double>(v);
}

// Evaluates one group: the text from `segment` (optionally starting with "(") up to its ")" or the end.
bool evaluateSegment(Interpreter& in, OperandList& out, char* segment, const Partials& partials) {
    out.resultCount = 0;
    Operand operands[kMaxOperands];
    Operator operators[kMaxOperators];
    int operandCount = 0;
    int operatorCount = 0;
    bool operandSinceOperator = false;
    bool negateNext = false;

    // Each new operand takes any pending unary minus and records that an operand was seen, which
    // decides whether the next punctuation is an operator or starts an operand.
    auto addOperand = [&]() -> Operand* {
        if (operandCount == kMaxOperands) {
            raiseError(in, kErrTooManyOperators);
            return nullptr;
        }
        Operand& o = operands[operandCount++];
        o.negated = negateNext;
        negateNext = false;
        operandSinceOperator = true;
        return &o;
    };

    char* p = segment;
    if (*p == '(') ++p;
    while (*p != '\0' && *p != ')') {
        const auto c = static_cast<unsigned char>(*p);
        // A literal with no closing quote is refused.
        if (c == '"') {
            char* close = std::strchr(p + 1, '"');
            if (!close) return raiseError(in, kErrBadArgument);
            Operand* o = addOperand();
            if (!o || !assignText(in, o->text, p + 1, static_cast<std::size_t>(close - p - 1))) return false;
            o->kind = kOperandText;
            // Nothing inside a literal may be seen as grouping by the later searches.
            for (char* q = p + 1; q < close; ++q)
                *q = ' ';
            p = close + 1;
        } else if (c == kConstantTokenLead) {
            if (p[1] == '\0' || p[2] == '\0') return raiseError(in, kErrBadArgument);
            const int index =
                (static_cast<unsigned char>(p[1]) & 0x1F) * 16 + (static_cast<unsigned char>(p[2]) - 0xE0);
            // A damaged token must not index outside the table.
            if (index < 0 || index >= kConstantCount) return raiseError(in, kErrBadArgument);
            Operand* o = addOperand();
            if (!o) return false;
            o->kind = kOperandNumber;
            o->value = static_cast<double>(in.constants[index]);
            p += 3;
        } else if (std::isalpha(c) || c == kStatementTokenLead || c == '#') {
            char* end = p;
            bool inBracket = false;
            while (*end != '\0') {
                const auto e = static_cast<unsigned char>(*end);
                if (inBracket) {
                    if (e == ']') inBracket = false;
                } else if (e == '[') {
                    inBracket = true;
                } else if (end > p && isReferenceEnd(e)) {
                    break;
                }
                ++end;
            }
            Operand* o = addOperand();
            if (!o) return false;
            // A placeholder directly after the name means the name stood before a group, so it is
            // a call whose arguments are those placeholders; p then skips the ones it consumed.
            if (isPlaceholder(static_cast<unsigned char>(*end))) {
                char name[kNameCapacity];
                const auto length = static_cast<std::size_t>(end - p);
                std::snprintf(name, sizeof name, "%.*s",
                              static_cast<int>(length < kNameCapacity ? length : kNameCapacity - 1), p);
                std::size_t consumed = 0;
                if (!runCall(in, name, reinterpret_cast<unsigned char*>(end), partials, *o, consumed))
                    return false;
                p = end + consumed;
            } else {
                if (!assignText(in, o->text, p, static_cast<std::size_t>(end - p))) return false;
                // Otherwise the name stays an unresolved reference; whether it is resolved now or
                // passed up is decided after the scan.
                o->kind = kOperandReference;
                p = end;
            }
        } else if (c == '@') {
            // The name after "@" runs to a blank, control byte or punctuation other than "_", is
            // upper-cased and held to 255 characters; its 32-bit value is read as unsigned, so -1
            // becomes 4294967295.
            char name[kNameCapacity];
            std::size_t n = 0;
            const char* q = p + 1;
            for (; *q; ++q) {
                const auto e = static_cast<unsigned char>(*q);
                if (e <= ' ' || e == 0x7F || (std::ispunct(e) && e != '_')) break;
                if (n + 1 < sizeof name) name[n++] = static_cast<char>(std::toupper(e));
            }
            name[n] = '\0';
            std::int32_t value = 0;
            if (!in.namedValues.find(name, value)) return raiseError(in, kErrUnknownNamedValue);
            Operand* o = addOperand();
            if (!o) return false;
            o->kind = kOperandNumber;
            o->value = static_cast<double>(static_cast<std::uint32_t>(value));
            p = const_cast<char*>(q);
        } else if (isPlaceholder(c)) {
            const int index = static_cast<unsigned char>(p[1]);
            if (index == 0) return raiseError(in, kErrBadArgument);
            // The empty-group placeholder adds no operand, so "()" contributes nothing to the
            // segment.
            if (c != kPlaceEmpty) {
                Operand* o = addOperand();
                if (!o) return false;
                if (c == kPlaceNumber) {
                    if (index > partials.numberCount) return raiseError(in, kErrBadArgument);
                    o->kind = kOperandNumber;
                    o->value = partials.numbers[index - 1];
                } else {
                    if (index > partials.textCount) return raiseError(in, kErrBadArgument);
                    const char* text =
                        partials.texts[index - 1].text() ? partials.texts[index - 1].text() : "";
                    o->kind = c == kPlaceText ? kOperandText : kOperandReference;
                    // A reference partial stored with a leading "-" gets its negation back here.
                    if (c == kPlaceReference && text[0] == '-') {
                        o->negated = true;
                        ++text;
                    }
                    if (!assignText(in, o->text, text, std::strlen(text))) return false;
                }
            }
            p += 2;
        } else if (std::ispunct(c) && operandSinceOperator) {
            if (operatorCount == kMaxOperators) return raiseError(in, kErrTooManyOperators);
            int length = 1;
            operators[operatorCount++] = readOperator(p, length);
            operandSinceOperator = false;
            p += length;
        } else if (c == '-') {
            negateNext = true;
            ++p;
        } else if (std::isdigit(c) || c == '&' || c == '.') {
            Operand* o = addOperand();
            if (!o) return false;
            o->kind = kOperandNumber;
            o->value = readNumber(p);
        } else {
            // Any other byte, such as punctuation with no operand before it, is skipped.
            ++p;
        }
        while (isBlankByte(*p))
            ++p;
    }

    // References next to a real operator are resolved now; those standing only beside commas travel up.
    for (int k = 0; k < operatorCount; ++k) {
        if (operators[k] == kOpComma) continue;
        // Both operands beside operator k are resolved. In a,b+1 only b is resolved; a stays a
        // reference and can reach a call as a name.
        for (int side = k; side <= k + 1 && side < operandCount; ++side) {
            if (operands[side].kind == kOperandReference && !resolveOperand(in, operands[side])) return false;
        }
    }
    for (int i = 0; i < operandCount; ++i) {
        // Negation comes after resolution, so -a negates a's value; a negated text is left
        // unchanged.
        if (operands[i].negated && operands[i].kind == kOperandNumber) operands[i].value = -operands[i].value;
    }
    if (operandCount > 0) {
        // A segment gives a text when its first operand is a text standing alone or followed by
        // "+". Only a segment with operands sets the flag, so the last such segment decides.
        in.stringResult = operands[0].kind == kOperandText && (operatorCount == 0 || operators[0] == kOpAdd);
    }
    if (operandCount == 0) return true;

    Chain chain(in, operands, operandCount, operators, operatorCount);
    Operand* current = &out.results[0];
    if (!copyOperand(in, *current, operands[0])) return false;
    out.resultCount = 1;
    int k = 0;
    // A comma starts a new result. At any other operator a numeric left operand runs the
    // precedence chain, which returns at the next comma or the end, while a text left operand
    // takes one operator at a time. Example: 1+2,3*4 gives the results 3 and 12.
    while (k < operatorCount) {
        const Operator op = operators[k];
        if (op == kOpComma) {
            // A trailing comma with nothing after it adds no result.
            if (k + 1 >= operandCount) break;
            current = &out.results[out.resultCount++];
            if (!copyOperand(in, *current, operands[k + 1])) return false;
            ++k;
            continue;
        }
        if (op == kOpUnknown) return raiseError(in, kErrBadArgument);
        const Operand& left = operands[k];
        if (left.kind == kOperandNumber) {
            double value = 0;
            int next = k;
            if (!chain.evaluate(k, value, next)) return false;
            current->kind = kOperandNumber;
            current->value = value;
            // The chain stops at an unknown operator without using it, so it is refused here.
            if (next < operatorCount && operators[next] == kOpUnknown) return raiseError(in, kErrBadArgument);
            k = next;
            continue;
        }
        if (k + 1 >= operandCount) return raiseError(in, kErrBadArgument);
        const Operand& right = operands[k + 1];
        if (left.kind != kOperandText || right.kind != kOperandText) return raiseError(in, kErrBadArgument);
        const char* rightText = right.text.text() ? right.text.text() : "";
        // "+" appends to the running text: "a"+"b"+"c" gives "abc".
        if (op == kOpAdd) {
            if (current->kind != kOperandText) return raiseError(in, kErrBadArgument);
            if (!current->text.append(rightText)) return raiseError(in, kErrOutOfMemory);
        } else if (op >= kOpEqual && op <= kOpNotEqual) {
            // Texts compare byte by byte with strcmp and yield 1 or 0 as a number: "abc" < "abd"
            // is 1.
            const char* leftText =
                current->kind == kOperandText && current->text.text() ? current->text.text() : "";
            const int order = std::strcmp(leftText, rightText);
            bool holds = false;
            switch (op) {
                case kOpEqual:
                    holds = order == 0;
                    break;
                case kOpLess:
                    holds = order < 0;
                    break;
                case kOpGreater:
                    holds = order > 0;
                    break;
                case kOpLessEqual:
                    holds = order <= 0;
                    break;
                case kOpGreaterEqual:
                    holds = order >= 0;
                    break;
                default:
                    holds = order != 0;
                    break;
            }
            current->kind = kOperandNumber;
            current->value = holds ? 1.0 : 0.0;
        }
        ++k;
    }
    return true;
}

// Stores one result as the next partial result and writes its placeholder at w (when w is not null).
bool storeResult(Interpreter& in, const Operand& r, Partials& partials, char* w) {
    // The placeholder's second byte is the result's 1-based index in its series, which always fits
    // in one byte since the series hold at most 29 and 28 entries.
    unsigned char lead = 0;
    int index = 0;
    if (r.kind == kOperandNumber) {
        if (partials.numberCount == kMaxNumericPartials) return raiseError(in, kErrTooManyPartials);
        partials.numbers[partials.numberCount++] = r.value;
        lead = kPlaceNumber;
        index = partials.numberCount;
    } else {
        if (partials.textCount == kMaxTextPartials) return raiseError(in, kErrTooManyPartials);
        TextBuffer& t = partials.texts[partials.textCount++];
        const char* text = r.text.text() ? r.text.text() : "";
        bool ok = true;
        // A negated reference keeps its minus as a leading "-" in its text, so the negation
        // survives the trip through a placeholder.
        if (r.kind == kOperandReference && r.negated) {
            ok = t.assign("-") && t.append(text);
        } else {
            ok = t.assign(text);
        }
        if (!ok) return raiseError(in, kErrOutOfMemory);
        lead = r.kind == kOperandText ? kPlaceText : kPlaceReference;
        index = partials.textCount;
    }
    if (w) {
        w[0] = static_cast<char>(lead);
        w[1] = static_cast<char>(index);
    }
    return true;
}

// The value of an expression that is one unresolved reference: a variable, or a sub or function called
// without arguments.
double finishReference(Interpreter& in, const Operand& r) {
    const char* text = r.text.text() ? r.text.text() : "";
    char name[kNameCapacity];
    copyText(name, sizeof name, text);
    const Place v = resolveVariable(in, name, nullptr, true);
    if (!v) {
        raiseError(in, kErrUnknownName);
        return 0.0;
    }
    Operand value;
    // A label or external name is run as a statement without arguments by parsing the name as a
    // line; anything else is read as a variable.
    if (v->typeCode == kTypeLabel || v->isExternal) {
        StatementRecordPtr record(newStatementRecord(in));
        if (!record) {
            raiseError(in, kErrOutOfMemory);
            return 0.0;
        }
        char line[kNameCapacity];
        copyText(line, sizeof line, text);
        if (parseLine(in, *record, line)) return 0.0;
        if (!dispatch(in, *record)) {
            raiseError(in, kErrStopRun);
            return 0.0;
        }
        if (in.errorCode != 0 || !readStatementResult(in, record->resultType, value)) return 0.0;
    } else if (!operandFromPlace(in, v, value)) {
        return 0.0;
    }
    // A text value goes to SYSTEM_STRING0, and the number returned is 0.
    if (value.kind == kOperandText) {
        const char* t = value.text.text() ? value.text.text() : "";
        storeTextResult(in, std::string_view(t, std::strlen(t)));
        in.stringResult = true;
        return 0.0;
    }
    in.stringResult = false;
    return r.negated ? -value.value : value.value;
}

}  // namespace

double evaluateExpression(Interpreter& in, const char* text) {
    in.stringResult = false;
    const std::size_t length = text ? std::strlen(text) : 0;
    // Refused texts, like every other failure, return 0.0 with errorCode set.
    if (length >= kWorkCapacity) {
        // Longer than the working copy can hold: refused as a bad argument.
        raiseError(in, kErrBadArgument);
        return 0.0;
    }
    char work[kWorkCapacity];
    if (length > 0) std::memcpy(work, text, length);
    work[length] = '\0';

    Partials partials;
    OperandList list;
    for (;;) {
        char* open = nullptr;
        // The last "(" outside quotes opens the innermost group, since no group starts after it,
        // so it is reduced first.
        for (char* from = work; (from = findOutsideQuotes(from, '(', false, false)) != nullptr; ++from)
            open = from;
        // Without a "(" the whole working text is the last segment, and its results are the
        // expression's.
        char* segment = open ? open : work;
        if (!evaluateSegment(in, list, segment, partials)) return 0.0;
        if (!open) break;

        // Replace the group by its placeholders. Every result took at least two bytes of the group's text
        // (its "(" or separating comma and its operand), so the placeholders fit inside it.
        const std::size_t room = std::strlen(segment);
        char* w = segment;
        unsigned char lastOverwritten = 0;
        for (int i = 0; i < list.resultCount; ++i) {
            // room counts to the end of the working text, not only to the group's ")".
            if (static_cast<std::size_t>(w - segment) + 2 > room) return raiseError(in, kErrBadArgument), 0.0;
            lastOverwritten = static_cast<unsigned char>(w[1]);
            if (!storeResult(in, list.results[i], partials, w)) return 0.0;
            w += 2;
        }
        // An empty group "()" becomes the empty placeholder with index 1.
        if (list.resultCount == 0) {
            if (room < 2) return raiseError(in, kErrBadArgument), 0.0;
            lastOverwritten = static_cast<unsigned char>(w[1]);
            w[0] = static_cast<char>(kPlaceEmpty);
            w[1] = 1;
            w += 2;
        }
        // lastOverwritten shows whether the group's ")" was already covered by a placeholder, as
        // in "()". Otherwise everything from the end of the placeholders through the first ")" is
        // blanked: "(2+3)" becomes the number placeholder for 5 followed by three blanks.
        if (lastOverwritten != ')') {
            char* close = std::strchr(w, ')');
            if (close) {
                for (char* q = w; q <= close; ++q)
                    *q = ' ';
            } else if (*w != '\0') {
                *w = ' ';
            }
        }
    }

    // An expression that is a single name is resolved only here, so a sub or function named
    // without parentheses is called.
    if (list.resultCount == 1 && list.results[0].kind == kOperandReference)
        return finishReference(in, list.results[0]);
    for (int i = 0; i < list.resultCount; ++i) {
        if (!storeResult(in, list.results[i], partials, nullptr)) return 0.0;
    }
    // For a text result the last text partial is the final value, copied to SYSTEM_STRING0.
    if (in.stringResult && partials.textCount > 0) {
        const TextBuffer& last = partials.texts[partials.textCount - 1];
        const char* t = last.text() ? last.text() : "";
        storeTextResult(in, std::string_view(t, std::strlen(t)));
    }
    // The number returned is the last numeric partial stored: for 1,2 it is 2, and for a text
    // result it is a number an earlier group stored, or 0.
    return partials.numberCount > 0 ? partials.numbers[partials.numberCount - 1] : 0.0;
}

}  // namespace basalt
