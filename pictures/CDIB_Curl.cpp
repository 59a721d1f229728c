// The page curl: one corner of the picture lifted and rolled around a
// cylinder or a cone. Where the sheet has left, the effect result turns
// white and the engine's mask marks it transparent; the roll shows the
// picture (or the back colour) shaded by its curvature. Every pixel depends
// on its own coordinates only, so the rows run in parallel bands.
#include "pictures/CDIB.h"

#include "pictures/PictureDistort.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadRegion.h"
#include "platform/imaging/effects/LeadEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kCurlPi = 3.14159265358979323846;

// What the record asks for, held to the page's ranges. The marker stays
// strictly inside (a fold line through a corner would divide by zero).
struct CurlSetup {
    int w = 0, h = 0;
    // 0 is bottom right, 1 top right, 2 bottom left and 3 top left.
    int corner = 0;
    bool opaqueBack = false;
    double r = 0.5, b = 0.2;
    QRgb back = 0;
    // The fold runs from B (bx, by) on the top or bottom edge to A (ax, ay) on a side edge. u and
    // v are the distances of B and A from the lifted corner, as fractions of width and height.
    // (nx, ny) is the fold's unit normal, and the signs sx and sy turn it towards that corner.
    double u = 0, v = 0, nx = 0, ny = 0, sx = 1, sy = 1;
    double ax = 0, ay = 0, bx = 0, by = 0;
};

// Limits each parameter before use, so a corner above 3 counts as 3 and percentages stop at 100.
CurlSetup MakeSetup(const SEffet& e, int w, int h)
{
    CurlSetup s;
    s.w = w;
    s.h = h;
    s.corner = int(std::min<DWORD>(e.m_nParam1, 3));
    s.opaqueBack = e.m_nParam2 != 0;
    s.r = std::min<DWORD>(e.m_nParam3, 100) / 100.0;
    s.b = std::min<DWORD>(e.m_nParam4, 100) / 100.0;
    // Three quarters of the back colour, before shading.
    const COLORREF c = e.m_nParam5;
    s.back = qRgb(int(GetRValue(c)) * 3 / 4, int(GetGValue(c)) * 3 / 4, int(GetBValue(c)) * 3 / 4);
    const double cx = std::clamp<DWORD>(e.m_nParam9, 1, 99) / 100.0;
    const double cy = std::clamp<DWORD>(e.m_nParam10, 1, 99) / 100.0;
    const bool right = s.corner <= 1, bottom = s.corner == 0 || s.corner == 2;
    s.bx = cx * w;
    s.by = bottom ? h : 0.0;
    s.ax = right ? w : 0.0;
    s.ay = cy * h;
    s.u = right ? 1 - cx : cx;
    s.v = bottom ? 1 - cy : cy;
    // For a 400 by 300 picture with the bottom right corner lifted and both markers at 50, the
    // legs are 200 and 150, so k is 0.75, norm 1.25 and the normal (0.6, 0.8).
    const double k = (s.v * h) / (s.u * w);
    const double norm = std::sqrt(k * k + 1);
    s.nx = k / norm;
    s.ny = 1 / norm;
    s.sx = right ? 1 : -1;
    s.sy = bottom ? 1 : -1;
    return s;
}

// Cut paints white and marks the mask; MaskOnly marks the mask but keeps the colour. Back and
// Front are the two faces of the roll, taken from a source position.
enum class CurlOutcome { Unchanged, Cut, MaskOnly, Back, Front };

struct CurlPixel {
    CurlOutcome outcome = CurlOutcome::Unchanged;
    double x = 0, y = 0; // source position of the back or the front
    double sine = 0;     // of the roll's angle there: the shading
};

// Stops one pixel short of the right and bottom edges, so the neighbours used in bilinear sampling
// stay inside the picture. NaN fails the comparisons and is refused too.
bool Usable(const CurlSetup& s, double x, double y) { return x >= 0 && x < s.w - 1 && y >= 0 && y < s.h - 1; }

// The factor can exceed 1, up to 2 for Back, so channels are capped: 200 at 1.5 would be 300 and
// becomes 255.
QRgb Shaded(int red, int green, int blue, double factor)
{
    auto channel = [factor](int c) { return int(std::min(255.0, c * factor)); };
    return qRgb(channel(red), channel(green), channel(blue));
}

// Runs the form's map over every pixel of the effect result and marks the
// removed pixels in the engine's mask (set: transparent).
template <class Map>
void CurlPage(struct_LEAD_Bitmap& result, struct_LEAD_Bitmap& mask, const CurlSetup& s, Map map)
{
    const QImage source = ResultImage(result);
    if (source.isNull() || source.width() != s.w || source.height() != s.h)
        return;
    QImage out(s.w, s.h, QImage::Format_ARGB32);
    if (out.isNull())
        return;
    // One byte per pixel lets the bands record removals without two threads writing into the same
    // byte, as they could in the 1-bit mask.
    std::vector<std::uint8_t> removed(size_t(s.w) * size_t(s.h), 0);
    const int w = s.w;
    const BilinearSampler sample(source);
    L_ForEachRowBand(s.h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            // scanLine() may detach the image, which must not happen from several threads at once.
            // Writing through the const pointer avoids that; out is not shared and the bands own
            // separate rows.
            QRgb* line = const_cast<QRgb*>(reinterpret_cast<const QRgb*>(out.constScanLine(y)));
            std::uint8_t* flags = removed.data() + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                // map runs on several threads at once, so it must only read what it captures.
                const CurlPixel p = map(double(x), double(y));
                switch (p.outcome) {
                case CurlOutcome::Unchanged: line[x] = in[x]; break;
                case CurlOutcome::Cut:
                    line[x] = qRgb(255, 255, 255);
                    flags[x] = 1;
                    break;
                case CurlOutcome::MaskOnly:
                    line[x] = in[x];
                    flags[x] = 1;
                    break;
                case CurlOutcome::Back: {
                    // The sine is 1 along the middle of the roll and 0 at its edges, so with b at
                    // 0.2 the brightness goes from 1.2 down to black.
                    const double f = (1 + s.b) * p.sine;
                    if (s.opaqueBack) {
                        line[x] = Shaded(qRed(s.back), qGreen(s.back), qBlue(s.back), f);
                    } else {
                        const DistortSample c = sample(p.x, p.y);
                        line[x] = Shaded(c.red, c.green, c.blue, f);
                    }
                    break;
                }
                case CurlOutcome::Front: {
                    const DistortSample c = sample(p.x, p.y);
                    line[x] = Shaded(c.red, c.green, c.blue, 0.5 + 0.5 * p.sine);
                    break;
                }
                }
            }
        }
    });
    // The mask's bits are set serially: a byte holds eight pixels.
    const bool any = std::find(removed.begin(), removed.end(), 1) != removed.end();
    // A mask that already fits is reused and its bits are only ever set here, so pixels removed
    // earlier stay removed.
    if (any && (!mask.Flags.Allocated || mask.Width != s.w || mask.Height != s.h || mask.BitsPerPixel != 1)) {
        const COLORREF palette[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
        // Leaves before StoreResult, so a failure here keeps the picture as it was instead of
        // showing white without its transparency.
        if (L_CreateBitmap(&mask, s.w, s.h, 1, ORDER_BGR, palette, 2) != SUCCESS)
            return;
    }
    if (any)
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < w; ++x)
                if (removed[size_t(y) * size_t(w) + size_t(x)])
                    mask.image.setPixel(x, y, 1);
    StoreResult(result, out);
}

// Rounding can push a cosine just past 1, where acos would return NaN.
double Clamp1(double v) { return std::clamp(v, -1.0, 1.0); }
double SafeRoot(double v) { return std::sqrt(std::max(0.0, v)); }

} // namespace

// Sorts pixels by their signed distance d from the fold, positive on the page side. Beyond R the
// page is flat, below -R the sheet has gone, and between them lies the roll, where the distance
// travelled around the cylinder tells how far from the fold the source lies.
void CDIB::CurlPageCylinder(int index)
{
    if (index < 0 || index >= int(m_effects.size()) || !m_bmpResult.Flags.Allocated)
        return;
    const CurlSetup s = MakeSetup(*m_effects[size_t(index)], m_bmpResult.Width, m_bmpResult.Height);
    if (s.w <= 0 || s.h <= 0)
        return;
    const double uw = s.u * s.w, vh = s.v * s.h;
    // D is the distance from the lifted corner to the fold. With legs of 200 and 150 it is 30000 /
    // 250 = 120, and r = 0.5 gives R = 180 / 2π, about 28.6.
    const double D = (uw * vh) / std::sqrt(uw * uw + vh * vh);
    const double R = (1 + s.r) * D / (2 * kCurlPi);
    // bx stays between 1 and 99 percent of the width while ax is 0 or the full width, so the slope
    // never divides by zero.
    const double m = (s.ay - s.by) / (s.ax - s.bx), c = m * s.bx - s.by, N = std::sqrt(1 + m * m);
    // The line's formula comes out positive towards the lifted corner at the top and negative at
    // the bottom; flipping the top corners gives d one meaning for the rest of the map.
    const bool negate = s.corner == 1 || s.corner == 3;
    CurlPage(m_bmpResult, m_bmpMask, s, [&](double x, double y) {
        CurlPixel p;
        double d = (m * x - y - c) / N;
        if (negate)
            d = -d;
        if (d > R)
            return p;
        if (d < -R) {
            p.outcome = CurlOutcome::Cut;
            return p;
        }
        double fx = 0, fy = 0;
        PointLineDistance(s.bx, s.by, s.ax, s.ay, x, y, &fx, &fy);
        const double w = Clamp1(-d / R);
        // theta runs from 0 at the outer edge (d = -R) to π at the page side (d = R), and is π/2
        // above the fold.
        const double theta = std::acos(w);
        p.sine = SafeRoot(1 - w * w);
        // The back is reached after the sheet has climbed a quarter turn, so above the fold the
        // source lies πR away, about 90 pixels for R = 28.6.
        const double tBack = (theta + kCurlPi / 2) * R;
        p.x = fx + s.sx * tBack * s.nx;
        p.y = fy + s.sy * tBack * s.ny;
        // The back lies on top, so it is tried first; the layers below show where its source falls
        // outside the picture.
        if (Usable(s, p.x, p.y)) {
            p.outcome = CurlOutcome::Back;
            return p;
        }
        // On the page side the flat page lies underneath, and p still has its default outcome,
        // Unchanged.
        if (d >= 0)
            return p;
        // The inner face starts at the fold with distance 0 and reaches πR/2 at the outer edge.
        const double tFront = (kCurlPi / 2 - theta) * R;
        p.x = fx + s.sx * tFront * s.nx;
        p.y = fy + s.sy * tFront * s.ny;
        p.outcome = Usable(s, p.x, p.y) ? CurlOutcome::Front : CurlOutcome::Cut;
        return p;
    });
}

// Rolls the sheet around a cone with its tip at A, so the radius grows from nothing there to R
// level with B. For a pixel, the map intersects the ray from A with the cone's base ellipse, finds
// the point on the fold at the same height of the cone, and unrolls the arc back onto the flat
// sheet.
void CDIB::CurlPageCone(int index)
{
    if (index < 0 || index >= int(m_effects.size()) || !m_bmpResult.Flags.Allocated)
        return;
    const CurlSetup s = MakeSetup(*m_effects[size_t(index)], m_bmpResult.Width, m_bmpResult.Height);
    if (s.w <= 0 || s.h <= 0)
        return;
    const double k = (s.v * s.h) / (s.u * s.w);
    const double L = PointDistance(s.ax, s.ay, s.bx, s.by);
    // The angle at A times L is the arc the corner sweeps at B's distance, and Q is the radius
    // whose circumference equals it. Legs of 200 and 150 give 0.927 * 250 = 232, so Q is about
    // 36.9 and r = 0.5 makes R about 55.3.
    const double Q = (kCurlPi / 2 - std::atan(k)) * L / (2 * kCurlPi);
    const double R = (1 + s.r) * Q;
    const double beta = 2 * kCurlPi / (1 + s.r) - kCurlPi / 2;
    // The base circle appears as an ellipse with half axes R across the fold and h along it,
    // centred on (cxp, cyp), which lies h from B towards A.
    const double rho = R / L, h = R * rho;
    const double cxp = s.bx + h * s.sx * s.ny, cyp = s.by - h * s.sy * s.nx;
    const double ex = cxp + s.sx * (R * s.nx * std::cos(beta) + h * s.ny * std::sin(beta));
    const double ey = cyp + s.sy * (R * s.ny * std::cos(beta) - h * s.nx * std::sin(beta));
    const double gx = cxp + s.sx * (R * s.nx + h * s.ny), gy = cyp + s.sy * (R * s.ny - h * s.nx);
    const double z0 = -PointDistance(s.ax, s.ay, cxp, cyp);
    const double K = z0 * z0 - h * h;
    // Gives side() a positive sign towards the lifted corner for all four corners.
    const double sz = s.corner == 0 || s.corner == 3 ? 1 : -1;
    // A full roll (r = 1) has no edge before the fold: the fold line bounds
    // the untouched page.
    const bool fullRoll = s.r >= 1;
    // The back or front source of a point P' on the cone at angle theta.
    auto source = [&](double px, double py, double theta, double sine, double factor, bool back, CurlPixel* p) {
        const double dA = PointDistance(px, py, s.ax, s.ay);
        if (!(dA > 0))
            return false;
        // Arc length divided by the distance from A is the angle on the flat sheet by which the
        // fold is turned around A. With r = 0.5 and theta at π/2, the back turns it 0.70 of the
        // corner's 0.93 radians.
        const double phi = (back ? theta + kCurlPi / 2 : kCurlPi / 2 - theta) * factor / dA;
        p->x = s.ax - dA * s.sx * (s.ny * std::cos(phi) - s.nx * std::sin(phi));
        p->y = s.ay + dA * s.sy * (s.nx * std::cos(phi) + s.ny * std::sin(phi));
        p->sine = sine;
        return Usable(s, p->x, p->y);
    };
    // The point on the sheet a root of the cone's section stands for.
    auto onSheet = [&](double root, double p, double q, bool back, double* px, double* py, double* theta,
                       double* sine, double* factor) {
        const double w = Clamp1(root / R);
        *theta = std::acos(w);
        *sine = SafeRoot(1 - w * w);
        // The distance along the fold from A to the chosen side of the ellipse. lambda then
        // compares the pixel's distance from A with that of the ellipse point, and so scales both
        // L and R to the pixel's own section.
        const double g = (back ? -1 : 1) * R * rho * *sine - z0;
        const double den = std::sqrt(g * g + root * root);
        if (!(den > 0))
            return false;
        const double lambda = std::sqrt(p * p + (q - z0) * (q - z0)) / den;
        *px = s.ax - lambda * s.sx * L * s.ny;
        *py = s.ay + lambda * s.sy * L * s.nx;
        *factor = lambda * R;
        return true;
    };
    CurlPage(m_bmpResult, m_bmpMask, s, [&](double x, double y) {
        CurlPixel out;
        auto side = [&](double tx, double ty) { return sz * ((x - s.ax) * (ty - s.ay) - (y - s.ay) * (tx - s.ax)); };
        if (fullRoll ? side(s.bx, s.by) < 0 : side(ex, ey) < 0)
            return out;
        // Past the line from A through the roll's outermost point nothing covers the pixel.
        if (side(gx, gy) > 0) {
            out.outcome = CurlOutcome::Cut;
            return out;
        }
        // Mirroring by sx and sy lets one set of formulas serve the four corners: p runs across
        // the fold towards the lifted corner, q along it away from A, and A sits at (0, z0).
        const double dx = (x - cxp) * s.sx, dy = (y - cyp) * s.sy;
        const double p = s.nx * dx + s.ny * dy, q = s.nx * dy - s.ny * dx;
        double px = 0, py = 0, theta = 0, sine = 1, factor = 0, r2 = 0;
        bool haveBack = true, haveFront = false;
        // On the axis the slope m below would divide by zero. This branch leaves haveFront false,
        // so no front is tried there.
        if (p == 0) {
            theta = kCurlPi / 2;
            factor = q * R / (z0 - h);
            px = x - 2 * s.sx * rho * factor * s.ny;
            py = y + 2 * s.sy * rho * factor * s.nx;
        } else {
            const double m = (q - z0) / p;
            // Putting q = m * p + z0 into the ellipse gives a quadratic in p, with K as the
            // constant part. No root, or a single touching one, means the ray misses the roll.
            const double a2 = rho * rho + m * m, b2 = m * z0;
            const double delta = b2 * b2 - a2 * K;
            if (delta <= 0) {
                out.outcome = CurlOutcome::MaskOnly;
                return out;
            }
            const double root = std::sqrt(delta);
            const double r1 = (root - b2) / a2;
            r2 = (-b2 - root) / a2;
            haveFront = true;
            haveBack = onSheet(r1, p, q, true, &px, &py, &theta, &sine, &factor);
        }
        if (haveBack && source(px, py, theta, sine, factor, true, &out)) {
            out.outcome = CurlOutcome::Back;
            return out;
        }
        // Clears the position and shading that a refused back source left behind.
        out = CurlPixel{};
        // On the fold or on its page side, the flat page shows where the roll has no back.
        if (side(s.bx, s.by) <= 0)
            return out;
        // Overwrites the values found for the back, which are no longer needed by now.
        if (haveFront && onSheet(r2, p, q, false, &px, &py, &theta, &sine, &factor) &&
            source(px, py, theta, sine, factor, false, &out)) {
            out.outcome = CurlOutcome::Front;
            return out;
        }
        out.outcome = CurlOutcome::Cut;
        return out;
    });
}
