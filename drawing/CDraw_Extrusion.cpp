// Shadows and extrusions of base objects and composites: the parameters,
// the owned extrusion surface built from the object's rectangle, and the
// passing of the parameters to a composite's children.
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "drawing/Extrusion.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "platform/win/CWaitCursor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <algorithm>
#include <vector>

// Joins two outlines of n points with one quadrilateral per edge, written as front i, front j,
// back j, back i, so that neighbouring faces share an edge. The caller provides room for 4 * n
// points when closed, 4 * (n - 1) when open. With n = 4 and closed, the fourth face uses j = (3 +
// 1) % 4 = 0 and returns to the start.
void BuildExtrusionFaces(const POINT* front, const POINT* back, POINT* faces, int n, BOOL closed)
{
    const int count = closed ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % n;
        POINT* f = faces + 4 * i;
        f[0] = front[i];
        f[1] = front[j];
        f[2] = back[j];
        f[3] = back[i];
    }
}

namespace extrusion {

// The index counts a 3 x 3 grid row by row from the top left: 5 gives column 5 % 3 = 2 and row 5 /
// 3 = 1, the middle of the right edge.
CPoint FixedPoint(const CRect& box, int index)
{
    // Only a picture shadow's blur amount lies outside the grid: its
    // outline shrinks about the centre.
    if (index < 0 || index > 8)
        index = 4;
    const CPoint middle = box.CenterPoint(); // no overflow on damaged bounds
    const int xs[3] = {box.left, middle.x, box.right};
    const int ys[3] = {box.top, middle.y, box.bottom};
    return CPoint(xs[index % 3], ys[index / 3]);
}

void ScaleOutline(POINT* points, int n, const CExtrusionParams& p, CPoint fixed, CPoint slantCentre)
{
    if (p.scale == 1.0)
        return;
    // An oblique shadow passes 1.0 as the first factor, so p.scale acts only through the second,
    // and it ignores the chosen fixed point.
    const bool oblique = p.type == 2;
    const CPoint c = oblique ? slantCentre : fixed;
    const CTransformator t(
        COperation(kTransformScale, oblique ? 1.0 : p.scale, c.x, c.y, p.scale));
    t.TransformPoints(points, n, TRUE);
}

// NaN needs its own test because clamp would hand it through and converting it to int is
// undefined. The fraction is dropped: 12.9 becomes 12.
int OffsetUnits(double v)
{
    constexpr double kLargest = 1250000000.0; // the work area of the largest sheet
    return std::isnan(v) ? 0 : int(std::clamp(v, -kLargest, kLargest));
}

CPoint OffsetOf(const CExtrusionParams& p) { return CPoint(OffsetUnits(p.dx), OffsetUnits(p.dy)); }

void Offset(POINT* points, int n, const CExtrusionParams& p)
{
    const POINT d{OffsetUnits(p.dx), OffsetUnits(p.dy)};
    // Two values that each fit an int may not fit when added: 1250000000 twice is 2500000000,
    // above 2147483647.
    for (int i = 0; i < n; ++i)
        points[i] = ClampedSum(points[i], d);
}

// Here p.dx is the amount of slant, not a distance, so it doesn't go through OffsetUnits.
void Slant(POINT* points, int n, const CExtrusionParams& p, CPoint centre, BOOL bAboutCentre)
{
    const CTransformator t(COperation(kTransformSlantX, p.dx, centre.x, centre.y, p.scale, 0.0));
    t.TransformPoints(points, n, bAboutCentre);
}

CSettings FaceStyle(COLORREF shadow)
{
    CSettings s;
    s.m_fillColor = shadow;
    return s;
}

bool IsFaces(int type) { return type == 0 || type == 3 || type == 4; }

// The caller owns the result, which is never null: too few points for a face give a surface
// without polygons.
CSurface* BuildFaces(const POINT* front, const POINT* back, int n, BOOL closed,
                     const CSettings& style, int orientation)
{
    auto* pSurface = new CSurface;
    const int count = closed ? n : n - 1;
    if (count > 0) {
        std::vector<POINT> faces(size_t(4 * count));
        BuildExtrusionFaces(front, back, faces.data(), n, closed);
        const std::vector<int> counts(size_t(count), 4);
        pSurface->BuildPolygons(faces.data(), counts.data(), count, &style, CSurface::kLayoutFaces,
                                orientation);
    }
    return pSurface;
}

CSurface* BuildShadow(const POINT* outline, int n, const CSettings& style)
{
    auto* pSurface = new CSurface;
    pSurface->BuildPolygons(outline, &n, 1, &style, CSurface::kLayoutFaces, -1);
    return pSurface;
}

} // namespace extrusion

// -- Base objects: the rectangle --

void CDraw::BuildExtrusion(const CExtrusionParams* pParams)
{
    using namespace extrusion;
    // The parameters are stored even for types -1 and 5, which end up without a surface.
    m_extrusion.Set(*pParams);
    delete std::exchange(m_pExtrusion, nullptr);
    const CExtrusionParams& p = m_extrusion;
    if (p.type == -1 || p.type == 5)
        return;
    const CRect& r = m_rect;
    const CPoint fixed = FixedPoint(r, p.fixedPoint);
    const POINT front[4] = {{r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top},
                            {r.left, r.top}};
    // The front stays in place and a copy becomes the back or shadow: scaled first, then moved.
    // For a rectangle 0, 0, 1000, 500 with type 0, scale 0.5, fixed point 4 and dx 200, the corner
    // (1000, 500) goes to (750, 375), then to (950, 375).
    POINT moved[4] = {front[0], front[1], front[2], front[3]};
    const CPoint bottomLeft(r.left, r.bottom);
    ScaleOutline(moved, 4, p, fixed, bottomLeft);
    if (p.type == 2)
        Slant(moved, 4, p, bottomLeft, TRUE);
    else
        Offset(moved, 4, p);
    CSettings style = FaceStyle(m_settings.m_shadowColor);
    // For type 3 the gradient point carries the offset of the back outline, not a position.
    if (p.type == 3) {
        style.m_dashStyle = 6;
        style.m_gradientPoint = OffsetOf(p);
    }
    m_pExtrusion = IsFaces(p.type) ? BuildFaces(front, moved, 4, TRUE, style, 0)
                                   : BuildShadow(moved, 4, style);
    // The surface is built in the object's own coordinates, so it gets the same parent as the
    // object rather than the object itself.
    m_pExtrusion->SetParent(m_pParent);
    RecalcBounds(0, 0, 0);
}

// Leaves every output untouched, so callers must set them beforehand.
void CDraw::GetExtrusionValues(double*, double*, int*, int*, COLORREF*, int*) {}

// Returns to the values a new object starts with; type -1 means no extrusion.
void CDraw::RemoveExtrusion()
{
    delete std::exchange(m_pExtrusion, nullptr);
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
}

void CDraw::DiscardExtrusionObject() {}
void CDraw::CollectExtrusionParams(CObList*) {}

// The parameters in the units of the shadow dialog.
void ExtrusionDialogValues(const CExtrusionParams& p, COLORREF shadow, double* pDepth,
                           double* pHeight, int* pPercent, int* pFixedPoint,
                           COLORREF* pShadowColor, int* pType)
{
    *pDepth = p.type == 2 ? p.dx : p.dx * 0.028 / 1000.0;
    *pHeight = p.dy * -0.028 / 1000.0;
    *pPercent = int(p.scale * 100.0);
    *pFixedPoint = p.fixedPoint;
    *pShadowColor = shadow;
    *pType = p.type;
}

// -- Composites: the children extrude themselves --

void CComplexDraw::BuildExtrusion(const CExtrusionParams* pParams)
{
    // A large group extrudes every child.
    std::optional<CWaitCursor> wait;
    // The optional keeps the wait cursor until the function returns, after the bounds are
    // recalculated.
    if (!AppViewSuspended() && m_pParent)
        wait.emplace();
    if (HasExtrusion())
        DiscardExtrusionObject();
    m_extrusion.Set(*pParams);
    const int type = m_nComplexType;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        if (!pChild)
            continue;
        // The other children, such as the mask, still get the extrusion.
        if ((type == kComplexMaskedPicture || type == kComplexMaskedPictureInverted) &&
            pChild->IsPicture())
            continue;
        if (type == kComplexTextInFigure && pChild->IsTextRect())
            continue;
        // Each child copies the parameters and applies them to its own geometry, so a base child
        // takes the fixed point from its own rectangle, not the group's.
        pChild->BuildExtrusion(&m_extrusion);
    }
    // Mode 1 because the children's extents have changed and must be known before this level adds
    // them up.
    RecalcBounds(0, 0, 1);
}

void CComplexDraw::GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent,
                                      int* pFixedPoint, COLORREF* pShadowColor, int* pType)
{
    ExtrusionDialogValues(m_extrusion, m_settings.m_shadowColor, pDepth, pHeight, pPercent,
                          pFixedPoint, pShadowColor, pType);
}

void CComplexDraw::RemoveExtrusion()
{
    // Children are not visited in this case, so an extrusion set on a single child stays.
    if (m_extrusion.type == -1)
        return;
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->RemoveExtrusion();
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    RecalcBounds(0, 0, 0);
}

void CComplexDraw::DiscardExtrusionObject()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CDraw* pChild = m_records.GetNext(pos).pChild)
            pChild->DiscardExtrusionObject();
}

void CComplexDraw::CollectExtrusionParams(CObList* pList)
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        if (!pChild)
            continue;
        // A record is added whatever GetExtrusionParams answers, so the list has one entry for
        // each non-null child, in record order. The caller deletes them.
        auto* pParams = new CExtrusionParams;
        pChild->GetExtrusionParams(pParams);
        pList->AddTail(pParams);
    }
}
