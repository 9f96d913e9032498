// The line table and the label pre-pass.
//
// buildLineTable splits the program text in place into stored lines: each line end is overwritten with a
// NUL and the table points at each line's first non-blank byte. Comment and blank lines are not stored but
// still count for the source line numbers, which only the error report reads; a line ended by a bare LF
// continues the same source line. Indexes into the table never shift during a run.
//
// prepassLabels declares every label and sub line before the first line runs, so that a jump can reach a
// label further down. It recognises a LABEL or SUB statement, the words "label" and "sub" written out, and
// a first word that ends in a colon; a colon label's line is emptied, so the run loop passes over it. A
// label is declared at the index of its own line.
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
