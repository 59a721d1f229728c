#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"

namespace {

// What every mode command ends with: the mode and its bar kind, and the
// view of the current page back to idle. The bars, handles and edits that
// a switch closes come with the mode commands themselves.
BOOL FinishModeSwitch(CTavixDoc* pDoc, EditMode nMode, BOOL bIdle, UINT nCode)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    const EditMode oldMode = AppEditMode();
    // A task going back to its mode abandons a shape being drawn; any other
    // switch ends the view's edits (and builds a waiting polyline or curve).
    if (pView && nCode != 1)
        pView->EndCurrentEdits(oldMode, FALSE);
    else if (pView && oldMode == EditMode::Drawing && pPage->m_nConstructionKind != -1)
        pView->CancelShapeDrawing();
    if (pView && bIdle)
        pView->SetMouseState(CPageViewLink::kMouseIdle);
    AppState().SetEditMode(nMode, TRUE);
    return TRUE;
}

} // namespace

BOOL CTavixDoc::OnModeSelection(UINT nCode) { return FinishModeSwitch(this, EditMode::Selection, TRUE, nCode); }

BOOL CTavixDoc::OnModeGraphicText(UINT nCode) { return FinishModeSwitch(this, EditMode::GraphicText, TRUE, nCode); }

BOOL CTavixDoc::OnModeTextBlock(UINT nCode) { return FinishModeSwitch(this, EditMode::TextBlock, FALSE, nCode); }

BOOL CTavixDoc::OnModeDrawing(UINT nCode) { return FinishModeSwitch(this, EditMode::Drawing, TRUE, nCode); }

// The command itself (not a task going back to the mode) starts editing
// the nodes of a reshapeable selection at once.
BOOL CTavixDoc::OnModeReshape(UINT nCode)
{
    FinishModeSwitch(this, EditMode::Reshape, TRUE, nCode);
    CPageViewLink* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
    if (pView && nCode != 1)
        pView->StartReshapeOnSelection();
    return TRUE;
}

void CTavixDoc::SetTextEditMode(EditMode nMode)
{
    AppState().SetEditMode(nMode, FALSE);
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
        CPageViewLink* pView = m_pCurrentPage ? m_pCurrentPage->GetView() : nullptr;
        if (pView && AppStateInstalled())
            pView->EndCurrentEdits(AppEditMode(), FALSE);
        m_nTool = entry.tool;
        return;
    }
}
