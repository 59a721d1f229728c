/*
 * Maps the list box calls onto the QListWidget behind m_hWnd, which holds all the state: texts,
 * selection and item values. Each method looks the widget up afresh, so without a window, or with
 * a widget of another kind, it answers LB_ERR or an empty result. Calls that change lines or
 * selection block the widget's own signals while they run; its model and selection model still
 * signal, so the view keeps up.
 */
#include "platform/win/CListBox.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {
QListWidget* List(HWND w) { return qobject_cast<QListWidget*>(w); }
bool InRange(const QListWidget* l, int i) { return l && i >= 0 && i < l->count(); }
} // namespace

int CListBox::GetCount() const
{
    QListWidget* l = List(m_hWnd);
    return l ? l->count() : 0;
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* l = List(m_hWnd);
    if (!l)
        return LB_ERR;
    const QSignalBlocker quiet(l); // the program's own changes notify nobody
    l->addItem(CString(lpszItem).ToQString());
    return l->count() - 1;
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* l = List(m_hWnd);
    if (!l || nIndex < -1 || nIndex > l->count())
        return LB_ERR;
    const int at = nIndex == -1 ? l->count() : nIndex;
    const QSignalBlocker quiet(l);
    l->insertItem(at, CString(lpszItem).ToQString());
    return at;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* l = List(m_hWnd);
    // The cast turns an index above INT_MAX negative, so an LB_ERR handed on as a UINT is refused
    // here.
    if (!InRange(l, int(nIndex)))
        return LB_ERR;
    // Taking the selected item away changes the selection: no notification.
    const QSignalBlocker quiet(l);
    // takeItem passes ownership of the item to the caller, so it has to be deleted here.
    delete l->takeItem(int(nIndex));
    return l->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* l = List(m_hWnd)) {
        const QSignalBlocker quiet(l);
        l->clear();
    }
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidget* l = List(m_hWnd);
    rString = InRange(l, nIndex) ? CString::FromQString(l->item(nIndex)->text()) : CString();
}

int CListBox::GetSel(int nIndex) const
{
    QListWidget* l = List(m_hWnd);
    if (!InRange(l, nIndex))
        return LB_ERR;
    return l->item(nIndex)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* l = List(m_hWnd);
    if (!l || (nIndex != -1 && !InRange(l, nIndex)))
        return LB_ERR;
    // Programmatic changes send no notification, as with the native control.
    const QSignalBlocker quiet(l);
    // An empty list is answered here, since SelItemRange would refuse the range 0 to -1 with
    // LB_ERR.
    if (nIndex == -1)
        return l->count() ? SelItemRange(bSelect, 0, l->count() - 1) : 0;
    l->item(nIndex)->setSelected(bSelect);
    return 0;
}

int CListBox::GetSelCount() const
{
    QListWidget* l = List(m_hWnd);
    return l ? int(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetCurSel() const
{
    QListWidget* l = List(m_hWnd);
    if (!l)
        return LB_ERR;
    const QList<QListWidgetItem*> selected = l->selectedItems();
    return selected.isEmpty() ? LB_ERR : l->row(selected.front());
}

int CListBox::SetCurSel(int nIndex)
{
    QListWidget* l = List(m_hWnd);
    if (!l || nIndex < -1 || nIndex >= l->count())
        return LB_ERR;
    const QSignalBlocker quiet(l);
    l->clearSelection();
    if (nIndex >= 0) {
        l->setCurrentRow(nIndex);
        // setCurrentRow selects or not depending on the selection mode, so the line is selected
        // explicitly.
        l->item(nIndex)->setSelected(true);
    }
    return nIndex;
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidget* l = List(m_hWnd);
    if (!InRange(l, nIndex))
        return LB_ERR;
    l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<quintptr>(dwItemData));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidget* l = List(m_hWnd);
    // A line never given a value answers 0; a bad index answers LB_ERR widened to DWORD_PTR, all
    // bits set.
    return InRange(l, nIndex) ? DWORD_PTR(l->item(nIndex)->data(Qt::UserRole).value<quintptr>()) : DWORD_PTR(LB_ERR);
}

int CListBox::SelItemRange(BOOL bSelect, int nFirst, int nLast)
{
    QListWidget* l = List(m_hWnd);
    if (!InRange(l, nFirst) || !InRange(l, nLast) || nFirst > nLast)
        return LB_ERR;
    const QSignalBlocker quiet(l);
    const QItemSelection range(l->model()->index(nFirst, 0), l->model()->index(nLast, 0));
    l->selectionModel()->select(range, bSelect ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return 0;
}
