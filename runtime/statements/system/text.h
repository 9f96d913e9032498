// Text functions: substrings, joining, lengths and sizes, character codes, text to number, trimming,
// searching, case conversion, repeated characters and overwriting part of a text in place.
#pragma once

#include <cstddef>

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtMid(Interpreter& in, StatementRecord& record);
bool stmtLeft(Interpreter& in, StatementRecord& record);
bool stmtRight(Interpreter& in, StatementRecord& record);
bool stmtConcat(Interpreter& in, StatementRecord& record);
bool stmtLength(Interpreter& in, StatementRecord& record);
bool stmtAsc(Interpreter& in, StatementRecord& record);
bool stmtChr(Interpreter& in, StatementRecord& record);
bool stmtVal(Interpreter& in, StatementRecord& record);
bool stmtRepeatChar(Interpreter& in, StatementRecord& record);
bool stmtSpaces(Interpreter& in, StatementRecord& record);
bool stmtTrimLeft(Interpreter& in, StatementRecord& record);
bool stmtTrimRight(Interpreter& in, StatementRecord& record);
bool stmtInstr(Interpreter& in, StatementRecord& record);
bool stmtUpper(Interpreter& in, StatementRecord& record);
bool stmtLower(Interpreter& in, StatementRecord& record);
bool stmtOverwrite(Interpreter& in, StatementRecord& record);

// Changes the letters a to z (A to Z) of a text in place; other bytes stay as they are.
void upperCaseAscii(char* text, std::size_t length);
void lowerCaseAscii(char* text, std::size_t length);

}  // namespace basalt
