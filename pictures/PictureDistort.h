#pragma once
// Geometric helpers of the distortion effects and the page curl.
#include <QImage>

#include <algorithm>
#include <cmath>

struct struct_LEAD_Bitmap;

// The effect result as ARGB rows as shown, or a null image without one.
QImage ResultImage(const struct_LEAD_Bitmap& result);
// The image back into the result, at 24 bits when it was not at 32 and
// every pixel stayed opaque.
void StoreResult(struct_LEAD_Bitmap& result, const QImage& image);

struct DistortSample {
    int red = 0, green = 0, blue = 0, alpha = 0;
};

// Bilinear samples of a 32-bit ARGB image (rows as shown), for loops that
// take millions: the rows are looked up once. Neighbours beyond the last
// column or row read the nearest pixel inside, points outside the image
// read its nearest edge; any transparency that weighs makes the sample
// transparent. Channels truncated.
class BilinearSampler {
public:
    explicit BilinearSampler(const QImage& image)
        : m_bits(image.constBits()), m_stride(image.bytesPerLine()), m_w(image.width()), m_h(image.height())
    {
    }
    DistortSample operator()(double x, double y) const
    {
        DistortSample s;
        if (m_w <= 0 || m_h <= 0 || !std::isfinite(x) || !std::isfinite(y))
            return s;
        x = std::clamp(x, 0.0, double(m_w - 1));
        y = std::clamp(y, 0.0, double(m_h - 1));
        const int ix = int(x), iy = int(y);
        const double fx = x - ix, fy = y - iy;
        const int ix1 = std::min(ix + 1, m_w - 1), iy1 = std::min(iy + 1, m_h - 1);
        const QRgb* r0 = reinterpret_cast<const QRgb*>(m_bits + iy * m_stride);
        const QRgb* r1 = reinterpret_cast<const QRgb*>(m_bits + iy1 * m_stride);
        const QRgb p[4] = {r0[ix], r1[ix], r0[ix1], r1[ix1]};
        const double k[4] = {(1 - fx) * (1 - fy), (1 - fx) * fy, fx * (1 - fy), fx * fy};
        double r = 0, g = 0, b = 0, a = 0;
        for (int i = 0; i < 4; ++i) {
            r += k[i] * qRed(p[i]);
            g += k[i] * qGreen(p[i]);
            b += k[i] * qBlue(p[i]);
            a += k[i] * (255 - qAlpha(p[i]));
        }
        s.red = int(r);
        s.green = int(g);
        s.blue = int(b);
        s.alpha = 255 - int(a);
        return s;
    }
    int width() const { return m_w; }
    int height() const { return m_h; }

private:
    const uchar* m_bits;
    qsizetype m_stride;
    int m_w, m_h;
};

// One sample, as BilinearSampler takes it.
DistortSample SampleBilinear(const QImage& image, double x, double y);
double PointDistance(double x1, double y1, double x2, double y2);
// The distance from (px, py) to the line through the two points, and the
// foot of the perpendicular.
double PointLineDistance(double x1, double y1, double x2, double y2, double px, double py, double* footX,
                         double* footY);
struct Complex {
    double re = 0.0, im = 0.0;
};
inline Complex ComplexMultiply(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// z to the power n (z itself below 2), by repeated products.
inline Complex ComplexPower(Complex z, int n)
{
    Complex p = z;
    for (int i = 2; i <= n; ++i)
        p = ComplexMultiply(z, p);
    return p;
}
