/*
 * Holds the table of words and slots, the block phrases, the rule words and the stand-alone slots
 * as constant arrays, which rowsAreSound checks at compile time, and answers lookups on them. A
 * word lookup upper-cases the word into a fixed buffer and looks it up in a hash index built on
 * first use; a slot lookup scans the table. statementToken and constantToken build the three-byte
 * encoding that describeImage turns back into readable text.
 */
#include "tools/basalt/keyword_table.h"

#include <algorithm>
#include <unordered_map>

namespace basalt_tool {
namespace {

// One-letter aliases keep each table row on one short line; they mean the same as the KeywordUse
// values.
constexpr KeywordUse S = KeywordUse::kStatement;
constexpr KeywordUse F = KeywordUse::kFunction;

// Slots are stored in every program image: never renumber a row.
//   slot  words                       use
constexpr Keyword kKeywords[] = {
    {0, {"PRINT", "?"}, S},
    {1, {"INPUT"}, S},
    {2, {"FOR"}, S},
    {3, {"NEXT"}, S},
    {4, {"WHILE"}, S},
    {5, {"WEND"}, S},
    {6, {"IF"}, S},
    {7, {"ENDIF"}, S},
    {13, {"GOTO"}, S},
    {14, {"OPENFILE"}, F},
    {15, {"CLOSEFILE"}, S},
    {16, {"READ"}, F},
    {17, {"WRITE"}, F},
    {21, {"DEF", "DIM"}, S},
    {22, {"END"}, S},
    {23, {"LABEL"}, S},
    {25, {"DELETE"}, S},
    {27, {"LOCATE"}, S},
    {36, {"SHELLOPEN"}, F},
    {37, {"SETDECIMALS"}, S},
    {39, {"INKEY$"}, F},
    {41, {"SELECT"}, S},
    {42, {"CASE"}, S},
    {43, {"ENDSELECT"}, S},
    {44, {"CALL", "GOSUB"}, S},
    {45, {"RETURN"}, S},
    {52, {"DEFAULT"}, S},
    {53, {"HEX$"}, F},
    {55, {"ELSE"}, S},
    {56, {"SUB"}, S},
    {61, {"MID$"}, F},
    {62, {"LEFT$"}, F},
    {63, {"RIGHT$"}, F},
    {64, {"CONCAT$"}, F},
    {65, {"LEN"}, F},
    {66, {"JUMP"}, S},
    {68, {"ASC"}, F},
    {69, {"CHR$"}, F},
    {70, {"DATE$"}, F},
    {71, {"TIME$"}, F},
    {72, {"TIMER"}, F},
    {73, {"VAL"}, F},
    {74, {"TYPE"}, S},
    {75, {"ENDTYPE"}, S},
    {78, {"DO"}, S},
    {79, {"UNTIL"}, S},
    {80, {"STR$"}, F},
    {81, {"STRING$"}, F},
    {82, {"SPACE$"}, F},
    {83, {"DECLARE"}, S},
    {84, {"LTRIM$"}, F},
    {85, {"RTRIM$"}, F},
    {86, {"CLS"}, S},
    {87, {"INSTR"}, F},
    {88, {"COLOR"}, S},
    {95, {"SIN"}, F},
    {96, {"COS"}, F},
    {97, {"TAN"}, F},
    {98, {"ASIN"}, F},
    {99, {"ACOS"}, F},
    {100, {"ATAN"}, F},
    {101, {"ABS"}, F},
    {102, {"CEIL"}, F},
    {103, {"FLOOR"}, F},
    {104, {"SQRT", "SQR"}, F},
    {105, {"EXP"}, F},
    {106, {"RND"}, F},
    {107, {"INT"}, F},
    {108, {"SINH"}, F},
    {109, {"COSH"}, F},
    {110, {"TANH"}, F},
    {111, {"LOG"}, F},
    {112, {"LOG10"}, F},
    {113, {"SGN"}, F},
    {116, {"EOF"}, F},
    {117, {"SEEK"}, F},
    {118, {"GET"}, F},
    {119, {"PUT"}, F},
    {121, {"UCASE$"}, F},
    {122, {"LCASE$"}, F},
    {123, {"CONST"}, S},
    {142, {"MEMALLOC"}, F},
    {143, {"MEMFREE"}, S},
    {144, {"MEMGET"}, S},
    {145, {"MEMPUT"}, S},
    {153, {"PLAYSOUND"}, S},
    {154, {"BITNOT"}, F},
    {155, {"SETNAMED"}, S},
    {168, {"MESSAGEBOX"}, F},
    {171, {"APPDIR$"}, F},
    {178, {"KEYSTATE"}, F},
    {199, {"COPYFILE"}, F},
    {200, {"DELETEFILE"}, F},
    {201, {"MKDIR"}, F},
    {202, {"RMDIR"}, F},
    {203, {"FREELIB"}, S},
    {204, {"OVERWRITE"}, S},
    {205, {"FINDFIRST"}, F},
    {206, {"FINDNEXT"}, F},
    {207, {"FINDCLOSE"}, S},
    {213, {"TYPEOF"}, F},
    {214, {"ISARRAY"}, F},
    {215, {"FORMAT$"}, F},
    {216, {"NEW"}, F},
    {217, {"DISPOSE"}, S},
    {218, {"THEN"}, S},  // marker only: written inside a one-line IF, never at a statement's start
    {223, {"RESERVED"}, F},
    {240, {"LOADRESOURCE"}, F},
    {243, {"AUTODEFINE"}, S},
};

// END SUB and ENDSUB both write RETURN's slot, and CASE ELSE writes DEFAULT's slot, so the
// run-time sees the same token either way.
constexpr BlockPhrase kBlockPhrases[] = {
    {"END", "IF", kSlotEndIf},   {"END", "SELECT", kSlotEndSelect}, {"END", "TYPE", kSlotEndType},
    {"END", "SUB", kSlotReturn}, {"ENDSUB", "", kSlotReturn},       {"CASE", "ELSE", kSlotDefault},
};

// The list ruleWords hands out; none of these words is looked up through wordIndex.
constexpr std::string_view kRuleWords[] = {
    kWordRem, kWordLet, kWordThen, kWordElse, kWordTo, kWordStep, kWordElseIf, kWordFileStatus,
};

// The list standsAlone searches: ENDIF, ENDSELECT, DEFAULT, ELSE and ENDTYPE, which are also the
// slots of END IF, END SELECT, CASE ELSE and END TYPE.
constexpr int kAloneSlots[] = {kSlotEndIf, kSlotEndSelect, kSlotDefault, kSlotElse, kSlotEndType};

// findKeyword's stack buffer has this size, and rowsAreSound rejects any longer word, so no table
// word can be missed by the length check.
constexpr std::size_t kLongestWord = 12;  // LOADRESOURCE

// Evaluated only at compile time through the static_assert below; any failing row stops the build.
constexpr bool rowsAreSound() {
    std::array<bool, 250> seen{};
    for (const Keyword& k : kKeywords) {
        // The seen array flags duplicate slots, so two rows can never share a slot and
        // keywordForSlot's first match is the only match.
        if (k.slot < 0 || k.slot >= 249 || seen[static_cast<std::size_t>(k.slot)] || k.words[0].empty())
            return false;
        // 20 and 120 are written by number for lines without a keyword, so a word naming them
        // would make those lines ambiguous.
        if (k.slot == kSlotAssign || k.slot == kSlotExternalCall) return false;
        seen[static_cast<std::size_t>(k.slot)] = true;
        if (k.words[0].size() > kLongestWord || k.words[1].size() > kLongestWord) return false;
    }
    return true;
}
static_assert(rowsAreSound(),
              "every row needs its own slot below 249, a word, and words of at most 12 bytes");

// ASCII only: bytes of a UTF-8 character are left as they are, so such a word never matches a
// table word.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Upper-case word -> row, built once.
const std::unordered_map<std::string_view, const Keyword*>& wordIndex() {
    // A function-local static is built once, on the first call, and the language makes that first
    // build safe when threads race; the keys view the constant literals, which live for the whole
    // program.
    static const auto index = [] {
        std::unordered_map<std::string_view, const Keyword*> map;
        for (const Keyword& k : kKeywords) {
            for (std::string_view w : k.words) {
                // The empty second word of a one-word row is skipped, so it is never a key.
                if (!w.empty()) map.emplace(w, &k);
            }
        }
        return map;
    }();
    return index;
}

bool isNibble(unsigned char c) {
    return c >= 0xE0 && c <= 0xEF;
}

}  // namespace

std::span<const Keyword> keywordTable() {
    return kKeywords;
}
std::span<const BlockPhrase> blockPhrases() {
    return kBlockPhrases;
}
std::span<const std::string_view> ruleWords() {
    return kRuleWords;
}

// Compares the upper-cased form of each byte of `word` with `upperName`, which must already be
// upper case; e.g. "Print" matches "PRINT" but not "print".
bool sameWord(std::string_view word, std::string_view upperName) {
    if (word.size() != upperName.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (upper(word[i]) != upperName[i]) return false;
    }
    return true;
}

const Keyword* findKeyword(std::string_view word) {
    // Words longer than the longest table word are rejected before copying, which also keeps the
    // copy inside the buffer.
    if (word.empty() || word.size() > kLongestWord) return nullptr;
    char buffer[kLongestWord];
    for (std::size_t i = 0; i < word.size(); ++i)
        buffer[i] = upper(word[i]);
    const auto& index = wordIndex();
    // The view covers only the copied bytes, so the buffer needs no terminator.
    const auto found = index.find(std::string_view(buffer, word.size()));
    return found == index.end() ? nullptr : found->second;
}

// A linear scan over about a hundred rows; null for slots with no word, such as 20, 120 or any gap
// like 8.
const Keyword* keywordForSlot(int slot) {
    for (const Keyword& k : kKeywords) {
        if (k.slot == slot) return &k;
    }
    return nullptr;
}

bool standsAlone(int slot) {
    return std::find(std::begin(kAloneSlots), std::end(kAloneSlots), slot) != std::end(kAloneSlots);
}

// Both bytes after the lead are 0xE0 plus a part of the number: the sixteens (up to 15 for a slot, up to
// 31 for a constant index) and the rest.
std::array<char, 3> statementToken(int slot) {
    // Example: slot 44 gives 0xFF, 0xE2 (44 / 16 = 2), 0xEC (44 % 16 = 12).
    return {static_cast<char>(kStatementTokenLead), static_cast<char>(0xE0 + slot / 16),
            static_cast<char>(0xE0 + slot % 16)};
}

// The high byte can reach 0xFF for indexes up to 511, which covers kConstantCount; e.g.
// FILESTATUS, index 70, gives 0xFE, 0xE4, 0xE6.
std::array<char, 3> constantToken(int index) {
    return {static_cast<char>(kConstantTokenLead), static_cast<char>(0xE0 + index / 16),
            static_cast<char>(0xE0 + index % 16)};
}

std::string describeImage(std::string_view image) {
    std::string text;
    // Each three-byte token becomes at least "⟨", a digit and "⟩", seven bytes in UTF-8, so a
    // quarter more is a first guess at the growth.
    text.reserve(image.size() + image.size() / 4);
    for (std::size_t i = 0; i < image.size(); ++i) {
        const auto c = static_cast<unsigned char>(image[i]);
        const auto high = i + 1 < image.size() ? static_cast<unsigned char>(image[i + 1]) : 0;
        const auto low = i + 2 < image.size() ? static_cast<unsigned char>(image[i + 2]) : 0;
        // A statement token needs both following bytes in 0xE0..0xEF; a constant token allows its
        // high byte up to 0xFF, matching the wider range constantToken writes. Past the end, high
        // and low read as 0, so a lead byte in the last two places is copied as it is.
        const bool token =
            isNibble(low) &&
            (c == kStatementTokenLead ? isNibble(high) : c == kConstantTokenLead && high >= 0xE0);
        if (token) {
            // Masking with 0x1F undoes the 0xE0 offset for the whole constant range; e.g. 0xFE
            // 0xE4 0xE6 gives 16 * 4 + 6 = 70 and is shown as "⟨@@70⟩".
            const int value = 16 * (high & 0x1F) + (low - 0xE0);
            text += "\u27E8";
            if (c == kConstantTokenLead) text += "@@";
            text += std::to_string(value);
            text += "\u27E9";
            i += 2;
        } else if (c == '\r' && i + 1 < image.size() && image[i + 1] == '\n') {
            text += '\n';
            ++i;
        } else if (c == '\0' && i + 1 == image.size()) {
            break;
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

}  // namespace basalt_tool
