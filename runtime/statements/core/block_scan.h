// Finding the partner lines of blocks (loops, IF, SELECT) by scanning the line table forward.
//
// Only statement lines take part: a line that does not begin with a statement token has no slot and never
// changes a nesting depth. Nothing is cached; every block head scans again when it runs.
#pragma once

#include <cstdint>
#include <optional>

namespace basalt {

class Interpreter;

inline constexpr int kNoSlot = -1;

// The slot of stored line `index`, or kNoSlot for a line that is not a statement line.
int slotOfLine(const Interpreter& in, std::uint32_t index);

// True when the stored line contains the THEN marker (a one-line IF).
bool lineHasThenMarker(const Interpreter& in, std::uint32_t index);

// The first line after `from` where the depth, starting at 1, reaches 0: `closer` lowers it, `opener` raises
// it.
std::optional<std::uint32_t> findBlockEnd(const Interpreter& in, std::uint32_t from, int opener, int closer);

}  // namespace basalt
