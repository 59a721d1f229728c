#pragma once
// The picture export dialog (327 "Enregistrer sous forme d'image"): the
// format, the size in the current unit, the resolution, the JPEG
// compression and what is included, with a preview and the estimated size
// of the file. The estimate waits until the edits have been still a moment.
#include "widgets/CBitmapCtrl.h"
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "data/export/ImageExport.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSliderCtrl.h"
#include "resources/DialogIds.h"

#include <QTimer>

class CPage;
class CScrollBar;

class CDlgFileExport : public CDialog {
public:
    static constexpr int IDC_WIDTH = 451, IDC_HEIGHT = 452, IDC_HEIGHT_SPIN = 448, IDC_WIDTH_SPIN = 461,
                         IDC_RESOLUTION = 506, IDC_RESOLUTION_SPIN = 462, IDC_PREVIEW = 484, IDC_FORMAT = 2631,
                         IDC_WEIGHT = 2632, IDC_SIZE_GROUP = 2391, IDC_QUALITY = 465, IDC_QUALITY_LABEL = 402,
                         IDC_PAGE = 485, IDC_SELECTION = 486, IDC_ORIGINAL = 489, IDC_BACKGROUND = 487,
                         IDC_OTHERS = 440;
    // The wait before the size estimate follows the edits.
    static constexpr int kEstimateDelayMs = 300;

    // factor and unitName: the current measuring unit (a length d in
    // document units is shown as d / 1000 * factor).
    CDlgFileExport(CPage& page, double factor, const CString& unitName, CWnd* pParent = nullptr);

    // The choices after IDOK.
    ImageExportChoice GetChoice() const { return m_choice; }
    // The estimate now, without waiting (and its text shown); -1 over the
    // kit's limits.
    long long EstimateNow();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnWidthChange();
    afx_msg void OnHeightChange();
    afx_msg void OnResolutionChange();
    afx_msg void OnFormatChange();
    afx_msg void OnSource(UINT nID);
    afx_msg void OnIncludeChange();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void SetUpSource(int source);
    void SetLengths(double width, double height);
    void ShowLengths();
    void UpdatePixels();
    void UpdatePreview();
    void EnableSizeControls(BOOL bEnable);
    void ScheduleEstimate();
    double ToShown(double length) const { return length / 1000.0 * m_factor; }
    double FromShown(double value) const { return value * 1000.0 / m_factor; }

    CPage& m_page;
    double m_factor;
    CString m_unitName;
    int m_bReady = 0;
    double m_dRatio = 1.0;
    double m_width = 0, m_height = 0; // document units
    ImageExportChoice m_choice;
    CEditFloat m_editWidth, m_editHeight;
    CSpinCtrlFloat m_spinWidth, m_spinHeight;
    CEditInt m_editResolution;
    CBitmapCtrl m_preview;
    CComboBox m_format;
    CSliderCtrl m_slider;
    QTimer m_estimateTimer;
};
