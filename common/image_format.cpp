/*
 * Supplies the key builder and the two in-place transforms that the build tool and run-time each
 * call with that same key. Each output byte depends only on its own input byte and its position
 * modulo kKeyLength.
 */
#include "common/image_format.h"

namespace basalt::image {

void buildImageKey(std::array<std::uint8_t, kKeyLength>& key) {
    // Written one byte at a time on purpose; see the header.
    key[0] = 0x5A;
    key[1] = 0xC3;
    key[2] = 0x17;
    key[3] = 0x9E;
    key[4] = 0x2B;
    key[5] = 0xF0;
    key[6] = 0x64;
    key[7] = 0x81;
    key[8] = 0xD7;
    key[9] = 0x3C;
    key[10] = 0xA9;
    key[11] = 0x05;
    key[12] = 0x6E;
    key[13] = 0xB2;
    key[14] = 0x48;
    key[15] = 0x1F;
}

void scrambleImage(std::uint8_t* bytes, std::size_t length, const std::array<std::uint8_t, kKeyLength>& key) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto mixed = static_cast<std::uint8_t>(~(bytes[i] ^ key[i % kKeyLength]));
        bytes[i] = swapBits3And4(mixed);
    }
}

// Applies the steps of scrambleImage in reverse order: undo the bit swap (which is its own
// inverse), invert, then XOR with the same key byte.
void unscrambleImage(std::uint8_t* bytes, std::size_t length, const std::array<std::uint8_t, kKeyLength>& key) {
    for (std::size_t i = 0; i < length; ++i) {
        const auto t = static_cast<std::uint8_t>(~swapBits3And4(bytes[i]));
        bytes[i] = static_cast<std::uint8_t>(t ^ key[i % kKeyLength]);
    }
}

}  // namespace basalt::image
