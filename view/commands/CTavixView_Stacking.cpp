// CTavixView: the stacking-order commands (menus, tool bars, Ctrl(+Alt)+Up
// and Down). Each pushes one task; nothing happens without a current page or
// a selection.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "undo/CStepZorderTask.h"

template <class Task>
void CTavixView::PushStackingTask()
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage || m_pCurrentPage->GetSelectionGroup()->GetChildCount() == 0)
        return;
    doc->m_taskStack.AddTask(new Task(doc));
}

void CTavixView::OnSendToBack() { PushStackingTask<CSendToBackTask>(); }

void CTavixView::OnSendToFront() { PushStackingTask<CSendToFrontTask>(); }

void CTavixView::OnMoveOneStepBack() { PushStackingTask<CMoveOneStepBackTask>(); }

void CTavixView::OnMoveOneStepFront() { PushStackingTask<CMoveOneStepFrontTask>(); }
