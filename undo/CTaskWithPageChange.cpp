/*
 * Records the edit mode, page number and text-editing state when a task is built, and returns to
 * them before the task acts. GoToTaskPage ends any text editing, restores the mode, turns to the
 * page and last sets the mouse state. The free functions work on the document's current page or on
 * one object; the selection tasks call them to clear the selection, refresh the bars and reflow
 * text. View work is skipped where the page has no view.
 */
#include "undo/CTaskWithPageChange.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "text/CTextRect.h"
#include "document/CPageViewLink.h"

CPageViewLink* CurrentPageView(CTavixDoc* pDoc)
{
    return pDoc && pDoc->m_pCurrentPage ? pDoc->m_pCurrentPage->GetView() : nullptr;
}

CTaskWithPageChange::CTaskWithPageChange(CTavixDoc* pDoc)
{
    m_mode = AppEditMode();
    // A view without any mouse state (or no view at all) counts as idle
    // rather than failing the command that builds the task.
    CPageViewLink* pView = CurrentPageView(pDoc);
    // Any other mouse state is not recorded: m_nMouseState then keeps its initial value.
    if (pView && pView->HasMouseState() &&
        pView->GetMouseState() == CPageViewLink::kMouseEditingText)
        m_nMouseState = CPageViewLink::kMouseEditingText;
    m_nPage = pDoc ? pDoc->GetPageNumber(pDoc->m_pCurrentPage) : -1;
}

void CTaskWithPageChange::SwitchToRecordedMode(CTavixDoc* pDoc, CPageViewLink* pView)
{
    if (m_mode == AppEditMode())
        return;
    switch (m_mode) {
    case EditMode::Selection:
    case EditMode::FreeDeformation: // a task never returns into free deformation
        pDoc->OnModeSelection(1);
        break;
    case EditMode::Drawing:
        pDoc->OnModeDrawing(1);
        break;
    case EditMode::Reshape:
        pDoc->OnModeReshape(1);
        break;
    case EditMode::Zoom:
        pDoc->EnterZoomMode(0);
        break;
    case EditMode::TextBlock:
        pDoc->OnModeTextBlock(1);
        break;
    case EditMode::GraphicText:
        pDoc->OnModeGraphicText(1);
        if (pView)
            pView->EndTextEditing();
        break;
    default: // crop and the others stay as they are
        break;
    }
}

CPage* CTaskWithPageChange::GoToTaskPage(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = CurrentPageView(pDoc);
    if (pView)
        pView->EndTextEditing();
    SwitchToRecordedMode(pDoc, pView);
    // A page being printed is not left. Otherwise the tab takes the page number, while GetPage and
    // GoToPage take an index one lower: page 3 is index 2.
    if (!pPage || !pPage->m_bPrinting) {
        if (pView)
            pView->SelectPageTab(m_nPage);
        else if (CPage* pTarget = pDoc->GetPage(m_nPage - 1); pTarget && pTarget != pPage)
            pDoc->GoToPage(m_nPage - 1);
    }
    if (pView)
        pView->SetMouseState(m_nMouseState);
    // Read again, since the switch above may have changed the current page; pPage still holds the
    // former one.
    return pDoc->m_pCurrentPage;
}

void DeselectAllOnCurrentPage(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    if (!pPage->m_bPrinting) {
        pPage->Deselect(0, 0, TRUE);
        CPageViewLink* pView = pPage->GetView();
        std::unique_ptr<CDC> pDC = pView ? pView->CreateClientDC() : nullptr;
        // Drawing the XOR feedback once more takes it off the screen, in the
        // handles it was drawn with: those of the selection mode only there.
        const int handlesMode = AppEditMode() == EditMode::Selection ? 1 : 0;
        // Must precede EmptyLists, because the feedback is drawn from the group's members.
        if (pDC)
            pGroup->DrawMembersFeedback(pPage->m_ptSelectionOffset.x, pPage->m_ptSelectionOffset.y,
                                        pDC.get(), pView->GetZoom(), pView->GetScrollOrigin().x,
                                        pView->GetScrollOrigin().y, handlesMode);
    }
    // Runs while printing too: the lists are emptied even when the screen steps are skipped.
    pGroup->EmptyLists();
}

void RepaintViewAndMarkModified(CTavixDoc* pDoc)
{
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->InvalidateWindow();
    pDoc->SetModifiedFlag();
}

void RefreshContextBars(CTavixDoc* pDoc)
{
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->UpdateContextBars();
        pView->RefreshTransformDialogs();
    }
}

void ReflowTextAround(CDraw* pObject)
{
    // A text rectangle lays out its own block again whatever its wrap mode; another object reflows
    // texts only when its wrap mode is not 0.
    if (pObject->IsTextRect() && pObject->IsKindOf(RUNTIME_CLASS(CTextRect))) {
        if (CNewBlock* pBlock = static_cast<CTextRect*>(pObject)->GetBlock())
            pBlock->ReflowAll();
    } else if (pObject->GetWrapMode() != 0) {
        pObject->ReflowWrappedTexts();
    }
}
