#include "undo/CAlign2ObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

namespace {

// The edges of the line of objects growing on both sides of the reference,
// along one axis.
struct Row {
    int low;
    int high;

    // Puts an object spanning lo..hi at the end of the row its centre is
    // nearer to; returns the distance it moves.
    int Place(int lo, int hi)
    {
        const int size = hi - lo;
        if (HalfSum(lo, hi) < HalfSum(low, high)) {
            const int d = low - hi;
            low -= size;
            return d;
        }
        const int d = high - lo;
        high += size;
        return d;
    }
};

int ReferenceValue(const CRect& rc, int code)
{
    switch (code) {
    case 0: return rc.left;
    case 1: return rc.right;
    case 2: return HalfSum(rc.left, rc.right);
    case 4: return rc.top;
    case 5: return rc.bottom;
    case 6: return HalfSum(rc.top, rc.bottom);
    default: return 0;
    }
}

} // namespace

CAlign2ObjectTask::CAlign2ObjectTask(CTavixDoc* pDoc, CTmpGroup*, int code) : CTaskMoveTmpGroup(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    POSITION pos = m_savedSelection.GetLastChildPosition(nullptr);
    if (!pPage || !pos)
        return;
    // Objects selected one by one join at the head: the tail is the first.
    const CRect ref = PageRectOf(pPage, m_savedSelection.GetPrevChild(&pos));
    const int value = ReferenceValue(ref, code);
    Row row{ref.left, ref.right};
    Row column{ref.top, ref.bottom};
    CListPoint offsets(10);
    CPoint none(0, 0);
    offsets.AddHead(none);
    while (pos) {
        const CRect rc = PageRectOf(pPage, m_savedSelection.GetPrevChild(&pos));
        CPoint offset(0, 0);
        switch (code) {
        case 0:
        case 1:
        case 2: offset.x = value - ReferenceValue(rc, code); break;
        case 4:
        case 5:
        case 6: offset.y = value - ReferenceValue(rc, code); break;
        case 3: offset.x = row.Place(rc.left, rc.right); break;
        case 7: offset.y = column.Place(rc.top, rc.bottom); break;
        default: break;
        }
        offsets.AddHead(offset);
    }
    BuildOffsets(pDoc, offsets);
}
