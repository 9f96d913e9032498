/*
 * Tests getArgument, which turns one argument of a statement record into an ArgValue checked
 * against a wanted type. The fixture declares four one-element globals with known contents. Its
 * get() helper writes the argument text into slot 0 of the interpreter's run record, sets that
 * slot's kind, makes it the only argument and clears errorCode before calling getArgument. Each
 * test then checks the value type, the integer, 64-bit and double views of the value, and which
 * error code a mismatch leaves.
 */
#include "values/arguments.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

class Arguments : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(in.initialise());
        in.initialised = true;
        make("u", kTypeUInt);
        make("w", kTypeWord);
        make("i", kTypeInt);
        make("t", kTypeString);
        // The text is written straight into t's storage, so no assignment code takes part in
        // setting up the STRING the matrix reads.
        std::strcpy(reinterpret_cast<char*>(find("t").address), "text");
        // 4000000000 is above the 32-bit signed range, so UnsignedVariableForms can see whether
        // the wider views keep it positive instead of wrapping.
        storeValue<std::uint32_t>(find("u").address, 4000000000u);
    }
    Variable* make(const char* name, std::uint8_t type) {
        char b[32];
        // createVariable cuts the name text in place, so the literal is copied into a writable
        // buffer first.
        std::snprintf(b, sizeof b, "%s", name);
        return createVariable(in, b, type, 1);
    }
    Place find(const char* name) {
        char b[32];
        std::snprintf(b, sizeof b, "%s", name);
        // With allowStatement false, an unknown name fails the lookup instead of being run as a
        // statement.
        return resolveVariable(in, b, nullptr, false);
    }
    // Resolves one argument of the given text and kind.
    bool get(const char* text, int kind, int wanted, ArgValue& out) {
        StatementRecord& r = *in.runRecord;
        std::snprintf(r.args[0], kArgumentCapacity, "%s", text);
        r.argKind[0] = kind;
        r.argc = 1;
        in.errorCode = 0;
        return getArgument(in, out, r, 0, wanted);
    }

    Interpreter in;
};

TEST_F(Arguments, NumberLiterals) {
    ArgValue v;
    // A literal with a fraction comes back as Float, and its integer view truncates 3.7 to 3.
    ASSERT_TRUE(get("3.7", kArgNumber, kWantNumeric, v));
    EXPECT_EQ(v.valueType, kTypeFloat);
    EXPECT_DOUBLE_EQ(v.asDouble, 3.7);
    EXPECT_EQ(v.asInt, 3);

    // 0xFFFFFFFF is typed Int: the 32-bit view wraps to -1, the double view follows it, and only
    // asInt64 keeps 4294967295.
    ASSERT_TRUE(get("0xFFFFFFFF", kArgNumber, kWantAny, v));
    EXPECT_EQ(v.valueType, kTypeInt);
    EXPECT_EQ(v.asInt, -1);
    EXPECT_DOUBLE_EQ(v.asDouble, -1.0);
    EXPECT_EQ(v.asInt64, 4294967295LL);

    // 5000000000 needs more than 32 bits, so it is classified as Int64.
    ASSERT_TRUE(get("5000000000", kArgNumber, kWantAny, v));
    EXPECT_EQ(v.valueType, kTypeInt64);
    EXPECT_EQ(v.asInt64, 5000000000LL);
    EXPECT_DOUBLE_EQ(v.asDouble, 5000000000.0);

    ASSERT_TRUE(get("12", kArgNumber, kWantHandle, v));
    EXPECT_EQ(v.valueType, kTypeWindow);
    EXPECT_EQ(v.handle, 12u);
}

TEST_F(Arguments, ExpressionsAndTexts) {
    ArgValue v;
    // An expression yields Double where a number literal gave Float, and -3.7 truncates toward
    // zero to -3.
    ASSERT_TRUE(get("-3.7", kArgExpression, kWantAny, v));
    EXPECT_EQ(v.valueType, kTypeDouble);
    EXPECT_EQ(v.asInt, -3);
    ASSERT_TRUE(get(" \"a,b\"", kArgText, kTypeString, v));
    EXPECT_STREQ(v.text, "a,b");
    // The closing quote is consumed: resolving the same buffer again fails.
    in.errorCode = 0;
    EXPECT_FALSE(getArgument(in, v, *in.runRecord, 0, kTypeString));
    EXPECT_EQ(in.errorCode, kErrBadArgument);
}

TEST_F(Arguments, WantedTypeMatrix) {
    struct Case {
        const char* text;
        int kind;
        int wanted;
        int error;
    };
    // An unsigned variable passes as Int but a Word fails with kErrIntegerExpected, and an Int
    // wanted as Double gives kErrWrongType instead.
    const Case cases[] = {
        {"u", kArgName, kTypeInt, 0},
        {"w", kArgName, kTypeInt, kErrIntegerExpected},
        {"i", kArgName, kTypeDouble, kErrWrongType},
        {"t", kArgName, kWantNumeric, kErrNumberExpected},
        {"t", kArgName, kTypeString, 0},
        {"i", kArgName, kWantNumeric, 0},
        {"\"x\"", kArgText, kTypeInt, kErrIntegerExpected},
        {"", kArgOther, kWantAny, kErrBadArgument},
        {"nosuch", kArgName, kWantAny, kErrUnknownName},
        {"1+", kArgExpression, kWantAny, kErrBadArgument},
    };
    for (const Case& c : cases) {
        ArgValue v;
        const bool ok = get(c.text, c.kind, c.wanted, v);
        EXPECT_EQ(ok, c.error == 0) << c.text << " as " << c.wanted;
        EXPECT_EQ(in.errorCode, c.error) << c.text << " as " << c.wanted;
    }
    ArgValue v;
    // Index 1 is asked for when argc is 1, so the count check fails before any text is read.
    in.runRecord->argc = 1;
    in.errorCode = 0;
    EXPECT_FALSE(getArgument(in, v, *in.runRecord, 1, kWantAny));
    EXPECT_EQ(in.errorCode, kErrWrongArgCount);
}

TEST_F(Arguments, UnsignedVariableForms) {
    ArgValue v;
    ASSERT_TRUE(get("u", kArgName, kWantAny, v));
    EXPECT_EQ(v.valueType, kTypeUInt);
    EXPECT_EQ(v.asInt64, 4000000000LL);
    EXPECT_DOUBLE_EQ(v.asDouble, 4000000000.0);
    // dataAddress is the variable's own storage and not a copy, so a caller can write the result
    // back through it.
    EXPECT_EQ(v.dataAddress, find("u").address);
    EXPECT_EQ(v.place.address, v.dataAddress);
    EXPECT_EQ(v.place.variable, v.variable);
}

}  // namespace
}  // namespace basalt
