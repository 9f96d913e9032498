// The program image as the build tool writes it and the run-time reads it.
//
// A script travels inside its executable scrambled byte by byte: position i of the image is combined with
// key byte i mod 16, all eight bits are inverted and bits 3 and 4 are swapped. Scrambling and unscrambling
// are each other's inverse; both live here so the build tool and the run-time can never disagree on the key.
//
// The image is stored as resource type 10 (RCDATA) under the name "E5D3A5CE". Its plain text ends with a
// NUL byte; everything before it is the tokenized script.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace basalt::image {

inline constexpr std::uint16_t kImageResourceType = 10;  // RCDATA
inline constexpr const char* kImageResourceName = "E5D3A5CE";
inline constexpr std::size_t kKeyLength = 16;

// Builds the 16 key bytes into `key`. The run-time calls this on its own stack each time it starts, so the
// key never sits in the executable as one contiguous block.
void buildImageKey(std::array<std::uint8_t, kKeyLength>& key);

// Turns plain bytes into image bytes in place (the build tool's half).
void scrambleImage(std::uint8_t* bytes, std::size_t length, const std::array<std::uint8_t, kKeyLength>& key);

// Turns image bytes back into plain text in place (the run-time's half).
void unscrambleImage(std::uint8_t* bytes, std::size_t length, const std::array<std::uint8_t, kKeyLength>& key);

// Swaps the bits of value 0x08 and 0x10.
constexpr std::uint8_t swapBits3And4(std::uint8_t s) {
    return static_cast<std::uint8_t>((s & 0xE7) | ((s >> 1) & 0x08) | ((s & 0x08) << 1));
}

}  // namespace basalt::image
