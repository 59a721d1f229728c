#pragma once
// The paragraph label dialogs, opened by the labels' own CIndent::Edit:
// CDlgPucesAttr "Puces" (dialog 1546) for a bullet, CDlgListeNumAttr
// "Liste numérotée" (dialog 1547) for a number. Each offers six ready-made
// settings as picture buttons, a colour swatch and the label's indent in
// the user's unit; they copy from the label and write back on OK.
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CEditFloat.h"
#include "widgets/CSpinCtrlFloat.h"
#include "widgets/CSymbolCtrl.h"
#include "view/dialogs/symbols/CWndTextSymbols.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"

class CBulletIndent;
class CNumberIndent;

constexpr UINT IDD_BULLET_ATTR = 1546, IDD_NUMBER_ATTR = 1547;

class CDlgPucesAttr : public CDialog, public CBulletSymbolTarget {
    DECLARE_DYNAMIC(CDlgPucesAttr)
public:
    static constexpr int IDC_FIRST_PRESET = 545, IDC_SYMBOL = 467, IDC_DEFINE = 458, IDC_SIZE = 488,
                         IDC_COLOR = 464, IDC_INDENT = 491, IDC_SPIN_INDENT = 2712, IDC_UNIT = 492;

    explicit CDlgPucesAttr(CWnd* pParent = nullptr);

    void SetFromLabel(const CBulletIndent& label);
    void ApplyToLabel(CBulletIndent& label) const;
    // The symbol chosen in the text-symbols dialog.
    void SetSymbol(BYTE charSet, const CString& face, BYTE ch);
    void SetBulletSymbol(BYTE charSet, const CString& face, BYTE ch) override { SetSymbol(charSet, face, ch); }

    double m_indent = 0; // display units
    int m_size = 0;      // 0 "Auto", else points
    COLORREF m_color = 0;
    CString m_face;
    BYTE m_charSet = 0;
    BYTE m_ch = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPreset(UINT nID);
    afx_msg void OnSizeChange();
    afx_msg void OnDefine();
    void ShowSymbol();

    CSymbolCtrl m_preview;
    CButtonColor2 m_swatch;
    CEditFloat m_editIndent;
    CSpinCtrlFloat m_spinIndent;
    double m_dFactor = 0.01;

    DECLARE_MESSAGE_MAP()
};

class CDlgListeNumAttr : public CDialog {
    DECLARE_DYNAMIC(CDlgListeNumAttr)
public:
    static constexpr int IDC_FIRST_PRESET = 497, IDC_FORMAT = 510, IDC_AUTO = 539, IDC_DEFINE = 509,
                         IDC_COLOR = 464, IDC_START = 505, IDC_SPIN_START = 2711, IDC_PREFIX = 543,
                         IDC_SUFFIX = 544, IDC_INDENT = 504, IDC_SPIN_INDENT = 2712, IDC_UNIT = 503;

    explicit CDlgListeNumAttr(CWnd* pParent = nullptr);

    void SetFromLabel(const CNumberIndent& label);
    void ApplyToLabel(CNumberIndent& label) const;

    double m_indent = 0; // display units
    int m_style = 1, m_prefix = 0, m_suffix = 0;
    LOGFONT m_logFont{};
    COLORREF m_color = 0;
    int m_start = 1;
    int m_bAuto = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPreset(UINT nID);
    afx_msg void OnComboChange();
    afx_msg void OnAuto();
    afx_msg void OnDefine();

    CButtonColor2 m_swatch;
    CEditFloat m_editIndent;
    CSpinCtrlFloat m_spinIndent;
    CSpinButtonCtrl m_spinStart;
    double m_dFactor = 0.01;
    BOOL m_bInitialised = FALSE;

    DECLARE_MESSAGE_MAP()
};
