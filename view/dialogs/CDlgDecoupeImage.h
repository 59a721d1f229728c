#pragma once
// "Découper l'image" (665): how many of the page's parts the selected
// picture spans, in a row or a column, whether it is shown whole or fills
// them, and in that case which strip of the picture is kept. The preview
// shows the strip and its parts; the caller cuts after OK.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <memory>

class CBitmapCtrlWithRect;
class CPage;
class CTvxBmp;

class CDlgDecoupeImage : public CDialog {
public:
    enum { IDC_WHOLE = 2201, IDC_FILL = 2202, IDC_COUNT = 720, IDC_SPIN = 2439, IDC_PREVIEW = 484 };
    enum { kWhole = 0, kFill = 1 };

    CDlgDecoupeImage(CTvxBmp* pPicture, CPage* pPage, CWnd* pParent = nullptr);
    ~CDlgDecoupeImage() override;

    int m_nMode = kWhole;
    int m_nCount = 1;
    bool m_bVertical = false;
    // Fill mode: the strip's window from the picture's top (wider strip) or
    // left edge, as a fraction of its height or width.
    double m_dPosition = 0.0;
    bool m_bWiderStrip = false;

    // The strip's proportions and the preview as last drawn (for tests).
    CSize GetStrip() const { return m_strip; }
    const struct_LEAD_Bitmap& GetPreview() const { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnMode();
    afx_msg void OnCountChanged();
    afx_msg LRESULT OnPositionChanged(WPARAM wParam, LPARAM lParam);
    void ComputeStrip();
    void DrawPreview();

    CTvxBmp* m_pPicture;
    CPage* m_pPage;
    CSize m_part{1, 1};
    CSize m_strip{1, 1};
    bool m_bInitialised = false;
    struct_LEAD_Bitmap m_preview;
    std::unique_ptr<CBitmapCtrlWithRect> m_pPreviewCtrl;

    DECLARE_MESSAGE_MAP()
};
