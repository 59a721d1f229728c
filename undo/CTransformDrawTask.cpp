/*
 * Applies one transformation to one given object and takes it back. Do records the object's
 * gradient points and then transforms it; Undo removes the transformation, rebuilds the geometry
 * and puts those points back before the selection is restored and the text around it laid out.
 */
#include "undo/CTransformDrawTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CPageViewLink.h"

CTransformDrawTask::CTransformDrawTask(CTavixDoc* pDoc, CDraw* pObject, int kind, double a,
                                       double b, int cx, int cy)
    : CTaskTmpGroup(pDoc), m_nKind(kind), m_a(a), m_b(b), m_center(cx, cy), m_pObject(pObject)
{
}

void CTransformDrawTask::Do(CTavixDoc* pDoc)
{
    if (!EnterRebuiltPage(pDoc))
        return;
    if (m_nKind != 0 && m_pObject) {
        COperation op;
        // Only the scale and the translation use m_b, as second factor or second distance; the
        // translation has no centre.
        if (m_nKind == kTransformScale)
            op.Set(m_nKind, m_a, m_center.x, m_center.y, m_b);
        else if (m_nKind == kTransformTranslate)
            op.Set(m_nKind, m_a, 0, 0, m_b);
        else
            op.Set(m_nKind, m_a, m_center.x, m_center.y);
        // A redo records again, so what the former run kept goes first.
        m_gradientPoints.Clear();
        m_gradientPoints.Keep(m_pObject);
        m_pObject->Transform(op, TRUE, TRUE, TRUE);
    }
    ReselectAfterTransform(pDoc, FALSE);
}

void CTransformDrawTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    if (CPageViewLink* pView = pPage->GetView()) {
        CRect rc;
        pGroup->GetRect(&rc);
        rc.OffsetRect(m_ptSelectionOrigin.x, m_ptSelectionOrigin.y);
        pView->InvalidateDocRect(rc, FALSE, 1);
    }
    pGroup->ReflowWithoutWrap();
    if (m_nKind != 0 && m_pObject) {
        // Index 0 is taken to be the record Do added, so later transformations of the object must
        // be undone before this one.
        m_pObject->RemoveTransformAt(0);
        m_pObject->TransformGeometry(TRUE, FALSE);
        m_gradientPoints.Restore();
    }
    RestoreSelection(pDoc, FALSE);
    pGroup->PushOffsetsToParents(TRUE);
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        ReflowTextAround(pGroup->GetNextChild(&pos));
    ReselectAfterTransform(pDoc, TRUE);
}
