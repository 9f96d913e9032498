#include "tools/basalt/diagnostics.h"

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

}  // namespace

std::string formatDiagnostic(const Diagnostic& d, std::string_view fileName, std::string_view sourceLine) {
    std::string text;
    text.append(fileName);
    text += ':' + std::to_string(d.line) + ':' + std::to_string(d.column) + ": ";
    text += d.severity == Severity::kError ? "error: " : "warning: ";
    text += d.message;
    text += '\n';
    text.append(sourceLine);
    text += '\n';
    const std::size_t before = d.column > 0 ? std::min<std::size_t>(d.column - 1, sourceLine.size()) : 0;
    for (std::size_t i = 0; i < before; ++i)
        text += sourceLine[i] == '\t' ? '\t' : ' ';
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
        text.append(sourceLine);
        text += '\n';
    }
    return text;
}

}  // namespace basalt_tool
