#include "app/DocUnits.h"

namespace {

// Truncating after adding one half of the sign sends halves away from zero.
int RoundHalfAway(double q)
{
    return q > 0 ? int(q + 0.5) : int(q - 0.5);
}

} // namespace

int DeviceToDoc(double value, double scale)
{
    if (value == 0)
        return 0;
    return RoundHalfAway(value * 1000 / scale);
}

CPoint& DeviceToDocPoint(CPoint& pt, int x, int y, double scale)
{
    pt.x = DeviceToDoc(double(x), scale);
    pt.y = DeviceToDoc(double(y), scale);
    return pt;
}

int DivideRound(double value, double divisor)
{
    if (value == 0)
        return 0;
    return RoundHalfAway(value / divisor);
}
