/*
 * Builds tool bars from a resource and handles their wrapping, separator painting and right-click
 * menu. CreateBar has to succeed first, since it makes the window and loads the buttons the other
 * methods work on. On painting, PaintSeparatorBackground asks GetBackgroundBrush for the colour
 * and leaves the bar as it is when it gets null.
 */
#include "app/CNouvelleBar.h"

#include "app/CMainFrame.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CFrameWnd.h"

#include <QToolBar>

IMPLEMENT_DYNAMIC(CNouvelleBar, CToolBar)

BEGIN_MESSAGE_MAP(CNouvelleBar, CToolBar)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CNouvelleBar::CNouvelleBar() = default;

int CNouvelleBar::CreateBar(CFrameWnd* pParent, UINT nID, UINT nIDResource, BOOL bVisible, int nDockKind,
                            BOOL bWrapable, UINT nIDCaption, UINT nIDBitmap)
{
    const DWORD style = WS_CHILD | (bVisible ? WS_VISIBLE : 0) | CBRS_GRIPPER | CBRS_TOP | CBRS_FLYBY |
                        CBRS_TOOLTIPS | (nDockKind == 2 ? CBRS_SIZE_DYNAMIC : CBRS_SIZE_FIXED);
    const DWORD control = TBSTYLE_FLAT | (bWrapable ? TBSTYLE_WRAPABLE : 0);
    if (!CreateEx(pParent, control, style, CRect(0, 0, 0, 0), nID) || !LoadToolBar(nIDResource))
        return -1;
    SetBorders(5, 5, 5, 5);
    m_nIDBitmap = nIDBitmap;
    if (nIDCaption != 0) {
        CString caption;
        caption.LoadString(nIDCaption);
        SetWindowText(caption);
        if (DockContainer())
            DockContainer()->setWindowTitle(caption.ToQString());
    }
    // Kinds 0 and 1 limit the bar to one pair of opposite sides; any other value allows all four,
    // though only 2 also gets the dynamic size style above.
    EnableDocking(nDockKind == 1 ? CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT
                  : nDockKind == 0 ? CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM
                                   : CBRS_ALIGN_ANY);
    return 0;
}

void CNouvelleBar::SetColumns(int n)
{
    m_nColumns = n;
    for (int i = 0; i < GetCount(); ++i) {
        const UINT style = GetButtonStyle(i);
        // The wrap flag goes on the last item of each row: with n = 3, items 2, 5 and 8.
        // Separators count as items. With n = 0 the first test fails before the modulo can divide
        // by zero, and every wrap is cleared.
        SetButtonStyle(i, n > 0 && (i + 1) % n == 0 ? style | TBBS_WRAPPED : style & ~TBBS_WRAPPED);
    }
    RecalcButtons();
    if (m_pFrame)
        m_pFrame->RecalcLayout();
}

void CNouvelleBar::PaintSeparatorBackground(CDC* pDC)
{
    CBrush* brush = GetBackgroundBrush();
    if (!pDC || !brush)
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    for (const CRect& control : GetControlRects()) {
        for (int i = 0; i < GetCount(); ++i) {
            if (!(GetButtonStyle(i) & TBBS_SEPARATOR))
                continue;
            CRect separator;
            GetItemRect(i, &separator);
            // Only the part shared by all three rectangles is filled: a separator from x 40 to 48
            // under a control from 44 to 100 is cleared from 44 to 48.
            const CRect under = separator & control & clip;
            if (!under.IsRectEmpty())
                pDC->FillRect(&under, brush);
        }
    }
}

CBrush* CNouvelleBar::GetBackgroundBrush()
{
    if (!m_hWnd)
        return nullptr;
    const QColor colour = m_hWnd->palette().color(m_hWnd->backgroundRole());
    // The brush is rebuilt on each call so that it follows the palette. The old one must be
    // deleted before the member can hold a new one, and callers share this single member, so they
    // should not keep the pointer.
    m_brBackground.DeleteObject();
    m_brBackground.CreateSolidBrush(RGB(colour.red(), colour.green(), colour.blue()));
    return &m_brBackground;
}

void CNouvelleBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    auto* frame = dynamic_cast<CMainFrame*>(m_pFrame);
    // The menu needs a CMainFrame with document views; the base class gets the click either way.
    if (frame && frame->HasDocumentViews()) {
        CPoint screen = point;
        ClientToScreen(&screen);
        frame->ShowBarLayoutMenu(screen);
    }
    CToolBar::OnRButtonUp(nFlags, point);
}
