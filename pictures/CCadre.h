#pragma once
// CCadre: a picture's frame, as the frame dialog sets it; style 5 frames
// with a picture of their own (m_bmpImage).
#include "platform/afx/CObject.h"
#include "platform/imaging/LeadBitmap.h"

class CArchive;

class CCadre : public CObject {
    DECLARE_SERIAL(CCadre)
public:
    enum Style { kTransparent = 0, kOpaque = 1, kPattern1 = 2, kPattern2 = 3, kPattern3 = 4, kImage = 5 };

    CCadre() = default;
    CCadre(const CCadre& other) : CObject() { *this = other; }
    CCadre& operator=(const CCadre& other);
    ~CCadre() override;

    // Eleven values, then DWORD n and a PNG of the image for style 5 (0
    // otherwise); a stored image of another style is dropped on reading.
    void Serialize(CArchive& ar) override;

    int m_bInside = 1;       // drawn inside the picture; 0 enlarges it
    int m_nThickness = 10;   // percent, 1 to 100
    int m_nStyle = kOpaque;
    int m_n3DEffect = 3;     // 0 none, 1 to 3
    int m_n3DDepth = 100;    // 0 to 1000
    int m_bInnerShadow = 1;
    int m_nShadowSize = 20;  // 1 to 100
    COLORREF m_crColor1 = 0x000000;
    COLORREF m_crColor2 = 0xFFFFFF;
    int m_bRepeat = 0;       // style 5: the image as tiles
    int m_nReserved = 0;
    struct_LEAD_Bitmap m_bmpImage;
};
