// Curves: construction, flattening, transformation and its replay, length,
// copies, conversion and the archive record.
#include "drawing/CBezier.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "drawing/Geometry.h"
#include "drawing/CArrow.h"
#include "drawing/CSurface.h"
#include "drawing/Extrusion.h"
#include "figures/CFigure.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

IMPLEMENT_SERIAL(CBezier, CLine, VERSIONABLE_SCHEMA | 10)

namespace {

// Halving caps the work: 32 levels bring any 32-bit segment down to a
// point, so deeper subdivision cannot add anything.
constexpr int kMaxDepth = 40;
// A unit (10 nm) is finer than any device: a larger zoom would only make
// more points, up to one a unit.
constexpr double kMinTolerance = 1.0;
// Beyond this the drawing points would not fit the line's outline counts.
constexpr long long kMaxControlPoints = 3 * 10000000 + 1;

// With 64-bit coordinates the sum of two 32-bit ones, or one scaled by 1000, cannot overflow.
struct Pt {
    long long x, y;
};

// The shift rounds down for negative sums too: -3 gives -2, where a division by 2 would give -1.
// Midpoints thus round the same way on both sides of zero.
Pt Half(Pt a, Pt b) { return Pt{(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

double PtDistance(Pt a, Pt b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// The halving points of a segment: the left half is (p0, l1, l2, m), the
// right half (m, r1, r2, p3).
struct Split {
    Pt l1, l2, m, r1, r2, chordMid;
};

// De Casteljau's construction at the middle of the segment. For (0,0), (0,100), (100,100), (100,0)
// it gives m = (50,75) and chordMid = (50,0); their distance of 75 is what the flattening compares
// with its tolerance.
Split SplitSegment(Pt p0, Pt p1, Pt p2, Pt p3)
{
    const Pt p01 = Half(p0, p1), p12 = Half(p1, p2), p23 = Half(p2, p3);
    const Pt p012 = Half(p01, p12), p123 = Half(p12, p23);
    return Split{p01, p012, Half(p012, p123), p123, p23, Half(p0, p3)};
}

// Whether a distance is within the flattening tolerance. The squared
// comparison settles all but near-ties, which hypot decides as it always
// did, so the points never depend on the shortcut.
class Tolerance {
public:
    // The margins of 1e-12 are far wider than the rounding error of the squared sum. An infinite
    // tolerance makes m_below infinite, so that any finite distance passes at the first test.
    explicit Tolerance(double tolerance)
        : m_tolerance(tolerance), m_below(tolerance * tolerance * (1.0 - 1e-12)),
          m_above(tolerance * tolerance * (1.0 + 1e-12))
    {
    }
    bool Within(Pt a, Pt b) const
    {
        const double dx = double(a.x - b.x), dy = double(a.y - b.y);
        const double squared = dx * dx + dy * dy;
        if (squared < m_below)
            return true;
        if (squared > m_above)
            return false;
        return std::hypot(dx, dy) <= m_tolerance;
    }

private:
    double m_tolerance, m_below, m_above;
};

// Appends the end points of the segment's flat pieces.
void FlattenSegment(Pt p0, Pt p1, Pt p2, Pt p3, const Tolerance& tolerance, int depth,
                    std::vector<CPoint>& out)
{
    // The left half is handled by recursion and the right half by going round the loop, so the
    // points come out in curve order and the recursion goes no deeper than kMaxDepth.
    for (;;) {
        const Split s = SplitSegment(p0, p1, p2, p3);
        if (depth >= kMaxDepth || tolerance.Within(s.chordMid, s.m))
            break;
        FlattenSegment(p0, s.l1, s.l2, s.m, tolerance, depth + 1, out);
        p0 = s.m;
        p1 = s.r1;
        p2 = s.r2;
        ++depth;
    }
    // Only the end is appended: the start is the previous piece's end, and FlattenInto puts in the
    // very first point.
    out.emplace_back(int(p3.x), int(p3.y));
}

Pt ToPt(const CPoint& p) { return Pt{p.x, p.y}; }

// A zoom that cannot flatten (negative, not a number, infinite) counts as
// 0.0: segments become their chords.
double SaneZoom(double zoom) { return std::isfinite(zoom) && zoom > 0.0 ? zoom : 0.0; }

// Coordinates are in thousandths of the device context's units. A half whose ends are more than
// 5000, or 5 units, apart is halved again; a shorter one is drawn as its chord, with its own
// MoveTo.
void DrawHalves(Pt p0, Pt p1, Pt p2, Pt p3, int depth, CDC* pDC)
{
    auto line = [pDC](Pt a, Pt b) {
        pDC->MoveTo(RoundToInt(a.x / 1000.0), RoundToInt(a.y / 1000.0));
        pDC->LineTo(RoundToInt(b.x / 1000.0), RoundToInt(b.y / 1000.0));
    };
    const Split s = SplitSegment(p0, p1, p2, p3);
    if (PtDistance(p0, s.m) > 5000 && depth < kMaxDepth)
        DrawHalves(p0, s.l1, s.l2, s.m, depth + 1, pDC);
    else
        line(p0, s.m);
    if (PtDistance(s.m, p3) > 5000 && depth < kMaxDepth)
        DrawHalves(s.m, s.r1, s.r2, p3, depth + 1, pDC);
    else
        line(s.m, p3);
}

} // namespace

// -- Free drawing functions --

void DrawBezierSegment(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int depth,
                       CDC* pDC)
{
    // Depth 0 means whole units, scaled here by 1000; any other depth means the coordinates are
    // already in thousandths. k is 64-bit, so the products do not overflow an int.
    const long long k = depth == 0 ? 1000 : 1;
    DrawHalves(Pt{x0 * k, y0 * k}, Pt{x1 * k, y1 * k}, Pt{x2 * k, y2 * k}, Pt{x3 * k, y3 * k},
               depth, pDC);
}

namespace {

void DrawSegmentAt(const POINT* p, int k, CDC* pDC)
{
    // Segment k runs from point 3k to 3k + 3 and shares its end points with its neighbours:
    // segment 1 uses points 3 to 6.
    const POINT* s = p + 3 * k;
    DrawBezierSegment(s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y, 0, pDC);
}

// The arms leave the middle open. Drawn with a null pen, as here, they do not overlap, so no pixel
// is inverted twice and lost.
void DrawHandleCross(CDC* pDC, int x, int y)
{
    pDC->Rectangle(x - 5, y - 1, x, y + 2);
    pDC->Rectangle(x + 1, y - 1, x + 6, y + 2);
    pDC->Rectangle(x - 1, y - 5, x + 2, y);
    pDC->Rectangle(x - 1, y + 1, x + 2, y + 6);
}

} // namespace

void DrawBezierConstructionMarks(const POINT* points, int last, CDC* pDC)
{
    if (!points || last < 0)
        return;
    // Under this mode drawing the same marks a second time takes them off again, so a caller can
    // erase them by repeating the call with the same points.
    pDC->SetROP2(R2_NOTXORPEN);
    const int segments = last / 3;
    CPen bluePen(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush blue(RGB(0, 0, 255));
    CPen* pOldPen = pDC->SelectObject(&bluePen);
    CBrush* pOldBrush = pDC->SelectObject(&blue);
    for (int i = 0; i <= last; i += 3)
        pDC->Rectangle(points[i].x - 4, points[i].y - 4, points[i].x + 4, points[i].y + 4);

    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    pDC->SelectObject(&dotted);
    // The handle reflected through the segment's end point, where a smooth next segment would have
    // its first handle: end (30,10) and handle (10,0) give (50,20).
    auto mirror = [points](int k) {
        const POINT& c = points[3 * k + 3];
        const POINT& h = points[3 * k + 2];
        return CPoint(2 * c.x - h.x, 2 * c.y - h.y);
    };
    if (last >= 1) {
        pDC->MoveTo(points[0]);
        pDC->LineTo(points[1]);
    }
    for (int k = 0; k < segments; ++k) {
        pDC->MoveTo(points[3 * k + 2]);
        pDC->LineTo(points[3 * k + 3]);
        pDC->LineTo(mirror(k));
    }

    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CBrush red(RGB(255, 0, 0));
    pDC->SelectObject(&none);
    pDC->SelectObject(&red);
    if (last >= 1)
        DrawHandleCross(pDC, points[1].x, points[1].y);
    for (int k = 0; k < segments; ++k) {
        DrawHandleCross(pDC, points[3 * k + 2].x, points[3 * k + 2].y);
        const CPoint m = mirror(k);
        DrawHandleCross(pDC, m.x, m.y);
    }
    // The caller's pen and brush go back before the curve is drawn, so that it takes the caller's
    // pen, and before the local ones selected here are destroyed.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    for (int k = 0; k < segments; ++k)
        DrawSegmentAt(points, k, pDC);
}

void DrawCurveFeedback(const POINT* points, int last, CDC* pDC)
{
    if (!points || last < 0)
        return;
    DrawFeedbackCrosses(points, last, 3, pDC);
    // A single segment (last = 3) gets its crosses only; the curve itself is drawn from two
    // segments on.
    if (last >= 6) {
        for (int k = 0; k < last / 3; ++k)
            DrawSegmentAt(points, k, pDC);
    }
}

// -- Building --

bool CBezier::IsValidControlCount(long long count)
{
    // n segments need 3n + 1 points: 4, 7 and 10 pass, 5 and 6 do not.
    return count >= 4 && count <= kMaxControlPoints && (count - 1) % 3 == 0;
}

namespace {

// The drawing points of control points at a flattening zoom, into a buffer
// that keeps its room from one flattening to the next.
void FlattenInto(const std::vector<CPoint>& control, double flatteningZoom,
                 std::vector<CPoint>& points)
{
    const double zoom = SaneZoom(flatteningZoom);
    // The tolerance shrinks as the zoom grows: 5000 / 16 = 312.5 units at zoom 1, and the minimum
    // of 1 from zoom 312.5 on. Zoom 0 is kept away from the division and gets an infinite
    // tolerance.
    const Tolerance tolerance(zoom > 0.0 ? std::max(5000.0 / (16.0 * zoom), kMinTolerance)
                                         : std::numeric_limits<double>::infinity());
    const int segments = control.empty() ? 0 : int((control.size() - 1) / 3);
    points.clear();
    // Room for the first point, at least one point a segment and the two closing entries that
    // Flatten adds.
    points.reserve(size_t(segments) + 3);
    if (!control.empty())
        points.push_back(control[0]);
    for (int k = 0; k < segments; ++k) {
        const CPoint* c = &control[size_t(3 * k)];
        FlattenSegment(ToPt(c[0]), ToPt(c[1]), ToPt(c[2]), ToPt(c[3]), tolerance, 0, points);
    }
}

} // namespace

std::vector<CPoint> CBezier::FlattenControl(const std::vector<CPoint>& control) const
{
    std::vector<CPoint> points;
    FlattenInto(control, m_flatteningZoom, points);
    return points;
}

void CBezier::Flatten()
{
    // Drawing at each new zoom flattens again: the buffer is kept.
    std::vector<CPoint>& points = m_points;
    FlattenInto(m_control, m_flatteningZoom, points);
    // The count is taken before the closing entries are added, so m_nPoints leaves them out while
    // m_points holds two more on a closed curve.
    m_nPoints = int(points.size());
    if (m_bClosed && !points.empty()) {
        points.push_back(points[0]);
        // After the first push, size() - 2 is the index of the last real point, so a curve of one
        // point repeats index 0 instead of reading its own closing entry.
        points.push_back(points[std::min<size_t>(1, points.size() - 2)]);
    }
    m_nOutline = OutlineSizeFor();
}

void CBezier::BuildCurveDecorations(const POINT* arrowPoints, int arrowCount)
{
    ResetDash();
    if (!m_bClosed) {
        // The heads are aimed along the control points, whose first and last pairs give the
        // curve's end directions; flattened pieces would turn them a little with each zoom.
        // m_nPoints must match the array passed while MakeArrows runs.
        const int saved = std::exchange(m_nPoints, arrowCount);
        MakeArrows(arrowPoints);
        m_nPoints = saved;
    }
    RecalcBounds(0, 0, 0);
    if (m_bClosed)
        MakeFill(m_settings);
    BuildStrokes();
    RecalcBounds(0, 0, 0);
}

void CBezier::Create(const POINT* points, int count, double zoom, CSettings style, BOOL bClosed,
                     BOOL bKeep)
{
    // Device points convert only at a real zoom.
    if (!points || !IsValidControlCount(count) || SaneZoom(zoom) == 0.0)
        return;
    delete std::exchange(m_pExtrusion, nullptr);
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    m_settings = std::move(style);
    m_flatteningZoom = SaneZoom(zoom);
    m_nSegments = (count - 1) / 3;
    m_bClosed = bClosed;
    m_bKeep = bKeep;
    // Points become relative to the first one, which stays at (0, 0); the loop can therefore begin
    // at 1.
    m_control.assign(size_t(count), CPoint());
    for (int i = 1; i < count; ++i)
        DeviceToDocPoint(m_control[i], points[i].x - points[0].x, points[i].y - points[0].y, zoom);
    m_untransformed.clear();
    if (bKeep)
        m_untransformed = m_control;
    Flatten();
    m_origin = m_points[0];
    CRect box;
    GetBoundRect(&box, FALSE);
    m_anchor = m_untransformedAnchor = CPoint(box.left, box.bottom);
    if (const std::optional<COLORREF> shadow = AppState().GetDefaultShadowColor())
        m_settings.m_shadowColor = *shadow;
    BuildCurveDecorations(m_control.data(), count);
}

void CBezier::CreateTransformed(const POINT* controlPoints, int count, CSettings style,
                                double flatteningZoom, BOOL bClosed, BOOL bKeep, double e1,
                                double e2, double e3, int fixedPoint, int extrusionType,
                                POINT anchor, POINT untransformedAnchor,
                                const POINT* untransformed, const CObList& transforms)
{
    if (!controlPoints || !IsValidControlCount(count))
        return;
    // A curve may be rebuilt with its own list, which is then left as it is.
    if (&transforms != &m_transforms)
        CopyTransforms(transforms);
    m_extrusion = CExtrusionParams(e1, e2, e3, fixedPoint, extrusionType);
    m_settings = std::move(style);
    m_flatteningZoom = SaneZoom(flatteningZoom);
    m_nSegments = (count - 1) / 3;
    m_control.assign(controlPoints, controlPoints + count);
    m_bClosed = bClosed;
    m_bKeep = bKeep;
    m_untransformed.clear();
    if (bKeep)
        m_untransformed.assign(untransformed ? untransformed : controlPoints,
                               (untransformed ? untransformed : controlPoints) + count);
    Flatten();
    m_origin = m_points[0];
    m_anchor = anchor;
    m_untransformedAnchor = untransformedAnchor;
    BuildCurveDecorations(m_control.data(), count);
    if (HasExtrusion())
        BuildExtrusion(&m_extrusion);
    else
        delete std::exchange(m_pExtrusion, nullptr);
}

// -- Drawing --

void CBezier::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, COLORREF color, INT_PTR flag)
{
    mode &= ~0x100u;
    // Points are made for one zoom and reused until it changes. Comparing the cleaned zoom
    // matters: a NaN differs from itself and would flatten again at every drawing.
    if (SaneZoom(zoom) != m_flatteningZoom && !m_control.empty()) {
        m_flatteningZoom = SaneZoom(zoom);
        // Decorations follow from the points, so they go before the points change and are made
        // again after.
        DeleteDecorations();
        Flatten();
        RebuildDecorations();
    }
    CLine::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
}

// -- Geometry --

CRect CBezier::BoxOf(const POINT* points, size_t count)
{
    CRect box = BoundingBox(points, count);
    // A horizontal or vertical curve still gets a box of at least one unit each way: (0,0)-(100,0)
    // becomes (0,0)-(100,1).
    if (box.right == box.left)
        ++box.right;
    if (box.bottom == box.top)
        ++box.bottom;
    return box;
}

BOOL CBezier::GetBoundRect(RECT* pRect, BOOL bUntransformed)
{
    if (!bUntransformed || m_untransformed.empty())
        return CLine::GetBoundRect(pRect, FALSE);
    *pRect = BoxOf(m_untransformed.data(), m_untransformed.size());
    return TRUE;
}

void CBezier::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    auto& operation = const_cast<COperation&>(op); // callers get the centre back
    MapCentre(operation, PointsBox(m_points));
    const CTransformator t(operation);
    if (bRecord) {
        // The newest operation goes to the head, with its centre already mapped; TransformGeometry
        // relies on that order. m_untransformed is left alone, as the start for a replay.
        m_transforms.AddHead(new CTransfItem(operation.m_center.x, operation.m_center.y,
                                             operation.m_a, operation.m_b, operation.m_c,
                                             operation.m_kind, bAboutCentre));
    }
    DeleteAllChildren();
    t.TransformPoints(m_control.data(), int(m_control.size()), bAboutCentre);
    t.TransformPoints(&m_anchor, 1, bAboutCentre);
    t.TransformPoints(&m_settings.m_gradientPoint, 1, bAboutCentre);
    m_groupTransform = t.LinearProduct(m_groupTransform);
    DeleteDecorations();
    Flatten();
    RebuildDecorations();
}

void CBezier::TransformGeometry(BOOL, BOOL)
{
    if (!m_untransformed.empty())
        m_control = m_untransformed;
    m_anchor = m_untransformedAnchor;
    m_groupTransform.SetIdentity();
    DeleteDecorations();
    Flatten();
    // The gradient point has no untransformed copy, so it is taken back by inverse operations,
    // newest first. After A then B the list reads B, A: this loop undoes B, then A.
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetNext(pos);
        CTransformator t(COperation(pItem->m_kind, pItem->m_a, pItem->m_center.x,
                                    pItem->m_center.y, pItem->m_b, 0.0));
        t.Invert();
        t.TransformPoints(&m_settings.m_gradientPoint, 1, FALSE);
    }
    RebuildDecorations();
    // The replay runs from the oldest operation to the newest, without recording, or the list
    // would grow while it is walked.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        Transform(COperation(pItem->m_kind, pItem->m_a, pItem->m_center.x, pItem->m_center.y,
                             pItem->m_b, 0.0),
                  pItem->m_bAboutCenter, FALSE, TRUE);
    }
}

double CBezier::GetLength()
{
    const double total = BezierPathLength(m_control.data(), m_nSegments);
    // Whole units, capped at INT_MAX so that the result fits an int.
    return std::trunc(std::min(total, double(INT_MAX)));
}

// -- Queries, copies and conversion --

void CBezier::GetControlPoints(POINT* out) { std::copy(m_control.begin(), m_control.end(), out); }
int CBezier::GetBezierCount() { return m_nSegments; }
BOOL CBezier::IsBezier() { return TRUE; }
void CBezier::GetTypeName(CString& name) { name.LoadString(IDS_CURVE); }

void CBezier::CopyCurveTo(CBezier* pCopy)
{
    // The inherited data goes first; CreateTransformed then makes the copy's own points,
    // decorations and extrusion from the control points and parameters.
    CopyTo(pCopy);
    pCopy->CreateTransformed(m_control.data(), int(m_control.size()), m_settings,
                             m_flatteningZoom, m_bClosed, m_bKeep, m_extrusion.dx, m_extrusion.dy,
                             m_extrusion.scale, m_extrusion.fixedPoint, m_extrusion.type,
                             m_anchor, m_untransformedAnchor,
                             m_untransformed.empty() ? nullptr : m_untransformed.data(),
                             m_transforms);
}

CDraw* CBezier::Clone()
{
    auto* pCopy = new CBezier;
    CopyCurveTo(pCopy);
    return pCopy;
}

CDraw* CBezier::ConvertToFigure()
{
    auto* pFigure = new CFigure;
    // The figure gets the control points as transformed so far, not the list of transformations.
    // An extrusion is built afterwards, from the same parameters.
    pFigure->BuildFromBezier(m_control.data(), int(m_control.size()), m_settings, m_extrusion.dx,
                             m_extrusion.dy, m_extrusion.scale, m_extrusion.fixedPoint,
                             m_extrusion.type, POINT{0, 0}, m_bClosed, 1.0, m_nWrapMode,
                             m_nWrapStyle, m_nWrapDistance);
    if (HasExtrusion())
        pFigure->BuildExtrusion(&m_extrusion);
    return pFigure;
}

// -- Archive --

// After the line part: the flattening zoom, the segment count, the control
// point count and the control points, each with its untransformed point
// (files of version 4 or below hold the control points alone).
void CBezier::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        ar << float(m_flatteningZoom) << DWORD(m_nSegments) << DWORD(m_control.size());
        for (size_t i = 0; i < m_control.size(); ++i) {
            // A curve without untransformed points writes its control points twice, so the record
            // has four numbers a point in either case.
            const CPoint& u = i < m_untransformed.size() ? m_untransformed[i] : m_control[i];
            ar << LONG(m_control[i].x) << LONG(m_control[i].y) << LONG(u.x) << LONG(u.y);
        }
        return;
    }
    float zoom;
    DWORD segments, count;
    ar >> zoom >> segments >> count;
    // The count is checked before it sizes anything: this bounds the reading and makes count - 1
    // divisible by 3.
    if (!IsValidControlCount(count))
        AfxThrowArchiveException(CArchiveException::badIndex);
    const bool withUntransformed = unsigned(m_nFormatVersion) > 4;
    std::vector<CPoint> control, untransformed;
    ReadPointPairs(ar, int(count), withUntransformed, control, untransformed);
    m_flatteningZoom = SaneZoom(zoom);
    // The segment count follows from the point count, not from the stored number: 7 points mean 2
    // segments.
    m_nSegments = int(count - 1) / 3;
    m_control = std::move(control);
    // Without stored untransformed points the curve replays from its
    // control points as loaded.
    m_untransformed = withUntransformed ? std::move(untransformed) : m_control;
}

// -- Extrusion --

bool CBezier::ExtrudesAsLine(int type) const
{
    // An open or unfilled curve takes the line's rule for types 1 and 2 at any width, and for the
    // others only with a width: open, width 0 and type 3 gives false.
    return (m_settings.m_fillKind == 0 || !m_bClosed) &&
           (type == 1 || type == 2 || m_settings.m_lineWidth > 0);
}

void CBezier::ExtrusionFaceFlags(int type, int* pOrientation, int* pSeam) const
{
    if (ExtrudesAsLine(type)) {
        CLine::ExtrusionFaceFlags(type, pOrientation, pSeam);
        return;
    }
    // The curve's faces run along its points in their own order: against
    // its outline's turn.
    *pOrientation = type != 0 && m_bClosed && m_pFill && !m_pFill->Orientations().empty()
                        ? (m_pFill->Orientations()[0] == 0 ? 1 : 0)
                        : 0;
    *pSeam = type == 4 ? 0 : 1;
}

// Closed filled curves, and curves without line width for the extrusion
// types, extrude their flattened outline; the rest take the line's rule.
void CBezier::BuildExtrusion(const CExtrusionParams* pParams)
{
    using namespace extrusion;
    if (ExtrudesAsLine(pParams->type)) {
        CLine::BuildExtrusion(pParams);
        return;
    }
    // A caller passing type -1 keeps the parameters held so far and just builds again.
    if (pParams->type != -1)
        m_extrusion.Set(*pParams);
    delete std::exchange(m_pExtrusion, nullptr);
    CExtrusionParams& p = m_extrusion;
    // An extrusion that changes nothing is none.
    if (p.dx == 0.0 && p.dy == 0.0 && p.scale == 1.0)
        p.type = -1;
    if (p.type == -1 || p.type == 5 || m_nPoints <= 0) {
        RecalcBounds(0, 0, 0);
        return;
    }
    CRect box;
    GetBoundRect(&box, FALSE);
    const CPoint fixed = FixedPoint(box, p.fixedPoint);
    const CPoint slantCentre(box.right, box.bottom);
    const bool faces = IsFaces(p.type);
    // Faces pair each point with its moved copy, so they need the flattened points one for one,
    // without the closing entries. A shadow stands alone, so its control points are moved first
    // and flattened afterwards.
    std::vector<CPoint> moved =
        faces ? std::vector<CPoint>(m_points.begin(), m_points.begin() + m_nPoints) : m_control;
    const int n = int(moved.size());
    ScaleOutline(moved.data(), n, p, fixed, slantCentre);
    // Type 2 is slanted about the box's (right, bottom) corner, and only when dx is not zero; the
    // other types are offset.
    if (p.type != 2)
        Offset(moved.data(), n, p);
    else if (p.dx != 0.0)
        Slant(moved.data(), n, p, slantCentre, TRUE);
    CSettings style = FaceStyle(m_settings.m_shadowColor);
    if (p.type == 3 || p.type == 4) {
        style.m_gradientPoint = extrusion::OffsetOf(p);
        style.m_dashStyle = p.type == 3 ? 6 : 1;
    }
    if (faces) {
        int orientation = 0, seam = 1;
        ExtrusionFaceFlags(p.type, &orientation, &seam);
        auto* pSurface = BuildFaces(m_points.data(), moved.data(), n, m_bClosed, style, orientation);
        pSurface->SetSeams(seam);
        m_pExtrusion = pSurface;
    } else {
        const std::vector<CPoint> outline = FlattenControl(moved);
        m_pExtrusion = BuildShadow(outline.data(), int(outline.size()), style);
    }
    m_pExtrusion->SetParent(m_pParent);
    RecalcBounds(0, 0, 0);
}
