// Reading and writing the value a place addresses.
//
// Storage is raw bytes, so every access goes through memcpy (no alignment assumptions) and every text read
// is bounded by the width of its place, never only by a NUL that might be missing.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "values/variable.h"

namespace basalt {

template <typename T>
T loadValue(const std::uint8_t* address) {
    T value{};
    if (address) std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename T>
void storeValue(std::uint8_t* address, T value) {
    if (address) std::memcpy(address, &value, sizeof value);
}

// The text at `text` up to its NUL, never past `size` bytes (a text need not hold a NUL within them).
std::string_view textWithin(const char* text, std::size_t size);

// The text a STRING place addresses, up to its NUL and never past the place's width.
std::string_view placeText(const Place& place);

// The first storage word of the addressed element (pointer-sized for the handle-like types, 32 bits for a
// system variable), 0 when there is none.
std::uint64_t firstWord(const Place& place);

// The numeric value at a place as expressions read it: CHAR signed, WORD and UINT unsigned, INT64 and
// UINT64 as signed 64 bits, a system variable (DECIMAL_PREC) its word as signed 32 bits, every other type
// its first storage word read as unsigned.
double placeNumber(const Place& place);

// Stores a text at a STRING place, cut to the place's width with its NUL; at a single character (a place
// with `oneCharacter`) the first character of the text alone. False when the place has no room: no width,
// or a single character that is its text's terminator.
bool storePlaceText(const Place& place, std::string_view text);

// True for the types whose values are numbers.
bool isNumericType(std::uint8_t typeCode);

}  // namespace basalt
