#pragma once
// 8x8 hatch patterns by hatch style number: the 53 styles of the alpha fills
// (Gdiplus.h), of which the drawing interface's own hatch brushes use the
// first six. Bit 7 of a row is its leftmost pixel; a set bit is drawn in the
// hatch colour, a clear one in the background colour.
#include "platform/afx/AfxTypes.h"

#include <array>
#include <optional>

using HatchPattern = std::array<BYTE, 8>;

constexpr int kHatchStyleCount = 53;

// The pattern of a hatch style; none for an unknown style.
std::optional<HatchPattern> GetHatchPattern(int style);
