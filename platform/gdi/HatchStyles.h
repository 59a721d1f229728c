#pragma once
// 8x8 hatch patterns by hatch style number. Styles 0-5 are the six hatches
// the drawing interface and the alpha fills share; the alpha fills number
// further styles after them. Bit 7 of a row is its leftmost pixel; a set bit
// is drawn in the hatch colour, a clear one in the background colour.
#include "platform/afx/AfxTypes.h"

#include <array>
#include <optional>

using HatchPattern = std::array<BYTE, 8>;

// The pattern of a hatch style; none for an unknown style.
std::optional<HatchPattern> GetHatchPattern(int style);
