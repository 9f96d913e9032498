// Date and time, the run-time's directory, the implicit-declaration switch, named values and questions
// about variables.
#pragma once

#include <cstdint>

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtDate(Interpreter& in, StatementRecord& record);
bool stmtTime(Interpreter& in, StatementRecord& record);
bool stmtTimer(Interpreter& in, StatementRecord& record);
bool stmtAppDir(Interpreter& in, StatementRecord& record);
bool stmtSetImplicitDeclare(Interpreter& in, StatementRecord& record);
bool stmtSetNamedValue(Interpreter& in, StatementRecord& record);
bool stmtPointerTargetType(Interpreter& in, StatementRecord& record);
bool stmtIsArray(Interpreter& in, StatementRecord& record);
bool stmtReservedZero(Interpreter& in, StatementRecord& record);

// The year DATE$ prints for a calendar year: years since 1900 from 80 on count from 1900, below 80 from
// 2000, so every year from 1980 on prints in full.
int displayYear(int calendarYear);

// TIMER's value for a calendar time: whole seconds since the last midnight UTC.
float secondsSinceMidnightUtc(std::uint64_t calendarSeconds);

}  // namespace basalt
