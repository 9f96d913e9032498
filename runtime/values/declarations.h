// Declarations: DEF (DIM) of named variables and NEW of anonymous ones, of built-in or user types.
//
// A user-type variable holds, per element, the address of a member chain: a zero-filled head record whose
// `next` is the first member. Building an instance runs the type's member lines (declarations remembered by
// TYPE) against that chain; a member of another user type nests that type's instance inside.
#pragma once

#include <cstdint>

namespace basalt {

class Interpreter;
struct StatementRecord;
struct UserType;
struct Variable;

// The type code a type name names (ASCII case ignored; the statement token of INT counts as "INT"), or -1.
int findTypeCode(const char* name);
// The first user type of that name (ASCII case ignored), or null.
UserType* findUserType(Interpreter& in, const char* name);
// Builds the member chain of every element of a USER_0 variable. False with errorCode set; a type that holds
// itself, directly or through another type, is refused as an unknown type (error 55).
bool buildInstances(Interpreter& in, Variable& record, UserType& type);

bool stmtDeclare(Interpreter& in, StatementRecord& record);
bool stmtNew(Interpreter& in, StatementRecord& record);

}  // namespace basalt
