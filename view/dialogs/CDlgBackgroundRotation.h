#pragma once
// The page rotation dialog (324 "Rotation de la page"): a turn of 0, 90,
// 180 or 270 degrees, as the index 0 to 3, beside an illustration of a
// page turning (bitmap 614, our own drawing).
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class QPixmap;

class CDlgBackgroundRotation : public CDialog {
public:
    static constexpr int IDC_ANGLE_0 = 444, IDC_ANGLE_90 = 2202, IDC_ANGLE_180 = 2203,
                         IDC_ANGLE_270 = 2204, IDC_PICTURE = 1833;

    explicit CDlgBackgroundRotation(CWnd* pParent = nullptr) : CDialog(IDD_BACKGROUND_ROTATION, pParent) {}

    // Bitmap 614: a page and the quarter-turn arrow around it, on the
    // colour of the dialog's face.
    static QPixmap Illustration();

    int m_nRotation = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
