// The picture's geometry: angles and scale factors, their matrix and its
// decomposition, and the mapping of display points back to the result.
#include "pictures/CDIB.h"

#include "pictures/PictureQuality.h"

#include <cmath>

namespace {

// Keeps a picture's geometry as two scale factors and two angles standing for the matrix
// R(m_dAngle - m_dAngle2) * diag(m_dScaleX, m_dScaleY) * R(m_dAngle2), with m_nTurn marking a
// mirrored picture. Slanting and unequal scaling build that matrix, multiply it and split the
// product back into the fields, while rotating and mirroring change the angles directly. Display
// points travel the other way through the same fields, so their mapping must remain the inverse of
// the matrix.
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kHalfTurnRadians = 3.14159265358979323846;

// Rounds to hundredths, symmetrically about zero.
double RoundHundredths(double v)
{
    // Zero takes the negative sign and comes out as -0.0, which still compares equal to 0.0. For
    // -12.346 the sum is 1235.1, cut to 1235, giving -12.35.
    const double sign = v > 0 ? 1.0 : -1.0;
    return sign * std::trunc(std::fabs(v) * 100.0 + 0.5) / 100.0;
}

double ClampedAcos(double c, double belowMinus1, double above1)
{
    // Rounding can push a computed cosine slightly past 1 or -1, where acos would return NaN.
    if (c <= -1.0)
        return belowMinus1;
    if (c >= 1.0)
        return above1;
    return std::acos(c);
}

} // namespace

void CDIB::GetGeometryMatrix(double m[4]) const
{
    // With equal scales the two turns by m_dAngle2 cancel, leaving a plain rotation by m_dAngle.
    const double a = (m_dAngle - m_dAngle2) / kDegPerRad;
    const double b = m_dAngle2 / kDegPerRad;
    const double sx = m_dScaleX, sy = m_dScaleY;
    m[0] = sx * std::cos(a) * std::cos(b) - sy * std::sin(a) * std::sin(b);
    m[1] = -sx * std::cos(a) * std::sin(b) - sy * std::sin(a) * std::cos(b);
    m[2] = sy * std::cos(a) * std::sin(b) + sx * std::sin(a) * std::cos(b);
    m[3] = sy * std::cos(a) * std::cos(b) - sx * std::sin(a) * std::sin(b);
}

// A singular matrix (a slant of 90 degrees) has no decomposition: the
// geometry then stays as it was rather than turning into NaN.
BOOL CDIB::SetGeometryMatrix(const double m[4])
{
    const double m11 = m[0], m12 = m[1], m21 = m[2], m22 = m[3];
    const double E = m11 * m11 + m21 * m21 + m22 * m11 - m21 * m12;
    const double F = m12 * m12 + m22 * m22 + m22 * m11 - m21 * m12;
    const double G = m12 * m11 + m22 * m21;
    // This sum equals (sx + sy) squared, so S is the sum of the scales and T / S their difference.
    // Scales 3 and 1 give S = 4 and T = 8, hence (2 + 4) / 2 = 3 and (4 - 2) / 2 = 1; the larger
    // one lands in scaleX.
    const double sum = E + F;
    if (!std::isfinite(sum) || sum <= 1e-12 || !std::isfinite(G))
        return FALSE;
    const double S = std::sqrt(sum);
    const double D = E - F;
    const double T = std::sqrt(4 * G * G + D * D);
    const double scaleX = (T / S + S) / 2;
    const double scaleY = (S - T / S) / 2;
    // A mirroring matrix gives a negative scaleY and is refused too. The negated comparisons also
    // catch NaN.
    if (!(scaleX > 1e-9) || !(scaleY > 1e-9))
        return FALSE;
    // The trace is S * cos(angle) and m21 - m12 is S * sin(angle): the first gives the size of the
    // angle, the second its sign.
    double angle = ClampedAcos((m22 + m11) / S, kHalfTurnRadians, 0.0);
    if (!((m21 - m12) / S > 0))
        angle = -angle;
    double cos2b = 1.0, sign = -1.0;
    if (E != F) {
        cos2b = D / T;
        sign = -2 * G / T;
    }
    double angle2 = cos2b <= -1.0 ? kHalfTurnRadians / 2 : cos2b >= 1.0 ? 0.0 : std::acos(cos2b) / 2;
    if (!(sign > 0))
        angle2 = -angle2;
    // The fields change only after every check has passed, so a refusal leaves them untouched.
    m_dScaleX = scaleX;
    m_dScaleY = scaleY;
    m_dAngle = angle * kDegPerRad;
    m_dAngle2 = angle2 * kDegPerRad;
    return TRUE;
}

void CDIB::Rotate(double radians)
{
    m_dAngle = RoundHundredths(std::fmod(radians * 180.0 / kHalfTurnRadians + m_dAngle, 360.0));
    if (PictureDisplayQuality() == kQualityOutline) {
        if (m_dAngle != 0.0 || m_dAngle2 != 0.0 || m_dAngle3 != 0.0)
            ApplyGeometry();
        return;
    }
    UpdateDisplayBitmap(0);
}

void CDIB::Reflect(double axis)
{
    m_nTurn = m_nTurn ? 0 : 1;
    // The axis is in radians, the fields in degrees: a vertical axis (pi / 2) turns 30 into 150.
    m_dAngle = std::fmod(2 * axis * kDegPerRad - m_dAngle, 360.0);
    m_dAngle2 = -m_dAngle2;
    m_dAngle3 = -m_dAngle3;
    RebuildUnlessOutline();
}

void CDIB::Slant(double h, double v)
{
    double m[4];
    GetGeometryMatrix(m);
    const double th = std::tan(h), tv = std::tan(v);
    // The slant multiplies from the left, so it acts on the picture as already turned and scaled.
    // Its determinant is 1 - th * tv, so two slants of 45 degrees are refused.
    const double s[4] = {m[0] + th * m[2], m[1] + th * m[3], m[2] + tv * m[0], m[3] + tv * m[1]};
    if (SetGeometryMatrix(s)) {
        // Scales 3 and 2 become 1.5 and 1; a smaller scale of 1 or less is left alone.
        if (m_dScaleY <= m_dScaleX && m_dScaleY > 1) {
            m_dScaleX /= m_dScaleY;
            m_dScaleY = 1.0;
        } else if (m_dScaleY > m_dScaleX && m_dScaleX > 1) {
            m_dScaleY /= m_dScaleX;
            m_dScaleX = 1.0;
        }
    }
    RebuildUnlessOutline();
}

void CDIB::ScaleGeometry(double fx, double fy)
{
    if (m_dScaleX == 0 || m_dScaleY == 0 || fx == 0 || fy == 0)
        return;
    // Signs are taken out first because SetGeometryMatrix refuses mirroring. Two negative factors
    // make a half turn without a mirror: 30 becomes 150, then -150.
    if (fx * fy < 0) {
        m_nTurn = m_nTurn ? 0 : 1;
        m_dAngle2 = -m_dAngle2;
    }
    if (fx < 0) {
        m_dAngle = 180 - m_dAngle;
        fx = -fx;
    }
    if (fy < 0) {
        m_dAngle = -m_dAngle;
        fy = -fy;
    }
    // Factors equal to four decimals leave the proportions, and so the matrix, alone.
    if (std::trunc(fx * 10000 + 0.5) != std::trunc(fy * 10000 + 0.5)) {
        double m[4];
        GetGeometryMatrix(m);
        const double s[4] = {fx * m[0], fx * m[1], fy * m[2], fy * m[3]};
        if (SetGeometryMatrix(s)) {
            if (m_nGeomState == 0)
                m_nGeomState = 2;
            // Only the proportion is kept: 2 and 0.5 become 4 and 1.
            if (m_dScaleY <= m_dScaleX) {
                m_dScaleX /= m_dScaleY;
                m_dScaleY = 1.0;
            } else {
                m_dScaleY /= m_dScaleX;
                m_dScaleX = 1.0;
            }
        }
    }
    RebuildUnlessOutline();
}

// The display pipeline flips a mirrored picture top to bottom before its
// geometry, so the flip is undone after the geometry's inverse.
void CDIB::DisplayToResultPoint(POINT* pt) const
{
    const int W = m_bmpDisplay.Width, H = m_bmpDisplay.Height;
    const int Wr = m_bmpResult.Width, Hr = m_bmpResult.Height;
    const double dx = pt->x - W / 2, dy = pt->y - H / 2;
    if (std::fabs(m_dAngle) <= 0.01 && std::fabs(m_dAngle2) <= 0.01 && std::fabs(m_dAngle3) <= 0.01) {
        if (std::fabs(m_dScaleX - 1) > 1e-6 || std::fabs(m_dScaleY - 1) > 1e-6) {
            pt->x = int(pt->x / m_dScaleX);
            pt->y = int(pt->y / m_dScaleY);
        }
    } else if (m_dScaleX == 1.0 && m_dScaleY == 1.0) {
        const double c = std::cos(-m_dAngle / kDegPerRad), s = std::sin(-m_dAngle / kDegPerRad);
        pt->x = int(dx * c - dy * s) + Wr / 2;
        pt->y = int(dx * s + dy * c) + Hr / 2;
    } else {
        // Undoes the matrix from the outside in: first the outer turn, then the scales, then the
        // inner turn, all about the centre.
        const double c1 = std::cos((m_dAngle2 - m_dAngle) / kDegPerRad);
        const double s1 = std::sin((m_dAngle2 - m_dAngle) / kDegPerRad);
        const double u = (dx * c1 - dy * s1) / m_dScaleX;
        const double v = (dx * s1 + dy * c1) / m_dScaleY;
        const double c2 = std::cos(-m_dAngle2 / kDegPerRad), s2 = std::sin(-m_dAngle2 / kDegPerRad);
        pt->x = int(u * c2 - v * s2) + Wr / 2;
        pt->y = int(u * s2 + v * c2) + Hr / 2;
    }
    if (m_nTurn && !m_bBackground)
        pt->y = Hr - 1 - pt->y;
}
