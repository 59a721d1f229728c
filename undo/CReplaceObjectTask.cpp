/*
 * Replaces an object, or with kind 5 the whole selection, by a deletion followed by a creation.
 * The constructor reads all it needs from the old object first, since its container, offset and
 * neighbour are lost once it is deleted. Do then adds what the sub-tasks leave out: the stacking
 * place and, for kind 1, the selection of the clone's source.
 */
#include "undo/CReplaceObjectTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "resources/StringIds.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"

namespace {

constexpr int kSelectionWide = 5;
constexpr int kKeepTopLeft = 4;
constexpr int kCloneToOriginal = 1;

CPoint Centre(CDraw* pObject)
{
    CRect rc;
    pObject->GetRect(&rc);
    return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

} // namespace

CReplaceObjectTask::CReplaceObjectTask(CTavixDoc* pDoc, CDraw* pOld, CDraw* pNew, int kind)
    : CMultiTask(pDoc), m_nKind(kind), m_pNew(pNew)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPoint at;
    if (kind == kSelectionWide) {
        m_pContainer = pPage;
        at = pPage->m_ptSelectionOffset;
    } else {
        m_pContainer = CComplexDraw::AsComplex(pOld->GetParent());
        m_pPredecessor = m_pContainer->GetChildBefore(pOld);
        POINT offset{0, 0};
        m_pContainer->GetChildOffset(&offset, pOld);
        at = offset;
        // Aligns the centres: offset (100, 100), old centre (20, 10) and new centre (10, 10) give
        // (110, 100). Kind 4 keeps (100, 100).
        if (kind != kKeepTopLeft)
            at += Centre(pOld) - Centre(pNew);
        pPage->SelectObject(pOld, FALSE);
        if (kind == kCloneToOriginal && pOld->IsKindOf(RUNTIME_CLASS(CClone)))
            m_pCloneSource = static_cast<CClone*>(pOld)->GetSource();
    }
    AddAndDo(new CDeleteObjectTask(pDoc, 2));
    AddAndDo(new CCreateObjectTask(pDoc, pNew, at.x, at.y, 0, FALSE,
                                   CCreateObjectTask::kInteractive, m_pContainer));
}

void CReplaceObjectTask::Do(CTavixDoc* pDoc)
{
    CMultiTask::Do(pDoc);
    // The new object is in the container only after the sub-tasks have run, so it can take the old
    // one's place only now.
    m_pContainer->InsertChildAfter(m_pNew, m_pPredecessor);
    if (m_nKind == kCloneToOriginal && m_pCloneSource)
        SelectCloneSource(pDoc);
}

void CReplaceObjectTask::SelectCloneSource(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->EmptyLists();
    POINT at{0, 0};
    pPage->GetChildOffset(&at, m_pCloneSource);
    // The page offset carries the whole position, so the single member sits at (0, 0) within the
    // selection.
    pPage->m_ptSelectionOffset = at;
    const POINT origin{0, 0};
    pSelection->AddOffsetsHead(&origin);
    pSelection->AddChildHead(0, 0, m_pCloneSource);
}

const char* CReplaceObjectTask::GetName()
{
    switch (m_nKind) {
    case 0:
    case 1: return LoadName(IDS_UNDO_CLONE_TO_ORIGINAL);
    case 2: return LoadName(IDS_UNDO_RESHAPE);
    default: return LoadName(IDS_UNDO_CHANGE_OBJECT);
    }
}
