// Flow of control: END, labels, jumps, loops and RETURN.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtEnd(Interpreter& in, StatementRecord& record);
bool stmtLabel(Interpreter& in, StatementRecord& record);

}  // namespace basalt
