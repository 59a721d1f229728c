// The "Outils linguistiques" commands on a view: the spelling check with
// the French dictionary, its scopes and corrections, the engine's settings,
// the language and hyphenation of text, and Alt+F7 on a dressed page.
#include "drawing/CComplexDraw.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/spelling/CSpellingCorrection.h"
#include "text/spelling/CSpellingToCheck.h"
#include "text/story/CParagraph.h"
#include "undo/CGroupTask.h"
#include "undo/CTaskStack.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "view/commands/CSpellingCommands.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::ViewScene;

namespace {

// ModalControl and ClickModal find the controls of the open spelling dialog by these ids, so they
// must match the ids the dialog gives its word field, its change button and its suggestion list.
constexpr int kSpellWord = 1773, kSpellChange = 1768, kSpellSuggestions = 1775;

// A frame in French on a page of the scene.
CTextRect* FrenchFrame(ViewScene& s, const char* text, int page = 0, int y = 3000000)
{
    auto* frame = new CTextRect;
    CPage* target = s.doc.GetPage(page);
    // Positions are document coordinates: the page's own origin is added, so a frame for page 1
    // lands on page 1. Callers that put a second frame on a page pass another y.
    const POINT at{target->m_ptPosition.x + 3000000, target->m_ptPosition.y + y};
    target->AddOffsetsHead(&at);
    target->InsertObject(at.x, at.y, frame, FALSE);
    frame->SetParent(target);
    // The text goes in before the language, since the loop below can only mark runs that already
    // exist. The runs are written directly rather than through a task, so building a frame leaves
    // the undo count alone.
    frame->SetText(text);
    CNewBlock& story = *frame->GetBlock();
    for (unsigned p = 0; p < story.m_paragraphCount; ++p)
        for (unsigned k = 0; k < story.m_paragraphs[p]->m_runCount; ++k)
            story.m_paragraphs[p]->m_runs[k].m_language = 3;
    return frame;
}

// GetText ends with one character more than was typed, which is cut here so that tests can compare
// with the plain words.
CString Text(CTextRect* frame)
{
    const CString text = frame->GetBlock()->GetText();
    return text.Left(text.GetLength() - 1);
}

// The offset counts characters from the start of the story: in "Good morning", 0 is the G and 6 is
// the first o of "morning".
const CCharAttr& AttrAt(CTextRect* frame, unsigned offset)
{
    CNewBlock& story = *frame->GetBlock();
    return story.GetCharAttrAt(story.MakeTextPos(offset));
}

// The next unknown word replaced by what is typed in the word field.
void ReplaceNextWith(const char* word)
{
    WhenModal([word] {
        auto* field = qobject_cast<QLineEdit*>(ModalControl(kSpellWord));
        ASSERT_TRUE(field);
        field->setText(QString::fromLatin1(word));
        ClickModal(kSpellChange);
    });
}

} // namespace

class LanguageTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine's state is shared by the whole process, so it is reset both before and after
        // each test.
        SpellEngine::Reset();
        SSCE_SetUserLexFiles("");
    }
    void TearDown() override { SpellEngine::Reset(); }
    CMessageBoxScript boxes; // the finished message
};

TEST_F(LanguageTools, BonjuorIsFlaggedAndTheChosenSuggestionApplied)
{
    ViewScene s;
    // The key must be set before the command runs, because the settings checked at the end go
    // through the application's profile.
    s.app.SetRegistryKey("Tavix");
    CTextRect* frame = FrenchFrame(s, "Il dit bonjuor");
    s.Page()->SelectObject(frame, FALSE);
    WhenModal([] {
        auto* field = qobject_cast<QLineEdit*>(ModalControl(kSpellWord));
        auto* list = qobject_cast<QListWidget*>(ModalControl(kSpellSuggestions));
        ASSERT_TRUE(field && list);
        // An exact match is needed so that a longer word containing "bonjour" is not picked. The
        // word field is left untouched: the correction has to come from the list.
        const auto found = list->findItems(QStringLiteral("bonjour"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        list->setCurrentItem(found.front());
        ClickModal(kSpellChange);
    });
    Command(s, ID_SPELL_CHECK);
    EXPECT_EQ(Text(frame), CString("Il dit bonjour"));
    EXPECT_TRUE(s.doc.IsModified());
    // The first use named the engine's three settings.
    EXPECT_EQ(s.app.GetProfileString("SSCE", "UserLexFiles"), CString("userdic.tlx"));
    EXPECT_EQ(s.app.GetProfileString("SSCE", "UserLexPath").Right(8), CString("UserDics"));
    EXPECT_FALSE(s.app.GetProfileString("SSCE", "MainLexPath").IsEmpty());
}

TEST_F(LanguageTools, NothingSelectedChecksEveryPageATextSelectionOnlyItselfCancelNothing)
{
    ViewScene s(2);
    CTextRect* first = FrenchFrame(s, "un chatt", 0);
    CTextRect* second = FrenchFrame(s, "une maisson", 1);
    // Both answers are queued ahead of the single command: "chatt" on the first page comes up
    // first, then "maisson" on the second.
    ReplaceNextWith("chat");
    ReplaceNextWith("maison");
    Command(s, ID_SPELL_CHECK);
    EXPECT_EQ(Text(first), CString("un chat"));
    EXPECT_EQ(Text(second), CString("une maison"));

    CTextRect* frame = FrenchFrame(s, "chienn et chatt", 0, 6000000);
    s.Page()->SelectObject(frame, FALSE);
    CNewBlock& story = *frame->GetBlock();
    // Offsets 0 to 6 cover just "chienn". One answer is queued, and "chatt" must come through
    // unchanged although it is in the same frame.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(6));
    ReplaceNextWith("chien");
    Command(s, ID_SPELL_CHECK);
    EXPECT_EQ(Text(frame), CString("chien et chatt"));

    // The text selection is collapsed and switched off while the frame stays selected, so the
    // scope becomes the whole frame and "chatt" is now reached.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(0));
    story.SetSelectionActive(FALSE);
    WhenModal([] {
        // A valid correction is typed before cancelling, so the unchanged text shows that it was
        // dropped.
        qobject_cast<QLineEdit*>(ModalControl(kSpellWord))->setText("chat");
        ClickModal(IDCANCEL);
    });
    Command(s, ID_SPELL_CHECK);
    EXPECT_EQ(Text(frame), CString("chien et chatt"));
}

TEST_F(LanguageTools, ALongerReplacementInAFirstRunLeavesTheSecondRunsCorrectionInPlace)
{
    ViewScene s;
    CTextRect* frame = FrenchFrame(s, "bonjuor hello wrld");
    CNewBlock& story = *frame->GetBlock();
    // "hello wrld" in English: a second run of the same paragraph.
    story.SetSelection(story.MakeTextPos(8), story.MakeTextPos(18));
    CChangeStaticTextLanguageTask english(&s.doc, frame, 2);
    english.Do(&s.doc);
    std::vector<CSpellingToCheck> runs;
    frame->GetWordsInRange(story.MakeTextPos(0), story.MakeTextPos(18), runs);
    ASSERT_GE(runs.size(), 2u);
    ASSERT_EQ(runs[1].language, 2);
    std::vector<CSpellingCorrection> corrections(2);
    // "bonjuor" grows from 7 to 14 characters, which moves "wrld" from 14 to 21 in the story. The
    // second correction still gives its place as 6 from its run's start, measured before any
    // change. The space after \xE0 also ends the hex escape.
    corrections[0] = {&story, runs[0].start, 0, "bonjuor", "bonjour \xE0 tous"};
    corrections[1] = {&story, runs[1].start, 6, "wrld", "world"};
    EXPECT_EQ(CSpellingCommands::ApplyCorrections(corrections), 2);
    EXPECT_EQ(Text(frame), CString("bonjour \xE0 tous hello world"));
}

TEST_F(LanguageTools, LanguageOnSelectedTextLeavesTheDefaultOnAFrameMovesIt)
{
    ViewScene s;
    CTextRect* frame = FrenchFrame(s, "Good morning");
    const int defaultBefore = s.view.m_curTextAttrs.defaultLanguage;
    s.Page()->SelectObject(frame, FALSE);
    CNewBlock& story = *frame->GetBlock();
    // Only "Good" is selected, so offset 0 must change and offset 6 must keep French.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(4));
    Command(s, ID_LANGUAGE_ENGLISH_UK);
    EXPECT_EQ(AttrAt(frame, 0).m_language, 1);
    EXPECT_EQ(AttrAt(frame, 6).m_language, 3);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultLanguage, defaultBefore);
    EXPECT_TRUE(view_test::Update(s, ID_LANGUAGE_ENGLISH_UK).m_nCheck);
    EXPECT_FALSE(view_test::Update(s, ID_LANGUAGE_FRENCH).m_nCheck);

    // The frame as an object: all of its text, and new text follows.
    story.SetSelection(story.MakeTextPos(0), story.MakeTextPos(0));
    story.SetSelectionActive(FALSE);
    Command(s, ID_LANGUAGE_SWEDISH);
    EXPECT_EQ(AttrAt(frame, 6).m_language, 9);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultLanguage, 9);
    // With no object left to act on, the command moves just the default, here from 9 to 4.
    s.Page()->EmptySelection();
    Command(s, ID_LANGUAGE_GERMAN_OLD);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultLanguage, 4);
    EXPECT_TRUE(view_test::Update(s, ID_LANGUAGE_GERMAN_OLD).m_nCheck);
}

TEST_F(LanguageTools, HyphenationWithNothingSelectedChangesThePagesFramesAndTheDefault)
{
    ViewScene s;
    CTextRect* a = FrenchFrame(s, "premier");
    CTextRect* b = FrenchFrame(s, "second", 0, 6000000);
    const int before = s.view.m_curTextAttrs.defaultHyphenation;
    Command(s, ID_AUTO_HYPHENATION);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultHyphenation, !before);
    EXPECT_EQ(AttrAt(a, 0).m_flag2, !before);
    EXPECT_EQ(AttrAt(b, 0).m_flag2, !before);
    // One task for each of the two frames; the change of default adds none.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2);
    EXPECT_EQ(bool(view_test::Update(s, ID_AUTO_HYPHENATION).m_nCheck), !before);

    // With a selection: the selection's switch only.
    s.Page()->SelectObject(a, FALSE);
    // The command flips the current value, so it is set to the state the frames now have. The flip
    // then brings frame a back to its first state, while b and the default keep the new one.
    s.view.m_curTextAttrs.hyphenation = !before;
    Command(s, ID_AUTO_HYPHENATION);
    EXPECT_EQ(AttrAt(a, 0).m_flag2, before);
    EXPECT_EQ(AttrAt(b, 0).m_flag2, !before);
    EXPECT_EQ(s.view.m_curTextAttrs.defaultHyphenation, !before);
}

TEST_F(LanguageTools, AltF7DissolvesAMarkedPageInOneStepAndLeavesAnUnmarkedOne)
{
    ViewScene s;
    CPage* page = s.Page();
    CDraw* left = view_test::AddRect(s, page->m_ptPosition.x + 1000000, page->m_ptPosition.y + 1000000);
    CTextRect* frame = FrenchFrame(s, "habille");
    Command(s, ID_PAGE_DRESSED);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0) << "an unmarked page";

    page->SelectObject(left, FALSE);
    page->SelectObject(frame, TRUE);
    // Adding the task also carries it out: the frame's parent, read next, is already the new
    // group.
    s.Tasks().AddTask(new CGroupTask(&s.doc, TRUE));
    auto* dressing = CComplexDraw::AsComplex(frame->CDraw::GetParent());
    ASSERT_TRUE(dressing && dressing != page);
    // Group and page are both marked, directly and without tasks. The count is taken afterwards,
    // so the one extra task below is the dissolving alone.
    dressing->SetComplexType(kComplexDressedPage);
    page->SetComplexType(kComplexDressedPage);
    const int done = s.Tasks().GetDoneCount();

    Command(s, ID_PAGE_DRESSED);
    EXPECT_EQ(s.Tasks().GetDoneCount(), done + 1);
    EXPECT_EQ(page->GetComplexType(), kComplexPage);
    EXPECT_EQ(frame->CDraw::GetParent(), page);
    EXPECT_EQ(left->CDraw::GetParent(), page);
    EXPECT_EQ(Text(frame), CString("habille"));
    // A single undo must bring back both the page's mark and the grouping.
    Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(page->GetComplexType(), kComplexDressedPage);
    EXPECT_NE(frame->CDraw::GetParent(), page);
}
