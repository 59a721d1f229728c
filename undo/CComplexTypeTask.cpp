/*
 * Swaps the group's type with the stored one, so Undo can call Do: with 2 set and 5 stored, 5 is
 * set and 2 stored.
 */
#include "undo/CComplexTypeTask.h"

#include "drawing/CComplexDraw.h"

CComplexTypeTask::CComplexTypeTask(CTavixDoc* pDoc, CComplexDraw* pGroup, int type)
    : CTaskTmpGroup(pDoc), m_nType(type), m_pGroup(pGroup)
{
}

void CComplexTypeTask::Do(CTavixDoc*)
{
    const int former = m_pGroup->GetComplexType();
    m_pGroup->SetComplexType(m_nType);
    m_nType = former;
}

void CComplexTypeTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CComplexTypeTask::GetName() { return ""; }
