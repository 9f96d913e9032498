// The console and desktop statements: argument counts and kinds, and the values they leave where the
// console is not a terminal (as under the test runner) and there is no desktop.
#include "statements/system/console.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error_codes.h"
#include "statement_fixture.h"

namespace basalt::testing {
namespace {

class Console : public StatementTest {
  protected:
    // Returns the error code that call leaves behind, 0 on success, so each case compares a single
    // number.
    int errorOf(Handler handler, const std::vector<Arg>& args) {
        call(handler, args);
        return in.errorCode;
    }
};

TEST_F(Console, ArgumentCountsAndKinds) {
    // m and d let PLAYSOUND be given a memory variable, which it accepts, and a double variable,
    // which is a type error.
    declare("m", kTypeMemory);
    declare("d", kTypeDouble);
    struct Case {
        const char* what;
        Handler handler;
        std::vector<Arg> args;
        int error;
    };
    // An argument of kind kArgOther with empty or blank text stands for an omitted COLOR argument,
    // accepted on either side. MESSAGEBOX fails on count with two arguments but not with four,
    // where the text in fourth place gives kErrNumberExpected instead.
    const Case cases[] = {
        {"CLS", stmtClearScreen, {}, 0},
        {"CLS 1", stmtClearScreen, {num("1")}, kErrWrongArgCount},
        {"LOCATE 1, 1", stmtLocate, {num("1"), num("1")}, 0},
        {"LOCATE 0, 0", stmtLocate, {num("0"), num("0")}, 0},
        {"LOCATE 1", stmtLocate, {num("1")}, kErrWrongArgCount},
        {"LOCATE \"a\", 1", stmtLocate, {str("a"), num("1")}, kErrNumberExpected},
        {"COLOR 14", stmtColor, {num("14")}, 0},
        {"COLOR , 1", stmtColor, {{"", kArgOther}, num("1")}, 0},
        {"COLOR 15, ", stmtColor, {num("15"), {" ", kArgOther}}, 0},
        {"COLOR", stmtColor, {}, kErrWrongArgCount},
        {"COLOR 1, 2, 3", stmtColor, {num("1"), num("2"), num("3")}, kErrWrongArgCount},
        {"COLOR \"red\"", stmtColor, {str("red")}, kErrNumberExpected},
        {"KEYSTATE", stmtKeyState, {}, kErrWrongArgCount},
        {"PLAYSOUND \"\", 0", stmtPlaySound, {str(""), num("0")}, 0},
        {"PLAYSOUND m, 1", stmtPlaySound, {name("m"), num("1")}, 0},
        {"PLAYSOUND d, 1", stmtPlaySound, {name("d"), num("1")}, kErrWrongType},
        {"PLAYSOUND 5, 0", stmtPlaySound, {num("5"), num("0")}, kErrWrongType},
        {"PLAYSOUND \"a\"", stmtPlaySound, {str("a")}, kErrWrongArgCount},
        {"MESSAGEBOX 0, \"a\"", stmtMessageBox, {num("0"), str("a")}, kErrWrongArgCount},
        {"MESSAGEBOX 0, \"a\", \"b\", \"c\"",
         stmtMessageBox,
         {num("0"), str("a"), str("b"), str("c")},
         kErrNumberExpected},
        {"SHELLOPEN", stmtShellOpen, {}, kErrWrongArgCount},
        {"SHELLOPEN 5", stmtShellOpen, {num("5")}, kErrWrongType},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.handler, c.args), c.error) << c.what;
        // Each case that succeeds must leave no result value.
        if (c.error == 0) {
            EXPECT_EQ(resultType(), kNoResult) << c.what << " yields no value";
        }
    }
}

TEST_F(Console, KeyStateIsZeroWithoutAKeyboard) {
    // Without a keyboard, KEYSTATE 65 succeeds and gives int 0.
    ASSERT_EQ(errorOf(stmtKeyState, {num("65")}), 0);
    EXPECT_EQ(intResult(), 0);
    EXPECT_EQ(resultType(), kTypeInt);
}

TEST_F(Console, ShellOpenReportsFailureAsOne) {
    // A missing document, a missing program with an argument, and an empty path each succeed as a
    // statement and return 1.
    for (const std::vector<Arg>& args :
         {std::vector<Arg>{str("/no/such/document.txt")},
          std::vector<Arg>{str("/no/such/program"), str("-x")}, std::vector<Arg>{str("")}}) {
        ASSERT_EQ(errorOf(stmtShellOpen, args), 0) << args[0].text;
        EXPECT_EQ(intResult(), 1) << args[0].text;
        EXPECT_EQ(resultType(), kTypeInt);
    }
}

TEST_F(Console, MessageBoxWritesCaptionAndTextToStandardError) {
    ::testing::internal::CaptureStderr();
    // Without a desktop the box goes to standard error, third argument first, then the second, and
    // the result is 1.
    ASSERT_EQ(errorOf(stmtMessageBox, {num("0"), str("Saved"), str("Notice")}), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Notice\nSaved\n");
    EXPECT_EQ(intResult(), 1) << "OK";
    EXPECT_EQ(resultType(), kTypeInt);
}

}  // namespace
}  // namespace basalt::testing
