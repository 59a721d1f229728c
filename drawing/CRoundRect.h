#pragma once
// CRoundRect: a rectangle with rounded corners, a closed curve of twelve
// segments (37 control points) built from its width, height and corner
// radius. It has no run-time class of its own and is stored as a CBezier.
#include "drawing/CBezier.h"

class CRoundRect : public CBezier {
public:
    CRoundRect() = default;

    // -- The CDraw contract. --
    // The box of the corner points, whatever the flag.
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    // The thirteen corner points from width, height and radius.
    void RecomputePoints() override;

    // -- Not virtual. --
    // From a normalised device rectangle at the zoom and a radius in
    // points; the radius is held below 45% of the shorter side.
    void Create(RECT deviceRect, double zoom, CSettings style, int radius);

    int GetRadius() const { return m_nRadius; }
    const POINT* CornerPoints() const { return m_corner; }

protected:
    int m_nRadius = 0;
    CPoint m_originPoint;
    int m_nWidth = 0;
    int m_nHeight = 0;
    POINT m_corner[13] = {};
    POINT m_outline[37] = {};
};
