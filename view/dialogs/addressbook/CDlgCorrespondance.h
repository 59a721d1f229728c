#pragma once
// CDlgCorrespondance (dialog 776): the address-book import. For every field
// of the book after "Id" the user composes a text of literal text and
// "{field}" tokens of the import source; OK inserts one contact per record
// of the import source, all or none.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <memory>
#include <vector>

class CMergeDataSource;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgCorrespondance : public CDialog {
public:
    static constexpr int IDC_NAME = 1994, IDC_EMAIL = 2704, IDC_NAME_LABEL = 1966, IDC_EMAIL_LABEL = 2759,
                         IDC_FIELDS = 1961, IDC_ARROW_FIRST = 1910, IDC_ARROW_LAST = 1965;

    explicit CDlgCorrespondance(CWnd* pParent = nullptr);
    ~CDlgCorrespondance() override;

    // Opens the import source on a table of a data file: false (the source
    // having said why) when it cannot be read; the dialog is not shown then.
    BOOL SetUp(CMergeDataSource* pBook, const CString& path, const CString& table, const CString& connect);

    CMergeDataSource* m_pBook = nullptr;
    std::unique_ptr<CMergeDataSource> m_pImport;
    std::vector<QLineEdit*> m_edits; // book field i at i - 1
    std::vector<QLabel*> m_labels;
    std::vector<QPushButton*> m_arrows;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnArrow(UINT nID);
    DECLARE_MESSAGE_MAP()
};
