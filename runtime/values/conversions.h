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

// Whole numbers read from text (INPUT, a number literal assigned to a variable) take the nearest end of the
// target's range when they lie beyond it, as the C library's long conversion does. An unsigned target takes
// the whole unsigned range, and a negative number gives it the bits of the same number in the signed type of
// its width (-1 becomes the largest value), down to that type's lowest.

// A whole number read from text with automatic base ("0x" hexadecimal, a leading 0 octal), clamped to
// [low, high]; beyond 64 bits strtoll itself gives the nearest 64-bit end.
inline std::int64_t parseClamped(const char* text, std::int64_t low, std::int64_t high) {
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 0);
    return v < low ? low : (v > high ? high : v);
}

// INT: the signed 32-bit range.
inline std::int32_t parseLong32(const char* text) {
    return static_cast<std::int32_t>(parseClamped(text, INT32_MIN, INT32_MAX));
}

// UINT: up to 2^32 - 1; a negative number down to -2^31 as the bits of the same INT.
inline std::uint32_t parseUnsigned32(const char* text) {
    return static_cast<std::uint32_t>(parseClamped(text, INT32_MIN, UINT32_MAX));
}

// INT64, or UINT64 when `unsignedTarget`: decimal digits after optional white space and sign, no other base.
// INT64 takes -2^63 to 2^63 - 1; UINT64 up to 2^64 - 1, and a negative number down to -2^63 as the bits of
// the same INT64.
inline std::int64_t parseDecimal64(const char* text, bool unsignedTarget) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    std::uint64_t magnitude = 0;
    bool beyond = false;  // more than 2^64 - 1
    for (; *text >= '0' && *text <= '9'; ++text) {
        const auto digit = static_cast<std::uint64_t>(*text - '0');
        beyond = beyond || magnitude > (UINT64_MAX - digit) / 10;
        if (!beyond) magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kLowestMagnitude = std::uint64_t{1} << 63;  // of INT64_MIN
    if (negative) {
        return beyond || magnitude >= kLowestMagnitude ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    const std::uint64_t highest = unsignedTarget ? UINT64_MAX : static_cast<std::uint64_t>(INT64_MAX);
    return static_cast<std::int64_t>(beyond || magnitude > highest ? highest : magnitude);
}

}  // namespace basalt
