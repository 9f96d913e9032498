// The tool's version, taken from the project version in the top-level CMakeLists.txt.
#pragma once

namespace basalt_tool {

inline constexpr const char* kToolVersion = BASALT_VERSION;

}  // namespace basalt_tool
