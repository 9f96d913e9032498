// Number formatting: the pattern-driven formatter, plain number-to-text and hexadecimal conversion, and the
// number of decimals the plain conversion shows.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtFormatNumber(Interpreter& in, StatementRecord& record);
bool stmtNumberToText(Interpreter& in, StatementRecord& record);
bool stmtHexText(Interpreter& in, StatementRecord& record);
bool stmtSetDecimals(Interpreter& in, StatementRecord& record);

}  // namespace basalt
