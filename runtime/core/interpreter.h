// The Interpreter: everything one run of a script holds.
//
// Start-up constructs one Interpreter (which allocates nothing), points it at the program text, calls
// `initialise` (output buffer, the two statement records, the control stack, the six result variables, the
// random seed) and then `run`. Every statement handler receives it and reads or changes its fields
// directly: the position of execution, the error state, the control stack, the variable chains.
//
// Ownership: the Interpreter owns its records, buffers, control stack, variables, user types and named
// values, and `reset` releases all of them, leaving only the three system variables embedded in it
// (SYSTEM_STDOUT0, SYSTEM_STDIN0, DECIMAL_PREC) at the head of the global chain. It also owns what the run
// opened outside the variable store (core/open_handles.h): `reset` closes every file and listing still open
// and frees every memory block.
// The program text belongs to start-up; the line table points into it. Destruction calls `reset`, so nothing
// outlives the Interpreter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/command_table.h"
#include "core/constant_table.h"
#include "core/error_codes.h"
#include "core/lists.h"
#include "core/open_handles.h"
#include "core/random.h"
#include "core/references.h"
#include "core/statement_record.h"
#include "core/text_buffer.h"
#include "values/name_index.h"
#include "values/user_type.h"
#include "values/variable.h"

namespace basalt {

inline constexpr std::uint32_t kOutputBufferSize = 0xFFFF;
inline constexpr int kControlStackEntries = 4096;
inline constexpr int kErrorTextCapacity = 255;    // 254 characters and the NUL
inline constexpr int kErrorDetailCapacity = 256;  // 255 characters and the NUL
inline constexpr int kMaxPrintedDecimals = 1074;

// Markers of the frames kept on the control stack, each above its payload (a line index).
enum ControlMarker : std::int32_t {
    kFrameCall = 90000,
    kFrameSelect = 90001,
    kFrameDo = 90002,
    kFrameWhile = 90003,
};

// A counted loop in progress: the counter element it counts (its variable by serial number, so a counter
// deleted meanwhile matches nothing), the FOR line, the limit and the step, and the depth of sub calls at
// which the FOR ran (a loop belongs to one call).
struct CountedLoop {
    std::uint64_t serial;
    const std::uint8_t* counter;
    std::uint32_t line;
    std::int32_t limit;
    std::int32_t step;
    std::uint32_t callDepth;
};

class Interpreter {
  public:
    Interpreter();
    // An Interpreter that dispatches through `table` instead of the run-time's own (a test or fuzzing
    // harness replaces the statements that reach the system). The table must outlive the Interpreter.
    explicit Interpreter(const CommandTable& table);
    virtual ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Shows the error report when errorCode is not 0; called once at the end of a run.
    virtual void reportError();
    // Called by `run` before the line table is built; does nothing.
    virtual void onRunStart() {}

    // Prepares a constructed (or earlier initialised) Interpreter for a run; false when memory ran out.
    bool initialise();
    // Runs the program text once; true when it ended without error.
    bool run();
    // Releases what a run and `initialise` created; `message` is recorded in errorText when no error is set.
    void reset(const char* message = nullptr);
    // Releases a chain of variables from `first` on; with keepFrames, stops at the last local record.
    void releaseVariables(Variable* first, bool keepFrames);
    // Takes a record out of its chain: its neighbours are joined, its chain's index forgets it, and a tail
    // that named it (variableTail, the anonymous chain's, its index's) moves to its predecessor. The record
    // itself is left as it is, for dropVariable.
    void unlinkVariable(Variable* v);
    // Closes the streams that a FILE or BFILE variable's own storage holds (every element of an array) and
    // clears their words. Only streams in `openStreams` are closed; other words are just cleared.
    void closeVariableStreams(Variable& v);

    // Source line index (from 0) of the line just executed; 0 before the first line.
    std::uint16_t currentSourceLine() const;
    bool pushControl(std::int32_t value);
    std::int32_t popControl();

    // The records that exist now, by serial number: every variable the store created and has not released,
    // and the three embedded ones. Null for a serial whose variable is gone (or never was).
    Variable* liveVariable(std::uint64_t serial) const;
    // Gives a new record its serial number and registers it; false when memory ran out.
    bool noteCreated(Variable& v);
    // Unregisters a record that leaves the store: no lookup by serial and no pointer finds it any more.
    void noteReleased(const Variable& v);

    // Holds: a statement in progress holds every variable it looked up, so that a record deleted meanwhile
    // (by a sub the statement called, say) stays allocated until the statement is done with it. `dispatch`
    // takes a mark before a handler runs and releases the holds taken since when it returns.
    bool hold(Variable* v) {
        if (held_.size() == held_.capacity() && !growHolds()) return false;
        held_.push_back(v);
        ++v->holds;
        return true;
    }
    std::size_t holdMark() const { return held_.size(); }
    void releaseHolds(std::size_t mark) {
        while (held_.size() > mark) {
            Variable* v = held_.back();
            held_.pop_back();
            if (--v->holds == 0 && v->released) destroyVariable(v);
        }
    }
    // Frees a record that has left its chain (and the registry), with what it owns; a held record is only
    // marked released and freed when its last hold ends.
    void dropVariable(Variable* v);

    // The loop the current call opened for the counter element at `place`; null when there is none.
    CountedLoop* findCountedLoop(const Place& place);
    // False when as many counted loops are open as the control stack has frames.
    bool pushCountedLoop(const CountedLoop& loop);
    void endCountedLoop(CountedLoop* loop);
    // Drops the loops of calls deeper than callDepth (a call has ended).
    void endCallLoops();

    // Counts one line about to run against lineBudget. False, with errorCode kErrStopRun (the run ends as
    // if END were reached), once the budget is spent; it stays spent until the next run.
    bool takeLine() {
        if (lineBudget == 0) return true;
        if (linesRun < lineBudget) {
            ++linesRun;
            return true;
        }
        errorCode = kErrStopRun;
        return false;
    }

    // The decimals printing shows for a real: the print precision, bounded by the 1,074 digits after the point
    // that the exact decimal form of any double needs at most (asked for more, the C library would build a
    // text of the whole requested length). A negative precision stays as it is: six decimals.
    int printedDecimals() const {
        return decimalPrecision > kMaxPrintedDecimals ? kMaxPrintedDecimals : decimalPrecision;
    }

    // The status of the last file statement, which is also constant 70.
    std::uint32_t& fileStatus() { return constants[kFileStatusIndex]; }
    // The first user variable of the global chain (or of the current call's local chain).
    Variable* userChainHead() const { return DECIMAL_PREC.next; }

    TextBuffer exeDir;
    std::uint32_t constants[kConstantCount];
    bool initialised = false;
    bool stringResult = false;
    bool implicitDeclare = true;
    std::int32_t decimalPrecision = 2;

    Variable* systemString = nullptr;   // SYSTEM_STRING0
    Variable* systemInt = nullptr;      // SYSTEM_INT0
    Variable* systemFloat = nullptr;    // SYSTEM_FLOAT0
    Variable* systemDouble = nullptr;   // SYSTEM_DOUBLE0
    Variable* systemPointer = nullptr;  // SYSTEM_POINTER0
    Variable* systemInt64 = nullptr;    // SYSTEM_INT64

    Variable* variableTail = nullptr;
    Variable DECIMAL_PREC;
    Variable SYSTEM_STDIN0;
    Variable SYSTEM_STDOUT0;
    // Head of the chain of anonymous variables made by NEW. No lookup searches it; it lets DISPOSE unlink a
    // variable like any other, and `reset` release the ones never disposed. NEW appends at its tail.
    Variable anonymous;
    Variable* anonymousTail = &anonymous;
    // The names of the user globals: the chain after DECIMAL_PREC outside sub calls (each call's locals have
    // an index of their own).
    NameIndex globalNames;

    UserType* userTypes = nullptr;
    std::unique_ptr<char[]> outputBuffer;
    bool outputBusy = false;  // a PRINT is building its line in outputBuffer
    List scopeStack{10};
    NamedValueList namedValues;

    char* programText = nullptr;
    std::unique_ptr<std::uint16_t[]> lineNumbers;
    std::uint32_t lineCount = 0;
    std::uint32_t currentLine = 0;
    std::unique_ptr<char*[]> lines;
    // Lines one run may execute, sub bodies included; 0 means no limit. A bound for harnesses that run
    // programs which may loop forever; scripts cannot change it.
    std::uint64_t lineBudget = 0;
    std::uint64_t linesRun = 0;
    // Variables (record instances counted too) that may exist at once; 0 means no limit. A bound for
    // harnesses that run untrusted programs in little memory: beyond it a declaration fails as out of memory.
    std::uint64_t variableBudget = 0;
    // False when `more` further variables would pass variableBudget.
    bool variablesFit(std::uint64_t more) const {
        return variableBudget == 0 || (live_.size() <= variableBudget && more <= variableBudget - live_.size());
    }

    std::uint8_t errorCode = 0;
    char errorText[kErrorTextCapacity] = {};
    char errorDetail[kErrorDetailCapacity] = {};

    StatementRecordPtr runRecord;
    StatementRecordPtr auxRecord;

    std::unique_ptr<std::int32_t[]> controlStack;
    std::uint32_t controlTop = 0;
    std::vector<CountedLoop> countedLoops;
    std::uint32_t callDepth = 0;  // sub calls in progress

    const CommandTable& commands;
    RandomGenerator random;

    StreamTable openStreams;
    SearchTable openSearches;
    BlockTable memoryBlocks;
    ReferenceTable references;

  private:
    void linkEmbeddedVariables();
    void destroyVariable(Variable* v);
    // Makes room for more holds; false (errorCode 2) when memory ran out.
    bool growHolds();

    std::unordered_map<std::uint64_t, Variable*> live_;
    std::uint64_t lastSerial_ = 0;
    std::vector<Variable*> held_;

    // The words that the two embedded FILE variables hold: those of the standard streams, or of a file a
    // script opened into them.
    std::uintptr_t stdoutWord_ = StreamTable::kStdoutWord;
    std::uintptr_t stdinWord_ = StreamTable::kStdinWord;
};

// Records a failure: sets errorCode unless an earlier failure already set one, so the first cause is the one
// reported. Returns false, for `return raiseError(in, kErrX);` in handlers.
inline bool raiseError(Interpreter& in, std::uint8_t code) {
    if (in.errorCode == 0) in.errorCode = code;
    return false;
}

}  // namespace basalt
