/*
 * Runs the spelling check from typed text to corrected text, and the option and lexicon dialogs
 * beside it. Words are collected from a frame into items, the checking dialog walks through them
 * and fills a list of corrections, and the frame's text changes only when ApplyCorrections is
 * called on that list. The spelling engine is state shared by the whole program, so the fixture
 * resets it before and after each test. Message boxes are gathered in the fixture, where tests can
 * compare their texts.
 */
#include "platform/text/SpellEngine.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"
#include "tests/text/StoryEdits.h"
#include "text/CNewBlock.h"
#include "view/dialogs/spelling/CDlgLexicons.h"
#include "view/dialogs/spelling/CDlgSpellChecking.h"
#include "view/dialogs/spelling/CDlgSpellingOptions.h"
#include "text/story/CParagraph.h"
#include "view/commands/CSpellingCommands.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using text_test::TypedFrame;

const CRect kSpellFrame(0, 0, 8000000, 4000000);

// A frame whose text is all of one language.
std::unique_ptr<CTextRect> SpellFrame(const char* text, int language = 3)
{
    auto frame = TypedFrame(text, kSpellFrame);
    CNewBlock& story = *frame->GetBlock();
    // The language belongs to each run, so all runs are set, down to the one that holds the end
    // mark. A language of 0 makes the check report that the text has none.
    for (unsigned p = 0; p < story.m_paragraphCount; ++p)
        for (unsigned k = 0; k < story.m_paragraphs[p]->m_runCount; ++k)
            story.m_paragraphs[p]->m_runs[k].m_language = language;
    return frame;
}

CSpellingToCheck WholeText(CTextRect& frame)
{
    CNewBlock& story = *frame.GetBlock();
    std::vector<CSpellingToCheck> items;
    // GetText counts the final end mark, so length - 1 is the position just in front of it.
    frame.GetWordsInRange(story.MakeTextPos(0), story.MakeTextPos(unsigned(story.GetText().GetLength() - 1)), items);
    // An ASSERT can't be used in a function that returns a value. The call to front() below needs
    // the list to have an item.
    EXPECT_EQ(items.size(), 1u);
    return items.front();
}

CString StoryText(CTextRect& frame)
{
    CString text = frame.GetBlock()->GetText();
    return text.Left(text.GetLength() - 1);
}

// The literal is cut after \xE9 because the "e" that follows is itself a hexadecimal digit and
// would be read as part of the escape.
const CString kFinished = "La v\xE9rification orthographique est termin\xE9" "e.";

class SpellingCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SpellEngine::Reset();
        SSCE_SetUserLexFiles("");
        // Doubled words are reported only with this option on, and the test for "le le" relies on
        // it.
        SSCE_SetOption(SSCE_GetSid(), SSCE_REPORT_DOUBLED_WORD_OPT, 1);
    }
    void TearDown() override { SpellEngine::Reset(); }

    std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        for (const auto& b : boxes.Boxes())
            texts.push_back(b.text);
        return texts;
    }

    CMessageBoxScript boxes;
    // The list lives in the fixture, so corrections remain usable after the dialog that recorded
    // them is gone.
    std::vector<CSpellingCorrection> corrections;
};

TEST_F(SpellingCheckTest, NothingToCorrectFinishesWithoutDialog)
{
    auto good = SpellFrame("Une maison blanche");
    auto none = SpellFrame("texte sans langue", 0);
    std::vector<CSpellingToCheck> items = {WholeText(*none), WholeText(*good)};
    CDlgSpellChecking dialog;
    EXPECT_FALSE(dialog.StartCheck(items, corrections));
    EXPECT_FALSE(dialog.Aborted());
    // The text without a language gives a message but doesn't end the check, which goes on to the
    // second item and then reports that it is finished.
    EXPECT_EQ(Texts(), (std::vector<CString>{"Aucune langue n'est d\xE9" "finie pour ce texte.", kFinished}));
    EXPECT_TRUE(corrections.empty());
    std::vector<CSpellingToCheck> empty;
    CDlgSpellChecking second;
    EXPECT_FALSE(second.StartCheck(empty, corrections));
}

TEST_F(SpellingCheckTest, AutomaticEntriesAreKeptWithoutDialog)
{
    pavo_test::ScratchDir dir;
    const std::string path = dir.fileUtf8("perso.tlx");
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before the engine is told of it. The entry has the word, an action and the
    // replacement, separated by tabs.
    std::ofstream(path) << "fr\nmaisson\tA\tmaison\n";
    SSCE_SetUserLexFiles(path.c_str());
    auto frame = SpellFrame("Une maisson blanche");
    std::vector<CSpellingToCheck> items = {WholeText(*frame)};
    {
        CDlgSpellChecking dialog;
        // FALSE means that nothing is left to ask the user. The automatic replacement has still
        // been recorded and waits to be applied.
        EXPECT_FALSE(dialog.StartCheck(items, corrections));
    }
    ASSERT_EQ(corrections.size(), 1u);
    EXPECT_EQ(CSpellingCommands::ApplyCorrections(corrections), 1);
    EXPECT_EQ(StoryText(*frame), CString("Une maison blanche"));
}

TEST_F(SpellingCheckTest, ReplacementsShiftLaterOffsetsAndApply)
{
    auto frame = SpellFrame("Une maisson et un chatt");
    std::vector<CSpellingToCheck> items = {WholeText(*frame)};
    CDlgSpellChecking dialog;
    ASSERT_TRUE(dialog.StartCheck(items, corrections));
    EXPECT_EQ(dialog.CurrentWord(), CString("maisson"));
    const std::vector<CString> shown = dialog.ShownSuggestions();
    const auto maison = std::find(shown.begin(), shown.end(), CString("maison"));
    ASSERT_NE(maison, shown.end());
    EXPECT_LE(shown.size(), 6u);
    // A word typed in the field is what "Remplacer" uses.
    dialog.SetWordField("maisonnette");
    // OnChange records the word in the field as the replacement and moves on to the next problem.
    dialog.OnChange();
    EXPECT_EQ(dialog.CurrentWord(), CString("chatt"));
    dialog.SetWordField("chat");
    dialog.OnChange();
    EXPECT_TRUE(dialog.Finished());
    ASSERT_EQ(corrections.size(), 2u);
    EXPECT_EQ(corrections[0].offset, 4);
    // "chatt" stands at 18 in the typed text, but "maisonnette" is four letters longer than
    // "maisson". Offsets thus refer to the text with the earlier corrections made, so the list
    // must be applied in its order.
    EXPECT_EQ(corrections[1].offset, 18 + 4);
    EXPECT_EQ(corrections[1].newWord, CString("chat"));
    EXPECT_EQ(CSpellingCommands::ApplyCorrections(corrections), 2);
    EXPECT_EQ(StoryText(*frame), CString("Une maisonnette et un chat"));
}

TEST_F(SpellingCheckTest, DoubledWordAndReplaceEverywhere)
{
    auto frame = SpellFrame("le le chatt et la chatt");
    std::vector<CSpellingToCheck> items = {WholeText(*frame)};
    CDlgSpellChecking dialog;
    ASSERT_TRUE(dialog.StartCheck(items, corrections));
    EXPECT_EQ(dialog.Problem(), SSCE_DOUBLED_WORD_RSLT);
    dialog.OnChange();
    ASSERT_EQ(corrections.size(), 1u);
    EXPECT_EQ(corrections[0].offset, 3);
    // The doubled word is taken out together with the space after it, and the empty replacement
    // makes this a deletion.
    EXPECT_EQ(corrections[0].oldWord, CString("le "));
    EXPECT_TRUE(corrections[0].newWord.IsEmpty());
    EXPECT_EQ(dialog.CurrentWord(), CString("chatt"));
    dialog.SetWordField("chat");
    dialog.OnChangeAll();
    EXPECT_TRUE(dialog.Finished());
    // The deletion comes first, and the single OnChangeAll adds one correction for each of the two
    // "chatt".
    ASSERT_EQ(corrections.size(), 3u);
    EXPECT_EQ(CSpellingCommands::ApplyCorrections(corrections), 3);
    EXPECT_EQ(StoryText(*frame), CString("le chat et la chat"));
}

TEST_F(SpellingCheckTest, UndoAcrossItemsAndMoreSuggestions)
{
    auto first = SpellFrame("Une maisson");
    auto second = SpellFrame("un chatt");
    std::vector<CSpellingToCheck> items = {WholeText(*first), WholeText(*second)};
    CDlgSpellChecking dialog;
    ASSERT_TRUE(dialog.StartCheck(items, corrections));
    dialog.SetWordField("maison");
    dialog.OnChange();
    EXPECT_EQ(dialog.CurrentWord(), CString("chatt"));
    EXPECT_EQ(dialog.Preview(), CString("un chatt"));
    for (int i = 0; i < 7; ++i)
        dialog.OnMoreSuggestions();
    EXPECT_EQ(dialog.ScoreThreshold(), 10);
    // The dialog already shows the second frame's text. Undoing takes back the last correction and
    // returns to the item it was made in, so the first frame's word comes up again.
    dialog.OnUndoLast();
    EXPECT_TRUE(corrections.empty());
    EXPECT_EQ(dialog.Preview(), CString("Une maisson"));
    EXPECT_EQ(dialog.CurrentWord(), CString("maisson"));
    dialog.SetWordField("maisons");
    dialog.OnChange();
    ASSERT_EQ(corrections.size(), 1u);
    // Each correction names its story, which is how a list that spans several frames finds the
    // right text.
    EXPECT_EQ(corrections[0].story, first->GetBlock());
}

TEST_F(SpellingCheckTest, MissingDictionaryAbortsWithoutFinishedMessage)
{
    pavo_test::ScratchDir dir;
    // The subfolder "none" is never created in the scratch folder, so no dictionary can be found
    // there.
    SpellEngine::SetDictionaryFolder(dir.fileUtf8("none").c_str());
    auto frame = SpellFrame("Une maisson");
    std::vector<CSpellingToCheck> items = {WholeText(*frame)};
    CDlgSpellChecking dialog;
    EXPECT_FALSE(dialog.StartCheck(items, corrections));
    EXPECT_TRUE(dialog.Aborted());
    ASSERT_EQ(boxes.Count(), 1);
    // Find returns the index of the match, so 0 means that the text begins with the error code. As
    // this is the only box, the message about finishing did not appear.
    EXPECT_EQ(boxes.Boxes()[0].text.Find("SSCE -4"), 0);
    SpellEngine::SetDictionaryFolder("");
}

TEST_F(SpellingCheckTest, OptionsRoundTrip)
{
    CDlgSpellingOptions options;
    options.LoadOptions();
    options.m_ignoreCapitals = 1;
    options.m_reportDoubled = 0;
    options.m_suggestBasis = -1;
    ASSERT_TRUE(options.StoreOptions());
    // A second object loads the values, which shows that they were stored outside the first
    // dialog.
    CDlgSpellingOptions again;
    again.LoadOptions();
    EXPECT_EQ(again.m_ignoreCapitals, 1);
    EXPECT_EQ(again.m_reportDoubled, 0);
    EXPECT_EQ(again.m_suggestBasis, -1);
    EXPECT_EQ(SSCE_GetOption(SSCE_GetSid(), 0x4000), 0);
}

TEST_F(SpellingCheckTest, LexiconManagerListsAddsAndCreates)
{
    pavo_test::ScratchDir dir;
    CDlgLexicons lexicons;
    lexicons.SetLexicons({}, {}, 0);
    const CString path = CString::FromUtf8(dir.fileUtf8("perso.tlx"));
    lexicons.CreateLexicon(path, "perso.tlx");
    ASSERT_EQ(lexicons.m_userLexCount, 1);
    // Outside the user lexicon folder: the full path.
    EXPECT_EQ(lexicons.m_userLexFiles[0], path);
    lexicons.AddWord("Pavonel", SSCE_IGNORE_ACTION, "");
    lexicons.AddWord("pavonel", SSCE_AUTO_CHANGE_ACTION, "Pavonel");
    // The second word differs from the first only in its capital and replaces that entry, so the
    // count stays at 1 and the new replacement text is listed.
    EXPECT_EQ(lexicons.m_wordCount, 1);
    EXPECT_EQ(lexicons.m_otherWords[0], CString("Pavonel"));
    // Creating over the listed file empties it and lists it once.
    lexicons.CreateLexicon(path, "perso.tlx");
    EXPECT_EQ(lexicons.m_userLexCount, 1);
    EXPECT_EQ(lexicons.m_wordCount, 0);
    // One lexicon is already listed, so l0 to l3 bring the list to five, and the last two
    // creations don't make it longer.
    for (int i = 0; i < 6; ++i)
        lexicons.CreateLexicon(CString::FromUtf8(dir.fileUtf8(QString("l%1.tlx").arg(i)).c_str()),
                               CString("l") + char('0' + i) + ".tlx");
    EXPECT_EQ(lexicons.m_userLexCount, 5);
}

} // namespace
