// The "Transformations" sub-menu: the four modeless dialogs, each kept by
// the application, and the list of an object's transformations.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "view/dialogs/CDlgSupprTransf.h"
#include "view/dialogs/CDlgTransform.h"
#include "platform/win/CCmdUI.h"

namespace {

CDlgTransform* Dialog(CTavixApp::TransformDialog which)
{
    CTavixApp* app = GetTavixApp();
    return app ? app->GetTransformDialog(which) : nullptr;
}

// Without an application or a dialog nothing is shown and the document is not marked as modified.
void ShowDialog(CTavixView* view, CTavixApp::TransformDialog which)
{
    CDlgTransform* dialog = Dialog(which);
    if (!dialog)
        return;
    dialog->ShowForSelection();
    if (CTavixDoc* doc = view->GetTavixDocument())
        doc->SetModifiedFlag(TRUE);
}

void CheckWhileOpen(CCmdUI* pCmdUI, CTavixApp::TransformDialog which)
{
    CTavixApp* app = GetTavixApp();
    // Reads the application's slot directly instead of calling GetTransformDialog, so the
    // enumerator serves as the index and must match the slot's position. An empty slot simply
    // means unchecked.
    const CDlgTransform* dialog = app ? app->m_transformDialogs[size_t(which)].get() : nullptr;
    // A window that exists but is hidden still counts as open here, whereas
    // RefreshTransformDialogs also requires it to be visible.
    pCmdUI->SetCheck(dialog && dialog->GetSafeHwnd() ? 1 : 0);
}

} // namespace

// Each command must name the same enumerator as its update handler below, or the check mark would
// follow another dialog.
void CTavixView::OnRotationDialog() { ShowDialog(this, CTavixApp::kDlgRotation); }
void CTavixView::OnSlantDialog() { ShowDialog(this, CTavixApp::kDlgSlant); }
void CTavixView::OnScalingDialog() { ShowDialog(this, CTavixApp::kDlgScaling); }
void CTavixView::OnMirrorDialog() { ShowDialog(this, CTavixApp::kDlgReflection); }

void CTavixView::OnUpdateRotationDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CTavixApp::kDlgRotation); }
void CTavixView::OnUpdateSlantDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CTavixApp::kDlgSlant); }
void CTavixView::OnUpdateScalingDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CTavixApp::kDlgScaling); }
void CTavixView::OnUpdateMirrorDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CTavixApp::kDlgReflection); }

// Brings the visible dialogs up to date; slots that are empty, have no window or are hidden are
// passed over.
void CTavixView::RefreshTransformDialogs()
{
    CTavixApp* app = GetTavixApp();
    if (!app)
        return;
    for (auto& dialog : app->m_transformDialogs) {
        if (dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible())
            dialog->Refresh();
    }
}

void CTavixView::OnRemoveTransforms()
{
    // A context menu can reach here before the update rule ran.
    CDraw* single = GetSingleSelection();
    if (!single)
        return;
    CDlgSupprTransf dlg(this);
    // The dialog works on this object through the view, so both pointers must be set before
    // DoModal. Its result is ignored, as nothing remains to be done here afterwards.
    dlg.m_pObject = single;
    dlg.m_pView = this;
    dlg.DoModal();
}

void CTavixView::OnUpdateRemoveTransforms(CCmdUI* pCmdUI)
{
    // Enabled for exactly one selected object; two or more disable it just as none does.
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetSelectionGroup()->GetChildCount() == 1);
}
