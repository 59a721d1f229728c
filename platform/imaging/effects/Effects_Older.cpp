// The operations of the older filter effect: extremes, level ranges, swirl
// and level stretch.
#include "platform/imaging/effects/LeadEffects.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/effects/EffectRows.h"

#include <cmath>

using namespace lead_effects;

int L_MinMaxBitmap(struct_LEAD_Bitmap* bitmap, int size, int mode)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int r = std::clamp(size, 0, 10);
    const bool highest = std::clamp(mode, 0, 100) >= 50;
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        // Each channel starts at the end opposite to the one sought, so the first sample replaces
        // it; even with r = 0 the pixel itself is read.
        int c[3] = {highest ? 0 : 255, highest ? 0 : 255, highest ? 0 : 255};
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) {
                // Repeated edge pixels add no new values, so they cannot shift the extreme.
                // Channels are searched apart, and the result may be a colour found nowhere in the
                // window.
                const QRgb p = clampedPixel(image, x + i, y + j);
                const int v[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int k = 0; k < 3; ++k)
                    c[k] = highest ? std::max(c[k], v[k]) : std::min(c[k], v[k]);
            }
        return qRgb(c[0], c[1], c[2]);
    }));
}

int L_LevelRangeBitmap(struct_LEAD_Bitmap* bitmap, int low, int high, int, COLORREF colour, int channel)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    const QRgb outside = lead_detail::rgbOf(colour);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const QRgb p = row(image, y)[x];
        const int level = channel == 1 ? qRed(p) : channel == 2 ? qGreen(p) : channel == 3 ? qBlue(p)
                                                                              : luma(qRed(p), qGreen(p), qBlue(p));
        // Both bounds count as inside. When low is above high each level fails one of the tests,
        // so the whole picture takes the colour.
        return level < low || level > high ? outside : p;
    }));
}

int L_SwirlBitmap(struct_LEAD_Bitmap* bitmap, const LeadSwirl* swirl, int, int angle, int dx, int dy)
{
    // The caller's size field has to match this layout before the other fields are read.
    if (!swirl || swirl->size != int(sizeof(LeadSwirl)))
        return ERROR_INV_PARAMETER;
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int w = image.width(), h = image.height();
    const double radius = std::clamp(swirl->radius, 3, 1003);
    // Type 0 gives power 1, an even fall from the middle; type 6 gives 4, which gathers the turn
    // near it.
    const double power = 1 + std::clamp(swirl->type, 0, 6) / 2.0;
    const double turn = std::clamp(angle, 0, 18000) / 100.0 * 3.14159265358979323846 / 180.0;
    // Offsets are thousandths of the picture's size: dx = 100 on a width of 800 puts the centre at
    // 400 + 80 = 480.
    const double cx = w / 2.0 + std::clamp(dx, -1000, 1000) / 1000.0 * w;
    const double cy = h / 2.0 + std::clamp(dy, -1000, 1000) / 1000.0 * h;
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const double ox = x - cx, oy = y - cy;
        const double d = std::hypot(ox, oy);
        if (d >= radius)
            return row(image, y)[x];
        // The turn falls to 0 at the radius, so the swirl joins the untouched part without a seam.
        // Halfway out, an angle of 9000 turns 45 degrees with type 0 and 22.5 with type 2.
        const double a = turn * std::pow(1 - d / radius, power);
        // Works backwards, from each result pixel to the source point it shows, so no holes are
        // left. The nearest pixel is taken, without blending.
        const double sx = cx + ox * std::cos(a) - oy * std::sin(a), sy = cy + ox * std::sin(a) + oy * std::cos(a);
        return clampedPixel(image, int(std::lround(sx)), int(std::lround(sy)));
    }));
}

int L_StretchLevelsBitmap(struct_LEAD_Bitmap* bitmap, int gamma, const int description[4])
{
    if (!description || description[0] != 16)
        return ERROR_INV_PARAMETER;
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int low = std::clamp(description[1], 0, 255);
    // At least one level above low, so the division below is never by zero. A high at or under low
    // makes a hard step: low and less go to 0, the rest to 255.
    const int high = std::max(low + 1, std::clamp(description[2], 0, 255));
    const double exponent = 1.0 / (1.0 + std::clamp(gamma, 0, 8) / 8.0);
    int table[256];
    // One table serves all three channels. With low 50 and high 150, level 100 lies halfway and
    // becomes 128 at gamma 0, or 180 at gamma 8, where the exponent is 1/2.
    for (int v = 0; v < 256; ++v)
        table[v] = clampByte(255.0 * std::pow(std::clamp(double(v - low) / (high - low), 0.0, 1.0), exponent) + 0.5);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const QRgb p = row(image, y)[x];
        return qRgb(table[qRed(p)], table[qGreen(p)], table[qBlue(p)]);
    }));
}
