/*
 * Adds an effect to the picture found in the selection and undoes this by putting back the effect
 * list read at construction. Without such a picture, Do and Undo only enter and leave the
 * selection.
 */
#include "undo/CEffetTask.h"

#include "document/CTavixDoc.h"
#include "pictures/CDIB.h"
#include "pictures/CTvxBmp.h"
#include "undo/CPictureTasks.h"

CEffetTask::CEffetTask(CTavixDoc* pDoc, CDraw*, const SEffet* pEffect) : CTaskTmpGroup(pDoc)
{
    if (pEffect)
        m_effect = *pEffect;
    if (CTvxBmp* pPicture = FirstPictureOf(&m_savedSelection))
        pPicture->m_dib.GetEffects(m_oldEffects);
}

void CEffetTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        pPicture->AddEffect(m_effect, TRUE);
        pPicture->m_dCacheZoom = -1.0;
    }
    LeaveSelection(pDoc);
}

void CEffetTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection))
        RestoreEffects(*pPicture, m_oldEffects);
    LeaveSelection(pDoc);
}

const char* CEffetTask::GetName()
{
    // The label is kept in a member so that the returned pointer outlives this call.
    m_effect.GetName(m_strLabel);
    return m_strLabel.GetString();
}
