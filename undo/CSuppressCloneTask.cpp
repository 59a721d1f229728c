#include "undo/CSuppressCloneTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "resources/StringIds.h"
#include "undo/CDeleteObjectTask.h"

#include <vector>

CSuppressCloneTask::CSuppressCloneTask(CTavixDoc* pDoc) : CTaskListTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->Refresh();
    pSelection->EmptyLists();

    std::vector<CDraw*> kept;
    for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;) {
        CDraw* pObject = m_savedSelection.GetNextChild(&pos);
        if (pObject->IsClone() != 0)
            continue; // a clone, or a composite holding one
        kept.push_back(pObject);
        pPage->SelectObject(pObject, TRUE);
    }
    SaveSelection(pDoc);

    pSelection->EmptyLists();
    for (CDraw* pObject : kept) {
        POSITION c;
        pObject->GetFirstClonePosition(c);
        while (c)
            pPage->SelectObject(pObject->GetNextClone(c), TRUE);
    }
    pSelection->Refresh();
    m_listTasks.AddTail(new CDeleteObjectTask(pDoc, 0));
    m_bRestoreAfter = TRUE;
}

const char* CSuppressCloneTask::GetName() { return LoadName(IDS_UNDO_DELETE_CLONE); }
