/*
 * Calls the text, search and length handlers directly through StatementTest, which loads argument
 * texts and kinds into the run record and clears the error first. A text result is read from the
 * system string with result type kTypeString, counts and positions from the system integer as
 * kTypeInt, and VAL's number from the system double. Positions count from 1: a start of 0 or a
 * negative length is kErrBadPosition, while lengths past the end are clipped without error. Later
 * tests cover LEN by storage size, the limits on long results, OVERWRITE in place, and results
 * built while the system string is also an argument.
 */
#include <cstdio>
#include <vector>

#include "core/error_codes.h"
#include "statement_fixture.h"
#include "statements/system/text.h"

namespace basalt {
namespace {

using testing::Arg;
using testing::expr;
using testing::name;
using testing::num;
using testing::str;

// Adds nothing to StatementTest; the name only groups these tests.
class TextFunctions : public testing::StatementTest {};

// One handler call, with the text it must produce when no error is expected.
struct TextCase {
    const char* label;
    Handler handler;
    std::vector<Arg> args;
    const char* expected;  // the text result, when error is 0
    int error;
};

TEST_F(TextFunctions, TextResultsAndErrors) {
    // CHR$ and STRING$ keep the low 8 bits of a code (321 - 256 = 65, "A") and STRING$ truncates a
    // real (66.9 to 66, "B"); 5000000000 does not fit 32 bits and is refused; a negative count
    // gives an empty text without error.
    const TextCase cases[] = {
        {"MID$ middle", stmtMid, {str("abcdef"), num("3"), num("2")}, "cd", 0},
        {"MID$ to the end", stmtMid, {str("abcdef"), num("3")}, "cdef", 0},
        {"MID$ past the end", stmtMid, {str("abcdef"), num("7")}, "", 0},
        {"MID$ length 0", stmtMid, {str("abcdef"), num("2"), num("0")}, "", 0},
        {"MID$ long length", stmtMid, {str("abc"), num("2"), num("100")}, "bc", 0},
        {"MID$ start 0", stmtMid, {str("abcdef"), num("0")}, "", kErrBadPosition},
        {"MID$ negative length", stmtMid, {str("abcdef"), num("2"), expr("-1")}, "", kErrBadPosition},
        {"MID$ one argument", stmtMid, {str("abc")}, "", kErrWrongArgCount},
        {"MID$ number as text", stmtMid, {num("5"), num("1")}, "", kErrWrongType},
        {"MID$ text as start", stmtMid, {str("abc"), str("1")}, "", kErrNumberExpected},
        {"LEFT$", stmtLeft, {str("abc"), num("2")}, "ab", 0},
        {"LEFT$ longer", stmtLeft, {str("abc"), num("5")}, "abc", 0},
        {"LEFT$ negative", stmtLeft, {str("abc"), expr("-1")}, "", kErrBadPosition},
        {"RIGHT$", stmtRight, {str("abc"), num("2")}, "bc", 0},
        {"RIGHT$ longer", stmtRight, {str("abc"), num("5")}, "abc", 0},
        {"RIGHT$ zero", stmtRight, {str("abc"), num("0")}, "", 0},
        {"RIGHT$ negative", stmtRight, {str("abc"), expr("-2")}, "", kErrBadPosition},
        {"RIGHT$ three arguments", stmtRight, {str("abc"), num("1"), num("1")}, "", kErrWrongArgCount},
        {"CONCAT$", stmtConcat, {str("ab"), str("cd"), str("ef")}, "abcdef", 0},
        {"CONCAT$ one", stmtConcat, {str("ab")}, "ab", 0},
        {"CONCAT$ none", stmtConcat, {}, "", kErrWrongArgCount},
        {"CONCAT$ number", stmtConcat, {str("ab"), num("1")}, "", kErrWrongType},
        {"CHR$", stmtChr, {num("65")}, "A", 0},
        {"CHR$ low 8 bits", stmtChr, {num("321")}, "A", 0},
        {"CHR$ zero", stmtChr, {num("0")}, "", 0},
        {"LTRIM$", stmtTrimLeft, {str(" \t x ")}, "x ", 0},
        {"LTRIM$ keeps a line feed", stmtTrimLeft, {str("\nx")}, "\nx", 0},
        {"RTRIM$", stmtTrimRight, {str(" x \t\r\n\v\f")}, " x", 0},
        {"UCASE$", stmtUpper, {str("abcXYZ1\xE9")}, "ABCXYZ1\xE9", 0},
        {"LCASE$", stmtLower, {str("ABCxyz1\xC9")}, "abcxyz1\xC9", 0},
        {"UCASE$ two arguments", stmtUpper, {str("a"), str("b")}, "", kErrWrongArgCount},
        {"STRING$ of a text", stmtRepeatChar, {num("3"), str("xy")}, "xxx", 0},
        {"STRING$ of a code", stmtRepeatChar, {num("3"), num("321")}, "AAA", 0},
        {"STRING$ of a real", stmtRepeatChar, {num("2"), num("66.9")}, "BB", 0},
        {"STRING$ count 0", stmtRepeatChar, {num("0"), str("x")}, "", 0},
        {"STRING$ negative count", stmtRepeatChar, {expr("-5"), str("x")}, "", 0},
        {"STRING$ of an INT64", stmtRepeatChar, {num("2"), num("5000000000")}, "", kErrWrongType},
        {"SPACE$", stmtSpaces, {num("3")}, "   ", 0},
        {"SPACE$ zero", stmtSpaces, {num("0")}, "", 0},
        {"SPACE$ text", stmtSpaces, {str("3")}, "", kErrNumberExpected},
    };
    // Success must match an expected error of 0, and the text and result type are checked only
    // when the call succeeded.
    for (const TextCase& c : cases) {
        const bool ok = call(c.handler, c.args);
        EXPECT_EQ(ok, c.error == 0) << c.label;
        EXPECT_EQ(in.errorCode, c.error) << c.label;
        if (c.error == 0 && ok) {
            EXPECT_EQ(text(), c.expected) << c.label;
            EXPECT_EQ(resultType(), kTypeString) << c.label;
        }
    }
}

TEST_F(TextFunctions, IntegerAndRealResults) {
    struct Case {
        const char* label;
        Handler handler;
        std::vector<Arg> args;
        double expected;
    };
    // The variable s lets INSTR and LEN be tested on a named STRING as well as on literals.
    declareText("s", "hello");
    // INSTR returns a 1-based position or 0; an optional leading start below 1 counts as 1, and an
    // empty sought text matches at the start (2), but not inside an empty text.
    const Case cases[] = {
        {"ASC", stmtAsc, {str("A")}, 65},
        {"ASC of an empty text", stmtAsc, {str("")}, 0},
        {"ASC reads bytes unsigned", stmtAsc, {str("\xE9")}, 233},
        {"INSTR", stmtInstr, {str("hello"), str("l")}, 3},
        {"INSTR from 4", stmtInstr, {num("4"), str("hello"), str("l")}, 4},
        {"INSTR from 6", stmtInstr, {num("6"), str("hello"), str("l")}, 0},
        {"INSTR start below 1", stmtInstr, {num("0"), str("hello"), str("h")}, 1},
        {"INSTR not found", stmtInstr, {str("hello"), str("z")}, 0},
        {"INSTR empty sought", stmtInstr, {num("2"), str("hello"), str("")}, 2},
        {"INSTR in an empty text", stmtInstr, {str(""), str("")}, 0},
        {"INSTR in a variable", stmtInstr, {name("s"), str("lo")}, 4},
        {"LEN of a text", stmtLength, {str("hello")}, 5},
        {"LEN of a STRING variable", stmtLength, {name("s")}, 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(call(c.handler, c.args)) << c.label << ": error " << int{in.errorCode};
        EXPECT_EQ(resultType(), kTypeInt) << c.label;
        // The expected values are small whole numbers, so comparing them as doubles is exact.
        EXPECT_EQ(intResult(), c.expected) << c.label;
    }

    const struct {
        const char* text;
        double value;
    } vals[] = {{"  3.5abc", 3.5}, {"abc", 0.0}, {"-2e3", -2000.0}, {"", 0.0}};
    for (const auto& v : vals) {
        ASSERT_TRUE(call(stmtVal, {str(v.text)})) << v.text;
        EXPECT_EQ(resultType(), kTypeDouble);
        EXPECT_DOUBLE_EQ(doubleResult(), v.value) << v.text;
    }
}

// LEN of a variable is its storage in bytes: INT 4, DOUBLE 8, ten INTs 40 and WORD 2.
TEST_F(TextFunctions, LengthOfVariablesByTheirStorage) {
    declare("i", kTypeInt);
    declare("d", kTypeDouble);
    declare("arr[10]", kTypeInt);
    declare("w", kTypeWord);
    const struct {
        const char* name;
        int size;
    } cases[] = {{"i", 4}, {"d", 8}, {"arr", 40}, {"w", 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(call(stmtLength, {name(c.name)})) << c.name;
        EXPECT_EQ(intResult(), c.size) << c.name;
    }
    // A value that is no variable is looked up by its text, and fails as a lookup.
    EXPECT_FALSE(call(stmtLength, {num("5")}));
    EXPECT_EQ(in.errorCode, kErrUnknownName);
    EXPECT_FALSE(call(stmtLength, {}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
}

TEST_F(TextFunctions, LengthOfBlocksFilesAndRecords) {
    // The block variable holds what memoryBlocks.allocate returned, and LEN reports the 40 bytes
    // allocated.
    Variable* block = declare("block", kTypeMemory);
    storeValue(block->storage, in.memoryBlocks.allocate(40));
    ASSERT_TRUE(call(stmtLength, {name("block")}));
    EXPECT_EQ(intResult(), 40);

    // An open file counts what has been written, buffered or not; a closed one is an error.
    Variable* file = declare("f", kTypeFile);
    // The FILE variable still holds a zero word, which counts as a closed file.
    ASSERT_TRUE(call(stmtLength, {name("f")}) == false);
    EXPECT_EQ(in.errorCode, kErrFileNotOpen);
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // The ten bytes are not flushed before LEN is asked.
    std::fputs("0123456789", stream);
    const std::uintptr_t word = in.openStreams.add(stream);  // closed by the run's reset
    ASSERT_NE(word, 0u);
    storeValue(file->storage, word);
    ASSERT_TRUE(call(stmtLength, {name("f")}));
    EXPECT_EQ(intResult(), 10);

    // A record of a CHAR and an INT is five bytes: members back to back, no padding.
    auto* head = new Variable;
    char c[] = "c";
    char n[] = "n";
    ASSERT_NE(createVariable(in, c, kTypeChar, 1, head), nullptr);
    ASSERT_NE(createVariable(in, n, kTypeInt, 1, head), nullptr);
    Variable* rec = declare("rec", kTypeUser);
    storeValue(rec->storage, head);
    ASSERT_TRUE(call(stmtLength, {name("rec")}));
    EXPECT_EQ(intResult(), 5);
}

TEST_F(TextFunctions, LongTextsAreCutToTheirLimits) {
    // SPACE$ and STRING$ both cut their results to 65535 characters, far below the counts asked
    // for.
    ASSERT_TRUE(call(stmtSpaces, {num("100000")}));
    EXPECT_EQ(text().size(), 65535u);
    ASSERT_TRUE(call(stmtRepeatChar, {num("70000"), str("x")}));
    EXPECT_EQ(text().size(), 65535u);

    // The join of CONCAT$ holds 32,767 characters.
    Variable* big = declare("big[20000]", kTypeIString);
    std::memset(big->storage, 'a', 20000);
    ASSERT_TRUE(call(stmtConcat, {name("big"), name("big")}));
    EXPECT_EQ(text().size(), 32767u);
    ASSERT_TRUE(call(stmtUpper, {name("big")}));
    EXPECT_EQ(text(), std::string(20000, 'A'));
}

// OVERWRITE writes up to the given length of the new text from a 1-based start and never extends
// the variable: from 5 only "XY" fits before the end of "abcdef".
TEST_F(TextFunctions, OverwriteChangesTheVariableInPlace) {
    struct Case {
        std::vector<Arg> args;
        const char* expected;
    };
    // An empty text, a start of 0, a start past the end (7) or a length of 0 all leave the text
    // unchanged and still succeed.
    const Case cases[] = {
        {{name("t"), num("5"), num("10"), str("XYZ")}, "abcdXY"},
        {{name("t"), num("1"), num("2"), str("XYZ")}, "XYcdef"},
        {{name("t"), num("2"), num("9"), str("")}, "abcdef"},
        {{name("t"), num("0"), num("2"), str("XYZ")}, "abcdef"},
        {{name("t"), num("7"), num("2"), str("XYZ")}, "abcdef"},
        {{name("t"), num("1"), num("0"), str("XYZ")}, "abcdef"},
    };
    Variable* t = declareText("t", "abcdef");
    for (const Case& c : cases) {
        // The handler changes t itself, so each case starts again from "abcdef".
        std::snprintf(reinterpret_cast<char*>(t->storage), t->count, "abcdef");
        ASSERT_TRUE(call(stmtOverwrite, c.args)) << c.expected;
        EXPECT_STREQ(reinterpret_cast<const char*>(t->storage), c.expected);
        EXPECT_EQ(resultType(), kNoResult);
    }
    // A literal text as the target is accepted, while a call without the new text is a wrong
    // argument count.
    EXPECT_TRUE(call(stmtOverwrite, {str("abc"), num("1"), num("1"), str("X")}));
    EXPECT_FALSE(call(stmtOverwrite, {name("t"), num("1"), num("1")}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
}

// A script may have selected one character of SYSTEM_STRING0 by index; that place is its own, and a new
// result is still read whole.
TEST_F(TextFunctions, AnIndexedLookupOfSystemString0LeavesResultsWhole) {
    // SPACE$ fills the system string with five spaces first, so index 3 lies inside its text.
    ASSERT_TRUE(call(stmtSpaces, {num("5")}));
    char oneCharacter[] = "SYSTEM_STRING0[3]";
    const Place selected = resolveVariable(in, oneCharacter, nullptr, false);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected.address, in.systemString->storage + 3);
    EXPECT_TRUE(selected.oneCharacter);
    // LEFT$ writes a new result after the one-character lookup, and both a fresh whole-name lookup
    // and the variable itself then read "ab".
    ASSERT_TRUE(call(stmtLeft, {str("abc"), num("2")}));
    char whole[] = "SYSTEM_STRING0";
    EXPECT_EQ(placeText(resolveVariable(in, whole, nullptr, false)), "ab");
    EXPECT_EQ(placeText(placeOf(*in.systemString)), "ab");
}

// An expression argument leaves its text in SYSTEM_STRING0, which the next argument's expression reuses: the
// first text must survive that, and a result may be built from a text that already lies there.
TEST_F(TextFunctions, TextsFromExpressionsSurviveLaterArguments) {
    // Each expression leaves its text in the system string; INSTR still finds "l" at 3 in "hello",
    // so the first text outlived the second expression.
    ASSERT_TRUE(call(stmtInstr, {expr("\"hello\"+\"\""), expr("\"l\"+\"\"")}));
    EXPECT_EQ(intResult(), 3);
    // Here the source of MID$ already lies in the system string that receives its result, and
    // "bcd" still comes out whole.
    ASSERT_TRUE(call(stmtMid, {expr("\"abcdef\"+\"\""), num("2"), num("3")}));
    EXPECT_EQ(text(), "bcd");
    ASSERT_TRUE(call(stmtTrimLeft, {expr("\"  x\"+\"\"")}));
    EXPECT_EQ(text(), "x");
    ASSERT_TRUE(call(stmtConcat, {expr("\"ab\"+\"\""), expr("\"cd\"+\"\"")}));
    EXPECT_EQ(text(), "abcd");
}

}  // namespace
}  // namespace basalt
