// Reading and writing the value a variable's cursor addresses.
//
// Storage is raw bytes, so every access goes through memcpy (no alignment assumptions) and every text read
// is bounded by the end of the storage, never only by a NUL that might be missing.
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

// The text a STRING variable addresses, up to its NUL and never past the end of its storage.
std::string_view variableText(const Variable& v);

// The first storage word of a variable (pointer-sized for the handle-like types, 32 bits for a system
// variable), 0 when it has none.
std::uint64_t firstWord(const Variable& v);

// The numeric value of a variable as expressions read it: CHAR signed, WORD and UINT unsigned, INT64 and
// UINT64 as signed 64 bits, a system variable (DECIMAL_PREC) its word as signed 32 bits, every other type
// its first storage word read as unsigned.
double variableNumber(const Variable& v);

// True for the types whose values are numbers.
bool isNumericType(std::uint8_t typeCode);

}  // namespace basalt
