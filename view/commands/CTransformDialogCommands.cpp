/*
 * Opens the transformation dialogs and keeps their menu items in step with them. The four modeless
 * ones share two helpers, one that shows a dialog and one that sets its check mark, and the
 * handlers only choose which dialog is meant. Nothing about an open dialog is stored here: its
 * state is read afresh from the application at each update. Removing transformations works
 * differently, with a modal dialog built on the stack for one selected object.
 */
#include "view/commands/CTransformDialogCommands.h"

#include "view/CViewServices.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgSupprTransf.h"
#include "view/dialogs/CDlgTransform.h"

BEGIN_MESSAGE_MAP(CTransformDialogCommands, CViewCommands)
    ON_COMMAND(ID_ROTATE, OnRotationDialog)
    ON_COMMAND(ID_SLANT, OnSlantDialog)
    ON_COMMAND(ID_SCALE, OnScalingDialog)
    ON_COMMAND(ID_MIRROR, OnMirrorDialog)
    ON_COMMAND(ID_REMOVE_TRANSFORMS, OnRemoveTransforms)
    ON_UPDATE_COMMAND_UI(ID_ROTATE, OnUpdateRotationDialog)
    ON_UPDATE_COMMAND_UI(ID_SLANT, OnUpdateSlantDialog)
    ON_UPDATE_COMMAND_UI(ID_SCALE, OnUpdateScalingDialog)
    ON_UPDATE_COMMAND_UI(ID_MIRROR, OnUpdateMirrorDialog)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_TRANSFORMS, OnUpdateRemoveTransforms)
END_MESSAGE_MAP()

namespace {

// Gives null when there are no application services, so callers must test the result.
CDlgTransform* Dialog(CViewServices::TransformDialog which)
{
    CViewServices* app = ViewServices();
    return app ? app->GetTransformDialog(which) : nullptr;
}

// Opening changes nothing in the document: only an apply marks it modified.
void ShowDialog(CViewServices::TransformDialog which)
{
    if (CDlgTransform* dialog = Dialog(which))
        dialog->ShowForSelection();
}

void CheckWhileOpen(CCmdUI* pCmdUI, CViewServices::TransformDialog which)
{
    CViewServices* app = ViewServices();
    // Both a missing dialog and one whose window no longer exists count as closed, so the object
    // may outlive its window without leaving the item checked.
    const CDlgTransform* dialog = app ? app->MadeTransformDialog(which) : nullptr;
    pCmdUI->SetCheck(dialog && dialog->GetSafeHwnd() ? 1 : 0);
}

} // namespace

void CTransformDialogCommands::OnRotationDialog() { ShowDialog(CViewServices::kDlgRotation); }
void CTransformDialogCommands::OnSlantDialog() { ShowDialog(CViewServices::kDlgSlant); }
void CTransformDialogCommands::OnScalingDialog() { ShowDialog(CViewServices::kDlgScaling); }
void CTransformDialogCommands::OnMirrorDialog() { ShowDialog(CViewServices::kDlgReflection); }

void CTransformDialogCommands::OnUpdateRotationDialog(CCmdUI* pCmdUI)
{
    CheckWhileOpen(pCmdUI, CViewServices::kDlgRotation);
}
void CTransformDialogCommands::OnUpdateSlantDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CViewServices::kDlgSlant); }
void CTransformDialogCommands::OnUpdateScalingDialog(CCmdUI* pCmdUI) { CheckWhileOpen(pCmdUI, CViewServices::kDlgScaling); }
void CTransformDialogCommands::OnUpdateMirrorDialog(CCmdUI* pCmdUI)
{
    CheckWhileOpen(pCmdUI, CViewServices::kDlgReflection);
}

void CTransformDialogCommands::OnRemoveTransforms()
{
    // A context menu can reach here before the update rule ran.
    CDraw* single = m_view.GetSingleSelection();
    if (!single)
        return;
    CDlgSupprTransf dlg(&m_view);
    // The object and view are set before DoModal, which returns only when the dialog has closed.
    dlg.m_pObject = single;
    dlg.m_pView = &m_view;
    dlg.DoModal();
}

void CTransformDialogCommands::OnUpdateRemoveTransforms(CCmdUI* pCmdUI)
{
    // The page is tested first because the selection group is reached through it. Exactly one
    // child enables the item: 0 or 2 selected objects leave it disabled.
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->GetSelectionGroup()->GetChildCount() == 1);
}
