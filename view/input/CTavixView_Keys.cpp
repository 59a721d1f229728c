// CTavixView: key down, key up and characters.
#include "view/CTavixView.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "view/CViewFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "undo/CDynamicTextTask.h"
#include "undo/CDynamicTextTaskType.h"
#include "platform/afx/CodePage.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CTypeStaticTextTask.h"
#include "view/commands/CStackingCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/input/MouseStates.h"
#include "view/tools/CTwoClickTool.h"
#include "view/tools/CViewTool.h"
#include "view/tools/ToolTable.h"

#include <QString>

#include <algorithm>

namespace {
constexpr UINT VK_ADD = 0x6B, VK_SUBTRACT = 0x6D;
constexpr UINT KF_ALTDOWN = 0x2000;
constexpr UINT ID_EDIT_CLEAR = 32775;
constexpr UINT kAskTextBlock = 64250;
constexpr UINT kLinkedFrameEmpty = 51446;

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

bool IsArrow(UINT nChar) { return nChar >= VK_LEFT && nChar <= VK_DOWN; }

// An edited text frame showing an empty frame of a linked story: nothing
// can be typed there.
bool IsEmptyLinkedFrame(CTextDraw& text)
{
    const CTextRect* frame = AsTextFrame(&text);
    return frame && frame->GetChainFrameCount() > 1 && frame->GetStory() &&
           frame->GetStory()->IsFrameEmpty(unsigned(std::max(frame->GetChainNumber(), 0)));
}

// The caret keys of an edited text: Shift extends, Ctrl moves by word or
// paragraph; Delete deletes at the caret.
void TextKeyDown(CTextDraw& text, UINT nChar, UINT nRepCnt)
{
    // Graphic text takes Ctrl only without Alt (Alt+Ctrl types characters).
    auto* block = dynamic_cast<CTTBlock*>(&text);
    const BOOL ctrl = KeyDown(VK_CONTROL) && !(block && KeyDown(VK_MENU));
    text.SetShiftDown(KeyDown(VK_SHIFT));
    text.SetCtrlDown(ctrl);
    if (block && nChar == VK_DELETE && !block->HasSelection() && block->IsCaretAtEnd()) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    text.RemoveCaret();
    switch (nChar) {
    case VK_LEFT: ctrl ? text.CaretWordLeft(nRepCnt, 0) : text.CaretLeft(nRepCnt, 0); break;
    case VK_RIGHT: ctrl ? text.CaretWordRight(nRepCnt, 0) : text.CaretRight(nRepCnt, 0); break;
    case VK_UP: ctrl ? text.CaretParagraphUp(nRepCnt, 0) : text.CaretUp(nRepCnt, 0); break;
    case VK_DOWN: ctrl ? text.CaretParagraphDown(nRepCnt, 0) : text.CaretDown(nRepCnt, 0); break;
    case VK_HOME: ctrl ? text.CaretFrameStart(nRepCnt) : text.CaretLineStart(nRepCnt); break;
    case VK_END: ctrl ? text.CaretFrameEnd(nRepCnt) : text.CaretLineEnd(nRepCnt); break;
    case VK_PRIOR: text.CaretPageUp(nRepCnt, 0); break;
    case VK_NEXT: text.CaretPageDown(nRepCnt, 0); break;
    case VK_DELETE: text.DeleteKey(0); break;
    default: break;
    }
    text.ShowCaret();
}

// Tab over a selection moves the selected paragraphs' left indent to the
// next multiple of the step (a list's label indent, else the paragraph's
// default tab), Shift+Tab to the multiple before; never below 0.
void IndentSelectedParagraphs(CTavixDoc* doc, CTextRect* frame, bool shift)
{
    CNewBlock& story = *frame->GetBlock();
    const CParAttr& attr = story.m_paragraphs[ParagraphRange(story, TRUE, FALSE).first]->m_parAttr;
    const CIndent& label = attr.GetIndent();
    const int step = label.GetKind() != CIndent::kNormal && label.GetLabelIndent() > 0 ? label.GetLabelIndent()
                     : attr.m_defaultTab > 0                                          ? attr.m_defaultTab
                                                                                      : CParAttr::SettingsTabSize();
    if (step <= 0)
        return;
    const int indent = attr.m_leftIndent;
    int target = indent >= 0 ? (indent + step - 1) / step * step : -(-indent / step * step);
    if (shift)
        target -= step;
    else if (target == indent)
        target += step;
    if (target < 0)
        return;
    const int values[9] = {0, target, 0, 0, 0, 0, 0, 0, 0};
    doc->m_taskStack.AddTask(new CChangeParagAttribStaticTextTask(doc, frame, values, Vector<CTab>(), nullptr,
                                                                  CParagraph::kLeftIndent, FALSE));
}

// A text frame's typing and deleting go through undoable tasks (a table
// cell's keys still go straight to its story). ch is the character as
// TypeCharacter takes it; kDeleteAfter deletes after the caret. False when
// the text is not such a frame.
constexpr UINT kDeleteAfter = 0x100; // beyond every character

bool TypeInTextFrame(CTavixDoc* doc, CTextDraw& text, UINT ch, UINT nRepCnt)
{
    CTextRect* frame = AsTextFrame(&text);
    if (!doc || !frame || frame->IsCell() || !frame->GetBlock())
        return false;
    CNewBlock& story = *frame->GetBlock();
    const BOOL shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    CTask* task = nullptr;
    if (ch == kDeleteAfter) {
        if (!frame->HasSelection() && story.m_caret.IsAtEnd()) {
            MessageBeep(MB_ICONEXCLAMATION);
            return true;
        }
        task = new CTypeDeleteStaticTextTask(doc, frame, 1, frame->HasSelection() ? 0 : nRepCnt, TRUE);
    } else if (ch == 8) {
        if (!frame->HasSelection() && (story.IsEmpty() || story.m_caret.IsAtStart())) {
            MessageBeep(MB_ICONEXCLAMATION);
            return true;
        }
        task = new CTypeDeleteStaticTextTask(doc, frame, 0, frame->HasSelection() ? 0 : nRepCnt, TRUE);
    } else if (ch == 13 || ch == 10) {
        task = new CTypeStaticTextTask(doc, frame, BYTE(shift && ctrl ? 10 : shift ? 11 : 13), nRepCnt);
    } else if (ch == 9) {
        if (frame->HasSelection()) {
            text.RemoveCaret();
            IndentSelectedParagraphs(doc, frame, shift);
            text.ShowCaret();
            return true;
        }
        task = new CTypeStaticTextTask(doc, frame, 9, nRepCnt);
    } else if (ch == 32 && shift && ctrl) {
        task = new CTypeStaticTextTask(doc, frame, 160, nRepCnt);
    } else if (ch == 0x1F) {
        task = new CTypeStaticTextTask(doc, frame, 31, 1);
    } else {
        task = new CTypeStaticTextTask(doc, frame, BYTE(ch), nRepCnt);
    }
    text.RemoveCaret();
    doc->m_taskStack.AddTask(task);
    text.ShowCaret();
    return true;
}

// Graphic text's typing and deleting go through undoable tasks, as a text
// frame's do. False when the text is not graphic text.
bool TypeInGraphicText(CTavixDoc* doc, CTextDraw& text, UINT ch, UINT nRepCnt)
{
    auto* block = dynamic_cast<CTTBlock*>(&text);
    if (!doc || !block || block->GetChildCount() == 0)
        return false;
    const BOOL shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    CViewServices* app = ViewServices();
    for (UINT i = 0; i < std::max(nRepCnt, 1u); ++i) {
        CTask* task = nullptr;
        if (ch == kDeleteAfter || ch == 8) {
            const bool back = ch == 8;
            if (!block->HasSelection() && (back ? block->IsCaretAtStart() : block->IsCaretAtEnd())) {
                MessageBeep(MB_ICONEXCLAMATION);
                return true;
            }
            task = new CDynamicTextTaskDelete(doc, block, back ? 1 : 0);
        } else if (ch == 0x1F || ch == 0) {
            return true;
        } else {
            BYTE code = BYTE(ch);
            if (ch == 13 || ch == 10) {
                // No line break in vertical text or along a path.
                const CTransfoSpes* def = block->FindDeformation();
                if (block->m_nAlignment == 4 || (def && !def->IsEnvelope()))
                    return true;
                code = BYTE(ch == 13 && !(shift && ctrl) ? 13 : 10);
            }
            const LOGFONT& lf = block->m_lfTyping;
            const int font = app ? app->FindFont(lf.lfFaceName, lf.lfCharSet) : -1;
            task = new CDynamicTextTaskType(doc, block, code, lf.lfWeight >= 700, lf.lfItalic, lf.lfUnderline,
                                            font >= 0 ? font : CDynamicTextTaskType::kTypingFont);
        }
        doc->m_taskStack.AddTask(task);
    }
    return true;
}

// A command through the frame's route, as its menu item sends it.
void RunCommand(UINT nID)
{
    CViewServices* app = ViewServices();
    if (app && app->MainFrame())
        app->MainFrame()->SendCommand(nID);
}
// The cell a caret key leaves an edited cell for, at the text's edge: the
// previous, next, upper or lower cell, the table's first (Home) or last
// (End); null when the key stays in the text.
CCell* CellBeyondEdge(CCell& cell, UINT nChar)
{
    CNewBlock* story = cell.GetBlock();
    CTableau* table = cell.GetTable();
    if (!story || !table)
        return nullptr;
    CTextPos end;
    story->GetEndPos(end);
    const CTextPos& caret = story->m_caret;
    const bool atEnd = caret == end, atStart = caret.IsAtStart() != 0;
    auto visible = [](CCell* c) { return c && c->IsMergedAway() && c->GetMaster() ? c->GetMaster() : c; };
    switch (nChar) {
    case VK_END:
        return atEnd ? visible(table->FindCell(table->GetRowCount() - 1, table->GetColumnCount() - 1)) : nullptr;
    case VK_HOME: return atStart ? visible(table->FindCell(0, 0)) : nullptr;
    case VK_LEFT: return atStart ? cell.GetNextCell(1) : nullptr;
    case VK_UP: return caret.IsOnFirstLine() ? cell.GetNextCell(3) : nullptr;
    case VK_RIGHT: return atEnd ? cell.GetNextCell(0) : nullptr;
    case VK_DOWN: return caret.m_line == end.m_line ? cell.GetNextCell(2) : nullptr;
    default: return nullptr;
    }
}

// Editing moves from one cell to another: the caret at the end of the new
// cell's text coming back (Left, Up, End), at its start otherwise.
void MoveEditingToCell(CTavixView& view, CCell& from, CCell& to, UINT nChar)
{
    from.RemoveCaret();
    from.ClearSelection();
    from.SetEditState(0);
    // Repainted once it has left the selection: a task run on the way (a
    // row added by Tab) may have shown it selected.
    view.m_pCurrentPage->SelectObject(&to, FALSE);
    view.RedrawObject(&from, TRUE, TRUE);
    if (CNewBlock* story = to.GetBlock()) {
        if (nChar == VK_LEFT || nChar == VK_UP || nChar == VK_END)
            story->GetEndPos(story->m_caret);
        else
            story->CaretToFrameStart(0);
        story->UpdateCaret();
    }
    view.SetMouseState(CPageViewLink::kMouseEditingText);
    to.SetEditState(1);
    to.ShowCaret();
    view.RedrawObject(&to, TRUE, TRUE);
    view.FollowTextCaret(&to, TRUE, nullptr);
    view.Commands<CTextCommands>().SyncTextAttributes(&to);
}

// Tab leaves an edited cell for the next one (Shift+Tab the previous one),
// its whole text selected; Tab in the last cell first adds a row after it.
// Nothing happens when there is no such cell (a calendar adds no row).
void TabToNeighbourCell(CTavixView& view, CCell& cell, bool backwards)
{
    CTableau* table = cell.GetTable();
    if (!table)
        return;
    if (!backwards && !cell.GetNextCell(0))
        view.OnCmdMsg(ID_INSERT_ROW_AFTER, CN_COMMAND, 0); // the view's own table command
    CCell* next = cell.GetNextCell(backwards ? 1 : 0);
    if (!next || next == &cell)
        return;
    MoveEditingToCell(view, cell, *next, VK_TAB);
    if (CNewBlock* story = next->GetBlock(); story && !story->IsEmpty()) {
        next->RemoveCaret();
        story->SelectAll(TRUE);
        view.RedrawObject(next, TRUE, TRUE);
        view.FollowTextCaret(next, TRUE, nullptr);
        view.Commands<CTextCommands>().SyncTextAttributes(next);
    }
}

} // namespace

void CTavixView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (KeyDown(VK_CONTROL) && (nChar == VK_ADD || nChar == VK_SUBTRACT)) {
        ZoomByStep(nChar == VK_ADD);
        return;
    }
    if (GetMouseState() == kMouseEditingText) {
        CTextDraw* text = GetEditedText();
        if (!text) {
            Default();
            return;
        }
        // The modifiers pass too: Shift+Ctrl+Tab must leave the frame.
        const bool modifier = nChar == VK_CONTROL || nChar == VK_SHIFT || nChar == VK_MENU;
        if (IsEmptyLinkedFrame(*text) && !IsArrow(nChar) && nChar != VK_ESCAPE && !modifier) {
            MessageBeep(MB_ICONEXCLAMATION);
            AfxMessageBox(kLinkedFrameEmpty, MB_OK | MB_ICONSTOP);
            return;
        }
        CViewServices* app = ViewServices();
        if (nChar == VK_ESCAPE) {
            if (app && (app->Mode() == EditMode::TextBlock || app->Mode() == EditMode::GraphicText)) {
                // Editing ends; the text stays selected.
                if (m_hWnd)
                    KillTimer(kTimerCaret);
                text->ClearSelection();
                text->RemoveCaret();
                text->SetEditState(0);
                SetMouseState(MS_IDLE);
                Invalidate(FALSE);
                // The text's typing attributes become the current ones, shown in the style bars.
                Commands<CTextCommands>().SyncTextAttributes(text);
                // Graphic text left without characters goes (a frame stays).
                DeleteEmptyTextObject();
            }
            return;
        }
        const BOOL hadSelection = text->HasSelection();
        if (KeyDown(VK_CONTROL) && KeyDown(VK_SHIFT) && (nChar == VK_RETURN || nChar == VK_SPACE)) {
            // Shift+Ctrl+Enter a frame break, Shift+Ctrl+Space a no-break space.
            text->SetShiftDown(TRUE);
            text->SetCtrlDown(TRUE);
            if (TypeInTextFrame(GetTavixDocument(), *text, nChar == VK_RETURN ? '\r' : ' ', nRepCnt) ||
                TypeInGraphicText(GetTavixDocument(), *text, nChar == VK_RETURN ? '\r' : ' ', nRepCnt))
                return;
            text->TypeCharacter(BYTE(nChar == VK_RETURN ? '\r' : ' '), nRepCnt);
            RedrawObject(text, FALSE, TRUE);
            FollowTextCaret(text, TRUE, nullptr);
            return;
        }
        if (nChar == 'T' && KeyDown(VK_CONTROL) && !KeyDown(VK_MENU) && dynamic_cast<CCell*>(text)) {
            // Tab moves between cells: Ctrl+T types a cell's tab.
            text->TypeCharacter(9, nRepCnt);
            RedrawObject(text, FALSE, TRUE);
            FollowTextCaret(text, TRUE, nullptr);
            return;
        }
        if (nChar == VK_DELETE && (TypeInTextFrame(GetTavixDocument(), *text, kDeleteAfter, nRepCnt) ||
                                   TypeInGraphicText(GetTavixDocument(), *text, kDeleteAfter, nRepCnt)))
            return;
        if (auto* cell = dynamic_cast<CCell*>(text); cell && m_pCurrentPage) {
            if (CCell* next = CellBeyondEdge(*cell, nChar); next && next != cell) {
                MoveEditingToCell(*this, *cell, *next, nChar);
                return;
            }
        }
        TextKeyDown(*text, nChar, nRepCnt);
        // A selection shown or taken away repaints the frame; a deletion
        // only what its re-layout changed.
        RedrawObject(text, nChar != VK_DELETE && (hadSelection || text->HasSelection()), TRUE);
        if (!modifier)
            FollowTextCaret(text, TRUE, nullptr);
        // The bars show the attributes at the caret's new place.
        Commands<CTextCommands>().SyncTextAttributes(text);
        return;
    }
    for (CViewTool* tool : AllTools())
        if (tool->OnKeyDown(nChar, nRepCnt))
            return;
    CViewServices* app = ViewServices();
    if (!app || app->Mode() != EditMode::Selection || !m_pCurrentPage) {
        Default();
        return;
    }
    CViewFrame* main = app->MainFrame();
    if (main && main->IsFullScreen()) {
        if (nChar == VK_ESCAPE)
            main->OnFullScreen();
        else if (nChar == VK_PRIOR || nChar == VK_LEFT)
            StepPageOrPart(FALSE);
        else if (nChar == VK_NEXT || nChar == VK_RIGHT)
            StepPageOrPart(TRUE);
        return;
    }
    if (nChar == VK_NEXT || nChar == VK_PRIOR) {
        const CTavixDoc* doc = GetTavixDocument();
        const int current = doc ? doc->GetCurrentPageIndex() + 1 : 0;
        GoToPage(nChar == VK_NEXT ? current + 1 : current - 1);
        return;
    }
    if (m_pCurrentPage->GetSelectionGroup()->GetChildCount() != 0) {
        if (KeyDown(VK_CONTROL) && (nChar == VK_UP || nChar == VK_DOWN)) {
            const bool alt = (nFlags & KF_ALTDOWN) != 0;
            if (nChar == VK_UP && alt)
                Commands<CStackingCommands>().OnSendToFront();
            else if (nChar == VK_UP)
                Commands<CStackingCommands>().OnMoveOneStepFront();
            else if (alt)
                Commands<CStackingCommands>().OnSendToBack();
            else
                Commands<CStackingCommands>().OnMoveOneStepBack();
            return;
        }
        if (IsArrow(nChar) && !KeyDown(VK_CONTROL) && !m_pCurrentPage->GetSelectionGroup()->HasLoneGroupMember())
            NudgeSelection(nChar, nRepCnt);
        Default();
        return;
    }
    OnKeyDownIdle(nChar, nRepCnt);
}

void CTavixView::NudgeSelection(UINT nChar, UINT nRepCnt)
{
    CViewServices* app = ViewServices();
    CTavixDoc* doc = GetTavixDocument();
    if (!app || !doc)
        return;
    const int step = (KeyDown(VK_SHIFT) ? app->Defaults().m_bigNudge : app->Defaults().m_smallNudge) * int(nRepCnt);
    const int dx = nChar == VK_LEFT ? -step : nChar == VK_RIGHT ? step : 0;
    const int dy = nChar == VK_UP ? -step : nChar == VK_DOWN ? step : 0;
    doc->m_taskStack.AddTask(new CMoveObjectTask(doc, m_pCurrentPage->GetSelectionGroup(), dx, dy));
    UpdateNow();
}

void CTavixView::OnKeyDownIdle(UINT nChar, UINT)
{
    const int part = m_pCurrentPage->GetPartIndex();
    int columns = 0, rows = 0;
    if (part != 0 && (nChar == VK_RIGHT || nChar == VK_LEFT)) {
        const int parts = m_pCurrentPage->GetPartCount(columns, rows);
        if (nChar == VK_RIGHT && part < parts)
            StepPageOrPart(TRUE);
        else if (nChar == VK_LEFT && part > 1)
            StepPageOrPart(FALSE);
        return;
    }
    if (nChar >= 'A' && nChar <= 'Z' && !KeyDown(VK_CONTROL)) {
        AskCreateTextBlock();
        return;
    }
    Default();
}

void CTavixView::AskCreateTextBlock()
{
    if (AfxMessageBox(kAskTextBlock, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Tool<CTwoClickTool>().CreateTextBlock();
}

void CTavixView::OnKeyUp(UINT nChar, UINT, UINT)
{
    CTextDraw* text = GetMouseState() == kMouseEditingText ? GetEditedText() : nullptr;
    if (text && (nChar == VK_SHIFT || nChar == VK_CONTROL)) {
        text->SetShiftDown(KeyDown(VK_SHIFT));
        text->SetCtrlDown(KeyDown(VK_CONTROL));
        return;
    }
    Default();
}

void CTavixView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (CTextDraw* text = GetEditedText()) {
        if (IsEmptyLinkedFrame(*text))
            return; // the key down beeped already
        if (auto* cell = dynamic_cast<CCell*>(text); cell && m_pCurrentPage) {
            if (nChar == 0x14)
                return; // Ctrl+T typed its tab on key down
            if (nChar == '\t') {
                TabToNeighbourCell(*this, *cell, KeyDown(VK_SHIFT));
                return;
            }
        }
        const bool ctrl = KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
        const bool enterOrSpace = nChar == '\r' || nChar == '\n' || nChar == ' ';
        if (ctrl && KeyDown(VK_SHIFT) && enterOrSpace)
            return; // typed on key down
        if (ctrl && nChar != 0x1F && !enterOrSpace) {
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        if (nChar == 0)
            return;
        // The character goes into the text's code page; one it cannot hold
        // is refused rather than typed as another.
        const QString typed = QString::fromUcs4(reinterpret_cast<const char32_t*>(&nChar), 1);
        const std::string bytes = CodePage::FromUnicode(typed, text->GetTypingCodePage());
        if (bytes.size() != 1 || (bytes[0] == '?' && nChar != '?')) {
            MessageBeep(MB_ICONEXCLAMATION);
            return;
        }
        text->SetShiftDown(KeyDown(VK_SHIFT));
        text->SetCtrlDown(KeyDown(VK_CONTROL));
        if (TypeInTextFrame(GetTavixDocument(), *text, BYTE(bytes[0]), nRepCnt) ||
            TypeInGraphicText(GetTavixDocument(), *text, BYTE(bytes[0]), nRepCnt))
            return;
        text->TypeCharacter(BYTE(bytes[0]), nRepCnt);
        // Graphic text raises it when the character replaced its selection;
        // it holds for that one character.
        m_bTypingReplacesSelection = FALSE;
        RedrawObject(text, FALSE, TRUE);
        FollowTextCaret(text, TRUE, nullptr);
        return;
    }
    CViewServices* app = ViewServices();
    // The mode's tools: the drawing mode closes a waiting curve with 'c'.
    for (const ToolRow& row : ToolTable())
        if (app && row.mode == app->Mode() && row.tool(*this).OnChar(nChar))
            return;
    if (app && app->Mode() == EditMode::Selection && nChar == VK_BACK && m_pCurrentPage &&
        m_pCurrentPage->GetSelectionGroup()->GetChildCount() != 0) {
        RunCommand(ID_EDIT_CLEAR);
        return;
    }
    // A character typed on a selected cell goes into it, in the text-block mode.
    if (app && app->Mode() == EditMode::Selection && nChar >= 32 && m_pCurrentPage) {
        auto* cell = dynamic_cast<CCell*>(GetSingleSelection());
        CTavixDoc* doc = GetTavixDocument();
        if (cell && doc) {
            doc->OnModeTextBlock(2);
            if (GetEditedText() == cell)
                OnChar(nChar, nRepCnt, nFlags);
            return;
        }
    }
    Default();
}

CTextDraw* CTavixView::GetEditedText() const
{
    CDraw* single = HasMouseState() && GetMouseState() == kMouseEditingText ? GetSingleSelection() : nullptr;
    return single && single->GetTextKind() != 0 ? dynamic_cast<CTextDraw*>(single) : nullptr;
}
