// Text helpers shared by the statements: finding characters in script text while respecting its quoting.
//
// Script text quotes with double quotes (no escape character), indexes with square brackets and groups with
// parentheses. A search "outside quotes" skips what stands inside a text literal and, on request, inside
// brackets or parentheses, so that `a[b.c]` has no member point and `f(a, b)` no top-level comma.
#pragma once

namespace basalt {

// First occurrence of `c` that stands outside double quotes and, when tracked, at bracket and parenthesis
// depth 0; null when there is none. An unmatched closing bracket or parenthesis drives its depth below 0,
// and matches are refused until the depth is back at 0.
char* findOutsideQuotes(char* text, char c, bool trackBrackets, bool trackParentheses);
const char* findOutsideQuotes(const char* text, char c, bool trackBrackets, bool trackParentheses);

}  // namespace basalt
