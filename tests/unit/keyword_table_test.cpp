/*
 * Checks the translator's keyword table against the run-time command table, the token bytes it
 * writes into images, describeImage's readable dump, and the hand-written language reference.
 * keywordTable lists the words for each slot, and findKeyword looks a word up in any case.
 * ruleWords and blockPhrases supply the other words the translator knows, which the reference must
 * also mention.
 */
#include "tools/basalt/keyword_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/command_table.h"

namespace basalt_tool {
namespace {

// Marks the bytes that may continue a word; '$' is handled separately because it may only end one.
bool isWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

TEST(KeywordTable, EveryFilledRunTimeSlotHasAWord) {
    for (const basalt::CommandRow& row : basalt::filledCommandRows()) {
        if (row.slot == kSlotAssign || row.slot == kSlotExternalCall) continue;  // reached without a word
        EXPECT_NE(keywordForSlot(row.slot), nullptr) << "slot " << row.slot << " (" << row.handlerName << ")";
    }
}

TEST(KeywordTable, WordsAreUniqueWellFormedAndFoundInAnyCase) {
    std::set<std::string> seen;
    for (const Keyword& k : keywordTable()) {
        for (std::string_view w : k.words) {
            // Empty entries and "?" are exempt from the word rules below.
            if (w.empty() || w == "?") continue;
            EXPECT_TRUE(seen.insert(std::string(w)).second) << w << " names two slots";
            // Letters, digits and "_" starting with a letter, and an optional final "$".
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(w[0]))) << w;
            for (std::size_t i = 0; i < w.size(); ++i) {
                EXPECT_TRUE(isWordByte(w[i]) || (w[i] == '$' && i + 1 == w.size())) << w;
            }
            std::string lower(w);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            ASSERT_NE(findKeyword(lower), nullptr) << lower;
            // A lower-case spelling must find the same slot, which is what makes lookup
            // case-insensitive.
            EXPECT_EQ(findKeyword(lower)->slot, k.slot) << lower;
        }
    }
    for (std::string_view w : ruleWords()) {
        // THEN and ELSE may be both rule words and keywords; every other rule word must not be a
        // keyword.
        if (w != kWordThen && w != kWordElse) {
            EXPECT_EQ(findKeyword(w), nullptr) << w << " is a rule word and a keyword";
        }
    }
    // Near misses and the empty string find nothing.
    EXPECT_EQ(findKeyword("LENGTH"), nullptr);
    EXPECT_EQ(findKeyword("LEN$"), nullptr);
    EXPECT_EQ(findKeyword(""), nullptr);
    EXPECT_EQ(findKeyword("LOADRESOURCES"), nullptr);
}

TEST(KeywordTable, TokenBytes) {
    // A statement token is 0xFF, then 0xE0 + slot / 16, then 0xE0 + slot % 16, so slot 21 gives
    // 0xE1 0xE5 and slot 248 gives 0xEF 0xE8. Constant tokens start with 0xFE instead; for 497 the
    // first digit is 31, so 0xE0 + 31 gives 0xFF.
    EXPECT_EQ(std::string(statementToken(0).data(), 3), "\xFF\xE0\xE0");
    EXPECT_EQ(std::string(statementToken(21).data(), 3), "\xFF\xE1\xE5");
    EXPECT_EQ(std::string(statementToken(248).data(), 3), "\xFF\xEF\xE8");
    EXPECT_EQ(std::string(constantToken(70).data(), 3), "\xFE\xE4\xE6");
    EXPECT_EQ(std::string(constantToken(497).data(), 3), "\xFE\xFF\xE1");  // the sixteens run up to 31
}

TEST(KeywordTable, DescribeImageShowsTokensAndLines) {
    // Tokens print as ⟨slot⟩ and constants as ⟨@@index⟩, where 0xE4 0xE1 gives 65. Each CRLF
    // becomes a newline, the final NUL ends the image, and 0xFF 0x41 0xFE, which is not a valid
    // token, passes through as raw bytes.
    const std::string image =
        std::string("\xFF\xE0\xE0 x\r\ny = \xFE\xFF\xE1 + \xFF\xE4\xE1(a$)\r\n\r\n\xFF\x41\xFE\r\n") + '\0';
    EXPECT_EQ(describeImage(image), "⟨0⟩ x\ny = ⟨@@497⟩ + ⟨65⟩(a$)\n\n\xFF\x41\xFE\n");
}

// The hand-written language reference must name every word the translator knows.
TEST(KeywordTable, LanguageReferenceNamesEveryWord) {
    const std::filesystem::path reference = std::filesystem::path(BASALT_SOURCE_DIR) / "docs" / "language.md";
    // The test is skipped, not failed, while the reference file is absent.
    if (!std::filesystem::exists(reference)) GTEST_SKIP() << reference << " does not exist yet";
    std::ifstream in(reference);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    const auto mentions = [&](std::string_view word) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            // A match counts only at word boundaries, and a following '$' also rules one out, so
            // LEN inside LEN$ is not a mention. "?" counts wherever it appears.
            const bool startsWord = at == 0 || !isWordByte(text[at - 1]);
            const std::size_t end = at + word.size();
            const bool endsWord = end == text.size() || !(isWordByte(text[end]) || text[end] == '$');
            if (word == "?" || (startsWord && endsWord)) return true;
        }
        return false;
    };
    for (const Keyword& k : keywordTable()) {
        for (std::string_view w : k.words) {
            if (!w.empty()) {
                EXPECT_TRUE(mentions(w)) << w << " (slot " << k.slot << ") is missing from docs/language.md";
            }
        }
    }
    for (const BlockPhrase& p : blockPhrases()) {
        // Two-part phrases are looked for with a single space between the parts.
        const std::string phrase =
            p.second.empty() ? std::string(p.first) : std::string(p.first) + " " + std::string(p.second);
        EXPECT_TRUE(mentions(phrase)) << phrase << " is missing from docs/language.md";
    }
    for (std::string_view w : ruleWords())
        EXPECT_TRUE(mentions(w)) << w << " is missing from docs/language.md";
}

}  // namespace
}  // namespace basalt_tool
