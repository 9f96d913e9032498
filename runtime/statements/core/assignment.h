// Assignment: target = value, with the conversion rules between the twenty type codes.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtAssign(Interpreter& in, StatementRecord& record);

}  // namespace basalt
