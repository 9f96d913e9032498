// File management and directory listings: COPYFILE, DELETEFILE, MKDIR, RMDIR, FINDFIRST, FINDNEXT and
// FINDCLOSE.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtCopyFile(Interpreter& in, StatementRecord& record);
bool stmtDeleteFile(Interpreter& in, StatementRecord& record);
bool stmtMakeDirectory(Interpreter& in, StatementRecord& record);
bool stmtRemoveDirectory(Interpreter& in, StatementRecord& record);
bool stmtFindFirst(Interpreter& in, StatementRecord& record);
bool stmtFindNext(Interpreter& in, StatementRecord& record);
bool stmtFindClose(Interpreter& in, StatementRecord& record);

}  // namespace basalt
