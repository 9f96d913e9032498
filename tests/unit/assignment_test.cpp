// The conversion matrix of assignment: every value kind against the target types that matter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "statements/core/assignment.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

class Assignment : public ::testing::Test {
protected:
    // Declares eleven one-element variables, one per target type. The brackets in "arr[4]" make
    // arr a four-element Int array.
    void SetUp() override {
        ASSERT_TRUE(in.initialise());
        in.initialised = true;
        const struct {
            const char* name;
            std::uint8_t type;
        } vars[] = {{"s", kTypeString}, {"c", kTypeChar},   {"i", kTypeInt},     {"f", kTypeFloat},
                    {"w", kTypeWord},   {"d", kTypeDouble}, {"l", kTypeInt64},   {"ul", kTypeUInt64},
                    {"u", kTypeUInt},   {"p", kTypePointer}, {"arr[4]", kTypeInt}};
        for (const auto& v : vars) {
            char name[32];
            // The name is copied into a writable buffer because createVariable cuts it in place.
            std::snprintf(name, sizeof name, "%s", v.name);
            ASSERT_NE(createVariable(in, name, v.type, 1), nullptr) << v.name;
        }
    }

    Place find(const char* name) {
        char b[32];
        std::snprintf(b, sizeof b, "%s", name);
        return resolveVariable(in, b, nullptr, false);
    }

    // Runs "target = value" with the value classified as `kind`; returns the error code.
    int assign(const char* target, const char* value, int kind) {
        // Only the value slot gets a kind; the target in slot 0 is read as a name.
        StatementRecord& r = *in.runRecord;
        std::snprintf(r.args[0], kArgumentCapacity, "%s", target);
        std::snprintf(r.args[1], kArgumentCapacity, "%s", value);
        r.argKind[1] = kind;
        r.argc = 2;
        in.errorCode = 0;
        stmtAssign(in, r);
        return in.errorCode;
    }

    // The target's value printed for comparison.
    std::string valueOf(const char* name) {
        const Place v = find(name);
        // "?" marks a target that did not resolve, so the comparison fails visibly instead of
        // reading a null place.
        if (!v) return "?";
        char out[64];
        switch (v->typeCode) {
            case kTypeString: return std::string(placeText(v));
            case kTypeChar: return std::string(1, static_cast<char>(loadValue<std::uint8_t>(v.address)));
            case kTypeInt: std::snprintf(out, sizeof out, "%d", loadValue<std::int32_t>(v.address)); break;
            case kTypeUInt: std::snprintf(out, sizeof out, "%u", loadValue<std::uint32_t>(v.address)); break;
            case kTypeWord: std::snprintf(out, sizeof out, "%u", loadValue<std::uint16_t>(v.address)); break;
            case kTypeFloat: std::snprintf(out, sizeof out, "%g", loadValue<float>(v.address)); break;
            case kTypeDouble: std::snprintf(out, sizeof out, "%g", loadValue<double>(v.address)); break;
            // Int64, UInt64 and every other type are read as a signed 64-bit value; that covers
            // every value the tests expect for l and ul.
            default: std::snprintf(out, sizeof out, "%lld", static_cast<long long>(loadValue<std::int64_t>(v.address)));
        }
        return out;
    }

    Interpreter in;
};

TEST_F(Assignment, LiteralsAndExpressions) {
    struct Case {
        const char* target;
        const char* value;
        int kind;
        int error;
        const char* expected;
    };
    // Worked cases: 70000 into a Word keeps 16 bits, 70000 − 65536 = 4464. -2.7 into an Int
    // truncates to -2. A quoted text into a Char keeps its first letter. 1 / 4 into a Double gives
    // 0.25, so the division is not an integer one.
    const Case cases[] = {
        {"c", "65", kArgNumber, 0, "A"},          {"c", "\"Hello\"", kArgText, 0, "H"},
        {"s", "\"text\"", kArgText, 0, "text"},   {"s", "12", kArgNumber, kErrCannotAssign, ""},
        {"i", "0x10", kArgNumber, 0, "16"},       {"u", "4294967295", kArgNumber, 0, "4294967295"},
        {"w", "70000", kArgNumber, 0, "4464"},    {"f", "1.25", kArgNumber, 0, "1.25"},
        {"l", "-5000000000", kArgNumber, 0, "-5000000000"}, {"l", "0xFF", kArgNumber, 0, "255"},
        {"i", "-2.7 + 0", kArgExpression, 0, "-2"}, {"w", "70000 + 0", kArgExpression, 0, "4464"},
        {"s", "\"a\" + \"b\"", kArgExpression, 0, "ab"}, {"s", "1 + 1", kArgExpression, kErrCannotAssign, ""},
        {"d", "1 / 4", kArgExpression, 0, "0.25"}, {"i", "\"x\"", kArgText, kErrCannotAssign, ""},
        {"i", "\"x", kArgText, kErrBadArgument, ""}, {"i", "", kArgOther, kErrBadArgument, ""},
        {"DECIMAL_PREC", "3", kArgNumber, 0, ""}, {"DECIMAL_PREC", "1 + 2", kArgExpression, kErrCannotAssign, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assign(c.target, c.value, c.kind), c.error) << c.target << " = " << c.value;
        // An empty expected text means only the error code is checked for that case.
        if (c.error == 0 && c.expected[0]) {
            EXPECT_EQ(valueOf(c.target), c.expected) << c.target << " = " << c.value;
        }
    }
    EXPECT_EQ(in.decimalPrecision, 3);
}

TEST_F(Assignment, VariableMatrix) {
    // Sets the sources the matrix reads: d is -2.7, i is 70000, l is 5000000000, s is "hello" and
    // c is "J".
    ASSERT_EQ(assign("d", "-2.7", kArgNumber), 0);
    ASSERT_EQ(assign("i", "70000", kArgNumber), 0);
    ASSERT_EQ(assign("l", "5000000000", kArgNumber), 0);
    ASSERT_EQ(assign("s", "\"hello\"", kArgText), 0);
    ASSERT_EQ(assign("c", "\"J\"", kArgText), 0);
    struct Case {
        const char* target;
        const char* source;
        int error;
        const char* expected;
    };
    // The cases run in order and share state. The Char source replaces only the first letter of s
    // ("hello" to "Jello"), and the next case then reads 'J' back from that. -2.7 into the UInt
    // truncates to -2 and wraps to 2^32 − 2 = 4294967294. A 64-bit source into a 32-bit Int or a
    // Float is refused.
    const Case cases[] = {
        {"w", "i", 0, "4464"},       {"u", "d", 0, "4294967294"}, {"i", "d", 0, "-2"},
        {"i", "l", kErrCannotAssign, ""}, {"s", "c", 0, "Jello"},   {"c", "s", 0, "J"},
        {"f", "l", kErrCannotAssign, ""}, {"w", "u", kErrCannotAssign, ""},
        {"ul", "l", 0, "5000000000"}, {"d", "l", 0, "5e+09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(assign(c.target, c.source, kArgName), c.error) << c.target << " = " << c.source;
        if (c.error == 0) {
            EXPECT_EQ(valueOf(c.target), c.expected) << c.target << " = " << c.source;
        }
    }
    // A pointer assigned another variable points at it.
    ASSERT_EQ(assign("p", "i", kArgName), 0);
    // The pointer's first word is decoded through the interpreter's reference table, not used as
    // an address.
    const Place target = referencedPlace(in, firstWord(find("p")));
    EXPECT_EQ(target.variable, find("i").variable);
    EXPECT_EQ(target.address, find("i").address);
}

TEST_F(Assignment, ArraysImplicitDeclarationAndReadOnly) {
    StatementRecord& r = *in.runRecord;
    std::snprintf(r.args[0], kArgumentCapacity, "arr");
    // Five values go to the four-element arr.
    for (int i = 1; i <= 5; ++i) {
        std::snprintf(r.args[i], kArgumentCapacity, "%d", i * 10);
        r.argKind[i] = kArgNumber;
    }
    r.argc = 6;
    in.errorCode = 0;
    EXPECT_FALSE(stmtAssign(in, r));
    // The first four values are stored before the error: offset 12 is index 3 (3 × 4 bytes), which
    // holds the fourth value, 40.
    EXPECT_EQ(in.errorCode, kErrTooManyValues);
    const Place arr = find("arr");
    EXPECT_EQ(loadValue<std::int32_t>(arr->storage + 12), 40);

    // Two values for the scalar i is refused as a bad argument, not as too many values.
    r.argc = 3;
    std::snprintf(r.args[0], kArgumentCapacity, "i");
    in.errorCode = 0;
    EXPECT_FALSE(stmtAssign(in, r));
    EXPECT_EQ(in.errorCode, kErrBadArgument);

    // Undeclared targets are declared on assignment, newf taking Float from the literal 1.5.
    EXPECT_EQ(assign("newf", "1.5", kArgNumber), 0);
    EXPECT_EQ(find("newf")->typeCode, kTypeFloat);
    EXPECT_EQ(assign("news$", "s", kArgName), 0);
    EXPECT_EQ(find("news$")->typeCode, kTypeString);
    // Index 9 is past arr's four elements.
    EXPECT_EQ(assign("arr[9]", "1", kArgNumber), kErrIndexRange);
    // With implicit declaration off, the same undeclared-name assignment fails as unknown.
    in.implicitDeclare = false;
    EXPECT_EQ(assign("other", "1", kArgNumber), kErrUnknownName);
    find("i")->readOnly = true;
    EXPECT_EQ(assign("i", "1", kArgNumber), kErrConstant);
}

TEST_F(Assignment, OneCharacterNeverReplacesTheTerminator) {
    char name[] = "t[3]";
    // A declared-length text of 3 characters; indexing it addresses single characters.
    ASSERT_NE(createVariable(in, name, kTypeIString, 1), nullptr);
    EXPECT_EQ(assign("t", "\"abc\"", kArgText), 0);
    EXPECT_EQ(assign("t[1]", "\"X\"", kArgText), 0);
    EXPECT_EQ(valueOf("t"), "aXc");
    // Index 3 is the terminator's slot, so it is refused and the text stays "aXc".
    EXPECT_EQ(assign("t[3]", "\"Z\"", kArgText), kErrIndexRange);
    EXPECT_EQ(valueOf("t"), "aXc");
}

}  // namespace
}  // namespace basalt
