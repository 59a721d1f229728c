#pragma once
// The pieces of the text-wrap answers that outlines share: the stretch of
// one edge within a line of text, and the ordered list of stretches.
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

namespace wrapspan {

using SpanArray = CArray<CRect, CRect&>;

// Keeps the list ordered by left edge, joining a span with the neighbours
// it reaches.
void Insert(SpanArray& spans, CRect r);
// The stretch of the edge from upper end a to lower end b that lies in the
// band (an edge under 100 units high: its box clipped to the band); false
// when it has none.
bool Crossing(const CRect& band, CPoint a, CPoint b, CRect& out);

} // namespace wrapspan
