#pragma once
// A folder tree with check boxes: one root folder (or, with none, the
// mounted volumes' roots), whose folders are read from the disk only when
// expanded and read again at every expansion; files matching a name filter
// can be listed after the sub-folders. Checked items are counted; in linked
// mode a checked item checks its ancestors, an unchecked one clears its
// branch, and the parent is told (WM_CONTROLCHANGED, wParam 1) when two or
// more items are checked and (wParam 0) when fewer are.
//
// Items carry a kind: 0 a placeholder that gives a folder its expand button
// (also a volume item not yet expanded), 1 a folder whose content is listed,
// 2 a folder not listed, 3 a file. Paths join with '/'; hidden means a dot
// name.
#include "widgets/PavoUIO.h"
#include "platform/win/CWnd.h"

class QTreeWidget;
class QTreeWidgetItem;
using HTREEITEM = QTreeWidgetItem*;

class PAVOUIO_EXPORT CDirTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDirTreeCtrl)
public:
    enum ItemKind { kPlaceholder = 0, kListedFolder = 1, kFolder = 2, kFile = 3 };

    CDirTreeCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Fills the tree anew; FALSE only when, without a root, no volume is
    // mounted.
    BOOL DisplayTree(LPCTSTR root, LPCTSTR filter, BOOL bShowFiles);
    void SetShowFiles(BOOL bShowFiles);
    // 2 checks the selected item's branch (in linked mode its ancestors
    // too); 1 clears it and sets the count to 0.
    void CheckSelectedBranch(int mode);
    // The texts of the item and its ancestors joined by '/'.
    CString GetFullPath(HTREEITEM item) const;
    // The counting check setter; every check the control makes goes through it.
    virtual BOOL SetCheck(HTREEITEM item, BOOL bCheck);
    BOOL GetCheck(HTREEITEM item) const;

    // The wildcard pattern the files are matched with, from the owner's text.
    static CString MakeFilter(LPCTSTR filter);

    // Tree access.
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    CString GetItemText(HTREEITEM item) const;
    int GetItemData(HTREEITEM item) const;
    // Whether the item shows an expand button.
    BOOL ItemHasChildren(HTREEITEM item) const;
    BOOL Expand(HTREEITEM item, BOOL bExpand);
    int GetCount() const;

    BOOL m_bLinkedChecks = FALSE;
    int m_nChecked = 0;
    BOOL m_bShowFiles = FALSE;
    CString m_strRoot;   // ends with '/'; empty when the tree lists volumes
    CString m_strFilter; // "*.*" unless set otherwise

protected:
    void OnItemExpanded(HTREEITEM item, bool expanded);
    // A box toggled by the user, after the tree has toggled it.
    void OnUserCheck(HTREEITEM item);

private:
    QTreeWidget* Tree() const;
    HTREEITEM AddItem(const QString& path, HTREEITEM parent);
    void ListFolder(const QString& folder, HTREEITEM item);
    void AddFiles(const QString& folder, HTREEITEM item);
    bool HasSubItems(const QString& path) const;
    void CheckBranch(HTREEITEM item, BOOL bCheck);
    void UncountBranch(HTREEITEM item);
    void SyncFiles(HTREEITEM item);
    void Tell(WPARAM wParam);

    int m_nSetting = 0; // check changes of the control's own
};
