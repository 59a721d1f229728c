#pragma once
// CFigure: the reshapeable figure. So far it takes the points (of a
// polyline or a curve), style, extrusion, closed flag, factor and text wrap
// it is built from, holds further outline parts appended to it, and keeps
// the reshape state and mode that groups of figures combine; its drawing,
// fill and node editing are not built yet.
#include "drawing/CComplexDraw.h"

#include <vector>

class CArrow;

class CFigure : public CComplexDraw {
    DECLARE_DYNAMIC(CFigure)

public:
    static constexpr int kMaxParts = 100;

    CFigure() = default;

    CDraw* Clone() override;
    BOOL IsFigure() override;
    BOOL CanReshape() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    int GetReshapeState() override;
    void SetFigureMode(int mode) override;
    // Clears the mode, selects the figure and lets its parent recompute.
    void EndReshape() override;
    int GetOutlinePartCount() override;
    // Takes the other figure's parts moved by (dx, dy); answers itself.
    CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy) override;
    // Itself; owner and offset are left alone.
    void FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset) override;

    // Appends the other figure's parts moved by (dx, dy). FALSE, and
    // nothing changed, when it has no points or the parts would reach
    // kMaxParts.
    BOOL Append(CFigure* pOther, int dx, int dy);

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
    // The parts after the first, in order.
    const std::vector<std::vector<CPoint>>& MoreParts() const { return m_moreParts; }
    int GetFigureMode() const { return m_nFigureMode; }

protected:
    std::vector<CPoint> m_points; // the first part
    std::vector<std::vector<CPoint>> m_moreParts;
    int m_nReshapeState = 0;
    int m_nFigureMode = 0;
    BOOL m_bClosed = FALSE;
    BOOL m_bFromCurve = FALSE;
    double m_factor = 1.0;
    int m_nExtrusionBuilds = 0;
};
