// The line parser: turns one stored line into a StatementRecord each time the line runs.
#pragma once

#include <cstdint>

namespace basalt {

class Interpreter;
struct StatementRecord;

inline constexpr std::uint8_t kStatementTokenLead = 0xFF;
inline constexpr std::uint8_t kConstantTokenLead = 0xFE;
inline constexpr std::uint8_t kTokenBase = 0xE0;

// The slot a statement token carries: 16 × (hi − 0xE0) + (lo − 0xE0), kept to 8 bits.
inline std::uint16_t decodeSlot(const char* token) {
    const auto hi = static_cast<std::uint8_t>(token[1]);
    const auto lo = static_cast<std::uint8_t>(token[2]);
    return static_cast<std::uint16_t>((16 * (hi - kTokenBase) + (lo - kTokenBase)) & 0xFF);
}

// False when the record is ready for dispatch; true when the line cannot run (errorCode set).
bool parseLine(Interpreter& in, StatementRecord& record, char* line);

}  // namespace basalt
