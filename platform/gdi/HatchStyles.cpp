/*
 * Supplies the 8x8 bit pattern for a hatch style number. Straight and diagonal lines are constant
 * tables; the two crosses are made by overlaying a pair of them.
 */
#include "platform/gdi/HatchStyles.h"

namespace {

constexpr HatchPattern kHorizontal{0xFF, 0, 0, 0, 0, 0, 0, 0};
constexpr HatchPattern kVertical{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
constexpr HatchPattern kForward{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr HatchPattern kBackward{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

// ORs row by row: horizontal with vertical gives 0xFF in the first row and 0x80 in the other
// seven.
HatchPattern Merge(const HatchPattern& a, const HatchPattern& b)
{
    HatchPattern r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = BYTE(a[i] | b[i]);
    return r;
}

} // namespace

std::optional<HatchPattern> GetHatchPattern(int style)
{
    switch (style) {
    case 0: return kHorizontal;
    case 1: return kVertical;
    case 2: return kForward;
    case 3: return kBackward;
    case 4: return Merge(kHorizontal, kVertical);
    case 5: return Merge(kForward, kBackward);
    default: return std::nullopt;
    }
}
