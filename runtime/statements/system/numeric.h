// Numeric functions of one argument: trigonometry, hyperbolic functions, logarithms, rounding, absolute
// value, sign, random numbers, truncation and the bitwise complement.
#pragma once

namespace basalt {

// Declares the handlers for one-argument numeric functions, each taking the running Interpreter
// and the call's StatementRecord by reference, so forward declarations of both types are enough
// here. Each handler resolves exactly one numeric argument from the record and stores its answer
// as the record's double result, or as an integer result for the complement. Any other argument
// count raises the bad-argument error, not the count error.
class Interpreter;
struct StatementRecord;

bool stmtSin(Interpreter& in, StatementRecord& record);
bool stmtCos(Interpreter& in, StatementRecord& record);
bool stmtTan(Interpreter& in, StatementRecord& record);
bool stmtAsin(Interpreter& in, StatementRecord& record);
bool stmtAcos(Interpreter& in, StatementRecord& record);
bool stmtAtan(Interpreter& in, StatementRecord& record);
bool stmtAbs(Interpreter& in, StatementRecord& record);
bool stmtCeil(Interpreter& in, StatementRecord& record);
bool stmtFloor(Interpreter& in, StatementRecord& record);
bool stmtSqrt(Interpreter& in, StatementRecord& record);
bool stmtExp(Interpreter& in, StatementRecord& record);
bool stmtRandom(Interpreter& in, StatementRecord& record);
bool stmtTruncate(Interpreter& in, StatementRecord& record);
bool stmtSinh(Interpreter& in, StatementRecord& record);
bool stmtCosh(Interpreter& in, StatementRecord& record);
bool stmtTanh(Interpreter& in, StatementRecord& record);
bool stmtLog(Interpreter& in, StatementRecord& record);
bool stmtLog10(Interpreter& in, StatementRecord& record);
bool stmtSign(Interpreter& in, StatementRecord& record);
bool stmtBitNot(Interpreter& in, StatementRecord& record);

}  // namespace basalt
