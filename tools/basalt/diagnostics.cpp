#include "tools/basalt/diagnostics.h"

#include <algorithm>
#include <charconv>

#include "runtime/core/error_codes.h"

namespace basalt_tool {
namespace {

using namespace basalt;  // the run-time's error numbers; the tool shares the enum, not the code

struct ErrorMeaning {
    ErrorCode number;
    std::string_view meaning;
};

constexpr ErrorMeaning kMeanings[] = {
    {kErrBadArgument,
     "wrong form or count of arguments, a line that is neither a statement, an assignment nor a sub call, "
     "a bad argument"},
    {kErrOutOfMemory, "out of memory while creating a variable"},
    {kErrIndexRange, "index, record number or record beyond the extent of an array or memory block"},
    {kErrDivisionByZero, "division by zero"},
    {kErrAlreadyDeclared, "name already declared"},
    {kErrUnknownName, "unknown name"},
    {kErrCannotAssign, "value and target cannot be assigned or copied"},
    {kErrLabelNotFound, "label or sub not found"},
    {kErrEndOfInput, "end of standard input"},
    {kErrWrongType, "wrong variable type, or not a declared external function"},
    {kErrBadSwitch, "switch text other than \"ON\" or \"OFF\""},
    {kErrTooManyOperators, "too many operators in one group of an expression"},
    {kErrIfWithoutEnd, "IF without ELSE or ENDIF"},
    {kErrUnbalanced, "unbalanced parentheses in a statement line"},
    {kErrNumberExpected, "number expected"},
    {kErrIntegerExpected, "integer expected"},
    {kErrSystemVariable, "system variable cannot be deleted"},
    {kErrUnknownNamedValue, "unknown \"@\" name"},
    {kErrTooManyPartials, "too many partial results in one expression"},
    {kErrStackFull, "control stack full"},
    {kErrReturnWithoutCall, "RETURN without a sub call"},
    {kErrSelectWithoutEnd, "SELECT without END SELECT"},
    {kErrCaseWithoutSelect, "CASE or DEFAULT without a SELECT frame"},
    {kErrEndSelectWithout, "END SELECT without a SELECT frame"},
    {kErrWhileWithoutWend, "WHILE without WEND"},
    {kErrWendWithoutWhile, "WEND without a WHILE frame"},
    {kErrElseWithoutEndif, "ELSE without ENDIF"},
    {kErrIstringLength, "ISTRING declared without a length"},
    {kErrZeroExtent, "array extent 0"},
    {kErrBadPosition, "record number below 1, or negative position or length in a text function"},
    {kErrTypeWithoutEnd, "TYPE without ENDTYPE, or TYPE inside TYPE"},
    {kErrUntilWithoutDo, "UNTIL without a DO frame"},
    {kErrDoWithoutUntil, "DO without UNTIL"},
    {kErrParamsTwice, "sub parameters declared twice"},
    {kErrFileNotOpen, "file not open"},
    {kErrLibraryLoad, "library cannot be loaded"},
    {kErrEntryPoint, "entry point not found in the library"},
    {kErrUnknownType, "unknown type name"},
    {kErrWrongArgCount, "wrong argument count or missing argument"},
    {kErrArgKind, "argument kind not accepted by a declared external parameter"},
    {kErrConstant, "assignment to a constant"},
    {kErrCannotBind, "parameter type cannot be bound"},
    {kErrTooManyValues, "too many values for an array"},
};

constexpr std::string_view kReportLines[] = {"Error\n", "An error has occured\n",
                                             "Line number: ", "Please contact the program vendor\n"};

// Reads a decimal number that fills `text` exactly.
bool readNumber(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 9) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// A line longer than this many bytes is shown as a window of about this width around the column, so a
// diagnostic on a machine-made line of megabytes still fits a terminal.
constexpr std::size_t kShownBytes = 120;
constexpr std::string_view kCutMark = "...";

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// True when `text` is well-formed UTF-8; then the caret counts characters rather than bytes.
bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;  // a byte that cannot start a character
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
        }
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuationByte(text[i + k])) return false;
        }
        i += length;
    }
    return true;
}

// The part of a source line that a diagnostic shows, and the blanks that put a caret under byte `at` of the
// line (0-based; the line's size means just past its end). A short line is shown whole; a long one as a
// window around `at`, marked with "..." where the line goes on, its edges moved off the middle of a UTF-8
// character.
struct LineExcerpt {
    std::string text;
    std::string caretIndent;
};

LineExcerpt excerptLine(std::string_view line, std::size_t at) {
    at = std::min(at, line.size());
    std::size_t begin = 0;
    std::size_t end = line.size();
    if (line.size() > kShownBytes) {
        begin = at > kShownBytes / 2 ? at - kShownBytes / 2 : 0;
        end = std::min(line.size(), begin + kShownBytes);
        begin = end - kShownBytes;
        for (int k = 0; k < 3 && begin > 0 && begin < at && isContinuationByte(line[begin]); ++k)
            ++begin;
        for (int k = 0; k < 3 && end < line.size() && end > at && isContinuationByte(line[end]); ++k)
            --end;
    }
    const std::string_view shown = line.substr(begin, end - begin);
    const bool characters = isUtf8(shown);
    LineExcerpt excerpt;
    if (begin > 0) {
        excerpt.text = kCutMark;
        excerpt.caretIndent.assign(kCutMark.size(), ' ');
    }
    excerpt.text.append(shown);
    if (end < line.size()) excerpt.text.append(kCutMark);
    for (std::size_t i = begin; i < at; ++i) {
        if (line[i] == '\t') {
            excerpt.caretIndent += '\t';
        } else if (!(characters && isContinuationByte(line[i]))) {
            excerpt.caretIndent += ' ';
        }
    }
    return excerpt;
}

}  // namespace

std::string formatDiagnostic(const Diagnostic& d, std::string_view fileName, std::string_view sourceLine) {
    std::string text;
    text.append(fileName);
    text += ':' + std::to_string(d.line) + ':' + std::to_string(d.column) + ": ";
    text += d.severity == Severity::kError ? "error: " : "warning: ";
    text += d.message;
    text += '\n';
    const LineExcerpt excerpt = excerptLine(sourceLine, d.column > 0 ? d.column - 1 : 0);
    text += excerpt.text;
    text += '\n';
    text += excerpt.caretIndent;
    text += "^\n";
    return text;
}

std::optional<RuntimeErrorReport> findRuntimeErrorReport(std::string_view errorOutput) {
    // The report is five lines; work backwards from the end: the number, the vendor line, the line number.
    std::string_view rest = errorOutput;
    if (!rest.ends_with('\n')) return std::nullopt;
    rest.remove_suffix(1);
    const std::size_t numberStart = rest.rfind('\n') + 1;  // npos + 1 == 0
    RuntimeErrorReport report;
    if (!readNumber(rest.substr(numberStart), report.number)) return std::nullopt;
    rest = rest.substr(0, numberStart);
    if (!rest.ends_with(kReportLines[3])) return std::nullopt;
    rest.remove_suffix(kReportLines[3].size());
    if (!rest.ends_with('\n')) return std::nullopt;
    rest.remove_suffix(1);
    const std::size_t lineStart = rest.rfind('\n') + 1;
    const std::string_view lineText = rest.substr(lineStart);
    if (!lineText.starts_with(kReportLines[2]) ||
        !readNumber(lineText.substr(kReportLines[2].size()), report.line)) {
        return std::nullopt;
    }
    rest = rest.substr(0, lineStart);
    const std::string head = std::string(kReportLines[0]) + std::string(kReportLines[1]);
    if (!rest.ends_with(head)) return std::nullopt;
    rest.remove_suffix(head.size());
    if (!rest.empty() && !rest.ends_with('\n')) return std::nullopt;  // the caption starts a line
    return report;
}

std::string_view runtimeErrorMeaning(unsigned number) {
    for (const ErrorMeaning& m : kMeanings) {
        if (static_cast<unsigned>(m.number) == number) return m.meaning;
    }
    return "an error this version of basalt does not know";
}

std::string explainRuntimeError(const RuntimeErrorReport& report, std::string_view fileName,
                                std::string_view sourceLine) {
    std::string text;
    text.append(fileName);
    text += ':' + std::to_string(report.line) + ": error " + std::to_string(report.number) + ": ";
    text.append(runtimeErrorMeaning(report.number));
    text += '\n';
    if (!sourceLine.empty()) {
        text += excerptLine(sourceLine, 0).text;
        text += '\n';
    }
    return text;
}

}  // namespace basalt_tool
