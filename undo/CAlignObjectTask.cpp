/*
 * Works out, once at construction, how far each selected object must move, and hands the list to
 * BuildOffsets of the base class. Each code moves along one axis only.
 */
#include "undo/CAlignObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"

namespace {

CPoint AlignOffset(const CRect& rc, CPoint ref, int code)
{
    // With code 9, ref.x 100 and a right edge at 130, the offset is (-30, 0).
    switch (code) {
    case 8:
    case 16: return CPoint(ref.x - rc.left, 0);
    case 9:
    case 17: return CPoint(ref.x - rc.right, 0);
    case 10:
    case 20: return CPoint(ref.x - HalfSum(rc.left, rc.right), 0);
    case 12:
    case 18: return CPoint(0, ref.y - rc.top);
    case 13:
    case 19: return CPoint(0, ref.y - rc.bottom);
    case 11:
    case 21: return CPoint(0, ref.y - HalfSum(rc.top, rc.bottom));
    default: return CPoint(0, 0);
    }
}

} // namespace

CAlignObjectTask::CAlignObjectTask(CTavixDoc* pDoc, CTmpGroup*, int x, int y, int code)
    : CTaskMoveTmpGroup(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CListPoint offsets(10);
    // Walking from the tail while adding at the head leaves the offsets in the selection's own
    // head-to-tail order.
    for (POSITION pos = m_savedSelection.GetLastChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedSelection.GetPrevChild(&pos);
        CPoint offset = AlignOffset(PageRectOf(pPage, pObject), CPoint(x, y), code);
        offsets.AddHead(offset);
    }
    BuildOffsets(pDoc, offsets);
}
