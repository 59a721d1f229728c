// Shadows and extrusions of lines: side faces between the outline and its
// moved copy, one shadow polygon, or for open and unfilled lines a copy of
// the line itself in the shadow colour.
#include "drawing/CLine.h"

#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "drawing/Extrusion.h"

#include <utility>
#include <vector>

namespace {

bool IsShadow(int type) { return type == 1 || type == 2; }

} // namespace

void CLine::BuildExtrusion(const CExtrusionParams* pParams)
{
    using namespace extrusion;
    m_extrusion.Set(*pParams);
    delete std::exchange(m_pExtrusion, nullptr);
    const CExtrusionParams p = m_extrusion;
    const int n = m_nPoints;
    if (p.type == -1 || p.type == 5 || n <= 0) {
        RecalcBounds(0, 0, 0);
        return;
    }
    // The current points give the fixed point, so that it follows the
    // object's rotations and slants.
    const CPoint fixed = FixedPoint(PointsBox(m_points), p.fixedPoint);
    if (IsShadow(p.type) && (m_settings.m_fillKind == 0 || !m_bClosed)) {
        m_pExtrusion = BuildShadowCopy(p, fixed);
        m_pExtrusion->SetParent(m_pParent);
        RecalcBounds(0, 0, 0);
        return;
    }
    std::vector<POINT> front(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        front[size_t(i)] = m_points[size_t(n - 1 - i)];
    std::vector<POINT> moved = front;
    ScaleOutline(moved.data(), n, p, fixed, m_anchor);
    if (p.type == 2) {
        // The slant keeps the anchor point in place.
        Slant(moved.data(), n, p, CPoint(), FALSE);
        POINT anchor = m_anchor;
        Slant(&anchor, 1, p, CPoint(), FALSE);
        const CPoint shift = ClampedDiff(anchor, m_anchor);
        for (POINT& pt : moved)
            pt = ClampedDiff(pt, shift);
    } else {
        Offset(moved.data(), n, p);
    }
    CSettings style = FaceStyle(m_settings.m_shadowColor);
    if (p.type == 3 || p.type == 4) {
        style.m_lineColor = m_settings.m_lineColor;
        style.m_gradientPoint = extrusion::OffsetOf(p);
        style.m_dashStyle = p.type == 3 ? 6 : 1;
    }
    if (IsFaces(p.type)) {
        int orientation = 0, seam = 1;
        ExtrusionFaceFlags(p.type, &orientation, &seam);
        m_pExtrusion = BuildFaces(front.data(), moved.data(), n, m_bClosed, style, orientation);
    } else {
        m_pExtrusion = BuildShadow(moved.data(), n, style);
    }
    m_pExtrusion->SetParent(m_pParent);
    RecalcBounds(0, 0, 0);
}

void CLine::ExtrusionFaceFlags(int type, int* pOrientation, int* pSeam) const
{
    // A closed line's faces turn as its outline does.
    *pOrientation = type != 0 && m_bClosed && m_pFill && !m_pFill->Orientations().empty()
                        ? m_pFill->Orientations()[0]
                        : 0;
    *pSeam = 1;
}

void CLine::RestoreExtrusionFlags()
{
    auto* pFaces = dynamic_cast<CSurface*>(m_pExtrusion);
    if (!pFaces)
        return; // none, or the shadow copy of an open or unfilled line
    if (!extrusion::IsFaces(m_extrusion.type)) {
        pFaces->RestoreFlags(-1); // a shadow polygon: its winding
        return;
    }
    int orientation = 0, seam = 1;
    ExtrusionFaceFlags(m_extrusion.type, &orientation, &seam);
    pFaces->RestoreFlags(orientation);
    pFaces->SetSeams(seam);
}

CDraw* CLine::BuildShadowCopy(const CExtrusionParams& p, CPoint fixed)
{
    // The copy gets no extrusion of its own.
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    auto* pCopy = static_cast<CLine*>(Clone());
    m_extrusion.Set(p);
    CSettings s = m_settings;
    s.m_fillColor = s.m_lineColor = s.m_shadowColor;
    pCopy->SetSettings(s);
    pCopy->CComplexDraw::ApplySettings(s, 15, TRUE);
    pCopy->RemoveExtrusion();
    if (p.scale != 1.0) {
        const CPoint c = p.type == 2 ? m_anchor : fixed;
        pCopy->Transform(
            COperation(kTransformScale, p.type == 2 ? 1.0 : p.scale, c.x, c.y, p.scale), TRUE,
            FALSE, FALSE);
    }
    // Transforming rebuilds the copy's strokes and heads in its new colours.
    if (p.type == 2)
        pCopy->Transform(COperation(kTransformSlantX, p.dx, m_anchor.x, m_anchor.y, p.scale), TRUE,
                         FALSE, FALSE);
    else
        pCopy->Transform(COperation(kTransformTranslate, p.dx, 0, 0, p.dy), TRUE, FALSE, FALSE);
    return pCopy;
}

void CLine::GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                               COLORREF* pShadowColor, int* pType)
{
    ExtrusionDialogValues(m_extrusion, m_settings.m_shadowColor, pDepth, pHeight, pPercent,
                          pFixedPoint, pShadowColor, pType);
}

void CLine::RemoveExtrusion()
{
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    if (m_pExtrusion) {
        delete std::exchange(m_pExtrusion, nullptr);
        RecalcBounds(0, 0, 0);
    }
}
