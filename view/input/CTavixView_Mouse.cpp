// The view's mouse dispatch: the tool table (view/tools/ToolTable.h) names
// the tool of each event. The gestures of any mode (mask moves, placements,
// two-click insertions) are chosen by the mouse state; every other event
// goes to the tool of the application's mode, with the mouse captured.
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CWnd.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "text/CTextDraw.h"
#include "view/input/MouseStates.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/CTextTool.h"
#include "view/tools/CViewTool.h"
#include "view/tools/ToolTable.h"
#include "undo/CUndoServices.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

constexpr UINT IDR_MENU_FULLSCREEN = 639;

} // namespace

// --- The state stack ----------------------------------------------------------------

void CTavixView::SetMouseState(int state)
{
    // Index 0 is the top of the stack. Only the top is replaced, so the states saved beneath it
    // stay for PopMouseState; the first call on an empty stack adds the entry instead.
    if (m_mouseStates.IsEmpty())
        m_mouseStates.Add(state);
    else
        m_mouseStates.SetAt(0, state);
}

// Saves the current state by doubling it: with [editing, idle] the stack becomes [editing,
// editing, idle], a following SetMouseState(x) makes it [x, editing, idle], and PopMouseState then
// brings editing back.
void CTavixView::PushMouseState()
{
    // Push, pop and reset all do nothing during a batch update, so a push and its pop must both
    // fall inside the batch or both outside it, or the stack loses its balance.
    if (!InBatchUpdate())
        m_mouseStates.InsertAt(0, GetMouseState());
}

void CTavixView::PopMouseState()
{
    if (InBatchUpdate())
        return;
    // With one entry or none there is no saved state to return to, so the stack starts afresh as
    // idle.
    if (m_mouseStates.GetSize() <= 1) {
        ResetMouseStates();
        return;
    }
    m_mouseStates.RemoveAt(0);
    // Only a return to text editing needs more work: the edit state, the caret timer and the caret
    // are set up again on the selected text.
    if (GetMouseState() != MS_TEXT_EDITING)
        return;
    CDraw* single = GetSingleSelection();
    if (!single || single->GetTextKind() == 0)
        return;
    // The cast is unchecked and rests on the non-zero text kind tested just above.
    auto* text = static_cast<CTextDraw*>(single);
    text->SetEditState(1);
    if (m_hWnd)
        StartCaretTimer();
    text->ShowCaret();
}

void CTavixView::ResetMouseStates()
{
    if (InBatchUpdate())
        return;
    // Two idle entries are left: the next pop removes one and still finds an idle state, and the
    // pop after that comes back here.
    m_mouseStates.RemoveAll();
    m_mouseStates.Add(MS_IDLE);
    m_mouseStates.Add(MS_IDLE);
}

// --- Left button ----------------------------------------------------------------------

void CTavixView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_ignoreMouse)
        return;
    // The gestures of any mode are asked first. Whole ends the event at once, Pass hands it on to
    // the mode's tool, and any other reply skips that tool but still records the point and runs
    // the default handling.
    const ToolReply reply = RouteToTools(*this, true, &CViewTool::OnButtonDown, nFlags, point);
    if (reply == ToolReply::Whole)
        return;
    // Set before the mode's tool runs, which can therefore read this press's point; the gestures
    // above still saw the previous one.
    m_ptLastDown = point;
    if (reply == ToolReply::Pass) {
        // The capture outlives this handler, so a drag that leaves the window keeps sending its
        // moves and its release here.
        if (m_hWnd)
            SetCapture();
        RouteToTools(*this, false, &CViewTool::OnButtonDown, nFlags, point);
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_panning)
        return;
    // The position is shown before routing, so it also follows moves that a gesture keeps for
    // itself.
    ShowCursorPosition(point.x, point.y);
    if (RouteToTools(*this, true, &CViewTool::OnMouseMove, nFlags, point) == ToolReply::Pass)
        RouteToTools(*this, false, &CViewTool::OnMouseMove, nFlags, point);
    if (m_hWnd)
        Default();
}

void CTavixView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // OnLButtonDown dropped the matching press, so no tool may see this release; it only commits
    // the size box.
    if (m_ignoreMouse) {
        CommitSizeBox();
        return;
    }
    if (RouteToTools(*this, true, &CViewTool::OnButtonUp, nFlags, point) == ToolReply::Pass) {
        if (m_hWnd)
            SetCapture();
        RouteToTools(*this, false, &CViewTool::OnButtonUp, nFlags, point);
        ReleaseCapture();
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // Only the mode's tool: a gesture of any mode has no double click.
    RouteToTools(*this, false, &CViewTool::OnDoubleClick, nFlags, point);
    if (m_hWnd)
        Default();
}

// --- Right button ---------------------------------------------------------------------

void CTavixView::OnRButtonDown(UINT, CPoint point)
{
    // The press only notes the point; menus wait for the release in OnRButtonUp.
    m_ptLastDown = point;
    if (m_hWnd)
        Default();
}

void CTavixView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CViewFrame* main = ViewFrame();
    if (main && main->IsFullScreen()) {
        // Whatever lies under the pointer, only the way out of full screen.
        ZqMenu menu;
        if (menu.LoadMenu(IDR_MENU_FULLSCREEN)) {
            // The menu is placed in screen coordinates while the event's point is relative to the
            // view, so a copy is converted.
            CPoint screen = point;
            if (m_hWnd)
                ClientToScreen(&screen);
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
        }
    } else {
        if (m_hWnd)
            SetCapture();
        RouteToTools(*this, false, &CViewTool::OnRightButtonUp, nFlags, point);
        // The capture taken for the dispatch is always given back first.
        ReleaseCapture();
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CTavixDoc* doc = GetTavixDocument();
    // Any other mode is left first, so that the object's menu opens in selection mode.
    if (AppEditMode() != EditMode::Selection && doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
    Tool<CSelectTool>().ShowObjectContextMenu(nFlags, point);
    if (m_hWnd)
        Default();
}

// --- The size box ---------------------------------------------------------------------

void CTavixView::CommitSizeBox() { Commands<CTextCommands>().CommitSizeBox(); }

// --- Ending the current edits -----------------------------------------------------------

void CTavixView::EndCurrentEdits(EditMode mode, BOOL bEndText)
{
    // The mode comes from the caller. Its tools finish before LeaveTextEditing, which empties the
    // selection and switches the application to selection mode.
    for (const ToolRow& row : ToolTable())
        if (row.mode == mode)
            row.tool(*this).EndEdit();
    // While frames are being linked the text stays in editing, even if the caller asked to end it.
    if (bEndText && IsTextEditingMode(mode) && GetMouseState() != MS_FRAME_LINKING)
        LeaveTextEditing(mode);
    // A gesture of any mode (a pending placement) ends too.
    for (CViewTool* tool : AllTools())
        tool->Cancel();
}

void CTavixView::ShowModeAtPointer()
{
    if (!m_hWnd || !m_hWnd->underMouse())
        return;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    // Replays a move at the pointer's present place, with no button or key flags, so the mode's
    // tool responds without waiting for a real move.
    RouteToTools(*this, false, &CViewTool::OnMouseMove, 0, point);
}

void CTavixView::LeaveTextEditing(EditMode mode)
{
    CViewServices* app = ViewServices();
    if (CDraw* single = GetSingleSelection()) {
        if (single->GetTextKind() != 0) {
            // The timer stops before the caret is removed, so no later tick brings it back.
            if (m_hWnd)
                KillTimer(kTimerCaret);
            auto* text = static_cast<CTextDraw*>(single);
            text->RemoveCaret();
            text->SetEditState(0);
        }
        single->UpdateUI(0);
        // A current page is required whenever a single object is selected. The group is emptied
        // last because the feedback is drawn from its members.
        CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
        // The inverted feedback erased, and the area repainted whatever the
        // edit state left on it.
        std::unique_ptr<CDC> dc = CreateClientDC();
        group->DrawMembersFeedback(m_pCurrentPage->m_ptSelectionOffset.x, m_pCurrentPage->m_ptSelectionOffset.y,
                                   dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, 1);
        Tool<CTextTool>().RepaintSelectionArea();
        group->EmptyLists();
    }
    SetMouseState(MS_IDLE);
    CViewFrame* main = ViewFrame();
    if (main)
        main->ShowToolBarOfKind(mode, FALSE);
    EndTextEditing();
    DeleteEmptyTextObject();
    if (main) {
        main->ShowToolBarOfKind(EditMode::Selection, TRUE);
        // The layout is computed once, after one bar is hidden and the other shown.
        main->RecalcLayout();
    }
    // The mode palette shows the selection mode the program is now in.
    AppState().SetEditMode(EditMode::Selection, TRUE);
    if (app)
        m_prevMode = EditMode::Selection;
}

// --- Cursors --------------------------------------------------------------------------

void CTavixView::SetProgramCursor(UINT nID)
{
    // If the cursor cannot be loaded, the present one stays.
    if (HCURSOR cursor = LoadProgramCursor(nID))
        SetCursor(cursor);
}

void CTavixView::SetStandardCursor(LPCTSTR name)
{
    // A null instance asks for one of the system's predefined cursors, not one of the program's.
    if (HCURSOR cursor = LoadCursor(nullptr, name))
        SetCursor(cursor);
}
