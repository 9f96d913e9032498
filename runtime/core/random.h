// The run-time's pseudo-random generator: a linear congruential generator (state × 214013 + 2531011) whose
// result is bits 16 to 30 of the new state, 0 to 32767. Implemented here rather than taken from the C
// library so that every build and every platform draws the same sequence from the same seed.
#pragma once

#include <cstdint>

namespace basalt {

class RandomGenerator {
public:
    static constexpr int kMax = 32767;
    void seed(std::uint32_t s) { state_ = s; }
    int next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_ = 1;
};

}  // namespace basalt
