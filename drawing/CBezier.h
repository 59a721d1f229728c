#pragma once
// CBezier: a line whose geometry is a chain of cubic segments. It keeps the
// control points (point 3k starts segment k, 3k + 1 and 3k + 2 are its
// handles) and flattens them into the line's drawing points for the zoom it
// is drawn at, so that strokes, fills, heads and hit tests work on curves as
// on lines. The untransformed points are the control points as created.
//
// CFreeHand, CSpline and CRoundRect (the freehand, Bezier and
// rounded-rectangle tools) have no run-time class of their own: they are
// stored as CBezier and come back as CBezier.
#include "drawing/CLine.h"

#include <vector>

// One cubic segment in device pixels, subdivided down to 5-pixel steps.
// Callers pass depth 0.
void DrawBezierSegment(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int depth,
                       CDC* pDC);

// The Bezier tool's marks over the points collected so far (device pixels,
// last the index of the last one): anchors, dotted tangents, handle crosses
// and the complete segments, drawn with the not-xor raster operation.
void DrawBezierConstructionMarks(const POINT* points, int last, CDC* pDC);

// The curve tool's feedback: the polyline crosses at the anchors 0, 3, 6, ...
// and, from the second segment on, the complete segments.
void DrawCurveFeedback(const POINT* points, int last, CDC* pDC);

class CBezier : public CLine {
    DECLARE_SERIAL(CBezier)

public:
    CBezier() = default;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
              UINT mode, COLORREF color, INT_PTR flag) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    void GetTypeName(CString& name) override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    CDraw* ConvertToFigure() override;
    BOOL IsBezier() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;

    // -- Composite slots. --
    void GetControlPoints(POINT* out) override;
    int GetBezierCount() override;
    // The arc length in whole document units.
    double GetLength() override;

    // -- Not virtual. --
    // A new curve from 3n + 1 points in device pixels at the zoom; the
    // control points are made relative to the first one.
    void Create(const POINT* points, int count, double zoom, CSettings style, BOOL bClosed,
                BOOL bKeep);
    // A curve from control points already in document units; the list's
    // elements are appended in their order.
    void CreateTransformed(const POINT* controlPoints, int count, CSettings style,
                           double flatteningZoom, BOOL bClosed, BOOL bKeep, double e1, double e2,
                           double e3, int fixedPoint, int extrusionType, POINT anchor,
                           POINT untransformedAnchor, const POINT* untransformed,
                           const CObList& transforms);

    double GetFlatteningZoom() const { return m_flatteningZoom; }
    const std::vector<CPoint>& ControlPoints() const { return m_control; }

    // Control-point counts a curve accepts: 3k + 1, k >= 1.
    static bool IsValidControlCount(long long count);
    // The box of count > 0 points, at least one unit wide and high.
    static CRect BoxOf(const POINT* points, size_t count);

protected:
    void ExtrusionFaceFlags(int type, int* pOrientation, int* pSeam) const override;
    // Whether an extrusion of the type takes the line's rule.
    bool ExtrudesAsLine(int type) const;
    // The drawing points from the control points at the flattening zoom.
    void Flatten();
    std::vector<CPoint> FlattenControl(const std::vector<CPoint>& control) const;
    void CopyCurveTo(CBezier* pCopy);
    void BuildCurveDecorations(const POINT* arrowPoints, int arrowCount);

    double m_flatteningZoom = 0.0;
    int m_nSegments = 0;
    std::vector<CPoint> m_control;
};

class CFreeHand : public CBezier {};
class CSpline : public CBezier {};
