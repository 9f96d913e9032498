/*
 * Builds the statement dispatch table at compile time from kRows, which maps each slot number that
 * program images carry to a handler and a family name. Slots without a row get stmtDefault, which
 * does nothing and succeeds, and kEmptySlot gets null. commandTable hands out that constant table.
 * filledCommandRows exposes the rows so a caller can derive another table, matching by family or
 * handler. dispatch runs one parsed statement through the Interpreter's own table, not necessarily
 * this one.
 */
#include "core/command_table.h"

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "statements/core/assignment.h"
#include "statements/core/conditionals.h"
#include "statements/core/files.h"
#include "statements/core/flow.h"
#include "statements/core/input.h"
#include "statements/core/print.h"
#include "statements/core/release.h"
#include "statements/core/types_and_constants.h"
#include "statements/system/clock_and_queries.h"
#include "statements/system/console.h"
#include "statements/system/external_calls.h"
#include "statements/system/file_system.h"
#include "statements/system/formatting.h"
#include "statements/system/memory.h"
#include "statements/system/numeric.h"
#include "statements/system/text.h"
#include "values/declarations.h"
#include "values/subs.h"

namespace basalt {
namespace {

// Stringizes the handler and the family, so a row carries its family as the literal text of the
// third column (e.g. "flow") and a derived table can select rows by that name.
#define CMD(slot, handler, family)       \
    CommandRow {                         \
        slot, handler, #handler, #family \
    }

// Slots are stored in every program image: never renumber a row.
// clang-format off
constexpr CommandRow kRows[] = {
    //  slot  handler               family
    CMD(   0, stmtPrint,           print),
    CMD(   1, stmtInput,           input),
    CMD(   2, stmtFor,             flow),
    CMD(   3, stmtNext,            flow),
    CMD(   4, stmtWhile,           flow),
    CMD(   5, stmtWend,            flow),
    CMD(   6, stmtIf,              conditionals),
    CMD(  13, stmtGoto,            flow),
    CMD(  14, stmtOpen,            files),
    CMD(  15, stmtClose,           files),
    CMD(  16, stmtRead,            files),
    CMD(  17, stmtWrite,           files),
    CMD(  20, stmtAssign,          assignment),
    CMD(  21, stmtDeclare,         declarations),
    CMD(  22, stmtEnd,             flow),
    CMD(  23, stmtLabel,           flow),
    CMD(  25, stmtDeleteVariables, release),
    CMD(  27, stmtLocate,          console),
    CMD(  36, stmtShellOpen,       console),
    CMD(  37, stmtSetDecimals,     formatting),
    CMD(  39, stmtPollKey,         input),
    CMD(  41, stmtSelect,          conditionals),
    CMD(  42, stmtCase,            conditionals),
    CMD(  43, stmtEndSelect,       conditionals),
    CMD(  44, stmtCallSub,         subs),
    CMD(  45, stmtReturn,          flow),
    CMD(  52, stmtCase,            conditionals),     // DEFAULT reached at the end of a body
    CMD(  53, stmtHexText,         formatting),
    CMD(  55, stmtElse,            conditionals),
    CMD(  56, stmtLabel,           flow),             // the sub's entry line, same handler
    CMD(  61, stmtMid,             text),
    CMD(  62, stmtLeft,            text),
    CMD(  63, stmtRight,           text),
    CMD(  64, stmtConcat,          text),
    CMD(  65, stmtLength,          text),
    CMD(  66, stmtGoto,            flow),             // second jump word, same handler
    CMD(  68, stmtAsc,             text),
    CMD(  69, stmtChr,             text),
    CMD(  70, stmtDate,            clock_and_queries),
    CMD(  71, stmtTime,            clock_and_queries),
    CMD(  72, stmtTimer,           clock_and_queries),
    CMD(  73, stmtVal,             text),
    CMD(  74, stmtType,            types),
    CMD(  78, stmtDo,              flow),
    CMD(  79, stmtUntil,           flow),
    CMD(  80, stmtNumberToText,    formatting),
    CMD(  81, stmtRepeatChar,      text),
    CMD(  82, stmtSpaces,          text),
    CMD(  83, stmtDeclareSub,      subs),
    CMD(  84, stmtTrimLeft,        text),
    CMD(  85, stmtTrimRight,       text),
    CMD(  86, stmtClearScreen,     console),
    CMD(  87, stmtInstr,           text),
    CMD(  88, stmtColor,           console),
    CMD(  95, stmtSin,             numeric),
    CMD(  96, stmtCos,             numeric),
    CMD(  97, stmtTan,             numeric),
    CMD(  98, stmtAsin,            numeric),
    CMD(  99, stmtAcos,            numeric),
    CMD( 100, stmtAtan,            numeric),
    CMD( 101, stmtAbs,             numeric),
    CMD( 102, stmtCeil,            numeric),
    CMD( 103, stmtFloor,           numeric),
    CMD( 104, stmtSqrt,            numeric),
    CMD( 105, stmtExp,             numeric),
    CMD( 106, stmtRandom,          numeric),
    CMD( 107, stmtTruncate,        numeric),
    CMD( 108, stmtSinh,            numeric),
    CMD( 109, stmtCosh,            numeric),
    CMD( 110, stmtTanh,            numeric),
    CMD( 111, stmtLog,             numeric),
    CMD( 112, stmtLog10,           numeric),
    CMD( 113, stmtSign,            numeric),
    CMD( 116, stmtEof,             files),
    CMD( 117, stmtFilePosition,    files),
    CMD( 118, stmtGetRecord,       files),
    CMD( 119, stmtPutRecord,       files),
    CMD( 120, stmtCallExternal,    external_calls),  // a declared library function called by name
    CMD( 121, stmtUpper,           text),
    CMD( 122, stmtLower,           text),
    CMD( 123, stmtConst,           types),
    CMD( 142, stmtMemAlloc,        memory),
    CMD( 143, stmtMemFree,         memory),
    CMD( 144, stmtMemGet,          memory),
    CMD( 145, stmtMemPut,          memory),
    CMD( 153, stmtPlaySound,       console),
    CMD( 154, stmtBitNot,          numeric),
    CMD( 155, stmtSetNamedValue,   clock_and_queries),
    CMD( 168, stmtMessageBox,      console),
    CMD( 171, stmtAppDir,          clock_and_queries),
    CMD( 178, stmtKeyState,        console),
    CMD( 199, stmtCopyFile,        file_system),
    CMD( 200, stmtDeleteFile,      file_system),
    CMD( 201, stmtMakeDirectory,   file_system),
    CMD( 202, stmtRemoveDirectory, file_system),
    CMD( 203, stmtFreeLibrary,     release),
    CMD( 204, stmtOverwrite,       text),
    CMD( 205, stmtFindFirst,       file_system),
    CMD( 206, stmtFindNext,        file_system),
    CMD( 207, stmtFindClose,       file_system),
    CMD( 213, stmtPointerTargetType, clock_and_queries),
    CMD( 214, stmtIsArray,         clock_and_queries),
    CMD( 215, stmtFormatNumber,    formatting),
    CMD( 216, stmtNew,             declarations),
    CMD( 217, stmtFreePointer,     release),
    CMD( 223, stmtReservedZero,    clock_and_queries),
    CMD( 240, stmtLoadResource,    memory),
    CMD( 243, stmtSetImplicitDeclare, clock_and_queries),
};
// clang-format on

#undef CMD

// Evaluated by the static_assert below: each slot must lie in [0, kEmptySlot) and appear once. Two
// rows on one slot fail the build, while one handler on several slots (stmtCase on 42 and 52) is
// allowed.
constexpr bool rowsAreSound() {
    std::array<bool, kCommandSlots> seen{};
    for (const CommandRow& row : kRows) {
        // The range test comes first so seen is indexed only once the slot is known to be in
        // range.
        if (row.slot < 0 || row.slot >= kEmptySlot || seen[static_cast<std::size_t>(row.slot)]) return false;
        seen[static_cast<std::size_t>(row.slot)] = true;
    }
    return true;
}
static_assert(rowsAreSound(), "every row needs its own slot below 249");

// Every slot starts as stmtDefault and then listed slots are overwritten, so slot 7, which has no
// row, runs stmtDefault. kEmptySlot is set to null last, so dispatch reports it as a bad argument.
constexpr CommandTable buildTable() {
    CommandTable table{};
    for (Handler& h : table.handlers)
        h = stmtDefault;
    for (const CommandRow& row : kRows)
        table.handlers[static_cast<std::size_t>(row.slot)] = row.handler;
    table.handlers[kEmptySlot] = nullptr;
    return table;
}

// Being constexpr, the table is constant-initialised, so commandTable is usable even from other
// static initialisers.
constexpr CommandTable kTable = buildTable();

}  // namespace

// Returns the default table; an Interpreter may be built with a different one, and dispatch reads
// in.commands, not this table.
const CommandTable& commandTable() {
    return kTable;
}

// Gives the rows with their slot, handler and family names so a caller can copy commandTable and
// replace handlers row by row.
std::span<const CommandRow> filledCommandRows() {
    return kRows;
}

// A slot at or above kCommandSlots, or a null handler (kEmptySlot, or a slot a derived table
// cleared), sets kErrBadArgument and returns false without running anything.
bool dispatch(Interpreter& in, StatementRecord& record) {
    const Handler handler = record.slot < kCommandSlots ? in.commands.handlers[record.slot] : nullptr;
    if (!handler) {
        in.errorCode = kErrBadArgument;
        return false;
    }
    // Whatever the statement looks up stays allocated until it has finished, even if something it runs
    // (a sub called in an expression) deletes it.
    const std::size_t holds = in.holdMark();
    // The result is stored and returned only after the holds are released, so no outcome of the
    // handler skips the release.
    const bool result = handler(in, record);
    in.releaseHolds(holds);
    return result;
}

// Touches neither the interpreter nor the record and reports success, so a slot with no row acts
// as a no-op rather than an error.
bool stmtDefault(Interpreter&, StatementRecord&) {
    return true;
}

}  // namespace basalt
