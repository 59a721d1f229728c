#pragma once
// "Cadre" (dialog 656): the frame drawn into a picture. Every change goes to
// the page at once through one frame task, so the page is the preview; the
// task before it is taken back first, so at most one stands at a time.
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CEditInt.h"
#include "pictures/CCadre.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

#include <functional>
#include <memory>

class CDIBStatic;
class CScrollBar;
class CTavixDoc;
class CTvxBmp;

class CDlgCadreBmp : public CDialog {
public:
    static constexpr int IDD = IDD_PICTURE_FRAME;
    static constexpr int IDC_INSIDE = 1971, IDC_THICKNESS = 2019, IDC_THICKNESS_EDIT = 2689, IDC_THICKNESS_SPIN = 2690;
    static constexpr int IDC_STYLE_FIRST = 2460, IDC_STYLE_IMAGE = 2465; // six radios, styles 0 to 5
    static constexpr int IDC_3D_FIRST = 2201, IDC_3D_LAST = 2204, IDC_DEPTH = 1582;
    static constexpr int IDC_SHADOW = 1947, IDC_SHADOW_SIZE = 2511;
    static constexpr int IDC_COLOR1 = 1879, IDC_COLOR2 = 466, IDC_COLORS_GROUP = 1698, IDC_REPEAT = 1936;
    static constexpr int IDC_IMAGE_GROUP = 1967, IDC_IMAGE_PATH = 1937, IDC_BROWSE = 483, IDC_IMAGE_PREVIEW = 2024;
    static constexpr int IDC_REMOVE = 2503;

    CDlgCadreBmp(CTavixDoc* pDoc, CTvxBmp* pPicture, CWnd* pParent = nullptr);
    ~CDlgCadreBmp() override;

    CCadre m_frame;             // the record the controls edit
    BOOL m_bHadFrame = FALSE;   // set before the dialog runs
    BOOL m_bTaskApplied = FALSE;
    CString m_strImagePath;
    // Chooses the frame picture's file (tests); the application's picture
    // dialog otherwise.
    std::function<BOOL(CString&)> m_choosePicture;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChanged();
    afx_msg void OnStyle(UINT id);
    afx_msg void OnThicknessEdit();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBrowse();
    afx_msg void OnRemove();

private:
    void ApplyFrame();
    void ShowStateOfStyle();
    // The controls into the record, then the record applied.
    void ReadAndApply();

    CTavixDoc* m_pDoc;
    CTvxBmp* m_pPicture;
    BOOL m_bInitialised = FALSE;
    CSliderCtrl m_thickness, m_depth, m_shadowSize;
    CSpinButtonCtrl m_spin;
    CEditInt m_thicknessEdit;
    CButtonColor2 m_color1, m_color2;
    std::unique_ptr<CDIBStatic> m_preview;
    DECLARE_MESSAGE_MAP()
};
