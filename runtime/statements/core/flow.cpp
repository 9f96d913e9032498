// Flow of control. A handler that jumps sets currentLine to the line before the one to run next; the run
// loop adds one after every line.
//
// Labels are LABEL_0 variables whose width holds the index of the label's own line. The pre-pass declares
// every label before the first line runs, so a jump can reach a label further down; a label line that runs
// declares its label again, which changes nothing.
#include "statements/core/flow.h"

#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_table.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {

// END
// Stops the run normally. END takes no arguments.
bool stmtEnd(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) in.errorCode = kErrBadArgument;
    return false;
}

// LABEL name
// SUB name(parameters)          (the sub's entry line)
// Declares name as a label of this line unless it is one already. The name ends at the first blank or "(";
// a name that belongs to a variable of another type is error 1.
bool stmtLabel(Interpreter& in, StatementRecord& record) {
    const char* text = record.argc == 1 ? skipBlanks(record.restText) : nullptr;
    const std::size_t length = text ? std::strcspn(text, " \t(") : 0;
    if (length == 0 || length >= static_cast<std::size_t>(kArgumentCapacity)) {
        in.errorCode = kErrBadArgument;
        return false;
    }
    char name[kArgumentCapacity];
    std::memcpy(name, text, length);
    name[length] = '\0';

    const Variable* found = resolveVariable(in, name, nullptr, false);
    if (found) {
        if (found->typeCode == kTypeLabel) return true;
        in.errorCode = kErrBadArgument;
        return false;
    }
    if (in.errorCode != kErrUnknownName) return false;
    in.errorCode = kErrNone;
    Variable* label = createVariable(in, name, kTypeLabel, 0);
    if (!label) return false;
    label->width = static_cast<std::int32_t>(in.currentLine);
    return true;
}

}  // namespace basalt
