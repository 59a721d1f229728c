/*
 * Trades the task's stored kind, point count and ratio with the star's own, so that one routine
 * serves for doing, undoing and redoing.
 */
#include "undo/CChangeCaracStarTask.h"

#include "drawing/CEtoile.h"
#include "resources/StringIds.h"

CChangeCaracStarTask::CChangeCaracStarTask(CTavixDoc* pDoc, int starFlag, int n, double ratio)
    : CTaskTmpGroup(pDoc), m_nStarFlag(starFlag), m_nPoints(n), m_ratio(ratio)
{
}

void CChangeCaracStarTask::Do(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterRebuiltSelection(pDoc);
    if (pObject && pObject->IsEtoile() && pObject->IsKindOf(RUNTIME_CLASS(CEtoile))) {
        auto* pStar = static_cast<CEtoile*>(pObject);
        int flag = 0, n = 0;
        double ratio = 0.0;
        // Read before the change, since these are the values the task must hold for the next run.
        pStar->GetCharacteristics(&flag, &n, &ratio);
        // Refused values leave the star as it was, and so the task.
        if (pStar->ChangeCharacteristics(m_nStarFlag, m_nPoints, m_ratio)) {
            m_nStarFlag = flag;
            m_nPoints = n;
            m_ratio = ratio;
        }
    }
    // Reached on each path, so the selection entered above is left even when nothing was
    // exchanged.
    LeaveRebuiltSelection(pDoc);
}

void CChangeCaracStarTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeCaracStarTask::GetName() { return LoadName(IDS_UNDO_CHANGE_CHARACTERISTICS); }
