/*
 * Builds an ellipse as a closed Bezier curve of 13 control points and reads its geometry back from
 * the finished object. BuildOutline turns two axis points into eight points of the ellipse with
 * RecomputePoints, Handles fits one cubic segment to each quarter, and CreateTransformed takes the
 * result. The queries depend on the object rectangle and the control points alone, not on the
 * building fields: GetFoci uses GetRadii, which measures from the rectangle's centre to the ends
 * of the axes.
 */
#include "drawing/CEllipse.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "resources/StringIds.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(CEllipse, CBezier, VERSIONABLE_SCHEMA | 10)

namespace {

// The handles of the segment p0 -> p2 that passes through p1 at parameter
// 1/2, its tangent at p0 vertical (fromHorizontalAxis) or horizontal.
void Handles(POINT p0, POINT p1, POINT p2, bool fromHorizontalAxis, POINT* h1, POINT* h2)
{
    // Solves (p0 + 3 h1 + 3 h2 + p2) / 8 = p1 for the two handle coordinates that the tangents
    // leave open. For p0 (1000, 0), p1 (707, 707) and p2 (0, 1000) this gives h1 (1000, 552) and
    // h2 (552, 1000). The sums are in long long because 8 times a coordinate can pass the range of
    // LONG.
    const long long x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (fromHorizontalAxis) {
        *h1 = POINT{p0.x, LONG((4 * (2 * y1 - y2) - y0) / 3)};
        *h2 = POINT{LONG((4 * (2 * x1 - x0) - x2) / 3), p2.y};
    } else {
        *h1 = POINT{LONG((4 * (2 * x1 - x2) - x0) / 3), p0.y};
        *h2 = POINT{p2.x, LONG((4 * (2 * y1 - y0) - y2) / 3)};
    }
}

} // namespace

void CEllipse::RecomputePoints()
{
    // The centre must be read before the next two lines cut the axis points down to (rx, 0) and
    // (0, ry). A second call would find it at (0, 0), so BuildOutline sets both points anew before
    // calling.
    const int cx = m_vertical.x, cy = m_horizontal.y;
    m_horizontal = CPoint(m_horizontal.x - cx, 0);
    m_vertical = CPoint(0, m_vertical.y - cy);
    // From 0 to 2 pi the step is pi / 4, so the even points fall on the axis ends, where Handles
    // expects a vertical or horizontal tangent.
    const double step = std::abs(m_endAngle - m_startAngle) * 0.125;
    for (int i = 0; i < 8; ++i) {
        const double t = m_startAngle + i * step;
        const double c = std::cos(t), s = std::sin(t);
        m_ellipse[i] = POINT{LONG(std::trunc(m_horizontal.x * c + m_vertical.x * s)) + cx,
                             LONG(std::trunc(m_horizontal.y * c + m_vertical.y * s)) + cy};
    }
    m_nEllipsePoints = 8;
    m_ellipse[8] = m_ellipse[0];
}

void CEllipse::BuildOutline(POINT horizontal, POINT vertical, double zoom, CSettings style,
                            double startAngle, double endAngle, BOOL bInDevice)
{
    delete m_pExtrusion;
    m_pExtrusion = nullptr;
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    m_horizontal = horizontal;
    m_vertical = vertical;
    if (bInDevice) {
        DeviceToDocPoint(m_horizontal, horizontal.x, horizontal.y, zoom);
        DeviceToDocPoint(m_vertical, vertical.x, vertical.y, zoom);
    }
    RecomputePoints();
    POINT control[13];
    control[0] = m_ellipse[0];
    for (int q = 0; q < 4; ++q) {
        Handles(m_ellipse[2 * q], m_ellipse[2 * q + 1], m_ellipse[2 * q + 2], q % 2 == 0,
                &control[3 * q + 1], &control[3 * q + 2]);
        control[3 * q + 3] = m_ellipse[2 * q + 2];
    }
    // Starts at 1 so that control[0] stays whole until the other points have been made relative to
    // it.
    for (int i = 1; i < 13; ++i) {
        control[i].x -= control[0].x;
        control[i].y -= control[0].y;
    }
    control[0] = POINT{0, 0};
    if (const std::optional<COLORREF> shadow = AppState().GetDefaultShadowColor())
        style.m_shadowColor = *shadow;
    CreateTransformed(control, 13, std::move(style), zoom, TRUE, TRUE, m_extrusion.dx,
                      m_extrusion.dy, m_extrusion.scale, m_extrusion.fixedPoint, m_extrusion.type,
                      m_anchor, m_untransformedAnchor, control, m_transforms);
    CRect box;
    GetBoundRect(&box, FALSE);
    m_anchor = m_untransformedAnchor = CPoint(box.left, box.bottom);
}

BOOL CEllipse::IsCircle()
{
    CRect box;
    GetBoundRect(&box, FALSE);
    return std::abs(box.Width() - box.Height()) < 10000;
}

void CEllipse::GetTypeName(CString& name) { name.LoadString(IsCircle() ? IDS_CIRCLE : IDS_ELLIPSE); }
BOOL CEllipse::IsEllipse() { return TRUE; }

void CEllipse::GetRectCenter(POINT* out)
{
    *out = POINT{(m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2};
}

void CEllipse::GetAnchorPoints(POINT out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = size_t(3 * i) < m_control.size() ? POINT(m_control[size_t(3 * i)]) : POINT{0, 0};
}

void CEllipse::GetRadii(POINT* out)
{
    POINT c, a[4];
    GetRectCenter(&c);
    GetAnchorPoints(a);
    auto distance = [&c](POINT p) {
        return LONG(std::trunc(std::hypot(double(p.x) - c.x, double(p.y) - c.y)));
    };
    *out = POINT{distance(a[0]), distance(a[1])};
}

void CEllipse::GetFoci(POINT out[2])
{
    POINT radii, centre, anchors[4];
    GetRadii(&radii);
    GetRectCenter(&centre);
    GetAnchorPoints(anchors);
    // With radii 500 and 300, c is 300 * sqrt(25 / 9 - 1), or 400. Equal radii give 0, and both
    // foci fall on the centre.
    const double a = std::max(radii.x, radii.y), b = std::min(radii.x, radii.y);
    // A flat ellipse has its foci at the ends of its major axis.
    const double c = b > 0 ? b * std::sqrt((a / b) * (a / b) - 1) : a;
    const POINT anchor = radii.x >= radii.y ? anchors[0] : anchors[1];
    const double dx = double(anchor.x) - centre.x, dy = double(anchor.y) - centre.y;
    // Scaling the vector to the end of the major axis by c / a lets the foci follow a rotated
    // ellipse. A zero major radius leaves them at the centre instead of dividing by zero.
    const LONG fx = a > 0 ? LONG(std::trunc(dx * c / a)) : 0;
    const LONG fy = a > 0 ? LONG(std::trunc(dy * c / a)) : 0;
    out[0] = POINT{centre.x + fx, centre.y + fy};
    out[1] = POINT{centre.x - fx, centre.y - fy};
}

CDraw* CEllipse::Clone()
{
    auto* pCopy = new CEllipse;
    CopyCurveTo(pCopy);
    return pCopy;
}

void CEllipse::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CBezier::Serialize(ar);
}
