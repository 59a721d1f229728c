#pragma once
// "Ajuster les couleurs" (dialog 1555): brightness, contrast, saturation and
// hue of the selected picture, previewed on a zoomable, pannable part of
// the picture. "&Appliquer" records them through an undo task and leaves
// the dialog open.
#include "platform/afx/CRect.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

#include <QImage>
#include <memory>

class CBitmapCtrl;
class CScrollBar;
class CTavixDoc;
class CTvxBmp;

class CDlgPropPageImage : public CDialog {
public:
    static constexpr int IDD = IDD_ADJUST_COLORS;
    static constexpr int IDC_BRIGHTNESS = 1582, IDC_CONTRAST = 1583, IDC_SATURATION = 1584, IDC_HUE = 1587;
    static constexpr int IDC_BRIGHTNESS_EDIT = 1579, IDC_CONTRAST_EDIT = 1578, IDC_SATURATION_EDIT = 1585,
                         IDC_HUE_EDIT = 1588;
    static constexpr int IDC_BRIGHTNESS_SPIN = 1581, IDC_CONTRAST_SPIN = 1580, IDC_SATURATION_SPIN = 1586,
                         IDC_HUE_SPIN = 1589;
    static constexpr int IDC_ZOOM = 1749, IDC_ZOOM_SPIN = 1750, IDC_PREVIEW = 1703;
    static constexpr int IDC_APPLY = 1751, IDC_RESET = 1752;

    CDlgPropPageImage(CTavixDoc* pDoc, CWnd* pParent = nullptr);
    ~CDlgPropPageImage() override;

    // The picture's original bitmap with its simple effects, its adjustments
    // and the middle of its shown size; FALSE for a picture without pixels.
    BOOL InitFromPicture(CTvxBmp* pPicture);

    // The four values (brightness, contrast, saturation, hue).
    int Value(int i) const { return m_values[i]; }
    UINT m_nZoom = 100;
    // The picture's size as shown (sides swapped when turned a quarter).
    QSize PictureSize() const;
    CPoint m_ptCentre;
    // What the preview shows now.
    const QImage& GetShown() const { return m_shown; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnValueEdit(UINT id);
    afx_msg void OnZoomEdit();
    afx_msg void OnApply();
    afx_msg void OnReset();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void UpdatePreview(bool bWithAdjustments);
    void SetValue(int i, int value, bool bMoveTrackbar);
    // The preview's client size in pixels.
    QSize PreviewSize() const;
    CRect PreviewRect() const;

    CTavixDoc* m_pDoc;
    int m_values[4] = {};
    QImage m_source;  // the original with its simple effects, as shown
    QImage m_shown;
    bool m_bReady = false;
    bool m_bDragging = false;
    bool m_bQuiet = false; // controls set by the dialog itself
    CPoint m_ptLast;
    CSliderCtrl m_trackbars[4];
    CSpinButtonCtrl m_spins[5]; // the four values', then the zoom's
    std::unique_ptr<CBitmapCtrl> m_preview;
    DECLARE_MESSAGE_MAP()
};
