#pragma once
// CArrow: the arrow head at one end of an open line. The line owns it and
// draws, hits and recolours it with its origin at the line's end point.
// The head's shape (its surface and stroke bands) is not built yet: a head
// keeps its kind, width and colours, and its record.
#include "drawing/CComplexDraw.h"

class CSurface;

class CArrow : public CComplexDraw {
    DECLARE_SERIAL(CArrow)

public:
    CArrow() = default;
    ~CArrow() override;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    void SetColors(COLORREF fill, COLORREF second) override;
    BOOL HasSeveralChildren() override;

    // A head for the end of the line whose points are given; kind 1-5 the
    // start, 6-10 the end.
    void Create(const POINT* linePoints, int count, int kind, int width, COLORREF lineColor,
                COLORREF secondColor, int rop);

    int GetKind() const { return m_nKind; }
    int GetWidth() const { return m_nWidth; }
    const CSettings& Style() const { return m_settings; }

protected:
    int m_nKind = 0;
    POINT m_head[2][7] = {};
    int m_nWidth = 0;
    int m_nShape = 0;
    CSurface* m_pHead = nullptr; // owned; not a child
};
