#include "drawing/CRectangle.h"

#include <utility>

void BuildRectangleObject(CLine* pLine, int x1, int y1, int x2, int y2, double zoom, CSettings style,
                          BOOL bInDevice)
{
    // A closed line repeats its first two points after the last.
    const POINT corners[6] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}, {x1, y2}};
    pLine->Create(corners, 4, zoom, std::move(style), TRUE, TRUE, bInDevice);
}
