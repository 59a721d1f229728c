#include "undo/CChangeCaracStarTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CEtoile.h"
#include "view/CTavixView.h"

CChangeCaracStarTask::CChangeCaracStarTask(CTavixDoc* pDoc, int starFlag, int n, double ratio)
    : CTaskTmpGroup(pDoc), m_nStarFlag(starFlag), m_nPoints(n), m_ratio(ratio)
{
}

void CChangeCaracStarTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionPoints(pDoc);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    RestoreSelectionAndClones(pDoc, TRUE);
    pSelection->Refresh();
    CTavixView* pView = pPage->GetView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    if (pObject && pObject->IsEtoile() && pObject->IsKindOf(RUNTIME_CLASS(CEtoile))) {
        auto* pStar = static_cast<CEtoile*>(pObject);
        int flag = 0, n = 0;
        double ratio = 0.0;
        pStar->GetCharacteristics(&flag, &n, &ratio);
        // Refused values leave the star as it was, and so the task.
        if (pStar->ChangeCharacteristics(m_nStarFlag, m_nPoints, m_ratio)) {
            m_nStarFlag = flag;
            m_nPoints = n;
            m_ratio = ratio;
        }
    }
    RestoreSelectionAndClones(pDoc, TRUE);
    pSelection->Refresh();
    RestoreSelection(pDoc, TRUE);
    pSelection->Refresh();
    RefreshContextBars(pDoc);
}

void CChangeCaracStarTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeCaracStarTask::GetName() { return LoadName(61299); }
