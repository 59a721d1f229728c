/*
 * Turns a device rectangle and a radius into thirteen corner points, then into a Bezier outline.
 * Create sets width, height and radius first, since RecomputePoints reads them; the handles and
 * the bounding box are in turn taken from the corner points. The finished outline goes to
 * CreateTransformed together with the reset extrusion values.
 */
#include "drawing/CRoundRect.h"

#include "drawing/DocUnits.h"

#include <algorithm>
#include <cmath>

namespace {

// Cosine of 45 degrees, cut to three places: puts the middle point of a rounded corner on its arc.
constexpr double kDiagonal = 0.707;

LONG TruncToLong(double v) { return LONG(std::trunc(v)); }

} // namespace

void CRoundRect::RecomputePoints()
{
    const int r = m_nRadius, W = m_nWidth, H = m_nHeight;
    const double k = kDiagonal * r;
    // Clockwise on the page from the left end of the top edge, the first point repeated last. With
    // W 1000, H 600 and r 100, k is 70.7 and point 2 is (970, 29), cut from (970.7, 29.3).
    const POINT c[13] = {{r, 0},
                         {W - r, 0},
                         {TruncToLong(W - r + k), TruncToLong(r - k)},
                         {W, r},
                         {W, H - r},
                         {TruncToLong(W - r + k), TruncToLong(H - r + k)},
                         {W - r, H},
                         {r, H},
                         {TruncToLong(r - k), TruncToLong(H - r + k)},
                         {0, H - r},
                         {0, r},
                         {TruncToLong(r - k), TruncToLong(r - k)},
                         {r, 0}};
    std::copy(c, c + 13, m_corner);
}

BOOL CRoundRect::GetBoundRect(RECT* pRect, BOOL)
{
    *pRect = BoxOf(m_corner, 13);
    return TRUE;
}

void CRoundRect::Create(RECT deviceRect, double zoom, CSettings style, int radius)
{
    delete m_pExtrusion;
    m_pExtrusion = nullptr;
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    m_originPoint = CPoint(0, 0);
    m_nWidth = DeviceToDoc(deviceRect.right - deviceRect.left, zoom);
    m_nHeight = DeviceToDoc(deviceRect.bottom - deviceRect.top, zoom);
    const int shorter = std::min(m_nWidth, m_nHeight);
    m_nRadius = DeviceToDoc(radius, 0.028); // points to document units
    // For sides of 1000 and 600 the limit is 270, which leaves 60 units of straight edge on the
    // shorter side.
    if (m_nRadius >= shorter * 0.9 * 0.5)
        m_nRadius = DivideRound(shorter * 0.9, 2.0);
    RecomputePoints();

    // Each corner point's tangent runs from its backward point B to its
    // forward point A; its handles lie along it, a third of the way to the
    // neighbours.
    const int r = m_nRadius;
    for (int i = 0; i < 13; ++i) {
        const POINT ci = m_corner[i];
        POINT a, b;
        if (i == 2 || i == 5 || i == 8 || i == 11) {
            a = m_corner[i + 1];
            b = m_corner[i - 1];
        } else if (i <= 1 || i == 12) {
            // The ends of the straight sides use assumed neighbours r away along the side, not the
            // real ones, so the handles stay on the side's line. For r 100 a handle lies 33 units
            // off (100 * 200 / 600).
            a = POINT{ci.x + r, ci.y};
            b = POINT{ci.x - r, ci.y};
        } else if (i <= 4) {
            a = POINT{ci.x, ci.y + r};
            b = POINT{ci.x, ci.y - r};
        } else if (i <= 7) {
            a = POINT{ci.x - r, ci.y};
            b = POINT{ci.x + r, ci.y};
        } else {
            a = POINT{ci.x, ci.y - r};
            b = POINT{ci.x, ci.y + r};
        }
        const double dA = std::hypot(double(a.x) - ci.x, double(a.y) - ci.y);
        const double dB = std::hypot(double(b.x) - ci.x, double(b.y) - ci.y);
        const double k = 3 * (dA + dB);
        const double tx = double(a.x) - b.x, ty = double(a.y) - b.y;
        // Without a radius every handle sits on its corner point.
        auto step = [k, tx, ty](double d) {
            return k > 0 ? POINT{DivideRound(d * tx, k), DivideRound(d * ty, k)} : POINT{0, 0};
        };
        m_outline[3 * i] = ci;
        // The first point has no backward handle and the last no forward one, which makes 13 + 24
        // = 37 points; index 37 would lie outside m_outline.
        if (i > 0) {
            const POINT s = step(dB);
            m_outline[3 * i - 1] = POINT{ci.x - s.x, ci.y - s.y};
        }
        if (i < 12) {
            const POINT s = step(dA);
            m_outline[3 * i + 1] = POINT{ci.x + s.x, ci.y + s.y};
        }
    }
    CRect box;
    GetBoundRect(&box, FALSE);
    const POINT anchor{box.left, box.bottom};
    CreateTransformed(m_outline, 37, std::move(style), zoom, TRUE, TRUE, m_extrusion.dx,
                      m_extrusion.dy, m_extrusion.scale, m_extrusion.fixedPoint, m_extrusion.type,
                      anchor, anchor, m_outline, m_transforms);
}
