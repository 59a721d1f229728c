#pragma once
// CDlgSigma: "Somme" (dialog 755), the range of table cells a sum field adds: "A partir de :" row and column,
// "Jusque : " row and column, each 0 to 255; a value outside keeps the dialog open with a message.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgSigma : public CDialog {
public:
    explicit CDlgSigma(CWnd* pParent = nullptr) : CDialog(IDD_SUM, pParent) {}

    // The four range values packed as the sum field's value.
    int GetPackedRange() const { return m_nPacked; }

    static constexpr int IDC_FROM_ROW = 1401, IDC_FROM_COLUMN = 1402, IDC_TO_ROW = 1403, IDC_TO_COLUMN = 1404;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int m_range[4] = {};
    int m_nPacked = 0;
};
