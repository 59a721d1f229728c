#pragma once
// CCtrlCouleur: a small child dialog (template 749) that the styling dialogs
// embed: a colour swatch that opens the colour dialog, a pipette button and
// the eight recent colours of the active document. Each new colour goes to
// the parent as WM_COLORCHANGED (wParam = the owner's kind, lParam = colour).
#include "view/dialogs/color/CColorSwatches.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"

class CCtrlCouleur : public CDialog {
    DECLARE_DYNAMIC(CCtrlCouleur)
public:
    enum { IDC_SWATCH = 464, IDC_LABEL = 404, IDC_RECENT_FIRST = 2475 };
    static constexpr int kSamples = 8;
    // The kind that labels the editor as the second colour.
    static constexpr int kSecondColorKind = 9;

    explicit CCtrlCouleur(CWnd* pParent);

    // Set by the owner before Create.
    COLORREF m_color = 0;
    int m_nKind = 0;

    CButtonColor2 m_swatch;
    CButton m_pipette;
    BOOL m_bPipette = FALSE;
    CWndColorSample m_recent[kSamples];

    // Shows the active document's recent colours up to the first empty place.
    void ShowRecentColors();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnControlChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRecent(UINT nID);
    afx_msg void OnPipette();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void ShowInSwatch(COLORREF color);
    void Notify();
    DECLARE_MESSAGE_MAP()
};
