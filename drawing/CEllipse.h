#pragma once
// CEllipse: an ellipse or circle, a closed curve of four segments (13
// control points) through eight points of the ellipse. The building fields
// serve only while the outline is made; they are neither stored nor copied.
#include "drawing/CBezier.h"

class CEllipse : public CBezier {
    DECLARE_SERIAL(CEllipse)

public:
    CEllipse() = default;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    void GetTypeName(CString& name) override;
    BOOL IsEllipse() override;
    // The eight ellipse points from the axis points (once per build).
    void RecomputePoints() override;

    // -- Not virtual. --
    // Makes a new object an ellipse: centre (vertical.x, horizontal.y), the
    // horizontal axis point (cx + rx, cy), the vertical one (cx, cy + ry), in
    // device pixels at the zoom with bInDevice, else in document units.
    void BuildOutline(POINT horizontal, POINT vertical, double zoom, CSettings style,
                      double startAngle, double endAngle, BOOL bInDevice);
    // Width and height of the bounds differ by less than 0.1 mm.
    BOOL IsCircle();
    // The centre of the object rectangle.
    void GetRectCenter(POINT* out);
    // Control points 0, 3, 6 and 9.
    void GetAnchorPoints(POINT out[4]);
    // x: centre to control point 0, y: centre to control point 3.
    void GetRadii(POINT* out);
    // A flat ellipse answers the ends of its major axis.
    void GetFoci(POINT out[2]);

    const POINT* EllipsePoints() const { return m_ellipse; }
    CPoint HorizontalAxis() const { return m_horizontal; }
    CPoint VerticalAxis() const { return m_vertical; }

protected:
    POINT m_ellipse[9] = {};
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
    CPoint m_horizontal; // (rx, 0) once computed
    CPoint m_vertical;   // (0, ry) once computed
    int m_nEllipsePoints = 0;
};
