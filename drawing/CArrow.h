#pragma once
// CArrow: the arrow head at one end of an open line or curve. The line owns
// it and draws, hits and recolours it with its origin at the line's end
// point. The head is one filled polygon, a template turned to the direction
// of the end segment and held as a surface of its own, and, for a line with
// a width, stroke bands along the polygon's edges with mitred joins, held as
// its children.
//
// Kinds 1-5 are the five head styles at the start of a line, 6-10 the same
// at its end. The shape is the template: 0-4 point towards -x (the head lies
// towards +x), 6-10 the mirror images.
#include "drawing/CComplexDraw.h"

class CSurface;

class CArrow : public CComplexDraw {
    DECLARE_SERIAL(CArrow)

public:
    CArrow() = default;
    ~CArrow() override;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
              UINT mode, COLORREF color, INT_PTR flag) override;
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;
    void SetColors(COLORREF fill, COLORREF second) override;
    BOOL HasSeveralChildren() override;

    // A head for the end of the line whose points are given; kind 1-5 the
    // start, 6-10 the end. The line's width in 1/100 mm.
    void Create(const POINT* linePoints, int count, int kind, int width, COLORREF lineColor,
                COLORREF secondColor, int rop);

    int GetKind() const { return m_nKind; }
    int GetWidth() const { return m_nWidth; }
    int GetShape() const { return m_nShape; }
    // The head polygon, relative to the line's end: the template's points
    // and two entries repeating the first two.
    const POINT* HeadPoints() const { return m_head[0]; }
    int GetHeadPointCount() const;
    CSurface* GetHeadSurface() const { return m_pHead; }
    const CSettings& Style() const { return m_settings; }

    // Shapes a head can have: 0-4 and 6-10.
    static bool IsValidShape(long long shape);

protected:
    // The bands along the polygon's edges and the joins between them.
    void BuildBands();
    void AddPart(const POINT* relative, POINT at);

    int m_nKind = 0;
    POINT m_head[2][7] = {};
    int m_nWidth = 0;
    int m_nShape = 0;
    CSurface* m_pHead = nullptr; // owned; not a child
};
