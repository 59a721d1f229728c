#include "undo/CEffetTask.h"

#include "document/CTavixDoc.h"
#include "pictures/CDIB.h"
#include "pictures/CTvxBmp.h"

namespace {

CTvxBmp* FirstPicture(CTmpGroup* pSelection)
{
    POSITION pos = pSelection ? pSelection->GetFirstChildPosition(nullptr) : nullptr;
    CDraw* pObject = pos ? pSelection->GetNextChild(&pos) : nullptr;
    return pObject && pObject->IsPicture() && pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp))
               ? static_cast<CTvxBmp*>(pObject)
               : nullptr;
}

} // namespace

CEffetTask::CEffetTask(CTavixDoc* pDoc, CDraw*, const SEffet* pEffect) : CTaskTmpGroup(pDoc)
{
    if (pEffect)
        m_effect = *pEffect;
}

void CEffetTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPicture(pSelection)) {
        pPicture->AddEffect(m_effect, TRUE);
        pPicture->m_dCacheZoom = 0.0;
    }
    LeaveSelection(pDoc);
}

void CEffetTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPicture(pSelection); pPicture && !pPicture->m_dib.m_effects.empty()) {
        pPicture->m_dib.RemoveEffect(-1);
        pPicture->m_dib.ApplyEffects();
        pPicture->TransformGeometry(TRUE, FALSE);
        pPicture->m_dCacheZoom = 0.0;
    }
    LeaveSelection(pDoc);
}

const char* CEffetTask::GetName()
{
    m_effect.GetName(m_strLabel);
    return m_strLabel.GetString();
}
