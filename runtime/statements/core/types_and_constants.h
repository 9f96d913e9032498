// TYPE ... ENDTYPE record types and CONST read-only variables.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtType(Interpreter& in, StatementRecord& record);
bool stmtConst(Interpreter& in, StatementRecord& record);

}  // namespace basalt
