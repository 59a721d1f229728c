#include "undo/CChangeStylePhylactereTask.h"

#include "resources/StringIds.h"
#include "text/CPhylactere.h"

CChangeStylePhylactereTask::CChangeStylePhylactereTask(CTavixDoc* pDoc, int style)
    : CTaskTmpGroup(pDoc), m_nStyle(style)
{
}

void CChangeStylePhylactereTask::Do(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterRebuiltSelection(pDoc);
    if (pObject && pObject->IsPhylactere() && pObject->IsKindOf(RUNTIME_CLASS(CPhylactere))) {
        auto* pBubble = static_cast<CPhylactere*>(pObject);
        const int former = pBubble->GetStyle();
        pBubble->SetStyle(m_nStyle);
        m_nStyle = former;
    }
    LeaveRebuiltSelection(pDoc);
}

void CChangeStylePhylactereTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeStylePhylactereTask::GetName() { return LoadName(IDS_UNDO_BUBBLE_STYLE); }
