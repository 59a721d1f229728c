/*
 * Turns the text commands and the style bars' face and size boxes into format, case and alignment
 * changes on the selected objects, and shows the format of existing text back in the bars. The
 * shared state is the view's m_curTextAttrs, which holds current values for the selection and
 * default values for new text. A format command sets a current value, ApplyTextFormat applies it
 * under a mask with the tasks that suit the selected objects, and its result tells the caller
 * whether the default has to follow. In the other direction SyncTextAttributes reads an object's
 * format into the current values and passes them to the bars.
 */
#include "view/commands/CTextCommands.h"

#include "view/CViewServices.h"
#include "widgets/FontList.h"
#include "view/CViewFrame.h"
#include "widgets/CNumComboBox.h"
#include "document/CPage.h"
#include "graphictext/CTTChar.h"
#include "tables/CArborescenceCpx.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "platform/afx/CException.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "undo/CChangeStaticTextSettingsTask.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CMultiTask.h"
#include "undo/CUndoServices.h"
#include "undo/CTableauTasks.h"
#include "undo/CTaskStack.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "view/CTavixView.h"
#include "view/commands/SelectionMembers.h"
#include "view/commands/CParagraphCommands.h"
#include "view/dialogs/CDlgCharSettings.h"
#include "view/dialogs/CDlgTextProperties.h"
#include "text/story/CParAttr.h"
#include "view/input/MouseStates.h"
#include "view/tools/NewText.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// The range entries send a whole run of ids to one handler, which receives the id as its argument.
// OnChangeCase and OnHorizontalAlignment tell their variants apart by it, so the ids between the
// two ends of a range must stay consecutive and unused by other commands.
BEGIN_MESSAGE_MAP(CTextCommands, CViewCommands)
    ON_COMMAND(ID_TEXT_BOLD, OnBold)
    ON_COMMAND_RANGE(ID_CASE_UPPER, ID_CASE_LOWER, OnChangeCase)
    ON_COMMAND(ID_TEXT_ITALIC, OnItalic)
    ON_COMMAND(ID_TEXT_UNDERLINE, OnUnderline)
    ON_UPDATE_COMMAND_UI(ID_TEXT_BOLD, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(ID_TEXT_ITALIC, OnUpdateItalic)
    ON_UPDATE_COMMAND_UI(ID_TEXT_UNDERLINE, OnUpdateUnderline)
    ON_CBN_SELCHANGE(ID_FONT_COMBO, OnFontComboChange)
    ON_CBN_SELCHANGE(ID_SIZE_COMBO, OnSizeComboChange)
    ON_CBN_SETFOCUS(ID_SIZE_COMBO, OnSizeComboFocus)
    ON_COMMAND(ID_TEXT_CHARACTERS, OnCharacterDialog)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHARACTERS, OnUpdateCharacterDialog)
    ON_COMMAND(ID_TEXT_HIGHLIGHT, OnHighlight)
    ON_UPDATE_COMMAND_UI(ID_TEXT_HIGHLIGHT, OnUpdateHighlight)
    ON_COMMAND(ID_TEXT_CHARACTERISTICS, OnTextCharacteristics)
    ON_UPDATE_COMMAND_UI(ID_TEXT_CHARACTERISTICS, OnUpdateTextCharacteristics)
    ON_COMMAND(ID_TABLE_STYLE, OnApplyStyle)
    ON_UPDATE_COMMAND_UI(ID_TABLE_STYLE, OnUpdateApplyStyle)
    ON_COMMAND(ID_APPLY_STYLE_KEY, OnApplyStyle)
    ON_COMMAND(ID_SAVE_TEXT_STYLE, OnSaveCurrentStyle)
    ON_UPDATE_COMMAND_UI(ID_SAVE_TEXT_STYLE, OnUpdateSaveCurrentStyle)
    ON_COMMAND_RANGE(ID_PARA_ALIGN_LEFT, ID_PARA_CENTRE, OnHorizontalAlignment)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PARA_ALIGN_LEFT, ID_PARA_CENTRE, OnUpdateHorizontalAlignment)
    ON_COMMAND(ID_TEXT_VERTICAL, OnVerticalText)
    ON_COMMAND(ID_EDIT_TEXT, OnEditTagText)
    ON_UPDATE_COMMAND_UI(ID_EDIT_TEXT, OnUpdateEditTagText)
    ON_COMMAND(ID_REMOVE_TAG, OnRemoveTag)
    ON_COMMAND(ID_TEXT_TO_TAGS, OnOtherTag)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_TAG, OnUpdateRemoveTag)
    ON_UPDATE_COMMAND_UI(ID_TEXT_VERTICAL, OnUpdateVerticalText)
END_MESSAGE_MAP()

namespace {

// Without view services the answer is false, so a missing application object does not block the
// commands that test this mode.
bool InFreeDeformation()
{
    CViewServices* app = ViewServices();
    return app && app->Mode() == EditMode::FreeDeformation;
}

// Graphic text: a text object that is not a text frame.
bool IsGraphicText(CDraw* p) { return p->GetTextKind() != 0 && !p->IsTextRect(); }

// The paragraph alignment of commands 51216 to 51219.
int AlignmentOfCommand(UINT nID)
{
    // ID_PARA_ALIGN_LEFT has no case of its own: it takes the default branch, as would an id
    // outside the range.
    switch (nID) {
    case ID_PARA_ALIGN_RIGHT:
        return CParAttr::kRight;
    case ID_PARA_JUSTIFY:
        return CParAttr::kJustified;
    case ID_PARA_CENTRE:
        return CParAttr::kCentred;
    default:
        return CParAttr::kLeft;
    }
}

// 0x40 is 1 << 6, and the alignment stands at index 6 of the values array in AlignFrameTask. Keep
// the two in step if the array is reordered.
constexpr int kAlignmentMask = 0x40;

// A frame's paragraphs (its selection's, or the caret's) given the alignment.
CTask* AlignFrameTask(CTavixDoc* doc, CTextRect* frame, int alignment, BOOL bAll)
{
    // The task takes a full set of nine paragraph values, so the other eight are filled with what
    // the selection has now, and the mask names the alignment as the one to change.
    const CParAttr& par = frame->GetSelectionParAttr();
    const int values[9] = {par.m_firstLineIndent, par.m_leftIndent, par.m_rightIndent, par.m_spaceBefore,
                           par.m_spaceAfter,      par.m_lineSpacing, alignment,        int(par.m_tabCount),
                           par.m_defaultTab};
    // The frame must have a text block, since it is dereferenced here; ApplyHorizontalAlignment
    // checks this before each call. The caller owns the returned task and hands it to a multi
    // task.
    return new CChangeParagAttribStaticTextTask(doc, frame, values, frame->GetBlock()->m_typingParAttr.m_tabs,
                                                nullptr, kAlignmentMask, bAll);
}

// Whether a text object has characters selected.
bool HasTextSelection(CDraw* p)
{
    // A text frame is decided here and goes no further: without a text block it counts as having
    // nothing selected.
    if (CTextRect* frame = AsTextFrame(p))
        return frame->GetBlock() && frame->GetBlock()->IsSelectionActive();
    if (auto* block = dynamic_cast<CTTBlock*>(p)) {
        // Both values start at zero, and the second must be above zero for the block to count as
        // having a selection.
        int sel[2] = {0, 0};
        block->GetSelectedChars(sel, nullptr);
        return sel[1] > 0;
    }
    return false;
}

// The one selected graphic-text block that may turn vertical: no deformation and one line.
CTTBlock* VerticalCandidate(const std::vector<CDraw*>& members)
{
    // The size test comes first, because front() may not be called on an empty vector.
    if (members.size() != 1 || members.front()->IsTextRect())
        return nullptr;
    auto* block = dynamic_cast<CTTBlock*>(members.front());
    // m_nLastLine is the index of the last line, so 0 means that the block has a single line.
    if (!block || block->FindDeformation() || block->m_nLastLine != 0)
        return nullptr;
    return block;
}

} // namespace

// The current font is kept as an index into the application's font list, not as a name. An index
// outside the list, or no view services, gives a default CFontCaract, whose face name callers may
// find empty.
CFontCaract CTextCommands::CurrentFace() const
{
    CViewServices* app = ViewServices();
    const int index = m_view.m_curTextAttrs.font;
    if (!app || !app->Fonts().IsValidIndex(index))
        return CFontCaract();
    const FontList::Entry& entry = app->Fonts().GetAt(index);
    return CFontCaract(entry.face, entry.charSet);
}

// Copies the current values whatever the mask is; the mask tells the receiving task which of them
// count. A caller must therefore store a new value in m_curTextAttrs before it calls this.
TextSettings CTextCommands::CurrentSettings(int mask) const
{
    const TextAttributes& t = m_view.m_curTextAttrs;
    TextSettings s;
    s.mask = mask;
    s.font = CurrentFace();
    s.bold = t.bold;
    s.italic = t.italic;
    s.underline = t.underline;
    s.size = t.size;
    s.flag2 = t.hyphenation;
    return s;
}

// --- Applying the current values ------------------------------------------------------------------

int CTextCommands::ApplyTextFormat(int mask)
{
    // The result tells the caller whether the matching default must change too. It is 0 for
    // tables, text frames and an empty selection, and 1 for a tree diagram or an object that fits
    // no other branch; graphic texts decide it one by one in their loop.
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* group = m_view.CurrentSelection();
    CPage* page = m_view.GetCurrentPage();
    if (!doc || !group || !page)
        return 0;
    CWaitCursor wait;
    const CRect before = page->GetSelectionRect();
    // The old extent is marked for repainting before a task runs, while the selection still has
    // its old bounds.
    m_view.InvalidateDocRect(before, FALSE, 1);
    const TextSettings settings = CurrentSettings(mask);
    const std::vector<CDraw*> members = SelectionMembers(group);
    int result = 0;
    try {
        if (group->AreAllTables()) {
            // Every cell of every table, the last table first; a lone table
            // that fits itself to its texts refits its rows and columns.
            auto multi = std::make_unique<CMultiTask>(doc);
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                for (CTextRect* cell : ChildTextFrames(*it))
                    multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, cell, settings));
            // The fit follows the cell changes inside the same multi task, so it works on the
            // reformatted texts and is undone together with them.
            if (members.size() == 1)
                if (auto* table = dynamic_cast<CTableau*>(members.front()))
                    AddTableAutoFit(*multi, doc, table);
            AddIfAnyTask(doc, std::move(multi));
        } else if (group->ContainsText(2)) {
            // One format task per block; the group runs them as one step.
            auto formats = std::make_unique<CDynamicTextGroupTask>(doc);
            for (CDraw* object : members) {
                auto* text = dynamic_cast<CTextDraw*>(object);
                if (!text)
                    continue;
                if (text->GetEditState() != 0 && !text->HasSelection()) {
                    // Only what is typed next changes: no undo step.
                    if (auto* block = dynamic_cast<CTTBlock*>(text)) {
                        // A block with a caret and no selection takes the values and the mask in
                        // one call, and the loop goes on without adding a task for it. The result
                        // of 1 lets the default follow.
                        block->SetSelectionCharFormat(settings.bold, settings.italic, settings.underline,
                                                      &settings.font, settings.size, 0.0, UINT(mask));
                        text->ShowCaret();
                        result = 1;
                        continue;
                    }
                    // For a text that is not a CTTBlock the mask is tested bit by bit. With a mask
                    // of 4, for example, just SetItalic runs and the weight, underline and face
                    // stay as they are.
                    if (mask & 1)
                        text->SetBold(settings.bold);
                    if (mask & 4)
                        text->SetItalic(settings.italic);
                    if (mask & 16)
                        text->SetUnderline(settings.underline);
                    if (mask & 2)
                        text->SetFaceName(settings.font.m_strFace);
                    text->ShowCaret();
                    result = 1;
                    continue;
                }
                // Reached by a text that is not being edited, or is edited with characters
                // selected. The tasks are collected first and go to the stack as one group after
                // the loop.
                if (auto* block = dynamic_cast<CTTBlock*>(text))
                    formats->Append(new CDynamicTextTaskChangeTextSettings(doc, block, settings));
                // A change to selected characters leaves the defaults alone, while a change to a
                // whole text moves them as well. Each pass overwrites the value, so with several
                // texts the last one to get here without being skipped above decides.
                result = text->HasSelection() ? 0 : 1;
            }
            // Blocks all edited without a selection leave no step.
            if (formats->GetCount() != 0)
                doc->m_taskStack.AddTask(formats.release());
        } else if (group->ContainsText(1)) {
            auto multi = std::make_unique<CMultiTask>(doc);
            for (CDraw* object : members)
                if (CTextRect* frame = AsTextFrame(object))
                    multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, frame, settings));
            // When the selection consists of cells, the table is taken from the first one and
            // refitted in the same step as the format change.
            if (auto* cell = dynamic_cast<CCell*>(members.front()); cell && group->AreAllCells() && cell->GetTable())
                AddTableAutoFit(*multi, doc, cell->GetTable());
            AddIfAnyTask(doc, std::move(multi));
        } else if (members.size() == 1) {
            // A text-in-figure group: each of its frames.
            CDraw* single = members.front();
            auto* complex = dynamic_cast<CComplexDraw*>(single);
            // The group itself is not a text frame, so its child frames are formatted one by one
            // and joined into a single step.
            if (complex && complex->GetComplexType() == kComplexTextInFigure) {
                auto multi = std::make_unique<CMultiTask>(doc);
                for (CTextRect* frame : ChildTextFrames(single))
                    multi->AddAndDo(new CChangeStaticTextSettingsTask(doc, frame, settings));
                AddIfAnyTask(doc, std::move(multi));
            } else if (auto* tree = dynamic_cast<CArborescenceCpx*>(single)) {
                // Every node cell of the diagram at once.
                tree->SetNodesCharFormat(&settings.font, settings.size, settings.bold, BYTE(settings.italic),
                                         BYTE(settings.underline), UINT(mask));
                // No task is added to the stack in this branch, so the document is marked as
                // modified here.
                doc->SetModifiedFlag(TRUE);
                result = 1;
            } else {
                result = 1;
            }
        } else {
            // Several objects that matched no branch above leave the selection unchanged but still
            // let the default for new text follow; an empty selection does not.
            result = members.empty() ? 0 : 1;
        }
    } catch (...) {
        // After the report the code goes on to the bounds and the repaint, since some objects may
        // have changed before the failure.
        AfxReportCurrentException();
    }
    // This must come before the selection rectangle is read again below, or the repaint would miss
    // the part of a text that has grown.
    group->RecalcBounds(0, 0, 0);
    // The old extent too: a task may have repainted at once while the
    // selection still had its old bounds, and a narrower text leaves them.
    m_view.InvalidateDocRect(before | page->GetSelectionRect(), FALSE, 1);
    return result;
}

// --- Bold, italic, underline -------------------------------------------------------------------------

BOOL CTextCommands::SelectionTakesFormat()
{
    // One suitable member is enough, so a mixed selection of texts and figures still takes a
    // format. An empty selection gives FALSE.
    for (CDraw* p : SelectionMembers(m_view.CurrentSelection()))
        if (p->GetTextKind() != 0 || p->IsTTChar() || p->GetTableKind() != 0 || p->IsTreeDiagram())
            return TRUE;
    return FALSE;
}

void CTextCommands::ToggleWeight(int field, int mask)
{
    // The field picks the same position in both arrays: 0 is bold, 1 italic, 2 underline. With
    // nothing selected, result stays 1 and just the default flips. With a text frame selected, the
    // current value flips, ApplyTextFormat returns 0 and the default stays.
    TextAttributes& t = m_view.m_curTextAttrs;
    int* current[] = {&t.bold, &t.italic, &t.underline};
    int* defaults[] = {&t.defaultBold, &t.defaultItalic, &t.defaultUnderline};
    int result = 1;
    if (!m_view.NothingSelected()) {
        *current[field] = !*current[field];
        result = ApplyTextFormat(mask);
    }
    if (result)
        *defaults[field] = !*defaults[field];
}

void CTextCommands::UpdateWeight(CCmdUI* pCmdUI, int field)
{
    // With nothing selected the button shows the default, which is what new text will get; with
    // text selected it shows the current value. A selection that takes no format leaves the button
    // disabled and unchecked.
    const TextAttributes& t = m_view.m_curTextAttrs;
    const int current[] = {t.bold, t.italic, t.underline};
    const int defaults[] = {t.defaultBold, t.defaultItalic, t.defaultUnderline};
    if (m_view.NothingSelected()) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(defaults[field] ? 1 : 0);
    } else if (SelectionTakesFormat()) {
        pCmdUI->Enable(!InFreeDeformation());
        pCmdUI->SetCheck(current[field] ? 1 : 0);
    } else {
        pCmdUI->SetCheck(0);
        pCmdUI->Enable(FALSE);
    }
}

void CTextCommands::OnChangeCase(UINT nID)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    const std::vector<CDraw*> members = SelectionMembers(m_view.CurrentSelection());
    if (!doc || members.size() != 1)
        return;
    // The mode is the distance from the first id of the range, so ID_CASE_UPPER gives 0 and the
    // next id gives 1.
    const int mode = int(nID - ID_CASE_UPPER);
    CDraw* single = members.front();
    if (auto* block = dynamic_cast<CTTBlock*>(single)) {
        doc->m_taskStack.AddTask(new CDynamicTextTaskCasse(doc, block, mode));
        return;
    }
    auto* group = dynamic_cast<CComplexDraw*>(single);
    if (!group)
        return;
    auto multi = std::make_unique<CMultiTask>(doc);
    // Just the direct children are tried: a block inside a nested group is passed over.
    // GetNextChild also moves pos on, which is why the loop header has no step of its own.
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
        if (auto* block = dynamic_cast<CTTBlock*>(group->GetNextChild(&pos)))
            multi->AddAndDo(new CDynamicTextTaskCasse(doc, block, mode));
    AddIfAnyTask(doc, std::move(multi));
}

// The first argument is the position in the arrays of ToggleWeight and UpdateWeight, and it must
// belong to the same attribute as the mask beside it.
void CTextCommands::OnBold() { ToggleWeight(0, CChangeStaticTextSettingsTask::kBold); }
void CTextCommands::OnItalic() { ToggleWeight(1, CChangeStaticTextSettingsTask::kItalic); }
void CTextCommands::OnUnderline() { ToggleWeight(2, CChangeStaticTextSettingsTask::kUnderline); }
void CTextCommands::OnUpdateBold(CCmdUI* pCmdUI) { UpdateWeight(pCmdUI, 0); }
void CTextCommands::OnUpdateItalic(CCmdUI* pCmdUI) { UpdateWeight(pCmdUI, 1); }
void CTextCommands::OnUpdateUnderline(CCmdUI* pCmdUI) { UpdateWeight(pCmdUI, 2); }

// --- The style bars' face and size ------------------------------------------------------------------

void CTextCommands::OnFontComboChange()
{
    const CViewFrame* frame = ViewFrame();
    CViewServices* app = ViewServices();
    if (InFreeDeformation() || !frame || !app)
        return;
    const FontList::Entry* font = frame->GetStyleBarFontName();
    const int index = font ? app->FindFont(font->face, font->charSet) : -1;
    if (index < 0)
        return; // a face the application does not list
    TextAttributes& t = m_view.m_curTextAttrs;
    int result = 1;
    // The current font changes just when something is selected to receive it. With an empty
    // selection result stays 1 and the choice goes to the default alone.
    if (!m_view.NothingSelected()) {
        t.font = index;
        result = ApplyTextFormat(CChangeStaticTextSettingsTask::kFace);
    }
    if (result)
        t.defaultFont = index;
}

void CTextCommands::OnSizeComboChange()
{
    const CViewFrame* frame = ViewFrame();
    // Windows sends CBN_SELCHANGE before the edit field of a combo box shows the new choice. This
    // path passes TRUE to GetStyleBarFontSize, while the paths that run after an entry in the box
    // pass FALSE. Without a frame window the size falls back to 10.
    m_view.m_curTextAttrs.size = frame ? frame->GetStyleBarFontSize(TRUE) : 10;
    ApplySize();
}

// The flag is raised when the size box gets the focus; ApplySize and CommitSizeBox set it back to
// 0 when they take a size.
void CTextCommands::OnSizeComboFocus() { m_view.m_ignoreMouse = 1; }

// Expects the new size in m_curTextAttrs.size already, since CurrentSettings reads it from there.
// With nothing selected, result stays 1 and the size becomes the default for new text.
void CTextCommands::ApplySize()
{
    if (InFreeDeformation())
        return;
    m_view.m_ignoreMouse = 0;
    TextAttributes& t = m_view.m_curTextAttrs;
    int result = 1;
    if (!m_view.NothingSelected())
        result = ApplyTextFormat(CChangeStaticTextSettingsTask::kSize);
    if (result)
        t.defaultSize = t.size;
}

void CTextCommands::OnStyleBarValueChanged(LPARAM control)
{
    auto* box = reinterpret_cast<CWnd*>(control);
    // The control arrives as a pointer in the message parameter. Class and id are both checked, so
    // a change in another number box of the bars is ignored.
    if (!box || !box->IsKindOf(RUNTIME_CLASS(CNumComboBox)) || box->GetDlgCtrlID() != int(ID_SIZE_COMBO))
        return;
    m_view.TakeFocus();
    const CViewFrame* frame = ViewFrame();
    m_view.m_curTextAttrs.size = frame ? frame->GetStyleBarFontSize(FALSE) : 10;
    ApplySize();
}

// A character alone takes the size at once: no step to undo.
void CTextCommands::ResizeLoneCharacter(CTTChar* pChar, int size)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CPage* page = m_view.m_pCurrentPage;
    if (!doc || !page)
        return;
    const TextAttributes& t = m_view.m_curTextAttrs;
    const CFontCaract face = CurrentFace();
    CRect before = pChar->Rect();
    // The character's rectangle does not include the offset of the selection on the page, so it is
    // added before the area is repainted.
    before.OffsetRect(page->m_ptSelectionOffset);
    m_view.InvalidateDocRect(before, FALSE, 1);
    // This call sets the whole format at once, so weight, slant, underline and face are passed
    // along with the new size. When the current font index is not valid the face name is empty,
    // and null is passed in its place.
    pChar->SetCharFormat(t.bold, BYTE(t.italic), BYTE(t.underline), face.m_strFace.IsEmpty() ? nullptr : face.m_strFace.GetString(),
                         double(size));
    // The bounds are computed again before the rectangle is read, so that the second repaint
    // covers the new size.
    pChar->RecalcBounds(0, 0, 0);
    CRect after = pChar->Rect();
    after.OffsetRect(page->m_ptSelectionOffset);
    m_view.InvalidateDocRect(after, TRUE, 1);
    // The change bypasses the task stack, so the document has to be marked as modified here.
    doc->SetModifiedFlag(TRUE);
}

void CTextCommands::CommitSizeBox()
{
    // Serves an empty selection, where the size becomes the default, and a single object, where it
    // is applied by the object's kind. With several objects selected it changes no size and just
    // hands the focus to the view and clears m_ignoreMouse.
    m_view.TakeFocus();
    CTmpGroup* group = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    const CViewFrame* frame = ViewFrame();
    const int size = frame ? frame->GetStyleBarFontSize(FALSE) : 10;
    TextAttributes& t = m_view.m_curTextAttrs;
    const std::vector<CDraw*> members = SelectionMembers(group);
    if (members.empty()) {
        t.defaultSize = size;
    } else if (members.size() == 1 && doc) {
        CDraw* object = members.front();
        // Stored before the tasks are built, because CurrentSettings copies the size from here.
        t.size = size;
        try {
            // A frame or a graphic text gets an undo task limited to its size by the mask. A lone
            // character is resized directly, and for an object of another kind the size goes to
            // the default for new text.
            if (CTextRect* frameObject = AsTextFrame(object))
                doc->m_taskStack.AddTask(new CChangeStaticTextSettingsTask(
                    doc, frameObject, CurrentSettings(CChangeStaticTextSettingsTask::kSize)));
            else if (auto* block = dynamic_cast<CTTBlock*>(object); block && IsGraphicText(object))
                doc->m_taskStack.AddTask(new CDynamicTextTaskChangeTextSettings(
                    doc, block, CurrentSettings(CChangeStaticTextSettingsTask::kSize)));
            else if (object->IsTTChar())
                ResizeLoneCharacter(static_cast<CTTChar*>(object), size);
            else
                t.defaultSize = size;
        } catch (...) {
            AfxReportCurrentException();
        }
        group->RecalcBounds(0, 0, 0);
    }
    m_view.m_ignoreMouse = 0;
}

// --- From the text to the bars ------------------------------------------------------------------------

void CTextCommands::SyncTextAttributes(CDraw* pText)
{
    if (!pText)
        return;
    CViewServices* app = ViewServices();
    TextAttributes& t = m_view.m_curTextAttrs;
    CTextRect* frame = AsTextFrame(pText);
    // Without cells frame stays null, and the object must then pass the text test further down or
    // the method returns with nothing changed.
    if (!frame && pText->GetTableKind() != 0) {
        // A table shows its first cell's text.
        const std::vector<CTextRect*> cells = ChildTextFrames(pText);
        frame = cells.empty() ? nullptr : cells.front();
    }
    CString face;
    int charSet = 0;
    if (frame && frame->GetBlock()) {
        CCharAttr attr;
        frame->GetSelectionCharAttr(attr);
        const CParAttr& par = frame->GetSelectionParAttr();
        face = attr.m_logFont.lfFaceName;
        charSet = attr.m_logFont.lfCharSet;
        // The story keeps the font height in points, as the conversions in OnCharacterDialog show,
        // so it is copied without scaling.
        t.size = attr.m_logFont.lfHeight;
        // 400 is the normal weight of a Windows font, so 700 counts as bold and 400 or less does
        // not.
        t.bold = attr.m_logFont.lfWeight > 400;
        t.italic = attr.m_logFont.lfItalic != 0;
        t.underline = attr.m_logFont.lfUnderline != 0;
        t.just[0] = par.m_alignment;
        t.listKind = par.GetIndent().GetKind();
        t.language = attr.m_language;
        t.hyphenation = attr.m_flag2;
        COLORREF third = 0;
        // The first two colours go straight to the view, where GetCurrentLogFont reads them as
        // text and highlight colour. The third is required by the call and then dropped.
        frame->GetTypingColors(m_view.m_textColors[0], m_view.m_textColors[1], third);
    } else if (auto* text = dynamic_cast<CTextDraw*>(pText)) {
        int height = 0, alignment = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        text->GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
        // A height of zero or less is not taken as a size, so the former one stays.
        if (height > 0)
            t.size = height;
        t.bold = bold;
        t.italic = italic;
        t.underline = underline;
        if (alignment != 4) // mixed alignments leave the value
            t.just[0] = alignment;
    } else {
        return;
    }
    if (app && !face.IsEmpty()) {
        // A face that the application does not list gives a negative index, and the former font
        // index is kept.
        const int index = app->FindFont(face, charSet);
        if (index >= 0)
            t.font = index;
    }
    ShowTextFontInStyleBars();
}

void CTextCommands::ShowTextFontInStyleBars()
{
    // The face and the size are checked separately: an index outside the font list leaves the face
    // box as it is, and a size of zero or less leaves the size box as it is.
    CViewFrame* frame = ViewFrame();
    CViewServices* app = ViewServices();
    if (!frame || !app)
        return;
    const TextAttributes& attrs = m_view.m_curTextAttrs;
    if (app->Fonts().IsValidIndex(attrs.font)) {
        const FontList::Entry& font = app->Fonts().GetAt(attrs.font);
        frame->SelectFontInStyleBars(font.face, font.charSet);
    }
    if (attrs.size > 0)
        frame->SetStyleBarFontSize(attrs.size);
}

// --- New text -----------------------------------------------------------------------------------------

void CTextCommands::GetCurrentLogFont(LOGFONT& lf, COLORREF& textColor, COLORREF& highlightColor, int& alignment)
{
    // In spite of its name this also writes: the defaults are copied over the current values, and
    // just[1], the default alignment, over just[0]. That comes before BuildNewTextFont, which is
    // given the view and not the separate values.
    TextAttributes& t = m_view.m_curTextAttrs;
    t.size = t.defaultSize;
    t.font = t.defaultFont;
    t.bold = t.defaultBold;
    t.italic = t.defaultItalic;
    t.underline = t.defaultUnderline;
    t.just[0] = t.just[1];
    BuildNewTextFont(m_view, &lf);
    textColor = m_view.m_textColors[0];
    highlightColor = m_view.m_textColors[1];
    alignment = t.just[0];
}

void CTextCommands::GetCurrentTextAttributes(CString& face, BYTE& charSet, double& zoom, int& size, BOOL& bold,
                                             BOOL& italic, BOOL& underline)
{
    // The face and character set come from the style bar, the other values from m_curTextAttrs.
    // Both are cleared first, so the caller gets an empty face and 0 when the bar has no font to
    // give.
    face.Empty();
    charSet = 0;
    if (const CViewFrame* frame = ViewFrame())
        if (const FontList::Entry* font = frame->GetStyleBarFontName()) {
            face = font->face;
            charSet = font->charSet;
        }
    const TextAttributes& t = m_view.m_curTextAttrs;
    zoom = m_view.m_zoom;
    size = t.size;
    bold = t.bold;
    italic = t.italic;
    underline = t.underline;
}

void CTextCommands::SetCurrentTextSettings(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int size)
{
    // Changes just the defaults; the current values and the selected text stay as they are until
    // GetCurrentLogFont copies the defaults over. A font that is not in the application's list
    // leaves the default font unchanged.
    TextAttributes& t = m_view.m_curTextAttrs;
    t.defaultBold = bold;
    t.defaultItalic = italic;
    t.defaultUnderline = underline;
    t.defaultSize = size;
    if (CViewServices* app = ViewServices()) {
        const int index = app->FindFont(font.m_strFace, font.m_nCharSet);
        if (index >= 0)
            t.defaultFont = index;
    }
}

// --- Character dialog, highlight, graphic text's characteristics ------------------------------------

void CTextCommands::OnUpdateCharacterDialog(CCmdUI* pCmdUI) { pCmdUI->Enable(AsTextFrame(m_view.GetSingleSelection()) != nullptr); }

void CTextCommands::OnCharacterDialog()
{
    CTextRect* frame = AsTextFrame(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !frame->GetBlock() || !doc)
        return;
    CNewBlock& story = *frame->GetBlock();
    const int dpi = ScreenLogPixelsY();
    // What the text has: the typing attributes, then what "&Appliquer" gave it.
    LOGFONT was = story.m_typingCharAttr.m_logFont;
    int wasFlags = story.m_typingCharAttr.m_flags;
    COLORREF wasColor = story.m_typingCharAttr.m_color;
    bool applied = false;
    // Runs for the dialog's apply button and again after OK, and each run that finds a change adds
    // its own undo step. The variables captured by reference hold what was applied last, so
    // pressing OK straight after applying finds no difference and adds nothing.
    const auto apply = [&](const CDlgCharSettings& dialog) {
        LOGFONT chosen = dialog.GetFont();
        const int chosenFlags = dialog.GetFlags();
        // The dialog works with logical heights for the screen resolution and the story with
        // points, so the height is converted before it is compared or stored.
        chosen.lfHeight = LogHeightToPoints(chosen.lfHeight, dpi);
        int change = applied ? 0 : story.CompareWithTypingAttributes(chosen, chosenFlags);
        if (applied) {
            // The same comparison against the values applied last.
            change |= chosen.lfHeight != was.lfHeight ? CCharAttr::kHeight : 0;
            change |= chosen.lfWeight != was.lfWeight ? CCharAttr::kBold : 0;
            change |= chosen.lfItalic != was.lfItalic ? CCharAttr::kItalic : 0;
            change |= chosen.lfUnderline != was.lfUnderline ? CCharAttr::kUnderline : 0;
            change |= std::strncmp(chosen.lfFaceName, was.lfFaceName, LF_FACESIZE) != 0 ? CCharAttr::kFace : 0;
            // The exclusive or leaves the bits in which the two flag sets differ, and the mask
            // then keeps those of this one attribute. The case and the position are thus reported
            // separately although they share one integer.
            change |= ((chosenFlags ^ wasFlags) & CCharAttr::kCaseBits) ? CCharAttr::kCase : 0;
            change |= ((chosenFlags ^ wasFlags) & CCharAttr::kPositionBits) ? CCharAttr::kPosition : 0;
        }
        TextSettings s;
        // The change bits are used directly as the task's mask, so the CCharAttr constants named
        // here must agree with those of CChangeStaticTextSettingsTask. Other bits that the
        // comparison may report are dropped.
        s.mask = change & (CCharAttr::kBold | CCharAttr::kFace | CCharAttr::kItalic | CCharAttr::kHeight |
                           CCharAttr::kUnderline | CCharAttr::kCase | CCharAttr::kPosition);
        // Strike-out and colour are tested here on every run, against the values applied last,
        // because the comparison above does not supply their mask bits.
        if ((chosen.lfStrikeOut != 0) != (was.lfStrikeOut != 0))
            s.mask |= CChangeStaticTextSettingsTask::kStrikeOut;
        if (dialog.GetColor() != wasColor)
            s.mask |= CChangeStaticTextSettingsTask::kColor;
        if (s.mask == 0)
            return; // nothing changed: no undo step, the document stays as it was
        s.font = CFontCaract(chosen.lfFaceName, chosen.lfCharSet);
        s.bold = chosen.lfWeight != 400;
        s.underline = chosen.lfUnderline != 0;
        s.italic = chosen.lfItalic != 0;
        s.strikeOut = chosen.lfStrikeOut != 0;
        s.size = chosen.lfHeight;
        s.color = dialog.GetColor();
        // The dialog has no value for this one, so the story's own is passed on.
        s.flag2 = story.m_typingCharAttr.m_flag2;
        s.caseBits = chosenFlags;
        try {
            doc->m_taskStack.AddTask(new CChangeStaticTextSettingsTask(doc, frame, s));
        } catch (...) {
            AfxReportCurrentException();
            // Leaving here keeps the former values as the basis for comparison, so a second
            // attempt still sees the same differences.
            return;
        }
        // From now on the chosen values are the basis for the next comparison.
        was = chosen;
        wasFlags = chosenFlags;
        wasColor = s.color;
        applied = true;
    };
    LOGFONT lf = was;
    lf.lfHeight = PointsToLogHeight(lf.lfHeight, dpi);
    CDlgCharSettings dialog(&m_view);
    dialog.SetFont(lf, wasFlags);
    dialog.SetColor(wasColor);
    // The handler refers to local variables of this method. That holds because the dialog is modal
    // and ends before they do.
    dialog.SetApplyHandler(apply);
    // Cancelling adds nothing here, and it does not take back what the apply button has already
    // done.
    if (dialog.DoModal() == IDOK)
        apply(dialog);
}

void CTextCommands::OnUpdateHighlight(CCmdUI* pCmdUI)
{
    CTextRect* frame = AsTextFrame(m_view.GetSingleSelection());
    pCmdUI->Enable(frame != nullptr);
    pCmdUI->SetCheck(frame && frame->GetBlock() && frame->GetBlock()->m_typingCharAttr.m_highlight ? 1 : 0);
}

void CTextCommands::OnHighlight()
{
    CTextRect* frame = AsTextFrame(m_view.GetSingleSelection());
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!frame || !frame->GetBlock() || !doc)
        return;
    TextSettings s;
    s.mask = CChangeStaticTextSettingsTask::kHighlight;
    // The new state is the opposite of the typing attributes' highlight and is one value for the
    // whole change, so a partly highlighted selection becomes uniform and is not flipped piece by
    // piece.
    s.highlight = !frame->GetBlock()->m_typingCharAttr.m_highlight;
    try {
        doc->m_taskStack.AddTask(new CChangeStaticTextSettingsTask(doc, frame, s));
    } catch (...) {
        AfxReportCurrentException();
    }
}

void CTextCommands::OnUpdateTextCharacteristics(CCmdUI* pCmdUI)
{
    // One text among the selected objects is enough to enable the command; an empty selection
    // disables it.
    BOOL text = FALSE;
    for (CDraw* p : SelectionMembers(m_view.CurrentSelection()))
        text = text || p->GetTextKind() != 0;
    pCmdUI->Enable(text && !InFreeDeformation());
}

void CTextCommands::OnTextCharacteristics()
{
    CDraw* single = m_view.GetSingleSelection();
    if (!single)
        return;
    // Text frames have paragraphs of their own and are passed to the paragraph command; the dialog
    // below is for the other kinds of text.
    if (single->IsTextRect()) {
        m_view.Commands<CParagraphCommands>().OnParagraphs();
        return;
    }
    auto* text = dynamic_cast<CTextDraw*>(single);
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!text || !doc)
        return;
    CDlgTextProperties dialog(&m_view);
    // These values are shown for a text that is not a CTTBlock: no paragraph spacing, 100 for
    // character and line, and the tab size from the settings. A block replaces them with its own.
    int paragraph = 0, character = 100, line = 100, tab = CParAttr::SettingsTabSize();
    if (const auto* block = dynamic_cast<const CTTBlock*>(single))
        block->GetSpacing(&paragraph, &character, &line, &tab);
    dialog.SetValues(paragraph, character, line, tab, text->GetTextKind() == 4);
    // What the dialog applied is already on the task stack when it closes. Leaving it other than
    // with OK undoes that last step and discards it, so it cannot be redone; without an earlier
    // apply the stack is left alone.
    if (dialog.DoModal() != IDOK && dialog.HasApplied())
        doc->m_taskStack.UndoAndDiscardLast();
    if (text->GetEditState() != 0 && !text->HasSelection())
        text->ShowCaret();
}

// --- Alignment ---------------------------------------------------------------------------------------------

void CTextCommands::OnHorizontalAlignment(UINT nID) { ApplyHorizontalAlignment(AlignmentOfCommand(nID)); }

void CTextCommands::ApplyHorizontalAlignment(int alignment)
{
    TextAttributes& t = m_view.m_curTextAttrs;
    // Set before the selection is looked at, so the alignment buttons show the new value even if
    // no object can take it.
    t.just[0] = alignment;
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* selection = m_view.CurrentSelection();
    std::vector<CDraw*> targets = SelectionMembers(selection);
    // A single member that counts as tables without being one itself is a group of tables. It is
    // replaced by its children, so that the loop below meets the tables themselves.
    if (targets.size() == 1 && selection && selection->AreAllTables() && targets.front()->GetTableKind() == 0) {
        CComplexDraw* group = CComplexDraw::AsComplex(targets.front());
        targets.clear();
        for (POSITION pos = group ? group->GetFirstChildPosition(nullptr) : nullptr; pos;)
            targets.push_back(group->GetNextChild(&pos));
    }
    if (doc && !targets.empty()) {
        // In selection mode a frame is aligned as a whole, in the other modes just the paragraphs
        // of its selection or caret. Table cells are aligned whole in either case.
        const BOOL bAll = ViewServices() && ViewServices()->Mode() == EditMode::Selection;
        auto multi = std::make_unique<CMultiTask>(doc);
        try {
            // One repaint for the lot, as the step's undo and redo have.
            std::optional<CBatchUpdate> batch(std::in_place);
            for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
                CDraw* p = *it;
                if (p->GetTableKind() != 0) {
                    for (CTextRect* cell : ChildTextFrames(p))
                        if (cell->GetBlock())
                            multi->AddAndDo(AlignFrameTask(doc, cell, alignment, TRUE));
                } else if (CTextRect* frame = AsTextFrame(p); frame && frame->GetBlock()) {
                    multi->AddAndDo(AlignFrameTask(doc, frame, alignment, bAll));
                } else if (auto* block = dynamic_cast<CTTBlock*>(p); block && IsGraphicText(p)) {
                    multi->AddAndDo(new CDynamicTextTaskJustifie(doc, block, alignment));
                }
            }
            // Ends the batch before the view is refreshed, which is why it is held in an optional.
            // If a task throws, the optional's destructor ends it during unwinding.
            batch.reset();
            if (multi->GetCount() > 0) {
                UndoServices().RefreshCurrentView(doc);
                // release() hands the multi task to the stack. If no target could be aligned the
                // count is 0, and the unique pointer deletes the unused task.
                doc->m_taskStack.AddTask(multi.release());
            }
        } catch (...) {
            AfxReportCurrentException();
        }
        if (selection)
            selection->RecalcBounds(0, 0, 0);
    }
    // Whole objects aligned, or nothing selected: new text follows.
    if (targets.empty() || (targets.front()->GetTextKind() != 0 && !HasTextSelection(targets.front())))
        t.just[1] = alignment;
}

void CTextCommands::OnUpdateHorizontalAlignment(CCmdUI* pCmdUI)
{
    // Uses the same mapping as the command itself, so a button is checked exactly for the value it
    // would set. Without a selection it is compared with the default in just[1], otherwise with
    // the current value in just[0].
    const int value = AlignmentOfCommand(pCmdUI->m_nID);
    const TextAttributes& t = m_view.m_curTextAttrs;
    const std::vector<CDraw*> members = SelectionMembers(m_view.CurrentSelection());
    if (members.empty()) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(t.just[1] == value);
        return;
    }
    CTmpGroup* selection = m_view.CurrentSelection();
    const bool texts = selection && (selection->ContainsText(0) || selection->AreAllTables());
    pCmdUI->Enable(texts && !InFreeDeformation());
    pCmdUI->SetCheck(texts && t.just[0] == value);
}

void CTextCommands::OnVerticalText()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* selection = m_view.CurrentSelection();
    const std::vector<CDraw*> members = SelectionMembers(selection);
    auto* block = members.size() == 1 ? dynamic_cast<CTTBlock*>(members.front()) : nullptr;
    if (!doc || !block || block->IsTextRect())
        return;
    // For a block, 4 stands for vertical, so the command works as a switch. A block at 4 goes back
    // to just[0], and a block with another alignment goes to 4. SyncTextAttributes does not copy a
    // 4 from a graphic text into just[0], so a centred block that was made vertical can return to
    // centred.
    const int alignment = block->m_nAlignment == 4 ? m_view.m_curTextAttrs.just[0] : 4;
    try {
        doc->m_taskStack.AddTask(new CDynamicTextTaskJustifie(doc, block, alignment));
    } catch (...) {
        AfxReportCurrentException();
    }
    if (selection)
        selection->RecalcBounds(0, 0, 0);
}

void CTextCommands::OnUpdateVerticalText(CCmdUI* pCmdUI)
{
    // Several objects, a text frame, a deformed block or a block of more than one line give null
    // here, which disables the command and clears its check mark.
    CTTBlock* block = VerticalCandidate(SelectionMembers(m_view.CurrentSelection()));
    pCmdUI->Enable(block != nullptr);
    pCmdUI->SetCheck(block && block->m_nAlignment == 4);
}
