// Conversions between the language's number representations without undefined behaviour.
//
// Every number in an expression is a double; statements need 32- and 64-bit integers. A real converts to an
// integer by truncation toward zero into 64 bits, and a 32-bit integer is the low 32 bits of that (so
// 2^32 + 5 becomes 5). A real outside the 64-bit range, or not a number, becomes the 64-bit "indefinite"
// value, the most negative one, as the processor's own conversion gives.
#pragma once

#include <cmath>
#include <cstdint>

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

inline float toFloat(double value) {
    // Out-of-range doubles become infinities rather than undefined results.
    if (std::isfinite(value) && std::fabs(value) > 3.4028234663852886e38)
        return value > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(value);
}

}  // namespace basalt
