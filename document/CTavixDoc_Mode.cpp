#include "document/CTavixDoc.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "view/CTavixView.h"

namespace {

// What every mode command ends with: the mode and its bar kind, and the
// view of the current page back to idle. The bars, handles and edits that
// a switch closes come with the mode commands themselves.
BOOL FinishModeSwitch(CTavixDoc* pDoc, int nMode, BOOL bIdle)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CTavixView* pView = pPage ? pPage->GetView() : nullptr;
    if (pView && bIdle)
        pView->SetMouseState(CTavixView::kMouseIdle);
    if (CTavixApp* pApp = GetTavixApp())
        pApp->m_nMode = pApp->m_nBarKind = nMode;
    return TRUE;
}

} // namespace

BOOL CTavixDoc::OnModeSelection(UINT) { return FinishModeSwitch(this, 0, TRUE); }

BOOL CTavixDoc::OnModeGraphicText(UINT) { return FinishModeSwitch(this, 17, TRUE); }

BOOL CTavixDoc::OnModeTextBlock(UINT) { return FinishModeSwitch(this, 9, FALSE); }

BOOL CTavixDoc::OnModeDrawing(UINT) { return FinishModeSwitch(this, 2, TRUE); }

BOOL CTavixDoc::OnModeReshape(UINT) { return FinishModeSwitch(this, 4, TRUE); }

void CTavixDoc::SetTextEditMode(int nMode)
{
    if (CTavixApp* pApp = GetTavixApp())
        pApp->m_nMode = nMode;
}
