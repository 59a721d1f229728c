#pragma once
// A graphic-text block for tests: built from a string in Liberation Sans,
// black and without outline, out of editing, laid out.
#include "graphictext/CTTBlock.h"

#include <cstring>
#include <memory>
#include <vector>

namespace graphictext_test {

inline std::unique_ptr<CTTBlock> MakeBlock(const CString& text, int alignment = 1, double size = 36.0,
                                           BYTE charset = 0)
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = int(size);
    lf.lfCharSet = charset;
    CSettings s;
    s.m_fillColor = s.m_lineColor = RGB(0, 0, 0);
    s.m_fillKind = kFillSolid;
    s.m_dashStyle = 5; // no outline
    auto block = std::make_unique<CTTBlock>();
    block->BuildFromString(text, &lf, 1.0, s, alignment);
    block->SetEditState(0);
    block->RecalcLayout(0);
    return block;
}

// Point lists equal point by point (deformation handles, outlines).
inline bool SamePoints(const std::vector<POINT>& a, const std::vector<POINT>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

} // namespace graphictext_test
