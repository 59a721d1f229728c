#pragma once
// The filter-and-sort sheet of a merge source: a filter page of up to six
// condition rows (581), the manual record choice (618) and a sort page of up
// to three keys (582). The pages edit the source's MergeFilter as rows and
// keys; the clauses they hand back are its rendering, so no typed value
// reaches a statement as text.
#include "data/merge/MergeFilter.h"
#include "platform/win/CPropertyPage.h"
#include "platform/win/CPropertySheet.h"
#include "resources/DialogIds.h"

#include <initializer_list>

class CChooseRecords;
class CComboBox;
class CMergeDataSource;
class CDlgPropQueryRecords;

// The source's field names, in its order.
std::vector<CString> MergeFieldNames(const CMergeDataSource& source);
// Appends the texts of string ids to a list.
void AddStringTexts(CComboBox* combo, std::initializer_list<UINT> ids);

class CDlgPropPageFilterRecords : public CPropertyPage {
public:
    static constexpr int kRows = 6;
    static constexpr int IDC_FIELD = 1656, IDC_CRITERION = 1662, IDC_VALUE = 1668, IDC_LINK = 1674;

    CDlgPropPageFilterRecords() : CPropertyPage(IDD_FILTER_RECORDS_PAGE) {}

    // The rows as read from the controls: field name (empty for a row not in
    // use), criterion index, comparison text, and the link before each row
    // (0 "Et", 1 "Ou"; row 0's is unused).
    CString m_strField[kRows];
    int m_nCriterion[kRows] = {};
    CString m_strValue[kRows];
    int m_nLink[kRows] = {};

    // The rows up to the first one without a field as conditions. False, the
    // user told which row (in refusedRow), when a value for a field without
    // quotes does not read as a number.
    bool BuildFilter(MergeFilter& filter, int* refusedRow = nullptr) const;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnOK() override;

protected:
    afx_msg void OnFieldChanged(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CDlgPropQueryRecords* Sheet() const;
    CComboBox* Combo(int id) const;
    void ReadControls();
    // Enables each row as far as the rows before it allow.
    void EnableRows();
};

class CDlgPropPageSortRecords : public CPropertyPage {
public:
    static constexpr int kKeys = 3;
    static constexpr int IDC_KEY = 1679, IDC_ASCENDING = 1682; // descending: IDC_ASCENDING + 2k + 1

    CDlgPropPageSortRecords() : CPropertyPage(IDD_SORT_RECORDS_PAGE) {}

    CString m_strKey[kKeys];
    int m_nOrder[kKeys] = {}; // 0 ascending, 1 descending

    // The keys up to the first empty one.
    MergeFilter BuildSort() const;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnOK() override;

protected:
    afx_msg void OnKeyChanged(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CDlgPropQueryRecords* Sheet() const;
    CComboBox* Combo(int id) const;
    void ReadControls();
    void ShowKeys();
};

class CDlgPropQueryRecords : public CPropertySheet {
public:
    CDlgPropQueryRecords(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CDlgPropQueryRecords() override;

    // Requeries the source with the filter clause followed by the sort
    // clause, and refills the choice page.
    void Apply();

    CDlgPropPageFilterRecords* m_pFilterPage;
    CDlgPropPageSortRecords* m_pSortPage;
    CChooseRecords* m_pChoosePage;
    CMergeDataSource* m_pSource = nullptr;
    CString m_strFilter;
    CString m_strSort;
};
