#pragma once
// CDlgImportBackup: "Liste de répertoires et de fichier" (dialog 660): the
// folders and files a tree diagram (mode 0), a file list (mode 1) or an
// audio list (mode 2) shows, checked in a folder tree under a root folder.
// OK refills the target's entries; Cancel leaves them as they were.
#include "widgets/CDirTreeCtrl.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <vector>

constexpr UINT IDD_IMPORT_BACKUP = 660;

class CArborescenceDraw;

class CDlgImportBackup : public CDialog {
public:
    explicit CDlgImportBackup(CWnd* pParent = nullptr);
    // The object whose entries OK fills; its mode decides the dialog's.
    void SetTarget(CArborescenceDraw* pTarget);

    static constexpr int IDC_ROOT = 1694, IDC_BROWSE = 1695, IDC_FOLDERS_ONLY = 1696, IDC_FILES_AND_FOLDERS = 1697,
                         IDC_FILES_ONLY = 2728, IDC_FILTER_GROUP = 1698, IDC_FILTER = 1699, IDC_APPLY = 1751,
                         IDC_HIDE_EXT = 1700, IDC_SELECT_ALL = 1701, IDC_DESELECT_ALL = 1702, IDC_AUTHOR = 2566,
                         IDC_TITLE = 2567, IDC_DURATION = 2568, IDC_LOCATION = 2569, IDC_LEVEL_LABEL = 2592,
                         IDC_LEVEL = 720, IDC_LEVEL_SPIN = 2439, IDC_COLUMNS = 2004, IDC_TREE = 2006;
    enum Show { kFoldersOnly = 0, kFilesAndFolders = 1, kFilesOnly = 2 };

    int m_nMode = 1;
    int m_nShow = kFilesAndFolders;
    int m_bHideExtensions = FALSE;
    CString m_strRoot;
    CString m_strFilter;
    int m_bColumns = TRUE;
    UINT m_nLevel = 1;
    int m_bAuthor = TRUE, m_bTitle = TRUE, m_bDuration = TRUE, m_bLocation = TRUE;

    CDirTreeCtrl& Tree() { return m_tree; }
    // The audio columns checked, as CTableMP3's column bits.
    unsigned GetColumns() const;
    // The root proposed when none was used yet: a mounted optical disc,
    // else the home folder.
    static CString DefaultRoot();
    // What the next use starts from, kept until the program ends.
    static CString s_strLastRoot, s_strLastFilter;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void Refresh();
    void ShowItem(int id, bool show);
    void EnableItem(int id, bool enable);
    // Appends the checked item and its checked subtree to the target.
    void Collect(HTREEITEM item, int parent, int& counter);
    bool HasCheckedFile(HTREEITEM item) const;
    // The checked files among the item and the items shown below it, in
    // display order (a collapsed folder's items are not shown).
    void CollectShownFiles(HTREEITEM item, std::vector<CString>& paths) const;

    afx_msg void OnShowChoice();
    afx_msg void OnFilterLeft();
    afx_msg void OnRootLeft();
    afx_msg void OnBrowse();
    afx_msg void OnHideExtensions();
    afx_msg void OnColumns();
    afx_msg void OnSelectAll();
    afx_msg void OnDeselectAll();
    afx_msg LRESULT OnTreeChanged(WPARAM wParam, LPARAM lParam);

    CArborescenceDraw* m_pTarget = nullptr;
    CDirTreeCtrl m_tree;
    CSpinButtonCtrl m_levelSpin;

    DECLARE_MESSAGE_MAP()
};
