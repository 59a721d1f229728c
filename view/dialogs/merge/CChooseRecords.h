#pragma once
// The manual record choice (page 618 of the filter-and-sort sheet): one
// line per record of the source's current record set, the selected records
// highlighted; the sheet's OK writes the highlight into the source's
// selection.
#include "platform/win/CPropertyPage.h"
#include "resources/DialogIds.h"

class CListBox;
class CMergeDataSource;

class CChooseRecords : public CPropertyPage {
public:
    static constexpr int IDC_RECORDS = 1846, IDC_FIELD = 1881, IDC_TEXT = 1882, IDC_SEARCH = 1883,
                         IDC_SELECT_ALL = 1884;

    CChooseRecords() : CPropertyPage(IDD_CHOOSE_RECORDS) {}

    // Refills the list from the source (nothing while the page has no
    // window); the source is left on its last record, and the next search
    // starts at record 1.
    void Fill();

    CString m_strSearch;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnSearch();
    afx_msg void OnSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    CMergeDataSource* Source() const;
    CListBox* List() const;
    bool m_bSearchFromStart = false;
};
