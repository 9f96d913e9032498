#include "tools/basalt/diagnostics.h"

#include <gtest/gtest.h>

namespace basalt_tool {
namespace {

TEST(Diagnostics, FormatShowsTheLineAndACaretUnderTheColumn) {
    EXPECT_EQ(formatDiagnostic({Severity::kError, 3, 6, "bad thing"}, "dir/a.bas", "\tx = @@999"),
              "dir/a.bas:3:6: error: bad thing\n\tx = @@999\n\t    ^\n");
    EXPECT_EQ(formatDiagnostic({Severity::kWarning, 1, 1, "doubt"}, "a.bas", "PRINT"),
              "a.bas:1:1: warning: doubt\nPRINT\n^\n");
    // A column just past the end of the line (a missing part) puts the caret after the last byte.
    EXPECT_EQ(formatDiagnostic({Severity::kError, 1, 3, "IF needs a condition"}, "a.bas", "IF"),
              "a.bas:1:3: error: IF needs a condition\nIF\n  ^\n");
}

TEST(Diagnostics, RunTimeReportIsFoundOnlyAtTheEnd) {
    const std::string report =
        "Error\nAn error has occured\nLine number: 12\nPlease contact the program vendor\n56\n";
    const auto found = findRuntimeErrorReport(report);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, 12u);
    EXPECT_EQ(found->number, 56u);
    const auto afterOutput = findRuntimeErrorReport("some earlier text\n" + report);
    ASSERT_TRUE(afterOutput);
    EXPECT_EQ(afterOutput->line, 12u);

    const std::string notReports[] = {
        "",
        report.substr(0, report.size() - 1),  // cut short
        report + "more\n",                    // not the end
        "xx" + report,                        // caption not at a line start
        "Error\nAn error has occured\nLine number: 1\nPlease contact the program vendor\nE\n",
        "Error\nAn error has occured\nLine number: \nPlease contact the program vendor\n1\n",
        "Error\nAn error occurred\nLine number: 1\nPlease contact the program vendor\n1\n",
    };
    for (const std::string& text : notReports)
        EXPECT_FALSE(findRuntimeErrorReport(text)) << text;
}

TEST(Diagnostics, RunTimeErrorIsExplainedWithTheSourceLine) {
    EXPECT_EQ(explainRuntimeError({3, 1}, "a.bas", "Frobnicate"),
              "a.bas:3: error 1: wrong form or count of arguments, a line that is neither a statement, an "
              "assignment nor a sub call, a bad argument\nFrobnicate\n");
    EXPECT_EQ(explainRuntimeError({9, 8}, "a.bas", ""), "a.bas:9: error 8: division by zero\n");
    EXPECT_EQ(runtimeErrorMeaning(24), "unknown \"@\" name");
    EXPECT_EQ(runtimeErrorMeaning(65), "too many values for an array");
    EXPECT_EQ(runtimeErrorMeaning(3), "an error this version of basalt does not know");
}

}  // namespace
}  // namespace basalt_tool
