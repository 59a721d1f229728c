#pragma once
// The pieces of the text-wrap answers that outlines share: the stretch of
// one edge within a line of text, and the ordered list of stretches.
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

#include <functional>

namespace wrapspan {

using SpanArray = CArray<CRect, CRect&>;

// Keeps the list ordered by left edge, joining a span with the neighbours
// it reaches.
void Insert(SpanArray& spans, CRect r);
// The stretch of the edge from upper end a to lower end b that lies in the
// band (an edge under 100 units high: its box clipped to the band); false
// when it has none.
bool Crossing(const CRect& band, CPoint a, CPoint b, CRect& out);

// Whether a line of text can meet an object's rectangle at all: inside
// (mode 6) the rectangle itself, otherwise widened by d on both sides.
bool MeetsObject(int mode, int d, const CRect& object, const CRect& line);

// No piece reaches the bottom of the line yet.
constexpr int kNoLowest = -1000000000;

// What an outline does with an edge that misses the band or lies beside it.
struct EdgeRules {
    int d = 0;              // the wrap distance
    bool dropFar = false;   // a piece farther than d beside the band is left out
    // An edge wholly above the band whose lower end is the outline's lowest
    // point (lowestY) gives a piece d either side of that end, when the band
    // begins less than d below it.
    bool lowestPiece = false;
    int lowestY = 0;
};

// One edge of an outline (from a to b, in any order) against the line:
// its piece joined into the ordered list; lowest keeps the largest bottom
// of the pieces that do not reach the line's bottom.
void AddEdge(const CRect& line, CPoint a, CPoint b, const EdgeRules& rules, SpanArray& spans,
             int& lowest);

using InsideTest = std::function<bool(CPoint)>;

// Modes 1, 2 and 4: one span from the first piece (or L when the line's
// left end is inside) to R, from L to the last piece (or R), or both.
// The pieces are replaced by it; 3 (4 for mode 4) or 0 when nothing is left.
int Sides(SpanArray& pieces, const CRect& line, int d, int mode, bool leftInside,
          bool rightInside);
// Mode 3: the gaps between the pieces walked; a gap whose middle is inside
// joins its two neighbours, two outside gaps in a row leave the piece
// between them alone. emptyGapsCount: an empty gap counts as outside.
// The tidied spans go to pOut (which may be the pieces); 3 or 0.
int Around(const SpanArray& pieces, const CRect& line, int d, bool emptyGapsCount,
           const InsideTest& inside, SpanArray* pOut);
// Mode 6: the gaps inside the outline, m from the pieces; a piece that
// reaches the line's bottom lets text start below lowest only. The result
// replaces the pieces: 6, 3 for the whole line, or 0.
int Inside(SpanArray& pieces, const CRect& line, int d, int m, int lowest,
           const InsideTest& inside);

} // namespace wrapspan
