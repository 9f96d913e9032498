// Memory blocks and the executable's own resources.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtMemAlloc(Interpreter& in, StatementRecord& record);
bool stmtMemFree(Interpreter& in, StatementRecord& record);
bool stmtMemGet(Interpreter& in, StatementRecord& record);
bool stmtMemPut(Interpreter& in, StatementRecord& record);
bool stmtLoadResource(Interpreter& in, StatementRecord& record);

}  // namespace basalt
