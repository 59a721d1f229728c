/*
 * Works out, at construction, how far each selected object must move for equal gaps, and hands the
 * offsets to the base class. Objects are sorted by their near edge along the chosen axis, the free
 * space is shared out, and the moves are put back in recorded order.
 */
#include "undo/CEvenlySpaceObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

struct SpaceSpan {
    size_t recorded; // place in the recorded selection
    int low;
    int high;
};

} // namespace

CEvenlySpaceObjectTask::CEvenlySpaceObjectTask(CTavixDoc* pDoc, CTmpGroup*, int code)
    : CTaskMoveTmpGroup(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    const bool vertical = code == 14;
    std::vector<SpaceSpan> sorted;
    long long lowest = LLONG_MAX, highest = LLONG_MIN, total = 0;
    for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;) {
        const CRect rc = PageRectOf(pPage, m_savedSelection.GetNextChild(&pos));
        // The size before the insertion is the count of objects already seen, hence this one's
        // recorded place.
        const SpaceSpan span{sorted.size(), vertical ? rc.top : rc.left, vertical ? rc.bottom : rc.right};
        // Before the first listed object that starts further on.
        auto at = std::find_if(sorted.begin(), sorted.end(), [&](const SpaceSpan& s) { return s.low > span.low; });
        sorted.insert(at, span);
        lowest = std::min<long long>(lowest, span.low);
        highest = std::max<long long>(highest, span.high);
        total += span.high - span.low;
    }
    std::vector<CPoint> byRecorded(sorted.size());
    // One object has no gap to share; nothing is divided.
    if (sorted.size() >= 2) {
        // Spans 0-10, 15-25 and 50-60 give (60 - 0 - 30) / 2 = 15, so the middle one moves by 10
        // and starts at 25. Where the objects' sizes add up to more than the whole span, the gap
        // is negative and they overlap evenly.
        const long long gap = (highest - lowest - total) / (long long)(sorted.size() - 1);
        long long x = lowest;
        for (const SpaceSpan& s : sorted) {
            const int d = int(x - s.low);
            byRecorded[s.recorded] = vertical ? CPoint(0, d) : CPoint(d, 0);
            x += (s.high - s.low) + gap;
        }
    }
    CListPoint offsets(10);
    for (CPoint& offset : byRecorded)
        offsets.AddTail(offset);
    BuildOffsets(pDoc, offsets);
}
