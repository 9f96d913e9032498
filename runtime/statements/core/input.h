// Console input: INPUT reads a line into a variable; INKEY$ polls the keyboard without waiting.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtInput(Interpreter& in, StatementRecord& record);
bool stmtPollKey(Interpreter& in, StatementRecord& record);

}  // namespace basalt
