/*
 * Tests the flat byte image of a record instance, whose members hang as a linked list from a head
 * Variable, and the member-by-member copy between two instances. The fixture builds members on the
 * heads first and second with createVariable and frees both chains after each test. packInstance
 * and unpackInstance each return the position just past the bytes they handled, so a result equal
 * to the buffer's end shows the image was filled or read exactly. copyInstance takes the
 * destination first and the source second.
 */
#include "values/record_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

class RecordImage : public ::testing::Test {
  protected:
    // Every test creates variables through this interpreter, so it must be initialised before any
    // member exists.
    void SetUp() override { ASSERT_TRUE(in.initialise()); }
    void TearDown() override {
        // Only the chains hanging from the heads are released, because the heads are fixture
        // members; clearing next afterwards keeps a head from naming freed variables.
        for (Variable* head : {&first, &second}) {
            if (head->next) in.releaseVariables(head->next, false);
            head->next = nullptr;
        }
    }
    // createVariable is given a writable copy of the name, cut to 31 characters by snprintf.
    Variable* member(Variable& head, const char* name, std::uint8_t type) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", name);
        Variable* v = createVariable(in, buffer, type, 1, &head);
        EXPECT_NE(v, nullptr) << name;
        return v;
    }

    Interpreter in;
    Variable first;
    Variable second;
};

TEST_F(RecordImage, FlatImageIsEveryMemberInOrder) {
    Variable* n = member(first, "n", kTypeInt);
    Variable* s = member(first, "s", kTypeString);
    Variable* d = member(first, "d", kTypeDouble);
    // An INT takes 4 bytes, a STRING 255 and a DOUBLE 8, so the image is 267 bytes with no padding
    // between them.
    EXPECT_EQ(instanceSize(in, &first), 4u + 255u + 8u);

    storeValue<std::int32_t>(n->storage, -7);
    std::strcpy(reinterpret_cast<char*>(s->storage), "text");
    storeValue<double>(d->storage, 2.5);
    std::vector<std::uint8_t> image(instanceSize(in, &first));
    EXPECT_EQ(packInstance(in, image.data(), &first), image.data() + image.size());
    EXPECT_EQ(loadValue<std::int32_t>(image.data()), -7);
    // The text starts at offset 4, directly after the INT.
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data() + 4), "text");

    // Zeroing the numbers before unpacking shows that the values read back come from the image and
    // not from what was left in storage.
    storeValue<std::int32_t>(n->storage, 0);
    storeValue<double>(d->storage, 0);
    EXPECT_EQ(unpackInstance(in, image.data(), &first), image.data() + image.size());
    EXPECT_EQ(loadValue<std::int32_t>(n->storage), -7);
    EXPECT_EQ(loadValue<double>(d->storage), 2.5);
}

// The third members differ (DOUBLE against INT), so a and b are copied and the copy then fails,
// leaving the first two copies in place.
TEST_F(RecordImage, CopyStopsAtTheFirstDifferentType) {
    member(first, "a", kTypeInt);
    member(first, "b", kTypeString);
    member(first, "c", kTypeDouble);
    Variable* a = member(second, "a", kTypeInt);
    Variable* b = member(second, "b", kTypeString);
    member(second, "c", kTypeInt);
    storeValue<std::int32_t>(a->storage, 42);
    std::strcpy(reinterpret_cast<char*>(b->storage), "copied");
    EXPECT_FALSE(copyInstance(in, &first, &second));
    EXPECT_EQ(in.errorCode, kErrCannotAssign);
    EXPECT_EQ(loadValue<std::int32_t>(first.next->storage), 42);
    EXPECT_STREQ(reinterpret_cast<const char*>(first.next->next->storage), "copied");
}

// The destination text holds 3 characters, so of the 200 source bytes only "xxx" arrives.
TEST_F(RecordImage, CopyIntoAShorterTextIsBounded) {
    Variable* shortText = member(first, "t[3]", kTypeIString);
    Variable* longText = member(second, "t", kTypeString);
    std::memset(longText->storage, 'x', 200);
    EXPECT_TRUE(copyInstance(in, &first, &second));
    EXPECT_STREQ(reinterpret_cast<const char*>(shortText->storage), "xxx");
}

}  // namespace
}  // namespace basalt
