/*
 * Exercises the image scrambler and the resource container that findResource reads. The scrambling
 * tests share the key that buildImageKey fills. They check that unscrambleImage inverts
 * scrambleImage, that a byte's change depends only on its position modulo 16, and that bits 3 and
 * 4 trade places. The container tests use hostWith to append an encoded container to a block of
 * host bytes. They then look resources up through a MemorySource, including in every truncated
 * copy and in many corrupted ones.
 */
#include "common/image_format.h"

#include <gtest/gtest.h>

#include <random>

#include "common/resource_container.h"

namespace basalt::image {
namespace {

// Fills a zeroed array through buildImageKey, so that scrambling and unscrambling in a test see
// the same key.
std::array<std::uint8_t, kKeyLength> theKey() {
    std::array<std::uint8_t, kKeyLength> key{};
    buildImageKey(key);
    return key;
}

TEST(ImageScrambling, RoundTripsEveryByteAtEveryKeyPosition) {
    const auto key = theKey();
    // Byte i holds i / 16, so each of the 256 values appears 16 times in a row and meets every
    // position modulo 16; byte 35, for instance, holds value 2 at position 3.
    std::vector<std::uint8_t> plain(256 * 16);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<std::uint8_t>(i / 16);
    std::vector<std::uint8_t> bytes = plain;
    scrambleImage(bytes.data(), bytes.size(), key);
    // Confirms the scramble changed something before the round trip is trusted.
    EXPECT_NE(bytes, plain);
    unscrambleImage(bytes.data(), bytes.size(), key);
    EXPECT_EQ(bytes, plain);
}

TEST(ImageScrambling, DependsOnPositionModuloSixteen) {
    const auto key = theKey();
    // Seventeen equal bytes: bytes 0 and 16 share a position modulo 16, and bytes 0 and 1 do not.
    std::vector<std::uint8_t> bytes(17, 'A');
    scrambleImage(bytes.data(), bytes.size(), key);
    EXPECT_EQ(bytes[0], bytes[16]);
    EXPECT_NE(bytes[0], bytes[1]);
}

TEST(ImageScrambling, SwapsBitsThreeAndFour) {
    const auto key = theKey();
    std::uint8_t a[1] = {0x40};
    std::uint8_t b[1] = {0x48};  // differs from a in bit 3 only
    // Inputs that differ only in bit 3 (0x08) must come out differing only in bit 4 (0x10), and
    // the reverse below; XOR of the two outputs isolates the bit that moved.
    unscrambleImage(a, 1, key);
    unscrambleImage(b, 1, key);
    EXPECT_EQ(a[0] ^ b[0], 0x10);
    std::uint8_t c[1] = {0x50};  // differs from 0x40 in bit 4 only
    unscrambleImage(c, 1, key);
    std::uint8_t d[1] = {0x40};
    unscrambleImage(d, 1, key);
    EXPECT_EQ(c[0] ^ d[0], 0x08);
}

// Builds hostSize bytes of 0xCC followed by the container, which is encoded with the host size as
// its start, so the offsets it reports count from the start of the whole file.
std::vector<std::uint8_t> hostWith(const std::vector<Resource>& resources, std::size_t hostSize = 100) {
    std::vector<std::uint8_t> file(hostSize, 0xCC);
    const auto container = encodeContainer(resources, file.size());
    // EXPECT_TRUE is used here because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(container.has_value());
    file.insert(file.end(), container->begin(), container->end());
    return file;
}

TEST(ResourceContainer, FindsResourcesByNumberOrCaseInsensitiveText) {
    const std::vector<Resource> resources = {
        {ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"), {1, 2, 3}},
        {ResourceKey::ofText("WAVE"), ResourceKey::ofNumber(7), {9}},
        {ResourceKey::ofNumber(10), ResourceKey::ofText("EMPTY"), {}},
    };
    const auto file = hostWith(resources);
    const MemorySource source(file);
    // Text keys match regardless of case, so the stored E5D3A5CE is found as e5d3a5ce. The first
    // resource's three bytes start at 100, right after the host bytes.
    auto where = findResource(source, ResourceKey::ofNumber(10), ResourceKey::ofText("e5d3a5ce"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->offset, 100u);
    EXPECT_EQ(where->size, 3u);
    where = findResource(source, ResourceKey::ofText("wave"), ResourceKey::ofNumber(7));
    ASSERT_TRUE(where);
    EXPECT_EQ(file[where->offset], 9);
    where = findResource(source, ResourceKey::ofNumber(10), ResourceKey::ofText("empty"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->size, 0u);
    // The text "10" does not match the number 10, and swapping the two keys finds nothing, so both
    // key kind and key order count.
    EXPECT_FALSE(findResource(source, ResourceKey::ofText("10"), ResourceKey::ofText("E5D3A5CE")));
    EXPECT_FALSE(findResource(source, ResourceKey::ofNumber(7), ResourceKey::ofText("WAVE")));
    EXPECT_EQ(containerStart(source), 100u);
}

TEST(ResourceContainer, RefusesBadKeys) {
    // Both are refused: an empty text key and a text key of 256 characters.
    EXPECT_FALSE(encodeContainer({{ResourceKey::ofText(""), ResourceKey::ofNumber(1), {}}}, 0));
    EXPECT_FALSE(
        encodeContainer({{ResourceKey::ofText(std::string(256, 'x')), ResourceKey::ofNumber(1), {}}}, 0));
}

// Every truncation and every single-byte change of the directory and footer either still finds a resource
// inside the file or finds nothing; nothing reads out of bounds (the sanitizers watch).
TEST(ResourceContainer, SurvivesTruncationAndCorruption) {
    const std::vector<Resource> resources = {
        {ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"), {1, 2, 3, 4, 5}},
        {ResourceKey::ofText("DATA"), ResourceKey::ofText("X"), {6, 7}},
    };
    // A 20-byte host keeps the file short enough to try every truncation.
    const auto file = hostWith(resources, 20);
    const auto check = [](const std::vector<std::uint8_t>& bytes) {
        const MemorySource source(bytes);
        const auto where = findResource(source, ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"));
        if (where) {
            EXPECT_LE(where->offset, bytes.size());
            // Compared with bytes.size() - offset rather than offset + size, so that a huge size
            // cannot wrap the sum.
            EXPECT_LE(where->size, bytes.size() - where->offset);
        }
        EXPECT_LE(containerStart(source), bytes.size());
    };
    // Tries every prefix length, from 0 up to one byte short of the whole file.
    for (std::size_t n = 0; n < file.size(); ++n) {
        check(std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    std::mt19937 rng(7);
    // Starts at 20 so that only container bytes change. Eight random values per byte, drawn from a
    // fixed seed, keep the runs repeatable.
    for (std::size_t i = 20; i < file.size(); ++i) {
        for (int trial = 0; trial < 8; ++trial) {
            auto bytes = file;
            bytes[i] = static_cast<std::uint8_t>(rng());
            check(bytes);
        }
    }
    auto absurd = file;
    // Sets the last 16 bytes to 0xFF, the largest value any field read from there can take.
    for (std::size_t i = absurd.size() - 16; i < absurd.size(); ++i)
        absurd[i] = 0xFF;
    check(absurd);
}

}  // namespace
}  // namespace basalt::image
