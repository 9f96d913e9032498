// The variable store: declaring, finding and deleting named variables.
//
// There is no hash table: a lookup walks a chain and compares names without regard to ASCII case, so the
// first match in chain order wins. See values/variable.h for the record and its chains.
#pragma once

#include <cstdint>

#include "values/variable.h"

namespace basalt {

class Interpreter;

// Declares `name` (which may carry dimensions in brackets; the text is cut in place) with `typeCode` and
// `elementCount` elements (0: a record that owns no storage). With no chain head the variable joins the
// global chain. Returns null with errorCode set on failure.
Variable* createVariable(Interpreter& in, char* name, std::uint8_t typeCode, std::uint32_t elementCount,
                         Variable* chainHead = nullptr);

// True when two names are equal without regard to ASCII letter case.
bool sameName(const char* a, const char* b);

}  // namespace basalt
