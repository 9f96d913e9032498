// Diagnostics: what the build tool tells the author, at build time and after a failed run.
//
// A build diagnostic names a source position and is printed in the form editors and terminals understand,
// `FILE:LINE:COL: error: message` (or `warning:`), followed by the source line and a caret under the
// column. Any error stops the build before anything is written; warnings never do.
//
// After a run, the run-time's own error report says only a line number and an error number. `basalt run`
// recognises that report at the end of the program's standard error and explains it with a line of the
// same form, `FILE:LINE: error N: meaning`, and the source line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basalt_tool {

enum class Severity : std::uint8_t { kError, kWarning };

struct Diagnostic {
    Severity severity = Severity::kError;
    std::uint32_t line = 0;    // counting from 1
    std::uint32_t column = 0;  // byte column in the source line, counting from 1
    std::string message;
};

// The diagnostic, the source line and the caret line, each ended by a newline. Tabs before the column are
// kept in the caret line, and a line of well-formed UTF-8 gets one blank per character, so the caret lands
// under the right character. A line longer than 120 bytes is shown as a window of 120 bytes around the
// column, with "..." where the line goes on.
std::string formatDiagnostic(const Diagnostic& d, std::string_view fileName, std::string_view sourceLine);

// The run-time's error report: `Error`, `An error has occured`, `Line number: N`,
// `Please contact the program vendor` and the error number, one per line.
struct RuntimeErrorReport {
    unsigned line = 0;
    unsigned number = 0;
};

// The report that ends `errorOutput`, if it ends with one.
std::optional<RuntimeErrorReport> findRuntimeErrorReport(std::string_view errorOutput);

// What a run-time error number means, in the author's terms; a neutral text for unknown numbers.
std::string_view runtimeErrorMeaning(unsigned number);

// `FILE:LINE: error N: meaning` and the source line (when the line exists; its first 120 bytes and "..."
// when it is longer), each ended by a newline.
std::string explainRuntimeError(const RuntimeErrorReport& report, std::string_view fileName,
                                std::string_view sourceLine);

}  // namespace basalt_tool
