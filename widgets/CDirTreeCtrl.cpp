/*
 * Shows folders, and files if wanted, as a tree with check boxes that reads the disk one level at
 * a time. A folder with contents first holds an unnamed placeholder; OnItemExpanded replaces it
 * with what ListFolder finds, and collapsing deletes the children and puts a placeholder back.
 * Each item's kind is stored under kDirTreeKindRole. While m_nSetting is above zero the code
 * itself is changing items, and OnUserCheck is not called. m_nChecked counts checked items, so
 * code that removes checked items must lower it; with linked checks the parent window hears when
 * the count crosses between one and two.
 */
#include "widgets/CDirTreeCtrl.h"

#include "widgets/ControlMessages.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/MountedVolumes.h"

#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

IMPLEMENT_DYNAMIC(CDirTreeCtrl, CWnd)

namespace {

constexpr int kDirTreeKindRole = Qt::UserRole;

// Names sorted without regard to case.
void DirTreeSortNoCase(QStringList& names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

// Keeps the root "/" from turning into "//" when a name is added.
QString DirTreeWithSlash(const QString& path) { return path.endsWith(u'/') ? path : path + u'/'; }

// To Qt "*.*" asks for a dot in the name and would leave out a file called README; here it stands
// for every file.
QString DirTreeNameFilter(const QString& filter) { return filter == u"*.*" ? QStringLiteral("*") : filter; }

// Redrawing off and the busy cursor while a folder's items are added.
class DirTreeBusy {
public:
    explicit DirTreeBusy(QTreeWidget* tree) : m_tree(tree) { m_tree->setUpdatesEnabled(false); }
    ~DirTreeBusy() { m_tree->setUpdatesEnabled(true); }

private:
    QTreeWidget* m_tree;
    CWaitCursor m_wait;
};

} // namespace

BOOL CDirTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    auto* tree = new QTreeWidget(pParentWnd->m_hWnd);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setRootIsDecorated(true);
    if (!CreateControl(tree, "SysTreeView32", dwStyle, rect, nID))
        return FALSE;
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
    // Qt sends itemChanged during the change itself, so the counter is still raised when the
    // code's own changes arrive here.
    QObject::connect(tree, &QTreeWidget::itemChanged, tree, [this](QTreeWidgetItem* item, int) {
        if (m_nSetting == 0)
            OnUserCheck(item);
    });
    return TRUE;
}

QTreeWidget* CDirTreeCtrl::Tree() const { return qobject_cast<QTreeWidget*>(m_hWnd); }

// A bare word is searched anywhere in the name: "jpg" becomes "*jpg*", while "*.txt" stays as it
// is.
CString CDirTreeCtrl::MakeFilter(LPCTSTR filter)
{
    const CString text(filter ? filter : "");
    if (text.IsEmpty())
        return "*.*";
    if (text.Find('*') < 0 && text.Find('?') < 0)
        return "*" + text + "*";
    return text;
}

BOOL CDirTreeCtrl::DisplayTree(LPCTSTR root, LPCTSTR filter, BOOL bShowFiles)
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return FALSE;
    ++m_nSetting;
    tree->clear();
    --m_nSetting;
    // The checked items went with the old tree, so the count starts again.
    m_nChecked = 0;
    m_bShowFiles = bShowFiles;
    m_strFilter = MakeFilter(filter);
    const QString rootPath = CString(root ? root : "").ToQString();
    if (rootPath.isEmpty()) {
        m_strRoot.Empty();
        const std::vector<MountedVolume> volumes = GetMountedVolumes();
        for (const MountedVolume& volume : volumes) {
            const QString path = volume.root.ToQString();
            // A volume gets a placeholder at most; its folders are read when the user opens it.
            if (HTREEITEM item = AddItem(path, nullptr); item && HasSubItems(path))
                AddItem(QString(), item);
        }
        return !volumes.empty();
    }
    m_strRoot = CString::FromQString(DirTreeWithSlash(rootPath));
    HTREEITEM top = AddItem(m_strRoot.ToQString(), nullptr);
    if (!top)
        return TRUE;
    ListFolder(m_strRoot.ToQString(), top);
    // Expanding runs OnItemExpanded, which reads the folder again and marks it kListedFolder, the
    // kind SyncFiles needs before it adds files.
    top->setExpanded(true);
    return TRUE;
}

// An item for a path: the whole path for a top-level item, the last
// component otherwise; a placeholder for an empty path.
HTREEITEM CDirTreeCtrl::AddItem(const QString& path, HTREEITEM parent)
{
    ++m_nSetting;
    auto* item = new QTreeWidgetItem;
    if (!path.isEmpty()) {
        QString text = path;
        // The closing slash is dropped, except for "/" itself, which would lose its whole text.
        if (text.size() > 1 && text.endsWith(u'/'))
            text.chop(1);
        // Under a parent "/home/docs" shows as "docs"; GetFullPath joins these parts again, so the
        // texts must stay the real names.
        if (parent)
            text = text.section(u'/', -1);
        item->setText(0, text);
        static const QFileIconProvider icons;
        item->setIcon(0, icons.icon(QFileInfo(path)));
    }
    // A new item starts out as a placeholder; ListFolder and AddFiles set the real kind after
    // adding it.
    item->setData(0, kDirTreeKindRole, int(kPlaceholder));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    if (parent)
        parent->addChild(item);
    else
        Tree()->addTopLevelItem(item);
    --m_nSetting;
    return item;
}

// Decides whether a folder gets a placeholder and with it an expand arrow. One subfolder is
// enough; files count when they are shown and match the filter.
bool CDirTreeCtrl::HasSubItems(const QString& path) const
{
    const QDir dir(path);
    if (!dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        return true;
    return m_bShowFiles &&
           !dir.entryList({DirTreeNameFilter(m_strFilter.ToQString())}, QDir::Files | QDir::System).isEmpty();
}

// Appends without looking for folders already there, so the item must have no children yet:
// DisplayTree passes a new item, and OnItemExpanded empties it first.
void CDirTreeCtrl::ListFolder(const QString& folder, HTREEITEM item)
{
    const QDir dir(folder);
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    DirTreeSortNoCase(folders);
    {
        // The block ends this guard before AddFiles makes one of its own.
        DirTreeBusy busy(Tree());
        for (const QString& name : folders) {
            const QString path = DirTreeWithSlash(folder) + name;
            HTREEITEM child = AddItem(path, item);
            if (!child)
                continue;
            if (HasSubItems(path))
                AddItem(QString(), child);
            ++m_nSetting;
            child->setData(0, kDirTreeKindRole, int(kFolder));
            --m_nSetting;
        }
    }
    if (m_bShowFiles)
        AddFiles(folder, item);
}

// The folder's matching files (hidden ones too) after its other children,
// each once.
void CDirTreeCtrl::AddFiles(const QString& folder, HTREEITEM item)
{
    QStringList files = QDir(folder).entryList({DirTreeNameFilter(m_strFilter.ToQString())},
                                               QDir::Files | QDir::Hidden | QDir::System);
    DirTreeSortNoCase(files);
    // SyncFiles also calls this for folders that already show files, so the names present are
    // collected first and skipped below.
    QStringList shown;
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->data(0, kDirTreeKindRole).toInt() == kFile)
            shown << item->child(i)->text(0);
    DirTreeBusy busy(Tree());
    for (const QString& name : files) {
        if (shown.contains(name))
            continue;
        if (HTREEITEM child = AddItem(DirTreeWithSlash(folder) + name, item)) {
            ++m_nSetting;
            child->setData(0, kDirTreeKindRole, int(kFile));
            --m_nSetting;
        }
    }
}

// Climbs to the top-level item, which carries its whole path: "docs" becomes "home/docs" and,
// under "/", "/home/docs". A null item gives an empty path.
CString CDirTreeCtrl::GetFullPath(HTREEITEM item) const
{
    QString path;
    for (HTREEITEM i = item; i; i = i->parent()) {
        const QString text = i->text(0);
        path = path.isEmpty() ? text : (text.endsWith(u'/') ? text : text + u'/') + path;
    }
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return CString::FromQString(path);
}

// wParam is 1 when the count stands at two and 0 when it is below two. The message is sent, not
// posted, so the parent acts on it before the code here goes on.
void CDirTreeCtrl::Tell(WPARAM wParam)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, wParam, 0);
}

BOOL CDirTreeCtrl::GetCheck(HTREEITEM item) const { return item && item->checkState(0) == Qt::Checked; }

BOOL CDirTreeCtrl::SetCheck(HTREEITEM item, BOOL bCheck)
{
    if (!item)
        return FALSE;
    // An unchanged item leaves before the counting, so setting the same state twice does not count
    // twice.
    if (GetCheck(item) == (bCheck ? TRUE : FALSE))
        return TRUE;
    if (bCheck)
        ++m_nChecked;
    else if (m_nChecked > 0)
        --m_nChecked;
    // The parent is told before the box itself changes; a handler that reads this item still finds
    // its old state.
    if (m_bLinkedChecks && (m_nChecked == 1 || m_nChecked == 2))
        Tell(m_nChecked == 2 ? 1 : 0);
    // Without the raised counter, itemChanged would reach OnUserCheck and count the same change
    // again.
    ++m_nSetting;
    item->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    --m_nSetting;
    return TRUE;
}

// Every descendant, each child's own descendants before the child;
// placeholders are skipped.
void CDirTreeCtrl::CheckBranch(HTREEITEM item, BOOL bCheck)
{
    // Reaches just the items now in the tree: a collapsed folder has no more than its placeholder.
    // The item itself is left to the caller.
    for (int i = 0; i < item->childCount(); ++i) {
        HTREEITEM child = item->child(i);
        CheckBranch(child, bCheck);
        if (child->data(0, kDirTreeKindRole).toInt() != kPlaceholder)
            SetCheck(child, bCheck);
    }
}

// Mode 2 checks the branch, other modes uncheck it. Mode 1 also sets the count to 0 first and
// tells the parent once; SetCheck does not lower the count below 0, so the unchecking that follows
// sends nothing more.
void CDirTreeCtrl::CheckSelectedBranch(int mode)
{
    const BOOL bCheck = mode == 2;
    if (mode == 1) {
        m_nChecked = 0;
        Tell(0);
    }
    // With nothing selected, the first top-level item stands in.
    HTREEITEM item = GetSelectedItem();
    if (!item)
        item = GetRootItem();
    if (!item)
        return;
    SetCheck(item, bCheck);
    CheckBranch(item, bCheck);
    if (mode == 2 && m_bLinkedChecks)
        for (HTREEITEM parent = item->parent(); parent; parent = parent->parent())
            SetCheck(parent, TRUE);
}

// Qt has already changed the box when this runs, so the count is adjusted here and not through
// SetCheck.
void CDirTreeCtrl::OnUserCheck(HTREEITEM item)
{
    if (!m_bLinkedChecks)
        return;
    if (GetCheck(item)) {
        if (++m_nChecked == 2)
            Tell(1);
        // Folders above are checked too, and SetCheck counts those that were not. A first click
        // two levels deep under unchecked folders takes the count from 1 to 2 to 3 and sends a
        // single message, at 2.
        for (HTREEITEM parent = item->parent(); parent; parent = parent->parent())
            SetCheck(parent, TRUE);
        return;
    }
    if (m_nChecked > 0) {
        --m_nChecked;
        if (m_nChecked <= 1)
            Tell(0);
    }
    // At a count of 0 nothing below can still be checked, so the walk is spared.
    if (m_nChecked > 0 && item->childCount() > 0)
        CheckBranch(item, FALSE);
}

// Checked items of a branch about to be removed leave the count.
void CDirTreeCtrl::UncountBranch(HTREEITEM item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        HTREEITEM child = item->child(i);
        UncountBranch(child);
        // The order of the tests matters: the count drops for a checked child whether checks are
        // linked or not, and the message goes out just when two become one.
        if (GetCheck(child) && m_nChecked > 0 && --m_nChecked == 1 && m_bLinkedChecks)
            Tell(0);
    }
}

void CDirTreeCtrl::OnItemExpanded(HTREEITEM item, bool expanded)
{
    ++m_nSetting;
    if (expanded) {
        // Must come before the deletion, since the check states vanish with the items.
        UncountBranch(item);
        qDeleteAll(item->takeChildren());
        --m_nSetting;
        // Opening a folder reads the disk again, so changes made since the last time appear.
        ListFolder(GetFullPath(item).ToQString(), item);
        ++m_nSetting;
        item->setData(0, kDirTreeKindRole, int(kListedFolder));
        --m_nSetting;
        // The new children take over the check of their folder; what they had one by one before
        // collapsing is not kept.
        if (GetCheck(item))
            CheckBranch(item, TRUE);
        return;
    }
    UncountBranch(item);
    qDeleteAll(item->takeChildren());
    --m_nSetting;
    // The placeholder keeps the expand arrow, so the folder can be opened again.
    AddItem(QString(), item);
    ++m_nSetting;
    item->setData(0, kDirTreeKindRole, int(kFolder));
    --m_nSetting;
}

void CDirTreeCtrl::SetShowFiles(BOOL bShowFiles)
{
    m_bShowFiles = bShowFiles;
    HTREEITEM top = GetRootItem();
    if (!top)
        return;
    {
        DirTreeBusy busy(Tree());
        SyncFiles(top);
    }
}

// Children before their parent: files go while hidden; listed folders get
// their files while shown.
void CDirTreeCtrl::SyncFiles(HTREEITEM item)
{
    // Runs backwards, because removing a child shifts the ones after it.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        HTREEITEM child = item->child(i);
        SyncFiles(child);
        if (!m_bShowFiles && child->data(0, kDirTreeKindRole).toInt() == kFile) {
            // A checked file leaves the count before it is deleted.
            if (GetCheck(child) && m_nChecked > 0) {
                --m_nChecked;
                if (m_bLinkedChecks && m_nChecked < 2)
                    Tell(0);
            }
            ++m_nSetting;
            delete item->takeChild(i);
            --m_nSetting;
        }
    }
    // Folders not opened yet are passed over; they get their files from ListFolder when they are
    // expanded.
    if (m_bShowFiles && item->data(0, kDirTreeKindRole).toInt() == kListedFolder)
        AddFiles(GetFullPath(item).ToQString(), item);
}

HTREEITEM CDirTreeCtrl::GetRootItem() const
{
    QTreeWidget* tree = Tree();
    return tree && tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
}

HTREEITEM CDirTreeCtrl::GetChildItem(HTREEITEM item) const
{
    // Null asks for the first top-level item, so a walk through the tree can start without one.
    if (!item)
        return GetRootItem();
    return item->childCount() > 0 ? item->child(0) : nullptr;
}

HTREEITEM CDirTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    if (HTREEITEM parent = item->parent()) {
        const int index = parent->indexOfChild(item);
        return index + 1 < parent->childCount() ? parent->child(index + 1) : nullptr;
    }
    // A top-level item has no parent to ask, so its position comes from the tree.
    QTreeWidget* tree = Tree();
    const int index = tree->indexOfTopLevelItem(item);
    return index + 1 < tree->topLevelItemCount() ? tree->topLevelItem(index + 1) : nullptr;
}

HTREEITEM CDirTreeCtrl::GetParentItem(HTREEITEM item) const { return item ? item->parent() : nullptr; }

HTREEITEM CDirTreeCtrl::GetSelectedItem() const
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return nullptr;
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

BOOL CDirTreeCtrl::SelectItem(HTREEITEM item)
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return FALSE;
    tree->setCurrentItem(item);
    return TRUE;
}

CString CDirTreeCtrl::GetItemText(HTREEITEM item) const
{
    return item ? CString::FromQString(item->text(0)) : CString();
}

// The value is the item's kind, not data of the caller's; a null item gives 0.
int CDirTreeCtrl::GetItemData(HTREEITEM item) const { return item ? item->data(0, kDirTreeKindRole).toInt() : 0; }

// A placeholder counts as a child, so a folder that has not been opened yet can answer yes.
BOOL CDirTreeCtrl::ItemHasChildren(HTREEITEM item) const { return item && item->childCount() > 0; }

BOOL CDirTreeCtrl::Expand(HTREEITEM item, BOOL bExpand)
{
    if (!item)
        return FALSE;
    // Has the same effect as the user's click: a change of state runs OnItemExpanded, which fills
    // or empties the item. Pointers to its children are invalid afterwards.
    item->setExpanded(bExpand);
    return TRUE;
}

int CDirTreeCtrl::GetCount() const
{
    QTreeWidget* tree = Tree();
    if (!tree)
        return 0;
    int count = 0;
    // Visits all levels and includes the placeholders, so the result can exceed the number of
    // named items.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}
