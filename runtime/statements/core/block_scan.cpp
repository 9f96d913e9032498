/*
 * Reads each stored line's slot from its first bytes, so a forward scan can pair block heads with
 * closers by nesting depth alone.
 */
#include "statements/core/block_scan.h"

#include <cstring>

#include "core/interpreter.h"
#include "core/line_parser.h"

namespace basalt {

int slotOfLine(const Interpreter& in, std::uint32_t index) {
    if (index >= in.lineCount || !in.lines) return kNoSlot;
    const char* line = in.lines[index];
    std::uint16_t slot = 0;
    // A null line, another lead byte, or a slot that fails to decode all count as no slot.
    if (!line || static_cast<unsigned char>(line[0]) != kStatementTokenLead || !decodeSlot(line, slot))
        return kNoSlot;
    return slot;
}

bool lineHasThenMarker(const Interpreter& in, std::uint32_t index) {
    if (index >= in.lineCount || !in.lines || !in.lines[index]) return false;
    // The search starts after the lead byte.
    return std::strstr(in.lines[index] + 1, "\xFF\xED\xEA") != nullptr;
}

std::optional<std::uint32_t> findBlockEnd(const Interpreter& in, std::uint32_t from, int opener, int closer) {
    int depth = 1;
    for (std::uint32_t j = from + 1; j < in.lineCount; ++j) {
        const int slot = slotOfLine(in, j);
        if (slot == closer) {
            // Example: an opener, a closer, then a closer: depth goes 2, 1, 0, so the second
            // closer's index is returned.
            if (--depth == 0) return j;
        } else if (slot == opener) {
            ++depth;
        }
    }
    return std::nullopt;
}

}  // namespace basalt
