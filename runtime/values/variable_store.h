// The variable store: declaring, finding and deleting named variables.
//
// A lookup searches a chain and compares names without regard to ASCII case, so the first match in chain
// order wins. The chains that grow long carry a name index (values/name_index.h) that gives the same answer
// without walking; a declaration appends at the chain's known end. See values/variable.h for the record
// and its chains.
//
// Every access a lookup prepares stays inside the variable's storage: each index is checked against its
// extent (negative ones are refused), the element's bytes are checked against the size of the block, and
// the extents of a declaration are bounded so that their product cannot overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "values/variable.h"

namespace basalt {

class Interpreter;

// Declares `name` (which may carry dimensions in brackets; the text is cut in place) with `typeCode` and
// `elementCount` elements (0: a record that owns no storage). With no chain head the variable joins the
// global chain. A chain head, here and for lookups, is the first record of a chain: a head record, or the
// first user global as a sub call saved it. Returns null with errorCode set on failure; a failed
// declaration leaves the chain unchanged.
Variable* createVariable(Interpreter& in, char* name, std::uint8_t typeCode, std::uint32_t elementCount,
                         Variable* chainHead = nullptr);

// Finds the place a reference names ("name", "#pointer", "arr[i, j]", "rec.member", "rec[2].m"): the variable
// and the addressed element. The text is cut while examined and restored before returning. With no chain
// head the global chain is searched (and, during a sub call, the user globals as a fallback). With
// allowStatement, a name that is no variable is run as a statement and its result variable returned.
// Every variable found is held by the statement in progress, so it outlives anything that statement runs.
// Returns an empty place with errorCode set on failure.
Place resolveVariable(Interpreter& in, char* reference, Variable* chainHead = nullptr,
                      bool allowStatement = true);

// The place of a variable's first element, as a reference without index addresses it.
Place placeOf(Variable& v);

// Pointers: a POINTER's word names one element of one variable through the Interpreter's reference table.
// The place a word names, or an empty place when it names nothing (never set, forged, or its variable gone);
// and the word that names a place (0 when the table cannot take it).
Place referencedPlace(Interpreter& in, std::uint64_t word);
std::uint64_t referenceWord(Interpreter& in, const Place& place);

// Removes a variable, found by name (when `variable` is null) or given. Returns the record that preceded it
// in its chain, or null with errorCode set. A record that a statement in progress still holds leaves every
// chain at once and is freed when the last hold ends.
Variable* deleteVariable(Interpreter& in, char* name, Variable* variable);

// The name a GOTO or CALL argument gives: the argument itself (blanks skipped), or, when it begins with "$",
// the text of the STRING variable named after the "$". False with the lookup's error.
bool nameThroughIndirection(Interpreter& in, const char* argument, char (&name)[256]);

// The label (or sub) a GOTO or CALL argument names, through "$" indirection as above. Null with error 12
// when the name is unknown, 14 when it names a variable that is not a label.
Variable* findLabel(Interpreter& in, const char* argument);

// The last record of the chain that starts at `first` (a chain head record or a chain's first record).
Variable* lastOfChain(Variable* first);

// True when two names are equal without regard to ASCII letter case.
bool sameName(const char* a, const char* b);

// True for the six result variables (SYSTEM_STRING0, SYSTEM_INT0, ...), which every statement that gives a
// value overwrites.
bool isResultVariable(const Interpreter& in, const Variable* v);

// The result variable a statement's resultType names (SYSTEM_STRING0 for 0, SYSTEM_INT0 for 2 and 19, ...);
// null for 99 and every other value.
Variable* resultVariable(Interpreter& in, std::int32_t resultType);

// Where a record's storage starts and how many bytes it spans (`count` bytes for a text, `count` elements
// otherwise).
std::uint8_t* storageStart(const Variable& v);
std::uint64_t storageBytes(const Variable& v);
// Bytes from one element of a STRING variable to the next: the capacity of each text of a text array, or
// the declared length (and its NUL) of a declared-length text.
std::size_t textElementBytes(const Variable& v);

}  // namespace basalt
