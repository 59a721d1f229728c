#pragma once
// CDlgContact (dialog 775): adds contacts to the address book or edits them
// one after the other. One row per field after "Id": the template's name and
// e-mail rows, then a row made at run time for every user field, the dialog
// growing by one row pitch for each.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <vector>

class CListCtrl;
class CMergeDataSource;
class QLabel;
class QLineEdit;

class CDlgContact : public CDialog {
public:
    static constexpr int IDC_NAME = 1994, IDC_EMAIL = 2704, IDC_NAME_LABEL = 1966, IDC_EMAIL_LABEL = 2759,
                         IDC_FRAME = 1886, IDC_SAVE_NEXT = 1690;

    explicit CDlgContact(CWnd* pParent = nullptr) : CDialog(IDD_CONTACT, pParent) {}

    int m_nMode = 1; // 1 new contact, 0 edit
    CMergeDataSource* m_pSource = nullptr;
    std::vector<QLineEdit*> m_edits; // field i at i - 1
    std::vector<QLabel*> m_labels;
    int m_nId = -1;
    int m_bSaved = 0; // a row was written

    // Validates and writes the edits' texts: true when written.
    bool Save();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSaveNext();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRecord();
    bool IsLastRecord() const;
};

// Shared by the manager and the picker, whose lists show Name and e-Mail with the Id as each row's data.
namespace addressbook {
// The list filled with the source's current query.
void FillContactList(CListCtrl& list, CMergeDataSource& source);
// Runs the contact editor (mode 1 new, 0 edit of id); when it wrote a row, the source runs its query again under
// the same filter and true comes back.
bool RunContactEditor(CWnd* pParent, CMergeDataSource& source, int mode, int id);
} // namespace addressbook
