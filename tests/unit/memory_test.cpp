// Memory blocks: the block table, MEMALLOC's sizes, the bounds of MEMGET and MEMPUT, words a script copied or
// forged, and LOADRESOURCE's arguments when the executable carries no resources.
#include "statements/system/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/error_codes.h"
#include "statement_fixture.h"
#include "values/memory_block.h"

namespace basalt::testing {
namespace {

TEST(BlockTable, BlocksAreZeroFilledEndInANulAndKeepTheirContentsWhenResized) {
    BlockTable table;
    std::uint8_t* bytes = table.allocate(8);
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    std::memcpy(bytes, "abcdefgh", 8);
    const std::uint64_t word = BlockTable::wordOf(bytes);
    ASSERT_NE(table.find(word), nullptr);
    EXPECT_EQ(table.find(word)->size, 8u);

    std::uint8_t* grown = table.resize(word, 16);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcdefgh", 8), 0);
    for (int i = 8; i <= 16; ++i)
        EXPECT_EQ(grown[i], 0) << "byte " << i;
    EXPECT_EQ(table.find(BlockTable::wordOf(grown))->size, 16u);

    std::uint8_t* shrunk = table.resize(BlockTable::wordOf(grown), 3);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shrunk)), "abc");
    EXPECT_EQ(table.size(), 1u);

    EXPECT_TRUE(table.release(BlockTable::wordOf(shrunk)));
    EXPECT_FALSE(table.release(BlockTable::wordOf(shrunk)));
    EXPECT_EQ(table.find(BlockTable::wordOf(shrunk)), nullptr);
}

TEST(BlockTable, WordsItDidNotHandOutNameNothing) {
    BlockTable table;
    std::uint8_t* bytes = table.allocate(4);
    ASSERT_NE(bytes, nullptr);
    for (std::uint64_t word : {std::uint64_t{0}, std::uint64_t{1}, BlockTable::wordOf(bytes) + 1}) {
        EXPECT_EQ(table.find(word), nullptr) << word;
        EXPECT_EQ(table.resize(word, 8), nullptr) << word;
        EXPECT_FALSE(table.release(word)) << word;
    }
    EXPECT_EQ(table.allocate(BlockTable::kMaxBlockSize + 1), nullptr);
    EXPECT_EQ(table.resize(BlockTable::wordOf(bytes), BlockTable::kMaxBlockSize + 1), nullptr);
    EXPECT_NE(table.find(BlockTable::wordOf(bytes)), nullptr);
}

class Memory : public StatementTest {
  protected:
    void SetUp() override {
        StatementTest::SetUp();
        m = declare("m", kTypeMemory);
        v = declare("v", kTypeInt);
    }
    int errorOf(Handler handler, const std::vector<Arg>& args) {
        call(handler, args);
        return in.errorCode;
    }
    std::uint8_t* block() const { return loadValue<std::uint8_t*>(m->storage); }
    std::int32_t& value() const { return *reinterpret_cast<std::int32_t*>(v->storage); }
    void allocate(const char* count, const char* size) {
        ASSERT_EQ(errorOf(stmtMemAlloc, {name("m"), num(count), num(size)}), 0);
    }

    Variable* m = nullptr;
    Variable* v = nullptr;
};

TEST_F(Memory, AllocSizesAndFailures) {
    struct Case {
        const char* count;
        const char* size;
        std::int32_t result;
    };
    const Case cases[] = {
        {"10", "4", 40}, {"20", "4", 80},        {"0", "4", 0},
        {"-1", "4", -1}, {"65536", "65536", -1}, {"1", "3", 3},
    };
    for (const Case& c : cases) {
        const std::uint8_t* before = block();
        EXPECT_EQ(errorOf(stmtMemAlloc, {name("m"), num(c.count), num(c.size)}), 0)
            << c.count << "x" << c.size;
        EXPECT_EQ(intResult(), c.result) << c.count << "x" << c.size;
        EXPECT_EQ(resultType(), kTypeInt);
        if (c.result < 0) {
            EXPECT_EQ(block(), before) << "a failed allocation leaves the block";
        } else {
            EXPECT_EQ(recordedBlockSize(*m), static_cast<std::uint32_t>(c.result));
            ASSERT_NE(in.memoryBlocks.find(BlockTable::wordOf(block())), nullptr);
        }
    }
    EXPECT_EQ(in.memoryBlocks.size(), 1u) << "resizing keeps one block";

    EXPECT_EQ(errorOf(stmtMemAlloc, {name("m"), num("1")}), kErrWrongArgCount);
    EXPECT_EQ(errorOf(stmtMemAlloc, {name("v"), num("1"), num("1")}), kErrWrongType);
    EXPECT_EQ(errorOf(stmtMemAlloc, {name("m"), str("x"), num("1")}), kErrNumberExpected);
}

TEST_F(Memory, RecordsStayInsideTheBlock) {
    allocate("3", "4");
    struct Case {
        const char* record;
        const char* offset;  // null: no offset argument
        int error;
        std::size_t at;  // first byte written
    };
    const Case cases[] = {
        {"1", nullptr, 0, 0},
        {"3", nullptr, 0, 8},
        {"2", "2", 0, 6},
        {"1", "8", 0, 8},
        {"4", nullptr, kErrIndexRange, 0},
        {"3", "1", kErrIndexRange, 0},
        {"0", nullptr, kErrIndexRange, 0},
        {"-1", nullptr, kErrIndexRange, 0},
        {"1", "-1", kErrIndexRange, 0},
        {"1", "2147483647", kErrIndexRange, 0},
    };
    for (const Case& c : cases) {
        for (Handler handler : {stmtMemPut, stmtMemGet}) {
            std::memset(block(), 0, 12);
            value() = 0x11223344;
            std::vector<Arg> args = {name("m"), num(c.record), name("v")};
            if (c.offset) args.push_back(num(c.offset));
            EXPECT_EQ(errorOf(handler, args), c.error) << c.record << " +" << (c.offset ? c.offset : "0");
            if (c.error != 0 || handler != stmtMemPut) continue;
            std::int32_t stored = 0;
            std::memcpy(&stored, block() + c.at, 4);
            EXPECT_EQ(stored, 0x11223344) << c.record << " +" << (c.offset ? c.offset : "0");
        }
    }
    // A round trip through the block.
    value() = -5;
    ASSERT_EQ(errorOf(stmtMemPut, {name("m"), num("2"), name("v")}), 0);
    value() = 0;
    ASSERT_EQ(errorOf(stmtMemGet, {name("m"), num("2"), name("v")}), 0);
    EXPECT_EQ(value(), -5);
}

TEST_F(Memory, ReadingChecksTheRecordedSizeAndWritingTheBlock) {
    allocate("2", "4");
    // A recorded size below the block (a word copied in from elsewhere records none): reads are refused,
    // writes still reach the block.
    setRecordedBlockSize(*m, 0);
    EXPECT_EQ(errorOf(stmtMemGet, {name("m"), num("1"), name("v")}), kErrIndexRange);
    EXPECT_EQ(errorOf(stmtMemPut, {name("m"), num("2"), name("v")}), 0);
    // A recorded size beyond the block never lets a read past it.
    setRecordedBlockSize(*m, 1000);
    EXPECT_EQ(errorOf(stmtMemGet, {name("m"), num("3"), name("v")}), kErrIndexRange);
    EXPECT_EQ(errorOf(stmtMemGet, {name("m"), num("1"), name("v"), num("5")}), kErrIndexRange);
}

TEST_F(Memory, TextsReadFromABlockStayTerminated) {
    Variable* s = declareText("s", "");
    ASSERT_NE(s, nullptr);
    allocate("1", "255");
    std::memset(block(), 'a', 255);
    ASSERT_EQ(errorOf(stmtMemGet, {name("m"), num("1"), name("s")}), 0);
    EXPECT_EQ(placeText(placeOf(*s)).size(), 254u);
}

TEST_F(Memory, ForgedAndStaleWordsAreNeverUsed) {
    Variable* copy = declare("copy", kTypeMemory);
    allocate("2", "4");
    storeValue(copy->storage, block());
    ASSERT_EQ(errorOf(stmtMemFree, {name("m")}), 0);
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(recordedBlockSize(*m), 0u);
    EXPECT_EQ(in.memoryBlocks.size(), 0u);

    // The copy still holds the freed address; a number written into a word names nothing either.
    storeValue<std::uintptr_t>(m->storage, 0x1000);
    for (const char* variable : {"copy", "m"}) {
        value() = 9;
        EXPECT_EQ(errorOf(stmtMemPut, {name(variable), num("1"), name("v")}), 0) << variable;
        EXPECT_EQ(errorOf(stmtMemGet, {name(variable), num("1"), name("v")}), 0) << variable;
        EXPECT_EQ(value(), 9) << variable;
        EXPECT_EQ(errorOf(stmtMemAlloc, {name(variable), num("1"), num("4")}), 0) << variable;
        EXPECT_EQ(intResult(), 4) << "a fresh block, not a resize of the old word";
    }
    EXPECT_EQ(in.memoryBlocks.size(), 2u);
    EXPECT_EQ(errorOf(stmtMemFree, {name("m"), name("v")}), 0) << "another count does nothing";
    EXPECT_EQ(in.memoryBlocks.size(), 2u);
    in.reset();
    EXPECT_EQ(in.memoryBlocks.size(), 0u) << "the end of a run frees every block";
}

TEST_F(Memory, LoadResourceArguments) {
    Variable* s = declareText("s", "kept");
    declare("c", kTypeChar);
    struct Case {
        std::vector<Arg> args;
        int error;
    };
    const Case cases[] = {
        {{str("NAME"), num("10"), name("s")}, 0},
        {{num("7"), str("DATA"), name("v")}, 0},
        {{num("3.5"), num("70000"), name("m")}, 0},
        {{name("m"), num("10"), name("s")}, kErrWrongType},
        {{str("NAME"), name("c"), name("s")}, kErrWrongType},
        {{str("NAME"), num("10")}, kErrWrongArgCount},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(stmtLoadResource, c.args), c.error) << c.args[0].text;
        if (c.error != 0) continue;
        // A test executable carries no resources: nothing is found and nothing changes.
        EXPECT_EQ(intResult(), 0);
        EXPECT_EQ(resultType(), kTypeInt);
    }
    EXPECT_EQ(std::string(placeText(placeOf(*s))), "kept");
    EXPECT_EQ(block(), nullptr);
}

}  // namespace
}  // namespace basalt::testing
