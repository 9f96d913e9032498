// Record images: a user-type instance seen as one flat run of bytes.
//
// An instance is a member chain (values/variable.h): a zero-filled head record whose `next` is the first
// member. Its flat image is every member's storage in chain order, a nested record contributing the flat
// image of each of its elements; there is no padding and no header. Binary files and memory blocks store
// records in this form, and record assignment copies instances member by member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "values/variable.h"

namespace basalt {

class Interpreter;

// The member chain head of element `index` of a USER_0 variable's storage; null when there is none.
Variable* elementChain(const Variable& record, std::uint32_t index);

std::size_t instanceSize(Interpreter& in, const Variable* head);
std::uint8_t* packInstance(Interpreter& in, std::uint8_t* destination, const Variable* head);
const std::uint8_t* unpackInstance(Interpreter& in, const std::uint8_t* source, const Variable* head);
// Writes member by member and stops at the first member whose bytes did not all reach the stream; false then.
bool writeInstance(Interpreter& in, std::FILE* stream, const Variable* head);
// Reads member by member and stops before the next member once a read delivered no bytes; returns the bytes
// read.
std::size_t readInstance(Interpreter& in, std::FILE* stream, const Variable* head);
// Copies the common leading members of two instances; error 11 at the first pair of different types or of a
// type that cannot be copied (members copied before it stay copied). False on error.
bool copyInstance(Interpreter& in, Variable* destination, const Variable* source);

// --- a variable's raw bytes, as binary files and memory blocks move them -----------------------------------

// The member chain of the record element a USER_0 place addresses; null for any other place.
const Variable* memberChain(const Place& place);

struct ByteSpan {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// The raw storage of a variable of any type but USER_0: all elements of an array, the whole capacity of a
// text; for a by-reference record, the part it shares.
ByteSpan valueStorage(const Variable& v);

// Raw bytes may lack a text's terminator. The last byte of every text element stays a NUL, as every other
// writer of texts keeps it, so no reader runs past the storage: these put it back after a raw copy into a
// variable (every text element, every text member of every record element) or into an instance.
void terminateTexts(const Variable& v);
void terminateChainTexts(const Variable* head);

}  // namespace basalt
