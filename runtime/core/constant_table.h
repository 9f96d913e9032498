// The 498 predefined constants a script reaches through constant tokens. Entry 70 doubles as the status
// of the last file statement; every other entry is fixed.
#pragma once

#include <cstdint>

namespace basalt {

inline constexpr int kConstantCount = 498;
inline constexpr int kFileStatusIndex = 70;
extern const std::uint32_t kConstantTable[kConstantCount];

}  // namespace basalt
