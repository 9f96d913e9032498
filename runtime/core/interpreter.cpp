/*
 * Implements the Interpreter's life cycle and its variable bookkeeping. The constructor links
 * three embedded system variables; `initialise` allocates the run state and six result variables;
 * `run` builds the line table, resolves labels and then parses and dispatches one line at a time;
 * `reset` tears it all down again. Variables are registered by serial number in `live_`, and holds
 * delay a record's destruction until the statement using it ends. `releaseVariables` closes file
 * streams before it unlinks and drops any record, so written data reaches the disk first.
 */
#include "core/interpreter.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/line_parser.h"
#include "core/line_table.h"
#include "platform/platform.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Copies at most capacity - 1 characters and always ends with a NUL; a 40-character source into
// capacity 32 keeps 31 characters. Capacity must be at least 1.
void copyBounded(char* destination, std::size_t capacity, const char* source) {
    std::strncpy(destination, source, capacity - 1);
    destination[capacity - 1] = '\0';
}

void setName(Variable& v, const char* name) {
    copyBounded(v.name, sizeof v.name, name);
}

}  // namespace

Interpreter::Interpreter() : Interpreter(commandTable()) {}

Interpreter::Interpreter(const CommandTable& table) : commands(table) {
    // A private copy, so that entry 70 (file status) can change for this Interpreter while
    // kConstantTable stays fixed.
    std::memcpy(constants, kConstantTable, sizeof constants);

    setName(SYSTEM_STDOUT0, "SYSTEM_STDOUT0");
    SYSTEM_STDOUT0.typeCode = kTypeFile;
    // The storage is this Interpreter's own word, so isStatic keeps destroyVariable from freeing
    // it. With lastSerial_ starting at 0, the three embedded records get serials 1, 2 and 3.
    SYSTEM_STDOUT0.storage = reinterpret_cast<std::uint8_t*>(&stdoutWord_);
    SYSTEM_STDOUT0.count = 1;
    SYSTEM_STDOUT0.isStatic = true;
    SYSTEM_STDOUT0.serial = ++lastSerial_;

    setName(SYSTEM_STDIN0, "SYSTEM_STDIN0");
    SYSTEM_STDIN0.typeCode = kTypeFile;
    SYSTEM_STDIN0.storage = reinterpret_cast<std::uint8_t*>(&stdinWord_);
    SYSTEM_STDIN0.count = 1;
    SYSTEM_STDIN0.isStatic = true;
    SYSTEM_STDIN0.serial = ++lastSerial_;

    setName(DECIMAL_PREC, "DECIMAL_PREC");
    DECIMAL_PREC.typeCode = kTypeSystem;
    DECIMAL_PREC.storage = reinterpret_cast<std::uint8_t*>(&decimalPrecision);
    DECIMAL_PREC.isStatic = true;
    DECIMAL_PREC.serial = ++lastSerial_;

    // After this, user globals are appended after DECIMAL_PREC, because variableTail points at it.
    linkEmbeddedVariables();
}

Interpreter::~Interpreter() {
    reset();
    namedValues.clear();
    scopeStack.removeAll();
    exeDir.release();
}

void Interpreter::linkEmbeddedVariables() {
    SYSTEM_STDOUT0.prev = nullptr;
    SYSTEM_STDOUT0.next = &SYSTEM_STDIN0;
    SYSTEM_STDIN0.prev = &SYSTEM_STDOUT0;
    SYSTEM_STDIN0.next = &DECIMAL_PREC;
    DECIMAL_PREC.prev = &SYSTEM_STDIN0;
    DECIMAL_PREC.next = nullptr;
    // Setting DECIMAL_PREC.next to null cuts off any user chain, so callers must release that
    // chain first, as `reset` does.
    variableTail = &DECIMAL_PREC;
}

bool Interpreter::initialise() {
    // An earlier run may have left its state behind even when it stopped before `initialised` was set
    // again (a failed pre-pass): start from the constructed state in every case.
    if (initialised || lines || runRecord || systemString) reset();
    // Stays false unless every allocation below succeeds, so `run` refuses to start after a failed
    // initialise.
    initialised = false;
    outputBuffer.reset(new (std::nothrow) char[kOutputBufferSize]());
    decimalPrecision = 2;
    runRecord.reset(newStatementRecord(*this));
    if (!runRecord) return false;
    auxRecord.reset(newStatementRecord(*this));
    if (!auxRecord) return false;
    controlStack.reset(new (std::nothrow) std::int32_t[kControlStackEntries]());
    controlTop = 0;
    if (!outputBuffer || !controlStack) {
        reset("Out of Memory");
        return false;
    }

    struct ResultVariable {
        const char* name;
        std::uint8_t type;
        Variable** slot;
    };
    // Each name is passed to createVariable as written; the string result's name includes its
    // bracketed length.
    const ResultVariable results[] = {
        {"SYSTEM_FLOAT0", kTypeFloat, &systemFloat},
        {"SYSTEM_INT0", kTypeInt, &systemInt},
        {"SYSTEM_INT64", kTypeInt64, &systemInt64},
        {"SYSTEM_DOUBLE0", kTypeDouble, &systemDouble},
        {"SYSTEM_STRING0[65535]", kTypeIString, &systemString},
        {"SYSTEM_POINTER0", kTypePointer, &systemPointer},
    };
    for (const ResultVariable& r : results) {
        char name[32];
        copyBounded(name, sizeof name, r.name);
        *r.slot = createVariable(*this, name, r.type, 1);
        if (!*r.slot) {
            // Cleared because `reset` records its message only while errorCode is 0.
            errorCode = 0;
            reset("Out of Memory");
            return false;
        }
    }

    random.seed(static_cast<std::uint32_t>(platform::calendarSeconds() >> 1));
    // One value is drawn and thrown away straight after seeding.
    random.next();
    initialised = true;
    return true;
}

bool Interpreter::run() {
    errorCode = 0;
    errorText[0] = '\0';
    // The error state is cleared before this check, so a refused run leaves no stale error behind.
    if (!initialised || !programText) return false;
    onRunStart();

    currentLine = 0;
    lineCount = 0;
    linesRun = 0;
    // A failure with no error set counts as a successful run in which no line runs, and no report
    // is shown.
    if (!buildLineTable(*this)) return errorCode == 0;

    // If the label pre-pass fails, initialised stays false: the next `initialise` then resets,
    // because `lines` is set.
    initialised = false;
    if (!prepassLabels(*this)) return false;
    initialised = true;
    currentLine = 0;

    bool stop = false;
    while (!stop) {
        // When the line budget is spent, takeLine sets kErrStopRun; that code is turned back into
        // 0 below.
        if (!takeLine()) break;
        char* line = lines[currentLine];
        if (line && *line) {
            // Parsing looks names up (is a bare word a sub?); those holds end with the line.
            const std::size_t holds = holdMark();
            if (!parseLine(*this, *runRecord, line)) {
                // The handler is reached only when parseLine returns false, and it starts with
                // errorCode cleared.
                errorCode = 0;
                if (!dispatch(*this, *runRecord)) stop = true;
            }
            // Holds taken while parsing end here, even when the handler stopped the run.
            releaseHolds(holds);
        }
        // currentLine advances only after the handler, so currentSourceLine reads index
        // currentLine - 1 as the line just run. Any nonzero errorCode stops the loop.
        ++currentLine;
        if (currentLine >= lineCount || errorCode != 0) stop = true;
    }
    // END inside a sub that an expression called unwinds the statements around the call like an error,
    // but the run has ended normally.
    if (errorCode == kErrStopRun) errorCode = 0;
    const bool result = errorCode == 0;
    reportError();
    return result;
}

void Interpreter::reportError() {
    if (errorCode == 0) return;
    // Line indexes start at 0, so 1 is added for the report.
    const unsigned lineNumber = static_cast<unsigned>(currentSourceLine()) + 1;
    TextBuffer text;
    if (text.reserve(255) < 255) return;
    std::snprintf(text.data(), text.capacity(),
                  "An error has occured\nLine number: %u\nPlease contact the program vendor\n%u", lineNumber,
                  static_cast<unsigned>(errorCode));
    platform::showMessageBox(text.text(), "Error", platform::kMessageBoxIconError);
}

std::uint16_t Interpreter::currentSourceLine() const {
    // After the fifth line runs, currentLine is 5, so index 4 is read.
    if (!lineNumbers || currentLine == 0 || lineCount == 0) return 0;
    // The line just executed, found by its full index (a 16-bit index would name the wrong line in a
    // program of more than 65,536 lines). A jump may have left currentLine anywhere: never read outside.
    const std::uint32_t index = currentLine - 1;
    // A jump past the end reports the last line's number.
    return index < lineCount ? lineNumbers[index] : lineNumbers[lineCount - 1];
}

bool Interpreter::pushControl(std::int32_t value) {
    // False when the stack is full (4,096 entries) or not allocated; the caller chooses the error.
    if (!controlStack || controlTop >= static_cast<std::uint32_t>(kControlStackEntries)) return false;
    controlStack[controlTop++] = value;
    return true;
}

std::int32_t Interpreter::popControl() {
    // An empty stack yields 0, which looks the same as a stored 0.
    if (!controlStack || controlTop == 0) return 0;
    return controlStack[--controlTop];
}

CountedLoop* Interpreter::findCountedLoop(const Place& place) {
    // Scans from the newest loop and stops at the first loop from another call depth, so loops
    // opened by outer calls never match. A match needs both the serial and the element address.
    for (auto loop = countedLoops.rbegin(); loop != countedLoops.rend() && loop->callDepth == callDepth; ++loop) {
        if (loop->serial == place->serial && loop->counter == place.address) return &*loop;
    }
    return nullptr;
}

bool Interpreter::pushCountedLoop(const CountedLoop& loop) {
    // At most 2,048 counted loops, half the control stack's entries.
    if (countedLoops.size() >= static_cast<std::size_t>(kControlStackEntries / 2)) return false;
    try {
        countedLoops.push_back(loop);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Interpreter::endCountedLoop(CountedLoop* loop) {
    // `loop` must point into countedLoops. Erasing moves the later loops, so pointers to them are
    // no longer valid.
    countedLoops.erase(countedLoops.begin() + (loop - countedLoops.data()));
}

void Interpreter::endCallLoops() {
    while (!countedLoops.empty() && countedLoops.back().callDepth > callDepth)
        countedLoops.pop_back();
}

void Interpreter::reset(const char* message) {
    releaseHolds(0);
    // Sub calls still open: each scope entry is the chain its call replaced, the oldest one the user
    // globals. Release the local chains from the innermost call outward and put the globals back.
    if (!scopeStack.empty()) {
        // Example: globals G, a call that saved G and made locals L1, then a call that saved L1
        // and made L2. Popping L1 releases L2; popping G releases L1; G is then linked back after
        // DECIMAL_PREC.
        Variable* current = DECIMAL_PREC.next;
        while (!scopeStack.empty()) {
            auto* saved = static_cast<Variable*>(scopeStack.popBack());
            if (current && current != saved) releaseVariables(current, false);
            current = saved;
        }
        DECIMAL_PREC.next = current;
        if (current) current->prev = &DECIMAL_PREC;
    }
    if (errorCode == 0 && message) copyBounded(errorText, sizeof errorText, message);

    runRecord.reset();
    auxRecord.reset();
    outputBuffer.reset();
    controlStack.reset();
    controlTop = 0;
    countedLoops.clear();
    callDepth = 0;
    lines.reset();
    lineNumbers.reset();

    // The anonymous head is a member of the Interpreter: only the records after it are released.
    if (anonymous.next) releaseVariables(anonymous.next, false);
    anonymous.next = nullptr;
    anonymousTail = &anonymous;
    // Starting at SYSTEM_STDOUT0 walks the whole global chain. The static embedded records stay in
    // place and are linked again just below.
    releaseVariables(&SYSTEM_STDOUT0, false);
    linkEmbeddedVariables();
    references.clear();
    // These records were in the global chain and are already released; only the pointers are
    // cleared here.
    systemString = systemInt = systemFloat = systemDouble = systemPointer = systemInt64 = nullptr;

    while (userTypes) {
        UserType* next = userTypes->next;
        delete userTypes;
        userTypes = next;
    }
    namedValues.clear();

    // Every stream still open (also those whose variables are gone or were reopened), so that their data
    // reaches the disk, and every listing.
    openStreams.closeAll();
    openSearches.clear();
    // Libraries the run's declarations and calls loaded, so that none stays mapped into a later run.
    platform::releaseAllLibraries();
    memoryBlocks.freeAll();
    // A script may have opened a file into an embedded FILE variable, so both words are set back
    // to the standard streams.
    stdoutWord_ = StreamTable::kStdoutWord;
    stdinWord_ = StreamTable::kStdinWord;
}

void Interpreter::closeVariableStreams(Variable& v) {
    std::uint8_t* storage = v.storage;
    for (std::uint32_t i = 0; storage && i < v.count; ++i) {
        std::uint8_t* word = storage + static_cast<std::size_t>(i) * kWordSize;
        std::uintptr_t handle = 0;
        // memcpy reads the handle without any alignment requirement. The word is zeroed
        // afterwards, so a later release does not close the stream again.
        std::memcpy(&handle, word, sizeof handle);
        openStreams.close(handle);
        std::memset(word, 0, sizeof handle);
    }
}

void Interpreter::releaseVariables(Variable* first, bool keepFrames) {
    if (!first) return;
    Variable* last = first;
    while (last->next)
        last = last->next;

    // Files first, so that what was written reaches the disk even while a statement still holds a record.
    for (Variable* v = last;; v = v->prev) {
        // Only records that own their storage close streams: those with elements that are not by
        // reference, not local and not static.
        const bool ownsStreams = v->count != 0 && !v->byReference && !v->isLocal && !v->isStatic;
        if ((v->typeCode == kTypeFile || v->typeCode == kTypeBFile) && ownsStreams) closeVariableStreams(*v);
        if (v == first) break;
    }

    for (Variable* v = last;;) {
        Variable* previous = v->prev;
        const bool isFirst = v == first;
        // Walking back from the tail, the first local record met cuts the chain after itself; that
        // record and every record before it stay.
        if (keepFrames && v->isLocal) {
            v->next = nullptr;
            return;
        }
        if (!v->isStatic) {
            unlinkVariable(v);
            dropVariable(v);
        }
        if (isFirst) break;
        v = previous;
    }
}

void Interpreter::unlinkVariable(Variable* v) {
    if (v->names) v->names->remove(*v);
    Variable* const previous = v->prev;
    // A chain switched out by a sub call still names DECIMAL_PREC as its predecessor: the link from
    // DECIMAL_PREC belongs to the chain switched in, and only a record's own neighbours are joined.
    if (previous && previous->next == v) previous->next = v->next;
    if (v->next && v->next->prev == v) v->next->prev = previous;
    if (variableTail == v) variableTail = previous;
    if (anonymousTail == v) anonymousTail = previous;
    v->prev = v->next = nullptr;
}

void Interpreter::dropVariable(Variable* v) {
    noteReleased(*v);
    // A held record is already out of the registry, so no lookup by serial finds it; releaseHolds
    // destroys it when its last hold ends.
    if (v->holds > 0) {
        v->released = true;
        return;
    }
    destroyVariable(v);
}

void Interpreter::destroyVariable(Variable* v) {
    const bool ownsStorage = v->count != 0 && !v->byReference && !v->isStatic;
    // Each element of a user-type variable stores the head of its own field chain, and each such
    // chain is released in turn.
    if (v->typeCode == kTypeUser && ownsStorage) {
        for (std::uint32_t i = 0; v->storage && i < v->count; ++i) {
            std::uint8_t* word = v->storage + static_cast<std::size_t>(i) * kWordSize;
            Variable* head = nullptr;
            std::memcpy(&head, word, sizeof head);
            if (head) releaseVariables(head, false);
            std::memset(word, 0, sizeof head);
        }
    }
    if (v->typeCode == kTypeLabel && v->params) {
        releaseVariables(v->params, false);
        v->params = nullptr;
    }
    // Storage is released with std::free, so it must have come from the malloc family.
    if (ownsStorage) std::free(v->storage);
    v->storage = nullptr;
    if (!v->isStatic) delete v;
}

Variable* Interpreter::liveVariable(std::uint64_t serial) const {
    // Serial 0 belongs to no registered record.
    if (serial == 0) return nullptr;
    for (const Variable* embedded : {&SYSTEM_STDOUT0, &SYSTEM_STDIN0, &DECIMAL_PREC}) {
        if (embedded->serial == serial) return const_cast<Variable*>(embedded);
    }
    const auto found = live_.find(serial);
    return found == live_.end() ? nullptr : found->second;
}

bool Interpreter::noteCreated(Variable& v) {
    // The budget is checked before a serial is taken; on failure the record keeps the serial it
    // had.
    if (!variablesFit(1)) return false;
    try {
        // Serials only ever grow, so a record later allocated at a reused address never matches an
        // older serial.
        v.serial = ++lastSerial_;
        live_.emplace(v.serial, &v);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Interpreter::noteReleased(const Variable& v) {
    if (v.serial == 0) return;
    live_.erase(v.serial);
    references.forget(v.serial);
}

bool Interpreter::growHolds() {
    try {
        // Capacity grows 64, 128, 256 and so on. If memory runs out, error 2 is raised.
        held_.reserve(held_.capacity() < 64 ? 64 : 2 * held_.capacity());
    } catch (const std::bad_alloc&) {
        return raiseError(*this, kErrOutOfMemory);
    }
    return true;
}

}  // namespace basalt
