// The run loop, in process and end to end: raw program images bound into the run-time and run as children.
// Slots 8 to 12, 248 and the like have no statement, so they run as no-ops.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "raw_image.h"
#include "values/type_codes.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

using basalt_test::errorReport;
using basalt_test::token;

// Records the error report instead of showing it.
class ReportingInterpreter : public Interpreter {
  public:
    using Interpreter::Interpreter;
    // Only a nonzero error is recorded; the zero-based source line is turned into the number a
    // printed report shows.
    void reportError() override {
        if (errorCode == 0) return;
        ++reports;
        reportedLine = currentSourceLine() + 1;
        reportedError = errorCode;
    }
    int reports = 0;
    int reportedLine = 0;
    int reportedError = 0;
};

struct RunCase {
    std::string program;
    bool result;
    // 0 also means that reports must stay at zero.
    int line;  // 0: no report
    int error;
};

TEST(RunLoop, RunsLinesUntilTheEndAnErrorOrEnd) {
    const RunCase cases[] = {
        {"", true, 0, 0},
        {"\r\n' only a comment\r\n", true, 0, 0},
        {token(22) + "\r\nbogus\r\n", true, 0, 0},
        {"bogus\r\n", false, 1, kErrBadArgument},
        {"' c\r\n\r\nbogus\r\n", false, 3, kErrBadArgument},
        {"' c\nbogus", false, 2, kErrBadArgument},
        {token(8) + "\n" + token(8) + "\r\nbogus", false, 2, kErrBadArgument},
        {token(9) + " x, (y)\r\n" + token(10) + "\r\n" + token(22) + " 1\r\n", false, 3, kErrBadArgument},
        {"start: bogus\r\n" + token(23) + " Loop\r\n" + token(56) + " Work(a)\r\n" + token(22), true, 0, 0},
        {token(0) + " (a))\r\n", false, 1, kErrUnbalanced},
        {token(8) + "\r\n" + token(249) + "\r\n", false, 2, kErrBadArgument},
        {token(23) + "\r\n", false, 1, kErrBadArgument},
        // A label that clashes with a variable stops the run before any line, without a report.
        {"bogus\r\nSYSTEM_INT0:\r\n", false, 0, kErrBadArgument},
    };
    // Each case gets a fresh interpreter and its own NUL-terminated, writable copy of the text,
    // since a run can change its lines.
    for (const RunCase& c : cases) {
        std::vector<char> text(c.program.begin(), c.program.end());
        text.push_back('\0');
        ReportingInterpreter in;
        in.programText = text.data();
        ASSERT_TRUE(in.initialise());
        EXPECT_EQ(in.run(), c.result) << c.program;
        EXPECT_EQ(in.reports, c.line ? 1 : 0) << c.program;
        EXPECT_EQ(in.reportedLine, c.line) << c.program;
        EXPECT_EQ(in.errorCode, c.error) << c.program;
    }
}

// The label written as "start:" and the one defined by token(56) Work(a, b) each record their own
// line index.
TEST(RunLoop, LabelsPointAtTheirOwnLines) {
    std::string program = "' c\r\n" + token(8) + "\r\nstart:\r\n" + token(56) + " Work(a, b)\r\n";
    std::vector<char> text(program.begin(), program.end());
    text.push_back('\0');
    ReportingInterpreter in;
    in.programText = text.data();
    ASSERT_TRUE(in.initialise());
    ASSERT_TRUE(in.run());
    for (const auto& [name, line] : {std::pair{"start", 1}, std::pair{"work", 2}}) {
        std::string reference = name;
        // resolveVariable is given a writable copy of the name; the lookup finds Work under
        // "work".
        const Place label = resolveVariable(in, reference.data(), nullptr, false);
        ASSERT_TRUE(label) << name;
        EXPECT_EQ(label->typeCode, kTypeLabel);
        EXPECT_EQ(label->lineIndex, line) << name;
    }
    EXPECT_EQ(std::string(in.lines[1]), "") << "a colon label's line is emptied";
}

// run fails before initialise and again with no text, without any report and with the source line
// left at 0.
TEST(RunLoop, RefusesToRunWithoutInitialisationOrText) {
    ReportingInterpreter in;
    char text[] = "bogus";
    in.programText = text;
    EXPECT_FALSE(in.run());
    ASSERT_TRUE(in.initialise());
    in.programText = nullptr;
    EXPECT_FALSE(in.run());
    EXPECT_EQ(in.reports, 0);
    EXPECT_EQ(in.currentSourceLine(), 0);
}

// The label that clashes with a system variable fails the prepass, which leaves the interpreter
// uninitialised; initialising again recreates the system variables and leaves no lines from the
// failed run.
TEST(RunLoop, InitialiseStartsOverAfterAFailedPrepass) {
    char text[] = "SYSTEM_INT0:\r\n";
    ReportingInterpreter in;
    in.programText = text;
    ASSERT_TRUE(in.initialise());
    EXPECT_FALSE(in.run());
    EXPECT_FALSE(in.initialised);
    ASSERT_TRUE(in.initialise());
    EXPECT_NE(in.systemString, nullptr);
    EXPECT_EQ(in.lines, nullptr);
}

// A line budget ends a run that would never end, inside a sub's nested loop too, as quietly as END.
TEST(RunLoop, LineBudgetEndsEndlessRunsQuietly) {
    // An endless program stops after exactly its budget of lines, one that ends first runs all its
    // lines, and a budget of 0 sets no limit and counts nothing; in every case run succeeds with
    // no error.
    struct BudgetCase {
        const char* name;
        std::string program;
        std::uint64_t budget;
        std::uint64_t linesRun;
    };
    const BudgetCase cases[] = {
        {"jump loop", "start:\r\n" + token(13) + " start\r\n", 100, 100},
        {"loop in a sub", "Work\r\n" + token(56) + " Work()\r\nagain:\r\n" + token(13) + " again\r\n", 50,
         50},
        {"enough for the whole run", token(8) + "\r\n" + token(8) + "\r\n", 10, 2},
        {"no budget", token(8) + "\r\n" + token(8) + "\r\n", 0, 0},
    };
    for (const BudgetCase& c : cases) {
        std::vector<char> text(c.program.begin(), c.program.end());
        text.push_back('\0');
        ReportingInterpreter in;
        in.programText = text.data();
        // The budget is set before initialise, which the run then uses.
        in.lineBudget = c.budget;
        ASSERT_TRUE(in.initialise());
        EXPECT_TRUE(in.run()) << c.name;
        EXPECT_EQ(in.reports, 0) << c.name;
        EXPECT_EQ(in.errorCode, 0) << c.name;
        EXPECT_EQ(in.linesRun, c.linesRun) << c.name;
    }
}

// A harness can dispatch through a table of its own.
TEST(RunLoop, DispatchesThroughTheTableItIsGiven) {
    // calls is static so that the lambda captures nothing and can be stored as a handler.
    static int calls = 0;
    CommandTable table = commandTable();
    // Slot 8 is a no-op in the default table, so each of the two lines reaching this handler shows
    // the copy is the table used.
    table.handlers[8] = [](Interpreter&, StatementRecord&) {
        ++calls;
        return true;
    };
    std::string program = token(8) + "\r\n" + token(8) + "\r\n";
    std::vector<char> text(program.begin(), program.end());
    text.push_back('\0');
    ReportingInterpreter in(table);
    in.programText = text.data();
    ASSERT_TRUE(in.initialise());
    EXPECT_TRUE(in.run());
    EXPECT_EQ(calls, 2);
}

using RawImage = basalt_test::RawImageTest;

// As a child process the run-time always exits 0; an error shows only as the report on its output,
// and the label clash stays silent as it does in process.
TEST_F(RawImage, RunsStatementsLabelsAndReportsErrors) {
    struct Case {
        const char* name;
        std::string program;
        std::string output;
    };
    const Case cases[] = {
        {"end", token(22) + "\r\nbogus\r\n", ""},
        {"labels",
         "start: junk\r\n" + token(23) + " Loop1\r\n" + token(56) + " Work(a, b)\r\n" + token(9) +
             " x, (y)\r\n" + token(248) + "\r\n" + token(22) + " 1\r\n",
         errorReport(6, 1)},
        {"clash", "bogus\r\nSYSTEM_INT0:\r\n", ""},
        {"bareword", "' c\r\n\r\nfrobnicate\r\n", errorReport(3, 1)},
        {"unbalanced", token(0) + " (a))\r\n", errorReport(1, 18)},
        {"unfilled", token(11) + " a\r\n" + token(12) + "\r\n" + token(248), ""},
    };
    for (const Case& c : cases) {
        const basalt_test::Outcome o = runText(c.program, c.name);
        EXPECT_EQ(o.exitCode, 0) << c.name;
        EXPECT_EQ(o.output, c.output) << c.name;
    }
}

}  // namespace
}  // namespace basalt
