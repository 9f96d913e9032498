#include "values/text_helpers.h"

namespace basalt {

const char* findOutsideQuotes(const char* text, char c, bool trackBrackets, bool trackParentheses) {
    if (!text) return nullptr;
    bool inQuote = false;
    int brackets = 0;
    int parentheses = 0;
    for (const char* p = text; *p != '\0'; ++p) {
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

}  // namespace basalt
