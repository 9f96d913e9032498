// Subs: DECLARE attaches a parameter list to a sub's label (or declares a function of a shared library),
// and the call statement runs a sub with its arguments bound to a fresh chain of locals.
//
// While a call is active the global chain continues after DECIMAL_PREC with the call's locals instead of
// the user globals; scopeStack keeps what each call replaced, and its oldest entry (the user globals) is
// what the fallback lookup searches. Each call pushes (calling line, call marker) on the control stack and
// runs the sub's lines in a nested line loop of its own until RETURN.
#pragma once

namespace basalt {

class Interpreter;
struct StatementRecord;

bool stmtDeclareSub(Interpreter& in, StatementRecord& record);
bool stmtCallSub(Interpreter& in, StatementRecord& record);

}  // namespace basalt
