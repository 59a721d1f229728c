/*
 * Inserts, selects, counts and removes tabs on whichever Qt widget the window handle holds: a
 * CTabRowsWidget or a plain QTabBar. Each of these methods tries the first kind, then the second,
 * and answers -1, 0 or FALSE when the handle is neither. Changes made here run with the widget's
 * signals blocked, so they raise no currentChanged. Setting the tab size stands apart: it works
 * through a style sheet on the widget.
 */
#include "platform/win/CTabCtrl.h"

#include "platform/win/CTabRows.h"

#include <QSignalBlocker>
#include <QTabBar>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
QTabBar* Bar(HWND w) { return qobject_cast<QTabBar*>(w); }
CTabRowsWidget* Rows(HWND w) { return qobject_cast<CTabRowsWidget*>(w); }
} // namespace

int CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    const QString text = CString(lpszItem).ToQString();
    if (CTabRowsWidget* rows = Rows(m_hWnd)) {
        const QSignalBlocker quiet(rows);
        return rows->insertTab(nItem, text);
    }
    QTabBar* bar = Bar(m_hWnd);
    if (!bar)
        return -1;
    // QTabBar makes its first tab current and signals that from inside insertTab, so the blocker
    // must stand before the insertion.
    const QSignalBlocker quiet(bar);
    return bar->insertTab(nItem, text);
}

int CTabCtrl::GetCurSel() const
{
    if (CTabRowsWidget* rows = Rows(m_hWnd))
        return rows->currentIndex();
    return Bar(m_hWnd) ? Bar(m_hWnd)->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    if (CTabRowsWidget* rows = Rows(m_hWnd)) {
        const int old = rows->currentIndex();
        const QSignalBlocker quiet(rows);
        rows->setCurrentIndex(nItem);
        return old;
    }
    QTabBar* bar = Bar(m_hWnd);
    if (!bar)
        return -1;
    const int old = bar->currentIndex();
    const QSignalBlocker quiet(bar);
    bar->setCurrentIndex(nItem);
    return old;
}

CSize CTabCtrl::SetItemSize(CSize size)
{
    QWidget* w = m_hWnd;
    if (!w)
        return CSize(0, 0);
    // The size last set is kept as a property on the widget, for the next call to answer.
    const QSize before = w->property("pavoTabItemSize").toSize();
    w->setProperty("pavoTabItemSize", QSize(size.cx, size.cy));
    // Equal minimum and maximum leave the text no influence on the size. Padding would be added
    // outside that width, so it is zero.
    w->setStyleSheet(QString("QTabBar::tab { min-width: %1px; max-width: %1px; min-height: %2px; max-height: %2px; "
                             "padding: 0px; }")
                         .arg(size.cx)
                         .arg(size.cy));
    return CSize(before.width(), before.height());
}

int CTabCtrl::GetItemCount() const
{
    if (CTabRowsWidget* rows = Rows(m_hWnd))
        return rows->count();
    return Bar(m_hWnd) ? Bar(m_hWnd)->count() : 0;
}

BOOL CTabCtrl::DeleteAllItems()
{
    if (CTabRowsWidget* rows = Rows(m_hWnd)) {
        const QSignalBlocker quiet(rows);
        rows->clear();
        return TRUE;
    }
    QTabBar* bar = Bar(m_hWnd);
    if (!bar)
        return FALSE;
    const QSignalBlocker quiet(bar);
    // Taking the last tab each time spares the others a change of index.
    while (bar->count() > 0)
        bar->removeTab(bar->count() - 1);
    return TRUE;
}
