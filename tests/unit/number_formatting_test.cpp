/*
 * Tests the number-formatting statements through the StatementTest fixture. Each case passes
 * literal, expression or named-variable arguments to a handler with call(), which returns false
 * and leaves the code in in.errorCode on failure, then reads the string result with text() and its
 * type with resultType(). Pattern formatting is checked by a table of results, a table of errors
 * and a run past the result capacity. Plain and hex conversion follow, then the decimals setting,
 * which stays in the run-time state for later conversions.
 */
#include "core/error_codes.h"
#include "statement_fixture.h"
#include "statements/system/formatting.h"

namespace basalt {
namespace {

using testing::Arg;
using testing::expr;
using testing::num;
using testing::str;

class NumberFormatting : public testing::StatementTest {};

TEST_F(NumberFormatting, FormatFillsPatterns) {
    struct Case {
        std::vector<Arg> args;
        const char* expected;
    };
    // Rules the cases pin down: each '#' is a digit place, and a leading '0' asks for zero fill
    // without taking a place ("0###" with 7 gives "007"). A leading '-' left-justifies, a ','
    // groups thousands, '&' takes a string and other characters are copied. A number wider than
    // its places widens the field rather than being cut.
    const Case cases[] = {
        {{str("###.##"), num("3.14159")}, "  3.14"},
        {{str("#,###"), num("1234567")}, "1,234,567"},
        {{str("0###"), num("7")}, "007"},
        {{str("-###|"), num("5")}, "5  |"},
        {{str("Total: &"), str("ok")}, "Total: ok"},
        {{str("#-#"), num("1"), num("2")}, "1 "},
        {{str("#,###.##"), num("1234567.891")}, "1,234,567.89"},
        {{str("#,###"), expr("-1234567")}, "-1,234,567"},
        {{str("#,###"), num("123")}, " 123"},
        {{str("-######,|"), num("1234")}, "1,234  |"},
        {{str("0###.##"), num("3.14159")}, "003.14"},
        {{str("0##.##"), num("3.14159")}, "03.14"},
        {{str("(#) [#]"), num("1"), num("2")}, "(1) [2]"},
        {{str("&=#"), str("n"), num("4")}, "n=4"},
        {{str("##"), num("5000000000")}, "5000000000"},
        {{str("###"), expr("-5")}, " -5"},
        {{str("#"), num("1"), num("2")}, "1"},
        {{str("no fields"), num("1")}, "no fields"},
    };
    // Blanks are counted from the digits before separators go in: "-######,|" with 1234 has six
    // places and four digits, so two blanks, and the comma then makes it seven wide, "1,234  |".
    for (const Case& c : cases) {
        ASSERT_TRUE(call(stmtFormatNumber, c.args)) << c.expected << ": error " << int{in.errorCode};
        EXPECT_EQ(text(), c.expected);
        EXPECT_EQ(resultType(), kTypeString);
    }
}

TEST_F(NumberFormatting, FormatErrors) {
    struct Case {
        std::vector<Arg> args;
        int error;
    };
    // A field with no value left is a wrong count, though the table above shows surplus values are
    // ignored. A string for '#' is NumberExpected, while a number for '&' or a pattern that is not
    // a string is WrongType.
    const Case cases[] = {
        {{str("##")}, kErrWrongArgCount},
        {{str("# #"), num("1")}, kErrWrongArgCount},
        {{str("##"), str("abc")}, kErrNumberExpected},
        {{str("&"), num("5")}, kErrWrongType},
        {{num("5"), num("5")}, kErrWrongType},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(call(stmtFormatNumber, c.args));
        EXPECT_EQ(in.errorCode, c.error) << c.args[0].text;
    }
}

TEST_F(NumberFormatting, FormatCutsAtTheResultCapacity) {
    // The pattern is longer than the result, which holds at most 65535 characters: '#' followed by
    // 69999 x's keeps "7" and only 65534 x's.
    Variable* wide = declare("wide[70000]", kTypeIString);
    char* pattern = reinterpret_cast<char*>(wide->storage);
    // A literal run longer than the result.
    std::memset(pattern, 'x', 70000);
    pattern[0] = '#';
    ASSERT_TRUE(call(stmtFormatNumber, {testing::name("wide"), num("7")}));
    EXPECT_EQ(text(), "7" + std::string(65534, 'x'));
    // A left-justified field wider than the result, whose separators push its blanks out at the end.
    std::memset(pattern, '#', 70000);
    pattern[0] = '-';
    pattern[1] = ',';
    ASSERT_TRUE(call(stmtFormatNumber, {testing::name("wide"), num("1234567")}));
    // The pattern holds 69998 places, and everything past 65535 characters is dropped.
    EXPECT_EQ(text(), "1,234,567" + std::string(65535 - 9, ' '));
}

TEST_F(NumberFormatting, NumberToTextAndHex) {
    struct Case {
        Handler handler;
        Arg arg;
        const char* expected;
    };
    // Plain conversion puts a blank before the sign as well (" -7"). Whole values get no decimals
    // and fractional ones get two by default. Hex is 64-bit, upper case and without leading zeros,
    // so -1 gives sixteen F's.
    const Case cases[] = {
        {stmtNumberToText, num("5"), " 5"},
        {stmtNumberToText, num("2.5"), " 2.50"},
        {stmtNumberToText, expr("-0.5"), " -0.50"},
        {stmtNumberToText, num("0.1"), " 0.10"},
        {stmtNumberToText, expr("-7"), " -7"},
        {stmtNumberToText, num("5000000000"), " 5000000000"},
        {stmtHexText, num("255"), "FF"},
        {stmtHexText, expr("-1"), "FFFFFFFFFFFFFFFF"},
        {stmtHexText, num("0"), "0"},
        {stmtHexText, num("5000000000"), "12A05F200"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(call(c.handler, {c.arg})) << c.arg.text;
        EXPECT_EQ(text(), c.expected) << c.arg.text;
        EXPECT_EQ(resultType(), kTypeString);
    }
    EXPECT_FALSE(call(stmtNumberToText, {num("1"), num("2")}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
    EXPECT_FALSE(call(stmtHexText, {str("1")}));
    EXPECT_EQ(in.errorCode, kErrNumberExpected);
}

TEST_F(NumberFormatting, SetDecimalsChangesThePlainConversion) {
    ASSERT_TRUE(call(stmtSetDecimals, {num("3")}));
    EXPECT_EQ(in.decimalPrecision, 3);
    EXPECT_EQ(resultType(), kNoResult);
    ASSERT_TRUE(call(stmtNumberToText, {num("2.5")}));
    EXPECT_EQ(text(), " 2.500");
    // With zero decimals, 2.5 prints with no decimal point at all.
    ASSERT_TRUE(call(stmtSetDecimals, {num("0")}));
    ASSERT_TRUE(call(stmtNumberToText, {num("2.5")}));
    EXPECT_EQ(text(), " 2");
    EXPECT_FALSE(call(stmtSetDecimals, {}));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
}

}  // namespace
}  // namespace basalt
