/*
 * Sets text along a curve, either one cubic Bezier or a chain of segments sharing their end
 * points. Recalc turns control points into polynomial coefficients and has to run after each
 * change of the points; MapPoints evaluates them for a place on the curve and the normal there.
 * The single curve uses x as a fraction of the text width for its parameter, while the chain works
 * by arc length, finding the segment first and then the parameter within it. The chain can bend
 * letters point by point or set them down as rigid pieces.
 */
#include "graphictext/deform/CTransfoSpesPaths.h"

#include "drawing/CComplexDraw.h"
#include "drawing/Geometry.h"
#include "graphictext/CTTBlock.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(CTransfoSpesBezier, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesCourbe, CTransfoSpes, VERSIONABLE_SCHEMA | 10)

namespace {

// In 64 bits and saturated: a stored path may hold any coordinates.
BezierCoeffs CoeffsOf(const CPoint* p)
{
    const auto sat = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    const long long x0 = p[0].x, x1 = p[1].x, x2 = p[2].x, x3 = p[3].x;
    const long long y0 = p[0].y, y1 = p[1].y, y2 = p[2].y, y3 = p[3].y;
    // Entries for x and y alternate. Control points at x 0, 30, 60, 90 give the x entries -30, 0
    // and 0.
    return {sat(x0 - x1), sat(y0 - y1), sat(x0 - 2 * x1 + x2), sat(y0 - 2 * y1 + y2),
            sat(x0 - 3 * x1 + 3 * x2 - x3), sat(y0 - 3 * y1 + 3 * y2 - y3)};
}

struct CurvePoint {
    double bx, by; // the point
    double dx, dy; // the derivative over -3
};

CurvePoint Evaluate(CPoint p0, const BezierCoeffs& k, double s)
{
    // With x entries -30, 0, 0 and p0.x 0, s 0.5 gives bx 45 and dx -30: a curve running right has
    // a negative dx.
    return {p0.x - 3 * s * k[0] + 3 * s * s * k[2] - s * s * s * k[4],
            p0.y - 3 * s * k[1] + 3 * s * s * k[3] - s * s * s * k[5],
            k[0] - 2 * s * k[2] + s * s * k[4],
            k[1] - 2 * s * k[3] + s * s * k[5]};
}

// The unit normal (sx, cy) of a derivative; a vertical tangent takes (1, 0).
void NormalOf(double dx, double dy, double& sx, double& cy)
{
    if (dx == 0) {
        sx = 1.0;
        cy = 0.0;
        return;
    }
    // Just the slope goes in, so the direction of travel is lost. Slope 3/4 gives q 1.25, sx 0.6
    // and cy 0.8; callers subtract sx times the height from x and add cy times it to y.
    const double m = dy / dx, q = std::sqrt(m * m + 1.0);
    sx = m / q;
    cy = 1.0 / q;
}

} // namespace

// --- One Bezier ---------------------------------------------------------

void CTransfoSpesBezier::SetRect(int left, int top, int right, int bottom)
{
    const CRect old = m_rcText;
    const CRect rc(left, top, right, bottom);
    m_rcText = rc;
    // Without an old extent there is no factor; the control points stay, and their coefficients
    // still fit.
    if (old.Width() == 0 || old.Height() == 0)
        return;
    // One factor for both axes: the curve keeps its proportions.
    const double k = double(rc.Width()) / old.Width();
    for (CPoint& pt : m_ptCtrl)
        pt = CPoint(Round((pt.x - old.left) * k) + rc.left, Round((pt.y - old.top) * k) + rc.top);
    Recalc();
}

void CTransfoSpesBezier::SetDefaults()
{
    // Even thirds make a straight line run at constant speed, so the letters keep their spacing.
    for (int i = 0; i < 4; ++i)
        m_ptCtrl[i] = CPoint(m_rcText.left + (m_rcText.Width() * i) / 3, m_rcText.bottom);
    Recalc();
}

void CTransfoSpesBezier::Recalc() { m_coeffs = CoeffsOf(m_ptCtrl); }

void CTransfoSpesBezier::SetHandles(POINT* h)
{
    std::copy(h, h + 4, m_ptCtrl);
    Recalc();
}

int CTransfoSpesBezier::GetHandles(POINT* out) const
{
    std::copy(m_ptCtrl, m_ptCtrl + 4, out);
    return 4;
}

void CTransfoSpesBezier::MapPoints(POINT* points, int count, int dx, int dy, BOOL)
{
    const CRect& rc = m_rcText;
    if (rc.Width() == 0)
        return;
    const int b = rc.bottom;
    for (int i = count - 1; i >= 0; --i) {
        const POINT p = points[i];
        // The fraction of the width is the curve parameter itself, not a length, so letters spread
        // or crowd where the control points are unevenly spaced.
        const CurvePoint at = Evaluate(m_ptCtrl[0], m_coeffs, (double(p.x) - rc.left + dx) / rc.Width());
        double sx, cy;
        NormalOf(at.dx, at.dy, sx, cy);
        const int bx = Round(at.bx), by = Round(at.by) + b;
        // Vertical text takes just the shift dy - b along the normal and adds the point's own
        // height straight, so upright strokes stay upright.
        if (m_bVertical) {
            const double e = dy - b;
            points[i].x = Trunc(0.0 + bx - Round(sx * e) - dx);
            points[i].y = Trunc(0.0 + p.y + Round(cy * e) - dy + by);
        } else {
            const double e = double(p.y) - b + dy;
            points[i].x = Trunc(0.0 + bx - Round(sx * e) - dx);
            points[i].y = Trunc(0.0 + Round(cy * e) - dy + by);
        }
    }
}

void CTransfoSpesBezier::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    for (CPoint& pt : m_ptCtrl) {
        if (ar.IsStoring())
            WritePoint(ar, pt);
        else
            pt = ReadPoint(ar);
    }
    if (ar.IsLoading())
        Recalc();
}

CTransfoSpes* CTransfoSpesBezier::Clone() const
{
    auto* pCopy = new CTransfoSpesBezier(m_pOwner);
    // SetRect comes first because it can rescale control points; the exact copies then replace
    // them.
    pCopy->SetRect(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    std::copy(m_ptCtrl, m_ptCtrl + 4, pCopy->m_ptCtrl);
    pCopy->Recalc();
    return pCopy;
}

// --- Path of Bezier segments -------------------------------------------

CTransfoSpesCourbe::CTransfoSpesCourbe(CComplexDraw* pCurve, CTTBlock* pOwner, int placement, int flags)
    : CTransfoSpes(pOwner), m_nPlacement(placement)
{
    // Bits 0 to 2 match the flag entry of the handle list. Bit 3 reverses the path and is not
    // kept, as the reversed points carry it.
    m_bProjected = flags & 1;
    m_bCurved = (flags >> 1) & 1;
    m_bVertical = (flags >> 2) & 1;
    const int segments = pCurve ? std::clamp(pCurve->GetBezierCount(), 0, kMaxSegments) : 0;
    Allocate(3 * segments + 1);
    if (segments > 0) {
        std::vector<POINT> control(m_points.size());
        pCurve->GetControlPoints(control.data());
        std::copy(control.begin(), control.end(), m_points.begin());
        if (flags & 8)
            std::reverse(m_points.begin(), m_points.end());
    }
    Recalc();
}

CTransfoSpesCourbe::CTransfoSpesCourbe(CTTBlock* pOwner, int pointCount) : CTransfoSpes(pOwner)
{
    Allocate(pointCount);
}

// Always the 3n + 1 points of n whole segments, which is what the record
// holds: a count of another form (a handle list of 0, 2, 3 or 50 points)
// would be written as a record that reads back otherwise or not at all.
void CTransfoSpesCourbe::Allocate(int pointCount)
{
    // The division drops a remainder: 50 points become 16 segments with 49 points, 2 points become
    // no segment and a single point.
    m_nSegments = std::clamp(pointCount / 3, 0, kMaxSegments);
    m_points.assign(size_t(3 * m_nSegments + 1), CPoint(0, 0));
    m_coeffs.assign(size_t(m_nSegments), BezierCoeffs{});
    m_lengths.assign(size_t(m_nSegments), 0);
    m_nTotalLength = 0;
}

void CTransfoSpesCourbe::Recalc()
{
    long long total = 0;
    for (int i = 0; i < m_nSegments && 3 * i + 3 < int(m_points.size()); ++i) {
        m_coeffs[i] = CoeffsOf(&m_points[3 * i]);
        // The coefficients hold a third of the derivative, hence the factor 3. Lengths are rounded
        // before they are summed, so the total agrees with what MapPoints counts off segment by
        // segment.
        m_lengths[i] = Round(3 * IntegrateArcLength(m_coeffs[i].data(), 0.0, 1.0));
        total += m_lengths[i];
    }
    m_nTotalLength = int(std::min<long long>(total, INT_MAX));
}

int CTransfoSpesCourbe::GetHandles(POINT* out) const
{
    const int n = int(m_points.size());
    std::copy(m_points.begin(), m_points.end(), out);
    // Placement 4 with curved and projected set gives 4 * 256 + 2 + 1 = 1027. The caller provides
    // room for two entries beyond the points.
    out[n].x = m_nPlacement * 256 + (m_bVertical ? 4 : 0) + (m_bCurved ? 2 : 0) + (m_bProjected ? 1 : 0);
    out[n + 1] = CPoint(kHandleSentinel, kHandleSentinel);
    return n + 2;
}

void CTransfoSpesCourbe::SetHandles(POINT* h)
{
    // The list ends with the flag entry and the sentinel; a list of another
    // size than this path's resizes it.
    const int cap = 3 * kMaxSegments + 3;
    int end = 0;
    while (end < cap && !(h[end].x == kHandleSentinel && h[end].y == kHandleSentinel))
        ++end;
    // The entry before the sentinel holds the flags. A list with no sentinel within the largest
    // size, or with nothing before it, changes nothing.
    const int pointCount = end - 1;
    if (end == cap || pointCount < 0)
        return;
    if (3 * std::clamp(pointCount / 3, 0, kMaxSegments) + 1 != int(m_points.size()))
        Allocate(pointCount);
    const int flags = h[pointCount].x;
    m_bProjected = flags & 1;
    m_bCurved = (flags >> 1) & 1;
    m_bVertical = (flags >> 2) & 1;
    m_nPlacement = flags >> 8;
    // Points beyond the last whole segment go; a last segment short of
    // points ends on the last one given.
    const int given = std::min(pointCount, int(m_points.size()));
    // 8 points fill 2 segments and lose the eighth; 9 points make 3 segments, whose tenth place
    // repeats the ninth.
    std::copy(h, h + given, m_points.begin());
    if (given > 0)
        std::fill(m_points.begin() + given, m_points.end(), CPoint(h[given - 1]));
    Recalc();
}

void CTransfoSpesCourbe::FitToLength()
{
    if (!m_pOwner)
        return;
    const int width = m_pOwner->Rect().Width();
    // Adding 8 marks a text wider than the path and sends MapPoints to its default case; taking 8
    // off restores the former placement. Width 300 on length 200 turns placement 1 into 9, and a
    // later width of 150 turns it back.
    if (width > m_nTotalLength && m_nPlacement < 8)
        m_nPlacement += 8;
    else if (width < m_nTotalLength && m_nPlacement > 7)
        m_nPlacement -= 8;
}

double CTransfoSpesCourbe::ParameterAtLength(const BezierCoeffs& segment, int length)
{
    const int* k = segment.data();
    // IntegrateArcLength yields thirds of the length here, so the target is in thirds too.
    const double target = length / 3;
    const double whole = IntegrateArcLength(k, 0.0, 1.0);
    // A segment without length has only one place.
    if (!(whole > 0.0))
        return 0.0;
    // Newton's method from a proportional guess: target 30 of 60 starts at 0.5. It gives up when s
    // leaves 0 to 1 or the speed is 0.
    double s = target / whole;
    for (int i = 0; i < 32 && s >= 0.0 && s <= 1.0; ++i) {
        const double f = IntegrateArcLength(k, 0.0, s) - target;
        if (std::abs(f) < 1.0)
            return s;
        const double speed = BezierSpeed(k, s);
        if (speed == 0.0)
            break;
        s -= f / speed;
    }
    // Bisection needs no speed and cannot leave the range. A change of sign between lo and mid
    // puts the place in the lower half.
    double lo = 0.0, hi = 1.0, fLo = -target, mid = 0.5;
    for (int i = 0; i < 32; ++i) {
        mid = (lo + hi) / 2;
        const double f = IntegrateArcLength(k, 0.0, mid) - target;
        if (std::abs(f) < 1.0)
            return mid;
        if ((f < 0) != (fLo < 0)) {
            hi = mid;
        } else {
            lo = mid;
            fLo = f;
        }
    }
    return mid;
}

void CTransfoSpesCourbe::MapPoints(POINT* points, int count, int dx, int dy, BOOL whole)
{
    if (m_nSegments == 0 || count <= 0)
        return;
    const CRect& rc = m_rcText;
    const int total = m_nTotalLength, width = rc.Width();
    double k = 1.0;
    int off;
    // off is the arc length where the piece at dx begins. For length 200, a text from 0 to 100 and
    // dx 0, cases 0, 1 and 2 give 0, 50 and 100.
    switch (m_nPlacement) {
    case 0: off = dx - rc.left; break;
    case 1: off = (total - rc.right + rc.left) / 2 - rc.left + dx; break;
    case 2: off = total - rc.right + dx; break;
    case 4: {
        // Fewer than two letters keep their spacing.
        const int n = OwnerCount();
        if (n >= 2 && width != 0) {
            // w is the mean letter width, and k moves the last letter's start to the total less w.
            // Width 100, 5 letters and total 180 give w 20 and k 160 / 80 = 2, so an offset of 80
            // becomes 160.
            const double w = double(width) / n;
            k = (total - w) / ((n - 1) * w);
        }
        off = Round((dx - rc.left) * k);
        break;
    }
    default:
        // Placement 3 and those raised by 8 come here. The offset is scaled for them all, p.x
        // further down just for placement 3.
        if (width != 0)
            k = double(total) / width;
        off = Round(k * (dx - rc.left));
        break;
    }
    m_dScale = k;
    const int b = rc.bottom;
    // The segment and parameter at arc length u (u no more than the total).
    const auto locate = [&](int u, int& seg) {
        seg = 0;
        // With lengths 100 and 80, u 130 ends in segment 1 with 30 left.
        while (seg < m_nSegments - 1 && u > m_lengths[seg])
            u -= m_lengths[seg++];
        return ParameterAtLength(m_coeffs[seg], u);
    };
    // The normal keeps the text on one side whichever way a segment runs.
    const auto orient = [](const CurvePoint& at, double& sx, double& cy) {
        NormalOf(at.dx, at.dy, sx, cy);
        // The derivative is held over -3, so a positive dx means the curve runs left here.
        if (at.dx > 0) {
            sx = -sx;
            cy = -cy;
        }
    };
    // A rigid piece: the curve is evaluated once, and all the points share that place and normal.
    if (!m_bProjected && !whole) {
        int seg;
        const double s = locate(std::min(off, total), seg);
        const CurvePoint at = Evaluate(m_points[3 * seg], m_coeffs[seg], s);
        double sx, cy;
        orient(at, sx, cy);
        const int bx = Round(at.bx), by = Round(at.by);
        const double e = dy - b;
        for (int i = count - 1; i >= 0; --i) {
            const POINT p = points[i];
            if (m_bVertical) {
                points[i].x = Trunc(0.0 + bx - Round(e * sx - p.x) - dx);
                points[i].y = Trunc(0.0 + Round(e * cy + p.y) - dy + by);
            } else {
                // A rotation with cy as cosine and sx as sine: on a curve running right with slope
                // 3/4, a point 10 along the baseline moves to (8, 6) from the curve point.
                points[i].x = Trunc(0.0 + bx - Round((p.y + e) * sx - p.x * cy) - dx);
                points[i].y = Trunc(0.0 + Round((p.y + e) * cy + p.x * sx) - dy + by);
            }
        }
        return;
    }
    const CPoint first = m_points[0];
    for (int i = count - 1; i >= 0; --i) {
        POINT p = points[i];
        int u = m_nPlacement == 3 ? Round(p.x * k + off) : p.x + off;
        // Before the start, the point is mirrored about the first point.
        const bool before = u < 0;
        if (before) {
            u = -u;
            p.y = -p.y;
        }
        int seg;
        // Lengths past the end are held at the total, so overhanging points share the path's last
        // place and normal.
        const double s = locate(std::min(u, total), seg);
        const CurvePoint at = Evaluate(m_points[3 * seg], m_coeffs[seg], s);
        double sx, cy;
        orient(at, sx, cy);
        const int bx = Round(at.bx), by = Round(at.by);
        const double e = dy - b;
        if (m_bVertical) {
            points[i].x = Trunc(0.0 + bx - Round(sx * e) - dx);
            points[i].y = Trunc(0.0 + p.y + Round(cy * e) - dy + by);
        } else {
            points[i].x = Trunc(0.0 + bx - Round(sx * (e + p.y)) - dx);
            points[i].y = Trunc(0.0 + Round(cy * (e + p.y)) - dy + by);
        }
        if (before)
            points[i] = CPoint(2 * first.x - points[i].x, 2 * first.y - points[i].y);
    }
}

void CTransfoSpesCourbe::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        // The 3n + 1 points the reader reads, from the last to the first.
        ar << DWORD(m_nSegments) << DWORD(m_nPlacement);
        const size_t count = 3 * size_t(m_nSegments) + 1;
        for (size_t i = count; i-- > 0;)
            WritePoint(ar, i < m_points.size() ? m_points[i] : CPoint(0, 0));
        return;
    }
    DWORD segments, placement;
    ar >> segments >> placement;
    // Compared while unsigned, so a count with the top bit set is refused too.
    if (segments > DWORD(kMaxSegments))
        ThrowArchiveBadFormat(ar, CArchiveException::genericException);
    // Grown as the points arrive, so a damaged count cannot claim memory
    // that the archive does not hold.
    std::vector<CPoint> points;
    const size_t count = 3 * size_t(segments) + 1;
    try {
        for (size_t i = 0; i < count; ++i)
            points.push_back(ReadPoint(ar));
    } catch (const CArchiveException& e) {
        // Running out of data means the count did not fit the record, reported as a bad format;
        // other causes pass on unchanged.
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        ThrowArchiveBadFormat(ar);
    }
    std::reverse(points.begin(), points.end());
    // The path's arrays change only after all points have arrived. Allocate sizes coefficients and
    // lengths, and the points read replace its zeros in equal number.
    Allocate(int(count));
    m_points = std::move(points);
    m_nPlacement = int(placement);
    Recalc();
}

CTransfoSpes* CTransfoSpesCourbe::Clone() const
{
    auto* pCopy = new CTransfoSpesCourbe(m_pOwner, int(m_points.size()));
    pCopy->SetRect(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    // The handle list carries points, flags and placement together, and SetHandles runs Recalc for
    // the copy.
    std::vector<POINT> buffer(m_points.size() + 2);
    GetHandles(buffer.data());
    pCopy->SetHandles(buffer.data());
    return pCopy;
}
