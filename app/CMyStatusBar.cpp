/*
 * Lays a progress window over the first pane of a status bar and keeps it there. PlaceProgress
 * does the fitting, and runs after a pane change, after the bar's own resize and when the watched
 * second pane resizes. Showing, hiding and setting the percentage do nothing when the bar has no
 * progress window.
 */
#include "app/CMyStatusBar.h"

#include "app/CProgressBar.h"
#include "app/ResizeWatcher.h"

#include <QLabel>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CMyStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CMyStatusBar, CStatusBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMyStatusBar::CMyStatusBar() = default;

// The watcher's callback captures this, so it must not outlive the bar. The QPointer reads null if
// the watcher has already been destroyed.
CMyStatusBar::~CMyStatusBar() { delete m_pPaneWatcher.data(); }

BOOL CMyStatusBar::CreateWithProgress(CFrameWnd* pFrame, BOOL bWithProgress)
{
    if (!Create(pFrame))
        return FALSE;
    SetDlgCtrlID(59393);
    if (bWithProgress) {
        m_pProgress = std::make_unique<CProgressBar>();
        // A failed creation drops the object again, so later null tests are enough to tell whether
        // there is a progress bar.
        if (!m_pProgress->CreateIn(this)) {
            m_pProgress.reset();
            return FALSE;
        }
    }
    return TRUE;
}

void CMyStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    CStatusBar::SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    // The bar lays its panes out after its own resize: the first pane
    // follows the second.
    if (nIndex == 1 && m_pProgress && !m_pPaneWatcher)
        if (auto* pane = m_hWnd->findChild<QLabel*>(QStringLiteral("pane1")))
            m_pPaneWatcher = ResizeWatcher::Watch(pane, [this] { PlaceProgress(); });
    PlaceProgress();
}

void CMyStatusBar::PlaceProgress()
{
    if (!m_pProgress || !m_pProgress->m_hWnd)
        return;
    CRect rc;
    GetItemRect(0, &rc);
    // Only the pane's size is used: a pane 300 by 20 gives a window 300 by 21 at (1, 1).
    m_pProgress->MoveWindow(1, 1, rc.Width(), rc.Height() + 1);
    m_pProgress->m_hWnd->raise();
}

void CMyStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CStatusBar::OnSize(nType, cx, cy);
    PlaceProgress();
}

void CMyStatusBar::ShowProgress()
{
    if (m_pProgress)
        m_pProgress->ShowWindow(SW_SHOW);
}

void CMyStatusBar::HideProgress()
{
    if (m_pProgress)
        m_pProgress->ShowWindow(SW_HIDE);
}

void CMyStatusBar::SetProgress(int nPercent)
{
    if (!m_pProgress)
        return;
    Invalidate(FALSE);
    m_pProgress->SetPercent(nPercent);
}
