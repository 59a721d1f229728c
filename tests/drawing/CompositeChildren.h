#pragma once
// A composite's children and their offsets as lists, for checks.
#include "drawing/CComplexDraw.h"

#include <vector>

namespace drawing_test {

// Head to tail.
inline std::vector<CDraw*> Children(CComplexDraw& group)
{
    std::vector<CDraw*> out;
    for (POSITION pos = group.GetFirstChildPosition(nullptr); pos;)
        out.push_back(group.GetNextChild(&pos));
    return out;
}

// The child's offset in its direct parent.
inline CPoint DirectOffset(CComplexDraw* pParent, CDraw* pChild)
{
    POINT pt{};
    pParent->GetDirectChildOffset(&pt, pChild);
    return pt;
}

// The children's offsets head to tail, as transformed or as first placed.
inline std::vector<CPoint> Offsets(CComplexDraw& group, bool untransformed = false)
{
    std::vector<CPoint> out;
    if (untransformed) {
        POSITION pos = group.GetFirstUntransformedOffsetPosition(nullptr);
        while (pos) {
            POINT pt;
            group.GetNextUntransformedOffset(&pt, &pos);
            out.push_back(pt);
        }
    } else {
        for (POSITION pos = group.GetFirstOffsetPosition(nullptr); pos;)
            out.push_back(*group.GetNextOffsetPtr(&pos));
    }
    return out;
}

} // namespace drawing_test
