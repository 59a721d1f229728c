// The parts of CPageViewLink that CTavixView answers beyond its own
// operations: the window, the drawn points, the page tabs and the command
// route, as the model asks for them; the command groups answer some of them.
#include "view/CTavixView.h"

#include "view/CViewServices.h"
#include "view/CWndPageTabs.h"
#include "platform/win/CCmdUI.h"
#include "view/commands/CAlignTargetCommands.h"
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/tools/NewText.h"

#include <algorithm>

// Answers model requests either directly from the view's own fields or by handing them to the page
// strip, a command group or the transform dialogs. Each call runs through to its end before
// returning. The snapping and context-bar calls are plain hand-offs to the command group that does
// the work, and the getters copy or expose current view state without changing it.
void CTavixView::InvalidateWindow() { Invalidate(TRUE); }

const POINT* CTavixView::GetDrawPoints(int& nLast, BOOL& bInDevice) const
{
    // The clamp keeps nLast a valid index into m_drawPoints even when the stored count is negative
    // or has reached the capacity. The returned pointer is the view's own array, so its contents
    // change with the view.
    nLast = std::clamp(m_drawPointCount, 0, kDrawPointCapacity - 1);
    bInDevice = m_drawPointsInDevice;
    return m_drawPoints;
}

void CTavixView::SelectPageTab(int number)
{
    // A strip found for this view is told directly; without one the static call is given the view
    // itself.
    if (CWndPageTabs* pTabs = CWndPageTabs::FromView(this))
        pTabs->SetActivePage(number);
    else
        CWndPageTabs::ActivatePage(this, number);
}

void CTavixView::ActivatePageTab(int number) { CWndPageTabs::ActivatePage(this, number); }

// Goes straight into command routing instead of being posted, so a handler has finished when this
// returns. The result, whether anything took the command, is dropped.
void CTavixView::SendViewCommand(UINT nID) { OnCmdMsg(nID, CN_COMMAND, 0); }

void CTavixView::SetCurrentTextSettings(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int size)
{
    Commands<CTextCommands>().SetCurrentTextSettings(bold, italic, underline, font, size);
}

void CTavixView::RefreshTransformDialogs()
{
    CViewServices* app = ViewServices();
    if (!app)
        return;
    for (auto which : {CViewServices::kDlgRotation, CViewServices::kDlgSlant, CViewServices::kDlgReflection,
                       CViewServices::kDlgScaling}) {
        CDlgTransform* dialog = app->MadeTransformDialog(which);
        // A dialog may have been made and then hidden or destroyed, so the window handle is tested
        // before visibility and the rest are skipped.
        if (dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible())
            dialog->Refresh();
    }
}

void CTavixView::UpdateContextBars() { Commands<CPropertyCommands>().UpdateContextBars(); }

void CTavixView::UpdateObjectManager() { Commands<CPropertyCommands>().UpdateObjectManager(); }

void CTavixView::ToggleGridSnap() { Commands<CAlignTargetCommands>().ToggleGridSnap(); }

void CTavixView::ToggleFoldSnap() { Commands<CAlignTargetCommands>().ToggleFoldSnap(); }

void CTavixView::GetCurrentLogFont(LOGFONT* pFont, int* pLanguage, int* pHyphenation) const
{
    // All three pointers must be valid, since the language and hyphenation are written through
    // them without a test.
    BuildNewTextFont(*this, pFont);
    *pLanguage = m_curTextAttrs.defaultLanguage;
    *pHyphenation = m_curTextAttrs.defaultHyphenation;
}
