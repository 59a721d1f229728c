#pragma once
// A deformation handle dragged through a path of places under the
// deformation's own rule: a refused place leaves the handle where it was.
#include "graphictext/deform/CTransfoSpes.h"

#include <vector>

namespace graphictext_test {

inline POINT DragByRule(CTransfoSpes& deformation, POINT start, const std::vector<POINT>& path, int index)
{
    POINT at = start;
    for (const POINT& p : path)
        if (deformation.CanPlaceHandle(p.x, p.y, TRUE, index))
            at = p;
    return at;
}

// The places from `from` by `step` for `count` steps.
inline std::vector<POINT> Steps(POINT from, POINT step, int count)
{
    std::vector<POINT> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(POINT{from.x + i * step.x, from.y + i * step.y});
    return out;
}

} // namespace graphictext_test
