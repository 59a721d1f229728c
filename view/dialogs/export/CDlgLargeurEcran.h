#pragma once
// CDlgLargeurEcran: "Largeur de l'écran" (dialog 2158), asked before a page
// becomes HTML: the width in pixels the page's width maps to, whether left
// edges are kept as percentages of the sheet, and (mail only) text alone.
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgLargeurEcran : public CDialog {
public:
    static constexpr int IDC_WIDTH = 720, IDC_SPIN = 2439, IDC_PIXELS = 2391, IDC_KEEP_RELATIVE = 337,
                         IDC_TEXT_ONLY = 496;

    explicit CDlgLargeurEcran(CWnd* pParent = nullptr) : CDialog(IDD_SCREEN_WIDTH, pParent) {}

    int m_bMail = 0;  // set by the caller: "Texte uniquement" is offered only for a mail
    int m_nWidth = 800;
    int m_bKeepRelative = 0;
    int m_bTextOnly = 0;

    // The flags the objects' HTML takes: text only x 2 + keep relative.
    int ExportFlags() const { return m_bTextOnly * 2 + m_bKeepRelative; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTextOnly();

private:
    void EnableLayoutControls();
    CSpinButtonCtrl m_spin;
    DECLARE_MESSAGE_MAP()
};
