#pragma once
// The arithmetic of the colour pickers, free of windows so that it can be
// checked alone: the honeycomb of shades, the hue disc and the brightness bar.
#include <array>

namespace ColorPicker {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// --- Honeycomb ----------------------------------------------------------
struct HexCell {
    int i, j, k;
};
// The 37 cells in visiting order (i, then j, then k, each 0 to 6).
const std::array<HexCell, 37>& HoneycombCells();
// The shade n steps (per channel) away from the base colour.
Rgb Shade(const Rgb& base, int ni, int nj, int nk);

struct HexLayout {
    int w = 0, half = 0, hh = 0; // radius, half radius, half height
    int cx = 0, cy = 0;          // centre of the window
};
HexLayout MakeHexLayout(int clientWidth, int clientHeight);
// The six corners of a cell's hexagon, x then y.
std::array<std::array<int, 2>, 6> HexCorners(const HexLayout& l, const HexCell& c);
// Crossing rule: a ray from the point towards (-1e9, -1e9) crosses an odd
// number of the polygon's edges.
bool PointInHexagon(const std::array<std::array<int, 2>, 6>& corners, int x, int y);
// The index of the first cell (visiting order) whose hexagon holds the point, or -1.
int HitTestHoneycomb(const HexLayout& l, int x, int y);

// --- Hue and saturation disc -------------------------------------------
struct Disc {
    int w2 = 0, h2 = 0, radius = 0;
    int cx() const { return w2 + 3; }
    int cy() const { return h2 + 3; }
};
Disc MakeDisc(int clientWidth, int clientHeight);
bool InsideDisc(const Disc& d, int x, int y);
// Hue (0 to 359) and saturation (0 to 255) of a point; a disc of radius 0
// gives saturation 0 rather than a division by zero.
void PointToHueSaturation(const Disc& d, int x, int y, int* h, int* s);
// The marker's client position for a hue and saturation.
void HueSaturationToPoint(const Disc& d, int h, int s, int* x, int* y);

// --- Brightness bar ------------------------------------------------------
// Marker y for a value and back; a bar of height 0 answers 0 and 255.
int ValueToY(int clientHeight, int v);
int YToValue(int clientHeight, int y);

} // namespace ColorPicker
