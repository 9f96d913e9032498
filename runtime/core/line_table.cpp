#include "core/line_table.h"

#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"

namespace basalt {
namespace {

// True when a line (already cut and with leading blanks skipped) is kept in the table.
bool isStored(const char* start) { return *start != '\0' && *start != ';' && *start != '\''; }

}  // namespace

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char* skipBlanks(char* text) {
    if (!text) return nullptr;
    while (isBlank(*text)) ++text;
    return text;
}

const char* skipBlanks(const char* text) {
    if (!text) return nullptr;
    while (isBlank(*text)) ++text;
    return text;
}

bool buildLineTable(Interpreter& in) {
    char* const text = in.programText;
    if (!text) return false;

    // Counting pass: the lines are not cut yet, so a line's content ends at LF, CR LF or the NUL.
    std::uint32_t count = 0;
    for (const char* p = text;;) {
        const char* end = p;
        while (*end != '\0' && *end != '\n') ++end;
        const char* contentEnd = (*end == '\n' && end > p && end[-1] == '\r') ? end - 1 : end;
        const char* start = skipBlanks(p);
        if (start < contentEnd && *start != ';' && *start != '\'') ++count;
        if (*end == '\0') break;
        p = end + 1;
    }
    if (count == 0) return false;

    in.lines.reset(new (std::nothrow) char*[count]());
    in.lineNumbers.reset(new (std::nothrow) std::uint16_t[count]());
    if (!in.lines || !in.lineNumbers) {
        in.lines.reset();
        in.lineNumbers.reset();
        in.errorCode = kErrOutOfMemory;
        return false;
    }

    // Storing pass: cut each line, keep the stored ones, count source lines.
    std::uint32_t stored = 0;
    std::uint32_t source = 0;
    for (char* p = text;;) {
        char* end = p;
        while (*end != '\0' && *end != '\n') ++end;
        const bool last = *end == '\0';
        bool crlf = false;
        if (!last) {
            if (end > p && end[-1] == '\r') {
                end[-1] = '\0';
                crlf = true;
            }
            *end = '\0';
        }
        char* start = skipBlanks(p);
        const bool comment = *start == ';' || *start == '\'';
        if (isStored(start) && stored < count) {
            in.lines[stored] = start;
            in.lineNumbers[stored] = static_cast<std::uint16_t>(source);
            ++stored;
        }
        if (last) break;
        if (comment || crlf) ++source;
        p = end + 1;
    }
    in.lineCount = stored;
    return true;
}

// FIXME: labels are declared once the variable store can resolve names.
bool prepassLabels(Interpreter&) { return true; }

}  // namespace basalt
