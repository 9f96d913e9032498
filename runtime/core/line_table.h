// The line table and the label pre-pass.
//
// buildLineTable splits the program text in place into stored lines (comment and blank lines are dropped
// but still counted for the source line numbers) and prepassLabels declares every label and sub line
// before the first line runs, so that a jump can reach a label further down.
#pragma once

namespace basalt {

class Interpreter;

bool isBlank(char c);
// First byte that is neither a space nor a tab; null for null.
char* skipBlanks(char* text);
const char* skipBlanks(const char* text);

// False with errorCode 0: the text holds no stored line. False with errorCode 2: memory ran out.
bool buildLineTable(Interpreter& in);
// False when declaring a label failed (errorCode holds the reason).
bool prepassLabels(Interpreter& in);

}  // namespace basalt
