/*
 * Integer arithmetic that fits, centres and rounds label grids, with the fit and centring sums
 * widened to 64 bits against overflow.
 */
#include "data/GridMath.h"

#include "drawing/DocUnits.h"

#include <algorithm>
#include <cmath>

int GridMaxCount(int page, int origin, int size, int step)
{
    if (step <= 0)
        return 1;
    // The last label needs no gap after it: page 100, origin 5, size 20, step 25 gives 100 / 25 =
    // 4.
    const long long most = (static_cast<long long>(page) - origin - size + step) / step;
    return int(std::clamp<long long>(most, 1, 1000000));
}

int CentredGridOrigin(int page, int size, int step, int count)
{
    const long long n = count != 0 ? count : (step > 0 ? (static_cast<long long>(page) - size + step) / step : 1);
    return int((static_cast<long long>(page) - static_cast<long long>(step - size) * (n - 1) -
                static_cast<long long>(size) * n) /
               2);
}

int GridLengthFromShown(double shown, double factor)
{
    return int(std::trunc(DeviceToDoc(shown, factor) / 10000.0 + 0.5)) * 10000;
}
