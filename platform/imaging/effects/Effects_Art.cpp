// Artistic effects: painting styles, tiles and bricks, light and weather.
// Every pixel is computed from the source and the seed alone, so bands of
// rows may run in any order.
#include "platform/imaging/effects/LeadEffects.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/effects/EffectRows.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

using namespace lead_effects;

namespace {

constexpr double kTau = 6.28318530717958647692;

// Directions by 45 degrees, rows running down.
std::pair<int, int> Compass8(int direction)
{
    // Direction 0 points right, 2 up, 4 left and 6 down, with the diagonals between. Values
    // outside 0 to 7 are held to the nearest end.
    static constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dy[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    direction = std::clamp(direction, 0, 7);
    return {dx[direction], dy[direction]};
}

// The result is opaque; eachPixel puts the source's alpha back afterwards.
QRgb Scaled(QRgb c, double f) { return qRgb(clampByte(qRed(c) * f), clampByte(qGreen(c) * f), clampByte(qBlue(c) * f)); }
// t = 0 gives a and t = 1 gives b, channel by channel.
QRgb Mixed(QRgb a, QRgb b, double t)
{
    return qRgb(clampByte(qRed(a) + (qRed(b) - qRed(a)) * t), clampByte(qGreen(a) + (qGreen(b) - qGreen(a)) * t),
                clampByte(qBlue(a) + (qBlue(b) - qBlue(a)) * t));
}
// Maps a hash to [0, 1); 1 itself is not reached.
double Unit(std::uint32_t h) { return double(h) / 4294967296.0; }

// The joint, the tile's own coordinates and its key of a pixel.
struct TilePlace {
    bool joint = false;
    double u = 0, v = 0, w = 1, h = 1; // within the tile, and its size
    // Equal for pixels of the same tile; L_TilesBitmap groups its sums by it.
    std::int64_t key = 0;
};

// Works in one of two layouts: rings cut into sectors around the centre, or a plain grid with its
// origin there. Both fill the same fields, so joints and shading need not know which one is in
// use.
TilePlace PlaceInTiles(const LeadTiles& t, int x, int y)
{
    TilePlace p;
    const double half = t.spacing / 2.0;
    if (t.flags & TILE_POLAR) {
        const double dx = x - t.centre.x, dy = y - t.centre.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        const std::int64_t ring = std::int64_t(r / t.height);
        const double mid = (double(ring) + 0.5) * t.height;
        // The sector count is rounded to a whole number so that the ring closes without a cut
        // tile. With height 20, ring 2 has its middle at radius 50 and a circumference of about
        // 314; a width of 30 gives 10 sectors, each about 31.4 wide.
        const std::int64_t sectors = std::max<std::int64_t>(1, std::llround(kTau * mid / t.width));
        double turn = std::atan2(dy, dx) / kTau;
        // atan2 gives -0.5 to 0.5 of a turn; this moves the negative half up into 0 to 1.
        turn -= std::floor(turn);
        // A tiny negative angle can round to a full turn, which would name a sector past the last
        // one.
        const std::int64_t sector = std::min<std::int64_t>(sectors - 1, std::int64_t(turn * double(sectors)));
        p.w = kTau * mid / double(sectors);
        p.h = t.height;
        p.u = (turn * double(sectors) - double(sector)) * p.w;
        p.v = r - double(ring) * t.height;
        p.key = ring * 1000003 + sector;
    } else {
        // Rounds down on both sides of the origin, where plain division would round towards zero
        // and make a double-width tile there. With width 10, an offset of -1 gives tile -1 and u =
        // 9.
        const std::int64_t tx = (std::int64_t(x) - t.centre.x) >= 0 ? (std::int64_t(x) - t.centre.x) / t.width
                                                                   : -((t.centre.x - std::int64_t(x) + t.width - 1) / t.width);
        const std::int64_t ty = (std::int64_t(y) - t.centre.y) >= 0 ? (std::int64_t(y) - t.centre.y) / t.height
                                                                   : -((t.centre.y - std::int64_t(y) + t.height - 1) / t.height);
        p.w = t.width;
        p.h = t.height;
        p.u = double(std::int64_t(x) - t.centre.x - tx * t.width);
        p.v = double(std::int64_t(y) - t.centre.y - ty * t.height);
        // Keys stay distinct as long as the columns span fewer than 1000003 tiles.
        p.key = ty * 1000003 + tx;
    }
    // Each tile gives up half the spacing on every side, and two neighbours together make the full
    // joint. With width 10 and spacing 3, columns 0, 1 and 9 are joint.
    p.joint = p.u < half || p.u >= p.w - half || p.v < half || p.v >= p.h - half;
    return p;
}

// Shading of a tile or brick edge: darker on the side of the direction,
// lighter opposite, within bevel pixels.
double EdgeShade(double u, double v, double w, double h, double inset, int bevel, int direction)
{
    // A factor of 1 leaves the colour as it is.
    if (bevel <= 0)
        return 1.0;
    const std::pair<int, int> offset = Compass8(direction);
    const int dx = offset.first, dy = offset.second;
    double f = 1.0;
    // The dark sides are tested first, so a corner shared by a dark and a light side comes out
    // dark. The inset skips the joint: with w = 20, inset 1 and bevel 2, a direction to the right
    // darkens from u = 17.
    if ((dx > 0 && u >= w - inset - bevel) || (dx < 0 && u < inset + bevel) || (dy > 0 && v >= h - inset - bevel) ||
        (dy < 0 && v < inset + bevel))
        f = 0.65;
    else if ((dx < 0 && u >= w - inset - bevel) || (dx > 0 && u < inset + bevel) ||
             (dy < 0 && v >= h - inset - bevel) || (dy > 0 && v < inset + bevel))
        f = 1.2;
    return f;
}

} // namespace

// Gives each pixel the mean colour of the commonest brightness level in a square around it. The
// square slides along the row: one column enters and one leaves per step, so the whole square is
// summed just once per row.
int L_OilPaintBitmap(struct_LEAD_Bitmap* bitmap, int size)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // Size 5 gives a radius of 2, a 5 by 5 square; the smallest is 3 by 3.
    const int r = std::max(1, std::clamp(size, 1, 32) / 2);
    const int w = image.width(), h = image.height();
    // Levels are worked out once up front, since every pixel is looked up many times, and the
    // bands then read them without writing.
    std::vector<std::uint8_t> level(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = row(image, y)[x];
            // Sixteen levels: a luma of 200 gives 3200 / 256 = 12, and 255 gives 15.
            level[size_t(y) * size_t(w) + size_t(x)] = std::uint8_t(luma(qRed(p), qGreen(p), qBlue(p)) * 16 / 256);
        }
    QImage out = newWork(w, h);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // The tallies start afresh on each row, so a band can begin anywhere without the rows
            // above it.
            std::array<int, 16> count{};
            std::array<std::array<std::int64_t, 3>, 16> sum{};
            // Adds (sign 1) or takes out (sign -1) one column of the square. Clamping repeats the
            // edge pixels, so the square holds the same number of samples at the border as inside.
            auto column = [&](int x, int sign) {
                x = std::clamp(x, 0, w - 1);
                for (int k = y - r; k <= y + r; ++k) {
                    const int yy = std::clamp(k, 0, h - 1);
                    const int c = level[size_t(yy) * size_t(w) + size_t(x)];
                    const QRgb p = row(image, yy)[x];
                    count[size_t(c)] += sign;
                    sum[size_t(c)][0] += sign * qRed(p), sum[size_t(c)][1] += sign * qGreen(p), sum[size_t(c)][2] += sign * qBlue(p);
                }
            };
            // Fills the square for x = 0; the columns left of the image repeat column 0.
            for (int k = -r; k <= r; ++k)
                column(k, 1);
            for (int x = 0; x < w; ++x) {
                int best = 0;
                // The strict comparison gives a tie to the darker level.
                for (int c = 1; c < 16; ++c)
                    if (count[size_t(c)] > count[size_t(best)])
                        best = c;
                const auto& s = sum[size_t(best)];
                const int n = std::max(count[size_t(best)], 1);
                row(out, y)[x] = qRgba(int(s[0] / n), int(s[1] / n), int(s[2] / n), qAlpha(row(image, y)[x]));
                // Moves the square on to x + 1. A column is clamped the same way when it enters
                // and when it leaves, so the two cancel exactly.
                column(x + r + 1, 1);
                column(x - r, -1);
            }
        }
    });
    return storeWork(bitmap, out);
}

// Blurs the picture, reduces it to a few flat tones and darkens it where the blurred brightness
// changes quickly, as pigment gathers at an edge.
int L_WatercolourBitmap(struct_LEAD_Bitmap* bitmap, int size)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // Size 25 gives radius 3, a 7 by 7 mean.
    const QImage soft = smoothed(image, std::clamp(size, 1, 100) / 10 + 1);
    if (soft.isNull())
        return ERROR_NO_MEMORY;
    auto lum = [&](int x, int y) {
        const QRgb p = clampedPixel(soft, x, y);
        return luma(qRed(p), qGreen(p), qBlue(p));
    };
    // If eachPixel finds no memory it returns a null image, which storeWork reports as
    // ERROR_NO_MEMORY with the bitmap unchanged.
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const QRgb p = row(soft, y)[x];
        const int g = std::abs(lum(x + 1, y) - lum(x - 1, y)) + std::abs(lum(x, y + 1) - lum(x, y - 1));
        // A brightness change of 128 or more halves the colour, the strongest darkening possible.
        const double dark = 1.0 - std::min(g, 128) / 256.0;
        // Twelve steps per channel: 100 becomes 1227 / 255 = 4, then 1020 / 11 = 92. The order of
        // the integer operations matters.
        auto q = [](int v) { return (v * 11 + 127) / 255 * 255 / 11; };
        return Scaled(qRgb(q(qRed(p)), q(qGreen(p)), q(qBlue(p))), dark);
    }));
}

// Replaces each pixel by one picked at random nearby. The same seed gives the same picture,
// because the choice hashes the position instead of drawing from a running generator.
int L_ImpressionistBitmap(struct_LEAD_Bitmap* bitmap, int horizontal, int vertical, std::uint32_t seed)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int hx = std::clamp(horizontal, 1, 100), hy = std::clamp(vertical, 1, 100);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        // The last argument, 1 or 2, gives the two axes separate hashes.
        const std::uint32_t a = mix(seed, std::uint32_t(x), std::uint32_t(y), 1);
        const std::uint32_t b = mix(seed, std::uint32_t(x), std::uint32_t(y), 2);
        // With hx = 3 the remainder runs from 0 to 6, so the shift runs from -3 to 3. Picks beyond
        // the border take the edge pixel.
        return clampedPixel(image, x + int(a % unsigned(2 * hx + 1)) - hx, y + int(b % unsigned(2 * hy + 1)) - hy);
    }));
}

// Scatters one round dot in each square cell and paints it in the source colour at its centre.
// Whatever no dot covers shows the ground: the blurred picture for PNT_SMOOTH, white otherwise.
int L_PointillistBitmap(struct_LEAD_Bitmap* bitmap, int size, int style, std::uint32_t seed)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int d = std::clamp(size, 1, 64) + 1;
    QImage ground;
    if (style == PNT_SMOOTH && (ground = smoothed(image, d)).isNull())
        return ERROR_NO_MEMORY;
    // The square of the dot radius, 0.6 of a cell, which saves a root per test. Cells of 6 pixels
    // carry dots of radius 3.6.
    const double radius2 = (0.6 * d) * (0.6 * d);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const int cx = x / d, cy = y / d;
        std::uint32_t best = 0xFFFFFFFFu;
        QRgb colour = style == PNT_SMOOTH ? row(ground, y)[x] : qRgb(255, 255, 255);
        // The 3 by 3 cells around the pixel are enough: a dot is narrower than a cell in radius
        // and cannot reach across a whole one.
        for (int j = cy - 1; j <= cy + 1; ++j)
            for (int i = cx - 1; i <= cx + 1; ++i) {
                const std::uint32_t hash = mix(seed, std::uint32_t(i), std::uint32_t(j));
                // The position uses the hash from bit 0 for x and from bit 8 for y. A cell's dot
                // depends on the seed and cell alone, so all pixels agree where it lies.
                const int px = i * d + int(hash % unsigned(d)), py = j * d + int((hash >> 8) % unsigned(d));
                const double ddx = x - px, ddy = y - py;
                // Where dots overlap, the lowest hash lies on top. The outcome does not depend on
                // the order of the loops, and neighbouring pixels choose the same dot.
                if (ddx * ddx + ddy * ddy <= radius2 && hash < best) {
                    best = hash;
                    colour = clampedPixel(image, px, py);
                }
            }
        return colour;
    }));
}

int L_TilesBitmap(struct_LEAD_Bitmap* bitmap, const LeadTiles* tiles)
{
    // The caller must fill in the structure's size; another value is refused before the bitmap is
    // read.
    if (!tiles || tiles->size != int(sizeof(LeadTiles)))
        return ERROR_INV_PARAMETER;
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // The limits are applied to a copy, leaving the caller's settings alone.
    LeadTiles t = *tiles;
    t.width = std::clamp(t.width, 2, 1000);
    t.height = std::clamp(t.height, 2, 1000);
    // Spacing stays below the smaller side and at most 99, so a grid tile keeps some face.
    t.spacing = std::clamp(t.spacing, 0, std::min({t.width, t.height, 100}) - 1);
    t.opacity = std::clamp(t.opacity, 0, 100);
    // An eighth of the smaller side, at least one pixel; 0 turns the shading in EdgeShade off.
    const int bevel = (t.flags & TILE_SHADOW) ? std::max(1, std::min(t.width, t.height) / 8) : 0;
    // Flat tiles: each tile's mean, summed exactly whatever the order.
    struct Mean {
        std::int64_t r = 0, g = 0, b = 0, n = 0;
    };
    // Filled here on the calling thread, then read by the bands.
    std::unordered_map<std::int64_t, Mean> means;
    if (t.flags & TILE_FLAT)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Both passes must place pixels with the same settings t; otherwise the lookup
                // below could ask for a key that was not summed.
                const TilePlace p = PlaceInTiles(t, x, y);
                if (p.joint)
                    continue;
                Mean& m = means[p.key];
                const QRgb c = row(image, y)[x];
                m.r += qRed(c), m.g += qGreen(c), m.b += qBlue(c), ++m.n;
            }
    const QRgb joint = lead_detail::rgbOf(t.joint);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const TilePlace p = PlaceInTiles(t, x, y);
        const QRgb own = row(image, y)[x];
        // Flat tiles get solid joints; the others let the picture show through according to
        // opacity.
        if (p.joint)
            return (t.flags & TILE_FLAT) ? joint : Mixed(own, joint, t.opacity / 100.0);
        QRgb c = own;
        if (t.flags & TILE_FLAT) {
            // at() does not insert, as operator[] might, so bands can read the map together. A key
            // that is present has at least one pixel, so n is not zero.
            const Mean& m = means.at(p.key);
            c = qRgb(int(m.r / m.n), int(m.g / m.n), int(m.b / m.n));
        }
        return Scaled(c, EdgeShade(p.u, p.v, p.w, p.h, t.spacing / 2.0, bevel, t.direction));
    }));
}

int L_BricksBitmap(struct_LEAD_Bitmap* bitmap, int width, int height, int spacing, int bevel, int direction,
                   int roughness, int grain, COLORREF mortar, unsigned flags, std::uint32_t seed)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    width = std::clamp(width, 2, 1000);
    height = std::clamp(height, 2, 1000);
    // Mortar stays narrower than the brick in both directions and at most 100 pixels.
    spacing = std::clamp(spacing, 0, std::min({width, height, 101}) - 1);
    bevel = std::clamp(bevel, 0, 100);
    roughness = std::clamp(roughness, 0, 300);
    // The side of the squares that share one roughness value; a grain of 0 varies it per pixel.
    const int cell = std::clamp(grain, 0, 10) + 1;
    const QRgb mortarColour = lead_detail::rgbOf(mortar);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const int course = y / height;
        // Odd courses are set off by half a brick: with width 40, their left edge starts at u =
        // 20.
        const int shifted = x + ((course & 1) ? width / 2 : 0);
        const int u = shifted % width, v = y % height;
        const QRgb own = row(image, y)[x];
        // Mortar runs along the top and left of each brick; the next brick's mortar closes the
        // other two sides.
        if (u < spacing || v < spacing)
            return (flags & BRICK_NO_MORTAR) ? Scaled(own, 0.5) : mortarColour;
        // The coordinates already start behind the mortar, hence the inset of 0.
        double f = EdgeShade(u - spacing, v - spacing, width - spacing, height - spacing, 0, bevel, direction);
        if (roughness > 0) {
            const std::uint32_t n = mix(seed, std::uint32_t(x / cell), std::uint32_t(y / cell));
            // At the highest roughness, 300, brightness shifts by at most about 0.12 either way.
            f += (Unit(n) - 0.5) * roughness / 1275.0;
        }
        QRgb c = Scaled(own, f);
        // The outermost ring of brick pixels, which BRICK_SOFT blends half and half with the
        // mortar.
        const bool rim = u == spacing || v == spacing || u == width - 1 || v == height - 1;
        if ((flags & BRICK_SOFT) && rim)
            c = Mixed(c, (flags & BRICK_NO_MORTAR) ? Scaled(own, 0.5) : mortarColour, 0.5);
        return c;
    }));
}

namespace {

// Smooth value noise in [0, 1] with lattice cells of cell pixels.
double ValueNoise(std::uint32_t seed, double x, double y, double cell, std::uint32_t octave)
{
    const double fx = x / cell, fy = y / cell;
    const double ix = std::floor(fx), iy = std::floor(fy);
    const double tx = fx - ix, ty = fy - iy;
    // Smooths the blend so that its slope is zero at the lattice points and cells join without
    // creases; 0.25 becomes about 0.156.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto at = [&](double i, double j) {
        // Goes through a signed integer because converting a negative double straight to unsigned
        // is undefined.
        return Unit(mix(seed, std::uint32_t(std::int64_t(i)), std::uint32_t(std::int64_t(j)), octave));
    };
    const double top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const double bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    // Blends the four corner values, first along x and then along y, so the result stays between
    // them.
    return top + (bottom - top) * sy;
}

} // namespace

int L_CloudsBitmap(struct_LEAD_Bitmap* bitmap, std::uint32_t seed, int count, int density, int opacity,
                   COLORREF cloud, COLORREF background)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    // A higher count gives smaller clouds: an image 800 wide with count 5 has cells of 160 pixels.
    const double cell = std::max(1.0, double(image.width()) / std::clamp(count, 1, 16));
    // From 0.5 to 1.5; above 1 the brightest noise is clamped to pure cloud colour.
    const double cover = 0.5 + std::clamp(density, 0, 16) / 16.0;
    const int o = std::clamp(opacity, 0, 100);
    const QRgb on = lead_detail::rgbOf(cloud), off = lead_detail::rgbOf(background);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const QRgb own = row(image, y)[x];
        if (o == 0)
            return own;
        double n = 0, amplitude = 0.5, total = 0;
        // Four layers, each with half the weight and half the cell size of the one before: 160,
        // 80, 40 and 20 pixels. Dividing by total, 0.9375, brings the sum back to 0 to 1.
        for (std::uint32_t octave = 0; octave < 4; ++octave, amplitude /= 2) {
            n += amplitude * ValueNoise(seed, x, y, std::max(1.0, cell / double(1u << octave)), octave);
            total += amplitude;
        }
        const QRgb sky = Mixed(off, on, std::clamp(n / total * cover, 0.0, 1.0));
        // Integer percentage mix, rounded: 100 and 200 at 25 percent give 12550 / 100 = 125.
        auto m = [o](int a, int b) { return (a * (100 - o) + b * o + 50) / 100; };
        return qRgb(m(qRed(own), qRed(sky)), m(qGreen(own), qGreen(sky)), m(qBlue(own), qBlue(sky)));
    }));
}

int L_LightBitmap(struct_LEAD_Bitmap* bitmap, const LeadLight* light)
{
    if (!light || light->size != int(sizeof(LeadLight)))
        return ERROR_INV_PARAMETER;
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const double s = std::clamp(light->strength, 0, 100) / 100.0;
    // The light fades out over one image diagonal, whatever the position of its centre.
    const double reach = std::max(1.0, std::hypot(double(image.width()), double(image.height())));
    const bool quadratic = light->falloff == LIGHT_QUADRATIC;
    const double cx = double(light->centre.x), cy = double(light->centre.y);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        // Capped at 1, as a centre outside the image can lie farther away than reach.
        const double d = std::min(1.0, std::hypot(x - cx, y - cy) / reach);
        const double f = quadratic ? 1 - d * d : 1 - d;
        // The factor runs from 1 + s at the centre to 1 - s at full reach. With s = 0.5 and half
        // the reach, linear falloff gives 1 and quadratic 1.25.
        return Scaled(row(image, y)[x], 1 - s + 2 * s * f);
    }));
}

int L_LensFlareBitmap(struct_LEAD_Bitmap* bitmap, POINT centre, int strength, int type, COLORREF colour)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const double g = std::clamp(strength, 100, 400) / 100.0;
    const double diagonal = std::hypot(double(image.width()), double(image.height()));
    // The flare's radius as a share of the diagonal, chosen by type.
    static constexpr double kReach[3] = {0.15, 0.25, 0.08};
    const double r0 = std::max(1.0, diagonal * kReach[std::clamp(type, 0, 2)]);
    const double cx = double(centre.x), cy = double(centre.y);
    const double mx = image.width() / 2.0, my = image.height() / 2.0;
    const QRgb tint = lead_detail::rgbOf(colour);
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const double d = std::hypot(x - cx, y - cy) / r0;
        // A soft glow around the centre plus a thin, weaker ring at one and a half radii.
        double light = g * std::exp(-d * d * 4) + 0.3 * g * std::exp(-(d - 1.5) * (d - 1.5) * 200);
        for (double t : {0.6, 1.2, 1.8}) { // halos on the line through the middle
            // The halos lie at 2/3, 4/3 and 2 times the way from the flare to the middle of the
            // image; the last mirrors the flare's centre.
            const double hx = cx + (mx - cx) * 2 * t / 1.8, hy = cy + (my - cy) * 2 * t / 1.8;
            const double e = std::hypot(x - hx, y - hy) / (0.2 * r0);
            if (e < 1)
                light += 0.15 * (1 - e);
        }
        const QRgb own = row(image, y)[x];
        // Light is added to the pixel, so this brightens or leaves alone, up to 255.
        return qRgb(clampByte(qRed(own) + qRed(tint) * light), clampByte(qGreen(own) + qGreen(tint) * light),
                    clampByte(qBlue(own) + qBlue(tint) * light));
    }));
}

// Mixes the colour into bright areas, or into dark ones when strength is negative, with a blurred
// mask so that it spreads past their edges.
int L_GlowBitmap(struct_LEAD_Bitmap* bitmap, int strength, COLORREF colour)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    strength = std::clamp(strength, -1000, 1000);
    const bool dark = strength < 0;
    QImage weight = eachPixel(image, [&](int x, int y) {
        const QRgb p = row(image, y)[x];
        const int l = luma(qRed(p), qGreen(p), qBlue(p));
        const int v = dark ? 255 - l : l;
        return qRgb(v, v, v);
    });
    // The blur radius follows the smaller side: 1000 pixels give 20, and small images get at least
    // 2.
    weight = smoothed(weight, std::max(2, std::min(image.width(), image.height()) / 50));
    if (weight.isNull())
        return ERROR_NO_MEMORY;
    const QRgb tint = lead_detail::rgbOf(colour);
    const double amount = std::abs(strength) / 1000.0;
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        // The mask is grey, so red stands for its three channels. At strength 500, a full mask
        // value mixes in half the colour.
        const double t = std::min(1.0, qRed(row(weight, y)[x]) / 255.0 * amount);
        return Mixed(row(image, y)[x], tint, t);
    }));
}

// Darkens a pixel when the one a short way back against the direction is brighter than it by more
// than the threshold.
int L_ShadowBitmap(struct_LEAD_Bitmap* bitmap, int direction, int threshold, int grey)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    threshold = std::clamp(threshold, 0, 255);
    // The shadow's length: a smaller side of 800 pixels gives 20.
    const int reach = std::max(1, std::min(image.width(), image.height()) / 40);
    const std::pair<int, int> offset = Compass8(direction);
    const int dx = offset.first, dy = offset.second;
    auto level = [](QRgb p) { return luma(qRed(p), qGreen(p), qBlue(p)); };
    return storeWork(bitmap, eachPixel(image, [&](int x, int y) {
        const QRgb own = row(image, y)[x];
        // For direction 0 this looks to the left, so shadows fall to the right.
        const QRgb caster = clampedPixel(image, x - dx * reach, y - dy * reach);
        if (level(caster) <= level(own) + threshold)
            return own;
        // A grey shadow drops the hue; otherwise the pixel's own colour is halved.
        if (grey) {
            const int l = level(own) / 2;
            return qRgb(l, l, l);
        }
        return Scaled(own, 0.5);
    }));
}

int L_OceanBitmap(struct_LEAD_Bitmap* bitmap, int amplitude, int frequency, int fromBottom)
{
    QImage image;
    if (const int r = loadWork(bitmap, &image); r != SUCCESS)
        return r;
    const int w = image.width(), h = image.height();
    // Amplitude counts thousandths of the height: 50 in an image 400 high shifts rows by up to 20
    // pixels.
    const double a = std::clamp(amplitude, 1, 100) / 1000.0 * h;
    // Frequency is the number of full waves from top to bottom.
    const double f = std::clamp(frequency, 1, 100) * kTau / std::max(h, 1);
    QImage out = newWork(w, h);
    if (out.isNull())
        return ERROR_NO_MEMORY;
    // Runs its own loop because eachPixel would put the source's alpha back, and here alpha is
    // part of the result.
    forRows(h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const int shift = int(std::lround(a * std::sin(f * y)));
            const double t = h > 1 ? double(y) / (h - 1) : 0.0;
            // Alpha falls from 255 at the top to 64 at the bottom; fromBottom reverses that.
            const int fade = int(std::lround(255 - 191 * (fromBottom ? 1 - t : t)));
            for (int x = 0; x < w; ++x) {
                const QRgb p = clampedPixel(image, x + shift, y);
                // The smaller alpha wins, so pixels that were already more transparent stay so.
                row(out, y)[x] = qRgba(qRed(p), qGreen(p), qBlue(p), std::min(qAlpha(p), fade));
            }
        }
    });
    // Stored at 32 bits, since 24 would lose the fade.
    return storeWork(bitmap, out, 32);
}
