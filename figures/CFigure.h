#pragma once
// CFigure: the reshapeable figure. So far it takes the points (of a
// polyline or a curve), style, extrusion, closed flag, factor and text wrap
// it is built from; its parts (outline, fill, reshaping) are not built yet.
#include "drawing/CComplexDraw.h"

#include <vector>

class CArrow;

class CFigure : public CComplexDraw {
public:
    CFigure() = default;

    BOOL IsFigure() override;
    BOOL CanReshape() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;

    // Copies the points (appending the first point when a closed outline
    // does not end on it) and takes the style, the extrusion parameters,
    // the closed flag, the factor and the three text-wrap values. The arrow
    // heads and the two values after them are not used.
    void CreateFromPoints(const POINT* points, int count, CSettings style, double e1, double e2,
                          double e3, int fixedPoint, int extrusionType, CArrow* pStart,
                          CArrow* pEnd, int unused1, int unused2, BOOL bClosed, double factor,
                          int wrapMode, int wrapStyle, int wrapDistance);

    // A figure from a curve's control points (3k + 1 of them), the other
    // arguments as for CreateFromPoints. The points are kept as they are.
    void CreateFromCurve(const POINT* controlPoints, int count, CSettings style, double e1,
                         double e2, double e3, int fixedPoint, int extrusionType, CArrow* pStart,
                         CArrow* pEnd, int unused1, int unused2, BOOL bClosed, double factor,
                         int wrapMode, int wrapStyle, int wrapDistance);

    const std::vector<CPoint>& Points() const { return m_points; }
    BOOL IsFromCurve() const { return m_bFromCurve; }
    const CSettings& Style() const { return m_settings; }
    const CExtrusionParams& Extrusion() const { return m_extrusion; }
    BOOL IsClosedOutline() const { return m_bClosed; }
    double Factor() const { return m_factor; }
    int ExtrusionBuilds() const { return m_nExtrusionBuilds; }

protected:
    std::vector<CPoint> m_points;
    BOOL m_bClosed = FALSE;
    BOOL m_bFromCurve = FALSE;
    double m_factor = 1.0;
    int m_nExtrusionBuilds = 0;
};
