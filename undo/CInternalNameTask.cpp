/*
 * Exchanges the selected object's internal name with the one the task holds, so the same routine
 * serves Do, Undo and redo.
 */
#include "undo/CInternalNameTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

CInternalNameTask::CInternalNameTask(CTavixDoc* pDoc, CString name)
    : CTaskTmpGroup(pDoc), m_strName(std::move(name))
{
}

void CInternalNameTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelection(pDoc, FALSE);
    pPage->GetSelectionGroup()->Refresh();
    CPageViewLink* pView = pPage->GetView();
    if (CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr) {
        CString former = pObject->GetInternalName();
        pObject->SetInternalName(m_strName);
        // The former name waits here for the next run: if "A" gave way to "B", Undo finds "A" in
        // m_strName and leaves "B" in it again.
        m_strName = std::move(former);
    }
    RestoreSelectionAndClones(pDoc, FALSE);
    pPage->GetSelectionGroup()->Refresh();
    RestoreSelection(pDoc, FALSE);
}

void CInternalNameTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CInternalNameTask::GetName() { return LoadName(IDS_HYPERLINK); }
