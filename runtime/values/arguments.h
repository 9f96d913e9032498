// Argument resolution: how a handler turns the i-th argument of its line into a value.
//
// The parser has classified every argument (number literal, text literal, name, expression); getArgument
// turns it into an ArgValue that carries the value in every form a handler may want, and checks it against
// the type the handler wants: an exact type code, or one of three classes.
#pragma once

#include <cstdint>

#include "values/variable.h"

namespace basalt {

class Interpreter;
struct StatementRecord;

// Wanted-type classes beside the exact type codes 0..19.
enum WantedClass : int {
    kWantNumeric = 20,  // any numeric type (error 19 otherwise)
    kWantAny = 21,      // everything
    kWantHandle = 25,   // everything; a number literal arrives as a WINDOW handle
};

struct ArgValue {
    std::int32_t asInt = 0;
    float asFloat = 0.0f;
    double asDouble = 0.0;
    Variable* variable = nullptr;         // the variable named by the argument (names only)
    Place place;                          // the element the argument names (names only)
    const char* text = nullptr;           // text form
    std::uint64_t handle = 0;             // first storage word of a handle-like variable
    std::uint32_t blockSize = 0;          // MEMORY: the recorded size of the block the word names, else 0
    std::uint8_t* dataAddress = nullptr;  // where a statement stores a result into the argument (names only)
    std::int64_t asInt64 = 0;
    std::uint8_t asChar = 0;
    std::uint8_t valueType = 0;
};

// Resolves argument `index` of `record` as `wanted` (a type code or a WantedClass). False with errorCode set
// on failure. A text literal's closing quote is consumed, so each argument is resolved once per parse.
bool getArgument(Interpreter& in, ArgValue& out, StatementRecord& record, int index, int wanted);

}  // namespace basalt
