/*
 * Bends text by moving its outline points through one of four mappings: projection onto a tilted
 * sphere, wrapping round a cylinder, narrowing toward a vanishing point, or a bicubic Bezier
 * patch. Each MapPoints adds dx and dy to bring a point into the coordinates of m_rcText, maps it
 * there and takes the shift off again. The shape comes from SetDefaults, SetHandles or a loading
 * Serialize, after which the sphere and the patch refresh derived values that their MapPoints
 * reads. The text rectangle has to be in place before SetDefaults, which derives the shape from
 * it.
 */
#include "graphictext/deform/CTransfoSpesEnvelopes.h"

#include "platform/afx/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(CTransfoSpesSphere, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesCylindre, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesPerspective, CTransfoSpes, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTransfoSpesLibre, CTransfoSpes, VERSIONABLE_SCHEMA | 10)

namespace {

CPoint RectCentre(const CRect& rc) { return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }

} // namespace

// --- Sphere -------------------------------------------------------------

void CTransfoSpesSphere::SetRect(int left, int top, int right, int bottom)
{
    // Centre, radius and pole keep their values, so a new rectangle moves the origin of the
    // mapping but not the sphere.
    m_rcText = CRect(left, top, right, bottom);
}

void CTransfoSpesSphere::SetDefaults()
{
    m_ptCentre = RectCentre(m_rcText);
    m_ptPole = CPoint(0, 0);
    // Half the longer side: a text of 300 by 80 gets radius 150. An empty rectangle gives 0, which
    // Recalc and MapPoints raise to 1.
    m_nRadius = std::max(m_rcText.Width(), m_rcText.Height()) >> 1;
    m_bProjected = TRUE;
    Recalc();
}

void CTransfoSpesSphere::SetHandles(POINT* h)
{
    m_ptCentre = h[2];
    // Just the horizontal distance counts; GetHandles puts the radius handle back level with the
    // centre.
    m_nRadius = std::abs(h[1].x - m_ptCentre.x);
    if (m_nRadius == 0)
        m_nRadius = 1;
    m_ptPole = CPoint(h[0].x - m_ptCentre.x, h[0].y - m_ptCentre.y);
    const double dist = std::hypot(double(m_ptPole.x), double(m_ptPole.y));
    // A pole outside the circle is pulled back to its rim, since its offset over the radius serves
    // as a sine. With radius 50 an offset of (60, 80) has length 100, k is 0.5 and the pole
    // becomes (30, 40).
    if (dist > m_nRadius) {
        if (m_ptPole.y != 0) {
            const double k = m_nRadius / dist;
            m_ptPole = CPoint(int(m_ptPole.x * k), int(m_ptPole.y * k));
        } else {
            m_ptPole.x = m_ptPole.x < 0 ? -m_nRadius : m_nRadius;
        }
    }
    Recalc();
}

int CTransfoSpesSphere::GetHandles(POINT* out) const
{
    out[0] = CPoint(m_ptCentre.x + m_ptPole.x, m_ptCentre.y + m_ptPole.y);
    out[1] = CPoint(m_ptCentre.x + m_nRadius, m_ptCentre.y);
    out[2] = m_ptCentre;
    return 3;
}

void CTransfoSpesSphere::Recalc()
{
    // A stored record may hold any radius and pole: keep the square roots real.
    const double r = std::max(m_nRadius, 1);
    // Pole (30, -40) on radius 50 gives m_sa 0.6, m_ca 0.8, m_sb 0.8 and m_cb 0.6; a pole at the
    // centre gives no tilt.
    m_sa = std::clamp(m_ptPole.x / r, -1.0, 1.0);
    m_ca = std::sqrt(1.0 - m_sa * m_sa);
    m_sb = std::clamp(-m_ptPole.y / r, -1.0, 1.0);
    m_cb = std::sqrt(1.0 - m_sb * m_sb);
}

void CTransfoSpesSphere::MapPoints(POINT* points, int count, int dx, int dy, BOOL)
{
    const double r = std::max(m_nRadius, 1);
    // Input is measured from the centre of the text, output from m_ptCentre, so the sphere may
    // stand away from the text.
    const CPoint c = RectCentre(m_rcText);
    for (int i = count - 1; i >= 0; --i) {
        const double x = double(points[i].x) + dx - c.x, y = double(points[i].y) + dy - c.y;
        // The point is taken at depth r and drawn toward the sphere's centre until its distance is
        // r. With r 100, x 100 and y 0, s is 1.414 and x3 and z3 both become 70.7.
        const double s = std::sqrt((x / r) * (x / r) + 1.0 + (y / r) * (y / r));
        const double x3 = x / s, y3 = y / s, z3 = r / s;
        // The depth after the tilt is dropped. The text's centre has z3 equal to r and lands at (r
        // * m_cb * m_sa, -r * m_sb) from the sphere's centre, which is the pole itself when the
        // pole lies on one axis.
        points[i].x = Trunc(0.0 + Round(x3 * m_ca + y3 * (m_sa * m_sb) + z3 * (m_cb * m_sa)) - dx + m_ptCentre.x);
        points[i].y = Trunc(0.0 + Round(y3 * m_cb - z3 * m_sb) - dy + m_ptCentre.y);
    }
}

BOOL CTransfoSpesSphere::CanPlaceHandle(int x, int y, BOOL, int index)
{
    // The limit applies to the pole alone and is strict: a place on the rim is refused here,
    // though SetHandles takes one.
    if (index != 0)
        return TRUE;
    const double r = std::max(m_nRadius, 1);
    const double u = std::abs(m_ptCentre.x - x) / r, v = std::abs(m_ptCentre.y - y) / r;
    return u * u + v * v < 1.0;
}

void CTransfoSpesSphere::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        ar << DWORD(m_nRadius);
        WritePoint(ar, m_ptCentre);
        WritePoint(ar, m_ptPole);
        return;
    }
    DWORD radius;
    ar >> radius;
    m_nRadius = int(radius);
    m_ptCentre = ReadPoint(ar);
    m_ptPole = ReadPoint(ar);
    // The sines and cosines are not in the record.
    Recalc();
}

// The pole is an offset from the centre and so moves along with it.
void CTransfoSpesSphere::AdjustForAlignment(int newAlignment) { m_ptCentre.x -= AlignmentShift(newAlignment); }

CTransfoSpes* CTransfoSpesSphere::Clone() const { return CopyInto(new CTransfoSpesSphere(m_pOwner)); }

// --- Cylinder -----------------------------------------------------------

void CTransfoSpesCylindre::SetDefaults()
{
    m_dSin = 0.0;
    m_dCos = 1.0;
    m_bProjected = TRUE;
    m_nRadius = std::max(m_rcText.Width() / 2, 1);
}

void CTransfoSpesCylindre::SetHandles(POINT* h)
{
    const CPoint c = RectCentre(m_rcText);
    const double vx = h[0].x - c.x, vy = h[0].y - c.y;
    // The slope of the handle's offset gives the axis: (30, 40) makes q 1.25, the sine 0.6 and the
    // cosine 0.8. The cosine is not negative, so a handle on the opposite side of the centre sets
    // the same axis.
    if (vy != 0) {
        const double q = std::sqrt((vx / vy) * (vx / vy) + 1.0);
        m_dSin = (vx / vy) / q;
        m_dCos = 1.0 / q;
    } else {
        m_dSin = 1.0;
        m_dCos = 0.0;
    }
    const double wx = h[1].x - c.x, wy = h[1].y - c.y;
    // The length of the offset in whatever direction: (30, 40) gives 50.
    m_nRadius = std::abs(Trunc(wy != 0 ? std::sqrt((wx / wy) * (wx / wy) + 1.0) * wy : wx));
    // A radius handle on the centre would divide the mapping by zero.
    if (m_nRadius == 0)
        m_nRadius = 1;
    GetHandles(h);
}

int CTransfoSpesCylindre::GetHandles(POINT* out) const
{
    const CPoint c = RectCentre(m_rcText);
    const int ht = m_rcText.Height();
    // The axis handle sits one text height from the centre, the radius handle at a right angle to
    // it. With sine 0.6, cosine 0.8, height 100 and radius 50 the offsets are (60, 80) and (40,
    // -30).
    out[0] = CPoint(Trunc(ht * m_dSin) + c.x, Trunc(ht * m_dCos) + c.y);
    out[1] = CPoint(Trunc(m_nRadius * m_dCos) + c.x, c.y - Trunc(m_nRadius * m_dSin));
    return 2;
}

void CTransfoSpesCylindre::MapPoints(POINT* points, int count, int dx, int dy, BOOL)
{
    const CPoint c = RectCentre(m_rcText);
    const double r = std::max(m_nRadius, 1);
    for (int i = count - 1; i >= 0; --i) {
        const double x = double(points[i].x) + dx - c.x, y = double(points[i].y) + dy - c.y;
        const double across = (x * m_dCos - y * m_dSin) / r;
        const double along = x * m_dSin + y * m_dCos;
        // The flat distance across the axis is laid round the cylinder as arc length: with r 100,
        // a distance of 50 is 0.5 radian and shows as 48. Past a quarter turn, here about 157, the
        // sine falls again and the outline folds back.
        const double s = r * std::sin(across);
        points[i].x = Trunc(0.0 + Round(along * m_dSin + s * m_dCos) - dx + c.x);
        points[i].y = Trunc(0.0 + Round(along * m_dCos - s * m_dSin) - dy + c.y);
    }
}

void CTransfoSpesCylindre::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        ar << DWORD(m_nRadius) << m_dSin << m_dCos;
        return;
    }
    DWORD radius;
    ar >> radius;
    // A negative value is kept here; MapPoints raises it to 1.
    m_nRadius = int(radius) == 0 ? 1 : int(radius);
    m_dSin = ReadFiniteDouble(ar);
    m_dCos = ReadFiniteDouble(ar);
}

CTransfoSpes* CTransfoSpesCylindre::Clone() const { return CopyInto(new CTransfoSpesCylindre); }

// --- Perspective --------------------------------------------------------

void CTransfoSpesPerspective::SetDefaults()
{
    const CPoint c = RectCentre(m_rcText);
    // This lies half a width outside the left edge, in agreement with side 0: a text from 0 to 100
    // gets x -50.
    m_ptVanish = CPoint(c.x - m_rcText.Width(), c.y);
    m_nSide = 0;
}

void CTransfoSpesPerspective::SetHandles(POINT* h)
{
    m_ptVanish = h[0];
    // The horizontal position decides first, so a point beyond the left edge is side 0 even when
    // it is also above or below. Between the edges, whatever is not below the bottom counts as
    // above, even a point inside the rectangle.
    if (m_ptVanish.x < m_rcText.left)
        m_nSide = 0;
    else if (m_ptVanish.x <= m_rcText.right)
        m_nSide = m_ptVanish.y > m_rcText.bottom ? 3 : 2;
    else
        m_nSide = 1;
}

int CTransfoSpesPerspective::GetHandles(POINT* out) const
{
    out[0] = m_ptVanish;
    return 1;
}

void CTransfoSpesPerspective::MapPoints(POINT* points, int count, int dx, int dy, BOOL)
{
    const CRect& rc = m_rcText;
    const CPoint v = m_ptVanish;
    // The side opposite the vanishing point; with no extent there the text
    // has nothing to narrow toward and stays as it is.
    double reference;
    switch (m_nSide) {
    case 0: reference = rc.right - v.x; break;
    case 1: reference = rc.left - v.x; break;
    case 2: reference = rc.bottom - v.y; break;
    case 3: reference = rc.top - v.y; break;
    // A record or SetPerspectiveSide may supply another value; the text then stays unmapped.
    default: return;
    }
    if (reference == 0)
        return;
    const bool horizontal = m_nSide < 2;
    for (int i = count - 1; i >= 0; --i) {
        const double px = double(points[i].x) + dx, py = double(points[i].y) + dy;
        if (horizontal) {
            // k is 1 at the far edge, where heights stay, and 0 at the vanishing point, where they
            // meet in v.y. With v.x -50 and the right edge at 100, reference is 150 and a point at
            // x 0 keeps a third of its distance from v.y.
            const double k = (px - v.x) / reference;
            points[i].y = Trunc(double(Round((1 - k) * v.y + py * k)) - dy);
        } else {
            const double k = (py - v.y) / reference;
            points[i].x = Trunc(double(Round((1 - k) * v.x + px * k)) - dx);
        }
    }
}

BOOL CTransfoSpesPerspective::CanPlaceHandle(int x, int y, BOOL, int)
{
    const CRect& rc = m_rcText;
    const bool beside = rc.top < y && y < rc.bottom;
    const bool overUnder = rc.left < x && x < rc.right;
    // Corner areas, edges and the inside are refused, so SetHandles finds one clear side for an
    // accepted place.
    return (x < rc.left && beside) || (x > rc.right && beside) || (overUnder && (y > rc.bottom || y < rc.top));
}

void CTransfoSpesPerspective::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        WritePoint(ar, m_ptVanish);
        ar << DWORD(m_nSide);
        return;
    }
    m_ptVanish = ReadPoint(ar);
    DWORD side;
    ar >> side;
    // The side is taken as stored, not derived again from the point.
    m_nSide = int(side);
}

void CTransfoSpesPerspective::AdjustForAlignment(int newAlignment) { m_ptVanish.x -= AlignmentShift(newAlignment); }

CTransfoSpes* CTransfoSpesPerspective::Clone() const
{
    // Members are carried over one by one, so a field added to this class needs its own line here.
    auto* pCopy = new CTransfoSpesPerspective(m_pOwner);
    pCopy->SetRect(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    pCopy->m_ptVanish = m_ptVanish;
    pCopy->m_nSide = m_nSide;
    return pCopy;
}

// --- Free patch ---------------------------------------------------------

void CTransfoSpesLibre::RefreshCopies()
{
    // MapPoints reads these copies and not the grid, so this has to follow each change of
    // m_ptGrid.
    for (int i = 0; i < 16; ++i) {
        m_gx[i] = m_ptGrid[i].x;
        m_gy[i] = m_ptGrid[i].y;
    }
}

void CTransfoSpesLibre::SetRect(int left, int top, int right, int bottom)
{
    const CRect old = m_rcText;
    const CRect rc(left, top, right, bottom);
    double sx = 0.0, sy = 0.0;
    // The grid follows the rectangle in proportion. If the old one lacks width or height, both
    // factors stay 0 and the points all land on the new top left corner until SetDefaults or
    // SetHandles places them.
    if (old.Width() != 0 && old.Height() != 0) {
        sx = double(rc.Width()) / old.Width();
        sy = double(rc.Height()) / old.Height();
    }
    for (CPoint& pt : m_ptGrid)
        pt = CPoint(Round((pt.x - old.left) * sx + rc.left), Round((pt.y - old.top) * sy + rc.top));
    RefreshCopies();
    m_rcText = rc;
}

void CTransfoSpesLibre::SetDefaults()
{
    const CRect& rc = m_rcText;
    // Even thirds make the patch reproduce the text, apart from rounding: a width of 90 puts the
    // columns 0, 30, 60 and 90 from the left.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_ptGrid[4 * i + j] = CPoint(rc.left + (rc.Width() * i) / 3, rc.top + (rc.Height() * j) / 3);
    RefreshCopies();
}

void CTransfoSpesLibre::SetHandles(POINT* h)
{
    std::copy(h, h + 16, m_ptGrid);
    RefreshCopies();
}

int CTransfoSpesLibre::GetHandles(POINT* out) const
{
    std::copy(m_ptGrid, m_ptGrid + 16, out);
    return 16;
}

void CTransfoSpesLibre::MapPoints(POINT* points, int count, int dx, int dy, BOOL)
{
    const CRect& rc = m_rcText;
    // A patch without extent has no parameters to map by.
    if (rc.Width() == 0 || rc.Height() == 0)
        return;
    // The cubic Bernstein weights, which add up to 1: t 0.5 gives 1/8, 3/8, 3/8, 1/8. Points
    // beyond the rectangle give t outside 0 to 1 and are extrapolated by the same polynomials.
    const auto bernstein = [](double t, double w[4]) {
        const double s = 1.0 - t;
        w[0] = s * s * s;
        w[1] = 3 * t * s * s;
        w[2] = 3 * t * t * s;
        w[3] = t * t * t;
    };
    for (int n = count - 1; n >= 0; --n) {
        double cw[4], rw[4];
        bernstein((double(points[n].x) + dx - rc.left) / rc.Width(), cw);
        bernstein((double(points[n].y) + dy - rc.top) / rc.Height(), rw);
        double x = 0, y = 0; // sums of rounded terms, held within int at the end
        for (int j = 0; j < 4; ++j) {
            // The four columns of row j are blended by x first, then the row is weighted by y.
            double sx = 0, sy = 0;
            for (int i = 0; i < 4; ++i) {
                sx += cw[i] * m_gx[4 * i + j];
                sy += cw[i] * m_gy[4 * i + j];
            }
            x += Round(sx * rw[j]);
            y += Round(sy * rw[j]);
        }
        points[n] = CPoint(Trunc(x - dx), Trunc(y - dy));
    }
}

void CTransfoSpesLibre::Serialize(CArchive& ar, int version)
{
    SerializeBase(ar, version);
    for (CPoint& pt : m_ptGrid) {
        if (ar.IsStoring())
            WritePoint(ar, pt);
        else
            pt = ReadPoint(ar);
    }
    if (ar.IsLoading())
        RefreshCopies();
}

CTransfoSpes* CTransfoSpesLibre::Clone() const { return CopyInto(new CTransfoSpesLibre); }
