#pragma once
// A static control that shows an imaging-kit picture: scaled down to fit
// (keeping its proportions) when larger than the control, centred at its own
// size otherwise, or stretched over the whole control. The control keeps its
// own copy of the picture.
#include "widgets/PavoUIO.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CStatic.h"

class CDC;

class PAVOUIO_EXPORT CBitmapCtrl : public CStatic {
    DECLARE_DYNAMIC(CBitmapCtrl)
public:
    CBitmapCtrl();
    ~CBitmapCtrl() override;

    // Shows a copy of the picture (the caller keeps its own); null empties
    // the control.
    void SetBitmap(const struct_LEAD_Bitmap* pBitmap);
    // Where the picture is shown, in client coordinates.
    void GetPictureRect(RECT* pRect) const;

    BOOL m_bStretch = FALSE;
    int m_nBackBrush = GRAY_BRUSH; // stock brush behind the picture

protected:
    afx_msg void OnPaint();
    // The background and the picture, as every picture control paints first.
    void PaintPicture(CDC& dc);

    struct_LEAD_Bitmap m_Bitmap;

    DECLARE_MESSAGE_MAP()
};
