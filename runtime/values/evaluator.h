// The expression evaluator: turns the text of an expression into a number or a text.
#pragma once

namespace basalt {

class Interpreter;

// Evaluates `text` (which is not modified). Clears stringResult on entry; on success with stringResult set
// the value is the text now in SYSTEM_STRING0, otherwise the returned double is the value. On failure
// errorCode is set and 0.0 is returned. Re-entrant: statements called from an expression may evaluate.
double evaluateExpression(Interpreter& in, const char* text);

}  // namespace basalt
