// Line limits: what the run-time can hold of one written line, checked before the program is bound.
//
// The run-time reads each line into fixed buffers: up to 25 arguments of at most 255 bytes, split at the
// commas that stand outside quotes, brackets and parentheses; a line without a token and with an "=" is an
// assignment split at its first "="; any other line without a token is a sub call, rewritten into a
// 255-byte block. A CASE line is compared by building `selector = value` as one expression; DECLARE reads
// its parameter list into a 255-byte line of its own. This module
// reads a written statement exactly the way the run-time will and reports what would not fit, so that the
// author hears about it at build time instead of meeting a run-time error or a silently dropped argument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/basalt/diagnostics.h"

namespace basalt_tool {

inline constexpr std::size_t kMaxArgumentBytes = 255;
inline constexpr std::size_t kMaxArguments = 25;
inline constexpr std::size_t kMaxExpressionBytes = 1023;
// The sub call rewrite puts a three-byte token, the line and a NUL into 255 bytes.
inline constexpr std::size_t kMaxSubCallBytes = 251;
// DECLARE parses its parameter list after a token and a blank, in 255 bytes with the NUL.
inline constexpr std::size_t kMaxParameterListBytes = 250;

struct LimitFinding {
    Severity severity;
    std::size_t offset;  // where in the written statement the problem starts
    std::string message;
};

// Checks one written statement: a whole line, or the THEN or ELSE part of a one-line IF. `selectorBytes`
// is the length of the innermost open SELECT's selector (0 when none is open); it matters for CASE lines.
// A line without a token whose first "=" stands inside quotes, brackets or parentheses also draws a
// warning: the run-time splits it there as an assignment, which is never what the author meant.
void checkLineLimits(std::string_view statement, std::size_t selectorBytes,
                     std::vector<LimitFinding>& findings);

}  // namespace basalt_tool
