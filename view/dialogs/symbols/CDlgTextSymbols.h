#pragma once
// The text-symbols dialog (285), modal: the installed TrueType fonts in combo
// box 385, one entry per face and script ("Arial (Grec)"), or the symbol
// fonts alone when a bullets dialog opened it; their characters 32 to 255 in
// the grid over the placeholder 532, the selected code's shortcut as
// "Alt+0065" beside "Raccourci :" and the character magnified in box 1886.
// "&Insérer" (or a double click in the grid) puts the selected character
// into the selected text and leaves the dialog open, or hands it to the
// bullets dialog that opened it and closes.
#include "widgets/CSymbolCtrl.h"
#include "view/dialogs/symbols/CWndTextSymbols.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"
#include "resources/DialogIds.h"

class CDlgTextSymbols : public CDialog {
public:
    static constexpr int IDC_INSERT = 103, IDC_FONTS = 385, IDC_CODE = 386, IDC_GRID = 532, IDC_PREVIEW = 1886;

    explicit CDlgTextSymbols(CWnd* pParent = nullptr) : CDialog(IDD_TEXT_SYMBOLS, pParent) {}
    // The font shown first (an index in the application's font list; -1 the
    // first font) and the bullets dialog that takes the symbol, if any.
    void SetStart(int nFont, CBulletSymbolTarget* pTarget);
    // Shows the code as "Alt+" and four digits and repaints the preview.
    void ShowCharCode(int nCode);
    // "&Insérer": the grid's character goes out; a bullets dialog's pick ends the dialog.
    void InsertSelected();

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
