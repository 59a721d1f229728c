/*
 * Applies, changes and removes deformations of a text block as undoable tasks. Most steps share
 * one frame: EnterText returns to the task's page, restores the recorded selection and yields the
 * block, the task alters it, and LeaveText restores the selection again and refreshes the view and
 * the bars. The block is looked up anew for each run and not held as a pointer. Tasks that add a
 * deformation undo it through RemoveAdded; the one that removes it restores a copy taken
 * beforehand.
 */
#include "undo/CSpesTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CTransfItem.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTBlock.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <utility>

namespace {

// Null, an object of text kind 0 or one of another class gives null, so callers can pass whatever
// the selection holds.
CTTBlock* SpesBlockOf(CDraw* p)
{
    return p && p->GetTextKind() != 0 && p->IsKindOf(RUNTIME_CLASS(CTTBlock)) ? static_cast<CTTBlock*>(p)
                                                                                : nullptr;
}

// The task outlives the call, so it copies the caller's array; a null pointer or a count of 0 or
// less gives an empty list.
std::vector<POINT> SpesCopyPoints(const POINT* points, int count)
{
    if (!points || count <= 0)
        return {};
    return std::vector<POINT>(points, points + count);
}

bool SpesHasDeformRecord(CDraw* pBlock)
{
    POSITION pos = nullptr;
    pBlock->GetFirstTransformPosition(pos);
    while (pos)
        if (pBlock->GetNextTransform(pos)->m_kind == kTransformDeform)
            return true;
    return false;
}

} // namespace

// -- CSpesTask --

CSpesTask::CSpesTask(CTavixDoc* pDoc, int typeCode, const POINT* points, int count)
    : CTaskTmpGroup(pDoc), m_nTypeCode(typeCode), m_points(SpesCopyPoints(points, count))
{
}

const char* CSpesTask::GetName() { return LoadName(IDS_LIST_TEXT_DEFORMATION); }

CTTBlock* CSpesTask::SavedBlock()
{
    for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;)
        if (CTTBlock* pBlock = SpesBlockOf(m_savedSelection.GetNextChild(&pos)))
            return pBlock;
    return nullptr;
}

// A null result means either no page or no text block among the saved members; Do and Undo then
// skip the change but still call LeaveText.
CTTBlock* CSpesTask::EnterText(CTavixDoc* pDoc, BOOL bKeepPoints)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return nullptr;
    if (!bKeepPoints)
        RestoreSelectionPoints(pDoc);
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateWindow();
    return SavedBlock();
}

void CSpesTask::LeaveText(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    if (CPageViewLink* pView = pPage->GetView())
        pView->InvalidateWindow();
    RefreshContextBars(pDoc);
}

void CSpesTask::SetAndApply(CTTBlock* pBlock, const std::vector<POINT>& points) const
{
    // An empty list is passed as null, since data() of an empty vector need not be null.
    pBlock->SetDeformation(m_nTypeCode, points.empty() ? nullptr : points.data());
    pBlock->ApplyDeformation(TRUE);
}

void CSpesTask::RemoveAdded(CTavixDoc* pDoc)
{
    if (CTTBlock* pBlock = EnterText(pDoc, TRUE))
        pBlock->RemoveDeformation();
    LeaveText(pDoc);
}

// -- CDeformeTextTask --

CDeformeTextTask::CDeformeTextTask(CTavixDoc* pDoc, int typeCode, const POINT* points, int count)
    : CSpesTask(pDoc, typeCode, points, count)
{
}

void CDeformeTextTask::Do(CTavixDoc* pDoc)
{
    if (CTTBlock* pBlock = EnterText(pDoc, FALSE))
        SetAndApply(pBlock, m_points);
    LeaveText(pDoc);
}

// -- CDeformeTextTaskModifie --

CDeformeTextTaskModifie::CDeformeTextTaskModifie(CTavixDoc* pDoc, int typeCode, std::vector<POINT> newPoints,
                                                 std::vector<POINT> previousPoints)
    : CSpesTask(pDoc, typeCode, nullptr, 0), m_previous(std::move(previousPoints))
{
    m_points = std::move(newPoints);
}

void CDeformeTextTaskModifie::Replace(CTavixDoc* pDoc, const std::vector<POINT>& points)
{
    if (CTTBlock* pBlock = EnterText(pDoc, FALSE)) {
        // The old deformation goes first, so that the new handles do not act on text already
        // deformed.
        pBlock->RemoveDeformation();
        SetAndApply(pBlock, points);
    }
    LeaveText(pDoc);
}

void CDeformeTextTaskModifie::Do(CTavixDoc* pDoc) { Replace(pDoc, m_points); }

void CDeformeTextTaskModifie::Undo(CTavixDoc* pDoc) { Replace(pDoc, m_previous); }

// -- CDeformeTextTaskSupprime --

CDeformeTextTaskSupprime::CDeformeTextTaskSupprime(CTavixDoc* pDoc, int typeCode, const POINT* points,
                                                   int count)
    : CSpesTask(pDoc, typeCode, points, count)
{
    // The copy has to be taken now, while the text is still deformed, because Do destroys that
    // state. It is taken only when both the record and FindDeformation confirm a deformation;
    // otherwise m_bHadDeformation stays false, and Do and Undo leave the text alone.
    if (CTTBlock* pBlock = EnterText(pDoc, FALSE); pBlock && SpesHasDeformRecord(pBlock)) {
        m_bHadDeformation = pBlock->FindDeformation() != nullptr;
        if (m_bHadDeformation) {
            m_pBefore.reset(static_cast<CTTBlock*>(pBlock->Clone()));
            m_pBefore->SetParent(nullptr);
        }
    }
}

bool CDeformeTextTaskSupprime::HasDeformation(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr;
    if (!pPage)
        return false;
    // This looks at the live selection, not a recorded one, and the first text block found
    // decides, even if a later one is deformed.
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        if (CTTBlock* pBlock = SpesBlockOf(pGroup->GetNextChild(&pos)))
            return pBlock->FindDeformation() && SpesHasDeformRecord(pBlock);
    return false;
}

void CDeformeTextTaskSupprime::Do(CTavixDoc* pDoc)
{
    CTTBlock* pBlock = EnterText(pDoc, FALSE);
    if (pBlock && m_bHadDeformation)
        pBlock->RemoveDeformation();
    LeaveText(pDoc);
}

void CDeformeTextTaskSupprime::Undo(CTavixDoc* pDoc)
{
    CTTBlock* pBlock = EnterText(pDoc, FALSE);
    if (pBlock && m_bHadDeformation && m_pBefore) {
        // The copy answers to the text's present parent, which may have
        // been rebuilt since it was taken.
        m_pBefore->SetParent(pBlock->GetParent());
        // The block object itself stays and is refilled from the copy, so pointers to it hold;
        // m_pBefore is kept for the next undo.
        pBlock->DeleteAllChildren();
        m_pBefore->CopyTo(pBlock);
    }
    LeaveText(pDoc);
}

// -- CSpesTaskCercle --

CSpesTaskCercle::CSpesTaskCercle(CTavixDoc* pDoc, const CircleRecord& r)
    : CSpesTask(pDoc, 32834, nullptr, 0), m_nRadius(r.radius), m_dFirst(r.firstAngle / 100000.0),
      m_dSecond(r.secondAngle / 100000.0), m_nFlags(r.flags & 0xFF), m_nFurther(r.further)
{
}

// The constructor has already turned the angles into radians, so 157080 arrives here as 1.5708.
void CSpesTaskCercle::Do(CTavixDoc* pDoc)
{
    if (CTTBlock* pBlock = EnterText(pDoc, FALSE)) {
        pBlock->SetCircleDeformation(m_nRadius, m_nFlags, m_nFurther, m_dFirst, m_dSecond);
        pBlock->ApplyDeformation(TRUE);
    }
    LeaveText(pDoc);
}

// -- CSpesTaskCourbe --

CSpesTaskCourbe::CSpesTaskCourbe(CTavixDoc* pDoc, const POINT* points, int count)
    : CSpesTask(pDoc, 32833, points, count)
{
    if (!m_points.empty()) {
        // The last point is not a position: an x of 513 splits into a first flag of 1 and a second
        // of 2. An empty list leaves both at 0.
        const int word = m_points.back().x;
        m_nFirst = word & 0xFF;
        m_nSecond = word >> 8;
    }
}

void CSpesTaskCourbe::Do(CTavixDoc* pDoc)
{
    // This task does its own opening because it needs two members of the selection and restores
    // clones as well, neither of which EnterText provides.
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (pPage) {
        RestoreSelectionPoints(pDoc);
        RestoreSelectionAndClones(pDoc, TRUE);
        pPage->GetSelectionGroup()->Refresh();
        if (CPageViewLink* pView = pPage->GetView())
            pView->InvalidateWindow();
        CTTBlock* pBlock = nullptr;
        CDraw* pCurve = nullptr;
        // The first text block and the first other member are taken, in whichever order they come;
        // further members are ignored.
        for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;) {
            CDraw* p = m_savedSelection.GetNextChild(&pos);
            if (CTTBlock* b = SpesBlockOf(p))
                pBlock = pBlock ? pBlock : b;
            else if (!pCurve)
                pCurve = p;
        }
        if (pBlock && pCurve) {
            pBlock->SetCurveDeformation(pCurve, m_nSecond, m_nFirst);
            pBlock->ApplyDeformation(TRUE);
        }
    }
    LeaveText(pDoc);
}
