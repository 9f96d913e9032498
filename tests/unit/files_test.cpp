// The file statements on FILE and BFILE variables: open modes and statuses, text lines and numbers, binary
// records, and the handle words that a script can copy or forge.
#include "statements/core/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/error_codes.h"
#include "file_test_fixture.h"
#include "statements/core/text_scan.h"
#include "values/record_image.h"

namespace basalt::testing {
namespace {

// Adds helpers that open a variable and return the status, and that read back a variable's handle
// word, text or INT.
class Files : public FileTest {
  protected:
    // OPENFILE var, path, mode; returns the status.
    std::int32_t open(const char* variable, const std::string& file, const char* mode) {
        // The statement itself must not fail; the open status arrives as the INT result.
        EXPECT_EQ(call(stmtOpen, {name(variable), str(path(file)), str(mode)}), 0) << file << " " << mode;
        return intResult();
    }
    // The first word of a FILE or BFILE variable is its stream handle, and 0 means no stream is
    // attached.
    std::uint64_t word(const char* variable) { return firstWord(find(variable)); }
    std::string text(const char* variable) { return std::string(placeText(find(variable))); }
    std::int32_t intOf(const char* variable) { return loadValue<std::int32_t>(find(variable).address); }
};

TEST_F(Files, OpenModesAndTheirFailureStatuses) {
    declare("f", kTypeFile);
    declare("b", kTypeBFile);
    makeFile("there", "kept\n");
    struct Case {
        const char* variable;
        const char* file;
        const char* mode;
        std::int32_t status;
    };
    // Mode letters are matched regardless of case and may be whole words. A missing file read
    // gives 205, W into a missing directory gives 206, and A on a missing file gives 207 for a
    // BFILE, while A creates made3 for a FILE.
    const Case cases[] = {
        {"f", "missing", "R", 205},     {"b", "missing", "r", 205},     {"f", "there", "read", 0},
        {"b", "there", "R", 0},         {"f", "made", "w", 0},          {"b", "made2", "W", 0},
        {"f", "made3", "append", 0},    {"b", "missing", "A", 207},     {"b", "there", "a", 0},
        {"f", "no/such/dir", "W", 206}, {"f", "no/such/dir", "A", 207},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open(c.variable, c.file, c.mode), c.status) << c.variable << " " << c.file << " " << c.mode;
        // The same status is also kept as the interpreter's file status.
        EXPECT_EQ(in.fileStatus(), static_cast<std::uint32_t>(c.status));
        EXPECT_EQ(resultType(), kTypeInt);
        // A handle word is set exactly when the status is 0.
        EXPECT_EQ(word(c.variable) != 0, c.status == 0) << c.file << " " << c.mode;
        // Each case is closed so that the next open starts on a variable with no stream.
        EXPECT_EQ(call(stmtClose, {name(c.variable)}), 0);
    }
    // Mode A of a BFILE neither truncates nor creates; mode A of a FILE creates.
    EXPECT_EQ(fileText("there"), "kept\n");
    EXPECT_TRUE(std::filesystem::exists(path("made3")));

    // An unknown or empty mode is an error of the statement, not a status.
    EXPECT_EQ(call(stmtOpen, {name("f"), str(path("there")), str("X")}), kErrBadArgument);
    EXPECT_EQ(call(stmtOpen, {name("f"), str(path("there")), str("")}), kErrBadArgument);
    declare("i", kTypeInt);
    EXPECT_EQ(call(stmtOpen, {name("i"), str(path("there")), str("R")}), kErrWrongType);
    // Another argument count opens nothing and reports the last status.
    in.fileStatus() = 206;
    // With two arguments nothing is opened: the result is the last status, 206, and f keeps no
    // handle.
    EXPECT_EQ(call(stmtOpen, {name("f"), str(path("there"))}), 0);
    EXPECT_EQ(intResult(), 206);
    EXPECT_EQ(word("f"), 0u);
}

TEST_F(Files, TextLinesRoundTripAndEndWithStatus999) {
    declare("f", kTypeFile);
    declare("s", kTypeString);
    ASSERT_EQ(open("f", "t.txt", "W"), 0);
    EXPECT_EQ(call(stmtWrite, {name("f"), str("abc")}), 0);
    // The file contents below show how items are written: separated by spaces, 7 as "7" and 2.5 as
    // "2.50".
    EXPECT_EQ(call(stmtWrite, {name("f"), num("7"), str(","), num("2.5")}), 0);
    // A trailing empty argument does not keep a file line open.
    EXPECT_EQ(call(stmtWrite, {name("f"), str("x"), {"", kArgOther}}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(call(stmtClose, {name("f")}), 0);
    EXPECT_EQ(fileText("t.txt"), "abc\n7 , 2.50\nx\n");

    // The CR before the LF is dropped, and a final line without a line end is still read.
    makeFile("last.txt", "abc\r\nlast");
    ASSERT_EQ(open("f", "last.txt", "R"), 0);
    EXPECT_EQ(call(stmtEof, {name("f")}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(call(stmtRead, {name("f"), name("s")}), 0);
    EXPECT_EQ(text("s"), "abc");
    EXPECT_EQ(call(stmtRead, {name("f"), name("s")}), 0);
    EXPECT_EQ(text("s"), "last");
    EXPECT_EQ(intResult(), 0);
    // The third read finds nothing: status 999 and s keeps "last".
    EXPECT_EQ(call(stmtRead, {name("f"), name("s")}), 0);
    EXPECT_EQ(intResult(), 999);
    EXPECT_EQ(in.fileStatus(), 999u);
    EXPECT_EQ(text("s"), "last");
    EXPECT_EQ(call(stmtEof, {name("f")}), 0);
    // The end-of-file query is expected to give 16 here, where it gave 0 before the end was
    // reached.
    EXPECT_EQ(intResult(), 16);
}

TEST_F(Files, ReadingNumbersStopsAtTheFirstFailure) {
    declare("f", kTypeFile);
    declare("a", kTypeInt);
    declare("b", kTypeInt);
    declare("d", kTypeDouble);
    // Numbers are read across line ends: a and b come from the first line and d from the second.
    // The next INT then meets "word" and fails.
    makeFile("n.txt", "12 -3\n 2.50\nword 9\n");
    ASSERT_EQ(open("f", "n.txt", "R"), 0);
    EXPECT_EQ(call(stmtRead, {name("f"), name("a"), name("b"), name("d")}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(intOf("a"), 12);
    EXPECT_EQ(intOf("b"), -3);
    EXPECT_EQ(loadValue<double>(find("d").address), 2.5);
    // b is set to 77 to show that a failed read leaves the variable untouched.
    storeValue<std::int32_t>(find("b").address, 77);
    EXPECT_EQ(call(stmtRead, {name("f"), name("a"), name("b")}), 0);
    EXPECT_EQ(intResult(), 999);
    EXPECT_EQ(intOf("b"), 77);
    // A record or a label cannot be read from text.
    declare("r", kTypeUser);
    EXPECT_EQ(call(stmtRead, {name("f"), name("r")}), kErrWrongType);
    EXPECT_EQ(call(stmtRead, {name("f")}), kErrBadArgument);
}

TEST_F(Files, BinaryRecordsByNumber) {
    declare("b", kTypeBFile);
    declare("v", kTypeInt);
    // An INT record is 4 bytes, so record n lies at byte offset (n-1)*4.
    ASSERT_EQ(open("b", "r.bin", "W"), 0);
    for (int n = 1; n <= 3; ++n) {
        storeValue<std::int32_t>(find("v").address, n * 10);
        EXPECT_EQ(call(stmtPutRecord, {name("b"), num(std::to_string(n)), name("v")}), 0);
        EXPECT_EQ(intResult(), 0);
    }
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("2"), name("v")}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(intOf("v"), 20);
    EXPECT_EQ(call(stmtFilePosition, {name("b")}), 0);
    // Reading record 2 starts at byte 4 and ends at byte 8.
    EXPECT_EQ(intResult(), 8);
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("4"), name("v")}), 0);
    EXPECT_EQ(intResult(), 999);
    EXPECT_EQ(intOf("v"), 20);
    // Record numbers start at 1, so 0 is no position.
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("0"), name("v")}), kErrBadPosition);
    EXPECT_EQ(call(stmtPutRecord, {name("b"), num("1")}), kErrBadArgument);
    EXPECT_EQ(call(stmtGetRecord, {name("v"), num("1"), name("v")}), kErrWrongType);

    // SEEK moves to a byte offset; READ and WRITE go on from there.
    EXPECT_EQ(call(stmtFilePosition, {name("b"), num("4")}), 0);
    EXPECT_EQ(call(stmtRead, {name("b"), name("v")}), 0);
    EXPECT_EQ(intOf("v"), 20);
    EXPECT_EQ(call(stmtClose, {name("b")}), 0);
    // Three 4-byte records make 12 bytes.
    EXPECT_EQ(fileText("r.bin").size(), 12u);
}

TEST_F(Files, PositionsAStreamCannotTakeMoveNothing) {
    // A pipe has no positions: every seek fails, whatever file system the test runs on.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    // Opening the reader without blocking first lets the later open for writing go ahead on the
    // pipe.
    const int reader = ::open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    declare("b", kTypeBFile);
    declare("v", kTypeInt);
    ASSERT_EQ(open("b", "pipe", "A"), 0);
    storeValue<std::int32_t>(find("v").address, 5);
    EXPECT_EQ(call(stmtPutRecord, {name("b"), num("2"), name("v")}), 0);
    // Record 2 needs a seek, which fails on a pipe, so PUT reports 206 and writes nothing.
    EXPECT_EQ(intResult(), 206);
    EXPECT_EQ(in.fileStatus(), 206u);
    storeValue<std::int32_t>(find("v").address, 7);
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("1"), name("v")}), 0);
    EXPECT_EQ(intResult(), 999);
    EXPECT_EQ(intOf("v"), 7);
    EXPECT_EQ(call(stmtFilePosition, {name("b"), num("0")}), 0);
    // A seek to byte 0 also fails, leaving status 208.
    EXPECT_EQ(in.fileStatus(), 208u);
    EXPECT_EQ(call(stmtFilePosition, {name("b")}), 0);
    // Asking for the position of a pipe gives -1.
    EXPECT_EQ(intResult(), -1);
    EXPECT_EQ(call(stmtClose, {name("b")}), 0);
    char bytes[8];
    // All writers are closed and nothing was written, so read returns 0 bytes.
    EXPECT_EQ(::read(reader, bytes, sizeof bytes), 0) << "the failed PUT wrote nothing";
    ::close(reader);
}

TEST_F(Files, UserRecordsMoveMemberByMember) {
    // A record of a 10-byte text and an INT is 14 bytes.
    declare("b", kTypeBFile);
    Variable* rec = declare("rec", kTypeUser);
    // The record's storage holds a pointer to the head of its member list; members created with
    // head join that list.
    auto* head = new Variable;
    storeValue<Variable*>(rec->storage, head);
    char s[] = "s[9]";
    char n[] = "n";
    Variable* text = createVariable(in, s, kTypeIString, 1, head);
    Variable* number = createVariable(in, n, kTypeInt, 1, head);
    ASSERT_TRUE(text && number);
    ASSERT_EQ(instanceSize(in, head), 14u);

    ASSERT_EQ(open("b", "u.bin", "W"), 0);
    for (int i = 1; i <= 2; ++i) {
        std::snprintf(reinterpret_cast<char*>(text->storage), 10, "rec%d", i);
        storeValue<std::int32_t>(number->storage, i * 100);
        EXPECT_EQ(call(stmtPutRecord, {name("b"), num(std::to_string(i)), name("rec")}), 0);
    }
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("1"), name("rec")}), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(text->storage), "rec1");
    EXPECT_EQ(loadValue<std::int32_t>(number->storage), 100);
    // Past the end nothing is read, and the status says so for records too.
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("3"), name("rec")}), 0);
    EXPECT_EQ(intResult(), 999);
    EXPECT_EQ(call(stmtClose, {name("b")}), 0);
    // Two 14-byte records make 28 bytes.
    EXPECT_EQ(fileText("u.bin").size(), 28u);
}

TEST_F(Files, BinaryTextsKeepTheirTerminator) {
    declare("b", kTypeBFile);
    declare("s", kTypeString);
    makeFile("x.bin", std::string(300, 'x'));
    ASSERT_EQ(open("b", "x.bin", "R"), 0);
    EXPECT_EQ(call(stmtRead, {name("b"), name("s")}), 0);
    EXPECT_EQ(intResult(), 0);
    // Reading a STRING from a BFILE takes 255 bytes, 254 characters and one more byte for the
    // terminator, so the position is then 255.
    EXPECT_EQ(text("s"), std::string(254, 'x'));
    EXPECT_EQ(call(stmtFilePosition, {name("b")}), 0);
    EXPECT_EQ(intResult(), 255);
}

TEST_F(Files, MemoryBlocksTransferTheirBlock) {
    // A block's record is the block, as many bytes as its recorded size.
    declare("b", kTypeBFile);
    Variable* sized = declare("m", kTypeMemory);
    Variable* text = declare("t", kTypeMemory);
    Variable* forged = declare("f", kTypeMemory);
    std::uint8_t* block = in.memoryBlocks.allocate(4);
    std::uint8_t* words = in.memoryBlocks.allocate(3);
    ASSERT_TRUE(block && words);
    std::memcpy(block, "abcd", 4);
    std::memcpy(words, "xyz", 3);
    storeValue(sized->storage, block);
    storeValue(text->storage, words);
    // A word the run did not allocate is no block: nothing of it is read or written.
    char outside[8] = "outside";
    storeValue<char*>(forged->storage, outside);
    ASSERT_EQ(open("b", "m.bin", "W"), 0);
    // Record 2 of a 4-byte block starts at byte 4, so bytes 0 to 3 stay zero. WRITE then adds xyz
    // at byte 8 and writes nothing for the forged word, giving 11 bytes.
    EXPECT_EQ(call(stmtPutRecord, {name("b"), num("2"), name("m")}), 0);
    EXPECT_EQ(call(stmtWrite, {name("b"), name("t"), name("f")}), 0);
    // The block of t is 3 bytes, so record 1 reads the three zero bytes at the file's start into
    // it.
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("1"), name("t")}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(call(stmtGetRecord, {name("b"), num("1"), name("f")}), 0);
    EXPECT_EQ(call(stmtClose, {name("b")}), 0);
    EXPECT_EQ(fileText("m.bin"), std::string("\0\0\0\0abcdxyz", 11));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(words), 3), std::string("\0\0\0", 3));
    EXPECT_EQ(std::string(outside), "outside");
    // The forged word is cleared before the local array it points to goes out of scope.
    storeValue<char*>(forged->storage, nullptr);
}

TEST_F(Files, UpdateStreamsSwitchBetweenReadingAndWriting) {
    declare("b", kTypeBFile);
    declare("v", kTypeInt);
    makeFile("rw.bin", std::string("\1\0\0\0\2\0\0\0\3\0\0\0", 12));
    // Mode A on an existing BFILE opens it for reading and writing without truncating it.
    ASSERT_EQ(open("b", "rw.bin", "A"), 0);
    EXPECT_EQ(call(stmtRead, {name("b"), name("v")}), 0);
    EXPECT_EQ(intOf("v"), 1);
    storeValue<std::int32_t>(find("v").address, 9);
    // The write lands on the second INT, overwriting 2 with 9, and the next read continues with
    // the third INT, 3.
    EXPECT_EQ(call(stmtWrite, {name("b"), name("v")}), 0);
    EXPECT_EQ(call(stmtRead, {name("b"), name("v")}), 0);
    EXPECT_EQ(intOf("v"), 3);
    EXPECT_EQ(call(stmtClose, {name("b")}), 0);
    EXPECT_EQ(fileText("rw.bin"), std::string("\1\0\0\0\11\0\0\0\3\0\0\0", 12));
}

TEST_F(Files, CopiedAndForgedHandlesAreNotOpen) {
    declare("f", kTypeFile);
    declare("g", kTypeFile);
    declare("s", kTypeString);
    ASSERT_EQ(open("f", "c.txt", "W"), 0);
    // Assignment copies the handle word: both variables name the one stream.
    std::memcpy(find("g").address, find("f").address, kWordSize);
    EXPECT_EQ(call(stmtWrite, {name("g"), str("through the copy")}), 0);
    EXPECT_EQ(call(stmtClose, {name("f")}), 0);
    // Closing through f clears f's word, while g still holds the old one.
    EXPECT_EQ(word("f"), 0u);
    EXPECT_EQ(fileText("c.txt"), "through the copy\n");
    // The file opened next is not the copy's, wherever the C library places its stream.
    ASSERT_EQ(open("f", "d.txt", "W"), 0);
    EXPECT_NE(word("f"), word("g"));
    for (const auto handler : {stmtWrite, stmtEof})
        EXPECT_EQ(call(handler, {name("g")}), kErrFileNotOpen);
    EXPECT_EQ(call(stmtRead, {name("g"), name("s")}), kErrFileNotOpen);
    EXPECT_EQ(call(stmtClose, {name("g")}), 0);
    // Closing the copy fails with no error and does not touch the stream f opened next.
    EXPECT_EQ(in.openStreams.size(), 1u) << "closing the copy leaves the new file open";
    EXPECT_EQ(call(stmtClose, {name("f")}), 0);
    EXPECT_EQ(fileText("d.txt"), "");

    // A number written into the word names no stream.
    storeValue<std::uint64_t>(find("g").address, 0x1234);
    EXPECT_EQ(call(stmtEof, {name("g")}), kErrFileNotOpen);
    EXPECT_EQ(call(stmtClose, {name("g")}), 0);
    EXPECT_EQ(word("g"), 0u);
    declare("b", kTypeBFile);
    // A value near the standard streams' words is still not taken as a stream.
    storeValue<std::uintptr_t>(find("b").address, StreamTable::kStdinWord + 2);
    EXPECT_EQ(call(stmtFilePosition, {name("b")}), kErrFileNotOpen);
    EXPECT_EQ(in.openStreams.size(), 0u);
}

TEST_F(Files, AFailedOpenKeepsWhatWasWrittenBefore) {
    declare("f", kTypeFile);
    ASSERT_EQ(open("f", "kept.txt", "W"), 0);
    EXPECT_EQ(call(stmtWrite, {name("f"), str("still here")}), 0);
    EXPECT_EQ(open("f", "missing", "R"), 205);
    // The failed open clears the word; the stream the word named before is only closed when the
    // run is reset.
    EXPECT_EQ(word("f"), 0u);
    EXPECT_EQ(call(stmtWrite, {name("f"), str("x")}), kErrFileNotOpen);
    // The stream the variable held is closed with the run.
    in.reset();
    EXPECT_EQ(fileText("kept.txt"), "still here\n");
}

TEST_F(Files, TheStandardStreamsStayOpen) {
    // The standard output variable can be opened on a file; closing it puts the standard word
    // back.
    ASSERT_EQ(open("SYSTEM_STDOUT0", "mine.txt", "W"), 0);
    EXPECT_EQ(call(stmtWrite, {name("SYSTEM_STDOUT0"), str("to the file")}), 0);
    EXPECT_EQ(call(stmtClose, {name("SYSTEM_STDOUT0")}), 0);
    EXPECT_EQ(fileText("mine.txt"), "to the file\n");
    EXPECT_EQ(word("SYSTEM_STDOUT0"), StreamTable::kStdoutWord);
    // Closing the standard input variable keeps its standard word.
    EXPECT_EQ(call(stmtClose, {name("SYSTEM_STDIN0")}), 0);
    EXPECT_EQ(word("SYSTEM_STDIN0"), StreamTable::kStdinWord);
    EXPECT_EQ(call(stmtEof, {name("SYSTEM_STDOUT0")}), 0);
    EXPECT_EQ(call(stmtEof, {num("1")}), kErrWrongType);
    EXPECT_EQ(call(stmtEof, {}), kErrWrongArgCount);
}

// Scanning one value from text: what is stored, and what the stream holds next.
TEST(TextScan, ValuesByType) {
    // Each case checks the conversion's result, the value stored and the byte left in the stream,
    // which pins down how much trailing text each type consumes.
    struct Case {
        std::uint8_t type;
        const char* input;
        ScanResult result;
        std::int64_t stored;  // doubles compared after truncation toward zero times 1000
        int next;             // the next byte left in the stream (EOF when none)
    };
    // An INT keeps the low 32 bits, so 4294967298 becomes 2; a WORD keeps 16 bits, so 70000
    // becomes 4464; -1 read as UINT is 4294967295. A CHAR takes the first byte even if it is a
    // space, and FILE and SYSTEM never match.
    const Case cases[] = {
        {kTypeInt, "  42 \n7", ScanResult::kConverted, 42, '7'},
        {kTypeInt, "-17x", ScanResult::kConverted, -17, 'x'},
        {kTypeInt, "4294967298", ScanResult::kConverted, 2, EOF},
        {kTypeInt, "abc", ScanResult::kNoMatch, 0, 'a'},
        {kTypeInt, " \n ", ScanResult::kEndOfInput, 0, EOF},
        {kTypeWord, "70000\n", ScanResult::kConverted, 4464, '\n'},
        {kTypeUInt, "-1 ", ScanResult::kConverted, 4294967295, EOF},
        {kTypeInt64, "5000000000 x", ScanResult::kConverted, 5000000000, 'x'},
        {kTypeDouble, " 2.50\n", ScanResult::kConverted, 2500, '\n'},
        {kTypeDouble, "-.5e-1;", ScanResult::kConverted, -50, ';'},
        {kTypeFloat, "1.5e3  9", ScanResult::kConverted, 1500000, '9'},
        {kTypeDouble, ".x", ScanResult::kNoMatch, 0, 'x'},
        {kTypeChar, " x", ScanResult::kConverted, ' ', 'x'},
        {kTypeChar, "", ScanResult::kEndOfInput, 0, EOF},
        {kTypePointer, "0x1F z", ScanResult::kConverted, 31, 'z'},
        {kTypeFile, "%", ScanResult::kNoMatch, 0, '%'},
        {kTypeSystem, "1", ScanResult::kNoMatch, 0, '1'},
    };
    for (const Case& c : cases) {
        std::FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        std::fputs(c.input, stream);
        std::rewind(stream);
        // Aligned, zeroed and 8 bytes wide, so a load of any width reads defined bytes.
        alignas(8) std::uint8_t storage[8] = {};
        EXPECT_EQ(scanValue(stream, c.type, storage, typeInfo(c.type).elementSize), c.result) << c.input;
        std::int64_t stored = 0;
        switch (c.type) {
            case kTypeInt:
                stored = loadValue<std::int32_t>(storage);
                break;
            case kTypeUInt:
                stored = loadValue<std::uint32_t>(storage);
                break;
            case kTypeWord:
                stored = loadValue<std::uint16_t>(storage);
                break;
            case kTypeChar:
                stored = storage[0];
                break;
            case kTypeDouble:
                stored = static_cast<std::int64_t>(loadValue<double>(storage) * 1000);
                break;
            case kTypeFloat:
                stored = static_cast<std::int64_t>(loadValue<float>(storage) * 1000);
                break;
            default:
                // The 8-byte types, INT64 and POINTER, are compared as a whole 64-bit value.
                stored = loadValue<std::int64_t>(storage);
                break;
        }
        EXPECT_EQ(stored, c.stored) << c.input;
        EXPECT_EQ(std::getc(stream), c.next) << c.input;
        std::fclose(stream);
    }
}

TEST(TextScan, LinesReadLikeALineBufferOneByteShorter) {
    struct Case {
        const char* input;
        std::size_t capacity;
        const char* first;
        const char* second;  // null: the second read finds nothing
    };
    // A capacity of c yields at most c-2 characters: capacity 5 splits abcdefg into abc and def,
    // and capacity 2 splits xy into x and y.
    const Case cases[] = {
        {"abc\ndef", 255, "abc", "def"}, {"abc\r\n", 255, "abc", nullptr},
        {"abcdefg\n", 5, "abc", "def"},  {"abc\n", 5, "abc", ""},  // the line end is the next read
        {"\nx", 255, "", "x"},           {"xy", 2, "x", "y"},
    };
    for (const Case& c : cases) {
        std::FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        std::fputs(c.input, stream);
        std::rewind(stream);
        char text[256];
        std::memset(text, '#', sizeof text);
        ASSERT_TRUE(readTextLine(stream, text, c.capacity)) << c.input;
        EXPECT_STREQ(text, c.first) << c.input;
        // The byte at capacity keeps its # fill, so nothing is written there or past it.
        EXPECT_EQ(text[c.capacity], '#') << c.input;
        std::strcpy(text, "unchanged");
        // When nothing is left, the read returns false and leaves the buffer as it was.
        EXPECT_EQ(readTextLine(stream, text, c.capacity), c.second != nullptr) << c.input;
        EXPECT_STREQ(text, c.second ? c.second : "unchanged") << c.input;
        std::fclose(stream);
    }
}

}  // namespace
}  // namespace basalt::testing
