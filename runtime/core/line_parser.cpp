#include "core/line_parser.h"

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_table.h"

namespace basalt {

// FIXME: only argument-less statement lines are read so far; arguments, assignments and sub calls follow.
bool parseLine(Interpreter& in, StatementRecord& record, char* line) {
    record.resultType = 99;
    record.toFile = 0;
    if (static_cast<std::uint8_t>(line[0]) != kStatementTokenLead || line[1] == '\0' || line[2] == '\0') {
        in.errorCode = kErrBadArgument;
        return true;
    }
    record.slot = decodeSlot(line);
    record.restText = skipBlanks(line + 3);
    record.argc = 0;
    if (*record.restText != '\0') {
        in.errorCode = kErrBadArgument;
        return true;
    }
    return false;
}

}  // namespace basalt
