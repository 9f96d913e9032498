// The Variable record: a named, typed value with its own storage, linked into a chain.
//
// Every value a script names lives in one of these. Chains are doubly linked through prev/next and searched
// by walking; the global chain always begins with the three records embedded in the Interpreter
// (SYSTEM_STDOUT0, SYSTEM_STDIN0, DECIMAL_PREC), which are marked static and never freed. `data` is a cursor:
// each lookup points it at the addressed element (and, for texts, sets `width`), so an indexed reference
// selects its element only until the next lookup of the same variable.
//
// Storage is a zero-filled heap block of `count` bytes' worth of elements (`count` elements of the type's
// element size, or `count` bytes for texts); `count` 0 means the record owns none. A by-reference record
// points into another variable's storage and never frees it.
#pragma once

#include <cstdint>

namespace basalt {

inline constexpr int kNameCapacity = 32;  // 30 characters, the NUL, one spare
inline constexpr int kMaxNameLength = 30;
inline constexpr int kLibraryNameCapacity = 80;
inline constexpr int kStringCapacity = 255;  // a plain STRING: 254 characters and the NUL

struct Variable {
    char name[kNameCapacity] = {};
    Variable* prev = nullptr;
    Variable* next = nullptr;
    Variable* params = nullptr;  // LABEL_0: head of the sub's parameter chain
    Variable* target = nullptr;  // POINTER: the variable pointed to
    std::uint8_t typeCode = 0;
    std::int32_t width = 0;   // STRING: capacity of the addressed text; LABEL_0: line index; FOR: loop line
    std::int32_t stride = 0;  // STRING: bytes per element; external LABEL_0: parameter count; FOR: limit
    std::int32_t extra = 0;   // USER_0: packing; external LABEL_0: return type; FOR: step (0 = idle)
    std::uint32_t count = 0;  // elements of own storage; 0 = owns none
    std::uint8_t* data = nullptr;  // the element the last lookup selected
    std::uint8_t* base = nullptr;  // start of a dimensioned variable's storage
    bool isStatic = false;
    bool isLocal = false;
    bool isExternal = false;
    bool readOnly = false;
    bool dimensioned = false;
    bool byReference = false;
    bool callerCleans = false;
    char libraryName[kLibraryNameCapacity] = {};
    std::int32_t dims[3] = {0, 0, 0};
};

}  // namespace basalt
