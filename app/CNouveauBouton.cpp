/*
 * Tracks hovering from mouse moves: the first move presses the button and captures the mouse, so
 * that moves outside the client area still arrive, and the first of those undoes both.
 */
#include "app/CNouveauBouton.h"

#include <QAbstractButton>

IMPLEMENT_DYNAMIC(CNouveauBouton, CButton)

BEGIN_MESSAGE_MAP(CNouveauBouton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CNouveauBouton::OnMouseMove(UINT nFlags, CPoint point)
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    CRect client;
    GetClientRect(&client);
    if (!m_bHover) {
        if (button)
            button->setDown(true);
        m_bHover = TRUE;
        SetCapture();
    } else if (!client.PtInRect(point)) {
        if (button)
            button->setDown(false);
        m_bHover = FALSE;
        ReleaseCapture();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CNouveauBouton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared before the base class handles the release, so the next move starts hovering again.
    m_bHover = FALSE;
    CButton::OnLButtonUp(nFlags, point);
}
