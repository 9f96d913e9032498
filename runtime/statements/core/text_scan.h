// Reading values back from a text file: one line into a text, or one value of a variable's type in the
// notation PRINT writes it.
//
// A value is scanned the way the type's print format reads as an input format: leading white space is
// skipped, the value's characters are taken, and for the formats that end in a blank ("%d ", "%u ", ...)
// the white space after the value is consumed too, so that reading the last number of a file also meets
// its end. FLOAT and DOUBLE read ordinary decimal numbers (digits, a point, an exponent). Stores are bounded
// by the size of the target's type, never by what the text holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace basalt {

enum class ScanResult : std::uint8_t {
    kConverted,   // a value was read and stored
    kNoMatch,     // the text holds no value of the type there (or the type has no input format)
    kEndOfInput,  // the end of the file came before the value began; nothing was stored
};

// Reads one value for a target of `typeCode` and stores it at `at` (the element's storage, `capacity` bytes,
// which for the text types include the terminating NUL).
ScanResult scanValue(std::FILE* stream, std::uint8_t typeCode, std::uint8_t* at, std::size_t capacity);

// Reads one line into a text of `capacity` bytes the way a line buffer one byte smaller than the text reads
// it: at most capacity - 2 characters (at least one), stopping after a newline. One line end (LF or CR LF)
// is removed, and a NUL ends the text when there is room for it. False, with the text unchanged, when the
// file ended before any character.
bool readTextLine(std::FILE* stream, char* text, std::size_t capacity);

}  // namespace basalt
