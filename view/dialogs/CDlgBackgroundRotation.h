#pragma once
// The page rotation dialog (324 "Rotation de la page"): a turn of 0, 90,
// 180 or 270 degrees, as the index 0 to 3.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgBackgroundRotation : public CDialog {
public:
    static constexpr int IDC_ANGLE_0 = 444, IDC_ANGLE_90 = 2202, IDC_ANGLE_180 = 2203,
                         IDC_ANGLE_270 = 2204;

    explicit CDlgBackgroundRotation(CWnd* pParent = nullptr) : CDialog(IDD_BACKGROUND_ROTATION, pParent) {}

    int m_nRotation = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
