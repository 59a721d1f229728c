/*
 * Converts between window positions and colour choices for three pickers. For the honeycomb,
 * MakeHexLayout fixes the scale, HexCorners places each cell of HoneycombCells, and
 * HitTestHoneycomb runs the crossing test on them. The other disc functions need the Disc that
 * MakeDisc returns, the same one for marker and click.
 */
#include "view/dialogs/color/ColorPickerGeometry.h"

#include <algorithm>
#include <cmath>

namespace ColorPicker {

const std::array<HexCell, 37>& HoneycombCells()
{
    static const std::array<HexCell, 37> cells = [] {
        std::array<HexCell, 37> out{};
        int n = 0;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                for (int k = 0; k <= 6; ++k) {
                    const int sum = i + j + k;
                    // Adding 1 to i, j and k leaves the position in HexCorners unchanged, so
                    // requiring a zero keeps one triple per position.
                    if ((i && j && k) || sum % 3 != 0 || sum > 9)
                        continue;
                    // Cuts the far tips: (6, 0, 0) gives 12 and goes, (5, 1, 0) gives 9 and stays.
                    // Exactly 37 triples remain.
                    if (2 * i - j - k > 9 || 2 * j - i - k > 9 || 2 * k - i - j > 9)
                        continue;
                    if (n < 37)
                        out[n] = {i, j, k};
                    ++n;
                }
        return out;
    }();
    return cells;
}

Rgb Shade(const Rgb& base, int ni, int nj, int nk)
{
    // Dark bases step towards white and light ones towards black, but a channel already at that
    // end steps back. Base (255, 0, 0) is dark, and steps 6, 3, 0 give 127, 63, 0.
    const bool dark = base.r + base.g + base.b < 384;
    // Real arithmetic, truncated at the end: 255 - 3 x 255 / 12 is 191.
    auto one = [dark](int c, int n) {
        double x;
        if (dark)
            x = c < 255 ? std::min(255.0, c + n * (255.0 - c) / 12) : std::max(0.0, 255 - n * 255.0 / 12);
        else
            x = c > 0 ? std::max(0.0, c - n * double(c) / 12) : std::min(255.0, n * 255.0 / 12);
        return int(x);
    };
    return {one(base.r, ni), one(base.g, nj), one(base.b, nk)};
}

HexLayout MakeHexLayout(int clientWidth, int clientHeight)
{
    HexLayout l;
    // Only the width sets the scale: 400 gives w 22, half 11 and hh 19. Below 18 the radius is 0
    // and no hit is possible.
    l.w = clientWidth / 3 / 6;
    l.half = l.w / 2;
    l.hh = int(std::sqrt(0.75) * l.w);
    l.cx = clientWidth / 2;
    l.cy = clientHeight / 2;
    return l;
}

std::array<std::array<int, 2>, 6> HexCorners(const HexLayout& l, const HexCell& c)
{
    const int x = l.cx + c.i * l.w - (c.j + c.k) * l.half;
    const int y = l.cy + (c.j - c.k) * l.hh;
    return {{{x + l.w, y}, {x + l.half, y + l.hh}, {x - l.half, y + l.hh},
             {x - l.w, y}, {x - l.half, y - l.hh}, {x + l.half, y - l.hh}}};
}

namespace {
// Whether segments p1-p2 and p3-p4 cross (proper or touching).
bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
        const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
        return (v > 0) - (v < 0);
    };
    // Each sign tells the side of a line an end lies on. A sign of 0 makes its product 0, which
    // does not count as a crossing.
    const int d1 = side(x3, y3, x4, y4, x1, y1), d2 = side(x3, y3, x4, y4, x2, y2);
    const int d3 = side(x1, y1, x2, y2, x3, y3), d4 = side(x1, y1, x2, y2, x4, y4);
    return d1 * d2 < 0 && d3 * d4 < 0;
}
} // namespace

bool PointInHexagon(const std::array<std::array<int, 2>, 6>& corners, int x, int y)
{
    int crossings = 0;
    for (int e = 0; e < 6; ++e) {
        const auto& a = corners[e];
        const auto& b = corners[(e + 1) % 6];
        if (SegmentsCross(x, y, -1e9, -1e9, a[0], a[1], b[0], b[1]))
            ++crossings;
    }
    return crossings % 2 == 1;
}

int HitTestHoneycomb(const HexLayout& l, int x, int y)
{
    const auto& cells = HoneycombCells();
    for (int n = 0; n < int(cells.size()); ++n)
        if (PointInHexagon(HexCorners(l, cells[n]), x, y))
            return n;
    return -1;
}

Disc MakeDisc(int clientWidth, int clientHeight)
{
    Disc d;
    // Leaves the 3-pixel margin that cx() and cy() add back.
    d.w2 = std::max(0, (clientWidth - 6) / 2);
    d.h2 = std::max(0, (clientHeight - 6) / 2);
    d.radius = std::min(d.w2, d.h2);
    return d;
}

bool InsideDisc(const Disc& d, int x, int y)
{
    const double dist = std::hypot(double(x - d.cx()), double(y - d.cy()));
    return std::lround(dist) <= d.w2;
}

void PointToHueSaturation(const Disc& d, int x, int y, int* h, int* s)
{
    const int dx = x - d.cx();
    const int dy = d.cy() - y;
    const double dist = std::hypot(double(dx), double(dy));
    *s = d.radius > 0 ? std::clamp(int(dist * 255 / d.radius), 0, 255) : 0;
    if (dx == 0) {
        *h = dy >= 0 ? 90 : 270;
        return;
    }
    // atan covers only the right half, so the left half adds 180 and negative angles 360: dx 10,
    // dy -5 gives -26, then 334.
    int hue = int(std::atan(double(dy) / dx) * 180.0 / M_PI);
    if (dx < 0)
        hue += 180;
    if (hue < 0)
        hue += 360;
    *h = hue;
}

void HueSaturationToPoint(const Disc& d, int h, int s, int* x, int* y)
{
    const double a = h * M_PI / 180.0;
    *x = d.cx() + int(std::cos(a) * s * d.radius / 255.0);
    *y = d.cy() - int(std::sin(a) * s * d.radius / 255.0);
}

// The top is 255 and the bottom 0: with height 200, value 128 gives y 99, and YToValue returns 128
// for it.
int ValueToY(int clientHeight, int v) { return int(clientHeight - clientHeight / 255.0 * v); }

int YToValue(int clientHeight, int y)
{
    if (clientHeight <= 0)
        return y <= 0 ? 255 : 0;
    return std::clamp(int(double(clientHeight - y) * 255 / clientHeight), 0, 255);
}

} // namespace ColorPicker
