/*
 * Carries out the text commands on the selected frame: lists, indents, tabs, paragraph attributes,
 * find and replace, fitting, inserted characters and fields, and links. A typical handler fetches
 * the frame through SelectedFrame, takes values from the selection's attributes or a dialog, and
 * queues an undo task through the local AddTask. Paragraph tasks receive nine values, the tabs and
 * a label, with a mask for the parts meant, so a command can pass a full set to change one part.
 * Insert commands put the view into text editing first and fetch the frame afterwards. The view's
 * m_curTextAttrs carries the list kind from one click to the next, and a search target stands in
 * for the selected frame while the find dialog is open.
 */
#include "view/commands/CParagraphCommands.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "platform/win/CWinApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/ComputedField.h"
#include "view/dialogs/tables/CDlgCalcul.h"
#include "view/dialogs/tables/CDlgSigma.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/dialogs/text/CDlgDefTabsInteract.h"
#include "view/dialogs/text/CDlgParAttr.h"
#include "text/labels/CBulletIndent.h"
#include "text/labels/CNumberIndent.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CInsertFieldStaticTextTask.h"
#include "undo/CInternalNameTask.h"
#include "undo/CMultiTask.h"
#include "undo/CStaticTextTaskVide.h"
#include "undo/CReplaceStaticTextTask.h"
#include "undo/CTaskStack.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CTypeStaticTextTask.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgCompteur.h"
#include "view/dialogs/CDlgFindReplace.h"
#include "view/dialogs/CDlgInternalName.h"
#include "view/input/MouseStates.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

// The character, counter, sum and link commands have no update entry here, so their handlers must
// cope with a missing frame. The range entries need their command ids to stay consecutive.
BEGIN_MESSAGE_MAP(CParagraphCommands, CViewCommands)
    ON_COMMAND(ID_TEXT_PARAGRAPHS, OnParagraphs)
    ON_UPDATE_COMMAND_UI(ID_TEXT_PARAGRAPHS, OnUpdateFrameCommand)
    ON_COMMAND(ID_TEXT_BULLETS, OnBullets)
    ON_COMMAND(ID_TEXT_NUMBERING, OnNumbering)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLETS, OnUpdateBullets)
    ON_UPDATE_COMMAND_UI(ID_TEXT_NUMBERING, OnUpdateNumbering)
    ON_COMMAND(ID_TEXT_BULLETS_DIALOG, OnBulletsDialog)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BULLETS_DIALOG, OnUpdateFrameCommand)
    ON_COMMAND(ID_INDENT_DECREASE, OnIndentDecrease)
    ON_COMMAND(ID_INDENT_INCREASE, OnIndentIncrease)
    ON_UPDATE_COMMAND_UI(ID_INDENT_DECREASE, OnUpdateIndent)
    ON_UPDATE_COMMAND_UI(ID_INDENT_INCREASE, OnUpdateIndent)
    ON_COMMAND(ID_TEXT_TABS, OnTabs)
    ON_UPDATE_COMMAND_UI(ID_TEXT_TABS, OnUpdateFrameCommand)
    ON_COMMAND(ID_FIT_TEXT_TO_FRAME, OnFitTextToFrame)
    ON_UPDATE_COMMAND_UI(ID_FIT_TEXT_TO_FRAME, OnUpdateFrameCommand)
    ON_COMMAND_EX(ID_FIT_FRAME_TO_TEXT, OnFitFrameToText)
    ON_UPDATE_COMMAND_UI(ID_FIT_FRAME_TO_TEXT, OnUpdateFrameCommand)
    ON_COMMAND(ID_TYPE_TEXT_HERE, OnTypeTextHere)
    ON_UPDATE_COMMAND_UI(ID_TYPE_TEXT_HERE, OnUpdateFrameCommand)
    ON_COMMAND(ID_SHOW_SPECIAL_CHARS, OnShowSpecialChars)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SPECIAL_CHARS, OnUpdateShowSpecialChars)
    ON_COMMAND(ID_DISPLAY_BB, OnDisplayBB)
    ON_UPDATE_COMMAND_UI(ID_DISPLAY_BB, OnUpdateDisplayBB)
    ON_COMMAND_RANGE(ID_INSERT_BLOCK_BREAK, ID_INSERT_NBSP, OnInsertCharacter)
    ON_COMMAND_RANGE(ID_INSERT_OPTIONAL_HYPHEN, ID_INSERT_OPTIONAL_HYPHEN, OnInsertCharacter)
    ON_COMMAND_RANGE(ID_INSERT_PAGE_NUMBER, ID_INSERT_PAGE_FIELD_LAST, OnInsertPageField)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INSERT_PAGE_NUMBER, ID_INSERT_PAGE_FIELD_LAST, OnUpdateInsertPageField)
    ON_COMMAND(ID_INSERT_COUNTER, OnInsertCounter)
    ON_COMMAND(ID_INSERT_SUM, OnInsertSum)
    ON_COMMAND(ID_HYPERLINK, OnHyperlink)
    ON_COMMAND(ID_FIND_REPLACE, OnFindReplace)
    ON_UPDATE_COMMAND_UI(ID_FIND_REPLACE, OnUpdateFrameCommand)
END_MESSAGE_MAP()

namespace {

// The bits follow the order of the nine paragraph values: the left indent is value 1, hence 2, and
// the label comes after values 0 to 8, hence 512. 1023 sets these ten bits together.
constexpr int kMaskLeftIndent = 2, kMaskLabel = 512, kMaskAll = 1023;
// InsertField narrows these codes to a byte, so a new one must stay below 256.
constexpr int kFieldMerge = 15, kFieldSum = 20, kFieldPage = 29, kFieldCounter = 30;
constexpr const char* kRecentLinks = "Recent Link List";
constexpr int kMaxRecentLinks = 10;

// The nine values of a paragraph task from a paragraph's attributes.
void ParagraphValues(const CParAttr& par, int values[9])
{
    // Callers overwrite entries by position (1 is the left indent, 6 the alignment), and
    // ApplyParagraphAttributes builds the same order by hand. A change of order here has to be
    // made there too.
    const int v[9] = {par.m_firstLineIndent, par.m_leftIndent, par.m_rightIndent, par.m_spaceBefore,
                      par.m_spaceAfter, par.m_lineSpacing, par.m_alignment, int(par.m_tabCount), par.m_defaultTab};
    std::copy(v, v + 9, values);
}

// Without application services the answer is yes, as if the view were in selection mode.
bool InSelectionMode()
{
    CViewServices* app = ViewServices();
    return !app || app->Mode() == EditMode::Selection;
}

// A line feed, or "\n" still typed, in a text to find or its replacement stands for a paragraph end: the frame
// break (10) is never searched for nor put in by a replacement.
CString WithParagraphEnds(CString text)
{
    // The typed pair of backslash and n is replaced first, then a real line feed; both end up as a
    // carriage return. The text is taken by value, so the caller's string stays as the user typed
    // it.
    text.Replace("\\n", "\r");
    text.Replace("\n", "\r");
    return text;
}

// An exception from the task is reported here and goes no further. Callers get no sign of it and
// carry on as if the task had been added.
void AddTask(CTavixDoc* doc, CTask* task)
{
    try {
        doc->m_taskStack.AddTask(task);
    } catch (...) {
        AfxReportCurrentException();
    }
}

} // namespace

// --- Free computations ----------------------------------------------------------------------------------

int SteppedIndent(int left, int step, bool increase)
{
    // -1 means that there is nothing to change. The test also keeps a zero step out of the
    // division below.
    if (step <= 0)
        return -1;
    // n is the indent rounded up to a multiple of the step. With a step of 10, an indent of 25
    // gives n = 30, so increasing leads to 30 and decreasing to 20; from 30, increasing leads to
    // 40. A negative indent rises to 0 first, and decreasing from 0 gives -10, returned as -1.
    const int n = left <= 0 ? 0 : (left + step - 1) / step * step;
    const int result = increase ? (n > left ? n : n + step) : n - step;
    return result < 0 ? -1 : result;
}

// Reads the start of a counter, either a positive number or, with bLetters, a single letter. A
// letter comes back as its negated upper-case code, so the sign tells the two kinds apart: "12"
// gives 12 and "b" gives -66. value is left alone when the result is FALSE.
BOOL CounterStart(const CString& text, BOOL bLetters, int& value)
{
    CString t = text;
    t.Trim();
    if (t.IsEmpty())
        return FALSE;
    if (bLetters) {
        char ch = t[0];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        // Only one letter is accepted, so "ab" is refused although its first character would do.
        if (ch < 'A' || ch > 'Z' || t.GetLength() != 1)
            return FALSE;
        value = -int(ch);
        return TRUE;
    }
    long long n = 0;
    for (int i = 0; i < t.GetLength(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return FALSE;
        // The cap keeps a long run of digits from overflowing, and it lies one above the largest
        // int, so a capped number still fails the test below: 2147483647 passes, 2147483648 does
        // not.
        n = std::min(n * 10 + (t[i] - '0'), 1LL << 31);
    }
    if (n <= 0 || n > 0x7FFFFFFF)
        return FALSE;
    value = int(n);
    return TRUE;
}

// Places the strip of the tab dialog along the top of the text, in window coordinates. It returns
// FALSE, leaving strip and clampedBy unset, when the text lies wholly to the left or right of the
// window or starts below it.
BOOL TabStripRect(const CRect& text, const CRect& window, CRect& strip, int& clampedBy)
{
    if (window.left > text.right || window.right < text.left || text.top >= window.bottom)
        return FALSE;
    strip = text;
    clampedBy = 0;
    // Holds the strip 6 pixels inside the window and tells how much was cut off. With the window
    // at 0 and the text starting at -20, the strip starts at 6 and clampedBy is 26, which the
    // dialog needs to relate its positions to the real text edge.
    if (strip.left < window.left + 6) {
        clampedBy = window.left + 6 - strip.left;
        strip.left = window.left + 6;
    }
    strip.right = std::min(strip.right, window.right - 6);
    // Text that starts above this limit, even far above the window, has its strip held 64 pixels
    // below the window's top.
    strip.top = std::max(strip.top, window.top + 64);
    return TRUE;
}

// Puts the link at the head of the recent list; one that is already there moves up instead of
// appearing twice.
void RememberLink(const CString& link)
{
    CViewServices* app = ViewServices();
    if (!app)
        return;
    CProfileStore& profile = app->WinApp().Profile();
    // The new link goes in first and the stored ones follow in their old order. Reading stops at
    // the first empty entry, so the keys must run from link0 without a gap.
    std::vector<CString> links{link};
    for (int n = 0; n < kMaxRecentLinks; ++n) {
        CString key;
        key.Format("link%d", n);
        const CString value = profile.GetProfileString(kRecentLinks, key);
        if (value.IsEmpty())
            break;
        if (value != link)
            links.push_back(value);
    }
    // Ten stored links and a new one make eleven; the last, which is the oldest, is dropped.
    if (links.size() > size_t(kMaxRecentLinks))
        links.resize(size_t(kMaxRecentLinks));
    // The old entries have been read by now, so the section can be cleared with a null key, as the
    // Windows profile functions do, and written afresh. Clearing first leaves no stale entry
    // behind a shorter list.
    CProfileStore::Batch batch(profile);
    profile.WriteProfileString(kRecentLinks, nullptr, nullptr);
    for (size_t n = 0; n < links.size(); ++n) {
        CString key;
        key.Format("link%d", int(n));
        profile.WriteProfileString(kRecentLinks, key, links[n]);
    }
}

// --- Frame and selection --------------------------------------------------------------------------------

CTextRect* CParagraphCommands::SelectedFrame() const
{
    // Gives null unless the single selected object is a text frame that has a block, so callers
    // may use GetBlock() on the result without testing it again.
    CTextRect* frame = AsTextFrame(m_view.GetSingleSelection());
    return frame && frame->GetBlock() ? frame : nullptr;
}

void CParagraphCommands::OnUpdateFrameCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedFrame() != nullptr); }

// --- Lists --------------------------------------------------------------------------------------------------

void CParagraphCommands::SetListKind(int kind)
{
    // This works on the first object of the selection, not on a single selection as SelectedFrame
    // does, so the block has to be tested here.
    CTmpGroup* group = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr;
    CTextRect* frame = pos ? AsTextFrame(group->GetNextChild(&pos)) : nullptr;
    if (!frame || !frame->GetBlock() || !doc)
        return;
    // The label belongs to this function and is freed on return. The task gets a plain pointer, so
    // it must have copied what it needs before then.
    std::unique_ptr<CIndent> label;
    if (kind == CIndent::kBullet) {
        auto bullet = std::make_unique<CBulletIndent>();
        bullet->SetDefaults();
        label = std::move(bullet);
    } else if (kind == CIndent::kNumber) {
        auto number = std::make_unique<CNumberIndent>();
        number->SetDefaults();
        label = std::move(number);
    } else {
        label = std::make_unique<CNormalIndent>();
    }
    if (kind != CIndent::kNormal)
        label->SetColor(m_view.m_textColors[0]); // the marker takes the current text colour
    int values[9];
    ParagraphValues(frame->GetSelectionParAttr(), values);
    values[6] = CParAttr::kLeft;
    // OnBullets and OnNumbering read this kind to choose between on and off, and the update
    // handlers check their buttons by it. It has to be recorded with each change of list.
    m_view.m_curTextAttrs.listKind = kind;
    AddTask(doc, new CChangeParagAttribStaticTextTask(doc, frame, values, frame->GetBlock()->m_typingParAttr.m_tabs,
                                                      label.get(), kMaskLabel, InSelectionMode()));
}

// A click on the kind already set goes back to 0, plain paragraphs. On a numbered list (2) the
// bullets command passes 1, so the list changes kind instead of being removed.
void CParagraphCommands::OnBullets() { SetListKind(m_view.m_curTextAttrs.listKind == 1 ? 0 : 1); }

void CParagraphCommands::OnNumbering() { SetListKind(m_view.m_curTextAttrs.listKind == 2 ? 0 : 2); }

void CParagraphCommands::OnUpdateBullets(CCmdUI* pCmdUI)
{
    const bool frame = SelectedFrame() != nullptr;
    pCmdUI->Enable(frame);
    pCmdUI->SetCheck(frame && m_view.m_curTextAttrs.listKind == 1 ? 1 : 0);
}

void CParagraphCommands::OnUpdateNumbering(CCmdUI* pCmdUI)
{
    const bool frame = SelectedFrame() != nullptr;
    pCmdUI->Enable(frame);
    pCmdUI->SetCheck(frame && m_view.m_curTextAttrs.listKind == 2 ? 1 : 0);
}

void CParagraphCommands::OnBulletsDialog()
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !doc)
        return;
    CNewBlock& story = *frame->GetBlock();
    // The user edits a clone, so giving up the edit leaves the paragraph's own label as it was.
    std::unique_ptr<CIndent> label = frame->GetSelectionParAttr().GetIndent().Clone();
    // The smaller index is taken because a selection can be drawn backwards, its end before its
    // anchor. The clone keeps its own number if that paragraph is not numbered, and a number below
    // 1 counts as 1.
    if (auto* number = dynamic_cast<CNumberIndent*>(label.get()); number && frame->HasSelection()) {
        // The list goes on from the number of the selection's first paragraph.
        const unsigned first = std::min(story.m_selectionAnchor.m_paragraph, story.m_selectionEnd.m_paragraph);
        if (first < story.m_paragraphCount)
            if (const auto* own = dynamic_cast<const CNumberIndent*>(&story.m_paragraphs[first]->m_parAttr.GetIndent()))
                number->m_number = std::max(own->m_number, 1);
    }
    if (label->Edit() != 1)
        return;
    int values[9];
    ParagraphValues(frame->GetSelectionParAttr(), values);
    AddTask(doc, new CChangeParagAttribStaticTextTask(doc, frame, values, story.m_typingParAttr.m_tabs, label.get(),
                                                      kMaskLabel, InSelectionMode()));
}

// --- Indents ------------------------------------------------------------------------------------------------

void CParagraphCommands::OnUpdateIndent(CCmdUI* pCmdUI)
{
    CTextRect* frame = SelectedFrame();
    // Stepping an indent needs a frame whose text is being edited; StepIndent makes the same test
    // again before it acts.
    pCmdUI->Enable(frame && frame->GetEditState() != 0);
}

void CParagraphCommands::StepIndent(bool increase)
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || frame->GetEditState() == 0 || !doc)
        return;
    const CParAttr par = frame->GetSelectionParAttr();
    const CIndent& label = par.GetIndent();
    const bool list = label.GetKind() != CIndent::kNormal;
    // A list moves by its own label indent so that its levels line up. With no label indent the
    // paragraph's default tab is used, and a step of zero or less falls back to the tab size of
    // the settings.
    int step = list && label.GetLabelIndent() != 0 ? label.GetLabelIndent() : par.m_defaultTab;
    if (step <= 0)
        step = CParAttr::SettingsTabSize();
    const int left = SteppedIndent(par.m_leftIndent, step, increase);
    // Decreasing at the left edge ends here, so that no empty step lands on the undo stack.
    if (left < 0)
        return;
    int values[9];
    ParagraphValues(par, values);
    // The other eight values go along unchanged, and the mask names only the left indent. A
    // numbered label adds its own bit because its number is reset too.
    values[1] = left;
    std::unique_ptr<CIndent> copy = label.Clone();
    int mask = kMaskLeftIndent;
    if (auto* number = dynamic_cast<CNumberIndent*>(copy.get())) {
        number->m_number = 1; // the list starts again at 1
        mask |= kMaskLabel;
    }
    AddTask(doc, new CChangeParagAttribStaticTextTask(doc, frame, values, par.m_tabs, copy.get(), mask, FALSE));
}

void CParagraphCommands::OnIndentDecrease() { StepIndent(false); }

void CParagraphCommands::OnIndentIncrease() { StepIndent(true); }

// --- Tabs and paragraphs ------------------------------------------------------------------------------------

void CParagraphCommands::OnTabs()
{
    CTextRect* frame = SelectedFrame();
    CPage* page = m_view.GetCurrentPage();
    if (!frame || !page)
        return;
    // The caret is taken away before the dialog opens and shown again as soon as it closes, ahead
    // of the test of the answer, so a cancel restores it too.
    frame->RemoveCaret();
    // The frame's own rectangle on the page: the edited frame is the selection, whose rectangle also holds the
    // editing decorations around it.
    CRect rc = page->GetSelectionRect();
    // The page gives the decorated rectangle, so each side moves inwards by the width of its
    // decoration: with decorated.left at 90 and own.left at 100, rc.left moves 10 to the right.
    CRect decorated;
    frame->GetRect(&decorated);
    const CRect& own = frame->Rect();
    rc.left += own.left - decorated.left;
    rc.top += own.top - decorated.top;
    rc.right -= decorated.right - own.right;
    rc.bottom -= decorated.bottom - own.bottom;
    const double zoom = m_view.m_zoom;
    const CPoint origin = m_view.m_scrollOrigin;
    // Converts a page measure to pixels: the scroll origin comes off first, then the zoom gives
    // the pixels for 1000 units. At a zoom of 100, a position of 3000 scrolled by 1000 lands on
    // 200.
    const auto device = [&](int v, int scroll) { return int((double(v - scroll) / 1000.0) * zoom + 0.5); };
    const CRect text(device(rc.left, origin.x) - 1, device(rc.top, origin.y), device(rc.right, origin.x),
                     device(rc.bottom, origin.y));
    CRect window;
    m_view.GetClientRect(&window);
    CRect strip;
    int clampedBy = 0;
    if (!TabStripRect(text, window, strip, clampedBy))
        return; // outside the window: nothing opens and the caret stays hidden
    CTavixDoc* doc = m_view.GetTavixDocument();
    const CParAttr attr = frame->GetSelectionParAttr();
    int frameWidth = 0, frameHeight = 0;
    frame->GetFrameSize(&frameWidth, &frameHeight);
    // The strip is worked out in the view's client coordinates, while the dialog is placed on the
    // screen.
    CRect onScreen = strip;
    m_view.ClientToScreen(&onScreen);
    CDlgDefTabsInteract dialog(&m_view);
    dialog.SetValues(onScreen, clampedBy, zoom, attr.m_tabs, attr.m_tabCount, attr.m_defaultTab,
                     attr.m_firstLineIndent, attr.m_leftIndent, attr.m_rightIndent, frameWidth);
    const INT_PTR answer = dialog.DoModal();
    frame->ShowCaret();
    if (answer != IDOK || !doc)
        return;
    unsigned tabCount = 0;
    Vector<CTab> tabs;
    int measures[6] = {attr.m_firstLineIndent, attr.m_leftIndent, attr.m_rightIndent,
                       attr.m_spaceBefore,     attr.m_spaceAfter, attr.m_lineSpacing};
    int defaultTab = attr.m_defaultTab;
    // The dialog replaces the tabs, the default tab and the first three measures. The spacings and
    // the line height keep the values they were given above, which matters because the task below
    // is told to set everything.
    dialog.GetValues(tabCount, tabs, defaultTab, measures[0], measures[1], measures[2]);
    // The label keeps clear of the frame's left edge, as in the paragraph dialog.
    std::unique_ptr<CIndent> label = attr.GetIndent().Clone();
    // The label's position is its indent added to the left indent. With a left indent of 300 and a
    // label indent of -500 it would stand at -200, so the label indent becomes -300 and the label
    // starts at 0.
    if (label->GetKind() != CIndent::kNormal && label->m_labelIndent + measures[1] < 0) {
        label->m_labelIndent = -measures[1];
        if (auto* number = dynamic_cast<CNumberIndent*>(label.get()))
            number->m_labelWidth = 0;
    }
    ApplyParagraphAttributes(measures, attr.m_alignment, defaultTab, tabCount, tabs, label.get(), FALSE);
}

void CParagraphCommands::OnParagraphs()
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !doc)
        return;
    CParAttr attr = frame->GetSelectionParAttr();
    // With a selection, a numbered label shows the number of the first selected paragraph.
    if (CNewBlock* story = frame->GetBlock(); story && story->m_bSelectionActive)
        if (auto* number = dynamic_cast<CNumberIndent*>(&attr.GetIndent())) {
            // The label's number is taken as that of the caret's paragraph and is moved back to
            // the first selected one: number 4 with the caret in paragraph 5 and the selection
            // starting at 3 gives 4 - 5 + 3 = 2. The indices are unsigned, so they are turned into
            // long before the subtraction can wrap.
            const long caretPar = long(story->m_caret.m_paragraph);
            const long firstPar = long(std::min(story->m_selectionAnchor.m_paragraph, story->m_selectionEnd.m_paragraph));
            number->m_number = int(std::max(1L, long(number->m_number) - caretPar + firstPar));
            number->m_labelWidth = 0;
        }
    CDlgParAttr dialog(&m_view, attr);
    int width = 0, height = 0;
    frame->GetFrameSize(&width, &height);
    dialog.SetFrameWidth(width);
    // Only one step is taken back, which relies on repeated applies replacing one another through
    // bReplace rather than piling up on the stack.
    if (dialog.DoModal() != IDOK && dialog.HasApplied())
        doc->m_taskStack.UndoAndDiscardLast(); // a cancel leaves nothing, not even a redo
}

// Queues one task that sets every paragraph attribute of the selected frame. measures holds the
// first line, left and right indents, the space before and after, and the line spacing, in that
// order. With bReplace the last task is undone and discarded first, so the caller must be sure
// that this task is its own previous apply.
void CParagraphCommands::ApplyParagraphAttributes(const int measures[6], int alignment, int defaultTab,
                                                  unsigned tabCount, const Vector<CTab>& tabs,
                                                  const CIndent* pLabel, BOOL bReplace)
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    CViewServices* app = ViewServices();
    if (!frame || !doc)
        return;
    if (bReplace && app) {
        // The batch flag is saved and put back, not simply cleared, so a batch already running
        // around this call stays in force.
        const int batch = app->BatchUpdate();
        app->BatchUpdate() = 1;
        doc->m_taskStack.UndoAndDiscardLast();
        app->BatchUpdate() = batch;
    }
    // The area is marked for repainting before the task runs, while the selection still has its
    // old extent.
    if (CPage* page = m_view.GetCurrentPage())
        m_view.InvalidateDocRect(page->GetSelectionRect(), FALSE, 1);
    const int values[9] = {measures[0], measures[1], measures[2], measures[3], measures[4],
                           measures[5], alignment,   int(tabCount), defaultTab};
    AddTask(doc, new CChangeParagAttribStaticTextTask(doc, frame, values, tabs, pLabel, kMaskAll, InSelectionMode()));
    // Keeps the view's current alignment in step with what was just applied.
    m_view.m_curTextAttrs.just[1] = alignment;
}

// --- Find and replace ---------------------------------------------------------------------------------------

BOOL CParagraphCommands::FindNextText(const CString& sought, BOOL bIgnoreCase, BOOL bWholeWord)
{
    // A search target, when there is one, goes before the selected frame; ReplaceNextText and
    // ReplaceAll choose in the same way.
    CTextRect* frame = m_pSearchFrame ? m_pSearchFrame : SelectedFrame();
    if (!frame || !frame->GetBlock() || sought.IsEmpty())
        return FALSE;
    CNewBlock& story = *frame->GetBlock();
    // The search works on the story's own caret and selection, and the second try moves the caret.
    // These copies let a failed search leave the user's position as it was.
    const CTextPos caret = story.m_caret, anchor = story.m_selectionAnchor, end = story.m_selectionEnd;
    const BOOL hadSelection = story.m_bSelectionActive;
    const CString text = WithParagraphEnds(sought);
    BOOL found = story.Find(text, !bIgnoreCase, bWholeWord);
    // Nothing was found from the caret onwards, so the search wraps round and tries once more from
    // the start of the text.
    if (!found) {
        story.m_caret = story.MakeTextPos(0);
        found = story.Find(text, !bIgnoreCase, bWholeWord);
    }
    if (!found) {
        story.m_caret = caret;
        story.m_selectionAnchor = anchor;
        story.m_selectionEnd = end;
        story.m_bSelectionActive = hadSelection;
        MessageBeep(MB_ICONASTERISK);
        return FALSE;
    }
    m_view.RedrawObject(frame, TRUE, FALSE);
    m_view.UpdateNow();
    m_view.FollowTextCaret(frame, TRUE, nullptr);
    m_view.Commands<CTextCommands>().SyncTextAttributes(frame);
    return TRUE;
}

BOOL CParagraphCommands::ReplaceNextText(const CString& sought, const CString& replacement, BOOL bIgnoreCase,
                                         BOOL bWholeWord)
{
    CTextRect* frame = m_pSearchFrame ? m_pSearchFrame : SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !frame->GetBlock() || !doc || sought.IsEmpty())
        return FALSE;
    // A selection already there, usually the last match, goes straight to the task. Only without
    // one is the next match looked up first, and if there is none, nothing is queued.
    if (!frame->HasSelection() && !FindNextText(sought, bIgnoreCase, bWholeWord))
        return FALSE;
    AddTask(doc, new CFindReplaceStaticTextTask(doc, frame, WithParagraphEnds(sought), WithParagraphEnds(replacement),
                                                !bIgnoreCase, bWholeWord));
    return TRUE;
}

// Hands the replacement to a single task, so it makes one undo step. Empty text to find is
// refused, while an empty replacement is let through and removes the matches.
void CParagraphCommands::ReplaceAll(const CString& sought, const CString& replacement, BOOL bIgnoreCase,
                                    BOOL bWholeWord)
{
    CTextRect* frame = m_pSearchFrame ? m_pSearchFrame : SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (frame && doc && !sought.IsEmpty())
        AddTask(doc, new CReplaceStaticTextTask(doc, frame, WithParagraphEnds(sought), WithParagraphEnds(replacement),
                                                !bIgnoreCase, bWholeWord));
}

// The dialog works on the selected frame; editing pauses while it is open
// and only an edited frame offers the "next" buttons.
void CParagraphCommands::OnFindReplace()
{
    CTextRect* frame = SelectedFrame();
    if (!frame)
        return;
    const int editState = frame->GetEditState();
    CDlgFindReplace dialog(&m_view);
    dialog.m_bEnableNext = editState;
    // The callbacks run after the dialog has read its controls, so its options are current.
    dialog.m_onFindNext = [this, &dialog](const CString& sought) {
        return FindNextText(sought, dialog.m_bIgnoreCase, dialog.m_bWholeWord);
    };
    dialog.m_onReplaceNext = [this, &dialog](const CString& sought, const CString& replacement) {
        return ReplaceNextText(sought, replacement, dialog.m_bIgnoreCase, dialog.m_bWholeWord);
    };
    // The target is set before editing pauses and cleared only at the end, because ReplaceAll
    // below still relies on it after the dialog has closed.
    SetSearchTarget(frame);
    if (editState)
        frame->SetEditState(0);
    const INT_PTR answer = dialog.DoModal();
    // The edit state comes back before the replacement runs, and after a cancel as well.
    if (editState)
        frame->SetEditState(editState);
    if (answer == IDOK)
        ReplaceAll(dialog.m_strFindString, dialog.m_strReplaceString, dialog.m_bIgnoreCase, dialog.m_bWholeWord);
    SetSearchTarget(nullptr);
    m_view.RestartCaretBlink();
}

// --- Fitting and switches ---------------------------------------------------------------------------------

void CParagraphCommands::OnFitTextToFrame()
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    // A chain's frames share their sizes with the others: only a frame of its own, with text.
    if (frame && doc && frame->GetChainFrameCount() == 1 && !frame->IsEmpty())
        AddTask(doc, new CAdjustTextSizeToFrameStaticTextTask(doc, frame));
}

// The result tells the command routing whether the command is finished. A missing frame still
// counts as handled, so no other target gets it.
BOOL CParagraphCommands::OnFitFrameToText(UINT)
{
    CTextRect* frame = SelectedFrame();
    if (!frame)
        return TRUE;
    if (frame->GetVerticalJustification() == 3)
        return FALSE; // spread text: the command goes on to the next target
    // The selection is dropped and the caret brought up to date before the frame changes its size.
    frame->ClearSelection();
    frame->UpdateCaret();
    frame->FitFrameToText(frame->GetVerticalJustification(), TRUE);
    return TRUE;
}

void CParagraphCommands::OnTypeTextHere()
{
    // As in SetListKind, the first object of the selection is the one that counts.
    CTmpGroup* group = m_view.CurrentSelection();
    POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr;
    CTextRect* frame = pos ? AsTextFrame(group->GetNextChild(&pos)) : nullptr;
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !frame->GetBlock() || !doc)
        return;
    frame->GetBlock()->ToggleSelectAll();
    m_view.RedrawObject(frame, TRUE, TRUE);
    doc->SetModifiedFlag(); // a state of the text, without an undo step
}

// The switch lives in the application's defaults, not in the document, so it makes no undo step
// and does not mark the document as modified. The refresh makes the view show it at once;
// OnDisplayBB works the same way.
void CParagraphCommands::OnShowSpecialChars()
{
    if (CViewServices* app = ViewServices()) {
        app->Defaults().m_showSpecialChar = !app->Defaults().m_showSpecialChar;
        m_view.OnViewRefresh(ID_VIEW_REFRESH);
    }
}

void CParagraphCommands::OnUpdateShowSpecialChars(CCmdUI* pCmdUI)
{
    CViewServices* app = ViewServices();
    pCmdUI->SetCheck(app && app->Defaults().m_showSpecialChar ? 1 : 0);
}

void CParagraphCommands::OnDisplayBB()
{
    if (CViewServices* app = ViewServices()) {
        app->Defaults().m_displayBB = !app->Defaults().m_displayBB;
        m_view.OnViewRefresh(ID_VIEW_REFRESH);
    }
}

void CParagraphCommands::OnUpdateDisplayBB(CCmdUI* pCmdUI)
{
    CViewServices* app = ViewServices();
    pCmdUI->SetCheck(app && app->Defaults().m_displayBB ? 1 : 0);
}

// --- Insertions -------------------------------------------------------------------------------------------

void CParagraphCommands::EnterTextEditing()
{
    // The three text states need no change; from another state, or with none at all, the document
    // is asked to switch to text mode. Callers fetch the frame after this call, since the switch
    // may affect what is selected.
    const int state = m_view.HasMouseState() ? m_view.GetMouseState() : MS_IDLE;
    if (state == MS_TEXT_EDITING || state == MS_TEXT_IDLE || state == MS_TEXT_SELECTING)
        return;
    if (CTavixDoc* doc = m_view.GetTavixDocument())
        doc->OnModeTextBlock(0);
}

void CParagraphCommands::OnInsertCharacter(UINT nID)
{
    EnterTextEditing();
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !doc)
        return;
    BYTE ch = 0;
    // The command ids arrive as a range, so an id without a case of its own types character 31. A
    // new command inside the range needs its own case.
    switch (nID) {
    case ID_INSERT_BLOCK_BREAK: ch = 10; break;
    case ID_INSERT_LINE_BREAK: ch = 11; break;
    case ID_INSERT_NBSP: ch = 160; break;
    default: ch = 31; break; // the optional hyphen
    }
    AddTask(doc, new CTypeStaticTextTask(doc, frame, ch, 1));
}

// Does not switch to text editing itself; the insert commands do that before they call it. Without
// a frame or a document nothing is inserted.
void CParagraphCommands::InsertField(int value, int code)
{
    CTextRect* frame = SelectedFrame();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (frame && doc)
        AddTask(doc, new CInsertFieldStaticTextTask(doc, frame, value, BYTE(code)));
}

void CParagraphCommands::InsertMergeField(int value)
{
    EnterTextEditing();
    InsertField(value, kFieldMerge);
}

void CParagraphCommands::OnInsertPageField(UINT nID)
{
    EnterTextEditing();
    // The field's value is the distance from the first id: ID_INSERT_PAGE_NUMBER gives 0 and the
    // next id 1. Reordering the ids would change which field a command inserts.
    InsertField(int(nID - ID_INSERT_PAGE_NUMBER), kFieldPage);
}

void CParagraphCommands::OnUpdateInsertPageField(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedFrame() != nullptr); }

void CParagraphCommands::OnInsertCounter()
{
    // Editing starts before the dialog opens, so a cancel inserts nothing but leaves the view in
    // text editing.
    EnterTextEditing();
    CDlgCompteur dialog(&m_view);
    if (dialog.DoModal() != IDOK)
        return;
    InsertField(dialog.GetStart(), kFieldCounter);
}

void CParagraphCommands::OnInsertSum()
{
    EnterTextEditing();
    CTextRect* frame = SelectedFrame();
    // A sum only makes sense inside a table, so a frame that is not a cell ends the command
    // without a message.
    if (!frame || !frame->IsCell())
        return;
    auto* pTable = dynamic_cast<CTableau*>(frame->GetParent());
    auto* pCell = dynamic_cast<CCell*>(frame);
    if (!pTable || !pCell)
        return;
    // The caret and its timer stop while the dialog is open. Both answers run on to
    // RestartCaretBlink at the end, so there must be no early return after this point.
    m_view.KillTimer(kTimerCaret);
    frame->RemoveCaret();
    CDlgSigma dialog(
        pTable, pCell->GetRow(), pCell->GetColumn(), [this, pTable] {
            // The dialog calls this to have the table redrawn. The table's rectangle is moved by
            // its offset on the page before that area is invalidated.
            CRect rc;
            pTable->GetRect(&rc);
            POINT at{};
            if (CPage* page = m_view.GetCurrentPage())
                page->GetChildOffset(&at, pTable);
            rc.OffsetRect(at.x, at.y);
            m_view.InvalidateDocRect(rc, TRUE, 1);
        }, &m_view);
    int packed = 0;
    if (dialog.DoModal() == IDOK) {
        // The field has to be packed into a single int. One that cannot be packed is refused with
        // a message, and the text stays unchanged.
        if (PackComputedField(dialog.GetField(), packed))
            InsertField(packed, kFieldSum);
        else
            AfxMessageBox(IDS_SUM_REFUSED, MB_OK | MB_ICONEXCLAMATION);
    }
    m_view.RestartCaretBlink();
}

void CParagraphCommands::OnHyperlink()
{
    CDraw* single = m_view.GetSingleSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!single || !doc)
        return;
    CTextRect* frame = AsTextFrame(single);
    // Decides where the link goes: on the text while it is being edited, otherwise on the object
    // itself, as an internal name that starts with "LINK:". The same choice governs which current
    // link the dialog shows and which task is queued.
    const bool editingText = frame && frame->GetBlock() && m_view.HasMouseState() &&
                             m_view.GetMouseState() == MS_TEXT_EDITING;
    CString current;
    if (editingText)
        current = frame->GetBlock()->m_typingCharAttr.m_link;
    else if (single->GetInternalName().Left(5) == "LINK:")
        current = single->GetInternalName().Mid(5);
    CDlgInternalName dialog(&m_view);
    dialog.SetLink(current);
    if (dialog.DoModal() != IDOK)
        return;
    CString link = dialog.GetLink();
    // The scheme is added before the test below, so that an address typed from "www" on is judged
    // in its full form.
    if (link.Left(3) == "www")
        link = "http://" + link;
    // Links are stored and exported: only web and mail addresses.
    if (!CDlgInternalName::IsAcceptedName("LINK:" + link)) {
        AfxMessageBox(IDS_LINK_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only an accepted link gets this far, so refused ones never enter the recent list.
    RememberLink(link);
    if (editingText) {
        TextSettings s;
        // The mask limits the task to the link, so the other text settings in s need no values.
        s.mask = CChangeStaticTextSettingsTask::kLink;
        s.link = link;
        AddTask(doc, new CChangeStaticTextSettingsTask(doc, frame, s));
    } else {
        AddTask(doc, new CInternalNameTask(doc, "LINK:" + link));
    }
}
