/*
 * Checks the line-table builder and the label prepass. The fixture copies a program into a
 * NUL-terminated buffer, points the Interpreter at it and calls buildLineTable, then reads back
 * each stored line with its source index, or asks resolveVariable where a label was declared.
 * Prepass tests build the table first, then run prepassLabels and check both the labels it
 * declared and the lines it emptied.
 */
#include "core/line_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// In the prepass test, each token written in front of a name declares that name as a label at its
// own line, as the words label and sub do.
const std::string kLabelToken = "\xFF\xE1\xE7";  // slot 23
const std::string kSubToken = "\xFF\xE3\xE8";    // slot 56

// An initialised Interpreter over a program text of its own.
class Lines : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(in.initialise()); }

    bool build(const std::string& program) {
        text.assign(program.begin(), program.end());
        // The copy ends in a NUL. text is a member, so programText still points at live bytes
        // after build returns.
        text.push_back('\0');
        in.programText = text.data();
        // Cleared first, so any error code seen after the call comes from this build alone.
        in.errorCode = 0;
        return buildLineTable(in);
    }
    std::vector<std::string> stored() const {
        std::vector<std::string> lines;
        for (std::uint32_t i = 0; i < in.lineCount; ++i)
            lines.emplace_back(in.lines[i]);
        return lines;
    }
    std::vector<int> sourceIndexes() const {
        std::vector<int> numbers;
        for (std::uint32_t i = 0; i < in.lineCount; ++i)
            numbers.push_back(in.lineNumbers[i]);
        return numbers;
    }
    // The line index a label was declared at, or -1.
    int labelLine(const std::string& name) {
        std::string buffer = name;
        const Place label = resolveVariable(in, buffer.data(), nullptr, false);
        // A name that is not found, or is not a label, gives -1. Any error the lookup set is
        // cleared so it cannot reach the next assertion.
        in.errorCode = 0;
        return label && label->typeCode == kTypeLabel ? label->lineIndex : -1;
    }

    Interpreter in;
    std::vector<char> text;
};

TEST_F(Lines, SplitsAndNumbersTheSourceLines) {
    struct Case {
        const char* program;
        std::vector<std::string> lines;
        std::vector<int> sources;
    };
    // Only \r\n moves the source index past a stored line: in the second case B follows a bare \n
    // and shares index 0 with A. Blank lines and lines starting with ; or ' are dropped but still
    // counted, which leaves B at 3 in the first case. Leading blanks are trimmed, while trailing
    // text and a lone \r are kept.
    const Case cases[] = {
        {"A\r\n\r\n;c\r\nB", {"A", "B"}, {0, 3}},
        {"A\nB\r\nC", {"A", "B", "C"}, {0, 0, 1}},
        {" \t \r\nX\r\n", {"X"}, {1}},
        {"'c\nX\n;d\nY", {"X", "Y"}, {1, 2}},
        {"   X", {"X"}, {0}},
        {"X\r\n", {"X"}, {0}},
        {"A\rB\r\n\tC\r", {"A\rB", "C\r"}, {0, 1}},
        {"a = 1 \r\n  ' not stored\r\nz", {"a = 1 ", "z"}, {0, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(build(c.program)) << c.program;
        EXPECT_EQ(stored(), c.lines) << c.program;
        EXPECT_EQ(sourceIndexes(), c.sources) << c.program;
    }
}

TEST_F(Lines, TextsWithoutStoredLinesBuildNothing) {
    for (const char* program : {"", "\r\n", "  \r\n\t\n", "' a\r\n; b\r\n'"}) {
        EXPECT_FALSE(build(program)) << program;
        EXPECT_EQ(in.errorCode, 0) << program;
        EXPECT_EQ(in.lineCount, 0u) << program;
    }
}

TEST_F(Lines, SourceIndexesWrapAtSixteenBits) {
    std::string program;
    for (int i = 0; i < 65537; ++i)
        program += "\r\n";
    program += "X";
    ASSERT_TRUE(build(program));
    EXPECT_EQ(sourceIndexes(), std::vector<int>{1});
}

TEST_F(Lines, PrepassDeclaresEveryLabelFormAtItsOwnLine) {
    const std::string program =
        "start:\r\n"
        "label Loop1\r\n"
        "LABEL Loop1(\r\n"
        "sub Work(a, b)\r\n" +
        kLabelToken + " Tok\r\n" + kSubToken + " Fn(x)\r\n" +
        "x = a:b\r\n"
        "done: junk\r\n"
        "abcdefghijklmnopqrstuvwxyz0123456789abcdef:\r\n"
        "  \tlast:";
    ASSERT_TRUE(build(program));
    in.initialised = false;
    ASSERT_TRUE(prepassLabels(in)) << int(in.errorCode);
    EXPECT_EQ(labelLine("start"), 0);
    EXPECT_EQ(labelLine("loop1"), 1) << "the second declaration changes nothing";
    EXPECT_EQ(labelLine("Work"), 3);
    EXPECT_EQ(labelLine("Tok"), 4);
    EXPECT_EQ(labelLine("Fn"), 5);
    EXPECT_EQ(labelLine("done"), 7);
    // The 42-character colon label is stored under its first 30 characters.
    EXPECT_EQ(labelLine("abcdefghijklmnopqrstuvwxyz0123"), 8);
    EXPECT_EQ(labelLine("last"), 9);
    EXPECT_EQ(labelLine("x"), -1);
    EXPECT_EQ(labelLine("a"), -1);
    // Colon-label lines are emptied; the others are left as they were.
    const std::vector<std::string> expected = {"",
                                               "label Loop1",
                                               "LABEL Loop1(",
                                               "sub Work(a, b)",
                                               kLabelToken + " Tok",
                                               kSubToken + " Fn(x)",
                                               "x = a:b",
                                               "",
                                               "",
                                               ""};
    EXPECT_EQ(stored(), expected);
}

TEST_F(Lines, PrepassStopsAtALabelThatIsAnotherVariable) {
    ASSERT_TRUE(build("ok:\r\n' c\r\nSYSTEM_INT0:\r\nlater:\r\n"));
    in.initialised = false;
    EXPECT_FALSE(prepassLabels(in));
    EXPECT_EQ(in.errorCode, kErrBadArgument);
    // 2 is the source index of SYSTEM_INT0, counting the unstored comment line. Labels after the
    // failing line, such as later, are not declared.
    EXPECT_EQ(in.currentLine, 2u);
    EXPECT_EQ(labelLine("ok"), 0);
    EXPECT_EQ(labelLine("later"), -1);
}

TEST_F(Lines, PrepassPassesOverLabelLinesWithoutAName) {
    ASSERT_TRUE(build(":\r\n" + kLabelToken + "\r\n" + kLabelToken + "(x)\r\nlabel (y)\r\n"));
    in.initialised = false;
    EXPECT_TRUE(prepassLabels(in));
    EXPECT_EQ(in.errorCode, 0);
    // A bare colon line is still emptied. Token and keyword lines without a name pass without an
    // error.
    EXPECT_EQ(stored()[0], "");
}

}  // namespace
}  // namespace basalt
