// Calls of functions that shared libraries export, declared with DECLARE "library", Name(...), TYPE.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtCallExternal(Interpreter& in, StatementRecord& record);

}  // namespace basalt
