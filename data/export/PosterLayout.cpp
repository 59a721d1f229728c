/*
 * Computes the largest scale at which an area fits a grid of printer sheets, and the offsets that
 * centre it along the side left with room.
 */
#include "data/export/PosterLayout.h"

#include <algorithm>
#include <cmath>

namespace {

long long Round(double x) { return (long long)std::trunc(x + 0.5); }

} // namespace

int ClampPosterCount(int count) { return std::clamp(count, 1, 50); }

PosterLayout ComputePosterLayout(double W, double H, int printW, int printH, int across, int down)
{
    PosterLayout l;
    // One unit is a thousandth of 1/100 mm. The cast comes first because 50 sheets of 43000 would
    // already pass the int range.
    l.width = (long long)printW * ClampPosterCount(across) * 1000;
    l.height = (long long)printH * ClampPosterCount(down) * 1000;
    if (W <= 0 || H <= 0 || l.width <= 0 || l.height <= 0)
        return l;
    const double tW = double(l.width), tH = double(l.height);
    l.across = (H / W > 1) != (tH / tW > 1);
    if (l.across) {
        // The poster page is turned: tH wide, tW high.
        if (W / H >= tH / tW) {
            // For an area of 20 by 28 million units on a poster of 40 by 28 million, the turned
            // page is 28 wide and 40 high: the scale is 28 / 20 = 1.4, the height becomes 39.2
            // million and offsetY 400,000.
            l.scale = tH / W;
            l.offsetY = Round((tW - tH * H / W) / 2);
        } else {
            l.scale = tW / H;
            l.offsetX = Round((tH - tW * W / H) / 2);
        }
    } else if (tH / tW < H / W) {
        l.scale = tH / H;
        l.offsetX = Round((tW - tH * W / H) / 2);
    } else {
        l.scale = tW / W;
        l.offsetY = Round((tH - tW * H / W) / 2);
    }
    return l;
}
