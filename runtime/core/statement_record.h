// StatementRecord: one parsed line, ready for its handler.
//
// A record owns one block of 25 argument buffers of 256 bytes each (plus a final NUL) and is reused for every
// line parsed into it, so parsing never allocates. Every parse sets `slot`, `argc`, `restText`, the argument
// texts and kinds it fills, `resultType` (99: no value) and `toFile` (0).
#pragma once

#include <cstdint>
#include <memory>

#include "core/text_buffer.h"

namespace basalt {

inline constexpr int kMaxArguments = 25;
inline constexpr int kArgumentCapacity = 256;  // 255 bytes and the NUL

enum ArgKind : std::int32_t {
    kArgNumber = 0,      // number literal
    kArgText = 1,        // text literal
    kArgName = 2,        // a name, or a statement used as a function
    kArgExpression = 3,  // an expression
    kArgOther = 4,       // nothing decided it (an empty argument)
    // A text a call inside an expression passes that is too long for an argument buffer: the buffer holds it
    // cut, in quotes, and `longTexts` holds it whole. Only the evaluator writes this kind.
    kArgLongText = 6,
};

struct StatementRecord {
    std::uint16_t slot = 0;
    std::uint16_t argc = 0;
    char* restText = nullptr;
    char* args[kMaxArguments] = {};
    std::int32_t argKind[kMaxArguments] = {};
    std::int32_t resultType = 99;
    std::int32_t toFile = 0;
    std::unique_ptr<char[]> buffers;      // kMaxArguments * kArgumentCapacity + 1 bytes
    TextBuffer longTexts[kMaxArguments];  // whole texts of kArgLongText arguments
};

class Interpreter;

// A fresh record with its argument buffers, or null when memory ran out. Outside a run the failure is
// recorded through Interpreter::reset with "Out of Memory"; during a run (while the line table exists) it
// sets error 2 instead, so that the run stops without losing the state its handlers still use.
StatementRecord* newStatementRecord(Interpreter& in, int argumentCount = kMaxArguments);
void freeStatementRecord(StatementRecord* record);

struct StatementRecordDeleter {
    void operator()(StatementRecord* r) const { freeStatementRecord(r); }
};
using StatementRecordPtr = std::unique_ptr<StatementRecord, StatementRecordDeleter>;

}  // namespace basalt
