// The effects the program computes itself: the distortions (sphere,
// magnifier, ripples, glass tiles, spherical mirror, folds) and the two
// colourisations. They work on the effect result as 32-bit ARGB rows as
// shown: a transparent pixel is white with alpha 0 (the display pipeline
// makes the mask from the alpha). Parameters come from documents and are
// held to their effect page's ranges where used; the records stay as read.
#include "pictures/CDIB.h"

#include "drawing/ColorConversions.h"
#include "pictures/PictureDistort.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadPolar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr QRgb kClear = 0x00FFFFFF; // transparent: white, alpha 0

double Luminance(int r, int g, int b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

int Channel(double v) { return int(std::clamp(v, 0.0, 255.0)); }

// 0 to 100 per cent as a fraction.
double Percent(DWORD v) { return std::min<DWORD>(v, 100) / 100.0; }

// The distortions' common scheme: the source point of each pixel, column
// by column; none (nullopt-like false) makes it transparent. shade scales
// the colour; outside handles the pixels a distortion leaves alone (false:
// transparent).
struct SourcePoint {
    bool inside = false; // false: transparent
    double x = 0, y = 0;
    double shade = 1.0;
    bool keep = false;   // the pixel keeps its own colour and transparency
    bool grey = false;   // an opaque grey of level greyLevel
    int greyLevel = 0;
};

// The pixel a source point gives; own is the pixel's row in the source.
inline QRgb DistortedPixel(const BilinearSampler& sample, const QRgb* own, const SourcePoint& s, int x)
{
    if (s.keep)
        return qAlpha(own[x]) == 255 ? own[x] : kClear;
    if (s.grey)
        return qRgb(s.greyLevel, s.greyLevel, s.greyLevel);
    if (s.inside && s.x >= 0 && s.x < sample.width() && s.y >= 0 && s.y < sample.height()) {
        const DistortSample c = sample(s.x, s.y);
        if (c.alpha == 255)
            return qRgb(Channel(c.red * s.shade), Channel(c.green * s.shade), Channel(c.blue * s.shade));
    }
    return kClear;
}

// Row by row; a pixel depends on its source point only, so the order of
// the visit does not show. patch, when given, then rewrites pixels of the
// result.
template <class Map>
void Distort(struct_LEAD_Bitmap& result, Map map, const std::function<void(QImage& out)>& patch = {})
{
    const QImage source = ResultImage(result);
    if (source.isNull())
        return;
    const int w = source.width(), h = source.height();
    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull())
        return;
    const BilinearSampler sample(source);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const QRgb* own = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = DistortedPixel(sample, own, map(x, y, w, h), x);
    }
    if (patch)
        patch(out);
    StoreResult(result, out);
}

// Sines and cosines of angles from 0 to a top angle, tabled and
// interpolated: a sine for each of millions of pixels costs more than
// the rest of a distortion.
class TurnTable {
public:
    explicit TurnTable(double top) : m_step(std::max(top, 1e-9) / kSteps)
    {
        for (int i = 0; i <= kSteps + 1; ++i) {
            m_sin[size_t(i)] = std::sin(i * m_step);
            m_cos[size_t(i)] = std::cos(i * m_step);
        }
    }
    // a is held to the table's range.
    void SinCos(double a, double& sine, double& cosine) const
    {
        const double t = std::clamp(a / m_step, 0.0, double(kSteps));
        const size_t i = size_t(t);
        const double f = t - double(i);
        sine = m_sin[i] + f * (m_sin[i + 1] - m_sin[i]);
        cosine = m_cos[i] + f * (m_cos[i + 1] - m_cos[i]);
    }

private:
    static constexpr int kSteps = 8192;
    double m_step;
    std::array<double, kSteps + 2> m_sin{}, m_cos{};
};

struct Light {
    double u, v, w;
};

Light LightOf(double distance, double degrees)
{
    const double a = degrees * kPiD / 180.0;
    const double u = distance * std::cos(a), v = distance * std::sin(a);
    return {u, v, std::sqrt(std::max(0.0, 1 - u * u - v * v))};
}

} // namespace

// The result as ARGB rows as shown, or a null image without a result.
QImage ResultImage(const struct_LEAD_Bitmap& result)
{
    if (!result.Flags.Allocated)
        return {};
    return L_BitmapToImage(&result).convertToFormat(QImage::Format_ARGB32);
}

// The image back into the result, at 24 bits when it was not at 32 and
// every pixel stayed opaque.
void StoreResult(struct_LEAD_Bitmap& result, const QImage& image)
{
    bool opaque = result.BitsPerPixel != 32;
    for (int y = 0; y < image.height() && opaque; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width() && opaque; ++x)
            opaque = qAlpha(row[x]) == 255;
    }
    struct_LEAD_Bitmap made;
    if (L_BitmapFromImage(&made, opaque ? image.convertToFormat(QImage::Format_RGB32) : image) != SUCCESS)
        return;
    made.XResolution = result.XResolution;
    made.YResolution = result.YResolution;
    L_FreeBitmap(&result);
    result = made;
}


DistortSample SampleBilinear(const QImage& image, double x, double y)
{
    return BilinearSampler(image)(x, y);
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py, double* footX,
                         double* footY)
{
    if (x1 == x2) {
        *footX = x1;
        *footY = py;
        return std::fabs(px - x1);
    }
    const double m = (y2 - y1) / (x2 - x1);
    const double a = x1 * m - y1, b = py * m + px, c = m * m + 1;
    *footX = (a * m + b) / c;
    *footY = (m * b - a) / c;
    return PointDistance(*footX, *footY, px, py);
}


void CDIB::Sphere(int projection, double d, double angle, double k)
{
    const Light light = LightOf(std::clamp(d, 0.0, 1.0), angle);
    k = std::clamp(k, 0.0, 1.0);
    Distort(m_bmpResult, [&](int x, int y, int w, int h) {
        SourcePoint s;
        const double cx = w / 2.0, cy = h / 2.0, r = std::min(cx, cy);
        const double dx = x - cx, dy = y - cy, nx = dx / r, ny = dy / r;
        const double dist = r * std::sqrt(nx * nx + ny * ny);
        if (dist >= r || dist == 0)
            return s;
        const double z = std::sqrt(1 - nx * nx - ny * ny);
        const double f = projection ? 1 / (z * kPiD) : std::asin(dist / r) * (2 * r / kPiD) / dist;
        s.inside = true;
        s.x = dx * f + cx;
        s.y = dy * f + cy;
        s.shade = std::max(1 - k, (1 + k) * (nx * light.u + ny * light.v + z * light.w));
        return s;
    });
}

void CDIB::Magnifier(double rho, double h, double n, double px, double py)
{
    rho = std::clamp(rho, 0.0, 1.0);
    h = std::clamp(h, 0.0, 1.0);
    n = std::clamp(n, 1.0, 2.0);
    px = std::clamp(px, 0.0, 1.0);
    py = std::clamp(py, 0.0, 1.0);
    Distort(m_bmpResult, [&](int x, int y, int w, int hh) {
        SourcePoint s;
        const double cx = w * px, cy = hh * py, R = std::min(w / 2, hh / 2) * rho;
        const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
        if (!(d2 < R * R)) {
            s.keep = true;
            return s;
        }
        const double t = d2 / (R * R), q = t / n;
        const double c1 = std::sqrt(1 - t * t), c2 = std::sqrt(1 - q * q);
        const double p = t * c2 - c1 * q;
        const double g = 1 - c1 * p / (c1 * c2 + q * t);
        const double f = h > 0 && p * n < 1 ? g - h * p * n / std::sqrt(1 - (p * n) * (p * n)) : g;
        s.inside = true;
        s.x = dx * f + cx;
        s.y = dy * f + cy;
        return s;
    });
}

void CDIB::Ripples(double a, int n, double l, double px, double py)
{
    a = std::clamp(a, 0.0, 1.0);
    l = std::clamp(l, 0.0, 1.0);
    n = std::clamp(n, 0, 100);
    px = std::clamp(px, 0.0, 1.0);
    py = std::clamp(py, 0.0, 1.0);
    // The wave depends on the distance alone: tabled every eighth of a
    // pixel and interpolated, instead of a sine for each of millions of
    // pixels.
    constexpr double kSteps = 8;
    std::vector<double> waves;
    Distort(m_bmpResult, [&](int x, int y, int w, int h) {
        SourcePoint s;
        const double cx = w * px, cy = h * py, rmax = std::min(w, h);
        if (waves.empty()) {
            waves.resize(size_t(rmax * kSteps) + 2);
            for (size_t i = 0; i < waves.size(); ++i) {
                const double d = i / kSteps;
                waves[i] = (rmax - d) / rmax * std::sin(d * n * kPiD / rmax);
            }
        }
        const double dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
        if (!(d < rmax)) {
            s.keep = true;
            return s;
        }
        const double t = d * kSteps, f = t - std::floor(t);
        const size_t i = size_t(t);
        const double wave = waves[i] + f * (waves[i + 1] - waves[i]), f1 = 1 + a * wave;
        // Source points outside the picture become transparent.
        s.inside = true;
        s.x = dx * f1 + cx;
        s.y = dy * f1 + cy;
        s.shade = 1 + l * wave;
        return s;
    });
}

void CDIB::GlassTiles(int nx, int ny, double n, int overlap)
{
    n = std::clamp(n, 1.0, 2.0);
    Distort(m_bmpResult, [&](int x, int y, int w, int h) {
        SourcePoint s;
        const int cols = std::clamp(nx, 1, w), rows = std::clamp(ny, 1, h);
        const int tw = std::max(1, int(double(w) / cols + 0.5)), th = std::max(1, int(double(h) / rows + 0.5));
        const int cxT = (x / tw) * tw + tw / 2, cyT = (y / th) * th + th / 2;
        s.x = (x - cxT) * n + cxT;
        s.y = (y - cyT) * n + cyT;
        s.inside = overlap || (cxT - tw / 2 <= s.x && s.x < cxT + tw / 2 && cyT - th / 2 <= s.y && s.y < cyT + th / 2);
        return s;
    });
}

void CDIB::SphericalMirror(double rho, double px, double py, double d, double angle, double k)
{
    const Light light = LightOf(std::clamp(d, 0.0, 1.0), angle);
    rho = std::clamp(rho, 0.1, 1.0);
    k = std::clamp(k, 0.0, 1.0);
    px = std::clamp(px, 0.0, 1.0);
    py = std::clamp(py, 0.0, 1.0);
    Distort(m_bmpResult, [&](int x, int y, int w, int h) {
        SourcePoint s;
        const double cx = w * px, cy = h * py;
        const double X = x - w / 2, Y = y - h / 2, m = std::min(w / 2, h / 2);
        if (m <= 0)
            return s;
        const double rm = std::sqrt(2.0) * m * rho, nx = X / m, ny = Y / m, sq = nx * nx + ny * ny;
        if (sq >= 1)
            return s;
        const double half = sq / 2, q = std::sqrt(half), r = std::sqrt(1 - half), t = q / r;
        const double K = t == 0 ? 1.0 : (q + 2 * t * (1 - r) / (1 - t * t)) / q;
        const double z = std::sqrt(1 - sq);
        s.shade = std::max(1 - k, (1 + k) * (nx * light.u + ny * light.v + z * light.w));
        s.x = K * nx * rm / std::sqrt(2.0) + cx;
        s.y = K * ny * rm / std::sqrt(2.0) + cy;
        s.inside = true;
        if (!(s.x >= 0 && s.x < w && s.y >= 0 && s.y < h)) {
            s.grey = true;
            s.greyLevel = Channel(std::min(255.0, 230 * s.shade));
        }
        return s;
    });
}

void CDIB::Folds(double a, int n, double l, double tau, int fixed, double px, double py)
{
    n = std::clamp(n, 0, 100);
    l = std::clamp(l, 0.0, 1.0);
    px = std::clamp(px, 0.0, 1.0);
    py = std::clamp(py, 0.0, 1.0);
    const QImage source = ResultImage(m_bmpResult);
    if (source.isNull())
        return;
    const int W = source.width(), H = source.height();
    const double cx = W * px, cy = H * py;
    const TurnTable turn(std::max(tau, 0.0));
    // The centre pixel repeats the one before it in a scan column by
    // column, opaque; on the first pixel it takes the colour there.
    auto centre = [&](QImage& out) {
        const int x = int(cx), y = int(cy);
        if (x != cx || y != cy || x >= W || y >= H)
            return;
        QRgb value;
        if (y > 0)
            value = out.pixel(x, y - 1) | 0xFF000000;
        else if (x > 0)
            value = out.pixel(x - 1, H - 1) | 0xFF000000;
        else
            value = source.pixel(0, 0) | 0xFF000000;
        out.setPixel(x, y, value);
    };
    Distort(
        m_bmpResult,
        [&](int x, int y, int w, int h) {
            SourcePoint s;
            double dx = x - cx, dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d == 0)
                return s; // the centre: patched afterwards
            const double ux = dx / d, uy = dy / d;
            double L;
            if (dx == 0)
                L = dy > 0 ? h - cy : cy;
            else if (dy == 0)
                L = dx > 0 ? w - cx : cx;
            else
                L = std::min((dx > 0 ? w - cx : cx) / std::fabs(ux), (dy > 0 ? h - cy : cy) / std::fabs(uy));
            const double e = L > 0 ? (L - d) / L : 0.0;
            if (tau != 0) {
                const double theta = e * tau / (d / 10 + 1);
                double c, sn;
                turn.SinCos(theta, sn, c);
                const double ndx = dx * c + dy * sn, ndy = dy * c - dx * sn;
                dx = ndx;
                dy = ndy;
            }
            const Complex p = ComplexPower({dx / d, dy / d}, n);
            const double k = fixed ? e * a * p.im : a * p.im;
            s.inside = true;
            s.x = dx * (1 - k) + cx;
            s.y = dy * (1 - k) + cy;
            s.shade = 1 + l * p.im;
            return s;
        },
        centre);
}

void CDIB::Colorize(COLORREF colour, int mode)
{
    QImage image = ResultImage(m_bmpResult);
    if (image.isNull())
        return;
    if (mode == 0 && (colour & 0xFFFFFF) == 0)
        colour = RGB(127, 127, 127);
    const int cr = GetRValue(colour), cg = GetGValue(colour), cb = GetBValue(colour);
    const double yc = Luminance(cr, cg, cb);
    int hue = 0, sat = 0, val = 0;
    RgbToHsv(&hue, &sat, &val, cr, cg, cb);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]), a = qAlpha(row[x]);
            const double yp = Luminance(r, g, b);
            int nr, ng, nb;
            if (mode == 3) {
                int h2, s2, v2;
                RgbToHsv(&h2, &s2, &v2, r, g, b);
                HsvToRgb(hue, s2, v2, &nr, &ng, &nb);
            } else if (mode == 4) {
                const int v = std::max({r, g, b});
                nr = r * v / 255 + cr * (255 - v) / 255;
                ng = g * v / 255 + cg * (255 - v) / 255;
                nb = b * v / 255 + cb * (255 - v) / 255;
            } else if (mode == 1) {
                nr = int(cr + (255 - cr) * yp / 255);
                ng = int(cg + (255 - cg) * yp / 255);
                nb = int(cb + (255 - cb) * yp / 255);
            } else if (yp >= 250) {
                nr = ng = nb = 255;
            } else if (mode == 2) {
                const bool dark = yp < yc;
                nr = dark ? cr : 255;
                ng = dark ? cg : 255;
                nb = dark ? cb : 255;
            } else {
                // A black colour has no luminance to scale by: those
                // channels stay 0.
                auto scaled = [&](int c) { return yc > 0 ? Channel(c * 1.1 * yp / yc) : 0; };
                nr = scaled(cr);
                ng = scaled(cg);
                nb = scaled(cb);
            }
            row[x] = qRgba(Channel(nr), Channel(ng), Channel(nb), a);
        }
    }
    StoreResult(m_bmpResult, image);
}

void CDIB::TwoToneColorize(COLORREF dark, COLORREF light, int threshold)
{
    QImage image = ResultImage(m_bmpResult);
    if (image.isNull())
        return;
    const QRgb d = qRgb(GetRValue(dark), GetGValue(dark), GetBValue(dark));
    const QRgb l = qRgb(GetRValue(light), GetGValue(light), GetBValue(light));
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = Luminance(qRed(row[x]), qGreen(row[x]), qBlue(row[x])) <= threshold ? d : l;
            row[x] = (c & 0xFFFFFF) | (row[x] & 0xFF000000);
        }
    }
    StoreResult(m_bmpResult, image);
    UpdateDisplayBitmap(0);
}

void CDIB::Anamorphosis(int direction, int extend)
{
    if (!m_bmpResult.Flags.Allocated)
        return;
    // The alpha turns with the colours: the uncovered corners of a polar
    // picture are transparent, those of its inverse opaque black.
    const unsigned option = (extend ? 16u : 0u) | (direction ? 1u : 0u);
    L_PolarBitmap(&m_bmpResult, option, RGB(0, 0, 0), direction == 0);
}

void CDIB::ContourLines(int levels, int width, COLORREF light, COLORREF dark, int transparent)
{
    if (!m_bmpResult.Flags.Allocated || L_ContourBitmap(&m_bmpResult, levels, width) != SUCCESS)
        return;
    light &= 0xFFFFFF;
    dark &= 0xFFFFFF;
    if (light != 0xFFFFFF || dark != 0)
        TwoToneColorize(dark, light, 50);
    if (!transparent)
        return;
    QImage image = ResultImage(m_bmpResult);
    const QRgb darkRgb = qRgb(GetRValue(dark), GetGValue(dark), GetBValue(dark)) & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFF) == darkRgb)
                row[x] = kClear;
        }
    }
    StoreResult(m_bmpResult, image);
}

BOOL CDIB::ApplyComputedEffect(const SEffet& e)
{
    const double centreX = Percent(e.m_nParam9), centreY = Percent(e.m_nParam10);
    switch (e.m_nType) {
    case SEffet::kColorize:
        // The threshold (1 to 255) fills the top byte, so from 0x1000000 on the
        // value is two-tone: a black second colour with threshold 1 is just that.
        if (e.m_nParam4 >= 0x1000000u)
            TwoToneColorize(e.m_nParam3 & 0xFFFFFF, (e.m_nParam4 & 0xFFFFFF) | 0x2000000, int(e.m_nParam4 >> 24));
        else
            Colorize(e.m_nParam3, int(std::min<DWORD>(e.m_nParam4, 5)));
        return TRUE;
    case 25:
        Sphere(int(e.m_nParam1 != 0), Percent(e.m_nParam4), double(e.m_nParam5 % 360), Percent(e.m_nParam3));
        return TRUE;
    case 26:
        Magnifier(Percent(e.m_nParam3), Percent(e.m_nParam4), 1 + Percent(e.m_nParam5), centreX, centreY);
        return TRUE;
    case 27:
        Ripples(Percent(e.m_nParam3), int(std::min<DWORD>(e.m_nParam5, 100)), Percent(e.m_nParam4), centreX, centreY);
        return TRUE;
    case 28:
        GlassTiles(int(std::min<DWORD>(e.m_nParam3, 10000)), int(std::min<DWORD>(e.m_nParam4, 10000)),
                   1 + Percent(e.m_nParam5), int(e.m_nParam1 != 0));
        return TRUE;
    case 29:
        SphericalMirror(0.1 + 0.9 * Percent(e.m_nParam3), centreX, centreY, Percent(e.m_nParam5),
                        double(e.m_nParam6 % 360), Percent(e.m_nParam4));
        return TRUE;
    case 30:
        Folds(std::min<DWORD>(e.m_nParam3, 500) / 500.0, int(std::min<DWORD>(e.m_nParam5, 100)), Percent(e.m_nParam4),
              std::min<DWORD>(e.m_nParam6, 100) * kPiD / 50, int(e.m_nParam1 != 0), centreX, centreY);
        return TRUE;
    case 31:
        Anamorphosis(int(e.m_nParam1 != 0), int(e.m_nParam2 != 0));
        return TRUE;
    case 35: {
        // The page's spacing (1-20) widens the luminance bands and its
        // amplitude (1-200) steepens the relief: at 5 and 50 about twelve
        // bands, each edge a one-pixel line.
        const double spacing = std::clamp<DWORD>(e.m_nParam3, 1, 20);
        const double amplitude = std::clamp<DWORD>(e.m_nParam4, 1, 200);
        const int levels = std::clamp(int(64.0 * amplitude / (50.0 * spacing)), 2, 255);
        ContourLines(levels, 1, e.m_nParam5, e.m_nParam6, int(e.m_nParam1 != 0));
        return TRUE;
    }
    case 39:
    case 40:
    case 41:
    case 42: {
        const int across = int(e.m_nParam3 & 0xFFFFFF), down = int(e.m_nParam3 >> 24);
        if (e.m_nType == 39) {
            Embroidery(across, down, int(std::min<DWORD>(e.m_nParam4, 255)));
            return TRUE;
        }
        const DWORD style = e.m_nParam4 >> 1;
        const int hexagons = int(e.m_nParam4 & 1);
        // Kind 42's modes are fractal (16 set); only their low bits count.
        const int mode = e.m_nType == 40   ? int(style)
                         : e.m_nType == 41 ? (style == 0 ? 16 : 8)
                                           : int(((2u * style + 2u) | 16u) & 0xFFu);
        // The dots follow the record and the picture's size, nothing else.
        TileEffect(across, down, mode, hexagons,
                   EffectSeed({DWORD(e.m_nType), e.m_nParam3, e.m_nParam4, DWORD(m_bmpResult.Width),
                               DWORD(m_bmpResult.Height)}));
        return TRUE;
    }
    default:
        return FALSE;
    }
}
