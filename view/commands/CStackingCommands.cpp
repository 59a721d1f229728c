/*
 * Moves the selection in the stacking order through four task classes, one for each command. The
 * shared template builds the task from the document alone.
 */
#include "view/commands/CStackingCommands.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "undo/CStepZorderTask.h"
#include "view/CTavixView.h"

BEGIN_MESSAGE_MAP(CStackingCommands, CViewCommands)
    ON_COMMAND(ID_TO_BACK, OnSendToBack)
    ON_COMMAND(ID_TO_FRONT, OnSendToFront)
    ON_COMMAND(ID_BACKWARD_ONE, OnMoveOneStepBack)
    ON_COMMAND(ID_FORWARD_ONE, OnMoveOneStepFront)
END_MESSAGE_MAP()

template <class Task>
void CStackingCommands::PushStackingTask()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // The page is tested before its selection group is asked for. An empty selection stops here,
    // so the undo list gets no step that changed nothing.
    if (!doc || !m_view.m_pCurrentPage || m_view.m_pCurrentPage->GetSelectionGroup()->GetChildCount() == 0)
        return;
    doc->m_taskStack.AddTask(new Task(doc));
}

void CStackingCommands::OnSendToBack() { PushStackingTask<CSendToBackTask>(); }

void CStackingCommands::OnSendToFront() { PushStackingTask<CSendToFrontTask>(); }

void CStackingCommands::OnMoveOneStepBack() { PushStackingTask<CMoveOneStepBackTask>(); }

void CStackingCommands::OnMoveOneStepFront() { PushStackingTask<CMoveOneStepFrontTask>(); }
