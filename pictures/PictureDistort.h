#pragma once
// Geometric helpers of the distortion effects and the page curl.
#include <QImage>

struct struct_LEAD_Bitmap;

// The effect result as ARGB rows as shown, or a null image without one.
QImage ResultImage(const struct_LEAD_Bitmap& result);
// The image back into the result, at 24 bits when it was not at 32 and
// every pixel stayed opaque.
void StoreResult(struct_LEAD_Bitmap& result, const QImage& image);

struct DistortSample {
    int red = 0, green = 0, blue = 0, alpha = 0;
};

// The bilinear sample of a 32-bit ARGB image (rows as shown) at (x, y);
// neighbours beyond the last column or row read the nearest pixel inside,
// points outside the image read its nearest edge. Channels truncated.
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
