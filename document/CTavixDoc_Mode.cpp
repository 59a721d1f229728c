#include "document/CTavixDoc.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "view/CTavixView.h"

namespace {

// What every mode command ends with: the mode and its bar kind, and the
// view of the current page back to idle. The bars, handles and edits that
// a switch closes come with the mode commands themselves.
BOOL FinishModeSwitch(CTavixDoc* pDoc, int nMode, BOOL bIdle, UINT nCode)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTavixView* pView = pPage ? pPage->GetView() : nullptr;
    CTavixApp* pApp = GetTavixApp();
    const int oldMode = pApp ? pApp->m_nMode : 0;
    // A task going back to its mode abandons a shape being drawn; any other
    // switch ends the view's edits (and builds a waiting polyline or curve).
    if (pView && nCode != 1)
        pView->EndCurrentEdits(oldMode, FALSE);
    else if (pView && oldMode == 2 && pPage->m_nConstructionKind != -1)
        pView->CancelShapeDrawing();
    if (pView && bIdle)
        pView->SetMouseState(CTavixView::kMouseIdle);
    if (pApp)
        pApp->m_nMode = pApp->m_nBarKind = nMode;
    return TRUE;
}

} // namespace

BOOL CTavixDoc::OnModeSelection(UINT nCode) { return FinishModeSwitch(this, 0, TRUE, nCode); }

BOOL CTavixDoc::OnModeGraphicText(UINT nCode) { return FinishModeSwitch(this, 17, TRUE, nCode); }

BOOL CTavixDoc::OnModeTextBlock(UINT nCode) { return FinishModeSwitch(this, 9, FALSE, nCode); }

BOOL CTavixDoc::OnModeDrawing(UINT nCode) { return FinishModeSwitch(this, 2, TRUE, nCode); }

// The command itself (not a task going back to the mode) starts editing
// the nodes of a reshapeable selection at once.
BOOL CTavixDoc::OnModeReshape(UINT nCode)
{
    FinishModeSwitch(this, 4, TRUE, nCode);
    CTavixView* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
    if (pView && nCode != 1)
        pView->StartReshapeOnSelection();
    return TRUE;
}

void CTavixDoc::SetTextEditMode(int nMode)
{
    if (CTavixApp* pApp = GetTavixApp())
        pApp->m_nMode = nMode;
}

void CTavixDoc::OnDrawTool(UINT nID)
{
    static constexpr struct {
        UINT id;
        int tool;
    } kTools[] = {{51197, 0}, {51198, 1}, {51200, 2}, {51201, 3}, {51199, 4}, {51207, 5},
                  {51277, 6}, {51278, 7}, {51208, 8}, {51209, 9}, {51210, 10}, {51279, 11}};
    for (const auto& entry : kTools) {
        if (entry.id != nID)
            continue;
        CTavixView* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
        if (pView)
            if (const CTavixApp* pApp = GetTavixApp())
                pView->EndCurrentEdits(pApp->m_nMode, FALSE);
        m_nTool = entry.tool;
        return;
    }
}
