// Memory blocks: the block table, MEMALLOC's sizes, the bounds of MEMGET and MEMPUT, words a script copied or
// forged, and LOADRESOURCE's arguments when the executable carries no resources.
#include "statements/system/memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <vector>

#include "core/error_codes.h"
#include "statement_fixture.h"
#include "statements/system/text.h"

namespace basalt::testing {
namespace {

TEST(BlockTable, BlocksAreZeroFilledEndInANulAndKeepTheirContentsWhenResized) {
    BlockTable table;
    std::uint8_t* bytes = table.allocate(8);
    ASSERT_NE(bytes, nullptr);
    // An 8-byte block has nine zero bytes, indexes 0 to 8, so the byte just past its size is a
    // terminator.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    std::memcpy(bytes, "abcdefgh", 8);
    // wordOf turns the block's address into the 64-bit word that find, resize and release take in
    // place of a pointer.
    const std::uint64_t word = BlockTable::wordOf(bytes);
    ASSERT_NE(table.find(word), nullptr);
    EXPECT_EQ(table.find(word)->size, 8u);

    std::uint8_t* grown = table.resize(word, 16);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "abcdefgh", 8), 0);
    // Growing from 8 to 16 keeps the first 8 bytes and zero-fills bytes 8 to 16, terminator
    // included.
    for (int i = 8; i <= 16; ++i)
        EXPECT_EQ(grown[i], 0) << "byte " << i;
    EXPECT_EQ(table.find(BlockTable::wordOf(grown))->size, 16u);

    std::uint8_t* shrunk = table.resize(BlockTable::wordOf(grown), 3);
    ASSERT_NE(shrunk, nullptr);
    // Shrinking to 3 reads back as "abc", so a terminator now sits at byte 3 where 'd' was, and
    // the table still holds one block after both resizes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(shrunk)), "abc");
    EXPECT_EQ(table.size(), 1u);

    EXPECT_TRUE(table.release(BlockTable::wordOf(shrunk)));
    // A second release of the same word fails, and the word then finds nothing.
    EXPECT_FALSE(table.release(BlockTable::wordOf(shrunk)));
    EXPECT_EQ(table.find(BlockTable::wordOf(shrunk)), nullptr);
}

TEST(BlockTable, WordsItDidNotHandOutNameNothing) {
    BlockTable table;
    std::uint8_t* bytes = table.allocate(4);
    ASSERT_NE(bytes, nullptr);
    // Only an exact handed-out word names a block: 0, 1 and the block's word plus 1 all find,
    // resize and release nothing.
    for (std::uint64_t word : {std::uint64_t{0}, std::uint64_t{1}, BlockTable::wordOf(bytes) + 1}) {
        EXPECT_EQ(table.find(word), nullptr) << word;
        EXPECT_EQ(table.resize(word, 8), nullptr) << word;
        EXPECT_FALSE(table.release(word)) << word;
    }
    EXPECT_EQ(table.allocate(BlockTable::kMaxBlockSize + 1), nullptr);
    // A size above kMaxBlockSize is refused by allocate and resize alike, and the refused resize
    // leaves the block registered.
    EXPECT_EQ(table.resize(BlockTable::wordOf(bytes), BlockTable::kMaxBlockSize + 1), nullptr);
    EXPECT_NE(table.find(BlockTable::wordOf(bytes)), nullptr);
}

// A heap with the habits that would bring an address back: the place freed last is handed out first and,
// when `moves` is set, every resize moves the block, so a block shrunk to hold its place leaves it.
struct RecyclingHeap {
    // 64 slots are enough here: a case uses at most 13, one kept block, six released ones and six
    // moved copies.
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kSlotSize = 64;
    // Members are static, so the three functions can be handed to BlockHeap with no object.
    // start() resets them before each case.
    alignas(std::max_align_t) static inline std::uint8_t slots[kSlots * kSlotSize];
    // Slot indexes released and not yet reused, used as a stack so the slot freed last is handed
    // out first.
    static inline std::vector<std::size_t> freed;
    // Count of slots ever handed out. outstanding() subtracts the freed ones to count places still
    // held.
    static inline std::size_t used = 0;
    static inline bool moves = false;

    static void start(bool moving) {
        freed.clear();
        used = 0;
        moves = moving;
    }
    static std::size_t outstanding() { return used - freed.size(); }

    static void* allocate(std::size_t size) {
        if (size > kSlotSize) return nullptr;
        std::size_t slot = used;
        if (!freed.empty()) {
            slot = freed.back();
            freed.pop_back();
        } else if (used < kSlots) {
            ++used;
        } else {
            return nullptr;
        }
        // Every slot handed out is zeroed, whether it is new or reused.
        std::memset(slots + slot * kSlotSize, 0, kSlotSize);
        return slots + slot * kSlotSize;
    }
    static void* resize(void* bytes, std::size_t size) {
        if (size > kSlotSize) return nullptr;
        // Without moves, a resize of up to 64 bytes keeps the block where it is.
        if (!moves) return bytes;
        // The new slot is taken before the old one is released, so a move cannot land on the
        // block's own slot. The whole slot is copied, which covers any size up to 64.
        void* moved = allocate(size);
        if (!moved) return nullptr;
        std::memcpy(moved, bytes, kSlotSize);
        release(bytes);
        return moved;
    }
    static void release(void* bytes) {
        if (bytes)
            freed.push_back(static_cast<std::size_t>(static_cast<std::uint8_t*>(bytes) - slots) / kSlotSize);
    }
};

// Blocks freed and resized in turn: no address is handed out twice in a run, a word of a freed or moved block
// names nothing, and a block's contents survive every move.
TEST(BlockTable, NoAddressIsHandedOutTwiceInARun) {
    const BlockHeap recycling{RecyclingHeap::allocate, RecyclingHeap::resize, RecyclingHeap::release};
    const struct {
        const char* name;
        const BlockHeap& heap;
        bool moves;
    } cases[] = {
        {"the C library's heap", systemHeap(), false},
        {"a heap that shrinks in place", recycling, false},
        {"a heap that moves every resized block", recycling, true},
    };
    for (const auto& c : cases) {
        // For the C library's heap the arena is never touched, so its final outstanding() check is
        // met at once.
        RecyclingHeap::start(c.moves);
        BlockTable table(c.heap);
        std::set<std::uint64_t> handedOut;
        std::vector<std::uint64_t> stale;
        auto fresh = [&](std::uint8_t* bytes) {
            EXPECT_NE(bytes, nullptr) << c.name;
            // insert fails on a word already in the set, which is how a reused address would show.
            EXPECT_TRUE(handedOut.insert(BlockTable::wordOf(bytes)).second)
                << c.name << ": an address came back";
            return bytes;
        };
        std::uint8_t* kept = fresh(table.allocate(8));
        std::memcpy(kept, "kept", 5);
        // Each round releases a fresh block and resizes kept, alternating 16 and 8 bytes. Under
        // the moving heap every resize gives a new word, and the old one becomes stale.
        for (int round = 0; round < 6; ++round) {
            const std::uint64_t freedWord = BlockTable::wordOf(fresh(table.allocate(8)));
            ASSERT_TRUE(table.release(freedWord)) << c.name;
            stale.push_back(freedWord);
            const std::uint64_t before = BlockTable::wordOf(kept);
            kept = table.resize(before, round % 2 == 0 ? 16 : 8);
            ASSERT_NE(kept, nullptr) << c.name;
            // A moved block's new word must be fresh too, and its old word joins the stale list.
            if (BlockTable::wordOf(kept) != before) {
                fresh(kept);
                stale.push_back(before);
            }
            EXPECT_STREQ(reinterpret_cast<char*>(kept), "kept") << c.name << ", round " << round;
        }
        for (std::uint64_t word : stale) {
            EXPECT_EQ(table.find(word), nullptr) << c.name;
            EXPECT_EQ(table.resize(word, 4), nullptr) << c.name;
            EXPECT_FALSE(table.release(word)) << c.name;
        }
        EXPECT_EQ(table.size(), 1u) << c.name;
        // retired() counts every released and moved-from word until freeAll, and then
        // outstanding() shows every slot returned. The heap hands out the slot freed last first,
        // so no word repeating means retired places did not go back to it during the run.
        EXPECT_EQ(table.retired(), stale.size()) << c.name;
        table.freeAll();
        EXPECT_EQ(table.retired(), 0u) << c.name;
        EXPECT_EQ(RecyclingHeap::outstanding(), 0u) << c.name << ": a place is still held";
    }
}

class Memory : public StatementTest {
  protected:
    void SetUp() override {
        StatementTest::SetUp();
        m = declare("m", kTypeMemory);
        v = declare("v", kTypeInt);
    }
    // Returns the error code, not call's result, so a handler that fails only through its result
    // value still reads as 0.
    int errorOf(Handler handler, const std::vector<Arg>& args) {
        call(handler, args);
        return in.errorCode;
    }
    // block() and value() read m's and v's storage directly, so tests inspect and set them without
    // running a statement.
    std::uint8_t* block() const { return loadValue<std::uint8_t*>(m->storage); }
    std::int32_t& value() const { return *reinterpret_cast<std::int32_t*>(v->storage); }
    std::int32_t length(const char* variable) {
        EXPECT_TRUE(call(stmtLength, {name(variable)})) << variable;
        return intResult();
    }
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
    // Results are count × size. 20 × 4 resizes the same block to 80, and 0 × 4 leaves a registered
    // block of length 0. -1 × 4 and 65536 × 65536, whose product is 2^32, give -1 with error code
    // 0 and leave the block as it was.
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
            ASSERT_NE(in.memoryBlocks.find(BlockTable::wordOf(block())), nullptr);
            EXPECT_EQ(length("m"), c.result) << c.count << "x" << c.size;
        }
    }
    // Every successful call resized m's one block rather than adding another.
    EXPECT_EQ(in.memoryBlocks.size(), 1u) << "resizing keeps one block";

    EXPECT_EQ(errorOf(stmtMemAlloc, {name("m"), num("1")}), kErrWrongArgCount);
    EXPECT_EQ(errorOf(stmtMemAlloc, {name("v"), num("1"), num("1")}), kErrWrongType);
    EXPECT_EQ(errorOf(stmtMemAlloc, {name("m"), str("x"), num("1")}), kErrNumberExpected);
}

TEST_F(Memory, RecordsStayInsideTheBlock) {
    // 3 records of 4 bytes make a 12-byte block. A record starts at (record - 1) × 4 + offset, and
    // its 4 bytes must end by byte 12.
    allocate("3", "4");
    struct Case {
        const char* record;
        const char* offset;  // null: no offset argument
        int error;
        std::size_t at;  // first byte written
    };
    // Record 2 with offset 2 starts at 4 + 2 = 6, and record 1 with offset 8 takes the last four
    // bytes. Record 3 with offset 1 would end at 13, past 12, so it is refused, as are record 0,
    // negatives and offset 2147483647.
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
            // Both handlers get the same cases and errors, but only MEMPUT's bytes are checked.
            // memcpy goes both ways, so the comparison holds on either byte order.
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

TEST_F(Memory, TheRecordedSizeBelongsToTheBlock) {
    // Each element of an array holds its own block, with its own size.
    declare("blocks[2]", kTypeMemory);
    // LENGTH reports the size recorded for the block a word names: 10 and 100 here, one per
    // element.
    ASSERT_EQ(errorOf(stmtMemAlloc, {name("blocks[0]"), num("10"), num("1")}), 0);
    ASSERT_EQ(errorOf(stmtMemAlloc, {name("blocks[1]"), num("100"), num("1")}), 0);
    EXPECT_EQ(length("blocks[0]"), 10);
    EXPECT_EQ(length("blocks[1]"), 100);

    // A copy of the word measures, reads and writes the same bytes, within the same size.
    Variable* copy = declare("copy", kTypeMemory);
    allocate("2", "4");
    // copy holds m's word, so it reaches the same 8 bytes. Record 2 fits, but record 3 and record
    // 1 with offset 5 (5 + 4 = 9 > 8) do not.
    storeValue(copy->storage, block());
    EXPECT_EQ(length("copy"), 8);
    EXPECT_EQ(errorOf(stmtMemGet, {name("copy"), num("2"), name("v")}), 0);
    for (Handler handler : {stmtMemGet, stmtMemPut}) {
        EXPECT_EQ(errorOf(handler, {name("copy"), num("3"), name("v")}), kErrIndexRange);
        EXPECT_EQ(errorOf(handler, {name("copy"), num("1"), name("v"), num("5")}), kErrIndexRange);
    }
    // A word that names no block has no size, whatever the variable held before.
    storeValue<std::uintptr_t>(copy->storage, 0x1000);
    // 0x1000 was never handed out, so the word names no block and LENGTH gives 0.
    EXPECT_EQ(length("copy"), 0);
}

TEST_F(Memory, TextsReadFromABlockStayTerminated) {
    Variable* s = declareText("s", "");
    ASSERT_NE(s, nullptr);
    allocate("1", "255");
    std::memset(block(), 'a', 255);
    ASSERT_EQ(errorOf(stmtMemGet, {name("m"), num("1"), name("s")}), 0);
    // Of the 255 bytes read, the text keeps 254, so it still ends in a terminator.
    EXPECT_EQ(placeText(placeOf(*s)).size(), 254u);
}

TEST_F(Memory, ForgedAndStaleWordsAreNeverUsed) {
    Variable* copy = declare("copy", kTypeMemory);
    allocate("2", "4");
    // copy keeps m's word. MEMFREE then sets m to null and empties the table.
    storeValue(copy->storage, block());
    ASSERT_EQ(errorOf(stmtMemFree, {name("m")}), 0);
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(length("m"), 0);
    EXPECT_EQ(in.memoryBlocks.size(), 0u);

    // The copy still holds the freed address; a number written into a word names nothing either.
    storeValue<std::uintptr_t>(m->storage, 0x1000);
    for (const char* variable : {"copy", "m"}) {
        value() = 9;
        // On a stale or forged word MEMPUT and MEMGET report no error and change nothing, so v
        // keeps 9 through the get.
        EXPECT_EQ(errorOf(stmtMemPut, {name(variable), num("1"), name("v")}), 0) << variable;
        EXPECT_EQ(errorOf(stmtMemGet, {name(variable), num("1"), name("v")}), 0) << variable;
        EXPECT_EQ(value(), 9) << variable;
        // MEMALLOC on such a word makes a new 4-byte block, one for copy and one for m, which
        // gives the two blocks below.
        EXPECT_EQ(errorOf(stmtMemAlloc, {name(variable), num("1"), num("4")}), 0) << variable;
        EXPECT_EQ(intResult(), 4) << "a fresh block, not a resize of the old word";
    }
    EXPECT_EQ(in.memoryBlocks.size(), 2u);
    // MEMFREE with a second argument reports no error and frees neither block.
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
    // The first two arguments may each be text or a number, even 3.5 or 70000, and the third may
    // be any of the variables tried here. A memory variable first, or a char variable second, is a
    // type error.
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
    // Nothing was found, so s keeps its text and m stays null.
    EXPECT_EQ(std::string(placeText(placeOf(*s))), "kept");
    EXPECT_EQ(block(), nullptr);
}

}  // namespace
}  // namespace basalt::testing
