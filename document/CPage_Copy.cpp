// The page's own copy: its objects (clones made again on their copied
// sources, whole text chains sharing one copied story), format, guide lines,
// edit zones and label layout; and the page's other slots the view calls.
#include "document/CPage.h"

#include "document/CGuideLine.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "drawing/Geometry.h"
#include "pictures/CBackBmp.h"
#include "text/CTextRect.h"
#include "undo/CCloneTask.h"
#include "undo/CTaskStack.h"

#include <unordered_map>
#include <vector>

// Makes a full copy of a page in passes that depend on each other. The objects come first, with
// clones standing in as this page's own pointers. Then each copied source makes new clones that
// take over those places, and clones left without a source drop out. View state, format, guides
// and edit zones follow. CopyObject chooses how one object is copied, and CopyFormatTo passes the
// format through SetFormatFields and ApplyGrid. The remaining methods reset the view's editing
// state, queue a task that clones the selection, and pass line intersection on.
CDraw* CPage::Clone()
{
    auto* pCopy = new CPage;
    CopyTo(pCopy);
    // The master page's editable zones show this page's texts while it is
    // copied; a page outside the document's list has none.
    if (m_pDocument && m_pDocument->m_pMasterPage) {
        int index = 0;
        for (POSITION pos = m_pDocument->m_pages.GetHeadPosition(); pos; ++index) {
            if (m_pDocument->m_pages.GetNext(pos) == this) {
                m_pDocument->m_pMasterPage->SelectPageText(index);
                break;
            }
        }
    }
    // Walked from the back and put at the front: the stacking order stays.
    // Clones go in as they are for now; their sources' copies make them
    // again below.
    std::vector<CDraw*> oldClones;
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        if (!r.pChild)
            continue;
        CDraw* pObject = r.pChild;
        if (pObject->IsClone()) {
            // The copy holds this page's own clone for now. The pointer is kept so the last pass
            // can tell which clones were replaced and which must go.
            oldClones.push_back(pObject);
        } else {
            pObject = CopyObject(pObject);
            if (!pObject)
                continue;
            pObject->SetParent(pCopy);
            // The copied source is linked to the old clones for the moment. The second pass reads
            // these links to learn which clones to make again.
            if (r.pChild->HasClones(FALSE)) {
                POSITION c = nullptr;
                r.pChild->GetFirstClonePosition(c);
                for (int i = r.pChild->GetCloneCount(); i > 0 && c; --i)
                    pObject->AddClone(r.pChild->GetNextClone(c));
            }
        }
        const POINT untransformed = r.untransformed, current = r.current;
        pCopy->AddUntransformedOffsetHead(&untransformed);
        pCopy->AddOffsetHead(&current);
        pCopy->AddChildHead(untransformed.x, untransformed.y, pObject);
    }
    // Runs over this page's frames, not the copy's, and only after the loop above, so frames of
    // one chain are all copied before the pending story is cleared.
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CTextRect* pFrame = AsTextFrame(m_records.GetNext(pos).pChild))
            pFrame->ClearPendingStory();

    // Each copied source makes its clones again in their places.
    std::unordered_map<CDraw*, POSITION> places;
    for (POSITION pos = pCopy->m_records.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        if (CDraw* pChild = pCopy->m_records.GetNext(pos).pChild)
            places.emplace(pChild, here);
    }
    for (POSITION pos = pCopy->m_records.GetTailPosition(); pos;) {
        CDraw* pSource = pCopy->m_records.GetPrev(pos).pChild;
        if (!pSource || pSource->IsClone() || pSource->GetCloneCount() <= 0)
            continue;
        // The links are listed first because the loop below removes and adds clones on the same
        // source while it goes through them.
        std::vector<CClone*> clones;
        POSITION c = nullptr;
        pSource->GetFirstClonePosition(c);
        for (int i = pSource->GetCloneCount(); i > 0 && c; --i)
            clones.push_back(pSource->GetNextClone(c));
        for (CClone* pOld : clones) {
            pSource->RemoveClone(pOld);
            const auto place = places.find(pOld);
            if (place == places.end())
                continue; // not on this page: the copy keeps no link to it
            auto* pNew = static_cast<CClone*>(pOld->Clone());
            pNew->SetSource(pSource);
            pNew->SetParent(pCopy);
            // Only the child pointer of the record changes, so the new clone keeps the old one's
            // offsets and its place in the stacking order.
            pCopy->Record(place->second).pChild = pNew;
            // Erasing the old pointer marks it as replaced. Whatever old clone is still in the map
            // afterwards found no source and is removed from the copy.
            places.erase(place);
            places.emplace(pNew, nullptr);
            pSource->AddClone(pNew);
        }
    }
    // A clone whose source is missing from the copy is left out; it still
    // belongs to this page.
    for (CDraw* pOld : oldClones)
        if (places.count(pOld))
            pCopy->RemoveChild(pOld, 0);

    pCopy->SetViewState(GetViewState());
    CopyFormatTo(pCopy, m_bHasBackground);

    // The copy gets guide objects of its own: a page deletes its guides when a paper layout is
    // applied, so two pages must not share them.
    for (POSITION pos = GetFirstHorzGuidePosition(); pos;) {
        const CGuideLine* g = GetNextHorzGuide(pos);
        pCopy->AddGuideLine(new CGuideLine(g->m_nOrientation, g->m_nPosition));
    }
    for (POSITION pos = GetFirstVertGuidePosition(); pos;) {
        const CGuideLine* g = GetNextVertGuide(pos);
        pCopy->AddGuideLine(new CGuideLine(g->m_nOrientation, g->m_nPosition));
    }
    for (POSITION pos = GetFirstEditZonePosition(); pos;) {
        const CPrefEdZone* z = GetNextEditZone(pos);
        auto* pZone = new CPrefEdZone;
        pZone->Set(z->m_position.x, z->m_position.y, z->m_size.cx, z->m_size.cy);
        pZone->m_nState = z->m_nState;
        pCopy->AddEditZone(pZone);
    }

    return pCopy;
}

// Returns null when the copy fails, and Clone then skips the object. A text frame goes through
// Duplicate only if this page holds its whole chain; other objects, and frames of a partial chain,
// use Clone.
CDraw* CPage::CopyObject(CDraw* pObject)
{
    CTextRect* pFrame = AsTextFrame(pObject);
    return pFrame && HoldsWholeTextChain(pFrame) ? pFrame->Duplicate() : pObject->Clone();
}

void CPage::CopyFormatTo(CPage* pCopy, bool bBackground) const
{
    PageFormatFields format;
    format.setup = GetPageSetup();
    format.workSize = m_workSize;
    format.origin = m_ptPosition;
    format.name = m_szName;
    format.showBackground = m_bShowBackground;
    // The cloned background passes to pCopy, since SetFormatFields stores the pointer itself.
    // Without bBackground the copy is marked as having none.
    if (bBackground && m_pBackground)
        format.pBackground = static_cast<CBackBmp*>(m_pBackground->Clone());
    format.paperRef = m_strPaperRef;
    format.paperName = m_strPaperName;
    format.paperPicture = m_strPaperPicture;
    format.paperPrefix = m_strPaperRange;
    pCopy->SetFormatFields(format);

    CPoint step, origin;
    CSize size;
    int optionA = 0, optionB = 0, columns = 0, rows = 0, gridId = -1;
    GetGridSettings(step, size, origin, optionA, optionB, columns, rows, gridId);
    // Flag 2 takes the values as they lie, with no swap for orientation, and without flag 1 the
    // objects stay put. This must follow SetFormatFields, because ApplyGrid may refit the
    // background using the new page size and orientation.
    pCopy->ApplyGrid(step.x, step.y, size.cx, size.cy, origin.x, origin.y, optionA, optionB, columns,
                     rows, gridId, 2);
    pCopy->m_grid.m_nOptionB = m_grid.m_nOptionB;
    pCopy->m_nPaperKind = m_nPaperKind;
    pCopy->m_pDocument = m_pDocument;
}

// Text editing ends before the selection is emptied, and the mouse state is reset last. Without a
// view only the selection is cleared.
void CPage::RefreshView()
{
    CPageViewLink* pView = GetView();
    if (pView)
        pView->EndTextEditing();
    Deselect(0, 0, TRUE);
    GetSelectionGroup()->EmptyLists();
    if (pView)
        pView->SetMouseState(CPageViewLink::kMouseIdle);
}

void CPage::CloneSelectionAt(int x, int y)
{
    CTmpGroup* pGroup = GetSelectionGroup();
    CPageViewLink* pView = GetView();
    if (pGroup->GetChildCount() == 0 || !pView || !m_pDocument)
        return;
    CPoint at;
    DeviceToDocPoint(at, x, y, pView->GetZoom());
    at += pView->GetScrollOrigin();
    CRect rc;
    pGroup->GetRect(&rc);
    // The shift that brings the selection's top left corner to the clicked point. With the click
    // at 5000, rc.left 1000 and a selection offset of 500, the corner lies at 1500 and dx is 3500.
    const int dx = at.x - rc.left - m_ptSelectionOffset.x, dy = at.y - rc.top - m_ptSelectionOffset.y;
    m_pDocument->m_taskStack.AddTask(new CCloneTask(m_pDocument, dx, dy));
}

int CPage::IntersectLines(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, POINT* pt)
{
    // The leading :: is needed: without it the name would find this method again and the call
    // would never end.
    return ::IntersectLines(x1, y1, x2, y2, x3, y3, x4, y4, pt);
}
