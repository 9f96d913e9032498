#include "core/statement_record.h"

#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"

namespace basalt {

StatementRecord* newStatementRecord(Interpreter& in, int argumentCount) {
    if (argumentCount < 1 || argumentCount > kMaxArguments) argumentCount = kMaxArguments;
    auto* record = new (std::nothrow) StatementRecord;
    if (record) {
        const std::size_t bytes = static_cast<std::size_t>(argumentCount) * kArgumentCapacity + 1;
        record->buffers.reset(new (std::nothrow) char[bytes]());
    }
    if (!record || !record->buffers) {
        delete record;
        if (in.lines) {
            // A run is under way: its handlers still hold the records, lines and variables that a reset
            // would release. Stop the run instead; it is released when the Interpreter is.
            if (in.errorCode == kErrNone) {
                std::strncpy(in.errorText, "Out of Memory", sizeof in.errorText - 1);
                in.errorCode = kErrOutOfMemory;
            }
        } else {
            in.reset("Out of Memory");
        }
        return nullptr;
    }
    for (int i = 0; i < argumentCount; ++i) record->args[i] = record->buffers.get() + i * kArgumentCapacity;
    return record;
}

void freeStatementRecord(StatementRecord* record) { delete record; }

}  // namespace basalt
