#pragma once
// "Coloriser..." (dialog 2096): a colour and one of four styles, the
// two-colour style with a second colour and a threshold. The picture is not
// touched until the caller adds the effect MakeEffect gives.
#include "view/dialogs/color/CColorSwatches.h"
#include "pictures/SEffet.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "resources/DialogIds.h"
#include "view/commands/PictureDialogLink.h"

#include <memory>

class CDIBStatic;
class CScrollBar;
class CTavixDoc;
class CTvxBmp;

class CDlgColoriseDIB : public CDialog {
public:
    static constexpr int IDD = IDD_COLORIZE;
    static constexpr int IDC_PIPETTE = 32814, IDC_STYLE_FIRST = 2460, IDC_STYLE_LAST = 2463;
    static constexpr int IDC_COLOR = 1879, IDC_COLOR2 = 466, IDC_THRESHOLD = 1583;
    static constexpr int IDC_RECENT_FIRST = 2475, IDC_RECENT_LAST = 2478, IDC_PREVIEW = 2024, IDC_RGB = 405;
    // The radio index of the two-colour style ("Style 4 (bicolore)").
    static constexpr int kTwoTone = ColorizeChoice::kTwoColours;

    CDlgColoriseDIB(CTavixDoc* pDoc, CTvxBmp* pPicture, CWnd* pParent = nullptr);
    ~CDlgColoriseDIB() override;

    // The colourise effect of the choices: the colour, then the style index
    // or, for two colours, the second colour with the threshold in its high
    // byte.
    SEffet MakeEffect() const;
    // The preview's picture: the selected one colourised as chosen.
    const struct_LEAD_Bitmap* GetPreview() const;

    int m_nStyle = 0;
    COLORREF m_color = 0;
    COLORREF m_color2 = 0x02FFFFFF;
    int m_nThreshold = 127;
    BOOL m_bChanged = TRUE;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnStyle(UINT id);
    afx_msg void OnRecent(UINT id);
    afx_msg void OnPipette();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void ShowRecentColors();
    void UpdatePreview();
    void TakeColor(COLORREF color);
    void PipetteOff();

    CTavixDoc* m_pDoc;
    CTvxBmp* m_pPicture;
    BOOL m_bPipette = FALSE;
    CButtonColor2 m_button, m_button2;
    CWndColorSample m_recent[4];
    CSliderCtrl m_threshold;
    std::unique_ptr<CDIBStatic> m_preview;
    DECLARE_MESSAGE_MAP()
};
