/*
 * Checks parseLine, which splits one stored line into a StatementRecord holding the slot, the
 * arguments, a kind for each argument, and restText. A line either starts with a three-byte
 * statement token, is an assignment (slot 20), or is a bare sub name that becomes a call. The
 * Parser fixture initialises an interpreter, copies each line into a NUL-terminated buffer it
 * keeps, and reads the result back from runRecord. parseLine returns false on success and true on
 * failure, setting errorCode; the fixture clears errorCode before each parse.
 */
#include "core/line_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Uses the same encoding the translator writes: 0xFF, then 0xE0 + slot / 16 and 0xE0 + slot % 16;
// slot 65, for example, gives 0xFF 0xE4 0xE1.
std::string token(int slot) {
    return std::string{static_cast<char>(0xFF), static_cast<char>(0xE0 + slot / 16),
                       static_cast<char>(0xE0 + slot % 16)};
}

class Parser : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(in.initialise()); }

    // Parses a copy of the line (kept in `line` so that changes made in place can be checked).
    bool parse(const std::string& text) {
        // The buffer stays alive in the fixture because restText points into it and parseLine may
        // rewrite it in place.
        line.assign(text.begin(), text.end());
        line.push_back('\0');
        in.errorCode = 0;
        return parseLine(in, record(), line.data());
    }
    StatementRecord& record() { return *in.runRecord; }
    std::vector<std::string> args() {
        std::vector<std::string> result;
        for (int i = 0; i < record().argc; ++i)
            result.emplace_back(record().args[i]);
        return result;
    }
    std::vector<int> kinds() {
        std::vector<int> result;
        for (int i = 0; i < record().argc; ++i)
            result.push_back(record().argKind[i]);
        return result;
    }

    Interpreter in;
    std::vector<char> line;
};

TEST(StatementToken, DecodesItsSlotAndRefusesBrokenTokens) {
    struct Case {
        const char* bytes;
        bool ok;
        int slot;
    };
    // Both slot bytes must lie in 0xE0 to 0xEF, so 0xF0 and 0xD5 are refused, as are tokens
    // shorter than three bytes. Slot 255 decodes even though parseLine refuses it later.
    const Case cases[] = {{"\xFF\xE1\xE5", true, 21},  {"\xFF\xEF\xE8", true, 248}, {"\xFF\xE0\xE0", true, 0},
                          {"\xFF\xEF\xEF", true, 255}, {"\xFF\xE1", false, 0},      {"\xFF", false, 0},
                          {"\xFF\xF0\xE0", false, 0},  {"\xFF\xE1\xD5", false, 0}};
    for (const Case& c : cases) {
        std::uint16_t slot = 0;
        EXPECT_EQ(decodeSlot(c.bytes, slot), c.ok) << c.slot;
        if (c.ok) {
            EXPECT_EQ(slot, c.slot);
        }
    }
}

TEST_F(Parser, SplitsArgumentsAtTopLevelCommasOnly) {
    // The first argument's leading blanks are skipped, but later arguments keep theirs. Commas
    // inside parentheses, brackets or quotes do not split arguments.
    ASSERT_FALSE(parse(token(0) + "  a, (b, c), d[1, 2], \"x, y\""));
    EXPECT_EQ(record().slot, 0);
    EXPECT_EQ(args(), (std::vector<std::string>{"a", " (b, c)", " d[1, 2]", " \"x, y\""}));
    EXPECT_EQ(kinds(), (std::vector<int>{kArgName, kArgExpression, kArgName, kArgText}));
    EXPECT_EQ(std::string(record().restText), "a, (b, c), d[1, 2], \"x, y\"");
    EXPECT_EQ(record().resultType, kNoResult);
    EXPECT_EQ(record().toFile, 0);

    // A token with nothing after it, or only blanks, gives no arguments.
    ASSERT_FALSE(parse(token(22)));
    EXPECT_EQ(record().argc, 0);
    EXPECT_EQ(record().slot, 22);
    ASSERT_FALSE(parse(token(22) + "   "));
    EXPECT_EQ(record().argc, 0);
}

TEST_F(Parser, ClassifiesEachArgument) {
    struct Case {
        std::string text;
        int kind;
    };
    // In these cases -5 is an expression, not a number. #1 and $x are names, while $_ is other. A
    // statement token alone is a name and a constant token alone is an expression, but a name
    // followed by a constant token stays a name.
    const Case cases[] = {
        {"12", kArgNumber},
        {".5", kArgNumber},
        {"\"a, b\"", kArgText},
        {"abc", kArgName},
        {"#1", kArgName},
        {"a + 1", kArgExpression},
        {"(a)", kArgExpression},
        {"\"t\" + b", kArgExpression},
        {"a[i+1]", kArgName},
        {"f(x)", kArgExpression},
        {"-5", kArgExpression},
        {"$x", kArgName},
        {token(65), kArgName},
        {"\xFE\xE0\xE1", kArgExpression},
        {"$_", kArgOther},
        {"\"a=b\"", kArgText},
        {"x\xFE\xE0\xE1", kArgName},
        {"1e5", kArgNumber},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(parse(token(5) + c.text)) << c.text;
        ASSERT_EQ(record().argc, 1) << c.text;
        EXPECT_EQ(record().argKind[0], c.kind) << c.text;
        EXPECT_EQ(std::string(record().args[0]), c.text);
    }
    // Empty pieces between commas, and after a trailing comma, still count as arguments of kind
    // other.
    ASSERT_FALSE(parse(token(5) + "a,,b,"));
    EXPECT_EQ(args(), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(kinds(), (std::vector<int>{kArgName, kArgOther, kArgName, kArgOther}));
}

TEST_F(Parser, OuterParenthesesAreDroppedExceptForIfAndCase) {
    struct Case {
        int slot;
        const char* text;
        std::vector<std::string> args;
    };
    // For slot 5, one pair of parentheses around the whole list is dropped by turning both into
    // blanks, which is why " b " ends in a blank. Slots 6 and 42 keep the pair. "(a), (b)" is two
    // pairs and "(a)" wraps a single argument, so both stay, and parentheses inside quotes are
    // ignored.
    const Case cases[] = {
        {5, "(a, b)", {"a", " b "}},
        {5, "( a, b )  ", {"a", " b    "}},
        {6, "(a, b)", {"(a, b)"}},
        {42, "(a, b)", {"(a, b)"}},
        {5, "(a), (b)", {"(a)", " (b)"}},
        {5, "(a)", {"(a)"}},
        {5, "(\"(,\", b)", {"\"(,\"", " b "}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(parse(token(c.slot) + c.text)) << c.text;
        EXPECT_EQ(args(), c.args) << c.slot << " " << c.text;
    }
    // The parentheses are blanked in the line itself, so the next parse reads the same arguments.
    ASSERT_FALSE(parse(token(5) + "(a, b)"));
    // line.data() + 3 skips the token; both parentheses are now blanks in the buffer itself.
    EXPECT_EQ(std::string(line.data() + 3), " a, b ");
}

TEST_F(Parser, KeepsTwentyFiveArgumentsAndCutsTheRest) {
    std::string text = token(5);
    // Builds thirty arguments, 0 to 29, joined by commas.
    for (int i = 0; i < 30; ++i)
        text += (i ? "," : "") + std::to_string(i);
    ASSERT_FALSE(parse(text));
    ASSERT_EQ(record().argc, 25);
    EXPECT_EQ(std::string(record().args[24]), "24");
    // The buffer itself now ends at "23,24", so the cut arguments are gone from the line too.
    EXPECT_EQ(std::string(line.data() + 3).substr(std::string(line.data() + 3).size() - 5), "23,24");
}

TEST_F(Parser, RefusesLinesOutsideTheFormat) {
    struct Case {
        std::string text;
        ErrorCode error;
    };
    const Case cases[] = {
        {token(5) + "(a))", kErrUnbalanced},
        {token(5) + "((a)", kErrUnbalanced},
        {token(6) + "f(1, 2", kErrUnbalanced},
        {token(249), kErrBadArgument},
        {token(255) + "a", kErrBadArgument},
        {"\xFF\xE1", kErrBadArgument},
        {"\xFF\xF1\xE1 a", kErrBadArgument},
        {token(5) + std::string(256, 'x'), kErrBadArgument},
        {token(5) + "a, " + std::string(300, '7'), kErrBadArgument},
        {"x = " + std::string(256, '1'), kErrBadArgument},
        {std::string(256, 'y') + " = 1", kErrBadArgument},
        {"nosuchsub", kErrBadArgument},
        {"SYSTEM_INT0", kErrBadArgument},
        {"\xFE\xE0\xE1", kErrBadArgument},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(parse(c.text)) << c.text.size() << " " << c.text.substr(0, 20);
        EXPECT_EQ(in.errorCode, c.error) << c.text.substr(0, 20);
    }
    // 255 characters are still accepted as one argument.
    EXPECT_FALSE(parse(token(5) + std::string(255, 'x')));
    EXPECT_EQ(record().argc, 1);
}

TEST_F(Parser, AssignmentsKeepTargetAndValueAndJudgeTheValue) {
    struct Case {
        const char* text;
        const char* target;
        const char* value;
        int kind;
    };
    // In these cases a minus between two quoted texts still counts as text, a plus makes an
    // expression, and a plus inside quotes does not. #p.link and #p[i+1] are names, but #p + 1 is
    // an expression. An empty value or a lone $ is other, and blanks and tabs around the target
    // and value are trimmed.
    const Case cases[] = {
        {"x = 1.5", "x", "1.5", kArgNumber},
        {"x=0x1F", "x", "0x1F", kArgNumber},
        {"s = \"a\" - \"b\"", "s", "\"a\" - \"b\"", kArgText},
        {"s = \"a\" + \"b\"", "s", "\"a\" + \"b\"", kArgExpression},
        {"s = \"a+b\"", "s", "\"a+b\"", kArgText},
        {"n = -5", "n", "-5", kArgExpression},
        {"y = a", "y", "a", kArgName},
        {"y = abc", "y", "abc", kArgName},
        {"y = a[i+1]", "y", "a[i+1]", kArgName},
        {"y = a[i]+1", "y", "a[i]+1", kArgExpression},
        {"y = s$ \"+\"", "y", "s$ \"+\"", kArgName},
        {"y = #p", "y", "#p", kArgName},
        {"p = #p.link", "p", "#p.link", kArgName},
        {"y = #p[i+1]", "y", "#p[i+1]", kArgName},
        {"y = #p + 1", "y", "#p + 1", kArgExpression},
        {"y = f(x)", "y", "f(x)", kArgExpression},
        {"y = (2)", "y", "(2)", kArgExpression},
        {"y = \xFE\xE0\xE1", "y", "\xFE\xE0\xE1", kArgExpression},
        {"a[1, 2] \t= \t7 \t", "a[1, 2]", "7", kArgNumber},
        {"z =", "z", "", kArgOther},
        {"z = $", "z", "$", kArgOther},
        {"z = == 1", "z", "== 1", kArgExpression},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(parse(c.text)) << c.text;
        EXPECT_EQ(record().slot, 20) << c.text;
        // For an assignment, restText points at the first byte of the line.
        EXPECT_EQ(record().restText, line.data()) << c.text;
        EXPECT_EQ(args(), (std::vector<std::string>{c.target, c.value})) << c.text;
        EXPECT_EQ(record().argKind[1], c.kind) << c.text;
    }
}

TEST_F(Parser, ABareSubNameBecomesACall) {
    std::string work = "Work";
    // Creates two labels with no elements, and Ext is then flagged external.
    ASSERT_NE(createVariable(in, work.data(), kTypeLabel, 0), nullptr);
    std::string ext = "Ext";
    Variable* external = createVariable(in, ext.data(), kTypeLabel, 0);
    ASSERT_NE(external, nullptr);
    external->isExternal = true;

    struct Case {
        const char* text;
        int slot;
        std::vector<std::string> args;
    };
    // Parentheses directly after the name are dropped, but after a space they stay as one
    // argument, as with "(1, 2)". Lookup ignores case, so work is found. Labels give slot 44, and
    // the external label gives slot 120.
    const Case cases[] = {
        {"Work(1, 2)", 44, {"Work", "1", " 2 "}},
        {"Work", 44, {"Work"}},
        {"Work()", 44, {"Work"}},
        {"work ( )", 44, {"work"}},
        {"Work (1, 2)", 44, {"Work", "(1, 2)"}},
        {"Work 1, 2", 44, {"Work", "1", " 2"}},
        {"Work(\"a, b\")", 44, {"Work", "\"a, b\" "}},
        {"Ext(5)", 120, {"Ext", "5 "}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(parse(c.text)) << c.text << " error " << int(in.errorCode);
        EXPECT_EQ(record().slot, c.slot) << c.text;
        EXPECT_EQ(args(), c.args) << c.text;
        EXPECT_EQ(record().restText, line.data()) << c.text;
        // Unlike slot 5 statements, a call leaves the stored line unchanged.
        EXPECT_EQ(std::string(line.data()), c.text) << "the stored line is left as it was";
    }

    // With initialised false, the same bare name is refused with kErrBadArgument.
    in.initialised = false;
    EXPECT_TRUE(parse("Work"));
    EXPECT_EQ(in.errorCode, kErrBadArgument);
}

}  // namespace
}  // namespace basalt
