// Text helpers shared by the parser, the variable store and the statements: searching script text while
// respecting quotes, brackets and parentheses, and copying into fixed-capacity strings.
//
// Script text quotes with double quotes (no escape character), indexes with square brackets and groups with
// parentheses. A search "outside quotes" skips what stands inside a text literal and, on request, inside
// brackets or parentheses, so that `a[b.c]` has no member point and `f(a, b)` no top-level comma.
#pragma once

#include <cstddef>

namespace basalt {

// First occurrence of `c` in `text` that stands outside double quotes and, when tracked, at bracket and
// parenthesis depth 0; null when there is none. A closing character without its opener makes the depth
// negative, and matches are refused until it is back at 0.
const char* findOutsideQuotes(const char* text, char c, bool trackBrackets, bool trackParentheses);
char* findOutsideQuotes(char* text, char c, bool trackBrackets, bool trackParentheses);

// Copies at most n characters of `source` and ends the destination with a NUL at position n (so it must hold
// n + 1 bytes). n = 0 replaces exactly one character and writes no NUL: with a string width of 1 this changes
// one character inside a string. Negative n copies nothing. Returns the destination, or null for null inputs.
char* boundedCopy(char* destination, const char* source, int n);

// Copies `source` into a buffer of `capacity` bytes, cut to fit, always terminated (capacity must be at
// least 1). The quick form of snprintf("%s") for names and argument texts.
void copyText(char* destination, std::size_t capacity, const char* source);
template <std::size_t N>
void copyText(char (&destination)[N], const char* source) {
    copyText(destination, N, source);
}

}  // namespace basalt
