#include "core/line_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "core/statement_record.h"
#include "statements/core/flow.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr std::uint16_t kLabelSlot = 23;
constexpr std::uint16_t kSubSlot = 56;
// A colon label's name is taken from at most 37 characters (declaring cuts it to 30).
constexpr std::size_t kColonLabelCapacity = 38;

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

bool prepassLabels(Interpreter& in) {
    StatementRecordPtr record(newStatementRecord(in));
    if (!record) return false;

    for (std::uint32_t i = 0; i < in.lineCount; ++i) {
        in.currentLine = i;
        char* const line = in.lines[i];
        if (!line || *line == '\0') continue;

        // The first word: the statement token, or the text up to a blank or "(", or up to its first colon.
        const bool hasToken = static_cast<std::uint8_t>(line[0]) == kStatementTokenLead;
        char* wordEnd = nullptr;
        if (hasToken) {
            wordEnd = line + 1;
            while (wordEnd < line + kTokenLength && *wordEnd != '\0')
                ++wordEnd;
        } else {
            wordEnd = std::strpbrk(line, " \t(");
            if (!wordEnd) {
                char* colon = std::strchr(line, ':');
                if (!colon) continue;
                wordEnd = colon + 1;
            }
        }
        const char savedWordEnd = *wordEnd;
        *wordEnd = '\0';

        std::uint16_t slot = 0;
        const bool labelSlot = hasToken && decodeSlot(line, slot) && (slot == kLabelSlot || slot == kSubSlot);
        const bool colonLabel = !hasToken && wordEnd > line && wordEnd[-1] == ':';
        if (!labelSlot && !colonLabel && !sameName(line, "label") && !sameName(line, "sub")) {
            *wordEnd = savedWordEnd;
            continue;
        }

        char colonName[kColonLabelCapacity];
        char* name = nullptr;
        if (colonLabel) {
            // "name:" declares name; the whole line is emptied, so text after the colon never runs.
            const std::size_t length =
                std::min<std::size_t>(static_cast<std::size_t>(wordEnd - 1 - line), sizeof colonName - 1);
            std::memcpy(colonName, line, length);
            colonName[length] = '\0';
            *wordEnd = savedWordEnd;
            line[0] = '\0';
            name = colonName;
        } else {
            *wordEnd = savedWordEnd;
            name = wordEnd;
        }
        name = skipBlanks(name);
        char* const nameEnd = name + std::strcspn(name, " \t(");
        const char savedNameEnd = *nameEnd;
        *nameEnd = '\0';

        // A label line without a name declares nothing; when such a line runs, it fails there.
        record->restText = name;
        record->argc = 1;
        const bool declared = *name == '\0' || stmtLabel(in, *record);
        *nameEnd = savedNameEnd;
        if (!declared) {
            ++in.currentLine;
            return false;
        }
    }
    return true;
}


}  // namespace basalt
