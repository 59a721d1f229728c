#include "undo/CChangeSettingsDrawTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"
#include "undo/CChangeSettingsTask.h"
#include "document/CPageViewLink.h"

CChangeSettingsDrawTask::CChangeSettingsDrawTask(CTavixDoc* pDoc, CDraw* pObject,
                                                 CSettings settings, int group, int bImmediate)
    : CTaskTmpGroup(pDoc), m_nGroup(group), m_pObject(pObject), m_bImmediate(bImmediate)
{
    m_pObject->GetSettings(&m_settings);
    CChangeSettingsTask::TakeGroup(m_settings, settings, group);
}

void CChangeSettingsDrawTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (m_bImmediate) {
        RestoreSelectionAndClones(pDoc, FALSE);
        pPage->GetSelectionGroup()->Refresh();
    }
    CSettings former;
    m_pObject->GetSettings(&former);
    m_pObject->ApplySettings(m_settings, m_nGroup, FALSE);
    m_settings = std::move(former);
    m_pObject->SetManagerMark(1);
    // Without the immediate flag the selection is not shown around the
    // object, but it comes back as the task found it: undo must not lose it.
    if (m_bImmediate)
        RestoreSelectionAndClones(pDoc, FALSE);
    else
        RestoreSelection(pDoc, FALSE);
    // Where the object lies on the page, whatever the selection.
    if (CPageViewLink* pView = pPage->GetView())
        pView->RedrawObject(m_pObject, TRUE, m_bImmediate);
    RefreshContextBars(pDoc);
}

void CChangeSettingsDrawTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeSettingsDrawTask::GetName() { return LoadName(IDS_UNDO_CHANGE_ATTRIBUTE); }
