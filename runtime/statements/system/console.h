// The console window and the desktop: clearing the screen, the cursor, colours, the state of a key, sound,
// message boxes and opening documents through the shell.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtClearScreen(Interpreter& in, StatementRecord& record);
bool stmtLocate(Interpreter& in, StatementRecord& record);
bool stmtColor(Interpreter& in, StatementRecord& record);
bool stmtKeyState(Interpreter& in, StatementRecord& record);
bool stmtPlaySound(Interpreter& in, StatementRecord& record);
bool stmtMessageBox(Interpreter& in, StatementRecord& record);
bool stmtShellOpen(Interpreter& in, StatementRecord& record);

}  // namespace basalt
