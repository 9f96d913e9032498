// The line parser: turns one stored line into a StatementRecord each time the line runs.
//
// A stored line is one of three forms. A statement line opens with a three-byte statement token that
// carries its slot, followed by the argument text: arguments separated by the commas that stand outside
// double quotes, brackets and parentheses, each copied into its own 256-byte buffer and given a first
// classification (number, text, name, expression, other) that argument resolution relies on. An assignment
// line (no token, an "=") becomes slot 20 with the target and the value. A bare word that names a sub is
// rewritten into a call statement. Anything else cannot run (error 1), and a statement line with
// unbalanced parentheses is error 18.
//
// The scan never allocates and never writes past a buffer: an argument longer than 255 bytes, a token that
// is cut short or carries a slot of 249 or more, are refused with error 1.
#pragma once

#include <cstdint>

namespace basalt {

class Interpreter;
struct StatementRecord;

inline constexpr std::uint8_t kStatementTokenLead = 0xFF;
inline constexpr std::uint8_t kConstantTokenLead = 0xFE;
inline constexpr std::uint8_t kTokenBase = 0xE0;
inline constexpr int kTokenLength = 3;

// The slot a statement token carries: 16 × (hi − 0xE0) + (lo − 0xE0). False when the token is cut short or
// a nibble byte lies outside 0xE0..0xEF, which no well-formed program holds.
bool decodeSlot(const char* token, std::uint16_t& slot);

// False when the record is ready for dispatch; true when the line cannot run (errorCode set). The line is
// changed in place when its outer parentheses are dropped or it is cut after the 25th argument.
bool parseLine(Interpreter& in, StatementRecord& record, char* line);

}  // namespace basalt
