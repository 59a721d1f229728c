/*
 * Turns a transformation request into a 2x2 matrix with a centre and a translation, and applies
 * that to integer points. OperationMatrix computes the matrix from kind and parameters; Build and
 * SetFromOperation store it, and TransformPoints, Invert and Multiply work from the stored values.
 * The centre has an effect in TransformPoints only when the caller asks for it, while Multiply
 * takes it into account each time. Coordinates are rounded to whole units on the way out, so
 * applying two transformations in turn can differ slightly from applying their product.
 */
#include "drawing/CTransformator.h"

#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

IMPLEMENT_SERIAL(CTransformator, CObject, VERSIONABLE_SCHEMA | 4)
IMPLEMENT_SERIAL(COwnPoint, CObject, VERSIONABLE_SCHEMA | 4)

namespace {

struct Matrix {
    double m11 = 1.0, m12 = 0.0, m21 = 0.0, m22 = 1.0;
};

// Kind 5, kind 10 (handled by graphic text) and unknown kinds have no
// matrix of their own: they build the identity.
Matrix OperationMatrix(int kind, double a, double b, double c, bool snapRotation)
{
    Matrix k;
    switch (kind) {
    case kTransformRotate: {
        double cs = std::cos(a), sn = std::sin(a);
        // In floating point cos(pi/2) comes out near 6e-17, not 0. Cosine and sine cannot both be
        // this small, so one replacement is enough.
        if (snapRotation) {
            if (std::fabs(cs) < 1e-6)
                cs = 0.0;
            else if (std::fabs(sn) < 1e-6)
                sn = 0.0;
        }
        k = {cs, -sn, sn, cs};
        break;
    }
    case kTransformSlantX:
        // x gains tan(a) times y: at a = pi/4 the point (0, 100) goes to (100, 100).
        k = {1.0, std::tan(a), 0.0, 1.0};
        break;
    case kTransformSlantY:
        k = {1.0, 0.0, std::tan(a), 1.0};
        break;
    case kTransformScaleX:
        k = {a, 0.0, 0.0, 1.0};
        break;
    case kTransformScale:
        k = {a, 0.0, 0.0, b};
        break;
    case kTransformReflect: {
        const double cs = std::cos(2 * a), sn = std::sin(2 * a);
        // Keeps lengths along the axis at angle a and multiplies those across it by 2b - 1. With b
        // = 0 this is a plain mirror: a = 0 gives {1, 0, 0, -1}, which flips y. With b = 1 nothing
        // changes.
        k = {b + (1 - b) * cs, (1 - b) * sn, (1 - b) * sn, b - (1 - b) * cs};
        break;
    }
    case kTransformAxisScale: {
        const double cs = std::cos(c), sn = std::sin(c);
        const double cross = (a - b) * sn * cs;
        // Scales by a along the axis at angle c and by b across it. With c = 0 this is {a, 0, 0,
        // b}; a quarter turn swaps the two factors.
        k = {a * cs * cs + b * sn * sn, cross, cross, a * sn * sn + b * cs * cs};
        break;
    }
    default:
        break;
    }
    return k;
}

// Sums of rounded products in 64 bits, brought back into the int range, so
// that a damaged factor cannot overflow.
LONG Sum(long long a, long long b, long long c = 0)
{
    const long long r = a + b + c;
    return LONG(std::clamp<long long>(r, std::numeric_limits<LONG>::min(),
                                      std::numeric_limits<LONG>::max()));
}

bool IsSlant(int kind)
{
    return kind == kTransformSlantX || kind == kTransformSlantY;
}

} // namespace

COperation::COperation(int kind, double a, int cx, int cy, double b, double c)
{
    Set(kind, a, cx, cy, b, c);
}

COperation::COperation(const COperation& other) : CObject()
{
    *this = other;
}

COperation& COperation::operator=(const COperation& other)
{
    m_kind = other.m_kind;
    m_a = other.m_a;
    m_b = other.m_b;
    m_c = other.m_c;
    m_center = other.m_center;
    return *this;
}

void COperation::Set(int kind, double a, int cx, int cy, double b, double c)
{
    m_kind = kind;
    m_a = a;
    m_b = b;
    m_c = c;
    m_center = CPoint(cx, cy);
}

CTransformator::CTransformator(const COperation& op)
{
    Build(op.m_kind, op.m_a, op.m_center.x, op.m_center.y, op.m_b, op.m_c, true);
    // A new object takes its flag from this one operation, so it is set either way here.
    m_bNoSlant = IsSlant(op.m_kind) ? FALSE : TRUE;
}

// Field by field: Set takes its record by value, so it cannot serve here.
CTransformator::CTransformator(const CTransformator& other)
    : CObject(), m_bNoSlant(other.m_bNoSlant), m_center(other.m_center),
      m_translation(other.m_translation), m_m11(other.m_m11), m_m12(other.m_m12),
      m_m21(other.m_m21), m_m22(other.m_m22)
{
}

CTransformator& CTransformator::operator=(const CTransformator& other)
{
    Set(other);
    return *this;
}

// The argument is a complete copy before any field changes, so assigning an object to itself
// works.
void CTransformator::Set(CTransformator other)
{
    m_bNoSlant = other.m_bNoSlant;
    m_center = other.m_center;
    m_translation = other.m_translation;
    m_m11 = other.m_m11;
    m_m12 = other.m_m12;
    m_m21 = other.m_m21;
    m_m22 = other.m_m22;
}

void CTransformator::Build(int kind, double a, int cx, int cy, double b, double c,
                           bool snapRotation)
{
    const Matrix k = OperationMatrix(kind, a, b, c, snapRotation);
    m_m11 = k.m11;
    m_m12 = k.m12;
    m_m21 = k.m21;
    m_m22 = k.m22;
    // For a translation a and b are the shift, and the matrix stays the identity. Another kind
    // clears the translation left by an earlier use.
    m_translation = kind == kTransformTranslate ? CPoint(RoundToInt(a), RoundToInt(b)) : CPoint();
    m_center = CPoint(cx, cy);
}

void CTransformator::SetFromParams(int kind, double a, int cx, int cy, double b, double c)
{
    Build(kind, a, cx, cy, b, c, false);
    if (IsSlant(kind))
        m_bNoSlant = FALSE;
}

void CTransformator::SetFromOperation(const COperation& op, BOOL compose)
{
    if (!compose) {
        SetFromParams(op.m_kind, op.m_a, op.m_center.x, op.m_center.y, op.m_b, op.m_c);
        return;
    }
    const Matrix k = OperationMatrix(op.m_kind, op.m_a, op.m_b, op.m_c, false);
    // The old coefficients are copied because the lines below overwrite them while still needing
    // them. The new matrix stands on the left, since it acts after the old one: a doubling of x
    // followed by a quarter turn gives m11 = 0 and m21 = 2, so (1, 0) ends at (0, 2).
    const Matrix m{m_m11, m_m12, m_m21, m_m22};
    m_m11 = k.m11 * m.m11 + k.m12 * m.m21;
    m_m12 = k.m11 * m.m12 + k.m12 * m.m22;
    m_m21 = k.m21 * m.m11 + k.m22 * m.m21;
    m_m22 = k.m21 * m.m12 + k.m22 * m.m22;
    // Only the matrices are composed; translation and centre are replaced by those of the new
    // operation.
    m_translation = op.m_kind == kTransformTranslate
                        ? CPoint(RoundToInt(op.m_a), RoundToInt(op.m_b))
                        : CPoint();
    m_center = op.m_center;
    if (IsSlant(op.m_kind))
        m_bNoSlant = FALSE;
}

void CTransformator::SetIdentity()
{
    // As the translation stays, TransformPoints can still move points after this call.
    m_m11 = m_m22 = 1.0;
    m_m12 = m_m21 = 0.0;
    m_bNoSlant = TRUE;
    m_center = CPoint();
}

void CTransformator::TransformPoints(POINT* points, int count, BOOL aboutCentre) const
{
    if (count <= 0)
        return;
    // An exact identity only shifts the points and needs no products.
    const bool linear = m_m11 != 1.0 || m_m12 != 0.0 || m_m21 != 0.0 || m_m22 != 1.0;
    // Each product is rounded on its own, as the stored geometry expects.
    long long ox = m_translation.x, oy = m_translation.y;
    // The constant part c - Mc + t is worked out once for all points. For a quarter turn {0, -1,
    // 1, 0} about (100, 0) without translation it is (100, -100), so (200, 0) goes to (0 + 100,
    // 200 - 100) = (100, 100).
    if (aboutCentre && linear) {
        const double cx = m_center.x, cy = m_center.y;
        ox += m_center.x - ((long long)RoundToInt(m_m11 * cx) + RoundToInt(m_m12 * cy));
        oy += m_center.y - ((long long)RoundToInt(m_m21 * cx) + RoundToInt(m_m22 * cy));
    }
    for (int i = 0; i < count; ++i) {
        if (!linear) {
            points[i].x = Sum(points[i].x, ox);
            points[i].y = Sum(points[i].y, oy);
            continue;
        }
        // Both coordinates are saved first, because the new y still needs the old x.
        const double x = points[i].x, y = points[i].y;
        points[i].x = Sum(RoundToInt(m_m11 * x), RoundToInt(m_m12 * y), ox);
        points[i].y = Sum(RoundToInt(m_m21 * x), RoundToInt(m_m22 * y), oy);
    }
}

// p -> M(p - c) + c + t is undone by p -> M'(p - c) + c - M't, M' the
// inverse matrix: the centre stays where it is.
void CTransformator::Invert()
{
    const double d = m_m11 * m_m22 - m_m21 * m_m12;
    const double f = std::fabs(d) < 1e-9 ? 1.0 : 1.0 / d;
    const Matrix m{m_m11, m_m12, m_m21, m_m22};
    m_m11 = m.m22 * f;
    m_m12 = -m.m12 * f;
    m_m21 = -m.m21 * f;
    m_m22 = m.m11 * f;
    // This must follow the matrix inversion, since it uses the new coefficients. A doubling with
    // translation (10, 0) gets 0.5 on the diagonal and the translation (-5, 0).
    const double tx = m_translation.x, ty = m_translation.y;
    m_translation = CPoint(Sum(-(long long)RoundToInt(m_m11 * tx), -(long long)RoundToInt(m_m12 * ty)),
                           Sum(-(long long)RoundToInt(m_m21 * tx), -(long long)RoundToInt(m_m22 * ty)));
}

CTransformator CTransformator::Multiply(const CTransformator& other) const
{
    CTransformator r;
    r.m_m11 = m_m11 * other.m_m11 + m_m12 * other.m_m21;
    r.m_m12 = m_m11 * other.m_m12 + m_m12 * other.m_m22;
    r.m_m21 = m_m21 * other.m_m11 + m_m22 * other.m_m21;
    r.m_m22 = m_m21 * other.m_m12 + m_m22 * other.m_m22;
    // Where the other and then this one take the origin, each about its
    // centre, rounded once: the product is about the origin.
    const auto image = [](const CTransformator& t, double x, double y) {
        const double dx = x - t.m_center.x, dy = y - t.m_center.y;
        return std::pair{t.m_m11 * dx + t.m_m12 * dy + t.m_center.x + t.m_translation.x,
                         t.m_m21 * dx + t.m_m22 * dy + t.m_center.y + t.m_translation.y};
    };
    // A product about the origin takes the origin to its own translation, so following that one
    // point is enough. A shift by (10, 0), then a doubling about the origin, gives (10, 0), then
    // (20, 0).
    const auto [bx, by] = image(other, 0.0, 0.0);
    const auto [ax, ay] = image(*this, bx, by);
    r.m_translation = CPoint(RoundToInt(ax), RoundToInt(ay));
    return r;
}

CTransformator CTransformator::Linear() const
{
    CTransformator r = *this;
    r.m_center = CPoint();
    r.m_translation = CPoint();
    return r;
}

CTransformator CTransformator::LinearProduct(const CTransformator& other) const
{
    // With centres and translations cleared, the origin stays put and the product has no
    // translation either.
    return Linear().Multiply(other.Linear());
}

BOOL CTransformator::operator!=(const CTransformator& other) const
{
    // The comparison is exact: a coefficient of 0.1 stored by Serialize in single precision and
    // read back counts as different.
    return m_m11 != other.m_m11 || m_m12 != other.m_m12 || m_m21 != other.m_m21 ||
           m_m22 != other.m_m22;
}

// 24 bytes: each matrix row in single precision followed by the translation;
// the second copy of the translation is the one kept. Flag and centre are
// not stored.
void CTransformator::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << float(m_m11) << float(m_m12) << LONG(m_translation.x) << LONG(m_translation.y);
        ar << float(m_m21) << float(m_m22) << LONG(m_translation.x) << LONG(m_translation.y);
        return;
    }
    float m11, m12, m21, m22;
    LONG tx, ty;
    ar >> m11 >> m12 >> tx >> ty >> m21 >> m22 >> tx >> ty;
    // Flag and centre keep the values the object had before reading.
    m_m11 = m11;
    m_m12 = m12;
    m_m21 = m21;
    m_m22 = m22;
    m_translation = CPoint(tx, ty);
}

void COwnPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << LONG(x) << LONG(y);
    else
        ar >> x >> y;
}
