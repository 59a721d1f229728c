#pragma once
// CDlgGestionCarnet (dialog 774): the address book's manager. Lists the
// contacts, adds and removes fields, adds, edits and deletes contacts, sets
// one field on many contacts, filters, sorts by a column and exports the
// book. Every change is written at once.
#include "platform/win/CDialog.h"
#include "platform/win/CListCtrl.h"
#include "resources/DialogIds.h"

#include <memory>

class CComboBox;
class CMergeDataSource;

class CDlgGestionCarnet : public CDialog {
public:
    static constexpr int IDC_FILTER = 2737, IDC_UNFILTERED = 2748, IDC_LIST = 2738, IDC_FIELD = 1896,
                         IDC_VALUE = 2417, IDC_SET_VALUE = 2760, IDC_ADD_FIELD = 2751, IDC_DROP_FIELD = 2752,
                         IDC_ADD = 2739, IDC_DELETE = 2503, IDC_EDIT = 2697, IDC_EXPORT = 2756, IDC_IMPORT = 2758;

    explicit CDlgGestionCarnet(CWnd* pParent = nullptr);
    ~CDlgGestionCarnet() override;

    // The book's file; the application-data folder's by default (tests).
    CString m_strPath;
    std::unique_ptr<CMergeDataSource> m_pSource;
    CListCtrl m_list;

    void FillList();
    void UpdateButtons();
    void UpdateCommonValue();
    // The CSV export to path (no extension) with a separator.
    bool ExportCsvTo(const CString& path, const CString& separator);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFieldChanged();
    afx_msg void OnAddField();
    afx_msg void OnDropField();
    afx_msg void OnSetValue();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnDelete();
    afx_msg void OnFilter();
    afx_msg void OnUnfiltered();
    afx_msg void OnExport();
    afx_msg void OnImport();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Fields() const;
    int CurrentField() const; // combo entry + 1
    void ShowWhenFilled(bool filled);
    void RunContact(int mode, int id);
};

// Command 33397: the manager, with the views' repainting held while it runs.
void RunAddressBookManager(CWnd* pParent);
