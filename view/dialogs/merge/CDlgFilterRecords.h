#pragma once
// The address book's record filter (dialog 2157): up to six conditions on
// its fields (not its record identifier), each value chosen among the
// field's values or typed; every value is quoted. OK requeries the source;
// a filter that matches nothing is refused and the former one kept.
#include "data/merge/MergeFilter.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CComboBox;
class CMergeDataSource;

class CDlgFilterRecords : public CDialog {
public:
    static constexpr int kRows = 6;
    static constexpr int IDC_FIELD = 1656, IDC_CRITERION = 1662, IDC_TEXT = 1668, IDC_LINK = 1674,
                         IDC_VALUE = 2762;

    explicit CDlgFilterRecords(CWnd* pParent = nullptr) : CDialog(IDD_ADDRESS_FILTER, pParent) {}

    CMergeDataSource* m_pSource = nullptr;
    CString m_strText[kRows]; // the "contient" texts

    // The conditions of the rows as the controls show them.
    MergeFilter BuildFilter();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFieldChanged(UINT nID);
    afx_msg void OnCriterionChanged(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Combo(int id) const;
    std::vector<CString> Fields() const; // the fields offered, entry k at k - 1
    void FillValues(int row);
    void ShowCriterion(int row);
    void EnableRows();
    // Shows the source's filter in the rows.
    void ReadFilter();
};
