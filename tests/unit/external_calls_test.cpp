// External function calls: which arguments a declared parameter list accepts, and the errors that stop a call
// before the function runs.
#include "statements/system/external_calls.h"

#include <string>
#include <vector>

#include "core/error_codes.h"
#include "statement_fixture.h"
#include "values/subs.h"

namespace basalt::testing {
namespace {

// Declares a set of external functions, including one with sixteen DOUBLE parameters, plus one
// function whose library cannot be loaded. It also declares an INT variable, plain, for the tests
// to pass as an argument.
class ExternalCall : public StatementTest {
  protected:
    void SetUp() override {
        StatementTest::SetUp();
        declareFunction("libc.so.6", "Length|:strlen(s:STRING)", "INT");
        declareFunction("!libc.so.6", "CAbs|:abs(n:INT)", "INT");
        declareFunction("libc.so.6", "Anything|:getpid()", nullptr);
        declareFunction("libc.so.6", "Lower|:tolower(c:CHAR)", "INT");
        declareFunction("libc.so.6", "Sum|:abs(values[]:INT)", "INT");
        declareFunction("libm.so.6", "Split|:frexp(x:DOUBLE, e:POINTER)", "DOUBLE");
        declareFunction("libc.so.6", "Missing|:basalt_not_exported()", "INT");
        // Builds Many with sixteen DOUBLE parameters named d0 to d15.
        std::string many = "Many|:pow(";
        for (int i = 0; i < 16; ++i)
            many += std::string(i ? ", " : "") + "d" + std::to_string(i) + ":DOUBLE";
        declareFunction("libm.so.6", (many + ")").c_str(), "DOUBLE");
        // A library that cannot be loaded fails the declaration but leaves the function declared.
        EXPECT_FALSE(call(stmtDeclareSub, {str("basalt-no-such-library"), {"Gone(n:INT)", kArgOther}}));
        EXPECT_EQ(in.errorCode, kErrLibraryLoad);
        // plain serves both as a scalar given to an array parameter and as the target Split's
        // POINTER parameter writes into.
        plain = declare("plain", kTypeInt);
    }

    // A null returnType leaves out the third argument, which declares a function with no return
    // type.
    void declareFunction(const char* library, const char* header, const char* returnType) {
        std::vector<Arg> args = {str(library), {header, kArgOther}};
        if (returnType) args.push_back({returnType, kArgName});
        EXPECT_TRUE(call(stmtDeclareSub, args)) << header << ": error " << int(in.errorCode);
    }

    // The handler's own success flag is dropped; the error code alone tells the outcome of the
    // call.
    int callExternal(const std::vector<Arg>& args) {
        call(stmtCallExternal, args);
        return in.errorCode;
    }

    Variable* plain = nullptr;
};

TEST_F(ExternalCall, ArgumentsAreCheckedAgainstTheDeclaration) {
    struct Case {
        const char* what;
        std::vector<Arg> args;
        int error;
    };
    // Sixteen FLOAT literals match Many's sixteen parameters in count, so the expected
    // kErrWrongArgCount comes from the size of the argument image.
    std::vector<Arg> tooManyWords = {name("Many")};
    for (int i = 0; i < 16; ++i)
        tooManyWords.push_back(num("1.5"));
    const Case cases[] = {
        {"a text for a STRING parameter", {name("Length"), str("hello")}, kErrNone},
        {"a number for a STRING parameter", {name("Length"), num("5")}, kErrArgKind},
        {"a text for an INT parameter", {name("CAbs"), str("x")}, kErrArgKind},
        {"more arguments than parameters", {name("CAbs"), num("1"), num("2")}, kErrWrongArgCount},
        {"fewer arguments than parameters", {name("CAbs")}, kErrWrongArgCount},
        {"no arguments without parameters", {name("Anything")}, kErrNone},
        {"a number without a declared parameter", {name("Anything"), num("1")}, kErrArgKind},
        {"a number for a CHAR parameter", {name("Lower"), num("65")}, kErrArgKind},
        {"a scalar for an array parameter", {name("Sum"), name("plain")}, kErrWrongType},
        {"a literal for a POINTER parameter", {name("Split"), num("8"), num("3")}, kErrArgKind},
        {"a variable that is no function", {name("plain")}, kErrWrongType},
        {"an entry point the library lacks", {name("Missing")}, kErrEntryPoint},
        {"a library that cannot be loaded", {name("Gone"), num("1")}, kErrLibraryLoad},
        {"an argument image over 30 words", tooManyWords, kErrWrongArgCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callExternal(c.args), c.error) << c.what;
}

TEST_F(ExternalCall, ResultsLandInTheVariableOfTheReturnType) {
    // strlen of "hello" is 5, stored as an INT because Length returns INT.
    ASSERT_EQ(callExternal({name("Length"), str("hello")}), kErrNone);
    EXPECT_EQ(resultType(), kTypeInt);
    EXPECT_EQ(intResult(), 5);
    // An expression argument is evaluated first: 0-12 is -12, and abs gives 12.
    ASSERT_EQ(callExternal({name("CAbs"), expr("0-12")}), kErrNone);
    EXPECT_EQ(intResult(), 12);
    // A FLOAT literal for a DOUBLE parameter passes that double.
    ASSERT_EQ(callExternal({name("Split"), num("6.0"), name("plain")}), kErrNone);
    EXPECT_EQ(resultType(), kTypeDouble);
    // frexp(6.0) returns 0.75 and writes the exponent 3 through the pointer, since 6 = 0.75 * 2^3;
    // that exponent lands in plain.
    EXPECT_EQ(doubleResult(), 0.75);
    EXPECT_EQ(loadValue<std::int32_t>(plain->storage), 3);
    // A function declared without a return type gives no value.
    ASSERT_EQ(callExternal({name("Anything")}), kErrNone);
    EXPECT_EQ(resultType(), kNoResult);
}

}  // namespace
}  // namespace basalt::testing
