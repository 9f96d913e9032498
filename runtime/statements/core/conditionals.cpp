// Conditionals find their partner lines by scanning forward at run time. A one-line IF carries the THEN
// and ELSE markers (the tokens of slots 218 and 55) inside its own line; it opens no block, so block scans
// count only IF lines without a THEN marker. SELECT keeps a frame (END SELECT line, marker) on the control
// stack while the chosen branch runs; the next CASE or DEFAULT line reached, or END SELECT, removes it.
#include "statements/core/conditionals.h"

#include <cstring>
#include <string>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "statements/core/block_scan.h"
#include "values/evaluator.h"

namespace basalt {
namespace {

constexpr int kSlotIf = 6;
constexpr int kSlotEndIf = 7;
constexpr int kSlotSelect = 41;
constexpr int kSlotCase = 42;
constexpr int kSlotEndSelect = 43;
constexpr int kSlotDefault = 52;
constexpr int kSlotElse = 55;
constexpr const char* kThenMarker = "\xFF\xED\xEA";
constexpr const char* kElseMarker = "\xFF\xE3\xE7";
constexpr std::size_t kMarkerLength = 3;
constexpr std::size_t kExpressionCapacity = 1024;

// IF with the markers in its line: evaluate, then parse and run the chosen part as a statement of its own.
bool runOneLineIf(Interpreter& in, StatementRecord& record) {
    std::string condition = record.argc > 0 ? record.args[0] : "";
    const std::size_t cut = condition.find(kThenMarker);
    if (cut != std::string::npos) condition.resize(cut);
    const double value = evaluateExpression(in, condition.c_str());
    if (in.errorCode != 0) return false;

    // The nested statement is parsed from a private copy, so the program line itself never changes.
    std::string line = record.restText ? record.restText : "";
    const std::size_t thenAt = line.find(kThenMarker);
    const std::size_t elseAt =
        line.find(kElseMarker, thenAt == std::string::npos ? 0 : thenAt + kMarkerLength);
    std::size_t start = 0;
    if (value != 0.0) {
        start = thenAt + kMarkerLength;
        if (elseAt != std::string::npos) line.resize(elseAt);
    } else {
        if (elseAt == std::string::npos) return true;
        start = elseAt + kMarkerLength;
    }
    char* nested = line.data() + start;
    while (*nested == ' ' || *nested == '\t')
        ++nested;
    if (*nested == '\0') return true;
    if (parseLine(in, record, nested)) return false;
    return dispatch(in, record);
}

}  // namespace

// IF condition [THEN statement [ELSE statement]]
// Block form: a false condition continues after the matching ELSE or ENDIF.
bool stmtIf(Interpreter& in, StatementRecord& record) {
    if (record.restText && std::strstr(record.restText, kThenMarker)) return runOneLineIf(in, record);
    const double condition = evaluateExpression(in, record.argc > 0 ? record.args[0] : "");
    if (in.errorCode != 0) return false;
    if (condition != 0.0) return true;
    int depth = 1;
    for (std::uint32_t j = in.currentLine + 1; j < in.lineCount; ++j) {
        const int slot = slotOfLine(in, j);
        if (slot == kSlotIf && !lineHasThenMarker(in, j)) {
            ++depth;
        } else if (slot == kSlotEndIf) {
            --depth;
        } else if (slot == kSlotElse && depth == 1) {
            depth = 0;
        }
        if (depth == 0) {
            in.currentLine = j;
            return true;
        }
    }
    return raiseError(in, kErrIfWithoutEnd);
}

// ELSE, reached by running the IF body: continue after the matching ENDIF.
bool stmtElse(Interpreter& in, StatementRecord&) {
    int depth = 1;
    for (std::uint32_t j = in.currentLine + 1; j < in.lineCount; ++j) {
        const int slot = slotOfLine(in, j);
        if (slot == kSlotEndIf) {
            if (--depth == 0) {
                in.currentLine = j;
                return true;
            }
        } else if (slot == kSlotIf && !lineHasThenMarker(in, j)) {
            ++depth;
        }
    }
    return raiseError(in, kErrElseWithoutEndif);
}

// SELECT selector
// Tests "selector = value" for each CASE line in order (the selector is evaluated anew each time) and runs
// the body after the first match; consecutive CASE lines share the body that follows them, but a DEFAULT
// after them does not (a matching CASE with nothing before the DEFAULT runs nothing). With no match the
// DEFAULT body runs, wherever DEFAULT stands.
bool stmtSelect(Interpreter& in, StatementRecord& record) {
    const auto end = findBlockEnd(in, in.currentLine, kSlotSelect, kSlotEndSelect);
    if (!end) return raiseError(in, kErrSelectWithoutEnd);
    if (!in.pushControl(static_cast<std::int32_t>(*end)) || !in.pushControl(kFrameSelect)) {
        return raiseError(in, kErrStackFull);
    }
    const char* selector = record.argc > 0 ? record.args[0] : "";
    int depth = 0;
    std::uint32_t defaultLine = 0;
    bool haveDefault = false;
    double matched = 0.0;
    for (std::uint32_t j = in.currentLine + 1; j < *end; ++j) {
        const int slot = slotOfLine(in, j);
        if (slot == kSlotSelect && matched == 0.0) {
            ++depth;
        } else if (slot == kSlotEndSelect) {
            if (depth > 0) --depth;
        } else if (slot == kSlotCase && depth == 0 && matched == 0.0) {
            const char* value = in.lines[j] + kMarkerLength;
            char comparison[kExpressionCapacity];
            const int n = std::snprintf(comparison, sizeof comparison, "%s=%s", selector, value);
            if (n < 0 || static_cast<std::size_t>(n) >= sizeof comparison)
                return raiseError(in, kErrBadArgument);
            matched = evaluateExpression(in, comparison);
            if (in.errorCode != 0) return false;
        } else if (slot == kSlotDefault && depth == 0 && matched == 0.0) {
            defaultLine = j;
            haveDefault = true;
        } else if (slot != kSlotCase && matched != 0.0 && depth == 0) {
            // The first line after the matching CASE (and any CASE lines next to it, which share its body)
            // starts the body. A DEFAULT there ends an empty body: it runs as the end of the branch and
            // leaves the block.
            in.currentLine = j - 1;
            return true;
        }
    }
    if (matched == 0.0 && haveDefault) in.currentLine = defaultLine;
    return true;
}

// CASE value | DEFAULT, reached at the end of a branch body: leave the block after END SELECT.
bool stmtCase(Interpreter& in, StatementRecord&) {
    if (in.popControl() != kFrameSelect) return raiseError(in, kErrCaseWithoutSelect);
    in.currentLine = static_cast<std::uint32_t>(in.popControl());
    return true;
}

// END SELECT
bool stmtEndSelect(Interpreter& in, StatementRecord&) {
    if (in.popControl() != kFrameSelect) return raiseError(in, kErrEndSelectWithout);
    in.popControl();
    return true;
}

}  // namespace basalt
