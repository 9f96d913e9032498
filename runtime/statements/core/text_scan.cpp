/*
 * Reads values from a C stream one character at a time with getc, and pushes back with ungetc the
 * single character that ends a value, so the next read starts on it. scanValue picks a scanner by
 * type code: a decimal integer, a hexadecimal handle word, a decimal real or a blank-delimited
 * word. It then stores the result at the width of the target's type. Each scanner first skips
 * white space, and reports end of input when nothing else remained. readTextLine works on its own,
 * reading raw characters up to a newline.
 */
#include "statements/core/text_scan.h"

#include <cstdlib>
#include <cstring>

#include "values/conversions.h"
#include "values/type_codes.h"
#include "values/value_access.h"

namespace basalt {
namespace {

// Mantissa characters kept of a real number; further integral digits only scale it, further fractional
// digits cannot change a double.
constexpr std::size_t kMaxMantissa = 400;
// Caps both the count of dropped integral digits and the exponent being read, so exponent + shift
// stays far inside a long; an exponent this large already overflows or underflows any double.
constexpr long kMaxExponent = 100000;

bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// Gives the digit's value, or -1 for any other character, so one call serves as both the test and
// the value.
int hexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// EOF is never pushed back, so a stream that has ended reports the end again on the next read.
void putBack(std::FILE* stream, int c) {
    if (c != EOF) std::ungetc(c, stream);
}

// Skips white space; false when the file ended first.
bool skipSpace(std::FILE* stream) {
    int c = 0;
    while ((c = std::getc(stream)) != EOF && isSpace(c)) {
    }
    putBack(stream, c);
    return c != EOF;
}

// A decimal integer with an optional sign, accumulated in 64 bits with wrap-around (so a negative number read
// for an unsigned type wraps as it does in C).
ScanResult scanInteger(std::FILE* stream, std::uint64_t& bits) {
    if (!skipSpace(stream)) return ScanResult::kEndOfInput;
    int c = std::getc(stream);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = std::getc(stream);
    }
    // After a sign, only the character that follows is put back; the sign itself stays consumed,
    // so "-x" leaves "x".
    if (!isDigit(c)) {
        putBack(stream, c);
        return ScanResult::kNoMatch;
    }
    std::uint64_t value = 0;
    for (; isDigit(c); c = std::getc(stream))
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    putBack(stream, c);
    // Unsigned negation wraps: "-5" gives 2^64 - 5, whose low 32 bits read as an INT are -5 again.
    bits = negative ? 0 - value : value;
    return ScanResult::kConverted;
}

// A hexadecimal number with an optional "0x", as a handle word is printed.
ScanResult scanHex(std::FILE* stream, std::uint64_t& bits) {
    if (!skipSpace(stream)) return ScanResult::kEndOfInput;
    int c = std::getc(stream);
    if (hexDigit(c) < 0) {
        putBack(stream, c);
        return ScanResult::kNoMatch;
    }
    std::uint64_t value = 0;
    // A leading "0x" or "0X" is skipped, so "0x1F" and "1F" both give 31; a lone "0" gives 0.
    if (c == '0') {
        c = std::getc(stream);
        if (c == 'x' || c == 'X') c = std::getc(stream);
    }
    for (; hexDigit(c) >= 0; c = std::getc(stream))
        value = value * 16 + static_cast<std::uint64_t>(hexDigit(c));
    putBack(stream, c);
    bits = value;
    return ScanResult::kConverted;
}

// A decimal real: sign, digits, point, digits, exponent.
ScanResult scanReal(std::FILE* stream, double& value) {
    if (!skipSpace(stream)) return ScanResult::kEndOfInput;
    // The 32 bytes beyond the mantissa leave room for the appended "e", a sign and the exponent's
    // digits.
    char text[kMaxMantissa + 32];
    std::size_t n = 0;
    // With 405 integral digits and no sign, 400 are kept and shift is 5; appending e5 restores the
    // magnitude.
    long shift = 0;  // integral digits that did not fit
    bool anyDigit = false;
    int c = std::getc(stream);
    if (c == '+' || c == '-') {
        text[n++] = static_cast<char>(c);
        c = std::getc(stream);
    }
    for (; isDigit(c); c = std::getc(stream)) {
        anyDigit = true;
        if (n < kMaxMantissa) {
            text[n++] = static_cast<char>(c);
        } else if (shift < kMaxExponent) {
            ++shift;
        }
    }
    if (c == '.') {
        if (n < kMaxMantissa) text[n++] = '.';
        for (c = std::getc(stream); isDigit(c); c = std::getc(stream)) {
            anyDigit = true;
            // Once integral digits have overflowed, fractional digits are read but dropped, since
            // they are too small to matter.
            if (n < kMaxMantissa && shift == 0) text[n++] = static_cast<char>(c);
        }
    }
    long exponent = 0;
    // An "e" is taken as an exponent only after a digit; otherwise it is put back untouched.
    if (anyDigit && (c == 'e' || c == 'E')) {
        c = std::getc(stream);
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = std::getc(stream);
        }
        for (; isDigit(c); c = std::getc(stream)) {
            if (exponent < kMaxExponent) exponent = exponent * 10 + (c - '0');
        }
        if (negative) exponent = -exponent;
    }
    putBack(stream, c);
    if (!anyDigit) return ScanResult::kNoMatch;
    // The exponent is always appended, so "12.5" becomes "12.5e0", and "12.5e3" becomes "12.5e3"
    // from the text "12.5" plus "e3".
    std::snprintf(text + n, sizeof text - n, "e%ld", exponent + shift);
    value = std::strtod(text, nullptr);
    return ScanResult::kConverted;
}

// One word (the "%s" input format), bounded by the text's capacity; the rest of a longer word is consumed.
ScanResult scanWord(std::FILE* stream, char* text, std::size_t capacity) {
    if (!skipSpace(stream)) return ScanResult::kEndOfInput;
    std::size_t n = 0;
    int c = 0;
    while ((c = std::getc(stream)) != EOF && !isSpace(c)) {
        // Characters past capacity - 1 are read and dropped, so the next read starts after the
        // whole word.
        if (n + 1 < capacity) text[n++] = static_cast<char>(c);
    }
    putBack(stream, c);
    if (capacity > 0) text[n] = '\0';
    return ScanResult::kConverted;
}

// Stores a handle word into storage of `capacity` bytes; types without a word of storage keep nothing.
void storeHandleWord(std::uint8_t* at, std::size_t capacity, std::uint64_t value) {
    // Below four bytes of storage, nothing is stored, even though the scan still reports a
    // conversion.
    if (capacity >= sizeof(std::uint64_t)) {
        storeValue<std::uint64_t>(at, value);
    } else if (capacity >= sizeof(std::uint32_t)) {
        storeValue<std::uint32_t>(at, static_cast<std::uint32_t>(value));
    }
}

}  // namespace

ScanResult scanValue(std::FILE* stream, std::uint8_t typeCode, std::uint8_t* at, std::size_t capacity) {
    // A missing stream counts as no match, not as end of input.
    if (!stream) return ScanResult::kNoMatch;
    std::uint64_t bits = 0;
    double real = 0.0;
    ScanResult result = ScanResult::kNoMatch;
    bool blankAfter = true;  // the format ends in a blank: consume the white space after the value
    switch (typeCode) {
        // No white space is skipped here, so a blank or a newline is itself a valid CHAR, and
        // nothing after it is consumed.
        case kTypeChar: {
            const int c = std::getc(stream);
            if (c == EOF) return ScanResult::kEndOfInput;
            storeValue<std::uint8_t>(at, static_cast<std::uint8_t>(c));
            return ScanResult::kConverted;
        }
        case kTypeInt:
            result = scanInteger(stream, bits);
            if (result == ScanResult::kConverted)
                storeValue<std::int32_t>(at, lowInt32(static_cast<std::int64_t>(bits)));
            break;
        case kTypeUInt:
            result = scanInteger(stream, bits);
            if (result == ScanResult::kConverted)
                storeValue<std::uint32_t>(at, static_cast<std::uint32_t>(bits));
            break;
        // WORD, DOUBLE and the text types leave the white space after their value in the stream.
        case kTypeWord:
            blankAfter = false;
            result = scanInteger(stream, bits);
            if (result == ScanResult::kConverted)
                storeValue<std::uint16_t>(at, static_cast<std::uint16_t>(bits));
            break;
        case kTypeInt64:
        case kTypeUInt64:
            result = scanInteger(stream, bits);
            if (result == ScanResult::kConverted) storeValue<std::uint64_t>(at, bits);
            break;
        case kTypeFloat:
            result = scanReal(stream, real);
            if (result == ScanResult::kConverted) storeValue<float>(at, toFloat(real));
            break;
        case kTypeDouble:
            blankAfter = false;
            result = scanReal(stream, real);
            if (result == ScanResult::kConverted) storeValue<double>(at, real);
            break;
        case kTypeMemory:
        case kTypeWindow:
        case kTypeDialog:
        case kTypeBFile:
        case kTypePointer:
            result = scanHex(stream, bits);
            if (result == ScanResult::kConverted) storeHandleWord(at, capacity, bits);
            break;
        case kTypeString:
        case kTypeIString:
            blankAfter = false;
            // A text target without storage converts nothing and leaves the stream untouched.
            if (!at || capacity == 0) return ScanResult::kNoMatch;
            result = scanWord(stream, reinterpret_cast<char*>(at), capacity);
            break;
        default:
            // ARRAY_0, FILE and SYSTEM_0 have formats that convert nothing.
            return ScanResult::kNoMatch;
    }
    // Consuming the trailing white space means that reading a file's last number also reaches its
    // end.
    if (result == ScanResult::kConverted && blankAfter) skipSpace(stream);
    return result;
}

bool readTextLine(std::FILE* stream, char* text, std::size_t capacity) {
    if (!stream || !text || capacity == 0) return false;
    // Capacity 10 allows 8 characters; a capacity of 1 or 2 allows 1.
    const std::size_t limit = capacity > 2 ? capacity - 2 : 1;
    std::size_t n = 0;
    int c = 0;
    while (n < limit && (c = std::getc(stream)) != EOF) {
        text[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    // The count is zero only when the file ended before any character.
    if (n == 0) return false;
    // A line cut short at the limit has no newline here; the rest of it stays in the stream for
    // the next read. A lone "\r" is kept.
    if (text[n - 1] == '\n') {
        --n;
        if (n > 0 && text[n - 1] == '\r') --n;
    }
    if (n < capacity) text[n] = '\0';
    return true;
}

}  // namespace basalt
