// The twenty type codes of the language, with the name a declaration writes, the bytes of storage per
// element and the format text printing uses. Handle-like types (MEMORY, FILE, BFILE, USER_0, POINTER) hold
// one native pointer-sized word, so their element size follows the build's word size.
#pragma once

#include <cstdint>

namespace basalt {

enum TypeCode : std::uint8_t {
    kTypeString = 0,
    kTypeChar = 1,
    kTypeInt = 2,
    kTypeFloat = 3,
    kTypeArray = 4,
    kTypeMemory = 5,
    kTypeFile = 6,
    kTypeSystem = 7,
    kTypeLabel = 8,
    kTypeWindow = 9,
    kTypeDialog = 10,
    kTypeBFile = 11,
    kTypeIString = 12,
    kTypeWord = 13,
    kTypeDouble = 14,
    kTypeUser = 15,
    kTypePointer = 16,
    kTypeInt64 = 17,
    kTypeUInt64 = 18,
    kTypeUInt = 19,
};

inline constexpr int kTypeCodeCount = 20;
inline constexpr int kNoResult = 99;  // resultType of a statement that left no value
inline constexpr std::uint32_t kWordSize = sizeof(void*);

struct TypeInfo {
    const char* name;
    std::uint32_t elementSize;
    const char* printFormat;
};

inline constexpr TypeInfo kTypeTable[kTypeCodeCount] = {
    {"STRING", 1, "%s"},
    {"CHAR", 1, "%c"},
    {"INT", 4, "%d "},
    {"FLOAT", 4, "%.2f "},
    {"ARRAY_0", 0, "%%"},
    {"MEMORY", kWordSize, "%p "},
    {"FILE", kWordSize, "%%"},
    {"SYSTEM_0", 0, ""},
    {"LABEL_0", 0, ""},
    {"WINDOW", 0, "%p "},
    {"DIALOG", 0, "%p "},
    {"BFILE", kWordSize, "%p "},
    {"ISTRING", 1, "%s"},
    {"WORD", 2, "%d"},
    {"DOUBLE", 8, "%.2f"},
    {"USER_0", kWordSize, "%p "},
    {"POINTER", kWordSize, "%p "},
    {"INT64", 8, "%I64d "},
    {"UINT64", 8, "%I64u "},
    {"UINT", 4, "%u "},
};

inline const TypeInfo& typeInfo(std::uint8_t code) {
    static constexpr TypeInfo kUnknown{"", 0, ""};
    return code < kTypeCodeCount ? kTypeTable[code] : kUnknown;
}

}  // namespace basalt
