/*
 * The constructor takes the last child of the saved selection as the reference, walks on towards
 * the head and puts one scaling task per remaining object in m_listTasks. Nothing is scaled there:
 * the base class runs the list in Do and takes it back in Undo, and both then refresh the context
 * bars. Without a current page or a selection no task is added.
 */
#include "undo/CAdjustSizeTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CTransformObjectTask.h"

namespace {

// A dimension of zero cannot be scaled to a size: that axis stays.
double SizeFactor(int wanted, int actual)
{
    return actual != 0 ? double(wanted) / actual : 1.0;
}

} // namespace

CAdjustSizeTask::CAdjustSizeTask(CTavixDoc* pDoc, CTmpGroup*, int sizeKind, BOOL keepProportions)
    : CTaskListTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    POSITION pos = m_savedSelection.GetLastChildPosition(nullptr);
    if (!pPage || !pos)
        return;
    // Objects selected one by one join at the head: the tail is the first.
    CDraw* pReference = m_savedSelection.GetPrevChild(&pos);
    pReference->RecalcBounds(0, 0, 1);
    CRect ref;
    pReference->GetBoundRect(&ref, FALSE);
    constexpr int kNoColor = 0x2000000;
    while (pos) {
        CDraw* pObject = m_savedSelection.GetPrevChild(&pos);
        pObject->RecalcBounds(0, 0, 1);
        CRect rc;
        pObject->GetRect(&rc);
        // Added as doubles, so large coordinates cannot overflow an int; the cast drops the
        // fraction: 10 and 25 give 17.
        const int cx = int((double(rc.left) + rc.right) * 0.5);
        const int cy = int((double(rc.top) + rc.bottom) * 0.5);
        double fx = 1.0, fy = 1.0;
        switch (sizeKind) {
        case kSameSize:
            // A reference 200 wide and an object 50 wide give fx = 4.0.
            fx = SizeFactor(ref.Width(), rc.Width());
            fy = SizeFactor(ref.Height(), rc.Height());
            break;
        case kSameHeight:
            fy = SizeFactor(ref.Height(), rc.Height());
            // Without the flag fx stays 1.0 and the width is kept.
            if (keepProportions)
                fx = fy;
            break;
        case kSameWidth:
            fx = SizeFactor(ref.Width(), rc.Width());
            if (keepProportions)
                fy = fx;
            break;
        default: break;
        }
        // The transformation task records the page's selection: this object.
        pPage->SelectObject(pObject, FALSE);
        TransformRequest scaling;
        scaling.value1 = fx;
        scaling.value2 = fy;
        scaling.centreX = cx;
        scaling.centreY = cy;
        scaling.kind = kTransformScale;
        for (int i = 0; i < 3; ++i)
            scaling.firstColor[i] = scaling.lastColor[i] = kNoColor;
        // The factors are fixed here from the sizes at construction; a redo does not measure
        // again.
        m_listTasks.AddTail(new CTransformObjectTask(pDoc, scaling));
    }
    m_bRestoreBefore = TRUE;
    m_bRestoreAfter = TRUE;
}

void CAdjustSizeTask::Do(CTavixDoc* pDoc)
{
    CTaskListTask::Do(pDoc);
    RefreshContextBars(pDoc);
}

void CAdjustSizeTask::Undo(CTavixDoc* pDoc)
{
    CTaskListTask::Undo(pDoc);
    RefreshContextBars(pDoc);
}
