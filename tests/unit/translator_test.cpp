// Golden translation tests: source text in, exact program bytes out; and the diagnostics the translator
// gives for what it refuses or doubts.
#include "tools/basalt/translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/basalt/keyword_table.h"
#include "tools/basalt/source_text.h"

namespace basalt_tool {
namespace {

// The expected image: ⟨n⟩ stands for the statement token of slot n, ⟨@@n⟩ for the constant token of entry
// n; every line is followed by CR LF, and one NUL ends the text.
std::string image(const std::vector<std::string>& lines) {
    // The markers are the UTF-8 bytes of U+27E8 and U+27E9. Every other byte is copied as it
    // stands, so an 8-bit byte such as 0xE9 in a golden line passes straight through.
    const std::string open = "\u27E8";
    const std::string close = "\u27E9";
    std::string bytes;
    for (const std::string& line : lines) {
        for (std::size_t i = 0; i < line.size();) {
            // When fewer bytes than a marker remain, compare sees a shorter piece that cannot
            // match, so those bytes are copied as text.
            if (line.compare(i, open.size(), open) != 0) {
                bytes += line[i++];
                continue;
            }
            const std::size_t end = line.find(close, i);
            std::string inner = line.substr(i + open.size(), end - i - open.size());
            // An @@ prefix selects the constant lead byte 0xFE, otherwise the statement lead byte
            // 0xFF; the number after it is read in decimal, so @@70 and ⟨70⟩ differ only in the
            // lead byte.
            const bool constant = inner.starts_with("@@");
            const int n = std::stoi(constant ? inner.substr(2) : inner);
            bytes += static_cast<char>(constant ? 0xFE : 0xFF);
            // The index becomes two bytes, each 0xE0 plus one base-16 digit. Slot 218 gives 218/16
            // = 13 and 218%16 = 10, so 0xED 0xEA. Constant 497 gives 0xFF 0xE1. The form covers 0
            // to 511, since 0xE0 + 31 = 0xFF.
            bytes += static_cast<char>(0xE0 + n / 16);
            bytes += static_cast<char>(0xE0 + n % 16);
            i = end + close.size();
        }
        // An empty list of lines yields only the NUL byte, as the empty-file case expects, while a
        // list holding one empty line yields CR LF and then the NUL.
        bytes += "\r\n";
    }
    bytes += '\0';
    return bytes;
}

// Runs the full path: SourceText turns the raw text into lines, and translateProgram turns those
// lines into an image plus diagnostics. The golden cases show the first step handling CR LF, a
// byte-order mark and a last line without a line end.
Translation translate(std::string source) {
    const SourceText text(std::move(source));
    return translateProgram(text.lines());
}

// Joins the diagnostics with newlines, leaving no newline at the end, so a translation without
// diagnostics renders as the empty string. Any severity other than kError prints as warning.
std::string describe(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const Diagnostic& d : diagnostics) {
        if (!text.empty()) text += "\n";
        text += std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
                (d.severity == Severity::kError ? "error: " : "warning: ") + d.message;
    }
    return text;
}

// One golden case: a name for failure output, the source text, and the expected image lines in the
// ⟨n⟩ notation of image().
struct GoldenCase {
    const char* name;
    std::string source;
    std::vector<std::string> written;
};

// Every case must translate with no diagnostic at all. Blanks around a line are trimmed, and a
// comment line shrinks to a lone quote mark. A keyword opening a line becomes its token plus one
// blank (LEN(a$) becomes ⟨65⟩ (a$)), while one inside text becomes its token with nothing added.
// Words inside quotes, or joined to letters, digits, underscores or $, stay text. Leading zeros of
// an @@ index are dropped, and CALL name(args) is rewritten as CALL name, args.
const GoldenCase kGolden[] = {
    // Lines
    {"comment lines",
     "' a\n; b\nREM c\nrem\n  ' indented\nREMARK = 1",
     {"'", "'", "'", "'", "'", "REMARK = 1"}},
    {"blank lines stay", "x = 1\n\n \t \ny = 2\n", {"x = 1", "", "", "y = 2"}},
    {"CR LF endings and a byte-order mark", "\xEF\xBB\xBFx = 1\r\ny = 2\r\n", {"x = 1", "y = 2"}},
    {"last line without a line end", "x = 1\ny = 2", {"x = 1", "y = 2"}},
    {"empty file", "", {}},
    {"one empty line", "\n", {""}},
    {"blanks around a line", " \t x = 1 \t ", {"x = 1"}},
    {"trailing comments",
     "x = 1   ' set x\nPRINT \"it's\" ' c\nPRINT 'all",
     {"x = 1", "⟨0⟩ \"it's\"", "⟨0⟩"}},
    {"8-bit bytes pass through", "PRINT \"caf\xE9\"", {"⟨0⟩ \"caf\xE9\""}},
    // Tokens
    {"keyword at the start, any case", "print x\nPrint\nEND", {"⟨0⟩ x", "⟨0⟩", "⟨22⟩"}},
    {"blanks after a keyword become one", "PRINT \t  x,  y", {"⟨0⟩ x,  y"}},
    {"question mark is PRINT", "?\"hi\"\n? x\n?", {"⟨0⟩ \"hi\"", "⟨0⟩ x", "⟨0⟩"}},
    {"function words inside text",
     "x = len(a$) + Len(b$)\ny$ = LEFT$(a$, 2)",
     {"x = ⟨65⟩(a$) + ⟨65⟩(b$)", "y$ = ⟨62⟩(a$, 2)"}},
    {"whole words only",
     "x = length + a_len + len2 + _len + 2len + len$",
     {"x = length + a_len + len2 + _len + 2len + len$"}},
    {"nothing inside quotes",
     "PRINT \"LEN PRINT @@1 FILESTATUS ' x\"",
     {"⟨0⟩ \"LEN PRINT @@1 FILESTATUS ' x\""}},
    {"function word at the start", "LEN(a$)", {"⟨65⟩ (a$)"}},
    {"second words of a slot",
     "DIM a[5]:INT\nx = SQR(2) + SQRT(2)\nGOSUB Work",
     {"⟨21⟩ a[5]:INT", "x = ⟨104⟩(2) + ⟨104⟩(2)", "⟨44⟩ Work"}},
    {"a word after a colon stays",
     "DEF a:INT, b:int\np = NEW(INT, 5)",
     {"⟨21⟩ a:INT, b:int", "p = ⟨216⟩(⟨107⟩, 5)"}},
    {"constants",
     "x = @@0 + @@497 + @@070\nIF FILESTATUS = 0 THEN END",
     {"x = ⟨@@0⟩ + ⟨@@497⟩ + ⟨@@70⟩", "⟨6⟩ ⟨@@70⟩ = 0 ⟨218⟩ ⟨22⟩"}},
    {"a named value keeps its name", "x = @len + @FileStatus", {"x = @len + @FileStatus"}},
    {"LET is dropped", "LET x = 5\nlet y$ = LEFT$(a$, 1)\nlet = 5", {"x = 5", "y$ = ⟨62⟩(a$, 1)", "let = 5"}},
    // IF
    {"one-line IF", "IF a THEN b = 1", {"⟨6⟩ a ⟨218⟩ b = 1"}},
    {"one-line IF with ELSE and ?",
     "if x > 1 then ? \"y\" else end",
     {"⟨6⟩ x > 1 ⟨218⟩ ⟨0⟩ \"y\" ⟨55⟩ ⟨22⟩"}},
    {"nested one-line IF: ELSE belongs to the first IF",
     "IF a THEN IF b THEN x = 1 ELSE x = 2",
     {"⟨6⟩ a ⟨218⟩ ⟨6⟩ b ⟨218⟩ x = 1 ⟨55⟩ x = 2"}},
    {"IF in the ELSE part",
     "IF a THEN x = 1 ELSE IF b THEN x = 2 ELSE x = 3",
     {"⟨6⟩ a ⟨218⟩ x = 1 ⟨55⟩ ⟨6⟩ b ⟨218⟩ x = 2 ⟨55⟩ x = 3"}},
    {"sub calls in the parts",
     "IF a THEN Work(1, 2) ELSE CALL Work(3)",
     {"⟨6⟩ a ⟨218⟩ Work(1, 2) ⟨55⟩ ⟨44⟩ Work, 3"}},
    {"THEN and ELSE inside quotes",
     "IF a$ = \"THEN\" THEN PRINT \"ELSE\"",
     {"⟨6⟩ a$ = \"THEN\" ⟨218⟩ ⟨0⟩ \"ELSE\""}},
    {"functions in condition and parts", "IF LEN(a$) THEN x = INT(y)", {"⟨6⟩ ⟨65⟩(a$) ⟨218⟩ x = ⟨107⟩(y)"}},
    {"block IF forms",
     "IF a > 1 THEN\nIF b\nELSE\nEND IF\nendif\nEnd \t If",
     {"⟨6⟩ a > 1", "⟨6⟩ b", "⟨55⟩", "⟨7⟩", "⟨7⟩", "⟨7⟩"}},
    // FOR and NEXT
    {"FOR TO", "FOR i = 1 TO 10\nNEXT i", {"⟨2⟩ i, 1, 10", "⟨3⟩ i"}},
    {"FOR STEP in any case", "for i=10 to 1 step -1\nnext", {"⟨2⟩ i, 10, 1, -1", "⟨3⟩ i"}},
    {"FOR parts with brackets, quotes and functions",
     "FOR t = f(1, 2) TO LEN(\"TO\") sTeP a[1]\nNEXT",
     {"⟨2⟩ t, f(1, 2), ⟨65⟩(\"TO\"), a[1]", "⟨3⟩ t"}},
    {"FOR in the run-time form", "FOR i, 1, 5\nNEXT", {"⟨2⟩ i, 1, 5", "⟨3⟩ i"}},
    {"bare NEXT takes the innermost FOR",
     "FOR i = 1 TO 2\nFOR j = 1 TO 3\nNEXT\nNEXT",
     {"⟨2⟩ i, 1, 2", "⟨2⟩ j, 1, 3", "⟨3⟩ j", "⟨3⟩ i"}},
    {"named NEXT closes its loop",
     "FOR i = 1 TO 2\nFOR j = 1 TO 3\nNEXT J\nNEXT",
     {"⟨2⟩ i, 1, 2", "⟨2⟩ j, 1, 3", "⟨3⟩ J", "⟨3⟩ i"}},
    {"NEXT inside a one-line IF keeps the loop open",
     "FOR i = 1 TO 9\nIF i > 5 THEN NEXT\nNEXT",
     {"⟨2⟩ i, 1, 9", "⟨6⟩ i > 5 ⟨218⟩ ⟨3⟩ i", "⟨3⟩ i"}},
    // SELECT
    {"SELECT block",
     "SELECT x\nCASE 1\ncase \"a\", \"b\"\nCASE ELSE\nDEFAULT\nEND SELECT\nENDSELECT",
     {"⟨41⟩ x", "⟨42⟩ 1", "⟨42⟩ \"a\", \"b\"", "⟨52⟩", "⟨52⟩", "⟨43⟩", "⟨43⟩"}},
    // Subs
    {"SUB and its ends",
     "DECLARE Work(a:INT, b:STRING)\nSUB Work(a:INT, b:STRING)\nRETURN a\nEND SUB\nENDSUB",
     {"⟨83⟩ Work(a:INT, b:STRING)", "⟨56⟩ Work(a:INT, b:STRING)", "⟨45⟩ a", "⟨45⟩", "⟨45⟩"}},
    {"CALL forms",
     "CALL Work(1, 2)\nCALL Work\nCALL Work()\ncall Work ( a, (b, c) )\nCALL $v, a, b\nCALL Work, 1\nCALL "
     "Work(LEN(a$))",
     {"⟨44⟩ Work, 1, 2", "⟨44⟩ Work", "⟨44⟩ Work", "⟨44⟩ Work, a, (b, c)", "⟨44⟩ $v, a, b", "⟨44⟩ Work, 1",
      "⟨44⟩ Work, ⟨65⟩(a$)"}},
    {"sub calls by name, labels and assignments stay text",
     "Work(1, 2)\nWork\nstart:\nx = a:b",
     {"Work(1, 2)", "Work", "start:", "x = a:b"}},
    // TYPE
    {"TYPE block",
     "TYPE Point\nDEF x:INT, y:INT\nEND TYPE\nENDTYPE",
     {"⟨74⟩ Point", "⟨21⟩ x:INT, y:INT", "⟨75⟩", "⟨75⟩"}},
    // The language's own example
    {"squares example",
     "' squares.bas\nDECLARE Square(n:INT)\nDEF total:INT\nFOR i = 1 TO 5\n    total = total + "
     "Square(i)\nNEXT\n"
     "PRINT \"sum of squares:\", total\nEND\n\nSUB Square(n:INT)\n    RETURN n * n\n",
     {"'", "⟨83⟩ Square(n:INT)", "⟨21⟩ total:INT", "⟨2⟩ i, 1, 5", "total = total + Square(i)", "⟨3⟩ i",
      "⟨0⟩ \"sum of squares:\", total", "⟨22⟩", "", "⟨56⟩ Square(n:INT)", "⟨45⟩ n * n"}},
};

TEST(Translator, GoldenTranslations) {
    for (const GoldenCase& c : kGolden) {
        const Translation t = translate(c.source);
        // Diagnostics are checked before the image, so an unexpected error or warning shows its
        // line, column and message even when the image also differs.
        EXPECT_EQ(describe(t.diagnostics), "") << c.name;
        EXPECT_EQ(t.image, image(c.written)) << c.name << "\n got:\n"
                                             << describeImage(t.image) << "\n want:\n"
                                             << describeImage(image(c.written));
    }
}

// The bytes are spelled out without image(), so this case also pins that helper's encoding. IF is
// slot 6, giving 0xFF 0xE0 0xE6, and PRINT is slot 0, giving 0xFF 0xE0 0xE0.
TEST(Translator, OneLineIfBytesAreExact) {
    // The THEN marker is 0xFF 0xED 0xEA, the ELSE marker 0xFF 0xE3 0xE7.
    const Translation t = translate("IF n > 1 THEN PRINT \"many\" ELSE PRINT \"one\"");
    EXPECT_EQ(
        t.image,
        std::string(
            "\xFF\xE0\xE6 n > 1 \xFF\xED\xEA \xFF\xE0\xE0 \"many\" \xFF\xE3\xE7 \xFF\xE0\xE0 \"one\"\r\n") +
            '\0');
}

// An empty expected string means the source must pass with no diagnostic; columns count from 1.
struct DiagnosticCase {
    const char* name;
    std::string source;
    std::string expected;  // line:column: severity: message, one per line
};

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

// Builds PRINT 1,2,…,count with commas and no blanks; a count of 1 or less gives PRINT 1. With 25
// arguments the line is 71 bytes long. The comma before 26 is therefore at column 72, and the 26th
// argument starts at column 73, where the warning points.
std::string arguments(int count) {
    std::string text = "PRINT 1";
    for (int i = 2; i <= count; ++i)
        text += "," + std::to_string(i);
    return text;
}

// Each source must produce exactly these diagnostics, in this order. Lengths are measured on the
// translated line, where a keyword is a three-byte token. In the one-line IF case, from column 4
// the text is a, THEN token, PRINT token, then the quoted text: 1+1+3+1+3+1+1+250+1 = 262 bytes.
// Argument 2 starts at the blank after its comma, at column 9: 1+1+300+1 = 303.
const DiagnosticCase kDiagnostics[] = {
    // Reserved words
    {"keyword as assignment target", "len = 5", "1:1: error: LEN is a reserved word"},
    {"keyword as array target", "left$[2] = 1", "1:1: error: LEFT$ is a reserved word"},
    {"keyword as label", "end:", "1:1: error: END is a reserved word"},
    {"keyword declared", "DEF len:INT", "1:5: error: LEN is a reserved word"},
    {"keyword as FOR counter", "FOR print = 1 TO 2", "1:5: error: PRINT is a reserved word"},
    {"keyword after LET", "LET Print = 2", "1:5: error: PRINT is a reserved word"},
    {"keyword as sub name", "CALL Len(1)", "1:6: error: LEN is a reserved word"},
    {"statement word inside text", "x = PRINT", "1:5: error: PRINT can only start a statement"},
    {"THEN outside IF", "WHILE a THEN", "1:9: error: THEN can only follow the condition of an IF"},
    {"THEN at the start", "then x = 1", "1:1: error: THEN can only follow the condition of an IF"},
    // Constants
    {"constant index too big", "x = @@498", "1:5: error: @@ needs a constant number from 0 to 497"},
    {"constant without index", "x = @@ + 1", "1:5: error: @@ needs a constant number from 0 to 497"},
    {"constant index with many digits", "x = @@99999999999999",
     "1:5: error: @@ needs a constant number from 0 to 497"},
    // Structure
    {"ELSEIF", "ELSEIF a THEN",
     "1:1: error: ELSEIF is not part of the language: write ELSE, then a nested block IF on the next line"},
    {"ELSE IF", "else if a",
     "1:1: error: ELSEIF is not part of the language: write ELSE, then a nested block IF on the next line"},
    {"ELSEIF in a one-line IF", "IF a THEN x = 1 ELSEIF b THEN x = 2",
     "1:17: error: ELSEIF is not part of the language: write ELSE, then a nested block IF on the next line"},
    {"bare NEXT without FOR", "x = 1\n  NEXT",
     "2:3: error: NEXT without an open FOR: there is no counter to complete it"},
    {"FOR without TO", "FOR i = 1", "1:10: error: FOR needs TO: FOR v = a TO b [STEP s]"},
    {"FOR without =", "FOR i 1 TO 5", "1:9: error: FOR needs '=' before TO: FOR v = a TO b [STEP s]"},
    {"STEP before TO", "FOR i = 1 STEP 2 TO 5", "1:11: error: STEP comes after TO: FOR v = a TO b [STEP s]"},
    {"FOR without counter", "FOR = 1 TO 5", "1:1: error: FOR is a reserved word"},
    {"FOR without start", "FOR i = TO 5", "1:9: error: FOR needs a start value between '=' and TO"},
    {"FOR without end", "FOR i = 1 TO", "1:11: error: FOR needs an end value after TO"},
    {"STEP without value", "FOR i = 1 TO 5 STEP", "1:16: error: STEP needs a value"},
    {"FOR alone", "FOR", "1:4: error: FOR needs a counter: FOR v = a TO b [STEP s]"},
    {"IF alone", "IF", "1:3: error: IF needs a condition"},
    {"IF without condition", "IF THEN x = 1", "1:4: error: IF needs a condition"},
    {"nothing between THEN and ELSE", "IF a THEN ELSE b = 1",
     "1:11: error: a one-line IF needs a statement between THEN and ELSE"},
    {"nothing after ELSE", "IF a THEN x = 1 ELSE", "1:17: error: a one-line IF needs a statement after ELSE"},
    {"block IF inside a one-line IF", "IF a THEN IF b THEN",
     "1:11: error: a block IF cannot stand inside a one-line IF"},
    {"text after ELSE", "ELSE x = 1",
     "1:6: error: ELSE stands alone on its line: the run-time reads nothing after it"},
    {"text after END IF", "END IF x",
     "1:8: error: END IF stands alone on its line: the run-time reads nothing after it"},
    {"text after CASE ELSE", "CASE ELSE 5",
     "1:11: error: CASE ELSE stands alone on its line: the run-time reads nothing after it"},
    {"text after ENDSUB", "ENDSUB 5",
     "1:8: error: ENDSUB stands alone on its line: the run-time reads nothing after it"},
    {"CASE without value", "CASE", "1:5: error: CASE needs a value to compare the selector with"},
    {"SELECT without selector", "SELECT", "1:7: error: SELECT needs a selector"},
    {"CALL without name", "CALL", "1:5: error: CALL needs the name of a sub"},
    {"GOSUB with loose arguments", "GOSUB Work 1",
     "1:12: error: write GOSUB name(arguments) or GOSUB name, arguments"},
    {"CALL with unclosed parenthesis", "CALL Work(1", "1:10: error: this parenthesis is not closed"},
    {"CALL with text after the arguments", "CALL Work(1) 2",
     "1:14: error: nothing may follow the arguments of CALL name(arguments)"},
    {"SUB without name", "SUB", "1:4: error: SUB needs a name: SUB name(parameters)"},
    {"LET alone", "LET", "1:1: error: LET needs an assignment: LET name = value"},
    {"LET without =", "LET x", "1:1: error: LET needs an assignment: LET name = value"},
    // Lines
    {"unclosed quote", "PRINT \"abc ' no comment", "1:7: error: this text has no closing double quote"},
    {"text after a colon label", "start: PRINT 1",
     "1:6: error: the run-time reads everything up to this ':' as a label and never runs the rest of the "
     "line (put "
     "the rest on a line of its own)"},
    {"declaration without DEF is a label", "x:INT",
     "1:2: error: the run-time reads everything up to this ':' as a label and never runs the rest of the "
     "line (put "
     "the rest on a line of its own)"},
    {"colon inside quotes without blanks", "a$=\"b:c\"",
     "1:6: error: the run-time reads everything up to this ':' as a label and never runs the rest of the "
     "line (put "
     "the rest on a line of its own)"},
    // Labels and subs share one name space, and the run-time keeps a name's first line
    {"label defined twice", "start:\nx = 1\n  START:",
     "3:3: error: label START is already defined on line 1: a jump or call always goes to the first"},
    {"LABEL line and colon label", "LABEL again\nagain:",
     "2:1: error: label again is already defined on line 1: a jump or call always goes to the first"},
    {"label named like a sub", "SUB Work\nEND SUB\nLABEL work",
     "3:7: error: label work has the name of the SUB Work on line 1: a jump or call always goes to the "
     "first"},
    {"sub named like a label", "Work:\nSUB Work()",
     "2:5: error: SUB Work has the name of the label Work on line 1: a jump or call always goes to the "
     "first"},
    {"sub defined twice", "SUB Work\nEND SUB\nSUB work(a)",
     "3:5: error: SUB work is already defined on line 1: a jump or call always goes to the first"},
    {"names alike in their first 30 characters",
     "LABEL " + repeat('a', 30) + "x\nLABEL " + repeat('a', 30) + "y",
     "2:7: error: label " + repeat('a', 30) +
         "y is already defined on line 1 (names count by their first 30 "
         "characters): a jump or call always goes to the first"},
    {"distinct labels and subs", "a:\nLABEL b\nSUB c\nEND SUB\nLABEL " + repeat('a', 29) + "\nx = a:b", ""},
    {"LABEL in a one-line IF defines nothing before the run", "LABEL a\nIF x THEN LABEL a", ""},
    {"NUL byte", std::string("x = \0 + 1", 9),
     "1:5: error: a NUL byte cannot stand in a program: the run-time would end the program there"},
    // Warnings
    {"semicolon in PRINT", "PRINT a; b", "1:8: warning: ';' is not a separator in this language (use ',')"},
    {"semicolon after ?", "? \"a;\"; b", "1:7: warning: ';' is not a separator in this language (use ',')"},
    {"sub without DECLARE", "x = 1\nSUB Work(a:INT)",
     "2:5: warning: SUB Work has parameters but no DECLARE Work(...) in this file: a call cannot pass them "
     "until "
     "one has run"},
    {"sub call with '=' inside quotes", "Show(\"a=b\")",
     "1:8: warning: the run-time reads a line with '=' as an assignment split at its first '=', which stands "
     "inside quotes or brackets here; write CALL name(...) to call a sub"},
    // What the run-time cannot hold
    {"argument over 255 bytes", "PRINT a, \"" + repeat('x', 300) + "\"",
     "1:9: error: argument 2 is 303 bytes long; the run-time holds at most 255 bytes between two commas"},
    {"argument of exactly 255 bytes", "PRINT \"" + repeat('x', 253) + "\"", ""},
    {"outer parentheses are not counted", "PRINT (" + repeat('a', 255) + ", b)", ""},
    {"one-line IF counts up to its first comma", "IF a THEN PRINT \"" + repeat('x', 250) + "\"",
     "1:4: error: argument 1 is 262 bytes long; the run-time holds at most 255 bytes between two commas (a "
     "one-line IF counts up to its first comma: write a block IF)"},
    {"assigned value over 255 bytes", "x$ = \"" + repeat('x', 260) + "\"",
     "1:6: error: the assigned value is 262 bytes long; the run-time holds at most 255"},
    {"25 arguments", arguments(25), ""},
    {"26 arguments", arguments(26),
     "1:73: warning: more than 25 arguments: the run-time drops everything after the 25th"},
    {"sub call line over 251 bytes", "Work(\"" + repeat('x', 250) + "\")",
     "1:1: error: this sub call line is 258 bytes long; the run-time holds at most 251"},
    {"sub call line in a THEN part", "IF a THEN Work 1, \"" + repeat('x', 245) + "\"",
     "1:11: error: this sub call line is 255 bytes long; the run-time holds at most 251"},
    {"DECLARE parameter list over 250 bytes", "DECLARE W(" + repeat('a', 247) + ":INT)",
     "1:11: error: the parameter list is 251 bytes long; the run-time reads at most 250"},
    {"DECLARE parameter list of 250 bytes", "DECLARE W(" + repeat('a', 246) + ":INT)", ""},
    {"CASE comparison over 1,023 bytes",
     "SELECT x\nCASE " + repeat('1', 250) + "," + repeat('2', 250) + "," + repeat('3', 250) + "," +
         repeat('4', 250) + "," + repeat('5', 250),
     "2:6: error: the comparison SELECT selector = CASE value is 1256 bytes long; the run-time evaluates at "
     "most "
     "1,023 bytes"},
};

// Only the rendered diagnostics are compared here, not the image.
TEST(Translator, Diagnostics) {
    for (const DiagnosticCase& c : kDiagnostics) {
        EXPECT_EQ(describe(translate(c.source).diagnostics), c.expected) << c.name;
    }
}

// An error anywhere marks the whole translation failed. A warning alone does not, and the image is
// still written with the ';' kept as text.
TEST(Translator, ErrorsFailTheTranslationAndWarningsDoNot) {
    EXPECT_TRUE(translate("PRINT 1\nlen = 1").failed());
    const Translation warned = translate("PRINT a; b");
    EXPECT_FALSE(warned.failed());
    EXPECT_EQ(warned.image, image({"⟨0⟩ a; b"}));
}

// Translation goes on past each bad line, so one run reports every warning and error from all four
// lines, in source order.
TEST(Translator, EveryBadLineIsReportedInSourceOrder) {
    const Translation t = translate("SUB Work(a:INT)\nlen = 1\nPRINT a; b\nx = PRINT");
    EXPECT_EQ(
        describe(t.diagnostics),
        "1:5: warning: SUB Work has parameters but no DECLARE Work(...) in this file: a call cannot pass "
        "them until one has run\n"
        "2:1: error: LEN is a reserved word\n"
        "3:8: warning: ';' is not a separator in this language (use ',')\n"
        "4:5: error: PRINT can only start a statement");
}

// Each source must pass without the missing-DECLARE warning. The DECLARE may come before or after
// the SUB, may differ in case, or may be the longer form that starts with a quoted file name. A
// SUB with empty parentheses or none needs no DECLARE.
TEST(Translator, DeclareInAnyFormSatisfiesTheSub) {
    for (const char* source :
         {"DECLARE work(a:INT)\nSUB Work(a:INT)", "SUB Work(a:INT)\nDECLARE Work(a:INT)",
          "DECLARE \"lib.so\", Work|w(a:INT), INT\nSUB Work(a:INT)", "SUB Work()\nSUB Idle"}) {
        EXPECT_EQ(describe(translate(source).diagnostics), "") << source;
    }
}

TEST(Translator, SelectorLengthFollowsTheOpenSelect) {
    // The long selector belongs to the inner SELECT only; after its END SELECT the outer short one counts.
    const std::string value =
        repeat('1', 250) + "," + repeat('2', 250) + "," + repeat('3', 250) + "," + repeat('4', 200);
    // The CASE value is 3 × 250 + 200 + 3 commas = 953 bytes. Against the outer selector x, the
    // comparison is 1 + 1 + 953 = 955 bytes, within 1,023. While the 200-byte selector is open it
    // would be 200 + 1 + 953 = 1,154 bytes, so the second source must give a diagnostic.
    const std::string source = "SELECT x\nSELECT " + repeat('y', 200) + "\nEND SELECT\nCASE " + value;
    EXPECT_EQ(describe(translate(source).diagnostics), "");
    EXPECT_NE(describe(translate("SELECT " + repeat('y', 200) + "\nCASE " + value).diagnostics), "");
}

TEST(Translator, LineNumbersPastTheRunTimeRangeAreWarnedOnce) {
    std::string source;
    for (int i = 0; i < 65537; ++i)
        source += "x = 1\n";
    EXPECT_EQ(describe(translate(source).diagnostics),
              "65537:1: warning: from this line on, run-time error reports count lines modulo 65,536");
}

}  // namespace
}  // namespace basalt_tool
