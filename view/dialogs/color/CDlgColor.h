#pragma once
// CDlgColor ("Couleurs"): the colour chooser, with the usual colours
// (honeycomb, grid of forty, recent colours) and other colours (hue disc,
// brightness bar, H S V R G B fields) on two tabs, and a pipette. Modal
// (kind 0: nothing is sent, the caller reads GetColor after OK) or as the
// view's tool window (each pick goes to the main frame as WM_COLORCHANGED
// with the kind; the check boxes send 1282 and 1283 to the active view).
#include "view/dialogs/color/CColorPickers.h"
#include "widgets/CColorPalette.h"
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"
#include "platform/win/CTabCtrl.h"

// The screen pixel under the pointer as plain RGB: the X server's screen, or,
// where the platform gives none (Wayland), the program's own window there.
COLORREF ScreenPixelUnderCursor();
// The same pixel as a palette-relative colour (0x02 in the high byte), as
// the eyedroppers give it.
COLORREF PaletteColorUnderCursor();
// A pipette button shows the eyedropper's picture.
class CWnd;
void ShowPipetteBitmap(CWnd& button);

class CSettings;
class CTavixDoc;
class CTavixView;
class CTmpGroup;
class CDlgPaletteUsuelle;
class CDlgPaletteFull;

class CDlgColor : public CDialog {
    DECLARE_DYNAMIC(CDlgColor)
public:
    enum { IDC_TAB = 1938, IDC_PAGE_FRAME = 1886, IDC_NO_FILL = 2609, IDC_NO_SHADOW = 1947, IDC_NO_OUTLINE = 2626,
           IDC_BUTTON_FIRST = 2586, IDC_BUTTON_LAST = 2591 };
    static constexpr int kButtons = 6;

    explicit CDlgColor(CWnd* pParent);
    ~CDlgColor() override;

    void SetColor(COLORREF color, CSettings* pSettings, int kind);
    COLORREF GetColor() const { return m_color; }
    int GetKind() const { return m_nKind; }
    void UpdateFromSelection();
    void SelectColorButton(int i);
    void ColorChanged(COLORREF color, BOOL bRefreshFull);
    int GetOfferedButtons() const { return m_nOffered; }
    BOOL IsPipetteOn() const { return m_bPipette; }

    CDlgPaletteUsuelle* m_pUsual = nullptr;
    CDlgPaletteFull* m_pFull = nullptr;
    BOOL m_bUpdating = TRUE; // FALSE while the dialog writes into its pages

    // The view the tool window works for (the active one unless set).
    CTavixView* m_pView = nullptr;
    CTavixView* TargetView() const;
    // The document whose recent colours the pages show (null: none).
    static CTavixDoc* RecentColorsDocument();
    // Whether the selection, or one of its objects, has a shadow or an extrusion.
    static bool SelectionHasExtrusion(CTmpGroup* group);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNoFill();
    afx_msg void OnNoOutline();
    afx_msg void OnNoShadow();
    afx_msg void OnPipette();
    afx_msg void OnColorButton(UINT nID);
    afx_msg void OnClose();
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnActivate(WPARAM wParam, LPARAM lParam);

private:
    void ShowPage(int tab);
    void PipetteOff();
    void ShowOnVisiblePage(COLORREF color);
    COLORREF KindColor(int button, bool graphicText) const;
    bool SelectionHasGraphicText() const;
    void ShowNoFill(bool withFillTest);
    void ShowNoOutline();

    COLORREF m_color = 0;
    BYTE m_rgb[3] = {0, 0, 0};
    int m_nKind = 0;
    CSettings* m_pSettings = nullptr;
    CButton m_buttons[kButtons];
    int m_nSelectedButton = -1;
    int m_nOffered = 8;
    CTabCtrl m_tab;
    BOOL m_bPipette = FALSE;
    bool m_bExtrusion = false;

    DECLARE_MESSAGE_MAP()
};

class CDlgPaletteUsuelle : public CDialog {
    DECLARE_DYNAMIC(CDlgPaletteUsuelle)
public:
    enum { IDC_HONEYCOMB = 1909, IDC_GRID = 1908, IDC_RGB_TEXT = 405, IDC_RECENT_FIRST = 2475 };
    explicit CDlgPaletteUsuelle(CDlgColor* pOwner);
    void SetColor(COLORREF color);
    void ShowRecentColors();

    CWndPalette m_honeycomb;
    CColorPalette m_grid;
    CWndColorSample m_recent[8];
    BOOL m_bBusy = FALSE;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRecent(UINT nID);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void WriteRgb(COLORREF color);
    CDlgColor* m_pOwner;
    DECLARE_MESSAGE_MAP()
};

class CDlgPaletteFull : public CDialog {
    DECLARE_DYNAMIC(CDlgPaletteFull)
public:
    enum { IDC_DISC = 401, IDC_BAR = 402, IDC_SAMPLE = 403, IDC_H = 195, IDC_S = 202, IDC_V = 205, IDC_R = 174,
           IDC_G = 182, IDC_B = 188, IDC_H_SPIN = 1589, IDC_S_SPIN = 1586, IDC_V_SPIN = 1581, IDC_R_SPIN = 1941,
           IDC_G_SPIN = 1942, IDC_B_SPIN = 1943 };
    explicit CDlgPaletteFull(CDlgColor* pOwner);
    void SetColor(COLORREF color);
    virtual void UpdateFromEdits(int source);
    COLORREF GetPageColor() const { return m_color; }

    CWndColorSample m_sample;
    CWndColorHueSaturation m_disc;
    CWndColorValue m_bar;
    BOOL m_bUpdating = FALSE;

protected:
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditChange(UINT nID);
    afx_msg void OnEditKillFocus(UINT nID);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    int Field(int id) const;
    void SetField(int spinId, int value);
    CDlgColor* m_pOwner;
    int m_last[3] = {0, 0, 0}; // h, s, v
    COLORREF m_color = 0;
    DECLARE_MESSAGE_MAP()
};
