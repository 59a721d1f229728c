#pragma once
// A graphic-text block for tests: built from a string in Liberation Sans,
// black and without outline, out of editing, laid out.
#include "graphictext/CTTBlock.h"

#include <cstring>
#include <memory>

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

} // namespace graphictext_test
