/*
 * Runs a report list on a QTreeWidget whose top-level items are the rows and whose header item
 * holds the column titles. Texts, selection and the caller's item value live in the tree items, so
 * a value travels with its row when SortItems reorders the list. The number of inserted columns is
 * kept as a property of the widget. Filling, emptying and sorting block the tree's signals, while
 * SetItemState lets them through so that a selection made by the program is reported.
 */
#include "platform/win/CListCtrl.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;

QTreeWidget* Tree(HWND w) { return qobject_cast<QTreeWidget*>(w); }

} // namespace

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszHeading, int /*nFormat*/, int nWidth)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree)
        return -1;
    // A tree always shows one column: the first inserted takes it.
    const int count = tree->property("pavo.columns").toInt();
    // A position out of range moves to the nearest end: with 2 columns, 5 becomes 2 and -1 becomes
    // 0.
    const int col = std::clamp(nCol, 0, count);
    QTreeWidgetItem* header = tree->headerItem();
    if (count > 0) {
        tree->setColumnCount(count + 1);
        // Runs from the right so that no title is overwritten before it is copied: with 3 columns
        // and col 1, column 3 takes over 2, then 2 takes over 1. Only titles and widths move;
        // texts already in rows keep their column numbers.
        for (int c = count; c > col; --c) {
            header->setText(c, header->text(c - 1));
            tree->setColumnWidth(c, tree->columnWidth(c - 1));
        }
    }
    // columnCount() is 1 both before and after the first insertion, so the property is what tells
    // the two apart.
    tree->setProperty("pavo.columns", count + 1);
    header->setText(col, CString(lpszHeading).ToQString());
    if (nWidth >= 0)
        tree->setColumnWidth(col, nWidth);
    return col;
}

BOOL CListCtrl::SetColumnText(int nCol, LPCTSTR lpszHeading)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree || nCol < 0 || nCol >= tree->columnCount())
        return FALSE;
    tree->headerItem()->setText(nCol, CString(lpszHeading).ToQString());
    return TRUE;
}

CString CListCtrl::GetColumnText(int nCol) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree || nCol < 0 || nCol >= tree->columnCount())
        return CString();
    return CString::FromQString(tree->headerItem()->text(nCol));
}

int CListCtrl::GetColumnWidth(int nCol) const { return Tree(m_hWnd) ? Tree(m_hWnd)->columnWidth(nCol) : 0; }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree)
        return -1;
    // Clamped like a column, so a large nItem appends and the answer may differ from what was
    // asked.
    const int row = std::clamp(nItem, 0, tree->topLevelItemCount());
    auto* item = new QTreeWidgetItem;
    item->setText(0, CString(lpszItem).ToQString());
    const QSignalBlocker quiet(tree);
    tree->insertTopLevelItem(row, item);
    return row;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidget* tree = Tree(m_hWnd);
    // topLevelItem answers null for an index outside the rows, so the null test below is the range
    // check too.
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    if (!item || nSubItem < 0 || nSubItem >= tree->columnCount())
        return FALSE;
    item->setText(nSubItem, CString(lpszText).ToQString());
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    return item ? CString::FromQString(item->text(nSubItem)) : CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    if (!item)
        return FALSE;
    item->setData(0, kItemDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    // 0 stands for a missing row as well as for a row whose value was never set.
    return item ? DWORD_PTR(item->data(0, kItemDataRole).toULongLong()) : 0;
}

int CListCtrl::GetItemCount() const { return Tree(m_hWnd) ? Tree(m_hWnd)->topLevelItemCount() : 0; }

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree)
        return FALSE;
    const QSignalBlocker quiet(tree);
    // The selection model is an object of its own, which the blocker on the tree does not silence.
    const QSignalBlocker quietSelection(tree->selectionModel());
    tree->clear();
    return TRUE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree)
        return -1;
    // Starts after nItem, so feeding each answer back walks the selection: with rows 1 and 4
    // selected, -1 gives 1, 1 gives 4 and 4 gives -1.
    for (int i = std::max(nItem + 1, 0); i < tree->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || tree->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    if (!item)
        return FALSE;
    // The mask names the bits to change and nState gives their values. Focus is looked at by
    // itself only when the mask leaves the selection out.
    if (nMask & LVIS_SELECTED) {
        if (!(nState & LVIS_SELECTED)) {
            item->setSelected(false);
        } else if (tree->selectionMode() == QAbstractItemView::SingleSelection) {
            tree->setCurrentItem(item);
        } else {
            // A list of several rows adds the row to its selection.
            item->setSelected(true);
            // NoUpdate moves the current row alone; the default could replace the selection just
            // added to.
            tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    } else if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED)) {
        tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    if (!item)
        return 0;
    UINT state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (tree->currentItem() == item)
        state |= LVIS_FOCUSED;
    return state & nMask;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL /*bPartialOK*/)
{
    QTreeWidget* tree = Tree(m_hWnd);
    QTreeWidgetItem* item = tree ? tree->topLevelItem(nItem) : nullptr;
    if (!item)
        return FALSE;
    tree->scrollToItem(item);
    return TRUE;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) const
{
    QTreeWidget* tree = Tree(m_hWnd);
    // Filled in before the first return, so a miss leaves a complete answer. pInfo must not be
    // null.
    pInfo->iItem = -1;
    pInfo->iSubItem = 0;
    pInfo->flags = LVHT_NOWHERE;
    if (!tree)
        return -1;
    // Client coordinates are the list's; rows lie in its viewport.
    const QPoint inView = tree->viewport()->mapFrom(tree, QPoint(pInfo->pt.x, pInfo->pt.y));
    QTreeWidgetItem* item = tree->itemAt(inView);
    if (!item)
        return -1;
    pInfo->iItem = tree->indexOfTopLevelItem(item);
    // columnAt answers -1 where there is no column, which counts as column 0.
    pInfo->iSubItem = std::max(0, tree->columnAt(inView.x()));
    pInfo->flags = LVHT_ONITEM;
    return pInfo->iItem;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    QTreeWidget* tree = Tree(m_hWnd);
    if (!tree || !pfnCompare)
        return FALSE;
    QTreeWidgetItem* current = tree->currentItem();
    const QSignalBlocker quiet(tree);
    const QSignalBlocker quietSelection(tree->selectionModel());
    // Read before the rows are taken out, because a row leaving the tree loses both its current
    // place and its selection.
    const bool selected = current && current->isSelected();
    std::vector<QTreeWidgetItem*> rows;
    // Taking a row out also takes over its ownership until addTopLevelItem gives it back.
    // pfnCompare therefore runs while the tree is empty and has only the item values to go by.
    while (tree->topLevelItemCount() > 0)
        rows.push_back(tree->takeTopLevelItem(0));
    const auto value = [](QTreeWidgetItem* i) { return LPARAM(i->data(0, kItemDataRole).toULongLong()); };
    // Asking both ways also serves a comparer that answers only 0 or 1: for values 2 and 5, (2, 5)
    // gives 0 but (5, 2) gives 1, so 2 goes first. Equal values fail both tests and stay in order.
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return pfnCompare(value(a), value(b), LPARAM(dwData)) < 0 || pfnCompare(value(b), value(a), LPARAM(dwData)) > 0;
    });
    for (QTreeWidgetItem* row : rows)
        tree->addTopLevelItem(row);
    if (current) {
        tree->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        current->setSelected(selected);
    }
    return TRUE;
}
