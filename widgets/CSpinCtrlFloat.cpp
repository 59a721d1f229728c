/*
 * Turns arrow presses and right-button drags into Step calls on the buddy edit, which is looked up
 * again on each use instead of being stored. The arrow notification is reflected, so the control
 * handles its own UDN_DELTAPOS. A drag passes through three handlers that share the two flags and
 * the two saved points: button down records the start, mouse moves begin the drag and then step,
 * and button up releases the pointer.
 */
#include "widgets/CSpinCtrlFloat.h"

#include "widgets/CEditFloat.h"
#include "platform/win/WinInput.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CSpinCtrlFloat, CSpinButtonCtrl)

BEGIN_MESSAGE_MAP(CSpinCtrlFloat, CSpinButtonCtrl)
    ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CEditFloat* CSpinCtrlFloat::Buddy() { return dynamic_cast<CEditFloat*>(GetBuddy()); }

void CSpinCtrlFloat::SetStep(double step)
{
    if (CEditFloat* buddy = Buddy())
        buddy->SetStep(step);
}

double CSpinCtrlFloat::GetStep()
{
    CEditFloat* buddy = Buddy();
    return buddy ? buddy->GetStep() : 0.0;
}

CWnd* CSpinCtrlFloat::SetBuddy(CWnd* pBuddy) { return CSpinButtonCtrl::SetBuddy(pBuddy); }

CWnd* CSpinCtrlFloat::GetBuddy() { return CSpinButtonCtrl::GetBuddy(); }

void CSpinCtrlFloat::GetRange(double* pMin, double* pMax)
{
    // Without a usable buddy the two outputs are left as they were, so the caller should give them
    // values beforehand.
    if (CEditFloat* buddy = Buddy())
        buddy->GetRange(pMin, pMax);
}

void CSpinCtrlFloat::SetRange(double min, double max)
{
    // The test near the ends in OnDeltaPos counts on this upper limit of 1000, whatever range the
    // buddy gets.
    CSpinButtonCtrl::SetRange32(0, 1000);
    if (CEditFloat* buddy = Buddy())
        buddy->SetRange(min, max);
}

double CSpinCtrlFloat::GetValue()
{
    CEditFloat* buddy = Buddy();
    return buddy ? buddy->GetValue() : 0.0;
}

void CSpinCtrlFloat::SetValue(double value)
{
    SetPos(500);
    if (CEditFloat* buddy = Buddy())
        buddy->SetValue(value);
}

void CSpinCtrlFloat::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* updown = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    // Near either end the arrows start again from the middle.
    const int margin = std::abs(updown->iDelta);
    // With a delta of 1, a position of 1 or less, or of 999 or more, goes back to 500.
    const int pos = GetPos();
    if (pos <= margin || pos >= 1000 - margin) {
        SetPos(500);
        updown->iPos = 500;
    }
    if (CEditFloat* buddy = Buddy())
        buddy->Step(updown->iDelta, FALSE);
    SetFocus();
    *pResult = 0;
}

void CSpinCtrlFloat::OnRButtonDown(UINT nFlags, CPoint point)
{
    m_ptLast = point;
    m_bRButtonDown = TRUE;
    // Kept in screen coordinates, which ClipCursor and SetCursorPos work in; point is relative to
    // the client area.
    GetCursorPos(&m_ptOrigin);
    CSpinButtonCtrl::OnRButtonDown(nFlags, point);
}

void CSpinCtrlFloat::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bRButtonDown) {
        // Client y grows downward, so the subtraction makes upward positive: from 120 to 117 gives
        // 3, one step for each pixel.
        const int dy = m_ptLast.y - point.y;
        m_ptLast = point;
        if (dy != 0) {
            if (!m_bDragging) {
                // The first vertical move only starts the drag.
                m_bDragging = TRUE;
                SetCapture();
                // One pixel wide, so the pointer can only move up and down during the drag.
                const RECT line{m_ptOrigin.x, 0, m_ptOrigin.x + 1, 10000};
                ClipCursor(&line);
                ::SetCursor(LoadCursor(nullptr, IDC_SIZENS));
            } else if (CEditFloat* buddy = Buddy()) {
                buddy->Step(dy, FALSE);
            }
        }
    }
    CSpinButtonCtrl::OnMouseMove(nFlags, point);
}

void CSpinCtrlFloat::OnRButtonUp(UINT, CPoint)
{
    m_bRButtonDown = FALSE;
    if (m_bDragging) {
        m_bDragging = FALSE;
        // The clip holds for the whole screen, not just this window; left in place, it would keep
        // the pointer in that column.
        ClipCursor(nullptr);
        SetCursorPos(m_ptOrigin.x, m_ptOrigin.y);
        ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
        ReleaseCapture();
    }
    // Not passed on: no context menu after a drag or a click.
}
