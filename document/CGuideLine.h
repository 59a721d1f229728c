#pragma once
// CGuideLine: a guide line of a page: orientation 0 horizontal at a y
// position, 1 vertical at an x position (document units, work-area
// coordinates). CPrefEdZone: an edit zone, a rectangle marking where content
// goes on a pre-cut paper, shown raised (state 0) until the page has drawn
// it once, then as a plain outline (state 1).
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class CDC;

class CGuideLine : public CObject {
    DECLARE_SERIAL(CGuideLine)

public:
    CGuideLine(int orientation = 0, int position = 0)
        : m_nOrientation(orientation), m_nPosition(position)
    {
    }

    // Draws the line across the rectangle (document units) when it lies
    // within it, edges included.
    void Draw(CDC* pDC, double zoom, int xOrigin, int yOrigin, const CRect& rect,
              BOOL bHighlighted) const;
    // Whether the device point lies less than 3 pixels from the line.
    BOOL HitTest(int x, int y, double zoom, int xOrigin, int yOrigin) const;
    void Serialize(CArchive& ar) override;

    int m_nOrientation;
    int m_nPosition;
};

// Handle codes of an edit zone.
enum EditZoneHandle {
    kZoneLeft = 0,
    kZoneRight = 1,
    kZoneTop = 2,
    kZoneBottom = 3,
    kZoneButton = 4,
    kZoneTopRight = 5,
    kZoneTopLeft = 6,
    kZoneBottomRight = 7,
    kZoneBottomLeft = 8,
    kZoneNone = 9,
};

class CPrefEdZone : public CObject {
    DECLARE_SERIAL(CPrefEdZone)

public:
    CPrefEdZone() = default;

    void Set(int x, int y, int width, int height)
    {
        m_position = CPoint(x, y);
        m_size = CSize(width, height);
        m_nState = 0;
    }
    void Draw(CDC* pDC, double zoom, int xOrigin, int yOrigin) const;
    // Which handle the device point is on (EditZoneHandle).
    int HitTestHandle(int x, int y, double zoom, int xOrigin, int yOrigin) const;
    // The zone's device edges and its button.
    CRect DeviceRect(double zoom, int xOrigin, int yOrigin) const;
    CRect ButtonRect(double zoom, int xOrigin, int yOrigin) const;
    void Serialize(CArchive& ar) override;

    int m_nState = 0;
    CSize m_size;
    CPoint m_position;
};
