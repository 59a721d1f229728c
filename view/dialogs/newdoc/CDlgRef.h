#pragma once
// The references dialog (745 "Références Pavonel"): the catalogue products
// of one page size by manufacturer's reference, found by typing one too,
// with the chosen product's label grid over white paper.
#include "view/dialogs/CDIBCtrl.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListCtrl.h"
#include "resources/DialogIds.h"

class CInterfaceBD;

class CDlgRef : public CDialog {
public:
    static constexpr int IDC_REFERENCE = 1972, IDC_PREVIEW = 2024, IDC_LIST = 1977;

    explicit CDlgRef(CWnd* pParent = nullptr) : CDialog(IDD_REFERENCES, pParent) {}

    // Selects the product's row; FALSE when the list does not hold it.
    BOOL SelectProduct(int productId);

    int m_nPageWidth = 0; // the size listed, document units
    int m_nPageHeight = 0;
    CString m_strReference;
    int m_nProductId = 0; // the chosen product; 0 none

    const CDIBCtrl& Preview() const { return m_preview; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void FillReferenceList();
    afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemDoubleClicked(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnReferenceChanged();

    CListCtrl m_list;
    CDIBCtrl m_preview;
    CInterfaceBD* m_pCatalogue = nullptr;

    DECLARE_MESSAGE_MAP()
};
