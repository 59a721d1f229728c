/*
 * Converts hue, saturation and value to red, green and blue and back, working in doubles from 0 to
 * 1 and sharing no state. Both directions truncate, so a round trip need not return the same
 * numbers.
 */
#include "drawing/ColorConversions.h"

void HsvToRgb(int h, int s, int v, int* r, int* g, int* b)
{
    const double sf = s / 255.0;
    const double vf = v / 255.0;
    if (sf == 0.0) {
        *r = *g = *b = int(vf * 255.0);
        return;
    }
    // Hues outside the circle would select no sector and leave r, g, b unset.
    h %= 360;
    if (h < 0)
        h += 360;
    const double x = h / 60.0;
    // The whole part picks one of six 60-degree sectors and f is the place within it: hue 90 at
    // full saturation and value gives i 1 and f 0.5, hence 127, 255, 0.
    const int i = int(x);
    const double f = x - i;
    const double p = vf * (1.0 - sf);
    const double q = vf * (1.0 - sf * f);
    const double t = vf * (1.0 - sf * (1.0 - f));
    double c[3];
    switch (i) {
    case 0: c[0] = vf, c[1] = t, c[2] = p; break;
    case 1: c[0] = q, c[1] = vf, c[2] = p; break;
    case 2: c[0] = p, c[1] = vf, c[2] = t; break;
    case 3: c[0] = p, c[1] = q, c[2] = vf; break;
    case 4: c[0] = t, c[1] = p, c[2] = vf; break;
    default: c[0] = vf, c[1] = p, c[2] = q; break;
    }
    *r = int(c[0] * 255.0);
    *g = int(c[1] * 255.0);
    *b = int(c[2] * 255.0);
}

void RgbToHsv(int* h, int* s, int* v, int r, int g, int b)
{
    const double rf = r / 255.0, gf = g / 255.0, bf = b / 255.0;
    double mx = rf, mn = rf;
    if (gf > mx) mx = gf;
    if (bf > mx) mx = bf;
    if (gf < mn) mn = gf;
    if (bf < mn) mn = bf;
    *v = int(mx * 255.0);
    *s = mx == 0.0 ? 0 : int((mx - mn) / mx * 255.0);
    // For a grey mx equals mn, and the divisions by d below would divide by zero.
    if (*s == 0) {
        *h = 0;
        return;
    }
    const double d = mx - mn;
    double x;
    if (rf == mx)
        x = (gf - bf) / d;
    else if (gf == mx)
        x = 2.0 + (bf - rf) / d;
    else
        x = 4.0 + (rf - gf) / d;
    double deg = x * 60.0;
    if (deg < 0.0)
        deg += 360.0;
    *h = int(deg);
}
