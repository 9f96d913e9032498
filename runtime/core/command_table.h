// The CommandTable: 250 statement handlers indexed by the slot number that a statement token carries.
//
// Slots are what stored programs contain, so a slot's meaning never changes. Every slot without a statement
// of its own runs `stmtDefault`, a no-op; slot 249 holds no handler at all.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace basalt {

class Interpreter;
struct StatementRecord;

// A statement handler: true to go on with the next line, false to stop the run (with errorCode set on a
// failure, 0 for a normal stop).
using Handler = bool (*)(Interpreter&, StatementRecord&);

inline constexpr int kCommandSlots = 250;
inline constexpr int kEmptySlot = 249;

struct CommandTable {
    std::array<Handler, kCommandSlots> handlers;
};

// One filled slot: its number, handler and statement family.
struct CommandRow {
    int slot;
    Handler handler;
    const char* handlerName;
    const char* family;
};

const CommandTable& commandTable();
std::span<const CommandRow> filledCommandRows();

// Calls the handler of record.slot. A slot with no handler (249, or a decoded number of 250 or more)
// cannot come from a well-formed program: it is treated as a bad line, error 1, and stops the run.
bool dispatch(Interpreter& in, StatementRecord& record);

bool stmtDefault(Interpreter& in, StatementRecord& record);

}  // namespace basalt
