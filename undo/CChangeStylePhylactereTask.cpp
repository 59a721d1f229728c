/*
 * Exchanges one stored number with the selected object: a style for a bubble, a roll percentage
 * for a scroll, chosen by the object's type at run time.
 */
#include "undo/CChangeStylePhylactereTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"

CChangeStylePhylactereTask::CChangeStylePhylactereTask(CTavixDoc* pDoc, int value)
    : CTaskTmpGroup(pDoc), m_nValue(value)
{
}

void CChangeStylePhylactereTask::Do(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterRebuiltSelection(pDoc);
    // Starts as the stored value, so an object that is neither bubble nor scroll leaves the task
    // unchanged.
    int former = m_nValue;
    // A null object needs no test of its own here, since dynamic_cast of null gives null.
    if (auto* pBubble = dynamic_cast<CPhylactere*>(pObject); pBubble && pBubble->IsPhylactere()) {
        former = pBubble->GetStyle();
        pBubble->SetStyle(m_nValue);
    } else if (auto* pScroll = dynamic_cast<CParchemin*>(pObject); pScroll && pScroll->IsParchemin()) {
        former = pScroll->GetRollPercent();
        pScroll->SetRollPercent(m_nValue);
    }
    m_nValue = former;
    LeaveRebuiltSelection(pDoc);
    CPageViewLink* pView = pDoc->m_pCurrentPage ? pDoc->m_pCurrentPage->GetView() : nullptr;
    if (pView && pObject)
        pView->RedrawObject(pObject, TRUE, TRUE);
}

void CChangeStylePhylactereTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeStylePhylactereTask::GetName() { return LoadName(IDS_UNDO_BUBBLE_STYLE); }
