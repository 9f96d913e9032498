// IF ... ELSE ... ENDIF (block and one-line) and SELECT ... CASE ... DEFAULT ... END SELECT.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtIf(Interpreter& in, StatementRecord& record);
bool stmtElse(Interpreter& in, StatementRecord& record);
bool stmtSelect(Interpreter& in, StatementRecord& record);
bool stmtCase(Interpreter& in, StatementRecord& record);
bool stmtEndSelect(Interpreter& in, StatementRecord& record);

}  // namespace basalt
