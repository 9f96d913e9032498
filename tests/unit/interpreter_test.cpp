/*
 * Checks the interpreter's variable chain, its reset and release paths, the control stack, command
 * dispatch, the constant table and the random generator. The chain is a doubly linked list that
 * begins at three variables embedded in Interpreter: SYSTEM_STDOUT0, SYSTEM_STDIN0 and
 * DECIMAL_PREC. initialise appends six result variables, and reset cuts the chain back to the
 * embedded three. Helpers declare variables through createVariable, write raw words into their
 * storage and open streams whose closing is counted. This lets a test see which streams reset
 * closed and which records it kept.
 */
#include "core/interpreter.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/command_table.h"
#include "core/constant_table.h"
#include "core/error_codes.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Walks the next links from the first embedded variable, so the result shows both the order and
// the length of the whole chain.
std::vector<std::string> chainNames(const Interpreter& in) {
    std::vector<std::string> names;
    for (const Variable* v = &in.SYSTEM_STDOUT0; v; v = v->next)
        names.emplace_back(v->name);
    return names;
}

TEST(Interpreter, ConstructionLinksTheEmbeddedVariables) {
    Interpreter in;
    EXPECT_EQ(chainNames(in), (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC"}));
    EXPECT_EQ(in.variableTail, &in.DECIMAL_PREC);
    EXPECT_EQ(in.SYSTEM_STDIN0.prev, &in.SYSTEM_STDOUT0);
    EXPECT_EQ(in.SYSTEM_STDOUT0.typeCode, kTypeFile);
    EXPECT_EQ(in.DECIMAL_PREC.typeCode, kTypeSystem);
    EXPECT_TRUE(in.SYSTEM_STDOUT0.isStatic && in.SYSTEM_STDIN0.isStatic && in.DECIMAL_PREC.isStatic);
    EXPECT_EQ(in.outputBuffer, nullptr);
    EXPECT_EQ(in.controlStack, nullptr);
    EXPECT_TRUE(in.implicitDeclare);
    EXPECT_EQ(in.decimalPrecision, 2);
}

TEST(Interpreter, DecimalPrecIsTheSameStorageAsDecimalPrecision) {
    Interpreter in;
    // Writes on either side are seen through the other, so DECIMAL_PREC's storage is
    // decimalPrecision itself and not a copy.
    in.decimalPrecision = 5;
    std::int32_t seen = 0;
    std::memcpy(&seen, in.DECIMAL_PREC.storage, sizeof seen);
    EXPECT_EQ(seen, 5);
    const std::int32_t three = 3;
    std::memcpy(in.DECIMAL_PREC.storage, &three, sizeof three);
    EXPECT_EQ(in.decimalPrecision, 3);
}

TEST(Interpreter, InitialiseCreatesTheResultVariablesInOrder) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    EXPECT_EQ(chainNames(in),
              (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC", "SYSTEM_FLOAT0",
                                        "SYSTEM_INT0", "SYSTEM_INT64", "SYSTEM_DOUBLE0", "SYSTEM_STRING0",
                                        "SYSTEM_POINTER0"}));
    EXPECT_EQ(in.variableTail, in.systemPointer);
    ASSERT_NE(in.systemString, nullptr);
    EXPECT_EQ(in.systemString->typeCode, kTypeString);
    // The string result holds 65536 one-byte elements, and placeOf reports the same 65536 as its
    // width.
    EXPECT_EQ(in.systemString->count, 65536u);
    EXPECT_EQ(in.systemString->dims[0], 65536);
    EXPECT_EQ(in.systemString->textStride, 1);
    EXPECT_EQ(placeOf(*in.systemString).width, 65536u);
    EXPECT_EQ(in.systemInt->typeCode, kTypeInt);
    EXPECT_EQ(in.systemInt64->typeCode, kTypeInt64);
    EXPECT_NE(in.outputBuffer, nullptr);
    EXPECT_NE(in.runRecord, nullptr);
    EXPECT_NE(in.auxRecord, nullptr);
    EXPECT_TRUE(in.initialised);

    // A second initialise starts over with the same chain.
    in.decimalPrecision = 7;
    ASSERT_TRUE(in.initialise());
    EXPECT_EQ(in.decimalPrecision, 2);
    EXPECT_EQ(chainNames(in).size(), 9u);
}

TEST(Interpreter, ResetLeavesOnlyTheEmbeddedVariables) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    // Both the named value and the result variables are dropped by reset, along with runRecord and
    // controlStack.
    ASSERT_TRUE(in.namedValues.set("X", 1));
    in.reset();
    EXPECT_EQ(chainNames(in), (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC"}));
    EXPECT_EQ(in.variableTail, &in.DECIMAL_PREC);
    EXPECT_TRUE(in.namedValues.empty());
    EXPECT_EQ(in.runRecord, nullptr);
    EXPECT_EQ(in.controlStack, nullptr);
}

// Streams whose closing is counted, so that a test can see which ones a release closed.
int gClosedStreams = 0;

// Opens a write-mode stream with a null cookie and only a close callback, which counts each close
// in gClosedStreams; fopencookie is a glibc function.
FILE* countedStream() {
    cookie_io_functions_t functions{};
    functions.close = [](void*) -> int {
        ++gClosedStreams;
        return 0;
    };
    return fopencookie(nullptr, "w", functions);
}

// text is taken by value because createVariable is handed a writable char pointer into it.
Variable* declare(Interpreter& in, std::string text, std::uint8_t type, std::uint32_t count = 1,
                  Variable* head = nullptr) {
    return createVariable(in, text.data(), type, count, head);
}

template <typename Word>
void holdWord(Variable* v, std::uint32_t element, Word word) {
    // Ensures a Word fills exactly one storage slot, so both FILE* and std::uintptr_t can be
    // written; element selects the slot at element * kWordSize.
    static_assert(sizeof word == kWordSize);
    std::memcpy(storageStart(*v) + element * kWordSize, &word, sizeof word);
}

TEST(Interpreter, ResetClosesEveryStreamTheRunOpenedOnce) {
    gClosedStreams = 0;
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    Variable* file = declare(in, "f", kTypeFile);
    Variable* binary = declare(in, "b", kTypeBFile);
    Variable* files = declare(in, "files[2]", kTypeFile);
    Variable* local = declare(in, "l", kTypeFile);
    Variable* shared = declare(in, "shared", kTypeFile, 0);
    Variable* forged = declare(in, "forged", kTypeFile);
    ASSERT_TRUE(file && binary && files && local && shared && forged);
    // Five streams are registered with openStreams: f, b, both elements of files[2], and l. Each
    // word that add returns must be nonzero and is written into the variable's storage.
    for (auto [v, element] : {std::pair{file, 0u}, {binary, 0u}, {files, 0u}, {files, 1u}, {local, 0u}}) {
        const std::uintptr_t word = in.openStreams.add(countedStream());
        ASSERT_NE(word, 0u);
        holdWord(v, element, word);
    }
    // l is marked local, and shared becomes a by-reference alias of f's storage. Reset therefore
    // meets f's stream twice and the local stream too, and the count of 5 below shows each
    // registered stream closed exactly once.
    local->isLocal = true;
    shared->byReference = true;
    shared->storage = file->storage;
    shared->count = file->count;
    // A stream the run did not open (a word a script wrote) is never closed by it.
    FILE* const foreign = countedStream();
    holdWord(forged, 0, foreign);

    in.reset();
    // The count is five, not six, because the forged stream was never added to openStreams; the
    // later fclose brings it to 6.
    EXPECT_EQ(gClosedStreams, 5);
    EXPECT_EQ(in.openStreams.size(), 0u);
    EXPECT_EQ(chainNames(in), (std::vector<std::string>{"SYSTEM_STDOUT0", "SYSTEM_STDIN0", "DECIMAL_PREC"}));
    std::uintptr_t standardOut = 0;
    std::memcpy(&standardOut, in.SYSTEM_STDOUT0.storage, sizeof standardOut);
    // After reset, SYSTEM_STDOUT0 holds the standard-output word again.
    EXPECT_EQ(standardOut, StreamTable::kStdoutWord);
    std::fclose(foreign);
    EXPECT_EQ(gClosedStreams, 6);
}

TEST(Interpreter, ResetUnwindsSubCallsStillOpen) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    ASSERT_NE(declare(in, "g", kTypeInt), nullptr);
    // Two nested calls, each with a local chain that replaced the one before it.
    for (const char* name : {"outer", "inner"}) {
        // Each pass saves the current user chain head on scopeStack, then links a new local head
        // directly after DECIMAL_PREC, as a nested call would.
        ASSERT_TRUE(in.scopeStack.pushBack(in.userChainHead()));
        auto* head = new Variable;
        head->isLocal = true;
        head->prev = &in.DECIMAL_PREC;
        in.DECIMAL_PREC.next = head;
        ASSERT_NE(declare(in, std::string(name) + "[3]", kTypeString, 1, head), nullptr);
    }
    // reset must empty scopeStack and drop both local chains, leaving only the three embedded
    // variables.
    in.reset();
    EXPECT_TRUE(in.scopeStack.empty());
    EXPECT_EQ(chainNames(in).size(), 3u);
}

TEST(Interpreter, ReleaseVariablesKeepsTheFramesOfACall) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    auto* head = new Variable;
    head->isLocal = true;
    Variable* param = declare(in, "n", kTypeInt, 1, head);
    ASSERT_NE(param, nullptr);
    // Only param is flagged local, like a call's parameter; made and text are plain declarations
    // in the same frame.
    param->isLocal = true;
    ASSERT_NE(declare(in, "made", kTypeDouble, 1, head), nullptr);
    ASSERT_NE(declare(in, "text", kTypeString, 1, head), nullptr);

    // With true, the local param stays linked after head, and the other two are unlinked.
    in.releaseVariables(head, true);
    EXPECT_EQ(head->next, param);
    EXPECT_EQ(param->next, nullptr);
    in.releaseVariables(head, false);
}

TEST(Interpreter, ARecordDeletedWhileHeldLastsUntilTheHoldsEnd) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    Variable* v = declare(in, "x", kTypeInt);
    ASSERT_NE(v, nullptr);
    const std::uint64_t serial = v->serial;
    EXPECT_EQ(in.liveVariable(serial), v);

    // holdMark records where the hold list stands, and resolveVariable then adds a hold, bringing
    // holds to 1.
    const std::size_t mark = in.holdMark();
    std::string reference = "x";
    const Place place = resolveVariable(in, reference.data());
    ASSERT_EQ(place.variable, v);
    EXPECT_EQ(v->holds, 1u);
    // Deleting a held record marks it released and unlinks it: its serial no longer resolves and
    // the tail falls back to systemPointer, but the memory stays until the hold ends.
    ASSERT_NE(deleteVariable(in, nullptr, v), nullptr);
    EXPECT_TRUE(v->released);
    EXPECT_EQ(in.liveVariable(serial), nullptr);
    EXPECT_EQ(in.variableTail, in.systemPointer);
    // Still allocated (the sanitizer watches): the statement that looked it up may go on using the place.
    storeValue<std::int32_t>(place.address, 5);
    EXPECT_EQ(loadValue<std::int32_t>(place.address), 5);
    in.releaseHolds(mark);  // frees it (the leak checker watches)

    // A namesake declared later is another record with a serial of its own.
    Variable* again = declare(in, "x", kTypeInt);
    ASSERT_NE(again, nullptr);
    // Serials only grow, so a stale serial can never find the newer record of the same name.
    EXPECT_GT(again->serial, serial);
    EXPECT_EQ(in.liveVariable(serial), nullptr);
    EXPECT_EQ(in.liveVariable(again->serial), again);
}

TEST(Interpreter, ControlStackHoldsFourThousandNinetySixEntries) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    // kControlStackEntries pushes of the values 0 to 4095 all succeed; the next push fails, and
    // controlTop stays at 4096.
    for (int i = 0; i < kControlStackEntries; ++i)
        ASSERT_TRUE(in.pushControl(i)) << i;
    EXPECT_FALSE(in.pushControl(-1));
    EXPECT_EQ(in.controlTop, 4096u);
    // The top is the last value pushed, 4095. Popping an empty stack gives 0 and leaves controlTop
    // at 0.
    EXPECT_EQ(in.popControl(), 4095);
    while (in.controlTop > 0)
        in.popControl();
    EXPECT_EQ(in.popControl(), 0);
    EXPECT_EQ(in.controlTop, 0u);
}

TEST(Interpreter, RunWithoutStoredLinesSucceedsQuietly) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    // The text holds only blank lines, spaces and a comment line starting with an apostrophe. It
    // sits in a writable array because the parser may change lines in place.
    char text[] = "\r\n  \r\n' comment\r\n";
    in.programText = text;
    EXPECT_TRUE(in.run());
    EXPECT_EQ(in.errorCode, 0);
}

TEST(CommandTable, EveryUnfilledSlotIsTheNoOpAndSlot249IsEmpty) {
    const CommandTable& table = commandTable();
    std::set<int> filled;
    for (const CommandRow& row : filledCommandRows()) {
        // Each filled row must own its slot alone, appear in the table at that slot, and use a
        // handler other than the no-op stmtDefault.
        EXPECT_TRUE(filled.insert(row.slot).second) << "slot " << row.slot << " twice";
        EXPECT_EQ(table.handlers[static_cast<std::size_t>(row.slot)], row.handler) << row.handlerName;
        EXPECT_NE(row.handler, &stmtDefault) << row.slot;
    }
    // Every slot below kEmptySlot that no row fills falls back to stmtDefault, while kEmptySlot
    // itself has no handler.
    for (int slot = 0; slot < kEmptySlot; ++slot) {
        if (!filled.count(slot)) {
            EXPECT_EQ(table.handlers[static_cast<std::size_t>(slot)], &stmtDefault) << slot;
        }
    }
    EXPECT_EQ(table.handlers[kEmptySlot], nullptr);
}

TEST(CommandTable, SlotsWithoutAHandlerAreErrorOne) {
    Interpreter in;
    ASSERT_TRUE(in.initialise());
    // 249 is the empty slot, 250 and 255 lie past it, and 1000 lies past any slot the two token
    // bytes can encode; each must fail with kErrBadArgument.
    for (std::uint16_t slot : {249, 250, 255, 1000}) {
        in.errorCode = 0;
        in.runRecord->slot = slot;
        EXPECT_FALSE(dispatch(in, *in.runRecord)) << slot;
        EXPECT_EQ(in.errorCode, kErrBadArgument) << slot;
    }
    in.errorCode = 0;
    // Slot 248 is below kEmptySlot, so it dispatches to a handler and succeeds with no error.
    in.runRecord->slot = 248;
    EXPECT_TRUE(dispatch(in, *in.runRecord));
    EXPECT_EQ(in.errorCode, 0);
}

// CRC-32 (IEEE) of the table's values as little-endian bytes.
std::uint32_t tableChecksum(const std::uint32_t* values, int count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        for (int b = 0; b < 4; ++b) {
            crc ^= (values[i] >> (8 * b)) & 0xFF;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

TEST(ConstantTable, MatchesTheTabulatedValues) {
    // The checksum catches a change anywhere in the table; the spot and run checks below point to
    // the entry that changed.
    EXPECT_EQ(tableChecksum(kConstantTable, kConstantCount), 0x37EF1A04u);
    struct Spot {
        int index;
        std::uint32_t value;
    };
    const Spot spots[] = {{5, 0x20000},      {12, 0x80000000}, {13, 0x20000000},  {17, 0xC00000},
                          {19, 0x80000},     {16, 0x40000},    {23, 515},         {29, 518},
                          {70, 0},           {76, 0xA00003},   {213, 0xFFFFFFFE}, {219, 0xFFFFFFFF},
                          {237, 0xFFFFFF94}, {245, 1794},      {490, 0x800F},     {497, 0}};
    for (const Spot& s : spots)
        EXPECT_EQ(kConstantTable[s.index], s.value) << "entry " << s.index;
    struct Run {
        int first, last;
        std::uint32_t from;
    };
    // Each run holds consecutive values: {248, 257, 1} means entries 248 to 257 hold 1 to 10, so
    // entry 250 holds 3.
    const Run runs[] = {{248, 257, 1}, {265, 293, 1}, {294, 300, 31},
                        {315, 333, 1}, {367, 394, 1}, {420, 434, 33}};
    for (const Run& r : runs) {
        for (int i = r.first; i <= r.last; ++i) {
            EXPECT_EQ(kConstantTable[i], r.from + static_cast<std::uint32_t>(i - r.first)) << "entry " << i;
        }
    }
}

TEST(ConstantTable, EntrySeventyIsTheFileStatus) {
    Interpreter in;
    // constants is the interpreter's own copy of the table. fileStatus() writes entry 70 of that
    // copy and leaves kConstantTable untouched.
    EXPECT_EQ(in.constants[70], 0u);
    in.fileStatus() = 206;
    EXPECT_EQ(in.constants[70], 206u);
    EXPECT_EQ(kConstantTable[70], 0u);
}

TEST(RandomGenerator, DrawsTheLinearCongruentialSequence) {
    RandomGenerator r;
    // Seed 1 must always give this fixed start of the sequence, so two runs seeded alike draw
    // alike.
    r.seed(1);
    EXPECT_EQ(r.next(), 41);
    EXPECT_EQ(r.next(), 18467);
    EXPECT_EQ(r.next(), 6334);
}

}  // namespace
}  // namespace basalt
