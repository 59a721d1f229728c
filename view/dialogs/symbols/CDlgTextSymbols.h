#pragma once
// The text-symbols dialog (285), modal: the fonts of the font list in combo
// box 531, their characters 32 to 255 in the grid over the placeholder 532,
// the selected code as "Alt+0065" and the character magnified in box 1886.
// "&Insérer" (or a double click in the grid) puts the selected character
// into the selected text, or hands it to the bullets dialog that opened it.
#include "widgets/CSymbolCtrl.h"
#include "view/dialogs/symbols/CWndTextSymbols.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"
#include "resources/DialogIds.h"

class CDlgTextSymbols : public CDialog {
public:
    static constexpr int IDC_INSERT = 103, IDC_FONTS = 531, IDC_GRID = 532, IDC_PREVIEW = 1886, IDC_CODE = 1887;

    explicit CDlgTextSymbols(CWnd* pParent = nullptr) : CDialog(IDD_TEXT_SYMBOLS, pParent) {}
    // The font shown first (an index in the application's font list; -1 the
    // first font) and the bullets dialog that takes the symbol, if any.
    void SetStart(int nFont, CBulletSymbolTarget* pTarget);
    // Shows the code as "Alt+" and four digits and repaints the preview.
    void ShowCharCode(int nCode);

    CWndTextSymbols m_grid;
    CSymbolCtrl m_preview;
    CComboBox m_comboFonts;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelchangeFonts();
    afx_msg void OnInsert();

    CScrollBar m_bar;
    int m_nStartFont = -1;
    CBulletSymbolTarget* m_pTarget = nullptr;
    DECLARE_MESSAGE_MAP()
};
