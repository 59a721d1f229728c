/*
 * Runs the language commands on the text of the selection, the page or the whole document. The
 * commands that open a spelling dialog call InitSpellEngine first and stop if it fails. A spelling
 * check gathers words into a list, lets the dialog turn them into corrections, and writes these
 * into the stories only after the dialog has closed. Language and hyphenation work on the view's
 * current text attributes, which hold one value for the selection and a default beside it; the
 * menu checks read the same pair. Taking a page's dressing apart is separate from these and works
 * through the selection and one combined task.
 */
#include "view/commands/CSpellingCommands.h"

#include "view/dialogs/spelling/SpellEngineError.h"
#include "document/AppFolders.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/text/SpellEngine.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWinApp.h"
#include "resources/CommandIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/spelling/CDlgSpellChecking.h"
#include "view/dialogs/spelling/CDlgSpellingOptions.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"
#include "view/commands/SelectionMembers.h"

#include <algorithm>
#include <map>

namespace {

// The text frames of a page, those inside groups too.
void SpellingCollectFrames(CComplexDraw* pGroup, const CDraw* pSkip, std::vector<CTextRect*>& frames)
{
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* child = pGroup->GetNextChild(&pos);
        // The caller passes the page's selection group here, so that it is not walked like an
        // ordinary group.
        if (child == pSkip)
            continue;
        // A text frame without a block is left out of the list, since there is no text to set.
        if (CTextRect* frame = AsTextFrame(child)) {
            if (frame->GetBlock())
                frames.push_back(frame);
        } else if (CComplexDraw* group = CComplexDraw::AsComplex(child)) {
            SpellingCollectFrames(group, pSkip, frames);
        }
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CSpellingCommands, CViewCommands)
    ON_COMMAND(ID_SPELL_CHECK, OnSpellCheck)
    ON_COMMAND(ID_USER_DICTIONARIES, OnUserDictionaries)
    ON_COMMAND(ID_SPELLING_OPTIONS, OnSpellingOptions)
    ON_UPDATE_COMMAND_UI(ID_SPELL_CHECK, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_USER_DICTIONARIES, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_SPELLING_OPTIONS, OnUpdateAlways)
    ON_COMMAND(ID_AUTO_CORRECTION, OnAutoCorrection)
    ON_UPDATE_COMMAND_UI(ID_AUTO_CORRECTION, OnUpdateAlways)
    ON_COMMAND(ID_AUTO_HYPHENATION, OnAutoHyphenation)
    ON_UPDATE_COMMAND_UI(ID_AUTO_HYPHENATION, OnUpdateAutoHyphenation)
    ON_COMMAND_RANGE(ID_LANGUAGE_GERMAN_OLD, ID_LANGUAGE_ITALIAN, OnLanguage)
    ON_COMMAND_RANGE(ID_LANGUAGE_DUTCH, ID_LANGUAGE_SWEDISH, OnLanguage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_GERMAN_OLD, ID_LANGUAGE_ITALIAN, OnUpdateLanguage)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LANGUAGE_DUTCH, ID_LANGUAGE_SWEDISH, OnUpdateLanguage)
    ON_COMMAND(ID_PAGE_DRESSED, OnDissolvePaperWrap)
    ON_UPDATE_COMMAND_UI(ID_PAGE_DRESSED, OnUpdateAlways)
END_MESSAGE_MAP()

void CSpellingCommands::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

int CSpellingCommands::InitSpellEngine()
{
    CWinApp* app = AfxGetApp();
    const int16_t r = SSCE_SetRegTreeName(CString("Software/Tavix/") + (app ? app->m_pszAppName : "") + "/SSCE");
    if (r < 0) {
        ShowSpellEngineError(r);
        return 1;
    }
    // Without an application object there is no profile to read or write, and the engine keeps the
    // name set above.
    if (!app)
        return 0;
    // The program's own data folder, without its final '/'.
    CString data = GetAppDataFolder(TRUE);
    // With "/opt/app/" the folder becomes "/opt/app" and the default for the user lexicons
    // "/opt/app/UserDics", with no doubled slash. The length test keeps a bare "/" from becoming
    // empty.
    if (data.GetLength() > 1 && data[data.GetLength() - 1] == '/')
        data = data.Left(data.GetLength() - 1);
    // Each setting is read with a default and then written back: a stored value stays as it is,
    // and a missing one is afterwards present in the profile. The reads come before the writes, so
    // a default never overwrites a stored value.
    const CString main = app->GetProfileString("SSCE", "MainLexPath", data);
    const CString user = app->GetProfileString("SSCE", "UserLexPath", data + "/UserDics");
    const CString files = app->GetProfileString("SSCE", "UserLexFiles", "userdic.tlx");
    app->WriteProfileString("SSCE", "MainLexPath", main);
    app->WriteProfileString("SSCE", "UserLexPath", user);
    app->WriteProfileString("SSCE", "UserLexFiles", files);
    return 0;
}

int CSpellingCommands::ApplyCorrections(const std::vector<CSpellingCorrection>& corrections)
{
    // Stories in the order they come; in each, runs by their start, the
    // last first, and a run's corrections in the order they were made.
    std::vector<CNewBlock*> stories;
    // The map finds a story's runs but would walk the stories in the order of their addresses, so
    // the vector beside it keeps the order of arrival. The runs hold pointers into the caller's
    // list, which must stay unchanged until the end of this method.
    std::map<CNewBlock*, std::vector<std::vector<const CSpellingCorrection*>>> runs;
    for (const CSpellingCorrection& c : corrections) {
        if (!c.story)
            continue;
        auto& storyRuns = runs[c.story];
        if (storyRuns.empty())
            stories.push_back(c.story);
        // Corrections with an equal start belong to one run. A run is created with its first
        // correction in it, so front() is always valid.
        auto run = std::find_if(storyRuns.begin(), storyRuns.end(),
                                [&c](const auto& r) { return r.front()->start == c.start; });
        if (run == storyRuns.end())
            storyRuns.push_back({&c});
        else
            run->push_back(&c);
    }
    int applied = 0;
    for (CNewBlock* story : stories) {
        auto& storyRuns = runs[story];
        // Runs starting at 40 and 10 are handled as 40, then 10. In the other order, a replacement
        // two letters longer in the run at 10 would move the text at 40 to 42, and its stored
        // start would miss the word.
        std::stable_sort(storyRuns.begin(), storyRuns.end(), [](const auto& a, const auto& b) {
            return b.front()->start.GetAbsoluteOffset() < a.front()->start.GetAbsoluteOffset();
        });
        for (const auto& run : storyRuns)
            for (const CSpellingCorrection* c : run) {
                // The offset already allows for earlier changes in this run. In "teh cta" the
                // second word is at offset 4; had the first correction added a letter, its offset
                // would be 5. Reordering a run's corrections would therefore break the positions.
                CTextPos pos = c->start + unsigned(c->offset);
                applied += story->ReplaceText(c->oldWord, c->newWord, pos) ? 1 : 0;
            }
    }
    return applied;
}

int CSpellingCommands::LanguageOfCommand(UINT nID)
{
    switch (nID) {
    case ID_LANGUAGE_ENGLISH_UK: return 1;
    case ID_LANGUAGE_ENGLISH_US: return 2;
    case ID_LANGUAGE_FRENCH: return 3;
    case ID_LANGUAGE_GERMAN_OLD: return 4;
    case ID_LANGUAGE_GERMAN_NEW: return 5;
    case ID_LANGUAGE_SPANISH: return 6;
    case ID_LANGUAGE_ITALIAN: return 7;
    case ID_LANGUAGE_DUTCH: return 8;
    case ID_LANGUAGE_SWEDISH: return 9;
    default: return -1;
    }
}

void CSpellingCommands::OnSpellCheck()
{
    // A failure has already been reported to the user by InitSpellEngine, so nothing more is shown
    // here.
    if (InitSpellEngine())
        return;
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    std::vector<CSpellingToCheck> items;
    CTmpGroup* selection = m_view.CurrentSelection();
    CDraw* single = m_view.GetSingleSelection();
    // The scope narrows with the selection. A single text frame gives its selected text or else
    // its whole story, another selection gives the selected objects of the current page, and no
    // selection gives every page of the document.
    auto* frame = dynamic_cast<CTextRect*>(single);
    if (frame && frame->GetBlock()) {
        CNewBlock& story = *frame->GetBlock();
        // A selection whose two ends coincide is just a caret and counts as none, so the whole
        // story is checked.
        const bool selected = story.IsSelectionActive() && story.m_selectionAnchor != story.m_selectionEnd;
        if (selected)
            frame->GetWordsInRange(story.m_selectionAnchor, story.m_selectionEnd, items);
        else if (story.m_paragraphCount)
            frame->GetWordsInRange(story.MakeTextPos(0),
                                   story.MakeTextPos(unsigned(story.GetText().GetLength() - 1)), items);
    } else if (selection && selection->GetChildCount() > 0 && m_view.GetCurrentPage()) {
        m_view.GetCurrentPage()->CollectTextWords(items, TRUE);
    } else {
        for (int i = 0; i < doc->GetPageCount(); ++i)
            if (CPage* page = doc->GetPage(i))
                page->CollectTextWords(items, FALSE);
    }
    std::vector<CSpellingCorrection> corrections;
    {
        CDlgSpellChecking dialog(&m_view);
        // Cancel drops the corrections collected so far, because nothing has been written into the
        // stories yet. When StartCheck returns false the dialog is not shown, but whatever is in
        // the list is still applied below.
        if (dialog.StartCheck(items, corrections) && dialog.DoModal() == IDCANCEL)
            return;
    }
    // A check that replaced nothing leaves the document's modified state alone.
    if (ApplyCorrections(corrections) > 0)
        doc->SetModifiedFlag(TRUE);
    m_view.InvalidateWindow();
}

void CSpellingCommands::OnUserDictionaries()
{
    if (InitSpellEngine())
        return;
    // The dialog object is used here for its lexicon methods and is not itself shown with DoModal.
    // The lexicons are loaded before they are managed, and the engine objects are closed last.
    CDlgSpellChecking dialog(&m_view);
    dialog.LoadUserLexicons();
    dialog.ManageLexicons();
    dialog.CloseEngineObjects();
}

void CSpellingCommands::OnSpellingOptions()
{
    if (InitSpellEngine())
        return;
    CDlgSpellingOptions dialog(&m_view);
    dialog.LoadOptions();
    dialog.DoModal();
}

void CSpellingCommands::OnAutoCorrection() { OnUserDictionaries(); }

void CSpellingCommands::OnLanguage(UINT nID)
{
    const int code = LanguageOfCommand(nID);
    if (code < 0)
        return;
    TextAttributes& t = m_view.m_curTextAttrs;
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* group = m_view.CurrentSelection();
    // With no text to change, the choice only becomes the default, which OnUpdateLanguage shows
    // while nothing is selected. No task is pushed for that.
    if (!doc || !group || m_view.NothingSelected() || !group->ContainsText(0)) {
        t.defaultLanguage = code;
        return;
    }
    t.language = code;
    bool anyTextSelected = false;
    for (CDraw* object : SelectionMembers(group)) {
        CTextRect* frame = AsTextFrame(object);
        if (!frame || !frame->GetBlock())
            continue;
        // The default follows the choice when whole frames are selected, but not when some text
        // inside one of them is marked: setting a few words to another language should not change
        // what comes later.
        anyTextSelected = anyTextSelected || frame->HasSelection();
        doc->m_taskStack.AddTask(new CChangeStaticTextLanguageTask(doc, frame, code));
    }
    if (!anyTextSelected)
        t.defaultLanguage = code;
    m_view.InvalidateWindow();
}

void CSpellingCommands::OnUpdateLanguage(CCmdUI* pCmdUI)
{
    const TextAttributes& t = m_view.m_curTextAttrs;
    // The check must read the same value that OnLanguage writes for the present selection,
    // otherwise the menu would mark a language the user did not just choose.
    const int shown = m_view.NothingSelected() ? t.defaultLanguage : t.language;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(shown == LanguageOfCommand(pCmdUI->m_nID));
}

void CSpellingCommands::OnAutoHyphenation()
{
    TextAttributes& t = m_view.m_curTextAttrs;
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return;
    // With a selection, the current value is flipped first and ApplyTextFormat is then called with
    // the hyphenation mask alone. Without one, the default is flipped and given to the text frames
    // of the current page, grouped ones included.
    if (!m_view.NothingSelected()) {
        t.hyphenation = !t.hyphenation;
        m_view.Commands<CTextCommands>().ApplyTextFormat(CChangeStaticTextSettingsTask::kHyphenation);
        return;
    }
    t.defaultHyphenation = !t.defaultHyphenation;
    CPage* page = m_view.GetCurrentPage();
    if (!page)
        return;
    TextSettings settings;
    // The mask names the one setting that the tasks are to change, and flag2 carries its new
    // value.
    settings.mask = CChangeStaticTextSettingsTask::kHyphenation;
    settings.flag2 = t.defaultHyphenation;
    std::vector<CTextRect*> frames;
    SpellingCollectFrames(page, page->GetSelectionGroup(), frames);
    for (CTextRect* frame : frames)
        doc->m_taskStack.AddTask(new CChangeStaticTextSettingsTask(doc, frame, settings));
    m_view.InvalidateWindow();
}

void CSpellingCommands::OnUpdateAutoHyphenation(CCmdUI* pCmdUI)
{
    const TextAttributes& t = m_view.m_curTextAttrs;
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck((m_view.NothingSelected() ? t.defaultHyphenation : t.hyphenation) != 0);
}

void CSpellingCommands::OnDissolvePaperWrap()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.GetCurrentPage();
    if (!doc || !page || page->GetComplexType() != kComplexDressedPage)
        return;
    CComplexDraw* dressing = nullptr;
    for (POSITION pos = page->GetFirstChildPosition(nullptr); pos && !dressing;) {
        CDraw* object = page->GetNextChild(&pos);
        // The selection group is itself a complex object, so it is excluded before the type test.
        CComplexDraw* child = object != page->GetSelectionGroup() ? CComplexDraw::AsComplex(object) : nullptr;
        if (child && child->GetComplexType() == kComplexDressedPage)
            dressing = child;
    }
    if (!dressing) {
        // A mark left without its dressing: the page is a plain page again.
        page->SetComplexType(kComplexPage);
        return;
    }
    CTmpGroup* group = page->GetSelectionGroup();
    // The members are copied, since the selection is emptied further down and has to be restored
    // from this list.
    const std::vector<CDraw*> before = group ? SelectionMembers(group) : std::vector<CDraw*>{};
    const bool dressingSelected = std::find(before.begin(), before.end(), dressing) != before.end();
    CTextRect* ownFrame = nullptr;
    for (POSITION pos = dressing->GetFirstChildPosition(nullptr); pos && !ownFrame;) {
        CTextRect* frame = AsTextFrame(dressing->GetNextChild(&pos));
        if (frame && frame->GetChainNumber() == 0)
            ownFrame = frame;
    }

    // Every child, the story's own frame too, goes back to the page where it
    // stands: dropping that frame would drop the text of the whole chain.
    page->EmptySelection();
    // The ungrouping task receives the document and no object, so the dressing has to be the sole
    // selection before it runs.
    page->SelectObject(dressing, FALSE);
    // Both changes go to the stack as one task, so a single undo brings back the dressing and the
    // page's mark together.
    auto multi = std::make_unique<CMultiTask>(doc);
    // The page is a plain page again (a page of type 3 would take the
    // selection rules of text in a figure).
    multi->AddAndDo(new CComplexTypeTask(doc, page, kComplexPage));
    multi->AddAndDo(new CGroupTask(doc, FALSE));
    doc->m_taskStack.AddTask(multi.release());

    page->EmptySelection();
    // The old selection is put back if the dressing was not part of it. Otherwise the group that
    // was selected has been taken apart, and its frame with chain number 0 takes its place;
    // without such a frame nothing is selected.
    if (!dressingSelected) {
        for (CDraw* object : before)
            page->SelectObject(object, TRUE);
    } else if (ownFrame) {
        page->SelectObject(ownFrame, FALSE);
    }
    doc->SetModifiedFlag(TRUE);
    m_view.InvalidateWindow();
}
