// Flow of control. A handler that jumps sets currentLine to the line before the one to run next; the run
// loop adds one after every line.
#include "statements/core/flow.h"

#include "core/error_codes.h"
#include "core/interpreter.h"

namespace basalt {

// END
// Stops the run normally. END takes no arguments.
bool stmtEnd(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) in.errorCode = kErrBadArgument;
    return false;
}

}  // namespace basalt
