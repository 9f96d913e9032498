/*
 * Tests TextBuffer's growth and text operations, then NamedValueList and List. The TextBuffer
 * cases fix its capacity rule: when the text and its terminator no longer fit, capacity becomes
 * length + 101, so 10 bytes give 111, 111 bytes give 212, and "xyz" appended to an empty buffer
 * gives 104.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lists.h"
#include "core/text_buffer.h"

namespace basalt {
namespace {

TEST(TextBuffer, GrowsWithSlackOfOneHundred) {
    TextBuffer b;
    EXPECT_EQ(b.capacity(), 0u);
    EXPECT_EQ(b.text(), nullptr);
    ASSERT_TRUE(b.assign(std::string(10, 'a').c_str()));
    EXPECT_EQ(b.capacity(), 111u);
    ASSERT_TRUE(b.assign(std::string(110, 'b').c_str()));
    // 110 characters plus the terminator exactly fill 111, so no growth; one more forces 111 +
    // 101.
    EXPECT_EQ(b.capacity(), 111u);
    ASSERT_TRUE(b.assign(std::string(111, 'c').c_str()));
    EXPECT_EQ(b.capacity(), 212u);
    EXPECT_EQ(std::string(b.text()), std::string(111, 'c'));
}

TEST(TextBuffer, AppendKeepsOrGrowsStorage) {
    TextBuffer b;
    ASSERT_TRUE(b.assign("0123456789"));
    ASSERT_TRUE(b.append("abcde"));
    // 15 bytes still fit in 111, so append keeps the storage.
    EXPECT_EQ(b.capacity(), 111u);
    EXPECT_STREQ(b.text(), "0123456789abcde");

    TextBuffer empty;
    ASSERT_TRUE(empty.append("xyz"));
    EXPECT_STREQ(empty.text(), "xyz");
    EXPECT_EQ(empty.capacity(), 104u);
    // Appending null succeeds and changes nothing.
    ASSERT_TRUE(empty.append(nullptr));
    EXPECT_STREQ(empty.text(), "xyz");
}

TEST(TextBuffer, AssignNoneAndAssignChar) {
    TextBuffer none;
    // Assigning null to a buffer with no storage leaves text null; on one with storage it gives an
    // empty string and keeps the capacity.
    ASSERT_TRUE(none.assign(static_cast<const char*>(nullptr)));
    EXPECT_EQ(none.text(), nullptr);

    TextBuffer b;
    ASSERT_TRUE(b.assign("hello"));
    ASSERT_TRUE(b.assign(static_cast<const char*>(nullptr)));
    EXPECT_STREQ(b.text(), "");
    EXPECT_EQ(b.capacity(), 106u);

    TextBuffer c;
    ASSERT_TRUE(c.assignChar('Q'));
    // assignChar sizes differently: capacity 4 for one character, not 1 + 101.
    EXPECT_EQ(c.capacity(), 4u);
    EXPECT_STREQ(c.text(), "Q");
}

TEST(TextBuffer, AssignFromOwnTextSurvivesGrowth) {
    TextBuffer b;
    ASSERT_TRUE(b.assign("abc"));
    // The source points into the buffer itself, so append and assign must work when source and
    // destination overlap.
    ASSERT_TRUE(b.append(b.text()));
    EXPECT_STREQ(b.text(), "abcabc");
    ASSERT_TRUE(b.assign(b.text() + 1));
    EXPECT_STREQ(b.text(), "bcabc");
}

TEST(TextBuffer, TailAndTrimRight) {
    TextBuffer b;
    ASSERT_TRUE(b.assign("-abc"));
    // tail(n) skips n bytes; past the end, or on an empty buffer, it gives an empty text, not
    // null.
    EXPECT_STREQ(b.tail(1).text(), "abc");
    EXPECT_STREQ(b.tail(0).text(), "-abc");
    EXPECT_STREQ(b.tail(9).text(), "");
    EXPECT_STREQ(TextBuffer().tail(0).text(), "");

    ASSERT_TRUE(b.assign("text \t \r\n"));
    // trimRight strips trailing spaces, tabs, CR and LF.
    b.trimRight();
    EXPECT_STREQ(b.text(), "text");
    ASSERT_TRUE(b.assign(" \t\v\f\r\n"));
    b.trimRight();
    // An all-whitespace text trims down to empty, VT and FF included.
    EXPECT_STREQ(b.text(), "");
}

TEST(NamedValueList, SetFindAreCaseSensitive) {
    NamedValueList list;
    std::int32_t v = 0;
    EXPECT_FALSE(list.find("A", v));
    ASSERT_TRUE(list.set("WIDTH", 10));
    ASSERT_TRUE(list.set("HEIGHT", 20));
    // Setting an existing name replaces its value rather than adding a second entry.
    ASSERT_TRUE(list.set("WIDTH", 30));
    ASSERT_TRUE(list.find("WIDTH", v));
    EXPECT_EQ(v, 30);
    ASSERT_TRUE(list.find("HEIGHT", v));
    EXPECT_EQ(v, 20);
    EXPECT_FALSE(list.find("width", v));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(List, AllocatesBlocksAndFreesWhenEmptied) {
    // With 10 per block the eleventh push opens a second block, and emptying the list frees every
    // block.
    List list(10);
    int values[11];
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(list.pushBack(&values[i]));
    EXPECT_EQ(list.blockCount(), 1);
    ASSERT_TRUE(list.pushBack(&values[10]));
    EXPECT_EQ(list.blockCount(), 2);
    EXPECT_EQ(list.count(), 11);
    EXPECT_EQ(list.popFront(), &values[0]);
    EXPECT_EQ(list.popBack(), &values[10]);
    EXPECT_EQ(list.front(), &values[1]);
    while (!list.empty())
        list.popBack();
    EXPECT_EQ(list.blockCount(), 0);
    // popFront on an empty list returns null rather than failing.
    EXPECT_EQ(list.popFront(), nullptr);
}

}  // namespace
}  // namespace basalt
