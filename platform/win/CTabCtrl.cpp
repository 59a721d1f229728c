#include "platform/win/CTabCtrl.h"

#include <QSignalBlocker>
#include <QTabBar>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
QTabBar* Bar(HWND w) { return qobject_cast<QTabBar*>(w); }
} // namespace

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTabBar* bar = Bar(m_hWnd);
    if (!bar)
        return -1;
    const QSignalBlocker quiet(bar);
    return bar->insertTab(nItem, CString(lpszItem).ToQString());
}

int CTabCtrl::GetCurSel() const { return Bar(m_hWnd) ? Bar(m_hWnd)->currentIndex() : -1; }

int CTabCtrl::SetCurSel(int nItem)
{
    QTabBar* bar = Bar(m_hWnd);
    if (!bar)
        return -1;
    const int old = bar->currentIndex();
    const QSignalBlocker quiet(bar);
    bar->setCurrentIndex(nItem);
    return old;
}

int CTabCtrl::GetItemCount() const { return Bar(m_hWnd) ? Bar(m_hWnd)->count() : 0; }
