// The cell effects computed by the program: embroidery and the tilings
// (flat tiles with bevels, dot screens, fractal miniatures), on squares or
// hexagons. Counts come from documents: each is held between 1 and the
// picture's size.
#include "pictures/CDIB.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/imaging/LeadDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The weights add up to 1, so the result stays within 0 to 255 up to rounding. Pure red gives
// 0.299 * 255, about 76.
double TileLuminance(QRgb c) { return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c); }

// The clamp comes before the conversion, because turning a double outside the int range into an
// int is undefined. Fractions are cut off, not rounded.
int TileChannel(double v) { return int(std::clamp(v, 0.0, 255.0)); }

// Factors above 1 saturate channel by channel: 200 * 1.3 = 260 is held at 255, so strong
// brightening can shift the hue. qRgb makes the result opaque.
QRgb Scaled(QRgb c, double f) { return qRgb(TileChannel(qRed(c) * f), TileChannel(qGreen(c) * f), TileChannel(qBlue(c) * f)); }

// The cast reads 32-bit pixels, so the image must already be converted to such a format and must
// not be empty. Coordinates outside the picture take the nearest edge pixel, which the hexagons
// rely on when their centres fall beyond a border.
QRgb PixelAt(const QImage& image, int x, int y)
{
    x = std::clamp(x, 0, image.width() - 1);
    y = std::clamp(y, 0, image.height() - 1);
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// The dot screens' own generator: the same picture and record give the
// same dots on every application, undo and reopening.
class TileRandom {
public:
    // Seeds 0 and 1 give the same sequence.
    explicit TileRandom(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    // 0 to 32767.
    int Next()
    {
        // The unsigned product wraps modulo 2^32 by definition. The low bits of such a generator
        // repeat quickly, so the value is taken from bits 16 to 30: from state 1 the new state is
        // 1103527590 and the result 16838.
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 16) & 0x7FFF);
    }

private:
    std::uint32_t m_state;
};

} // namespace

// Redraws the picture as a grid of outlined rectangles. With threshold 0 each takes the colour
// sampled for its cell; otherwise the cells are white, and those whose sample is darker than the
// threshold get a cross.
void CDIB::Embroidery(int nx, int ny, int threshold)
{
    if (!m_bmpResult.Flags.Allocated)
        return;
    // The colours are sampled from this copy, because the bitmap itself is filled with grey and
    // drawn over below.
    const QImage source = L_BitmapToImage(&m_bmpResult).convertToFormat(QImage::Format_ARGB32);
    const int W = source.width(), H = source.height();
    nx = std::clamp(nx, 1, W);
    ny = std::clamp(ny, 1, H);
    // One rounded size serves all the cells, while their positions are rounded one by one: with W
    // = 100 and nx = 30, cw is 3 and the offsets run 0, 3, 7, 10, so the gaps between cells may
    // differ by a pixel.
    const int cw = std::max(1, int(double(W) / nx + 0.5)), ch = std::max(1, int(double(H) / ny + 0.5));
    if (m_bmpResult.BitsPerPixel != 24)
        L_ColorResBitmap(&m_bmpResult, &m_bmpResult, 24, CRF_BYTEORDERBGR);
    L_FillBitmap(&m_bmpResult, RGB(0x7F, 0x7F, 0x7F));
    CDC* pDC = L_CreateLeadDC(&m_bmpResult);
    if (!pDC)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            const int x = int(double(i) * W / nx + 0.5) + cw / 2;
            const int y = int(double(j) * H / ny + 0.5) + ch / 2;
            const QRgb c = PixelAt(source, x, y);
            CBrush brush(threshold == 0 ? RGB(qRed(c), qGreen(c), qBlue(c)) : RGB(255, 255, 255));
            CBrush* pOld = pDC->SelectObject(&brush);
            // Rectangle leaves out its right and bottom edges, so the cell ends at x + cw - 2.
            // Where the next cell starts cw further on, one column of the grey background shows
            // between them.
            pDC->Rectangle(x, y, x + cw - 1, y + ch - 1);
            // The brush must leave the DC before it is destroyed at the end of this pass, since
            // GDI does not delete a selected object. The pen is put back after the loops for the
            // same reason.
            pDC->SelectObject(pOld);
            if (threshold != 0 && TileLuminance(c) < threshold) {
                pDC->MoveTo(x, y);
                pDC->LineTo(x + cw - 1, y + ch - 1);
                pDC->MoveTo(x + cw - 1, y);
                pDC->LineTo(x, y + ch - 1);
            }
        }
    }
    pDC->SelectObject(pOldPen);
    L_DeleteLeadDC(pDC);
}

// Builds the effect in a separate image from an unchanged copy of the picture. Mode 36 tints
// cells; of the others, those up to 7 are flat tiles, 8 to 15 dot screens and those above 15
// miniatures, with the low bits choosing the variant. Mode 36 ignores hexagons and seed, and has
// to be tested first because it would otherwise count as a miniature.
void CDIB::TileEffect(int nx, int ny, int mode, int hexagons, std::uint32_t seed)
{
    if (!m_bmpResult.Flags.Allocated)
        return;
    const QImage S = L_BitmapToImage(&m_bmpResult).convertToFormat(QImage::Format_ARGB32);
    const int W = S.width(), H = S.height();
    nx = std::clamp(nx, 1, W);
    ny = std::clamp(ny, 1, H);
    QImage out(W, H, QImage::Format_RGB32);
    if (out.isNull())
        return;
    if (mode == 36) {
        // Each cell tinted by the colour at its centre.
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j) {
                // A cell ends by the same formula with which the next one starts, so cells neither
                // overlap nor leave gaps: W = 10 and nx = 3 give the borders 0, 3, 7, 10.
                const int x0 = int(double(i) * W / nx + 0.5), x1 = int(double(i + 1) * W / nx + 0.5);
                const int y0 = int(double(j) * H / ny + 0.5), y1 = int(double(j + 1) * H / ny + 0.5);
                const QRgb c = PixelAt(S, (x0 + x1) / 2, (y0 + y1) / 2);
                for (int y = y0; y < std::min(y1, H); ++y) {
                    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
                    for (int x = x0; x < std::min(x1, W); ++x) {
                        const double l = TileLuminance(PixelAt(S, x, y)) / 255;
                        // Black pixels take the cell's colour, white ones stay white and the rest
                        // lie between: a channel of 100 at l = 0.5 becomes 177.
                        row[x] = qRgb(int(qRed(c) + (255 - qRed(c)) * l), int(qGreen(c) + (255 - qGreen(c)) * l),
                                      int(qBlue(c) + (255 - qBlue(c)) * l));
                    }
                }
            }
        }
    } else {
        // One generator serves the whole picture and advances once per pixel in row order.
        // Changing the order of the loops or the number of calls would change the dots for a given
        // seed.
        TileRandom random(seed);
        // The size is cut down, so there may be more tiles than asked for: W = 100 and nx = 30
        // give tiles 3 wide and 34 columns, the last one partial.
        int tw = std::max(1, W / nx);
        const int th = std::max(1, H / ny);
        // Distances from the centre beyond which a pixel belongs to the bevel. A tile 50 wide has
        // hx = 22 and dx from -25 to 24, so three columns are dark on the left and two light on
        // the right. For a tile one pixel wide hx is negative and the whole tile counts as light.
        const double hx = tw / 2.0 - 1 - tw / 25.0, hy = th / 2.0 - 1 - th / 25.0;
        double rowH = 1, slope = 0, band = 1;
        if (hexagons) {
            // From here tw is half a hexagon's width, and rowH is the distance from its centre to
            // its upper or lower corner. Centres of successive rows lie 1.5 * rowH apart, hence
            // the division by about 1.5 * ny. A slanted edge moves by rowH / 2 across one column.
            tw = std::max(1, tw / 2);
            rowH = double(H) / (ny + ny / 2);
            slope = rowH / tw / 2;
            band = 1 + std::min(tw, th) / 25.0;
        }
        for (int y = 0; y < H; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < W; ++x) {
                int ccx, ccy, side = 0;
                if (!hexagons) {
                    ccx = int((x / tw) * tw + tw * 0.5);
                    ccy = int((y / th) * th + th / 2.0);
                    const int dx = x - ccx, dy = y - ccy;
                    // Light falls on the right and top bevels. They are tested first, so they win
                    // at the corners shared with a dark side.
                    if (dx > hx || dy < -hy)
                        side = 1;
                    else if (dx < -hx || dy > hy)
                        side = -1;
                } else {
                    const int column = x / tw, p = column & 1, cx0 = column * tw, xi = x - cx0;
                    const double off = 0.5 * p * rowH, q = xi * slope;
                    // r numbers the slanted bands down the column. With tw = 50, rowH = 100 and
                    // slope 1, the point (10, 30) has q = 10 and r = 1, which gives the hexagon
                    // centred at (50, 50).
                    const int r = std::max(0, int(std::ceil((y + off + q) / rowH)));
                    const double y2 = y - (r - 1) * rowH + off;
                    switch ((r + p) % 3) {
                    case 0:
                        ccx = cx0;
                        ccy = int((r - 1 - p / 2.0) * rowH);
                        side = std::fabs(double(cx0 + tw - x)) < band ? 1 : 0;
                        break;
                    case 1:
                        ccx = cx0 + tw;
                        ccy = int((r - 0.5 - p / 2.0) * rowH);
                        side = std::abs(xi) < band ? -1 : 0;
                        break;
                    default:
                        // Two hexagons share this band, and the slanted edge y2 = q parts them.
                        // With the same sizes, (10, 120) has r = 2 and y2 = 20, above q = 10, so
                        // it belongs to the lower hexagon centred at (0, 200).
                        if (y2 > q) {
                            ccx = cx0;
                            ccy = int((r - p / 2.0) * rowH);
                            side = y2 - q < band ? 1 : 0;
                        } else {
                            ccx = cx0 + tw;
                            ccy = int((r - 1.5 - p / 2.0) * rowH);
                            side = y2 - q > -band ? -1 : 0;
                        }
                        break;
                    }
                }
                const int dx = x - ccx, dy = y - ccy;
                QRgb c = mode > 15 && (mode & 2) ? PixelAt(S, x, y) : PixelAt(S, ccx, ccy);
                if (mode <= 7) {
                    double f = side > 0 ? 1.3 : side < 0 ? 0.8 : 1.0;
                    // In mode 0 the face keeps the picture's shading in the centre's hue: a pixel
                    // of luminance 50 in a tile whose centre has 100 gets the factor 0.5. A black
                    // centre is left out, as its luminance would be the divisor.
                    if (side == 0 && mode == 0 && (c & 0xFFFFFF) != 0) {
                        const double yc = TileLuminance(c);
                        f = yc > 0 ? TileLuminance(PixelAt(S, x, y)) / yc : 1.0;
                    }
                    row[x] = Scaled(c, f);
                } else if (mode <= 15) {
                    // Odd modes replace the colour, pixel by pixel, with pure red, green or blue
                    // in proportion to its channels. For (100, 50, 50) a draw of 8000 gives t =
                    // 48, which is red; 100 to 149 is green and the rest blue.
                    if (mode & 1) {
                        const int sum = qRed(c) + qGreen(c) + qBlue(c);
                        const int t = int((long long)random.Next() * sum / 32767);
                        c = t < qRed(c) ? qRgb(255, 0, 0) : t < qRed(c) + qGreen(c) ? qRgb(0, 255, 0) : qRgb(0, 0, 255);
                    }
                    const double dist = hexagons ? std::hypot((ccx - x) / (std::sqrt(slope * slope + 1) * tw), (ccy - y) / rowH)
                                                 : std::hypot(2.0 * dx / tw, 2.0 * dy / th);
                    // The darker the colour, the larger the dot: luminance 51 gives a radius of
                    // 0.8, where 1 reaches the middle of a square tile's sides. Even black leaves
                    // the corners of a square white.
                    row[x] = dist <= 1 - TileLuminance(c) / 255 ? c : qRgb(255, 255, 255);
                } else {
                    const double a = 1 - TileLuminance(c) / 255;
                    const double v = hexagons ? (x - ccx) / (tw * 2 / std::sqrt(3.0)) : 2.0 * dx / tw;
                    const double u = hexagons ? (y - ccy) / rowH : 2.0 * dy / th;
                    double k = 1;
                    bool white = false;
                    if ((mode & 6) == 0) {
                        // Without bits 2 and 4 the miniature shrinks with the brightness of the
                        // tile's centre, and k scales the coordinates to match. With a = 0.8, v =
                        // 0.4 and W = 200, sx is 150. A white centre brings k to about 0, which
                        // the test on k below keeps out of the division.
                        white = hexagons ? !(std::hypot(v, u) < a) : !(std::fabs(v) < a && std::fabs(u) < a);
                        k = a;
                    }
                    const int sx = k > 0 ? W / 2 + int((W / 2) * v / k) : W / 2;
                    const int sy = k > 0 ? H / 2 + int((H / 2) * u / k) : H / 2;
                    if (white || sx < 0 || sx >= W || sy < 0 || sy >= H) {
                        row[x] = qRgb(255, 255, 255);
                        continue;
                    }
                    const QRgb c2 = PixelAt(S, sx, sy);
                    // The miniature's luminance shades the colour c, brightening it from about 182
                    // upwards, where 1.4 * l / 255 passes 1.
                    if (mode & 6)
                        row[x] = Scaled(c, 1.4 * TileLuminance(c2) / 255);
                    else if (hexagons)
                        row[x] = Scaled(c2, std::max(0.7, 1.4 * (1 - std::hypot(v - 0.25, u + 0.25))));
                    else
                        row[x] = c2 | 0xFF000000;
                }
            }
        }
    }
    struct_LEAD_Bitmap made;
    // Until this conversion succeeds the picture is untouched. The resolution is carried over
    // before the old bitmap is freed.
    if (L_BitmapFromImage(&made, out) != SUCCESS)
        return;
    made.XResolution = m_bmpResult.XResolution;
    made.YResolution = m_bmpResult.YResolution;
    L_FreeBitmap(&m_bmpResult);
    m_bmpResult = made;
}
