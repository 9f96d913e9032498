// Number formatting. Every result is a text in SYSTEM_STRING0.
//
// FORMAT$ fills a pattern from left to right. "#" counts a digit position (a decimal one once "." has been
// seen), and ",", "-", "." and "0" are flags of the number field being collected (separators, left
// justification, fixed point, zero padding) that never appear in the output. The field is printed from the
// next value when the pattern moves on to anything else: "&" (which then appends the next value as text), a
// literal character, or the end of the pattern. After each field the digit counts and flags start again.
#include "statements/system/formatting.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/results.h"
#include "values/type_codes.h"

namespace basalt {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit counts and flags of the number field being collected.
struct FieldState {
    int integerDigits = 0;
    int decimalDigits = 0;
    bool minus = false;
    bool zero = false;
    bool point = false;
    bool comma = false;

    bool pending() const { return integerDigits + decimalDigits > 0; }
    // Selects one of the four variants of each conversion: plain, left-justified, zero, both.
    int style() const { return (minus ? 1 : 0) + (zero ? 2 : 0); }
};

// The text being filled, bounded by the capacity of SYSTEM_STRING0: what does not fit is cut.
class FilledText {
  public:
    explicit FilledText(char* buffer) : buffer_(buffer) { buffer_[0] = '\0'; }

    std::string_view view() const { return {buffer_, length_}; }
    std::size_t length() const { return length_; }

    void append(std::string_view text) {
        const std::size_t n =
            text.size() < kTextResultMaxLength - length_ ? text.size() : kTextResultMaxLength - length_;
        if (n > 0) std::memcpy(buffer_ + length_, text.data(), n);
        length_ += n;
        buffer_[length_] = '\0';
    }

    void print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer_ + length_, kTextResultCapacity - length_, format, args);
        va_end(args);
        if (n > 0)
            length_ += static_cast<std::size_t>(n) < kTextResultMaxLength - length_
                           ? static_cast<std::size_t>(n)
                           : kTextResultMaxLength - length_;
        buffer_[length_] = '\0';
    }

    // Puts thousands separators into the field that starts at `fieldStart`: from its "." (or its end), back
    // over trailing blanks, then left over its digits, one "," before every third digit that has a digit to
    // its left. The field's first character is never examined, so no separator goes in front of it.
    void separateThousands(std::size_t fieldStart) {
        std::size_t end = fieldStart;
        while (end < length_ && buffer_[end] != '.')
            ++end;
        while (end > fieldStart && buffer_[end - 1] == ' ')
            --end;
        int counted = 0;
        for (std::size_t i = end; i > fieldStart + 1;) {
            --i;
            if (!isDigit(buffer_[i])) break;
            if (++counted == 3 && isDigit(buffer_[i - 1])) {
                insertComma(i);
                counted = 0;
            }
        }
    }

  private:
    // Inserts "," before position i; at full capacity the last character gives way.
    void insertComma(std::size_t i) {
        const std::size_t moved = length_ < kTextResultMaxLength ? length_ - i : length_ - i - 1;
        std::memmove(buffer_ + i + 1, buffer_ + i, moved);
        buffer_[i] = ',';
        if (length_ < kTextResultMaxLength) ++length_;
        buffer_[length_] = '\0';
    }

    char* buffer_;
    std::size_t length_ = 0;
};

// Prints one number field. With a point the field is fixed-point with a width of all digit positions and
// the point; without one it is an integer whose width is the digit count, or, under the zero flag, whose
// digit count is at least that many (a precision, not a width).
void printField(FilledText& out, const FieldState& field, const ArgValue& value) {
    static constexpr const char* kFixed[4] = {"%*.*f", "%-*.*f", "%0*.*f", "%-0*.*f"};
    static constexpr const char* kInt32[4] = {"%*d", "%-*d", "%.*d", "%-.*d"};
    static constexpr const char* kInt64[4] = {"%*lld", "%-*lld", "%.*lld", "%-.*lld"};
    static constexpr const char* kUInt64[4] = {"%*llu", "%-*llu", "%.*llu", "%-.*llu"};
    const int style = field.style();
    const int digits = field.integerDigits;
    if (field.point) {
        out.print(kFixed[style], digits + field.decimalDigits + 1, field.decimalDigits, value.asDouble);
    } else if (value.valueType == kTypeUInt64) {
        out.print(kUInt64[style], digits, static_cast<unsigned long long>(value.asInt64));
    } else if (value.valueType != kTypeInt64 && value.asInt64 == value.asInt) {
        out.print(kInt32[style], digits, value.asInt);
    } else {
        out.print(kInt64[style], digits, static_cast<long long>(value.asInt64));
    }
}

}  // namespace

// FORMAT$(pattern, value [, value ...]) -> text
// Values are used in order, one per number field and one per "&"; values left over are ignored.
bool stmtFormatNumber(Interpreter& in, StatementRecord& record) {
    if (record.argc < 2) return raiseError(in, kErrWrongArgCount);
    OwnedText pattern;
    if (!pattern.fetch(in, record, 0)) return false;
    TextBuffer work;
    if (work.reserve(kTextResultCapacity) < kTextResultCapacity) return raiseError(in, kErrOutOfMemory);
    FilledText out(work.data());
    FieldState field;
    int next = 1;

    auto emitPending = [&]() {
        if (!field.pending()) return true;
        ArgValue value;
        if (!getArgument(in, value, record, next++, kWantNumeric)) return false;
        const std::size_t fieldStart = out.length();
        printField(out, field, value);
        if (field.comma) out.separateThousands(fieldStart);
        field = FieldState{};
        return true;
    };

    for (const char c : pattern.view()) {
        switch (c) {
            case '#':
                ++(field.point ? field.decimalDigits : field.integerDigits);
                break;
            case ',':
                field.comma = true;
                break;
            case '-':
                field.minus = true;
                break;
            case '.':
                field.point = true;
                break;
            case '0':
                field.zero = true;
                break;
            case '&': {
                if (!emitPending()) return false;
                ArgValue text;
                if (!getArgument(in, text, record, next++, kTypeString)) return false;
                out.append(argumentText(text));
                break;
            }
            default:
                if (!emitPending()) return false;
                out.append(std::string_view(&c, 1));
                break;
        }
    }
    if (!emitPending()) return false;
    setTextResult(in, record, out.view());
    return true;
}

// STR$(number) -> text with a leading blank
// A number whose single-precision form is integral prints as an integer, any other with the decimals set
// by SETDECIMALS. 64-bit integers print whole: their single-precision form holds only their low 32 bits.
bool stmtNumberToText(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kWantNumeric)) return false;
    if (value.valueType == kTypeInt64) {
        printTextResult(in, record, " %lld", static_cast<long long>(value.asInt64));
    } else if (value.valueType == kTypeUInt64) {
        printTextResult(in, record, " %llu", static_cast<unsigned long long>(value.asInt64));
    } else if (static_cast<float>(truncToInt32(value.asFloat)) == value.asFloat) {
        printTextResult(in, record, " %d", value.asInt);
    } else {
        printTextResult(in, record, " %.*f", in.printedDecimals(), static_cast<double>(value.asFloat));
    }
    return true;
}

// HEX$(number) -> text: the 64-bit integer value in upper-case hexadecimal, a negative one as its two's
// complement
bool stmtHexText(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kWantNumeric)) return false;
    printTextResult(in, record, "%llX", static_cast<unsigned long long>(value.asInt64));
    return true;
}

// SETDECIMALS number
// The number of decimals STR$ and PRINT show for a real number.
bool stmtSetDecimals(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kWantNumeric)) return false;
    in.decimalPrecision = value.asInt;
    return true;
}

}  // namespace basalt
