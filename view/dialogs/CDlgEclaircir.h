#pragma once
// The lighten dialog (685 "Éclaircir la couleur de remplissage"): a fill
// colour brought toward white by a percentage, given as a plain RGB value.
#include "platform/afx/AfxTypes.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgEclaircir : public CDialog {
public:
    static constexpr int IDD = IDD_LIGHTEN_FILL;
    static constexpr int IDC_PERCENT = 1301;

    CDlgEclaircir(COLORREF base, CWnd* pParent = nullptr) : CDialog(IDD, pParent), m_base(base) {}

    // base (palette-relative or plain) percent of the way to white, as plain RGB.
    static COLORREF Lighten(COLORREF base, int percent);
    COLORREF GetColor() const { return Lighten(m_base, m_nPercent); }

    int m_nPercent = 50;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    COLORREF m_base;
};
