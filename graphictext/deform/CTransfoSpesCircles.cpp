/*
 * Bends text along a circle, a circle with a centre of its own, or a spiral, taking a point's x as
 * a length along the curve and its y as a distance from it. The text bounds must be in place
 * before SetDefaults and, for the first circle, before SetHandles; MapPoints then reads the
 * parameters without changing them. GetHandles and SetHandles are a pair, one packing angles,
 * flags and sizes into points and the other unpacking them, and Clone relies on that round trip.
 * The spiral reuses the second circle's fields and record but treats m_dOpening as its growth per
 * turn.
 */
#include "graphictext/deform/CTransfoSpesCircles.h"

#include "document/CPage.h"
#include "drawing/CDraw.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/GtMath.h"
#include "platform/afx/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

IMPLEMENT_SERIAL(CTransfoSpesCercle, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesCercle2, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesSpirale, CTransfoSpesCercle2, VERSIONABLE_SCHEMA | 10)

namespace {

// The spacing factor of letters spread over an arc: with stretch the letters
// themselves widen, without it only their gaps; fewer than two letters, or
// a text without width, keep their natural spacing.
double SpreadFactor(double arc, double width, int count, BOOL stretch)
{
    if (width == 0)
        return 1.0;
    if (stretch)
        return arc / width;
    if (count < 2)
        return 1.0;
    // The last letter keeps its own width at the end of the arc, so the gaps share what remains.
    // For an arc of 1000 and four letters 400 wide together, w is 100 and the factor 900 / 300 =
    // 3: the letters start at 0, 300, 600 and 900, and the last ends at 1000. With stretch the
    // factor would be 2.5.
    const double w = width / count;
    return (arc - w) / ((count - 1) * w);
}

} // namespace

// --- Text on a circle ---------------------------------------------------

void CTransfoSpesCercle::SetParameters(int radius, int flags, int angleMode, double start, double end)
{
    m_nRadius = radius;
    m_dStart = AsStoredFloat(start);
    m_dEnd = AsStoredFloat(end);
    m_nAngleMode = angleMode;
    // These bits are ordered differently from the flag word in the handle list, where bit 0 is
    // m_bOutside and bit 3 m_bProjected, so the two words cannot be exchanged.
    m_bProjected = flags & 1;
    m_bStretch = (flags >> 1) & 1;
    m_bOutside = (flags >> 2) & 1;
    m_bClockwise = (flags >> 3) & 1;
    m_bCurved = (flags >> 4) & 1;
    m_bVertical = (flags >> 5) & 1;
}

void CTransfoSpesCercle::SetDefaults()
{
    m_nRadius = m_rcText.Width();
    m_dStart = 0.5;
    m_dEnd = 0.0;
    m_bOutside = m_bClockwise = m_bStretch = TRUE;
    m_nAngleMode = 0;
    m_bProjected = TRUE;
    m_bCurved = m_bVertical = FALSE;
}

int CTransfoSpesCercle::GetHandles(POINT* out) const
{
    // Angles travel as lengths on the y axis, counted from the bottom plus the radius. With bottom
    // 0, radius 1000 and start 0.5 the first two handles lie at y 1000 and 1500, and SetHandles
    // gets back 500 / 1000 = 0.5.
    const double base = double(m_rcText.bottom) + m_nRadius;
    out[0] = CPoint(m_rcText.left, GtClampInt(base));
    out[1] = CPoint(m_rcText.left, GtClampInt(Round(m_nRadius * m_dStart) + base));
    const int flags = (m_bOutside ? 1 : 0) | (m_bStretch ? 2 : 0) | (m_bClockwise ? 4 : 0) | (m_bProjected ? 8 : 0) |
                      (m_bCurved ? 16 : 0) | (m_bVertical ? 32 : 0) | (m_nAngleMode << 6);
    out[2] = CPoint(flags, GtClampInt(Round(m_nRadius * m_dEnd) + base));
    return 3;
}

void CTransfoSpesCercle::SetHandles(POINT* h)
{
    h[0].x = h[1].x = m_rcText.left;
    m_nRadius = GtClampInt(double(h[0].y) - m_rcText.bottom);
    // A circle without radius carries no angle.
    const double r = m_nRadius != 0 ? m_nRadius : 1.0;
    m_dStart = AsStoredFloat((double(h[1].y) - h[0].y) / r);
    const int flags = h[2].x;
    m_bOutside = flags & 1;
    m_bStretch = (flags >> 1) & 1;
    m_bClockwise = (flags >> 2) & 1;
    m_bProjected = (flags >> 3) & 1;
    m_bCurved = (flags >> 4) & 1;
    m_bVertical = (flags >> 5) & 1;
    m_nAngleMode = flags >> 6;
    m_dEnd = AsStoredFloat((double(h[2].y) - h[0].y) / r);
}

BOOL CTransfoSpesCercle::CanPlaceHandle(int, int y, BOOL, int)
{
    return y < m_rcText.top || y > m_rcText.bottom;
}

void CTransfoSpesCercle::MapPoints(POINT* points, int count, int dx, int dy, BOOL whole)
{
    if (m_nRadius == 0 || count <= 0)
        return;
    const CRect& rc = m_rcText;
    const double r = m_nRadius;
    const int d = m_bClockwise ? -1 : 1;
    double off;
    double k = 1.0;
    // off turns x into an arc length from angle 0. Mode 1 puts the left edge at angle -m_dStart,
    // mode 2 spreads the text from -m_dStart to m_dEnd, and the others put its middle at 0. For
    // mode 0 with radius 1000, m_bClockwise set, dx and dy 0 and text from -200 to 200, the
    // projected point (100, 0) gets angle 0.1 and lands at (99, 6).
    switch (m_nAngleMode) {
    case 1: off = dx - (rc.left + double(Trunc(r * m_dStart))); break;
    case 2:
        k = SpreadFactor((m_dStart + m_dEnd) * r, rc.Width(), OwnerCount(), m_bStretch);
        off = double(Round(dx * k)) - Trunc(r * m_dStart);
        break;
    default: off = dx - std::trunc((double(rc.left) + rc.right) / 2); break; // other modes centre the text
    }
    const double rho = double(d) * m_nRadius + dy;
    // Rigid placing: one angle, taken from the letter's dx, serves its whole outline, so the shape
    // is turned but not bent. Vertical letters are shifted and stay upright.
    if (!m_bProjected && !whole) {
        const double th = off / r, s = std::sin(th), c = std::cos(th);
        for (int i = count - 1; i >= 0; --i) {
            const POINT p = points[i];
            if (m_bVertical) {
                points[i].x = Trunc(double(Round(s * d * rho + p.x)) - dx);
                points[i].y = Trunc(0.0 + Round(c * rho + p.y) - rho);
            } else {
                points[i].x = Trunc(double(Round(c * p.x + d * s * (p.y + rho))) - dx);
                points[i].y = Trunc(0.0 + Round(c * (p.y + rho) - d * s * p.x) - rho);
            }
        }
        return;
    }
    const bool stretched = m_nAngleMode == 2 && m_bStretch;
    for (int i = count - 1; i >= 0; --i) {
        const POINT p = points[i];
        double th = (p.x + off) / r;
        // k scales the distance from the left edge here, which widens the letters as well. Without
        // stretch k acts on dx alone, through off, and the letters keep their width.
        if (stretched)
            th = ((m_bVertical ? double(p.x) : double(p.x) - rc.left) * k + off) / r;
        if (m_bVertical) {
            points[i].x = Trunc(double(d) * Round(rho * std::sin(th)) - dx);
            points[i].y = Trunc(0.0 + Round(rho * std::cos(th) + p.y) - rho);
        } else {
            const double ri = p.y + rho;
            points[i].x = Trunc(double(d) * Round(ri * std::sin(th)) - dx);
            points[i].y = Trunc(0.0 + Round(ri * std::cos(th)) - rho);
        }
    }
}

void CTransfoSpesCercle::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        ar << DWORD(m_nRadius) << DWORD(m_bClockwise) << DWORD(m_bOutside) << DWORD(m_nAngleMode)
           << DWORD(m_bStretch) << float(m_dStart) << float(m_dEnd);
        return;
    }
    m_nRadius = int(ReadDword(ar));
    m_bClockwise = ReadDword(ar) != 0;
    m_bOutside = ReadDword(ar) != 0;
    m_nAngleMode = int(ReadDword(ar));
    m_bStretch = ReadDword(ar) != 0;
    m_dStart = ReadFiniteFloat(ar);
    m_dEnd = ReadFiniteFloat(ar);
}

CTransfoSpes* CTransfoSpesCercle::Clone() const { return CopyInto(new CTransfoSpesCercle(m_pOwner)); }

// --- Circle of the deformation mode ------------------------------------

void CTransfoSpesCercle2::SetRect(int left, int top, int right, int bottom)
{
    m_rcText = CRect(left, top, right, bottom);
}

void CTransfoSpesCercle2::SetDefaults()
{
    const CRect& rc = m_rcText;
    CPage* pPage = m_pOwner ? m_pOwner->GetPage() : nullptr;
    const CSize size = pPage ? pPage->GetPageSize() : CSize(0, 0);
    if (!pPage || (pPage->GetPartIndex() == 0 && rc.Width() <= size.cx)) {
        // A circle as wide as the text, below it.
        const double width = double(rc.right) - rc.left;
        // The circle touches the middle of the text's bottom edge from below: bounds 0 to 800 with
        // bottom 100 give radius 400 and centre (400, 500).
        m_nRadius = GtClampInt(width / 2);
        m_ptCentre = CPoint(GtClampInt((double(rc.left) + rc.right) / 2), GtClampInt(double(m_nRadius) + rc.bottom));
    } else {
        // The middle of what the user sees of the page; on a folded card,
        // of the panel the block starts on.
        m_nRadius = GtClampInt(double(rc.top) - rc.bottom + size.cy / 2);
        if (m_nRadius < 1)
            m_nRadius = size.cy / 2;
        m_ptCentre = m_pOwner ? m_pOwner->GetVisibleCentre(POINT{0, 0}) : CPoint();
    }
    // a is half the text's width as an angle. The start is chosen so that the middle of the text
    // comes to pi or -pi, where the sine is 0 and x is the centre's. Left-aligned text from x 0
    // has its middle at a, and a - (a - pi) = pi.
    const double a = m_nRadius != 0 ? (rc.Width() / 2) / double(m_nRadius) : 0.0;
    switch (OwnerAlignment()) {
    case 0: m_dStart = std::numbers::pi - a; break;
    case 3: m_dStart = std::numbers::pi; break;
    default: m_dStart = a - std::numbers::pi; break;
    }
    m_dStart = AsStoredFloat(m_dStart);
    m_dOpening = AsStoredFloat(std::numbers::pi);
    m_bProjected = TRUE;
    m_bCurved = m_bVertical = FALSE;
    m_bDefaultOpening = m_bStretch = m_bClockwise = TRUE;
}

int CTransfoSpesCercle2::GetHandles(POINT* out) const
{
    const CPoint arm(Trunc(m_nRadius * std::sin(m_dStart)), Trunc(m_nRadius * std::cos(m_dStart)));
    out[1] = m_ptCentre;
    // Without m_bClockwise the handle lies on the opposite side of the centre; SetHandles makes up
    // for it by adding pi to the angle.
    out[0] = m_bClockwise ? ClampedSum(m_ptCentre, arm) : ClampedDiff(m_ptCentre, arm);
    const int flags = (m_bProjected ? 1 : 0) | (m_bDefaultOpening ? 2 : 0) | (m_bStretch ? 4 : 0) |
                      (m_bClockwise ? 8 : 0) | (m_bCurved ? 16 : 0) | (m_bVertical ? 32 : 0);
    out[2] = CPoint(flags, Round(m_dOpening * 100000));
    return 3;
}

void CTransfoSpesCercle2::SetHandles(POINT* h)
{
    const double ex = double(h[1].x) - h[0].x, ey = double(h[1].y) - h[0].y;
    m_nRadius = Round(std::hypot(ex, ey));
    const int flags = h[2].x;
    m_bClockwise = (flags >> 3) & 1;
    m_ptCentre = h[1];
    // An arm within 100 units of an axis snaps to it, which also keeps the division away from an
    // ey of 0. Otherwise atan covers half a turn and the sign of ey picks the half: centre (0, 0)
    // and handle (1000, -1000) give ex -1000, ey 1000 and -pi/4 + pi = 3pi/4. The result may
    // differ from the angle stored before by a full turn, which sine and cosine do not notice.
    if (std::abs(ex) < 100)
        m_dStart = ey < 0 ? 0.0 : std::numbers::pi;
    else if (std::abs(ey) < 100)
        m_dStart = ex < 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2;
    else
        m_dStart = std::atan(ex / ey) + (ey >= 0 ? std::numbers::pi : 0.0);
    if (!m_bClockwise)
        m_dStart += std::numbers::pi;
    m_bProjected = flags & 1;
    m_bDefaultOpening = (flags >> 1) & 1;
    m_bStretch = (flags >> 2) & 1;
    m_bCurved = (flags >> 4) & 1;
    m_bVertical = (flags >> 5) & 1;
    m_dStart = AsStoredFloat(m_dStart);
    m_dOpening = AsStoredFloat(m_bDefaultOpening ? std::numbers::pi : h[2].y / 100000.0);
}

double CTransfoSpesCercle2::Spacing(double r) const
{
    if (m_bDefaultOpening)
        return 1.0;
    return SpreadFactor(std::abs(r * m_dOpening), m_rcText.Width(), OwnerCount(), m_bStretch);
}

void CTransfoSpesCercle2::MapPoints(POINT* points, int count, int dx, int dy, BOOL whole)
{
    if (m_nRadius == 0)
        return;
    const double sr = m_bClockwise ? double(m_nRadius) : -double(m_nRadius);
    const double k = Spacing(sr);
    const int b = m_rcText.bottom;
    const CPoint c = m_ptCentre;
    if (!m_bProjected && !whole) {
        const double phi = (dx * k) / sr - m_dStart, s = std::sin(phi), co = std::cos(phi);
        const double rho = sr - (double(dy) - b);
        for (int i = count - 1; i >= 0; --i) {
            const POINT p = points[i];
            if (m_bVertical) {
                // The leading 0.0 makes the sum a double, so that far-off points reach the
                // saturation in Trunc instead of overflowing an int.
                points[i].x = Trunc(0.0 + c.x - Round(s * rho - p.x) - dx);
                points[i].y = Trunc(0.0 + Round(co * rho + p.y) - dy + c.y + b);
            } else {
                points[i].x = Trunc(0.0 + c.x - Round(co * p.x + s * (rho - p.y)) - dx);
                points[i].y = Trunc(0.0 + Round(co * (rho - p.y) - s * p.x) - dy + c.y + b);
            }
        }
        return;
    }
    for (int i = count - 1; i >= 0; --i) {
        const POINT p = points[i];
        // With k = 2, dx 300 and p.x 50 the stretched position is 700. Unstretched it is 650: the
        // letter moves to its new place but keeps its width.
        const double u = m_bStretch ? (double(p.x) + dx) * k : dx * k + p.x;
        const double phi = u / sr - m_dStart;
        if (m_bVertical) {
            const double rho = sr - (double(dy) - b);
            points[i].x = Trunc(0.0 + c.x - Round(std::sin(phi) * rho) - dx);
            points[i].y = Trunc(0.0 + p.y + Round(std::cos(phi) * rho) - dy + c.y + b);
        } else {
            const double rho = sr - (double(p.y) - b + dy);
            points[i].x = Trunc(0.0 + c.x - Round(std::sin(phi) * rho) - dx);
            points[i].y = Trunc(0.0 + Round(std::cos(phi) * rho) - dy + c.y + b);
        }
    }
}

void CTransfoSpesCercle2::AdjustForAlignment(int newAlignment)
{
    // This must run while the owner still has its old alignment, which AlignmentShift reads.
    // Left-aligned text from 0 to 800 on a radius of 400 shifts by 800 when right-aligned: the
    // centre goes from 400 to -400 and the start drops by 2 radians. A circle without radius has
    // just its centre moved.
    const int shift = AlignmentShift(newAlignment);
    m_ptCentre.x = GtClampInt(double(m_ptCentre.x) - shift);
    if (m_nRadius == 0)
        return;
    if (m_bDefaultOpening)
        m_dStart -= double(shift) / m_nRadius;
    else
        m_dStart -= Round(Spacing(m_nRadius) * shift) / double(m_nRadius);
    m_dStart = AsStoredFloat(m_dStart);
}

void CTransfoSpesCercle2::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        WritePoint(ar, m_ptCentre);
        ar << DWORD(m_nRadius) << float(m_dStart) << DWORD(m_bDefaultOpening) << DWORD(m_bStretch)
           << DWORD(m_bClockwise) << float(m_dOpening);
        return;
    }
    m_ptCentre = ReadPoint(ar);
    m_nRadius = int(ReadDword(ar));
    m_dStart = ReadFiniteFloat(ar);
    m_bDefaultOpening = ReadDword(ar) != 0;
    m_bStretch = ReadDword(ar) != 0;
    m_bClockwise = ReadDword(ar) != 0;
    m_dOpening = ReadFiniteFloat(ar);
}

CTransfoSpes* CTransfoSpesCercle2::Clone() const { return CopyInto(new CTransfoSpesCercle2(m_pOwner)); }

// --- Spiral -------------------------------------------------------------

void CTransfoSpesSpirale::SetDefaults()
{
    CTransfoSpesCercle2::SetDefaults();
    m_dOpening = 2.0;
}

int CTransfoSpesSpirale::GetHandles(POINT* out) const
{
    out[0] = m_ptCentre;
    // Curved is bit 1 here, not bit 4 as in the circles' lists, and the centre comes first. Radius
    // and start angle are left out because the spiral's mapping does not read them.
    out[1] = CPoint((m_bProjected ? 1 : 0) | (m_bCurved ? 2 : 0), Round(m_dOpening * 100000));
    return 2;
}

void CTransfoSpesSpirale::SetHandles(POINT* h)
{
    m_ptCentre = h[0];
    m_bProjected = h[1].x & 1;
    m_bCurved = (h[1].x >> 1) & 1;
    // Held at least at the least growth after the FLOAT, as the reader does.
    m_dOpening = std::max(AsStoredFloat(h[1].y / 100000.0), kMinGrowth);
}

BOOL CTransfoSpesSpirale::CanPlaceHandle(int x, int y, BOOL dragging, int index)
{
    if (index != 0)
        return y < m_ptCentre.y && std::fabs(double(x) - m_ptCentre.x) < 10000;
    if (!dragging)
        return FALSE;
    // The centre stays half a text height away from the text's band.
    const double t = m_rcText.top, b = m_rcText.bottom;
    return y > b + (b - t) / 2 || y < t - (b - t) / 2;
}

void CTransfoSpesSpirale::MapPoints(POINT* points, int count, int dx, int dy, BOOL whole)
{
    const int b = m_rcText.bottom;
    const CPoint c = m_ptCentre;
    // The radius at angle 0 is the centre's distance from the text's bottom, not m_nRadius. It is
    // negative for a centre above the text, which reverses the direction of the angle.
    const double r0 = double(c.y) - b;
    if (r0 == 0)
        return;
    // The logarithm spreads the growth evenly over a full turn: at a growth of 2 the radius is
    // multiplied by 2 after 6.28318 radians and by about 1.41 after half of that. The lower bound
    // keeps the logarithm defined.
    const double l = std::log(std::max(m_dOpening, kMinGrowth)) / 6.28318;
    if (!m_bProjected && !whole) {
        const double tau = (double(dx) - c.x) / r0, s = std::sin(tau), co = std::cos(tau);
        // Growth is taken once, at the letter's own dx and dy, so a rigid letter is moved outwards
        // and turned but not enlarged. The loop for projected text takes it point by point, and
        // letters grow along the spiral.
        const double e = std::exp(l * tau) * (r0 - (double(dy) - b));
        for (int i = count - 1; i >= 0; --i) {
            const POINT p = points[i];
            points[i].x = Trunc(0.0 + Round(e * s - s * p.y + co * p.x) - dx + c.x);
            points[i].y = Trunc(double(Round(r0 - e * co + co * p.y + s * p.x)) - dy);
        }
        return;
    }
    for (int i = count - 1; i >= 0; --i) {
        const POINT p = points[i];
        const double tau = (double(dx) - c.x + p.x) / r0;
        const double e = std::exp(l * tau) * (r0 - (double(p.y) - b + dy));
        points[i].x = Trunc(0.0 + Round(std::sin(tau) * e) - dx + c.x);
        points[i].y = Trunc(double(Round(r0 - std::cos(tau) * e)) - dy);
    }
}

void CTransfoSpesSpirale::Serialize(CArchive& ar, int version)
{
    CTransfoSpesCercle2::Serialize(ar, version);
    if (ar.IsStoring()) {
        if (CDraw::OldFormatLevel(ar) == 3)
            ar << m_dOpening;
        return;
    }
    // Records below generation 9 carry the growth a second time as a DOUBLE, which replaces the
    // FLOAT read by the base class. The lower bound is applied afterwards so that it covers both
    // sources.
    if (version < 9)
        m_dOpening = ReadFiniteDouble(ar);
    m_dOpening = std::max(m_dOpening, kMinGrowth);
}

CTransfoSpes* CTransfoSpesSpirale::Clone() const { return CopyInto(new CTransfoSpesSpirale(m_pOwner)); }
