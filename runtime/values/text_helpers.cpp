/*
 * Searches script text for a character outside quotes (and, on request, outside brackets and
 * parentheses) and copies text into bounded buffers. The char* search forwards to the const one,
 * so both follow one rule.
 */
#include "values/text_helpers.h"

#include <cstring>

namespace basalt {

const char* findOutsideQuotes(const char* text, char c, bool trackBrackets, bool trackParentheses) {
    if (!text) return nullptr;
    bool inQuote = false;
    int brackets = 0;
    int parentheses = 0;
    for (const char* p = text; *p; ++p) {
        // The match test comes before the quote and depth bookkeeping, so a character equal to c
        // never toggles the quote state or changes a depth.
        if (*p == c) {
            if (!inQuote && (!trackBrackets || brackets == 0) && (!trackParentheses || parentheses == 0))
                return p;
            continue;
        }
        if (*p == '"') {
            inQuote = !inQuote;
        } else if (!inQuote) {
            if (trackBrackets && *p == '[') ++brackets;
            if (trackBrackets && *p == ']') --brackets;
            if (trackParentheses && *p == '(') ++parentheses;
            if (trackParentheses && *p == ')') --parentheses;
        }
    }
    return nullptr;
}

char* findOutsideQuotes(char* text, char c, bool trackBrackets, bool trackParentheses) {
    return const_cast<char*>(
        findOutsideQuotes(static_cast<const char*>(text), c, trackBrackets, trackParentheses));
}

char* boundedCopy(char* destination, const char* source, int n) {
    if (!destination || !source) return nullptr;
    if (n < 0) return destination;
    if (n == 0) {
        destination[0] = source[0];
        return destination;
    }
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(n) && source[length] != '\0')
        ++length;
    std::memmove(destination, source, length);
    destination[length] = '\0';
    // The second NUL lands at n even when the source is shorter. For example, source "a" with n 4
    // gets a NUL at 1 and at 4, and bytes 2 and 3 keep their old contents.
    destination[n] = '\0';
    return destination;
}

void copyText(char* destination, std::size_t capacity, const char* source) {
    std::size_t n = 0;
    if (source) {
        // n + 1 < capacity keeps one byte for the NUL, so capacity 4 with "hello" copies "hel". A
        // null source leaves an empty string.
        while (n + 1 < capacity && source[n] != '\0')
            ++n;
        std::memcpy(destination, source, n);
    }
    destination[n] = '\0';
}

}  // namespace basalt
