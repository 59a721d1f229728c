/*
 * Builds a grid of new objects from the recorded selection, walking the rows, then the columns,
 * then the objects from back to front. The constructor makes all the objects and wraps them in
 * creation sub-tasks, so the numbering and the counters advance there and not on a redo.
 * m_nReplication is both the mode and, when numbering, the last number or character used.
 */
#include "undo/CReplicateTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "graphictext/CTTBlock.h"
#include "text/CTextRect.h"
#include "undo/CCreateObjectTask.h"

#include <vector>

CReplicateTask::CReplicateTask(CTavixDoc* pDoc, int mode, int columns, int rows, int stepX, int stepY)
    : CTaskListTask(pDoc), m_nReplication(mode)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    // Without a page, or with a count that is not positive, the task gets no creation sub-tasks.
    if (!pPage || columns <= 0 || rows <= 0)
        return;
    // Back-most first, so that each cell's new objects, each put at the
    // front, keep the stacking order of the recorded ones.
    CTmpGroup order;
    order.CopyFrom(&m_savedSelection, FALSE);
    order.SortByStackingOrder(1);
    std::vector<std::pair<CDraw*, CPoint>> objects;
    for (POSITION pos = order.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = order.GetNextChild(&pos);
        POINT at{0, 0};
        pPage->GetChildOffset(&at, pObject);
        objects.emplace_back(pObject, at);
    }
    order.EmptyLists();
    for (int r = 0; r < rows; ++r) {
        // The recorded objects hold the first cell.
        for (int c = r == 0 ? 1 : 0; c < columns; ++c) {
            for (const auto& [pObject, at] : objects) {
                CDraw* pNew = MakeObject(pObject, pPage);
                // With an object at 100 and a step of 250, column 2 puts its copy at 600; the wide
                // type keeps the multiplication from overflowing.
                const long long x = (long long)at.x + (long long)c * stepX;
                const long long y = (long long)at.y + (long long)r * stepY;
                m_listTasks.AddTail(new CCreateObjectTask(pDoc, pNew, int(x), int(y), 0, FALSE,
                                                          CCreateObjectTask::kInteractive, pPage));
            }
        }
    }
    m_bRestoreAfter = TRUE;
}

CDraw* CReplicateTask::MakeObject(CDraw* pObject, CComplexDraw* pPage)
{
    if (m_nReplication == kClones) {
        auto* pClone = new CClone;
        pClone->SetSource(pObject);
        pClone->SetLockLevel(pObject->GetLockLevel());
        pClone->SetParent(pPage);
        return pClone;
    }
    CDraw* pCopy = pObject->Clone();
    pCopy->SetParent(pPage);
    if (m_nReplication != kCopies) {
        Number(pCopy);
    } else if (pCopy->IsTextRect() && pCopy->IsKindOf(RUNTIME_CLASS(CTextRect))) {
        if (CNewBlock* pBlock = static_cast<CTextRect*>(pCopy)->GetBlock())
            pBlock->StepCounters(++m_nCounter);
    }
    return pCopy;
}

// The mode is stepped before it is used: 65 becomes 66 and gives B, then C; -3 becomes -4 and
// gives 4, then 5.
void CReplicateTask::Number(CDraw* pCopy)
{
    CString text;
    if (m_nReplication > 0)
        text.Format("%c", ++m_nReplication);
    else
        text.Format("%d", -(--m_nReplication));
    if (pCopy->IsTextRect() && pCopy->IsKindOf(RUNTIME_CLASS(CTextRect))) {
        auto* pFrame = static_cast<CTextRect*>(pCopy);
        if (CNewBlock* pBlock = pFrame->GetBlock())
            pBlock->SelectAll(FALSE);
        pFrame->SetText(text);
    } else if (pCopy->IsKindOf(RUNTIME_CLASS(CTTBlock))) {
        static_cast<CTTBlock*>(pCopy)->SetText(text);
    }
}
