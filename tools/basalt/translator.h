// The translator: turns a readable source file into the tokenized text the run-time executes.
//
// One source line becomes exactly one written line, so a run-time error's line number is the line in the
// source file. Each line is trimmed; comment lines become a single "'", blank lines stay blank, trailing
// comments go. What is left is read as one statement: a leading keyword becomes its statement token, the
// block forms (one-line IF, FOR ... TO ... STEP, CALL name(...), END IF, CASE ELSE, ...) are rewritten into
// the argument form the run-time reads, and the rest of the line is copied with function words and
// constant names replaced by their tokens. Nothing inside double quotes is ever changed.
//
// The translator keeps a little state across lines: the open FOR loops (a bare NEXT is completed with the
// innermost counter), the open SELECT selectors (a CASE comparison must fit the run-time's expression
// buffer), the subs and DECLAREs it has seen (a sub with parameters wants a DECLARE), and the first line
// of every label and sub name (a name defined twice is an error: only the first could be reached). Every
// problem is collected as a diagnostic with its source line and column; any error means the written text
// must not be used. Each written line is finally read back the way the run-time will read it
// (line_limits.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/basalt/diagnostics.h"

namespace basalt_tool {

struct Translation {
    std::string image;                    // every line ended by CR LF, then one NUL
    std::vector<Diagnostic> diagnostics;  // in source order
    bool failed() const;                  // true when any diagnostic is an error
};

// Translates the source lines (as SourceText cuts them).
Translation translateProgram(std::span<const std::string_view> lines);

}  // namespace basalt_tool
