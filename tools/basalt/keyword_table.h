// The keyword table: the words a script author types, and the statement slot each one stands for.
//
// The run-time knows no words at all; it dispatches three-byte statement tokens by slot number. This table
// is the one place where words meet slots. The translator reads it to turn words into tokens, `basalt
// tokens` and the diagnostics use it to name things, and a unit test holds the hand-written language
// reference to it. A row is a slot, its word or words, and whether the word may also stand inside an
// expression (F, a statement that leaves a value) or only at the start of a statement (S).
//
// Besides the rows there are the block phrases (END IF, CASE ELSE, ...) that write a single token, and the
// words with a rule of their own (LET, TO, STEP, ...) that shape a line without being a slot. Slots are
// stored in every program image: never renumber a row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace basalt_tool {

enum class KeywordUse : std::uint8_t {
    kStatement,  // S: only at the start of a statement
    kFunction,   // F: also inside an expression, where it leaves a value
};

struct Keyword {
    int slot;
    std::array<std::string_view, 2> words;  // the second is empty when the slot has one word
    KeywordUse use;
};

// Slots the translator writes by number.
inline constexpr int kSlotPrint = 0;
inline constexpr int kSlotFor = 2;
inline constexpr int kSlotNext = 3;
inline constexpr int kSlotIf = 6;
inline constexpr int kSlotEndIf = 7;
inline constexpr int kSlotAssign = 20;  // no word: a line with "=" and no leading keyword
inline constexpr int kSlotEnd = 22;
inline constexpr int kSlotLabel = 23;
inline constexpr int kSlotSelect = 41;
inline constexpr int kSlotCase = 42;
inline constexpr int kSlotEndSelect = 43;
inline constexpr int kSlotCall = 44;
inline constexpr int kSlotReturn = 45;
inline constexpr int kSlotDefault = 52;
inline constexpr int kSlotElse = 55;
inline constexpr int kSlotSub = 56;
inline constexpr int kSlotType = 74;
inline constexpr int kSlotEndType = 75;
inline constexpr int kSlotDeclare = 83;
inline constexpr int kSlotExternalCall = 120;  // no word: a declared external function is called by name
inline constexpr int kSlotThen = 218;

inline constexpr int kConstantCount = 498;      // entries of the run-time's constant table
inline constexpr int kFileStatusConstant = 70;  // FILESTATUS: the status of the last file statement

// Two-word block phrases, and ENDSUB: each writes the token of its slot and nothing else.
struct BlockPhrase {
    std::string_view first;   // the opening word (END, CASE) or the whole word (ENDSUB)
    std::string_view second;  // the second word; empty for a one-word phrase
    int slot;
};

// Words that are not slots but have a rule of their own in the translation.
inline constexpr std::string_view kWordLet = "LET";
inline constexpr std::string_view kWordRem = "REM";
inline constexpr std::string_view kWordThen = "THEN";
inline constexpr std::string_view kWordElse = "ELSE";
inline constexpr std::string_view kWordTo = "TO";
inline constexpr std::string_view kWordStep = "STEP";
inline constexpr std::string_view kWordElseIf = "ELSEIF";
inline constexpr std::string_view kWordFileStatus = "FILESTATUS";

std::span<const Keyword> keywordTable();
std::span<const BlockPhrase> blockPhrases();
// Every word of the language as a reference must list it: the table's words, the block phrases ("END IF")
// and the words with a rule of their own.
std::span<const std::string_view> ruleWords();

// The row whose word is `word`, compared without regard to ASCII letter case; null for any other word.
const Keyword* findKeyword(std::string_view word);
// The row of a slot; null when no word names it.
const Keyword* keywordForSlot(int slot);

// Block words that stand alone on their line: ELSE, ENDIF, DEFAULT, ENDSELECT, ENDTYPE and the phrases.
// The run-time reads nothing after them, so text there would be silently lost.
bool standsAlone(int slot);

// ASCII-only case-insensitive comparison of a word with an upper-case name.
bool sameWord(std::string_view word, std::string_view upperName);

// The three bytes that open a statement line or stand for a statement used as a function.
std::array<char, 3> statementToken(int slot);
// The three bytes that stand for entry `index` of the run-time's constant table.
std::array<char, 3> constantToken(int index);

inline constexpr unsigned char kStatementTokenLead = 0xFF;
inline constexpr unsigned char kConstantTokenLead = 0xFE;

// Renders a written program the way `basalt tokens` shows it: statement tokens as ⟨slot⟩, constant
// tokens as ⟨@@n⟩, CR LF as a newline, and the final NUL left out.
std::string describeImage(std::string_view image);

}  // namespace basalt_tool
