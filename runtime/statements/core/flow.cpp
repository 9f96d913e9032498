// Flow of control. A handler that jumps sets currentLine to the line before the one to run next; the run
// loop adds one after every line. Open WHILE and DO loops, SELECT blocks and sub calls keep frames on the
// control stack (a line index under a marker). A FOR loop keeps a frame of its own on the Interpreter's
// stack of counted loops: the counter element it counts (so two elements of one array can each count a
// loop), the FOR line, the limit and the step. Those frames stay out of the way of the others: a WEND or
// a CASE never meets a FOR frame, however the script left the FOR loop.
//
// Labels are LABEL_0 variables whose lineIndex holds the index of the label's own line. The pre-pass declares
// every label before the first line runs, so a jump can reach a label further down; a label line that runs
// declares its label again, which changes nothing.
#include "statements/core/flow.h"

#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_table.h"
#include "statements/core/block_scan.h"
#include "values/arguments.h"
#include "values/evaluator.h"
#include "values/results.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr int kSlotWhile = 4;
constexpr int kSlotWend = 5;
constexpr int kSlotDo = 78;
constexpr int kSlotUntil = 79;

bool isMarker(std::int32_t entry) {
    return entry >= kFrameCall;
}

// Leaves a RETURN value in the result variable of its type and names it in the record.
void storeReturnValue(Interpreter& in, const ArgValue& value, StatementRecord& record) {
    switch (value.valueType) {
        case kTypeString:
            setTextResult(in, record, argumentText(value));
            break;
        case kTypeChar:
        case kTypeInt:
        case kTypeWord:
        case kTypeUInt:
            setIntResult(in, record, value.asInt);
            break;
        case kTypeFloat:
            setFloatResult(in, record, value.asFloat);
            break;
        case kTypeDouble:
            setDoubleResult(in, record, value.asDouble);
            break;
        case kTypePointer:
            setPointerResult(in, record, value.handle);
            break;
        case kTypeInt64:
        case kTypeUInt64:
            setInt64Result(in, record, value.asInt64);
            record.resultType = value.valueType;
            break;
        default:
            break;
    }
}

}  // namespace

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

    const Place found = resolveVariable(in, name, nullptr, false);
    if (found) {
        if (found->typeCode == kTypeLabel) return true;
        in.errorCode = kErrBadArgument;
        return false;
    }
    if (in.errorCode != kErrUnknownName) return false;
    in.errorCode = kErrNone;
    Variable* label = createVariable(in, name, kTypeLabel, 0);
    if (!label) return false;
    label->lineIndex = static_cast<std::int32_t>(in.currentLine);
    return true;
}

// GOTO label | GOTO $textVariable
// Jumps to the line after the label. SELECT blocks open on top of the stack are left; loop and call frames
// stay.
bool stmtGoto(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrBadArgument);
    const Variable* label = findLabel(in, record.args[0]);
    if (!label) return false;
    in.currentLine = static_cast<std::uint32_t>(label->lineIndex);

    while (in.controlTop > 0) {
        const std::int32_t entry = in.popControl();
        if (entry != kFrameSelect) {
            in.pushControl(entry);
            break;
        }
        in.popControl();
    }
    return true;
}

// RETURN [value]
// Leaves the current sub call, dropping the frames of loops and SELECT blocks the sub left open. A value goes
// into the result variable of its type, so a call inside an expression yields it. The value is worked out
// while the call's frame is still on the control stack: a value that calls the sub again (RETURN R(n + 1))
// nests calls like any other recursion and meets the same depth limit, and an error in it is reported on
// the RETURN line.
bool stmtReturn(Interpreter& in, StatementRecord& record) {
    ArgValue value;
    if (record.argc > 0 && !getArgument(in, value, record, 0, kWantAny)) return false;
    std::int32_t entry = 0;
    do {
        entry = in.popControl();
        if (entry != kFrameCall) in.popControl();
    } while (isMarker(entry) && entry != kFrameCall);
    if (entry != kFrameCall) return raiseError(in, kErrReturnWithoutCall);
    in.currentLine = static_cast<std::uint32_t>(in.popControl());
    if (record.argc > 0) storeReturnValue(in, value, record);
    return true;
}

// FOR counter, start, end [, step]
// The body always runs at least once; the counter variable is created as an INT when it does not exist.
// A FOR that runs again for the same counter element (after a jump back) starts its loop afresh.
bool stmtFor(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrWrongArgCount);
    char name[kArgumentCapacity];
    copyText(name, sizeof name, record.args[0]);
    Place counter = resolveVariable(in, name, nullptr, false);
    if (!counter) {
        if (in.errorCode == kErrIndexRange) return false;
        in.errorCode = 0;
        copyText(name, sizeof name, record.args[0]);
        Variable* created = createVariable(in, skipBlanks(name), kTypeInt, 1);
        if (!created || !in.hold(created)) return false;
        counter = placeOf(*created);
        in.errorCode = 0;
    }
    if (counter->typeCode != kTypeInt && counter->typeCode != kTypeUInt)
        return raiseError(in, kErrIntegerExpected);

    ArgValue start;
    if (!getArgument(in, start, record, 1, kWantNumeric)) return false;
    storeValue<std::int32_t>(counter.address, start.asInt);
    CountedLoop loop{counter->serial, counter.address, in.currentLine, 0, 1, in.callDepth};
    ArgValue limit;
    if (!getArgument(in, limit, record, 2, kWantNumeric)) return false;
    loop.limit = limit.asInt;
    if (record.argc == 4) {
        ArgValue step;
        if (!getArgument(in, step, record, 3, kWantNumeric)) return false;
        loop.step = step.asInt;
    }
    if (CountedLoop* open = in.findCountedLoop(counter)) {
        *open = loop;
        return true;
    }
    return in.pushCountedLoop(loop) || raiseError(in, kErrStackFull);
}

// NEXT counter
// Steps the counter with 32-bit wrap-around and repeats the body until the limit is passed. The loop is the
// one the current sub call opened for this counter element; without one (or with a step of 0) error 14.
bool stmtNext(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrBadArgument);
    char name[kArgumentCapacity];
    copyText(name, sizeof name, record.args[0]);
    const Place counter = resolveVariable(in, name, nullptr, false);
    if (!counter) return raiseError(in, kErrUnknownName);
    CountedLoop* loop = in.findCountedLoop(counter);
    if (!loop || loop->step == 0 || (counter->typeCode != kTypeInt && counter->typeCode != kTypeUInt)) {
        return raiseError(in, kErrWrongType);
    }
    const std::int32_t step = loop->step;
    const auto next =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(loadValue<std::int32_t>(counter.address)) +
                                  static_cast<std::uint32_t>(step));
    storeValue<std::int32_t>(counter.address, next);
    const bool finished = (step > 0 && next > loop->limit) || (step < 0 && next < loop->limit);
    if (finished) {
        in.endCountedLoop(loop);
    } else {
        in.currentLine = loop->line;
    }
    return true;
}

// WHILE condition
// Runs the body while the condition is non-zero; a false condition continues after the matching WEND.
bool stmtWhile(Interpreter& in, StatementRecord& record) {
    const auto wend = findBlockEnd(in, in.currentLine, kSlotWhile, kSlotWend);
    if (!wend) return raiseError(in, kErrWhileWithoutWend);
    const double condition = evaluateExpression(in, record.argc > 0 ? record.args[0] : "");
    if (in.errorCode != 0) return false;
    if (condition == 0.0) {
        in.currentLine = *wend;
        return true;
    }
    if (!in.pushControl(static_cast<std::int32_t>(in.currentLine) - 1) || !in.pushControl(kFrameWhile)) {
        return raiseError(in, kErrStackFull);
    }
    return true;
}

// WEND
bool stmtWend(Interpreter& in, StatementRecord&) {
    if (in.popControl() != kFrameWhile) return raiseError(in, kErrWendWithoutWhile);
    in.currentLine = static_cast<std::uint32_t>(in.popControl());
    return true;
}

// DO
bool stmtDo(Interpreter& in, StatementRecord& record) {
    if (!findBlockEnd(in, in.currentLine, kSlotDo, kSlotUntil)) return raiseError(in, kErrDoWithoutUntil);
    if (record.argc != 0) return raiseError(in, kErrBadArgument);
    if (!in.pushControl(static_cast<std::int32_t>(in.currentLine) - 1) || !in.pushControl(kFrameDo)) {
        return raiseError(in, kErrStackFull);
    }
    return true;
}

// UNTIL [condition]
// Without a condition the loop ends after one pass.
bool stmtUntil(Interpreter& in, StatementRecord& record) {
    std::int32_t condition = 1;
    bool resolved = true;
    if (record.argc == 1) {
        ArgValue value;
        resolved = getArgument(in, value, record, 0, kWantNumeric);
        if (resolved) condition = value.asInt;
    }
    const std::int32_t marker = in.popControl();
    const std::int32_t payload = in.popControl();
    if (marker != kFrameDo) return raiseError(in, kErrUntilWithoutDo);
    if (!resolved) return false;
    if (condition == 0) in.currentLine = static_cast<std::uint32_t>(payload);
    return true;
}

}  // namespace basalt
