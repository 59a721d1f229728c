/*
 * Drives the SSCE_ functions as an editor would: open a lexicon, open a block of text, then let
 * SSCE_CheckBlock stop at a problem, replace or delete the word, and move on with
 * SSCE_NextBlockWord. Problems() wraps that walk for tests that need just the findings. Options
 * and lexicons belong to the engine, not to the test object, so the fixture resets it around each
 * test and the table tests clear the options for each row. Words pass in and out in the one-byte
 * code page, while a lexicon file holds UTF-8.
 */
#include "platform/text/SpellEngine.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

class SpellEngineTest : public ::testing::Test {
protected:
    void SetUp() override { SpellEngine::Reset(); }
    void TearDown() override { SpellEngine::Reset(); }

    // Fetched while the fixture is constructed, that is before SetUp() resets the engine, so the
    // id has to stay usable across a reset.
    int16_t sid = SSCE_GetSid();

    // The result bits and word of each problem of text, replacing nothing.
    std::vector<std::pair<int, std::string>> Problems(const std::string& text)
    {
        std::vector<std::pair<int, std::string>> found;
        const int16_t block = SSCE_OpenBlock(sid, text.c_str(), int32_t(text.size()), 2 * int32_t(text.size()), 1);
        EXPECT_GE(block, 0);
        char word[64], other[64];
        // Zero ends the walk. Any other result is recorded, so an error code would show up as an
        // unexpected problem too. SSCE_NextBlockWord steps past the word just reported, and a
        // negative answer from it also ends the loop.
        while (int16_t r = SSCE_CheckBlock(sid, block, word, 64, other, 64)) {
            found.emplace_back(r, word);
            if (SSCE_NextBlockWord(sid, block) < 0)
                break;
        }
        SSCE_CloseBlock(sid, block);
        return found;
    }
};

TEST_F(SpellEngineTest, FrenchMisspellingAndSuggestions)
{
    // The folders named here do not matter: the dictionary is found by its file name, so paths
    // stored on another machine still open.
    ASSERT_GE(SSCE_OpenLex(sid, "C:\\Old\\Folder\\sscefr.tlx", 0), 0);
    ASSERT_GE(SSCE_OpenLex(sid, "/any/sscefr2.clx", 0), 0);
    const auto problems = Problems("Une maisson blanche \xE9t\xE9");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], std::make_pair(int(SSCE_MISSPELLED_WORD_RSLT), std::string("maisson")));

    char buffer[1000];
    int16_t scores[50];
    const int16_t n = SSCE_Suggest(sid, "maisson", 10, buffer, 1000, scores, 50);
    ASSERT_GT(n, 0);
    ASSERT_LE(n, 10);
    bool maison = false;
    const char* p = buffer;
    // The suggestions lie one after the other, each closed by a zero, so the next starts at the
    // length plus one. Scores go down by 5 from 100: the tenth would have 55.
    for (int i = 0; i < n; ++i, p += std::strlen(p) + 1) {
        // Accepted at any rank, since the order depends on the dictionary.
        maison |= std::string(p) == "maison";
        EXPECT_EQ(scores[i], 100 - 5 * i);
    }
    EXPECT_TRUE(maison);
    EXPECT_EQ(*p, 0);   // the empty word ends the list
}

TEST_F(SpellEngineTest, OptionsDecideDoubledCapitalsAndDigits)
{
    ASSERT_GE(SSCE_OpenLex(sid, "sscefr.tlx", 0), 0);
    // The first option adds a report and the other two suppress one, so the expected results are
    // zero on opposite sides.
    const struct {
        uint32_t option;
        std::string text;
        int withOption, without;   // result of the first problem, 0 none
    } cases[] = {
        {SSCE_REPORT_DOUBLED_WORD_OPT, "le le chat", SSCE_DOUBLED_WORD_RSLT, 0},
        {SSCE_IGNORE_ALL_CAPS_WORD_OPT, "le XQZTW chat", 0, SSCE_MISSPELLED_WORD_RSLT},
        {SSCE_IGNORE_MIXED_DIGITS_OPT, "le chat4x blanc", 0, SSCE_MISSPELLED_WORD_RSLT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All three are switched off first, so that the option under test acts alone whatever the
        // row before it left on.
        SSCE_SetOption(sid, SSCE_REPORT_DOUBLED_WORD_OPT | SSCE_IGNORE_ALL_CAPS_WORD_OPT | SSCE_IGNORE_MIXED_DIGITS_OPT, 0);
        SSCE_SetOption(sid, c.option, 1);
        EXPECT_EQ(SSCE_GetOption(sid, c.option), 1);
        auto p = Problems(c.text);
        EXPECT_EQ(p.empty() ? 0 : p[0].first, c.withOption);
        SSCE_SetOption(sid, c.option, 0);
        p = Problems(c.text);
        EXPECT_EQ(p.empty() ? 0 : p[0].first, c.without);
    }
}

// The three splitting options. Words the French dictionary holds whole stay right whatever the options; a word it
// does not hold is, with its option, checked part by part and only the wrong part reported, and without it
// reported whole.
TEST_F(SpellEngineTest, SplittingOptionsCheckTheParts)
{
    ASSERT_GE(SSCE_OpenLex(sid, "sscefr.tlx", 0), 0);
    // Options are bits, and one SSCE_SetOption call can switch several of them.
    constexpr uint32_t kAll =
        SSCE_SPLIT_HYPHENATED_WORDS_OPT | SSCE_SPLIT_CONTRACTED_WORDS_OPT | SSCE_SPLIT_CONCATENATED_WORDS_OPT;
    using Found = std::vector<std::pair<int, std::string>>;
    const int bad = SSCE_MISSPELLED_WORD_RSLT;
    // With contractions split, "l'avoin" is cut after the apostrophe: "l'" is accepted and "avoin"
    // reported. In "aujourd'hier" it is the first part that fails. "portemonaie" has no cut into
    // two known words, so it is reported whole. The literals break after \x92 because the a of
    // "avion" would otherwise be read as one more hexadecimal digit.
    const struct {
        std::string text;
        uint32_t options;
        Found problems;
    } cases[] = {
        {"porte-monnaie aujourd'hui l'avion", 0, {}},
        {"porte-monnaie aujourd'hui l'avion", kAll, {}},
        {"porte-monnaie aujourd\x92" "hui l\x92" "avion", kAll, {}}, // the code page's apostrophe
        // Hyphenated: the parts of a compound the dictionary lacks.
        {"chat-souris", 0, {{bad, "chat-souris"}}},
        {"chat-souris", SSCE_SPLIT_HYPHENATED_WORDS_OPT, {}},
        {"porte-monaie", 0, {{bad, "porte-monaie"}}},
        {"porte-monaie", SSCE_SPLIT_HYPHENATED_WORDS_OPT, {{bad, "monaie"}}},
        {"porte-monaie", SSCE_SPLIT_CONTRACTED_WORDS_OPT, {{bad, "porte-monaie"}}},
        // Contracted: the elided word keeps its apostrophe.
        {"l'avoin", 0, {{bad, "l'avoin"}}},
        {"l'avoin", SSCE_SPLIT_CONTRACTED_WORDS_OPT, {{bad, "avoin"}}},
        {"aujourd'hier", SSCE_SPLIT_CONTRACTED_WORDS_OPT, {{bad, "aujourd'"}}},
        {"qu'avoin", SSCE_SPLIT_HYPHENATED_WORDS_OPT, {{bad, "qu'avoin"}}},
        // Concatenated: two known words written as one.
        {"portemonnaie", 0, {{bad, "portemonnaie"}}},
        {"portemonnaie", SSCE_SPLIT_CONCATENATED_WORDS_OPT, {}},
        {"portemonaie", SSCE_SPLIT_CONCATENATED_WORDS_OPT, {{bad, "portemonaie"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " options " + std::to_string(c.options));
        // Options last from row to row; without this a row expecting a whole word could get its
        // part.
        SSCE_SetOption(sid, kAll, 0);
        if (c.options)
            SSCE_SetOption(sid, c.options, 1);
        EXPECT_EQ(Problems(c.text), c.problems);
    }
}

// A wrong part is the word the block replaces: the rest of the compound stays.
TEST_F(SpellEngineTest, AWrongPartIsReplacedAlone)
{
    ASSERT_GE(SSCE_OpenLex(sid, "sscefr.tlx", 0), 0);
    SSCE_SetOption(sid, SSCE_SPLIT_HYPHENATED_WORDS_OPT | SSCE_SPLIT_CONTRACTED_WORDS_OPT, 1);
    const std::string text = "un porte-monaie pour l'avoin";
    // The text grows from 28 to 29 bytes when "monnaie" replaces "monaie", well within the 80
    // given here.
    const int16_t block = SSCE_OpenBlock(sid, text.c_str(), int32_t(text.size()), 80, 1);
    char word[64], other[64];
    ASSERT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_STREQ(word, "monaie");
    EXPECT_EQ(SSCE_ReplaceBlockWord(sid, block, "monnaie"), 0);
    // Steps past the replacement, so the next check goes on to "l'avoin".
    SSCE_NextBlockWord(sid, block);
    ASSERT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), SSCE_MISSPELLED_WORD_RSLT);
    EXPECT_STREQ(word, "avoin");
    EXPECT_EQ(SSCE_ReplaceBlockWord(sid, block, "avion"), 0);
    SSCE_NextBlockWord(sid, block);
    EXPECT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), 0);
    char result[80];
    ASSERT_GE(SSCE_GetBlock(sid, block, result, 80), 0);
    EXPECT_STREQ(result, "un porte-monnaie pour l'avion");
    SSCE_CloseBlock(sid, block);
}

TEST_F(SpellEngineTest, DoubledWordDeletedWithOneBlank)
{
    ASSERT_GE(SSCE_OpenLex(sid, "sscefr.tlx", 0), 0);
    SSCE_SetOption(sid, SSCE_REPORT_DOUBLED_WORD_OPT, 1);
    const std::string text = "le le chat";
    const int16_t block = SSCE_OpenBlock(sid, text.c_str(), 10, 20, 1);
    char word[64], other[64];
    EXPECT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), SSCE_DOUBLED_WORD_RSLT);
    int32_t cursor = -1;
    SSCE_GetBlockInfo(sid, block, nullptr, nullptr, &cursor, nullptr);
    // The block stands on the second "le", at offset 3, and not on the first: the repetition is
    // what gets deleted.
    EXPECT_EQ(cursor, 3);
    // Three bytes go, the word and one blank. Deleting the two letters alone would leave two
    // blanks before "chat".
    EXPECT_EQ(SSCE_DelBlockWord(sid, block, nullptr, 0), 3);
    char out[64];
    SSCE_GetBlock(sid, block, out, 64);
    EXPECT_STREQ(out, "le chat");
    EXPECT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), 0);
}

TEST_F(SpellEngineTest, UserLexiconEntriesActAndPersist)
{
    pavo_test::ScratchDir dir;
    const std::string path = dir.fileUtf8("perso.tlx");
    ASSERT_GE(SSCE_OpenLex(sid, "sscefr.tlx", 0), 0);
    const int16_t lex = SSCE_CreateLex(sid, path.c_str(), SSCE_ANY_LANG);
    ASSERT_GE(lex, 0);
    // Creating over an existing lexicon is refused, so a user's entries cannot be wiped by a
    // second call.
    EXPECT_EQ(SSCE_CreateLex(sid, path.c_str(), SSCE_ANY_LANG), SSCE_LEXICON_EXISTS_ERR);
    EXPECT_EQ(SSCE_AddToLex(sid, lex, "maisson", SSCE_AUTO_CHANGE_ACTION, "maison"), 0);
    EXPECT_EQ(SSCE_AddToLex(sid, lex, "Pavonel", SSCE_IGNORE_ACTION, ""), 0);
    const std::string text = "Une maisson Pavonel";
    const int16_t block = SSCE_OpenBlock(sid, text.c_str(), int32_t(text.size()), 40, 1);
    char word[64], other[64];
    // The check only proposes the change: the new word comes back in other, and the caller has to
    // put it into the block.
    EXPECT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), SSCE_AUTO_CHANGE_WORD_RSLT);
    EXPECT_STREQ(other, "maison");
    EXPECT_EQ(SSCE_ReplaceBlockWord(sid, block, other), 0);
    SSCE_NextBlockWord(sid, block);
    // "Pavonel" is in no French dictionary; its ignore entry is what lets the block end without
    // another report.
    EXPECT_EQ(SSCE_CheckBlock(sid, block, word, 64, other, 64), 0);

    // Closed, the lexicon answers -7; reopened, its entries come back.
    EXPECT_EQ(SSCE_CloseLex(sid, lex), 0);
    EXPECT_EQ(SSCE_AddToLex(sid, lex, "x", SSCE_IGNORE_ACTION, ""), SSCE_BAD_LEXICON_ID_ERR);
    EXPECT_EQ(SSCE_GetLexInfo(sid, lex, nullptr, nullptr, nullptr), SSCE_BAD_LEXICON_ID_ERR);
    // Asking for the id by path opens the closed file again, which proves that the entries were
    // written to disk.
    const int16_t again = SSCE_GetLexId(path.c_str());
    ASSERT_GE(again, 0);
    int32_t size = 0;
    int16_t language = 0;
    // The size reported includes every terminator, so it can serve directly as the buffer size for
    // SSCE_GetLex.
    ASSERT_EQ(SSCE_GetLexInfo(sid, again, &size, nullptr, &language), 0);
    EXPECT_EQ(language, SSCE_ANY_LANG);
    std::string buffer(size_t(size), '\0');
    ASSERT_EQ(SSCE_GetLex(sid, again, buffer.data(), size), size);
    // An entry is the word, a tab, an action letter and any replacement, then a zero; one more
    // zero ends the list. That is 16 + 10 + 1 = 27 bytes. The length is spelled out because the
    // string would otherwise stop at the first zero.
    EXPECT_EQ(buffer, std::string("maisson\tAmaison\0Pavonel\ti\0\0", 27));
}

TEST_F(SpellEngineTest, MissingFilesAndMalformedLines)
{
    pavo_test::ScratchDir dir;
    EXPECT_EQ(SSCE_OpenLex(sid, dir.fileUtf8("none.tlx").c_str(), 0), SSCE_FILE_NOT_FOUND_ERR);
    EXPECT_EQ(SSCE_GetLexId(dir.fileUtf8("none.tlx").c_str()), SSCE_FILE_NOT_FOUND_ERR);
    SpellEngine::SetDictionaryFolder(dir.fileUtf8("empty").c_str());
    EXPECT_EQ(SSCE_OpenLex(sid, "sscefr.tlx", 0), SSCE_FILE_NOT_FOUND_ERR);
    SpellEngine::SetDictionaryFolder("");

    // A damaged lexicon: its good lines are kept, the others reported.
    const std::string path = dir.fileUtf8("damaged.tlx");
    {
        std::ofstream out(path, std::ios::binary);
        // Two lines have no tab, the short one and the run of 5000 letters, and these are the two
        // reported. The entries for "bon" and "été" around them are good.
        out << "fr\nbon\ti\t\nno tab here\n" << std::string(5000, 'x') << "\n\xC3\xA9t\xC3\xA9\tA\t\xC3\xA9t\xC3\xA9s\n";
    }
    // Must exist before the lexicon is opened, so that the warning is recorded instead of opening
    // a real box.
    CMessageBoxScript boxes;
    const int16_t lex = SSCE_OpenLex(sid, path.c_str(), 0);
    ASSERT_GE(lex, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Boxes()[0].text.Find("2 ligne"), -1);
    char buffer[200];
    const int32_t n = SSCE_GetLex(sid, lex, buffer, 200);
    // The UTF-8 of the file comes back in the code page, one byte for each é: 6 bytes for "bon",
    // 10 for "été" and the closing zero make 17.
    EXPECT_EQ(std::string(buffer, size_t(n)), std::string("bon\ti\0\xE9t\xE9\tA\xE9t\xE9s\0\0", 17));
}

} // namespace
