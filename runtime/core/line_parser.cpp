#include "core/line_parser.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/command_table.h"
#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_table.h"
#include "core/statement_record.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr std::uint16_t kAssignSlot = 20;
constexpr std::uint16_t kIfSlot = 6;
constexpr std::uint16_t kCaseSlot = 42;
constexpr std::uint16_t kCallSubSlot = 44;
constexpr std::uint16_t kCallExternalSlot = 120;

// Operators that make an argument an expression, and the wider set that decides an assignment's value.
constexpr const char* kArgumentOperators = "%&*+-/<=>@^|~";
constexpr const char* kValueOperators = "*+-<>|&=~^/(@%";

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}
std::uint8_t byteOf(char c) {
    return static_cast<std::uint8_t>(c);
}

bool refuse(Interpreter& in, StatementRecord& record, ErrorCode code) {
    record.argc = 0;
    in.errorCode = code;
    return true;
}

// Arguments written in parentheses after the token, "(a, b)", read like "a, b": when the text opens with
// "(", closes with ")" and its first comma stands inside that parenthesis, both are blanked in the line.
// IF and CASE keep theirs, since there the parentheses belong to the condition.
char* dropOuterParentheses(char* text) {
    if (*text != '(') return text;
    char* last = text + std::strlen(text) - 1;
    while (last > text && isWhite(*last))
        --last;
    if (last == text || *last != ')') return text;
    bool inQuote = false;
    int depth = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '"') inQuote = !inQuote;
        if (inQuote) continue;
        if (*p == '(') ++depth;
        if (*p == ')') --depth;
        if (*p == ',') {
            if (depth <= 0) return text;
            *text = ' ';
            *last = ' ';
            return skipBlanks(text);
        }
    }
    return text;
}

// Copies the arguments of a statement line into the record and classifies each. Returns false with
// errorCode set for an argument too long for its buffer (1) or unbalanced parentheses (18).
bool scanArguments(Interpreter& in, StatementRecord& record, char* text) {
    int arg = 0;
    std::size_t length = 0;
    std::int32_t kind = kArgOther;
    bool inQuote = false;
    int brackets = 0;
    int parentheses = 0;
    for (char* p = text;; ++p) {
        char* const buffer = record.args[arg];
        if (!buffer) {
            in.errorCode = kErrBadArgument;
            return false;
        }
        const char c = *p;
        const bool separates = c == ',' && !inQuote && brackets == 0 && parentheses == 0;
        if (c == '\0' || separates) {
            buffer[length] = '\0';
            record.argKind[arg] = kind;
            record.argc = static_cast<std::uint16_t>(arg + 1);
            if (c == '\0') break;
            if (arg + 1 == kMaxArguments) {
                *p = '\0';  // text after the 25th argument is dropped
                break;
            }
            ++arg;
            length = 0;
            kind = kArgOther;
            continue;
        }
        if (length == kArgumentCapacity - 1) {
            in.errorCode = kErrBadArgument;
            return false;
        }
        buffer[length++] = c;

        if (c == '(' && !inQuote && brackets == 0) {
            kind = kArgExpression;
            ++parentheses;
            continue;
        }
        if (kind == kArgOther && !inQuote) {
            if (byteOf(c) == kConstantTokenLead) {
                kind = kArgExpression;
                continue;
            }
            if (isLetter(c) || byteOf(c) == kStatementTokenLead) {
                kind = kArgName;
                continue;
            }
            if (isDigit(c) || c == '.') {
                kind = kArgNumber;
                continue;
            }
        }
        switch (c) {
            case '"':
                if (!inQuote && kind == kArgOther) kind = kArgText;
                inQuote = !inQuote;
                break;
            case '#':
                if (!inQuote && brackets == 0 && kind == kArgOther) kind = kArgName;
                break;
            case '(':
                if (!inQuote) ++parentheses;
                break;
            case ')':
                if (!inQuote) --parentheses;
                break;
            case '[':
                if (!inQuote) ++brackets;
                break;
            case ']':
                if (!inQuote) --brackets;
                break;
            default:
                if (!inQuote && brackets == 0 && isOneOf(c, kArgumentOperators)) kind = kArgExpression;
                break;
        }
    }
    if (parentheses != 0) {
        in.errorCode = kErrUnbalanced;
        return false;
    }
    return true;
}

bool parseStatement(Interpreter& in, StatementRecord& record, char* line) {
    std::uint16_t slot = 0;
    if (!decodeSlot(line, slot) || slot >= kEmptySlot) return refuse(in, record, kErrBadArgument);
    record.slot = slot;
    char* rest = skipBlanks(line + kTokenLength);
    record.restText = rest;
    record.argc = 0;
    if (*rest == '\0') return false;
    if (slot != kIfSlot && slot != kCaseSlot) rest = dropOuterParentheses(rest);
    record.restText = rest;
    if (!scanArguments(in, record, rest)) {
        record.argc = 0;
        return true;
    }
    return false;
}

// First character of the value-deciding set at or after `from`; null when there is none.
const char* findValueOperator(const char* from) {
    for (const char* p = from; *p != '\0'; ++p) {
        if (isOneOf(*p, kValueOperators) || byteOf(*p) == kConstantTokenLead) return p;
    }
    return nullptr;
}

// The kind of an assignment's value: whether the assignment may copy it as it stands (a number, a text,
// a name) or must evaluate it. An operator inside an index or a text literal does not count.
std::int32_t valueKind(const char* v) {
    const char first = v[0];
    if (byteOf(first) == kConstantTokenLead || first == '(') return kArgExpression;
    if (first == '"') {
        const char* close = std::strchr(v + 1, '"');
        const char* op = close ? findValueOperator(close + 1) : nullptr;
        return op && *op == '+' ? kArgExpression : kArgText;
    }
    // A name, or the variable behind a pointer (`#p`, `#p.link`): either is read as the variable it names.
    if (isLetter(first) || byteOf(first) == kStatementTokenLead || (first == '#' && isLetter(v[1]))) {
        if (v[1] == '\0') return kArgName;
        const char* op = findValueOperator(v);
        const char* open = std::strchr(v, '[');
        const char* close = std::strchr(v, ']');
        if (op && open && close && op > open && op < close) op = findValueOperator(close + 1);
        const char* quote = std::strchr(v, '"');
        const char* endQuote = quote ? std::strchr(quote + 1, '"') : nullptr;
        if (op && endQuote && op > quote && op < endQuote) op = findValueOperator(endQuote + 1);
        return op ? kArgExpression : kArgName;
    }
    if (isDigit(first) || first == '-' || first == '.')
        return findValueOperator(v) ? kArgExpression : kArgNumber;
    return findValueOperator(v) ? kArgExpression : kArgOther;
}

// Copies [begin, end) into an argument buffer; false when it does not fit.
bool copyArgument(char* buffer, const char* begin, const char* end) {
    const auto length = static_cast<std::size_t>(end - begin);
    if (!buffer || length >= static_cast<std::size_t>(kArgumentCapacity)) return false;
    std::memcpy(buffer, begin, length);
    buffer[length] = '\0';
    return true;
}

bool parseAssignment(Interpreter& in, StatementRecord& record, char* line, const char* equals) {
    record.slot = kAssignSlot;
    record.restText = line;

    const char* value = skipBlanks(equals + 1);
    const char* valueEnd = value + std::strlen(value);
    while (valueEnd > value && isBlank(valueEnd[-1]))
        --valueEnd;
    const char* target = skipBlanks(line);
    const char* targetEnd = equals;
    while (targetEnd > target && isWhite(targetEnd[-1]))
        --targetEnd;
    if (!copyArgument(record.args[1], value, valueEnd) || !copyArgument(record.args[0], target, targetEnd)) {
        return refuse(in, record, kErrBadArgument);
    }
    record.argc = 2;
    record.argKind[1] = valueKind(record.args[1]);
    return false;
}

// A line that is only the name of a sub, with or without its arguments: `Work`, `Work()`, `Work(1, 2)`,
// `Work 1, 2`. It runs as the call statement (slot 44, or 120 for a function declared from a library)
// with the name as the first argument.
bool parseSubCall(Interpreter& in, StatementRecord& record, char* line) {
    if (!in.initialised) return refuse(in, record, kErrBadArgument);
    const std::size_t nameLength = std::strcspn(line, " \t(\"=");
    if (nameLength == 0 || nameLength >= static_cast<std::size_t>(kArgumentCapacity)) {
        return refuse(in, record, kErrBadArgument);
    }
    char name[kArgumentCapacity];
    std::memcpy(name, line, nameLength);
    name[nameLength] = '\0';
    const Variable* label = resolveVariable(in, name, nullptr, false).variable;
    if (!label || label->typeCode != kTypeLabel) return refuse(in, record, kErrBadArgument);

    const std::size_t length = std::strlen(line);
    std::unique_ptr<char[]> block(new (std::nothrow) char[kTokenLength + length + 1]);
    if (!block) return refuse(in, record, kErrBadArgument);
    const std::uint16_t slot = label->isExternal ? kCallExternalSlot : kCallSubSlot;
    block[0] = static_cast<char>(kStatementTokenLead);
    block[1] = static_cast<char>(kTokenBase + slot / 16);
    block[2] = static_cast<char>(kTokenBase + slot % 16);
    char* const call = block.get() + kTokenLength;
    std::memcpy(call, line, length + 1);

    // The character that ended the name becomes the separator after it, or the end of the line when no
    // argument follows ("Work", "Work ()").
    char* const ender = call + nameLength;
    if (*ender != '\0') {
        const char endedBy = *ender;
        const char* after = ender;
        while (isWhite(*after))
            ++after;
        if (*after == '(') {
            ++after;
            while (isWhite(*after))
                ++after;
        }
        if (*after == '\0' || *after == ')') {
            *ender = '\0';
        } else {
            *ender = ',';
            if (endedBy == '(') {
                char* last = call + length - 1;
                while (last > ender && isWhite(*last))
                    --last;
                if (*last == ')') *last = ' ';
            }
        }
    }
    const bool failed = parseLine(in, record, block.get());
    record.restText = line;  // the rewritten text goes away with its block
    return failed;
}

}  // namespace

bool decodeSlot(const char* token, std::uint16_t& slot) {
    const std::uint8_t hi = byteOf(token[1]);
    if (hi < kTokenBase || hi > kTokenBase + 15) return false;
    const std::uint8_t lo = byteOf(token[2]);
    if (lo < kTokenBase || lo > kTokenBase + 15) return false;
    slot = static_cast<std::uint16_t>(16 * (hi - kTokenBase) + (lo - kTokenBase));
    return true;
}

bool parseLine(Interpreter& in, StatementRecord& record, char* line) {
    record.resultType = kNoResult;
    record.toFile = 0;
    if (!line || *line == '\0') return refuse(in, record, kErrBadArgument);
    if (byteOf(line[0]) == kStatementTokenLead) return parseStatement(in, record, line);
    if (const char* equals = std::strchr(line, '=')) return parseAssignment(in, record, line, equals);
    return parseSubCall(in, record, line);
}

}  // namespace basalt
