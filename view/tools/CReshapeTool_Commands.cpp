// The reshape commands of the figure's context menu and the keyboard, with
// their update rules, and the reshape mode command itself.
#include "view/tools/CReshapeTool.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/ObjectCommands.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <initializer_list>

namespace {

// Translates a menu id into the command number that the figure's ReshapeCommand takes. The two
// orders differ: ID_TO_LINE is declared before ID_TO_CURVE but maps to 3, while the curve maps to
// 2. Number 8 has no id in this table. The result -1 makes OnReshapeCommand return before it
// touches the figure.
int ReshapeCode(UINT nID)
{
    using T = CReshapeTool;
    switch (nID) {
    case T::ID_ADD_NODE: return 0;
    case T::ID_DELETE_NODES: return 1;
    case T::ID_TO_CURVE: return 2;
    case T::ID_TO_LINE: return 3;
    case T::ID_FREE_TANGENTS: return 4;
    case T::ID_SYMMETRIC_TANGENTS: return 5;
    case T::ID_JOIN: return 6;
    case T::ID_CUT: return 7;
    case T::ID_ALIGN_HORZ: return 9;
    case T::ID_ALIGN_VERT: return 10;
    case T::ID_MIRROR_HORZ: return 11;
    case T::ID_MIRROR_VERT: return 12;
    default: return -1;
    }
}

bool In(int s, std::initializer_list<int> values)
{
    for (int v : values)
        if (s == v)
            return true;
    return false;
}

} // namespace

// Works by exclusion: each row names the states in which its items survive, and every other state
// deletes them. State 9 keeps the add item out of these rows, state 2 keeps deletion, the tangent
// pair and the cut, and states 0 and 3 strip all the rows. Items with no row, such as the mirror
// commands, are not touched here.
void CReshapeTool::ReduceReshapeMenu(ZqMenu& menu, int state)
{
    const struct {
        std::initializer_list<UINT> ids;
        std::initializer_list<int> states;
    } kept[] = {
        {{ID_ADD_NODE}, {9}},
        {{ID_DELETE_NODES}, {1, 2, 4, 5, 7, 10}},
        {{ID_TO_LINE, ID_TO_CURVE}, {4, 6, 7, 8}},
        {{ID_FREE_TANGENTS, ID_SYMMETRIC_TANGENTS}, {2, 4, 5, 6, 7, 8}},
        {{ID_JOIN}, {5}},
        {{ID_CUT}, {1, 2}},
        {{ID_ALIGN_HORZ, ID_ALIGN_VERT}, {4, 5, 6, 7, 8}},
    };
    for (const auto& row : kept)
        if (!In(state, row.states))
            for (UINT id : row.ids)
                menu.DeleteItem(id);
    // A group left empty takes the separator before it along.
    menu.RemoveExtraSeparators();
}

ToolReply CReshapeTool::OnRightButtonUp(UINT, CPoint point)
{
    if (!m_pReshapedFigure)
        return ToolReply::Pass;
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_RESHAPE))
        return ToolReply::Taken;
    ReduceReshapeMenu(menu, View().CurrentSelection()->GetReshapeState());
    const UINT bars[] = {557};
    menu.SetToolBars(bars, 1);
    // The pointer arrives in client coordinates, while TrackPopupMenu places the menu in screen
    // coordinates.
    CPoint screen = point;
    if (View().m_hWnd)
        View().ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return ToolReply::Taken;
}

void CReshapeTool::OnModeReshapeCommand()
{
    if (CTavixDoc* doc = Doc())
        doc->OnModeReshape(ID_RESHAPE);
}

void CReshapeTool::OnReshapeValidate()
{
    CTavixDoc* doc = Doc();
    if (!m_pReshapedFigure || !doc)
        return;
    View().EndCurrentEdits(EditMode::Reshape, TRUE);
    doc->OnModeSelection(ID_MODE_SELECTION);
}

// Undoes the document's last task, whatever it was. When that takes the
// figure off the page (its conversion was the last task), the tool lets go
// of it instead of editing an object the page no longer holds.
void CReshapeTool::OnReshapeCancel()
{
    CTavixDoc* doc = Doc();
    if (!m_pReshapedFigure || !doc)
        return;
    doc->m_taskStack.Undo();
    // This must follow the undo, because it asks the page whether the figure is still there.
    DropDetachedReshape();
    View().Invalidate(TRUE);
}

void CReshapeTool::DropDetachedReshape()
{
    // A missing page counts as a page that no longer holds the figure, so the tool lets go in that
    // case too. A figure still on its page stays under editing with its state unchanged.
    if (!m_pReshapedFigure || (Page() && Page()->IsOrContains(m_pReshapedFigure)))
        return;
    m_pReshapedFigure = nullptr;
    SetState(MS_IDLE);
}

void CReshapeTool::OnReshapeCommand(UINT nID)
{
    CTavixDoc* doc = Doc();
    const int code = ReshapeCode(nID);
    if (!m_pReshapedFigure || !doc || code < 0)
        return;
    // The local copy outlives m_pReshapedFigure, which the branch for an emptied figure clears
    // while the figure is still needed.
    CComplexDraw* figure = m_pReshapedFigure;
    CRect before;
    // The bounds are read before the command changes the geometry, so that the area the old shape
    // covered can be repainted.
    figure->GetRect(&before);
    figure->ReshapeCommand(code, nullptr);
    doc->SetModifiedFlag();
    if (code == 1 && figure->GetOutlinePartCount() == 0) {
        // The empty figure leaves through a task, so that undo brings it
        // back and no task keeps a pointer to a deleted object.
        m_pReshapedFigure = nullptr;
        SetState(MS_IDLE);
        figure->EndReshape();
        // The delete task is given the document but no figure, so the figure is put into the
        // selection before the task is created.
        Page()->AddToSelection(figure, 0);
        doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, 0));
        View().Invalidate(TRUE);
        return;
    }
    figure->RecalcBounds(0, 0, 1);
    CRect rc = before;
    // A mirrored shape can land beside its old place, so the rectangle grows by its own size on
    // both sides. For code 11, a rectangle from 100 to 140 in height becomes 60 to 180; code 12
    // does the same in width.
    if (code == 11)
        rc.InflateRect(0, rc.Height());
    else if (code == 12)
        rc.InflateRect(rc.Width(), 0);
    // The bounds are in the figure's own frame; the offset turns them into page coordinates.
    rc.OffsetRect(CurrentPageOffset());
    View().InvalidateDocRect(rc, TRUE, code == 11 || code == 12 ? 0 : 1);
    View().Invalidate(TRUE);
}

void CReshapeTool::OnUpdateReshapeCommand(CCmdUI* pCmdUI)
{
    const int state = View().HasMouseState() ? State() : MS_IDLE;
    // Outside the three reshape states, or with nothing selected, every command routed here is
    // greyed before the figure's state is read.
    if (View().NothingSelected() || !In(state, {MS_RESHAPE_PRESSED, MS_RESHAPE_IDLE, MS_RESHAPE_DRAGGING})) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTmpGroup* selection = View().CurrentSelection();
    if (!selection->IsFigure())
        return;
    const int s = selection->GetReshapeState();
    switch (pCmdUI->m_nID) {
    case ID_ADD_NODE: pCmdUI->Enable(s == 9); break;
    case ID_DELETE_NODES: pCmdUI->Enable(!In(s, {0, 3, 6, 8})); break;
    case ID_TO_LINE:
    case ID_TO_CURVE: pCmdUI->Enable(In(s, {4, 6, 7, 8})); break;
    case ID_FREE_TANGENTS:
    case ID_SYMMETRIC_TANGENTS:
        // In state 2 the two tangent items behave as a pair of alternatives: one call sets the
        // check and the other clears it, according to the selected tangent point. In the other
        // states they are just enabled or greyed.
        if (s == 2) {
            CComplexDraw* figure = m_pReshapedFigure ? m_pReshapedFigure : selection;
            const BOOL symmetric = figure->IsTangentPointSelected();
            pCmdUI->SetCheck(pCmdUI->m_nID == ID_SYMMETRIC_TANGENTS ? symmetric : !symmetric);
        } else {
            pCmdUI->Enable(In(s, {4, 5, 6, 7, 8}));
        }
        break;
    case ID_JOIN: pCmdUI->Enable(s == 5); break;
    case ID_CUT: pCmdUI->Enable(In(s, {1, 2})); break;
    case ID_ALIGN_HORZ:
    case ID_ALIGN_VERT: pCmdUI->Enable(s != 0 && s != 9); break;
    case ID_MIRROR_HORZ:
    case ID_MIRROR_VERT: pCmdUI->Enable(In(s, {1, 2, 10})); break;
    default: break;
    }
}

BOOL CReshapeTool::OnKeyDown(UINT nChar, UINT nRepCnt) { return OnReshapeKey(nChar, nRepCnt); }

// The letters of the context menu's items; the figure checks the state of
// each command itself, the view only what the menu's rules add.
BOOL CReshapeTool::OnChar(UINT nChar)
{
    if (!m_pReshapedFigure)
        return FALSE;
    const int s = m_pReshapedFigure->GetReshapeState();
    UINT id = 0;
    switch (nChar) {
    // An id of 0 stands for a known letter whose command does not apply in the present state.
    case '+': id = s == 9 ? ID_ADD_NODE : 0; break;
    case '-': id = ID_DELETE_NODES; break;
    case 'l': id = ID_TO_LINE; break;
    case 'c': id = ID_TO_CURVE; break;
    case 'i': id = ID_FREE_TANGENTS; break;
    case 's': id = ID_SYMMETRIC_TANGENTS; break;
    case 'r': id = ID_JOIN; break;
    case 'x': id = ID_CUT; break;
    // Case matters from here on: the small letters align and the capitals mirror.
    case 'h': id = s != 0 && s != 9 ? ID_ALIGN_HORZ : 0; break;
    case 'v': id = s != 0 && s != 9 ? ID_ALIGN_VERT : 0; break;
    case 'H': id = s == 1 || s == 10 ? ID_MIRROR_HORZ : 0; break;
    case 'V': id = s == 1 || s == 10 ? ID_MIRROR_VERT : 0; break;
    default: return FALSE;
    }
    // A letter refused by its state test runs nothing but is still reported as handled. For
    // example, 'h' in state 9 leaves id at 0 and the method returns TRUE, whereas a letter not in
    // the list has already returned FALSE.
    if (id != 0)
        OnReshapeCommand(id);
    return TRUE;
}

BOOL CReshapeTool::OnReshapeKey(UINT nChar, UINT)
{
    if (!m_pReshapedFigure)
        return FALSE;
    // Each Escape undoes one more task for as long as the figure stays on its page, so repeated
    // presses step back through the edits. Once the figure is let go, the test above returns FALSE
    // for both keys.
    if (nChar == VK_ESCAPE)
        OnReshapeCancel();
    else if (nChar == VK_RETURN)
        OnReshapeValidate();
    else
        return FALSE;
    return TRUE;
}
