#include "core/command_table.h"

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "statements/core/flow.h"

namespace basalt {
namespace {

#define CMD(slot, handler, family) CommandRow{slot, handler, #handler, #family}

// Slots are stored in every program image: never renumber a row.
constexpr CommandRow kRows[] = {
    //  slot  handler               family
    CMD(  22, stmtEnd,              flow),
    CMD(  23, stmtLabel,            flow),
    CMD(  56, stmtLabel,            flow),     // the sub's entry line, same handler
};

#undef CMD

constexpr bool rowsAreSound() {
    std::array<bool, kCommandSlots> seen{};
    for (const CommandRow& row : kRows) {
        if (row.slot < 0 || row.slot >= kEmptySlot || seen[static_cast<std::size_t>(row.slot)]) return false;
        seen[static_cast<std::size_t>(row.slot)] = true;
    }
    return true;
}
static_assert(rowsAreSound(), "every row needs its own slot below 249");

constexpr CommandTable buildTable() {
    CommandTable table{};
    for (Handler& h : table.handlers) h = stmtDefault;
    for (const CommandRow& row : kRows) table.handlers[static_cast<std::size_t>(row.slot)] = row.handler;
    table.handlers[kEmptySlot] = nullptr;
    return table;
}

constexpr CommandTable kTable = buildTable();

}  // namespace

const CommandTable& commandTable() { return kTable; }

std::span<const CommandRow> filledCommandRows() { return kRows; }

bool dispatch(Interpreter& in, StatementRecord& record) {
    const Handler handler = record.slot < kCommandSlots ? in.commands.handlers[record.slot] : nullptr;
    if (!handler) {
        in.errorCode = kErrBadArgument;
        return false;
    }
    return handler(in, record);
}

bool stmtDefault(Interpreter&, StatementRecord&) { return true; }

}  // namespace basalt
