// Giving storage and libraries back during a run: DELETE of named variables, DISPOSE of what a pointer
// refers to, FREELIB of a loaded library.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtDeleteVariables(Interpreter& in, StatementRecord& record);
bool stmtFreePointer(Interpreter& in, StatementRecord& record);
bool stmtFreeLibrary(Interpreter& in, StatementRecord& record);

}  // namespace basalt
