// Text and binary files: OPENFILE, CLOSEFILE, EOF, READ, WRITE, GET, PUT and SEEK on FILE and BFILE
// variables.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtOpen(Interpreter& in, StatementRecord& record);
bool stmtClose(Interpreter& in, StatementRecord& record);
bool stmtEof(Interpreter& in, StatementRecord& record);
bool stmtRead(Interpreter& in, StatementRecord& record);
bool stmtWrite(Interpreter& in, StatementRecord& record);
bool stmtGetRecord(Interpreter& in, StatementRecord& record);
bool stmtPutRecord(Interpreter& in, StatementRecord& record);
bool stmtFilePosition(Interpreter& in, StatementRecord& record);

}  // namespace basalt
