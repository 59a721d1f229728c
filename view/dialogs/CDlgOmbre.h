#pragma once
// The shadow dialog (634 "Ombre et extrusion") in its plain form: no shadow,
// or a cast shadow with its horizontal and vertical offsets.
#include "drawing/CExtrusionParams.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgOmbre : public CDialog {
public:
    static constexpr int IDD = IDD_SHADOW;
    static constexpr int IDC_NONE = 1501, IDC_CAST = 1502, IDC_DX = 1503, IDC_DY = 1504;

    CDlgOmbre(const CExtrusionParams& params, CWnd* pParent = nullptr);

    // The parameters chosen: type -1 without a shadow.
    CExtrusionParams m_params;
    int m_nKind = 0;          // the object: 0 shape, 1 text frame, 3 bubble, 7 scroll
    COLORREF m_shadowColor = 0;
    BOOL m_bPicture = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nShadow = 0; // 0 none, 1 cast
    int m_nFormerType;
};
