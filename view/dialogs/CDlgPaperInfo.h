#pragma once
// The paper information dialog (2097 "À propos de ce papier"): a catalogue
// product's print type, motif, sheet references and element size, with its
// paper picture and label grid.
#include "view/dialogs/CDIBCtrl.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CInterfaceBD;

class CDlgPaperInfo : public CDialog {
public:
    static constexpr int IDC_PICTURE = 1848, IDC_DESCRIPTION = 1841;
    static constexpr int kMaxReferences = 10;

    explicit CDlgPaperInfo(CInterfaceBD* pCatalogue) : CDialog(IDD_PAPER_INFO, nullptr), m_pCatalogue(pCatalogue) {}

    // The description of a product; empty when the catalogue does not know it.
    static CString Describe(CInterfaceBD* pCatalogue, int productId);

    int m_nProductId = -1;
    CString m_strDescription;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CInterfaceBD* m_pCatalogue;
    CDIBCtrl m_picture;

public:
    const CDIBCtrl& Picture() const { return m_picture; }
};
