// The view's click selection on the current page, and what the previous and
// the new selection are told so that the frame's bars follow.
#include "document/CTavixDoc.h"

#include "document/CPage.h"

#include <memory>

namespace {

// The previous selection: its single member, or a copy of the group when
// several objects are selected.
struct Previous {
    CDraw* pObject = nullptr;
    std::unique_ptr<CTmpGroup> group;

    explicit Previous(CTmpGroup* pSelection)
    {
        if (pSelection->GetChildCount() == 1) {
            pObject = pSelection->GetSingleMember();
        } else if (pSelection->GetChildCount() > 1) {
            group = std::make_unique<CTmpGroup>();
            group->CopyFrom(pSelection, FALSE);
            pObject = group.get();
        }
    }
    // Tells it that it is no longer selected. A group is deselected; the
    // objects still selected are marked again.
    void Leave(CTmpGroup* pSelection)
    {
        if (!pObject)
            return;
        if (!group) {
            pObject->UpdateUI(FALSE);
            return;
        }
        group->Deselect(0, 0, TRUE);
        if (pSelection->GetChildCount() > 0)
            pSelection->Select(1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    }
};

} // namespace

int CTavixDoc::SelectObjectAt(int x, int y, double zoom, int xOrigin, int yOrigin, int mode,
                              BOOL bTextByRect)
{
    CPage* pPage = m_pCurrentPage;
    if (!pPage)
        return 0;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    Previous previous(pSelection);
    CDraw* pNow = pPage->SelectAt(x, y, zoom, xOrigin, yOrigin, mode, bTextByRect);
    if (!pNow) {
        previous.Leave(pSelection);
        return 0;
    }
    if (pNow == previous.pObject)
        return 2;
    previous.Leave(pSelection);
    pNow->UpdateUI(TRUE);
    return 1;
}

int CTavixDoc::SelectObject(CDraw* pObject)
{
    CPage* pPage = m_pCurrentPage;
    if (!pPage || !pObject)
        return 0;
    CDraw* pPrevious = pPage->GetSelectionGroup()->GetSingleMember();
    pPage->SelectObject(pObject, FALSE);
    if (pPrevious == pObject)
        return 2;
    if (pPrevious)
        pPrevious->UpdateUI(FALSE);
    pObject->UpdateUI(TRUE);
    return 1;
}
