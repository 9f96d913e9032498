// Conversions between the language's number representations without undefined behaviour.
//
// Every number in an expression is a double; statements need 32- and 64-bit integers. A real converts to an
// integer by truncation toward zero into 64 bits, and a 32-bit integer is the low 32 bits of that (so
// 2^32 + 5 becomes 5). A real outside the 64-bit range, or not a number, becomes the 64-bit "indefinite"
// value, the most negative one, as the processor's own conversion gives.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace basalt {

inline std::int64_t truncToInt64(double value) {
    if (!(value > -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

inline std::int32_t truncToInt32(double value) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(value))));
}

inline std::int32_t lowInt32(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A size or byte offset as an INT: a negative one (none known) is -1, and one beyond the INT range is the
// largest INT, so a script still sees that it is past 2 GB rather than a number cut to 32 bits.
inline std::int32_t saturateOffset(std::int64_t value) {
    if (value < 0) return -1;
    return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

inline float toFloat(double value) {
    // Out-of-range doubles become infinities rather than undefined results.
    if (std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38)
        return value > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(value);
}

// A signed long integer read from text with automatic base ("0x" hexadecimal, a leading 0 octal), clamped to
// the 32-bit range as the C library's long conversion does on a 32-bit system.
inline std::int32_t parseLong32(const char* text) {
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 0);
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v));
}

// An unsigned long read from text with automatic base, saturating at 32 bits.
inline std::uint32_t parseUnsigned32(const char* text) {
    errno = 0;
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    const unsigned long long v = std::strtoull(text, nullptr, 0);
    if (errno == ERANGE || v > 0xFFFFFFFFull) return negative ? 1u : 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(v);
}

// Decimal digits after optional white space and sign, accumulated in 64 bits with wrap-around.
inline std::int64_t parseDecimal64(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    std::uint64_t value = 0;
    while (*text >= '0' && *text <= '9')
        value = value * 10 + static_cast<std::uint64_t>(*text++ - '0');
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

}  // namespace basalt
