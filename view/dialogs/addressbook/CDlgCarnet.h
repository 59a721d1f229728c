#pragma once
// CDlgCarnet (dialog 770): picks an e-mail's recipients from the address
// book into three lists, To, copy and blind copy. Contacts can be added,
// edited, filtered and sorted from here too.
#include "platform/win/CDialog.h"
#include "platform/win/CListCtrl.h"
#include "resources/DialogIds.h"

#include <memory>

class CMergeDataSource;
class QListWidget;

class CDlgCarnet : public CDialog {
public:
    static constexpr int IDC_EDIT = 2697, IDC_ADD = 2739, IDC_FILTER = 2737, IDC_UNFILTERED = 2748, IDC_LIST = 2738,
                         IDC_TO = 2741, IDC_CC = 2742, IDC_BCC = 2743, IDC_ADD_TO = 2744, IDC_ADD_CC = 2734,
                         IDC_ADD_BCC = 2735, IDC_SELECT_ALL = 1884;

    explicit CDlgCarnet(CWnd* pParent = nullptr);
    ~CDlgCarnet() override;

    void SetRecipients(const CString& to, const CString& cc, const CString& bcc);
    void GetRecipients(CString& to, CString& cc, CString& bcc) const;

    CString m_strTo, m_strCc, m_strBcc;
    // The book's file; the application-data folder's by default (tests).
    CString m_strPath;
    std::unique_ptr<CMergeDataSource> m_pSource;
    CListCtrl m_list;

    void FillList();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddTo();
    afx_msg void OnAddCc();
    afx_msg void OnAddBcc();
    afx_msg void OnSelectAll();
    afx_msg void OnEdit();
    afx_msg void OnAdd();
    afx_msg void OnFilter();
    afx_msg void OnUnfiltered();
    DECLARE_MESSAGE_MAP()

private:
    QListWidget* Box(int id) const;
    void AddSelectedTo(int id);
    void ShowEditButton();
    void RunContact(int mode, int id);
};
