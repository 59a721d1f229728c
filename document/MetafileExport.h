#pragma once
// A drawing recorded as a placeable Windows metafile at a thousandth of an
// inch per unit (fewer units per inch when the picture would not fit the
// format's 16-bit bounds): the selection's export and the clipboard's
// metafile share it.
#include "platform/afx/CRect.h"

#include <functional>
#include <vector>

class CDC;

// The header and records of the metafile; draw paints at the zoom it is
// given, the rectangle's corner at (0, 0).
std::vector<unsigned char> RecordPlaceableMetafile(const CRect& rect,
                                                   const std::function<void(CDC*, double)>& draw);
