/*
 * Tests the tool's diagnostic text. formatDiagnostic writes "file:line:column: severity: message",
 * the source line and a caret line. findRuntimeErrorReport recognises the run-time's five-line
 * report only at the end of captured output, and explainRuntimeError with runtimeErrorMeaning
 * turns its line and number into an explanation that quotes the source. caretPosition reads the
 * caret offset back from formatted text for the long-line and UTF-8 cases.
 */
#include "tools/basalt/diagnostics.h"

#include <gtest/gtest.h>

namespace basalt_tool {
namespace {

TEST(Diagnostics, FormatShowsTheLineAndACaretUnderTheColumn) {
    // Tabs before the column are copied into the caret line so the caret lines up under tabbed
    // source; column 6 gives a tab and four spaces.
    EXPECT_EQ(formatDiagnostic({Severity::kError, 3, 6, "bad thing"}, "dir/a.bas", "\tx = @@999"),
              "dir/a.bas:3:6: error: bad thing\n\tx = @@999\n\t    ^\n");
    EXPECT_EQ(formatDiagnostic({Severity::kWarning, 1, 1, "doubt"}, "a.bas", "PRINT"),
              "a.bas:1:1: warning: doubt\nPRINT\n^\n");
    // A column just past the end of the line (a missing part) puts the caret after the last byte.
    EXPECT_EQ(formatDiagnostic({Severity::kError, 1, 3, "IF needs a condition"}, "a.bas", "IF"),
              "a.bas:1:3: error: IF needs a condition\nIF\n  ^\n");
}

// The caret line's position under the shown source line of a formatted diagnostic.
std::size_t caretPosition(const std::string& formatted, std::string& shown) {
    // Skips the heading line to reach the shown line, then skips that to reach the caret line.
    const std::size_t shownStart = formatted.find('\n') + 1;
    const std::size_t caretStart = formatted.find('\n', shownStart) + 1;
    shown = formatted.substr(shownStart, caretStart - 1 - shownStart);
    // The caret line is spaces followed by "^\n", so its length minus 2 is the caret's offset; "
    // ^\n" gives 2.
    return formatted.size() - 2 - caretStart;  // the caret line ends in "^\n"
}

TEST(Diagnostics, ALongLineIsShownAsAWindowWithTheCaretUnderTheColumn) {
    // A machine-made line of 50 MB: the diagnostic shows at most 120 bytes of it and "..." marks.
    constexpr std::size_t kSize = 50'000'000;
    std::string line(kSize, 'x');
    struct Case {
        std::size_t column;
        bool cutBefore;
        bool cutAfter;
    };
    // The window reaches about 60 bytes each side: column 61 still shows the line's start and
    // kSize - 59 its end, so these get no leading or trailing "..." respectively.
    const Case kCases[] = {{1, false, true},          {61, false, true},    {25'000'000, true, true},
                           {kSize - 59, true, false}, {kSize, true, false}, {kSize + 1, true, false}};
    for (const Case& c : kCases) {
        // A '!' marks the column so the caret can be checked against it; resetting it afterwards
        // keeps each case to its own mark.
        if (c.column <= kSize) line[c.column - 1] = '!';
        const std::string text = formatDiagnostic(
            {Severity::kError, 2, static_cast<std::uint32_t>(c.column), "too long"}, "a.bas", line);
        if (c.column <= kSize) line[c.column - 1] = 'x';
        ASSERT_LT(text.size(), 300u) << "column " << c.column;
        std::string shown;
        const std::size_t caret = caretPosition(text, shown);
        // 126 allows 120 bytes of source plus two 3-byte "..." marks.
        EXPECT_LE(shown.size(), 126u) << "column " << c.column;
        EXPECT_EQ(shown.starts_with("..."), c.cutBefore) << "column " << c.column;
        EXPECT_EQ(shown.ends_with("..."), c.cutAfter) << "column " << c.column;
        if (c.column <= kSize) {
            ASSERT_LT(caret, shown.size()) << "column " << c.column;
            EXPECT_EQ(shown[caret], '!') << "column " << c.column << ": " << shown;
        } else {
            // Past the end the caret sits just after the shown text.
            EXPECT_EQ(caret, shown.size()) << "past the end";
        }
    }
}

TEST(Diagnostics, CaretCountsCharactersOfUtf8Text) {
    struct Case {
        std::string line;
        std::uint32_t column;  // of the ';', in bytes
        std::string caretLine;
    };
    const Case kCases[] = {
        {"PRINT \"\xC3\xA9\"; x", 11, std::string(9, ' ') + "^"},       // UTF-8: two bytes, one character
        {"PRINT \"\xE9\"; x", 10, std::string(9, ' ') + "^"},           // Latin-1: one byte each
        {"PRINT \"\xC3\xA9\xE9\"; x", 12, std::string(11, ' ') + "^"},  // neither: bytes
    };
    for (const Case& c : kCases) {
        const std::string text = formatDiagnostic({Severity::kWarning, 1, c.column, "w"}, "a.bas", c.line);
        // The shown line keeps the original bytes; only the caret position depends on the
        // encoding.
        EXPECT_EQ(text, "a.bas:1:" + std::to_string(c.column) + ": warning: w\n" + c.line + "\n" +
                            c.caretLine + "\n");
    }
    // A window edge never splits a character: 100 two-byte characters, "x;", 300 more, so that both edges
    // of the window around the ';' first fall on the second byte of a character.
    std::string accents;
    // Column 202 is the ';' at byte 201, after 100 two-byte characters and the 'x'.
    for (int i = 0; i < 400; ++i)
        accents += i == 100 ? std::string("x;") : std::string("\xC3\xA9");
    const std::string text = formatDiagnostic({Severity::kError, 1, 202, "e"}, "a.bas", accents);
    std::string shown;
    const std::size_t caret = caretPosition(text, shown);
    ASSERT_TRUE(shown.starts_with("...") && shown.ends_with("...")) << shown;
    const std::string body = shown.substr(3, shown.size() - 6);
    // Both window edges were moved to character boundaries, so the body starts and ends with a
    // whole two-byte character.
    EXPECT_TRUE(body.starts_with("\xC3\xA9") && body.ends_with("\xC3\xA9")) << shown;
    // The count starts at 3 for the leading "..." and adds one for each byte that is not a UTF-8
    // continuation byte (10xxxxxx), giving the characters before ';'.
    std::size_t charactersBefore = 3;
    for (std::size_t i = 0; i < body.find(';'); ++i)
        charactersBefore += (static_cast<unsigned char>(body[i]) & 0xC0) != 0x80;
    EXPECT_EQ(caret, charactersBefore) << shown;
}

TEST(Diagnostics, RunTimeReportIsFoundOnlyAtTheEnd) {
    const std::string report =
        "Error\nAn error has occured\nLine number: 12\nPlease contact the program vendor\n56\n";
    const auto found = findRuntimeErrorReport(report);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, 12u);
    EXPECT_EQ(found->number, 56u);
    // Output the program printed before its report does not hide the report.
    const auto afterOutput = findRuntimeErrorReport("some earlier text\n" + report);
    ASSERT_TRUE(afterOutput);
    EXPECT_EQ(afterOutput->line, 12u);

    // Each text differs from a report in one way: cut short, followed by more text, caption
    // mid-line, a non-numeric number, an empty line number, or changed wording.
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
    // With an empty source line, only the heading line is printed.
    EXPECT_EQ(explainRuntimeError({9, 8}, "a.bas", ""), "a.bas:9: error 8: division by zero\n");
    // A long source line is cut to 120 bytes, the 12 bytes of "x = 1 / 0 + " plus 108 digits, and
    // ends in "...".
    EXPECT_EQ(explainRuntimeError({2, 8}, "a.bas", "x = 1 / 0 + " + std::string(50'000'000, '1')),
              "a.bas:2: error 8: division by zero\nx = 1 / 0 + " + std::string(108, '1') + "...\n");
    EXPECT_EQ(runtimeErrorMeaning(24), "unknown \"@\" name");
    EXPECT_EQ(runtimeErrorMeaning(65), "too many values for an array");
    // An unknown number, 3 here, gets a fixed fallback text rather than an empty one.
    EXPECT_EQ(runtimeErrorMeaning(3), "an error this version of basalt does not know");
}

}  // namespace
}  // namespace basalt_tool
