/*
 * Checks two text helpers against tables of expected results. findOutsideQuotes returns a pointer
 * to the first wanted character outside double quotes, and can also skip bracket or parenthesis
 * groups. boundedCopy copies at most a given count and returns its destination. It returns null
 * for a null destination or source, and leaves the destination as it was for a negative count.
 */
#include "values/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace basalt {
namespace {

TEST(FindOutsideQuotes, RespectsQuotesBracketsAndParentheses) {
    struct Case {
        const char* text;
        char c;
        bool brackets, parentheses;
        int position;  // -1: not found
    };
    const Case cases[] = {
        {"a(b", '(', false, false, 1},       {"\"(\" x", '(', false, false, -1},
        {"a[b.c].d", '.', true, false, 6},   {"a[b.c].d", '.', false, false, 3},
        {"f(a, b), c", ',', false, true, 7}, {"f(a, b), c", ',', false, false, 3},
        {"a], b", ',', true, false, -1},     {"", 'x', false, false, -1},
    };
    for (const Case& c : cases) {
        const char* found = findOutsideQuotes(c.text, c.c, c.brackets, c.parentheses);
        // A null result becomes -1, so a miss and a found offset compare in the same column.
        EXPECT_EQ(found ? static_cast<int>(found - c.text) : -1, c.position) << c.text << " for " << c.c;
    }
}

TEST(BoundedCopy, CopiesAtMostNAndTerminates) {
    char d[8];
    std::memset(d, 'z', sizeof d);
    EXPECT_EQ(boundedCopy(d, "abcdef", 4), d);
    EXPECT_STREQ(d, "abcd");

    char one[] = "hello";
    boundedCopy(one, "J", 0);
    EXPECT_STREQ(one, "Jello");

    char keep[] = "same";
    boundedCopy(keep, "xx", -1);
    EXPECT_STREQ(keep, "same");
    EXPECT_EQ(boundedCopy(nullptr, "a", 1), nullptr);
    EXPECT_EQ(boundedCopy(keep, nullptr, 1), nullptr);
}

}  // namespace
}  // namespace basalt
