// A TYPE block is not run where it stands: its lines are remembered as the member declarations of a user
// type and run each time a variable of the type is declared. CONST assigns and then marks the variables
// read-only, so that a later assignment fails.
#include "statements/core/types_and_constants.h"

#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "statements/core/assignment.h"
#include "statements/core/block_scan.h"
#include "values/arguments.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr int kSlotType = 74;
constexpr int kSlotEndType = 75;

// The first word of a plain-text line: up to a blank, "=", "(", a double quote or a tab.
bool firstWordIs(const char* line, const char* word) {
    const std::size_t n = std::strcspn(line, " =(\"\t");
    if (n != std::strlen(word)) return false;
    char first[32];
    std::snprintf(first, sizeof first, "%.*s", static_cast<int>(n), line);
    return sameName(first, word);
}

}  // namespace

// TYPE name [, packing]
bool stmtType(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1 && record.argc != 2) return raiseError(in, kErrBadArgument);
    std::uint32_t end = 0;
    bool found = false;
    for (std::uint32_t j = in.currentLine + 1; j < in.lineCount && !found; ++j) {
        const int slot = slotOfLine(in, j);
        const char* line = in.lines[j] ? in.lines[j] : "";
        const bool plain = slot == kNoSlot;
        if (slot == kSlotEndType || (plain && firstWordIs(line, "ENDTYPE"))) {
            end = j;
            found = true;
        } else if (slot == kSlotType || (plain && firstWordIs(line, "TYPE"))) {
            break;
        }
    }
    if (!found) return raiseError(in, kErrTypeWithoutEnd);

    auto* type = new (std::nothrow) UserType;
    if (!type) return raiseError(in, kErrOutOfMemory);
    const char* name = record.args[0];
    while (*name == ' ' || *name == '\t')
        ++name;
    copyText(type->name, sizeof type->name, name);
    type->firstMemberLine = static_cast<std::int32_t>(in.currentLine) + 1;
    type->lastMemberLine = static_cast<std::int32_t>(end) - 1;
    type->packing = 8;
    UserType** link = &in.userTypes;
    UserType* previous = nullptr;
    while (*link) {
        previous = *link;
        link = &(*link)->next;
    }
    type->prev = previous;
    *link = type;

    if (record.argc == 2) {
        ArgValue packing;
        if (!getArgument(in, packing, record, 1, kTypeInt)) return false;
        type->packing = packing.asInt;
    }
    in.currentLine = end;
    return true;
}

// CONST name = value [, name = value ...]
bool stmtConst(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrWrongArgCount);
    StatementRecordPtr assignment(newStatementRecord(in));
    if (!assignment) return raiseError(in, kErrOutOfMemory);
    for (int a = 0; a < record.argc; ++a) {
        if (!std::strchr(record.args[a], '=')) return raiseError(in, kErrBadArgument);
        char line[kArgumentCapacity];
        const char* text = record.args[a];
        while (*text == ' ' || *text == '\t')
            ++text;
        copyText(line, sizeof line, text);
        if (parseLine(in, *assignment, line)) return false;
        if (!stmtAssign(in, *assignment)) return raiseError(in, kErrBadArgument);
        char target[kArgumentCapacity];
        copyText(target, sizeof target, assignment->args[0]);
        Variable* v = resolveVariable(in, target, nullptr, false).variable;
        if (!v) return raiseError(in, kErrUnknownName);
        v->readOnly = true;
    }
    return true;
}

}  // namespace basalt
