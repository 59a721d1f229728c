/*
 * Builds a status bar out of labels in the main window's QStatusBar, and wraps a progress bar that
 * can be placed on it. The panes are kept in no list: each is found by its object name, pane0,
 * pane1 and so on, so the numbers must run without a gap. Create makes pane 0 and has to come
 * first; SetIndicators then replaces the others. SetPaneInfo leaves the id and style on the label
 * as properties, from which UpdateIndicators and GetPaneInfo read them back.
 */
#include "platform/win/CStatusBar.h"

#include "platform/win/CFrameWnd.h"
#include "platform/win/WinInput.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CStatusBar::Create(CFrameWnd* pParentWnd)
{
    QMainWindow* window = pParentWnd ? pParentWnd->MainWindow() : nullptr;
    // Refuses a second Create, which would add another label named pane0.
    if (!window || m_hWnd)
        return FALSE;
    QStatusBar* bar = window->statusBar();
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("pane0"));
    // The stretch factor gives this pane the room the others leave.
    bar->addWidget(pane, 1);
    bar->show();
    // Windows placed on the bar (a progress bar) are in its coordinates.
    WndProps::MarkWindow(bar);
    return Attach(bar);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText)
{
    auto* pane = m_hWnd ? m_hWnd->findChild<QLabel*>(QStringLiteral("pane%1").arg(nIndex)) : nullptr;
    if (!pane)
        return FALSE;
    pane->setText(CString(lpszNewText).ToQString());
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    auto* pane = m_hWnd ? m_hWnd->findChild<QLabel*>(QStringLiteral("pane%1").arg(nIndex)) : nullptr;
    return pane ? CString::FromQString(pane->text()) : CString();
}

namespace {

QLabel* Pane(HWND bar, int index)
{
    return bar ? bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(index)) : nullptr;
}

// The lock key an indicator pane shows, 0 for another pane.
UINT LockKeyOf(UINT nID)
{
    switch (nID) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return VK_NUMLOCK;
    case ID_INDICATOR_SCRL: return VK_SCROLL;
    default: return 0;
    }
}

} // namespace

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = qobject_cast<QStatusBar*>(m_hWnd);
    if (!bar || nIDCount < 1)
        return FALSE;
    // Pane 0 stays, with its text. The old labels are deleted at once, not later, so that a search
    // by name cannot find one of them in place of its successor.
    for (int i = 1; QLabel* old = Pane(m_hWnd, i); ++i)
        delete old;
    for (int i = 0; i < nIDCount; ++i) {
        QLabel* pane = i == 0 ? Pane(m_hWnd, 0) : new QLabel(bar);
        // Named before SetPaneInfo is called, since that looks the label up by this name.
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i > 0) {
            pane->setFrameShape(QFrame::Panel);
            pane->setFrameShadow(QFrame::Sunken);
            pane->setAlignment(Qt::AlignCenter);
            bar->addPermanentWidget(pane);
        }
        SetPaneInfo(i, lpIDArray[i], i == 0 ? SBPS_STRETCH : SBPS_NORMAL, 0);
    }
    return TRUE;
}

int CStatusBar::GetCount() const
{
    int count = 0;
    while (Pane(m_hWnd, count))
        ++count;
    return count;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    QLabel* pane = Pane(m_hWnd, nIndex);
    if (!pane)
        return;
    pane->setProperty("pavo.id", nID);
    pane->setProperty("pavo.style", nStyle);
    CString text;
    // Pane 0 shows messages, so its text is left alone; another pane keeps its text if the id has
    // no string.
    if (nIndex > 0 && nID != 0 && text.LoadString(nID)) {
        pane->setText(text.ToQString());
        // The low bit of GetKeyState is the key's toggle state: the label is enabled while the
        // lock is on and grayed while it is off.
        if (const UINT key = LockKeyOf(nID))
            pane->setEnabled(GetKeyState(int(key)) & 1);
    }
    if (nIndex > 0) {
        // Measured after the text is set. Without a given width, a text 30 pixels wide makes a
        // pane of 42.
        const int width = cxWidth > 0 ? cxWidth : pane->fontMetrics().horizontalAdvance(pane->text()) + 12;
        pane->setFixedWidth(width);
    }
}

void CStatusBar::UpdateIndicators()
{
    // Works from the id stored on each label; panes that stand for no lock key are not touched.
    for (int i = 1; QLabel* pane = Pane(m_hWnd, i); ++i)
        if (const UINT key = LockKeyOf(pane->property("pavo.id").toUInt()))
            pane->setEnabled(GetKeyState(int(key)) & 1);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    QLabel* pane = Pane(m_hWnd, nIndex);
    nID = pane ? pane->property("pavo.id").toUInt() : 0;
    nStyle = pane ? pane->property("pavo.style").toUInt() : 0;
    cxWidth = pane ? pane->width() : 0;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = RECT{0, 0, 0, 0};
    if (nIndex == 0 && m_hWnd) {
        // The message pane: what the indicators leave on the left (its
        // label hides while a prompt shows).
        const QLabel* next = Pane(m_hWnd, 1);
        // With the first indicator at x = 300 the pane ends at 298. The std::max below keeps the
        // right edge from falling left of 2 on a narrow bar.
        const int right = next ? next->geometry().left() - 2 : m_hWnd->width() - 2;
        const int top = next ? next->geometry().top() : 2;
        const int bottom = next ? next->geometry().bottom() + 1 : m_hWnd->height() - 1;
        *lpRect = RECT{2, top, std::max(2, right), bottom};
        return;
    }
    if (QLabel* pane = Pane(m_hWnd, nIndex)) {
        // QRect's right() is the last pixel inside, a RECT's right is one past it: from x = 10 and
        // 20 wide, right() is 29 and the RECT holds 30.
        const QRect rc = pane->geometry();
        *lpRect = RECT{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
    }
}

void CStatusBar::AddPermanentControl(CWnd* pControl)
{
    // Qt makes the bar the parent of the widget it is given.
    if (auto* bar = qobject_cast<QStatusBar*>(m_hWnd); bar && pControl && pControl->m_hWnd)
        bar->addPermanentWidget(pControl->m_hWnd);
}

BOOL CProgressCtrl::Create()
{
    if (m_hWnd)
        return FALSE;
    // Created without a parent and hidden, as it would otherwise show as a window of its own
    // before it is placed on a bar.
    auto* bar = new QProgressBar;
    bar->setMaximumWidth(200);
    bar->setTextVisible(false);
    bar->hide();
    if (!Attach(bar)) {
        // Nothing else holds the widget when Attach fails, so it is deleted here.
        delete bar;
        return FALSE;
    }
    m_bOwnsWindow = true;
    return TRUE;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (auto* bar = qobject_cast<QProgressBar*>(m_hWnd))
        bar->setRange(nLower, nUpper);
}

int CProgressCtrl::SetPos(int nPos)
{
    auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    if (!bar)
        return 0;
    const int old = bar->value();
    // Qt ignores a value outside the range, so the range has to be set first. Until a first
    // position is set, value() is one below the minimum, so the answer can be -1.
    bar->setValue(nPos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    return bar ? bar->value() : 0;
}
