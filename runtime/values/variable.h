// The Variable record and the place a lookup yields.
//
// Every value a script names lives in a Variable: a named, typed record with its own storage, linked into a
// chain. Chains are doubly linked through prev/next; the global chain always begins with the three records
// embedded in the Interpreter (SYSTEM_STDOUT0, SYSTEM_STDIN0, DECIMAL_PREC), which are marked static and
// never freed. The chains that grow long (the user globals, a call's locals) also have a name index
// (values/name_index.h).
//
// Storage is a zero-filled heap block from `storage` on: `count` elements of the type's element size, or
// `count` bytes for texts. A by-reference record shares what another variable owns (an array, a text, one
// element) and never frees it; its `count` describes the shared part.
//
// A lookup never changes the record: it yields a Place that names the variable and the element the
// reference addressed. State that belongs to one element lives where that element is named (a FOR loop's
// frame, a memory block's table entry, a pointer's reference), so two places in one variable never disturb
// each other.
#pragma once

#include <cstdint>

namespace basalt {

class NameIndex;

inline constexpr int kNameCapacity = 32;  // 30 characters, the NUL, one spare
inline constexpr int kMaxNameLength = 30;
inline constexpr int kLibraryNameCapacity = 80;
inline constexpr int kStringCapacity = 255;  // a plain STRING: 254 characters and the NUL

struct Variable {
    char name[kNameCapacity] = {};
    Variable* prev = nullptr;
    Variable* next = nullptr;
    Variable* params = nullptr;  // LABEL_0: head of the sub's parameter chain
    NameIndex* names = nullptr;  // the index of the chain the record is in; null for a chain without one
    std::uint8_t typeCode = 0;
    std::int32_t lineIndex = 0;       // LABEL_0: the line table index of the label's own line
    std::int32_t textStride = 0;      // STRING: bytes per element; 1 when indices address characters
    std::int32_t packing = 0;         // USER_0: the packing value of its record type
    std::int32_t parameterCount = 0;  // external LABEL_0: declared parameter count
    std::int32_t returnType = 0;      // external LABEL_0: the returned TypeCode, kNoResult for none
    std::uint32_t count = 0;          // elements of storage (bytes for a text); 0 = none
    std::uint8_t* storage = nullptr;  // the first element
    std::uint64_t serial = 0;         // identifies the record for the whole run; never reused
    std::uint32_t holds = 0;          // statements in progress that looked the record up
    bool isStatic = false;
    bool isLocal = false;
    bool isExternal = false;
    bool readOnly = false;
    bool dimensioned = false;
    bool byReference = false;
    bool callerCleans = false;
    bool released = false;  // deleted while held: out of every chain, freed when the last hold ends
    char libraryName[kLibraryNameCapacity] = {};
    std::int32_t dims[3] = {0, 0, 0};
};

// Where a reference leads: the variable and the addressed element. `width` is the number of bytes that
// belong to the element from `address` on: the element size, or for a text the capacity of the addressed
// text with its NUL. `oneCharacter` marks a single character of a text addressed by one index: storing a
// text there replaces just that character.
struct Place {
    Variable* variable = nullptr;
    std::uint8_t* address = nullptr;
    std::uint32_t width = 0;
    bool oneCharacter = false;

    explicit operator bool() const { return variable != nullptr; }
    Variable* operator->() const { return variable; }
};

}  // namespace basalt
