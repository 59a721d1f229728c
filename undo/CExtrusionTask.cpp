/*
 * Gives one set of extrusion parameters to the selected objects, or to a single object, and puts
 * the former ones back. For a selection, the former parameters are collected at construction and
 * Undo deals them out again member by member. For a single object, Do and Undo are the same
 * exchange through DoOnObject. Both ways go through Apply, which decides between building and
 * removing.
 */
#include "undo/CExtrusionTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

CExtrusionTask::CExtrusionTask(CTavixDoc* pDoc, int type)
    : CTaskTmpGroup(pDoc), m_params(0.0, 0.0, 1.0, 4, type)
{
    CollectFormer(pDoc);
}

CExtrusionTask::CExtrusionTask(CTavixDoc* pDoc, const CExtrusionParams& params)
    : CTaskTmpGroup(pDoc), m_params(params)
{
    CollectFormer(pDoc);
}

CExtrusionTask::CExtrusionTask(CTavixDoc* pDoc, CDraw* pObject, const CExtrusionParams& params)
    : CTaskTmpGroup(pDoc), m_params(params), m_pObject(pObject)
{
}

CExtrusionTask::~CExtrusionTask()
{
    // The list does not delete what it points to, and the records need their real type to be
    // destroyed.
    for (POSITION pos = m_former.GetHeadPosition(); pos;)
        delete static_cast<CExtrusionParams*>(m_former.GetNext(pos));
}

void CExtrusionTask::CollectFormer(CTavixDoc* pDoc)
{
    RestoreSelectionAndGroupChildren(pDoc, TRUE);
    if (CPage* pPage = pDoc->m_pCurrentPage)
        pPage->GetSelectionGroup()->CollectExtrusionParams(&m_former);
}

bool CExtrusionTask::AsksRemoval(const CExtrusionParams& p)
{
    // dy is left out here because only kinds 0 and 1 look at it: (0, 5, 1) removes a shadow of
    // kind 2 but builds one of kind 0.
    const bool still = p.dx == 0.0 && p.scale == 1.0;
    return p.type == -1 || (p.type == 2 && still) ||
           ((p.type == 0 || p.type == 1) && still && p.dy == 0.0);
}

void CExtrusionTask::Apply(CDraw* pObject, const CExtrusionParams& params)
{
    if (AsksRemoval(params))
        pObject->RemoveExtrusion();
    else
        pObject->BuildExtrusion(&params);
}

void CExtrusionTask::Do(CTavixDoc* pDoc)
{
    if (m_pObject) {
        DoOnObject(pDoc);
        return;
    }
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    RestoreSelectionAndClones(pDoc, FALSE);
    pSelection->Refresh();
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos;)
        if (CDraw* pMember = pSelection->GetPrevChild(&pos))
            Apply(pMember, m_params);
    LeaveSelection(pDoc);
    RefreshContextBars(pDoc);
}

void CExtrusionTask::Undo(CTavixDoc* pDoc)
{
    if (m_pObject) {
        DoOnObject(pDoc);
        return;
    }
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    // The removal rule of Do, kind included: a former extrusion of kind 3
    // with (0, 0, 1) is a real extrusion and comes back.
    POSITION member = pSelection->GetLastChildPosition(nullptr);
    // The records are kept head first, so walking both lists from the tail pairs each member with
    // its own record. Both positions move on before the null check, so a null member still uses up
    // its record.
    POSITION record = m_former.GetTailPosition();
    while (member && record) {
        CDraw* pMember = pSelection->GetPrevChild(&member);
        const auto* pFormer = static_cast<const CExtrusionParams*>(m_former.GetPrev(record));
        if (pMember)
            Apply(pMember, *pFormer);
    }
    LeaveSelection(pDoc);
    RefreshContextBars(pDoc);
}

void CExtrusionTask::DoOnObject(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    // The old shadow's place, then the new one's.
    if (pView)
        pView->RedrawObject(m_pObject, TRUE, FALSE);
    // These starting values themselves meet the removal rule, so if the object leaves them as they
    // are, the next run removes the extrusion.
    CExtrusionParams former(0.0, 0.0, 1.0, 4, 1);
    m_pObject->GetExtrusionParams(&former);
    Apply(m_pObject, m_params);
    m_params = former;
    if (pView)
        pView->RedrawObject(m_pObject, TRUE, TRUE);
}

const char* CExtrusionTask::GetName()
{
    switch (m_params.type) {
    case -1: return LoadName(IDS_UNDO_DELETE_SHADOW);
    case 0:
    case 3: return LoadName(IDS_UNDO_EXTRUSION);
    default: return LoadName(IDS_UNDO_SHADOW);
    }
}
