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
#include "resources/CommandIds.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <initializer_list>

namespace {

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
    DropDetachedReshape();
    View().Invalidate(TRUE);
}

void CReshapeTool::DropDetachedReshape()
{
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
    CComplexDraw* figure = m_pReshapedFigure;
    CRect before;
    figure->GetRect(&before);
    figure->ReshapeCommand(code, nullptr);
    doc->SetModifiedFlag();
    if (code == 1 && figure->GetOutlinePartCount() == 0) {
        // The empty figure leaves through a task, so that undo brings it
        // back and no task keeps a pointer to a deleted object.
        m_pReshapedFigure = nullptr;
        SetState(MS_IDLE);
        figure->EndReshape();
        Page()->AddToSelection(figure, 0);
        doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, 0));
        View().Invalidate(TRUE);
        return;
    }
    figure->RecalcBounds(0, 0, 1);
    CRect rc = before;
    if (code == 11)
        rc.InflateRect(0, rc.Height());
    else if (code == 12)
        rc.InflateRect(rc.Width(), 0);
    rc.OffsetRect(CurrentPageOffset());
    View().InvalidateDocRect(rc, TRUE, code == 11 || code == 12 ? 0 : 1);
    View().Invalidate(TRUE);
}

void CReshapeTool::OnUpdateReshapeCommand(CCmdUI* pCmdUI)
{
    const int state = View().HasMouseState() ? State() : MS_IDLE;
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

BOOL CReshapeTool::OnReshapeKey(UINT nChar, UINT)
{
    if (!m_pReshapedFigure)
        return FALSE;
    if (nChar == VK_ESCAPE)
        OnReshapeCancel();
    else if (nChar == VK_RETURN)
        OnReshapeValidate();
    else
        return FALSE;
    return TRUE;
}
