// Point operations of the effects: noise, solarise, posterise, mixes and
// masks.
#include "platform/imaging/effects/LeadEffects.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/effects/EffectRows.h"

using namespace lead_effects;

namespace {

// Maps every pixel's colour (alpha kept) in parallel.
template <class F> int MapPixels(struct_LEAD_Bitmap* bitmap, F map)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // map can run on several threads at once and in no set order, so it must depend only on the
    // pixel and position it is given and must not write to shared state.
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) { return map(row(image, y)[x], x, y); }));
}

} // namespace

int L_AddBitmapNoise(struct_LEAD_Bitmap* bitmap, int range, int channel, std::uint32_t seed)
{
    range = std::clamp(range, 0, 255);
    channel = std::clamp(channel, 0, 3);
    // An odd span of 2 * range + 1 values, less range, reaches both ends evenly: range 10 gives
    // span 21 and offsets -10 to 10, range 0 gives span 1 and no change. The offset is drawn from
    // the seed, position and channel alone, so the split into threads cannot alter the noise.
    const int span = 2 * range + 1;
    return MapPixels(bitmap, [&](QRgb p, int x, int y) {
        int c[3] = {qRed(p), qGreen(p), qBlue(p)};
        for (int i = 0; i < 3; ++i)
            if (channel == 0 || channel == i + 1)
                c[i] = clampByte(c[i] + int(mix(seed, std::uint32_t(x), std::uint32_t(y), std::uint32_t(i)) % unsigned(span)) - range);
        return qRgb(c[0], c[1], c[2]);
    });
}

int L_SolarizeBitmap(struct_LEAD_Bitmap* bitmap, int threshold)
{
    threshold = std::clamp(threshold, 0, 255);
    return MapPixels(bitmap, [&](QRgb p, int, int) {
        // A value equal to the threshold stays. Threshold 127 turns 128 into 127 and 200 into 55;
        // threshold 255 changes nothing.
        auto s = [&](int v) { return v > threshold ? 255 - v : v; };
        return qRgb(s(qRed(p)), s(qGreen(p)), s(qBlue(p)));
    });
}

int L_PosterizeBitmap(struct_LEAD_Bitmap* bitmap, int levels)
{
    const int n = std::clamp(levels, 2, 256) - 1;
    return MapPixels(bitmap, [&](QRgb p, int, int) {
        // Takes v to the nearest of n + 1 steps, then back to 0-255. With 4 levels n is 3, so 100
        // becomes step (300 + 127) / 255 = 1 and then 85. The first division has to drop its
        // remainder before the multiplication, so the two 255s do not cancel.
        auto q = [&](int v) { return (v * n + 127) / 255 * 255 / n; };
        return qRgb(q(qRed(p)), q(qGreen(p)), q(qBlue(p)));
    });
}

int L_MixBitmapPicture(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* picture, int mode)
{
    if (!lead_detail::allocated(picture))
        return ERROR_NO_BITMAP;
    const QImage over = shownWork(picture);
    if (over.isNull())
        return ERROR_NO_MEMORY;
    const int pw = over.width(), ph = over.height();
    const int w = bitmap->Width, h = bitmap->Height;
    const bool stretched = mode == 1;
    return MapPixels(bitmap, [&](QRgb p, int x, int y) {
        // Stretching 50 picture columns over 100 bitmap columns makes x = 99 read column 49, so
        // the index stays below pw. A mode other than 1 repeats the picture.
        const int sx = stretched ? int(std::int64_t(x) * pw / std::max(w, 1)) : x % pw;
        const int sy = stretched ? int(std::int64_t(y) * ph / std::max(h, 1)) : y % ph;
        const QRgb q = row(over, sy)[sx];
        return qRgb((qRed(p) + qRed(q) + 1) / 2, (qGreen(p) + qGreen(q) + 1) / 2, (qBlue(p) + qBlue(q) + 1) / 2);
    });
}

int L_CombineBitmap(struct_LEAD_Bitmap* dest, const struct_LEAD_Bitmap* src, unsigned flags)
{
    if (!lead_detail::allocated(src) || !lead_detail::allocated(dest))
        return ERROR_NO_BITMAP;
    if (src->Width != dest->Width || src->Height != dest->Height)
        return ERROR_INV_PARAMETER;
    const QImage other = shownWork(src);
    if (other.isNull())
        return ERROR_NO_MEMORY;
    // The whole value is compared, not a bit: flags other than CB_LIGHTER keep the lower channel.
    const bool lighter = flags == CB_LIGHTER;
    return MapPixels(dest, [&](QRgb p, int x, int y) {
        const QRgb q = row(other, y)[x];
        auto pick = [&](int a, int b) { return lighter ? std::max(a, b) : std::min(a, b); };
        return qRgb(pick(qRed(p), qRed(q)), pick(qGreen(p), qGreen(q)), pick(qBlue(p), qBlue(q)));
    });
}

namespace {

// Rewrites the pixels under the set pixels of a 1-bit mask.
template <class F> int UnderMask(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* mask, F change)
{
    if (!lead_detail::allocated(mask))
        return ERROR_NO_BITMAP;
    if (!lead_detail::allocated(bitmap))
        return ERROR_NO_BITMAP;
    if (mask->Width != bitmap->Width || mask->Height != bitmap->Height)
        return ERROR_INV_PARAMETER;
    const QImage set = shownWork(mask);
    if (set.isNull())
        return ERROR_NO_MEMORY;
    return MapPixels(bitmap, [&](QRgb p, int x, int y) {
        // Pure white alone counts as set, whatever the mask's alpha; a near white such as 0xFEFEFE
        // leaves the pixel as it was.
        return (row(set, y)[x] & 0xFFFFFFu) == 0xFFFFFFu ? change(p) : p;
    });
}

} // namespace

int L_FillBitmapMask(struct_LEAD_Bitmap* bitmap, const struct_LEAD_Bitmap* mask, COLORREF colour)
{
    // The top byte is cleared so that the pixel's own alpha can be put in its place.
    const QRgb c = lead_detail::rgbOf(colour) & 0xFFFFFFu;
    return UnderMask(bitmap, mask, [c](QRgb p) { return c | (p & 0xFF000000u); });
}
