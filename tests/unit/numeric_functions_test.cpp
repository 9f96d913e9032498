/*
 * Checks the one-argument numeric functions through the StatementTest fixture. Each handler is
 * called with a literal, an expression or a named variable, and the result is read back with its
 * type: a double, or an int for the bitwise complement. After the table of ordinary values come
 * the domain cases that succeed with NaN or infinity, the random function against a seeded
 * generator held in the run-time state, and the argument checks shared by every handler in
 * kAllMembers.
 */
#include <cmath>

#include "core/error_codes.h"
#include "statement_fixture.h"
#include "statements/system/numeric.h"

namespace basalt {
namespace {

using testing::expr;
using testing::num;
using testing::str;

class NumericFunctions : public testing::StatementTest {};

// Every handler listed here goes through the argument-error test below, so a new function has to
// be added to be covered.
const Handler kAllMembers[] = {stmtSin,  stmtCos,   stmtTan,  stmtAsin,  stmtAcos,   stmtAtan,     stmtAbs,
                               stmtCeil, stmtFloor, stmtSqrt, stmtExp,   stmtRandom, stmtTruncate, stmtSinh,
                               stmtCosh, stmtTanh,  stmtLog,  stmtLog10, stmtSign,   stmtBitNot};

TEST_F(NumericFunctions, ComputeIntoTheDoubleResult) {
    struct Case {
        const char* label;
        Handler handler;
        testing::Arg arg;
        double expected;
    };
    // INT truncates toward zero and then wraps through a 32-bit signed value. 4294967301 is 2^32 +
    // 5, so only the low bits, 5, remain, and 2^31 comes back as -2147483648.
    const Case cases[] = {
        {"SIN 0", stmtSin, num("0"), 0.0},
        {"COS 0", stmtCos, num("0"), 1.0},
        {"TAN 0", stmtTan, num("0"), 0.0},
        {"ASIN 1", stmtAsin, num("1"), std::asin(1.0)},
        {"ACOS 1", stmtAcos, num("1"), 0.0},
        {"ATAN 1", stmtAtan, num("1"), std::atan(1.0)},
        {"ABS", stmtAbs, expr("-2.5"), 2.5},
        {"CEIL", stmtCeil, num("1.2"), 2.0},
        {"FLOOR", stmtFloor, expr("-1.2"), -2.0},
        {"SQRT", stmtSqrt, num("16"), 4.0},
        {"EXP", stmtExp, num("0"), 1.0},
        {"SINH", stmtSinh, num("0"), 0.0},
        {"COSH", stmtCosh, num("0"), 1.0},
        {"TANH", stmtTanh, num("0"), 0.0},
        {"LOG", stmtLog, num("1"), 0.0},
        {"LOG10", stmtLog10, num("1000"), 3.0},
        {"INT of -2.7", stmtTruncate, expr("-2.7"), -2.0},
        {"INT of 3.9", stmtTruncate, num("3.9"), 3.0},
        {"INT of 2^32 + 5", stmtTruncate, num("4294967301"), 5.0},
        {"INT of 2^31", stmtTruncate, num("2147483648"), -2147483648.0},
        {"SGN of 0", stmtSign, num("0"), 0.0},
        {"SGN of -0.001", stmtSign, expr("-0.001"), -1.0},
        {"SGN of 7", stmtSign, num("7"), 1.0},
        {"RND of 0", stmtRandom, num("0"), 0.0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(call(c.handler, {c.arg})) << c.label << ": error " << int{in.errorCode};
        EXPECT_EQ(resultType(), kTypeDouble) << c.label;
        EXPECT_DOUBLE_EQ(doubleResult(), c.expected) << c.label;
    }
}

// Each call succeeds, so NaN and infinity reach the program as results instead of stopping it.
TEST_F(NumericFunctions, DomainErrorsAreValuesNotRunErrors) {
    ASSERT_TRUE(call(stmtSqrt, {expr("-1")}));
    EXPECT_TRUE(std::isnan(doubleResult()));
    ASSERT_TRUE(call(stmtLog, {num("0")}));
    EXPECT_TRUE(std::isinf(doubleResult()));
    ASSERT_TRUE(call(stmtAsin, {num("2")}));
    EXPECT_TRUE(std::isnan(doubleResult()));
    // A NaN is neither above nor below zero.
    Variable* nan = declare("nan", kTypeDouble);
    // The NaN goes in through a declared variable passed by name.
    storeValue(nan->storage, std::nan(""));
    ASSERT_TRUE(call(stmtSign, {testing::name("nan")}));
    EXPECT_EQ(doubleResult(), 0.0);
}

TEST_F(NumericFunctions, RandomDrawsFromTheRunTimesOwnGenerator) {
    // Seed 1: the first draw is 41, so RND(32768) is exactly 41.
    in.random.seed(1);
    ASSERT_TRUE(call(stmtRandom, {num("32768")}));
    EXPECT_DOUBLE_EQ(doubleResult(), 41.0);
    // A positive argument keeps results in [0, n) and a negative one in (n, 0].
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(call(stmtRandom, {num("1")}));
        EXPECT_GE(doubleResult(), 0.0);
        EXPECT_LT(doubleResult(), 1.0);
        ASSERT_TRUE(call(stmtRandom, {expr("-10")}));
        EXPECT_LE(doubleResult(), 0.0);
        EXPECT_GT(doubleResult(), -10.0);
    }
}

TEST_F(NumericFunctions, BitNotComplementsTheIntegerValue) {
    ASSERT_TRUE(call(stmtBitNot, {num("0")}));
    EXPECT_EQ(resultType(), kTypeInt);
    EXPECT_EQ(intResult(), -1);
    // The complement works on 32 bits, so 0xFFFF0000 becomes 0x0000FFFF.
    ASSERT_TRUE(call(stmtBitNot, {num("0xFFFF0000")}));
    EXPECT_EQ(intResult(), 0xFFFF);
}

// These handlers report a wrong count as BadArgument, unlike the formatting statements, which use
// WrongArgCount.
TEST_F(NumericFunctions, EveryMemberWantsExactlyOneNumber) {
    for (Handler h : kAllMembers) {
        EXPECT_FALSE(call(h, {num("1"), num("2")}));
        EXPECT_EQ(in.errorCode, kErrBadArgument);
        EXPECT_FALSE(call(h, {}));
        EXPECT_EQ(in.errorCode, kErrBadArgument);
        EXPECT_FALSE(call(h, {str("1")}));
        EXPECT_EQ(in.errorCode, kErrNumberExpected);
    }
}

}  // namespace
}  // namespace basalt
