// Flow of control: END, labels, jumps, counted and conditional loops, and RETURN.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtEnd(Interpreter& in, StatementRecord& record);
bool stmtGoto(Interpreter& in, StatementRecord& record);
bool stmtReturn(Interpreter& in, StatementRecord& record);
bool stmtFor(Interpreter& in, StatementRecord& record);
bool stmtNext(Interpreter& in, StatementRecord& record);
bool stmtWhile(Interpreter& in, StatementRecord& record);
bool stmtWend(Interpreter& in, StatementRecord& record);
bool stmtDo(Interpreter& in, StatementRecord& record);
bool stmtUntil(Interpreter& in, StatementRecord& record);
bool stmtLabel(Interpreter& in, StatementRecord& record);

}  // namespace basalt
