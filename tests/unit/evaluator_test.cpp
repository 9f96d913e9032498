/*
 * Checks evaluateExpression against an interpreter that holds a few typed scalars, a ten-element
 * INT array, a string and one named value, all set up by the fixture. Each table-driven test
 * clears errorCode, evaluates a text, and then checks the returned double, the error code left
 * behind and the string flag; a text result is read back from the system string variable. Further
 * tests push the operator, partial-result and length limits, and feed pseudo-random byte texts
 * that must only come to an end.
 */
#include "values/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

class Evaluator : public ::testing::Test {
  protected:
    // initialise must succeed before any variable is created; after it, x is 4, half 0.5, big
    // 5000000000 (past the INT range, so INT64) and w 65535, the top of a 16-bit word.
    void SetUp() override {
        ASSERT_TRUE(in.initialise());
        in.initialised = true;
        declare("x", kTypeInt, 4);
        declare("half", kTypeDouble, 0.5);
        declare("big", kTypeInt64, 5000000000.0);
        declare("w", kTypeWord, 65535);
        // createVariable takes a writable name, so the literal is copied into a local array first.
        char arr[] = "a[10]";
        Variable* a = createVariable(in, arr, kTypeInt, 1);
        ASSERT_NE(a, nullptr);
        // Element i sits at byte offset 4*i and holds i*10, so a[3] is 30 and a[x+1] is a[5], 50,
        // which gives the 80 that Numbers expects.
        for (int i = 0; i < 10; ++i)
            storeValue<std::int32_t>(a->storage + 4 * i, i * 10);
        char s[] = "s";
        Variable* text = createVariable(in, s, kTypeString, 1);
        ASSERT_NE(text, nullptr);
        std::strcpy(reinterpret_cast<char*>(text->storage), "hello");
        // Stored as WIDTH and read in Numbers as @width, so 640/2 gives 320.
        ASSERT_TRUE(in.namedValues.set("WIDTH", 640));
    }

    // The value arrives as a double and is narrowed to the storage type; types not in the switch
    // get no value stored.
    void declare(const char* name, std::uint8_t type, double value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", name);
        Variable* v = createVariable(in, buffer, type, 1);
        ASSERT_NE(v, nullptr) << name;
        switch (type) {
            case kTypeInt:
                storeValue<std::int32_t>(v->storage, static_cast<std::int32_t>(value));
                break;
            case kTypeDouble:
                storeValue<double>(v->storage, value);
                break;
            case kTypeInt64:
                storeValue<std::int64_t>(v->storage, static_cast<std::int64_t>(value));
                break;
            case kTypeWord:
                storeValue<std::uint16_t>(v->storage, static_cast<std::uint16_t>(value));
                break;
            default:
                break;
        }
    }

    // A string result is left in the system string variable, so its text is read from that
    // variable's place.
    std::string stringResult() { return std::string(placeText(placeOf(*in.systemString))); }

    Interpreter in;
};

TEST_F(Evaluator, Numbers) {
    struct Case {
        const char* expr;
        double value;
    };
    // Some rows pin down choices: 2^3^2 is 64, so ^ groups left; -7%3 keeps the dividend's sign;
    // 6||3 is 5, the bits set in only one operand; a list yields its last item; the empty text is
    // 0 with no error; and 0X1F is expected to give 0.
    const Case cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^3^2", 64},
        {"7%3", 1},
        {"-7%3", -1},
        {"1<2&3<4", 1},
        {"6&3", 2},
        {"6|3", 7},
        {"6||3", 5},
        {"3*(2+x)", 18},
        {"-x", -4},
        {"- -5", -5},
        {"+5", 5},
        {"0x1F", 31},
        {"&H1F", 31},
        {"0X1F", 0},
        {"0xFFFFFFFF", 4294967295.0},
        {".5", 0.5},
        {"1.5e3", 1500},
        {"1, 2, 3", 3},
        {"10-4-3", 3},
        {"2*-3", -6},
        {"x*x+half", 16.5},
        {"big+1", 5000000001.0},
        {"w", 65535},
        {"a[3]+a[x+1]", 80},
        {"@width/2", 320},
        {"1=1", 1},
        {"1<>1", 0},
        {"2~3", 1},
        {"2>=2", 1},
        {"((((1))))", 1},
        {"9/2", 4.5},
        {"2^0.5*2^0.5", 2.0000000000000004},
        {"", 0},
        {"5000000000*2", 1e10},
    };
    for (const Case& c : cases) {
        // Cleared before every case so that an error from an earlier row cannot fail a later one.
        in.errorCode = 0;
        const double v = evaluateExpression(in, c.expr);
        EXPECT_EQ(in.errorCode, 0) << c.expr;
        EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
        EXPECT_FALSE(in.stringResult) << c.expr;
    }
}

TEST_F(Evaluator, ConstantTokens) {
    // Entry 213 is 0xFFFFFFFE: read unsigned.
    const char text[] = {static_cast<char>(0xFE), static_cast<char>(0xED), static_cast<char>(0xE5), '\0'};
    EXPECT_DOUBLE_EQ(evaluateExpression(in, text), 4294967294.0);
    // A damaged token never reads outside the table.
    const char bad[] = {static_cast<char>(0xFE), static_cast<char>(0xE0), static_cast<char>(0x41), '\0'};
    evaluateExpression(in, bad);
    EXPECT_EQ(in.errorCode, kErrBadArgument);
}

TEST_F(Evaluator, Texts) {
    struct Case {
        const char* expr;
        bool isText;
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"\"ab\"+\"cd\"", true, "abcd", 0},       {"\"ab\"=\"ab\"", false, "", 1},
        {"\"ab\"<\"b\"", false, "", 1},           {"s", true, "hello", 0},
        {"s+\" world\"", true, "hello world", 0}, {"\"(a, b)\"", true, "(a, b)", 0},
        {"\"x\" + \")\"", true, "x)", 0},         {"\"a\"<>\"a\"", false, "", 0},
    };
    for (const Case& c : cases) {
        in.errorCode = 0;
        const double v = evaluateExpression(in, c.expr);
        ASSERT_EQ(in.errorCode, 0) << c.expr;
        // The flag says which output counts: a text is checked in the system string, a comparison
        // in the returned double.
        EXPECT_EQ(in.stringResult, c.isText) << c.expr;
        if (c.isText) {
            EXPECT_EQ(stringResult(), c.text) << c.expr;
        } else {
            EXPECT_DOUBLE_EQ(v, c.value) << c.expr;
        }
    }
}

// Every failing text must also return exactly 0.0. The array a has indices 0 to 9, so a[10] is out
// of range, and a parenthesised index is expected to report an unknown name.
TEST_F(Evaluator, Errors) {
    struct Case {
        const char* expr;
        int error;
    };
    const Case cases[] = {
        {"5/0", kErrDivisionByZero},    {"5%0.5", kErrDivisionByZero},
        {"\"abc", kErrBadArgument},     {"\"a\"+1", kErrBadArgument},
        {"1+\"a\"", kErrBadArgument},   {"@nothing", kErrUnknownNamedValue},
        {"nosuch+1", kErrUnknownName},  {"1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16", kErrTooManyOperators},
        {"a[10]", kErrIndexRange},      {"a[(2)]", kErrUnknownName},
        {"1 + 2 ! 3", kErrBadArgument},
    };
    for (const Case& c : cases) {
        in.errorCode = 0;
        EXPECT_EQ(evaluateExpression(in, c.expr), 0.0) << c.expr;
        EXPECT_EQ(in.errorCode, c.error) << c.expr;
    }
}

// Forty parenthesised terms are expected to hit the partial-result limit, not any other error.
TEST_F(Evaluator, PartialResultLimit) {
    std::string many = "0";
    for (int i = 0; i < 40; ++i)
        many += "+(1)";
    in.errorCode = 0;
    evaluateExpression(in, many.c_str());
    EXPECT_EQ(in.errorCode, kErrTooManyPartials);
}

TEST_F(Evaluator, LengthLimit) {
    std::string text(1022, ' ');
    text = "1" + text;  // 1,023 bytes: accepted
    in.errorCode = 0;
    EXPECT_DOUBLE_EQ(evaluateExpression(in, text.c_str()), 1.0);
    EXPECT_EQ(in.errorCode, 0);
    // One more byte makes 1,024, the first length that is refused.
    text += " ";
    evaluateExpression(in, text.c_str());
    EXPECT_EQ(in.errorCode, kErrBadArgument);
}

// Hostile texts: nothing may crash, hang or read outside a buffer (the sanitizers watch).
TEST_F(Evaluator, SurvivesArbitraryBytes) {
    // A fixed seed and linear congruential steps make every run produce the same texts, so a
    // failure can be repeated.
    std::uint32_t state = 12345;
    const char alphabet[] =
        "()[]\"+-*/^%&|<>=~,.@#0123456789xX&Habc \x04\x05\x06\x07\x01\x02\xFE\xFF\xE0\xE5";
    for (int trial = 0; trial < 3000; ++trial) {
        char text[64];
        // At most 59 bytes plus the terminator, so the 64-byte buffer always holds the text.
        const int length = static_cast<int>(state % 60);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // The high bits of the state are used; sizeof alphabet - 1 leaves the alphabet's own
            // terminator out of the draw.
            text[i] = alphabet[(state >> 16) % (sizeof alphabet - 1)];
        }
        text[length] = '\0';
        in.errorCode = 0;
        evaluateExpression(in, text);
        // An extra step keeps the next length from coming from the same state as the last
        // character.
        state = state * 1103515245u + 12345u;
    }
    SUCCEED();
}

}  // namespace
}  // namespace basalt
