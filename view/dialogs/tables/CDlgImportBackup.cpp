/*
 * Lets the user check folders and files in a tree and, on OK, turns the checked items into the
 * target's entries. SetTarget has to come before DoModal, since the mode it copies decides which
 * controls are shown and how OK collects. A new root or filter goes through Refresh, which reloads
 * the tree, while the tree reports its own changes to OnTreeChanged. OnOK walks the tree with
 * Collect in modes 0 and 1 and with CollectShownFiles in mode 2, then keeps the root and filter in
 * statics for the next dialog.
 */
#include "view/dialogs/tables/CDlgImportBackup.h"

#include "widgets/ControlMessages.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/FolderBrowser.h"
#include "platform/win/MountedVolumes.h"
#include "tables/CArborescenceDraw.h"
#include "tables/CTableMP3.h"
#include "resources/StringIds.h"

#include <QDir>
#include <QGridLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

BEGIN_MESSAGE_MAP(CDlgImportBackup, CDialog)
    ON_BN_CLICKED(CDlgImportBackup::IDC_FOLDERS_ONLY, OnShowChoice)
    ON_BN_CLICKED(CDlgImportBackup::IDC_FILES_AND_FOLDERS, OnShowChoice)
    ON_BN_CLICKED(CDlgImportBackup::IDC_FILES_ONLY, OnShowChoice)
    ON_EN_KILLFOCUS(CDlgImportBackup::IDC_FILTER, OnFilterLeft)
    ON_EN_KILLFOCUS(CDlgImportBackup::IDC_ROOT, OnRootLeft)
    ON_BN_CLICKED(CDlgImportBackup::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CDlgImportBackup::IDC_HIDE_EXT, OnHideExtensions)
    ON_BN_CLICKED(CDlgImportBackup::IDC_COLUMNS, OnColumns)
    ON_BN_CLICKED(CDlgImportBackup::IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(CDlgImportBackup::IDC_DESELECT_ALL, OnDeselectAll)
    ON_MESSAGE(WM_CONTROLCHANGED, OnTreeChanged)
END_MESSAGE_MAP()

CString CDlgImportBackup::s_strLastRoot;
CString CDlgImportBackup::s_strLastFilter;

namespace {

constexpr int kImportTreeHolder = 2005;

const bool registeredImportBackup = CDialogTemplate::Register(IDD_IMPORT_BACKUP, [](CDialogTemplate& t) {
    using D = CDlgImportBackup;
    t.SetCaption("Liste de répertoires et de fichier");
    auto* grid = new QGridLayout;
    auto* rootRow = new QHBoxLayout;
    rootRow->addWidget(t.Edit(D::IDC_ROOT), 1);
    // The tool buttons never take Return from OK, even while focused (the
    // dialog opens with the focus on "...").
    const auto tool = [&t](int id, const char* text) {
        QPushButton* button = t.Button(id, text);
        button->setAutoDefault(false);
        return button;
    };
    rootRow->addWidget(tool(D::IDC_BROWSE, "..."));
    grid->addLayout(rootRow, 0, 0);
    // The folder tree is made by the dialog inside this frame.
    QWidget* holder = t.Static(kImportTreeHolder, "");
    t.SetSizeDU(holder, 170, 160);
    // The size just set becomes the minimum and the maximum is lifted, so the tree can grow with
    // the dialog.
    holder->setMinimumSize(holder->size());
    holder->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    grid->addWidget(holder, 1, 0, 3, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(t.RadioButton(D::IDC_FOLDERS_ONLY, "&Répertoires seuls", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    side->addWidget(t.RadioButton(D::IDC_FILES_AND_FOLDERS, "&Fichiers et répertoires"));
    side->addWidget(t.RadioButton(D::IDC_FILES_ONLY, "Fichiers seuls"));
    auto* filterBox = t.GroupBox(D::IDC_FILTER_GROUP, "Fichiers dont le nom contient");
    auto* filterRow = new QHBoxLayout(filterBox);
    filterRow->addWidget(t.Edit(D::IDC_FILTER), 1);
    filterRow->addWidget(tool(D::IDC_APPLY, "&Appliquer"));
    side->addWidget(filterBox);
    side->addWidget(t.CheckBox(D::IDC_HIDE_EXT, "Cacher les extensions"));
    side->addWidget(tool(D::IDC_SELECT_ALL, "&Sélectionner tout"));
    side->addWidget(tool(D::IDC_DESELECT_ALL, "&Désélectionner tout"));
    side->addWidget(t.CheckBox(D::IDC_AUTHOR, "Auteur"));
    side->addWidget(t.CheckBox(D::IDC_TITLE, "Titre"));
    side->addWidget(t.CheckBox(D::IDC_DURATION, "Durée"));
    side->addWidget(t.CheckBox(D::IDC_LOCATION, "Emplacement"));
    QWidget* columns = t.CheckBox(D::IDC_COLUMNS, "&Nombre de colonnes:");
    // Hidden but still created, because DoDataExchange exchanges this box with m_bColumns.
    columns->hide();
    side->addWidget(columns);
    QWidget* levelLabel = t.Static(D::IDC_LEVEL_LABEL, "Montrer à partir du niveau :");
    // Starts hidden; OnInitDialog shows it in mode 1.
    levelLabel->hide();
    side->addWidget(levelLabel);
    auto* levelRow = new QHBoxLayout;
    QLineEdit* level = t.Edit(D::IDC_LEVEL, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(level, 30, 12);
    levelRow->addWidget(level);
    levelRow->addWidget(t.UpDown(D::IDC_LEVEL_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY));
    levelRow->addStretch();
    side->addLayout(levelRow);
    side->addStretch();
    grid->addLayout(side, 1, 1);
    grid->addLayout(t.OkCancelRow(), 4, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

CDlgImportBackup::CDlgImportBackup(CWnd* pParent) : CDialog(IDD_IMPORT_BACKUP, pParent) {}

// A null target leaves m_nMode as it was, and OnOK then collects nothing.
void CDlgImportBackup::SetTarget(CArborescenceDraw* pTarget)
{
    m_pTarget = pTarget;
    if (pTarget)
        m_nMode = pTarget->GetMode();
}

CString CDlgImportBackup::DefaultRoot()
{
    CString root;
    // The loop does not stop at the first match: with several optical discs mounted, the last one
    // listed is proposed.
    for (const MountedVolume& volume : GetMountedVolumes())
        if (volume.type == DRIVE_CDROM)
            root = volume.root;
    if (root.IsEmpty())
        root = CString::FromQString(QDir::homePath());
    return root;
}

void CDlgImportBackup::ShowItem(int id, bool show)
{
    if (CWnd* pItem = GetDlgItem(id))
        pItem->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgImportBackup::EnableItem(int id, bool enable)
{
    if (CWnd* pItem = GetDlgItem(id))
        pItem->EnableWindow(enable);
}

BOOL CDlgImportBackup::OnInitDialog()
{
    // The root must be set before the base call, which writes the members into the controls
    // through DoDataExchange.
    m_strRoot = s_strLastRoot.IsEmpty() ? DefaultRoot() : s_strLastRoot;
    CDialog::OnInitDialog();
    if (CWnd* pHolder = GetDlgItem(kImportTreeHolder)) {
        if (m_tree.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 10, 10), this, IDC_TREE)) {
            auto* box = new QVBoxLayout(pHolder->m_hWnd);
            box->setContentsMargins(0, 0, 0, 0);
            box->addWidget(m_tree.m_hWnd);
        }
    }
    m_levelSpin.SubclassDlgItem(IDC_LEVEL_SPIN, this);
    m_levelSpin.SetBuddy(GetDlgItem(IDC_LEVEL));
    // The same limits, 1 to 9, are checked again in DoDataExchange, since a typed value does not
    // pass through the spin.
    if (m_nMode != 2) {
        m_levelSpin.SetRange32(1, 9);
        m_levelSpin.SetPos(1);
    }
    if (CWnd* pBrowse = GetDlgItem(IDC_BROWSE))
        GotoDlgCtrl(pBrowse);
    m_tree.m_bLinkedChecks = m_nMode != 2;
    if (m_nMode != 2) {
        ShowItem(IDC_FILES_ONLY, m_nMode == 1);
        SetDlgItemText(IDC_FILTER, s_strLastFilter);
        ShowItem(IDC_LEVEL_LABEL, m_nMode == 1);
        ShowItem(IDC_LEVEL, m_nMode == 1);
        ShowItem(IDC_LEVEL_SPIN, m_nMode == 1);
    } else {
        SetDlgItemText(IDC_FILTER, ".mp3");
        for (int id : {IDC_FOLDERS_ONLY, IDC_FILES_AND_FOLDERS, IDC_FILES_ONLY, IDC_LEVEL, IDC_LEVEL_SPIN})
            ShowItem(id, false);
    }
    // The four audio columns belong to mode 2; GetColumns turns them into bits when OK collects.
    for (int id : {IDC_AUTHOR, IDC_TITLE, IDC_DURATION, IDC_LOCATION})
        ShowItem(id, m_nMode == 2);
    Refresh();
    // FALSE tells the dialog manager that the focus was already placed, here on the browse button;
    // TRUE would move it to the first control.
    return FALSE;
}

void CDlgImportBackup::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FOLDERS_ONLY, m_nShow);
    DDX_Check(pDX, IDC_HIDE_EXT, m_bHideExtensions);
    DDX_Text(pDX, IDC_ROOT, m_strRoot);
    DDX_Check(pDX, IDC_COLUMNS, m_bColumns);
    // The level is written to its edit in every mode, but read back and checked in mode 1 alone.
    // In the other modes the edit is hidden, and a refused value there would block OK with nothing
    // for the user to correct.
    if (m_nMode == 1 || !pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_LEVEL, m_nLevel);
        if (pDX->m_bSaveAndValidate)
            DDV_MinMaxUInt(pDX, m_nLevel, 1, 9);
    }
    DDX_Check(pDX, IDC_AUTHOR, m_bAuthor);
    DDX_Check(pDX, IDC_TITLE, m_bTitle);
    DDX_Check(pDX, IDC_DURATION, m_bDuration);
    DDX_Check(pDX, IDC_LOCATION, m_bLocation);
}

// Reloads the tree from m_strRoot, the filter edit and m_nShow. The filter is read from its
// control here, but the root and the choice come from the members, so a handler must bring those
// up to date first.
void CDlgImportBackup::Refresh()
{
    GetDlgItemText(IDC_FILTER, m_strFilter);
    const bool files = m_nShow != kFoldersOnly;
    for (int id : {IDC_FILTER_GROUP, IDC_FILTER, IDC_APPLY, IDC_HIDE_EXT})
        EnableItem(id, files);
    // The tree enables OK once something is checked.
    EnableItem(IDOK, m_nMode == 2);
    m_tree.DisplayTree(m_strRoot, m_strFilter, files);
}

// Hands the choice to the tree already displayed instead of going through Refresh, so the root and
// filter are not applied anew. The filter controls make sense when files are shown, the level
// controls when folders are.
void CDlgImportBackup::OnShowChoice()
{
    UpdateData(TRUE);
    const bool files = m_nShow != kFoldersOnly;
    m_tree.SetShowFiles(files);
    for (int id : {IDC_FILTER_GROUP, IDC_FILTER, IDC_APPLY, IDC_HIDE_EXT})
        EnableItem(id, files);
    for (int id : {IDC_LEVEL_LABEL, IDC_LEVEL, IDC_LEVEL_SPIN})
        EnableItem(id, m_nShow != kFilesOnly);
}

void CDlgImportBackup::OnFilterLeft()
{
    UpdateData(TRUE);
    Refresh();
}

void CDlgImportBackup::OnRootLeft()
{
    // Brings m_strRoot up to date before Refresh uses it. An emptied edit falls back to the
    // default root, which is also written back so that the edit and the tree agree.
    UpdateData(TRUE);
    if (m_strRoot.IsEmpty()) {
        m_strRoot = DefaultRoot();
        SetDlgItemText(IDC_ROOT, m_strRoot);
    }
    Refresh();
}

void CDlgImportBackup::OnBrowse()
{
    // The browser starts from the current root. An empty result leaves the root, the edit and the
    // tree untouched.
    CString folder = m_strRoot;
    BrowseForFolder(folder, this, 0);
    if (folder.IsEmpty())
        return;
    m_strRoot = folder;
    SetDlgItemText(IDC_ROOT, m_strRoot);
    Refresh();
}

void CDlgImportBackup::OnHideExtensions() { UpdateData(TRUE); }

void CDlgImportBackup::OnColumns()
{
    UpdateData(TRUE);
    EnableItem(IDC_LEVEL, m_bColumns);
    EnableItem(IDC_LEVEL_SPIN, m_bColumns);
}

void CDlgImportBackup::OnSelectAll()
{
    // CheckSelectedBranch works on the selected item, so the root is selected first to reach the
    // whole tree. The user's own selection moves to the root as a result. Here 2 is the state for
    // checking, and OnDeselectAll passes 1.
    m_tree.SelectItem(m_tree.GetRootItem());
    m_tree.CheckSelectedBranch(2);
}

void CDlgImportBackup::OnDeselectAll()
{
    m_tree.SelectItem(m_tree.GetRootItem());
    m_tree.CheckSelectedBranch(1);
}

// Outside mode 2, OK follows the tree: a nonzero wParam enables it and zero disables it. In mode 2
// it stays enabled, as Refresh set it.
LRESULT CDlgImportBackup::OnTreeChanged(WPARAM wParam, LPARAM)
{
    if (m_nMode != 2)
        EnableItem(IDOK, wParam != 0);
    return 1;
}

// A checked folder is searched through its checked children only.
bool CDlgImportBackup::HasCheckedFile(HTREEITEM item) const
{
    // Looks at the children and never at the item itself, which is why OnOK tests the root's own
    // check separately. An unchecked folder ends the search in its branch, matching the way
    // Collect skips it.
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child)) {
        if (!m_tree.GetCheck(child))
            continue;
        if (m_tree.GetItemData(child) == CDirTreeCtrl::kFile || HasCheckedFile(child))
            return true;
    }
    return false;
}

unsigned CDlgImportBackup::GetColumns() const
{
    return (m_bAuthor ? CTableMP3::kAuthor : 0u) | (m_bTitle ? CTableMP3::kTitle : 0u) |
           (m_bDuration ? CTableMP3::kDuration : 0u) | (m_bLocation ? CTableMP3::kLocation : 0u);
}

void CDlgImportBackup::CollectShownFiles(HTREEITEM item, std::vector<CString>& paths) const
{
    // Covers the item and the siblings after it, so the first call with the root walks the whole
    // display. An expanded folder is entered even when it is not checked itself; a checked file
    // inside a collapsed folder is left out.
    for (; item; item = m_tree.GetNextSiblingItem(item)) {
        if (m_tree.GetCheck(item) && m_tree.GetItemData(item) == CDirTreeCtrl::kFile)
            paths.push_back(m_tree.GetFullPath(item));
        if (item->isExpanded())
            CollectShownFiles(m_tree.GetChildItem(item), paths);
    }
}

// Numbers the entries in display order, parents before children, with counter shared by the whole
// recursion. A root holding folder A with file f, then folder B, all checked, gives root 1 (parent
// 0), A 2 (parent 1), f 3 (parent 2) and B 4 (parent 1). An unchecked item drops its whole
// subtree. The target must not be null, which OnOK makes sure of.
void CDlgImportBackup::Collect(HTREEITEM item, int parent, int& counter)
{
    if (!item || !m_tree.GetCheck(item))
        return;
    const int kind = m_tree.GetItemData(item);
    // A placeholder is no real folder or file, so it leaves before the counter moves and the
    // numbers stay without gaps.
    if (kind == CDirTreeCtrl::kPlaceholder)
        return;
    SBranche entry;
    entry.m_nNumber = ++counter;
    entry.m_nParent = parent;
    entry.m_nKind = kind;
    entry.m_strName = m_tree.GetItemText(item);
    // Mode 0 stores the full name and hands the choice to SetHideExtensions in OnOK instead.
    if (m_nMode == 1 && m_bHideExtensions) {
        const int dot = entry.m_strName.Find('.');
        if (dot >= 0)
            entry.m_strName = entry.m_strName.Left(dot);
    }
    // The mark goes on folders as well as files: in this mode folders are still added, which keeps
    // each parent number pointing at an existing entry.
    if (m_nShow == kFilesOnly)
        entry.m_strName = CString("?") + entry.m_strName;
    m_pTarget->AddBranch(entry);
    // Children need this entry's own number; counter cannot serve, as each recursive call moves it
    // on.
    const int id = entry.m_nNumber;
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
        Collect(child, id, counter);
}

void CDlgImportBackup::OnOK()
{
    // A value refused by DoDataExchange keeps the dialog open with the target unchanged.
    if (!UpdateData(TRUE))
        return;
    if (m_pTarget && m_nMode != 2) {
        CWaitCursor wait;
        HTREEITEM root = m_tree.GetRootItem();
        // Tested before ClearBranches, so that a refusal leaves the target's earlier entries in
        // place. The root's own check counts too, since Collect stops at once on an unchecked
        // root.
        if (m_nShow == kFilesOnly && !(m_tree.GetCheck(root) && HasCheckedFile(root))) {
            AfxMessageBox(IDS_NO_FILE_SELECTED, MB_ICONEXCLAMATION);
            return;
        }
        m_pTarget->ClearBranches();
        // The counter starts at 0 so that the root becomes number 1, leaving 0 free to mean no
        // parent.
        int counter = 0;
        Collect(root, 0, counter);
        if (m_nMode == 0) {
            m_pTarget->SetHideExtensions(m_bHideExtensions);
            m_pTarget->Rebuild();
        }
    } else if (m_pTarget) {
        CWaitCursor wait;
        m_pTarget->ClearBranches();
        // Mode 2 takes a flat list of paths rather than numbered entries, and this needs a target
        // that really is a CTableMP3. For another type the entries are cleared and nothing is
        // collected.
        if (auto* pCollector = dynamic_cast<CTableMP3*>(m_pTarget)) {
            std::vector<CString> paths;
            CollectShownFiles(m_tree.GetRootItem(), paths);
            pCollector->Collect(paths, m_strRoot, m_bHideExtensions, GetColumns());
        }
    }
    // Reached once the checks above have passed, so Cancel or a refused OK does not change what
    // the next dialog starts from.
    s_strLastRoot = m_strRoot;
    GetDlgItemText(IDC_FILTER, s_strLastFilter);
    CDialog::OnOK();
}
