#include "view/dialogs/CDlgTransform.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "view/CTavixView.h"
#include "undo/TransformRequest.h"
#include "view/commands/CTransformDialogCommands.h"

IMPLEMENT_DYNAMIC(CDlgTransform, COwnDialog)

// The lower part that every transformation template shares: the centre
// group with the reference point and the three buttons.
void AddTransformDialogFooter(CDialogTemplate& t, QBoxLayout* column, LPCTSTR centreTitle)
{
    auto* centre = t.GroupBox(CDlgTransform::IDC_CENTRE_GROUP, centreTitle);
    auto* inner = new QHBoxLayout(centre);
    CWndWidget* point = t.Custom(CDlgTransform::IDC_REFPOINT, "WndRefPt", "");
    point->setFixedSize(t.DialogUnits(40, 32));
    inner->addWidget(point);
    column->addWidget(centre);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(CDlgTransform::IDC_APPLY, "&Appliquer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(CDlgTransform::IDC_CLOSE, "&Fermer"));
    buttons->addWidget(t.Button(CDlgTransform::IDC_REMOVE, "&Supprimer"));
    column->addLayout(buttons);
    t.SetLayout(column);
}

BEGIN_MESSAGE_MAP(CDlgTransform, COwnDialog)
    ON_COMMAND(IDC_CLOSE, OnClose)
    ON_COMMAND(IDC_REMOVE, OnRemoveTransforms)
END_MESSAGE_MAP()

CDlgTransform::CDlgTransform(UINT nIDTemplate) : COwnDialog(nIDTemplate, nullptr) {}

CPoint CDlgTransform::CentreFromReference(const CRect& frame, int point)
{
    const int column = point % 3, row = point / 3;
    const int x = column == 0 ? frame.left : column == 1 ? (frame.left + frame.right) / 2 : frame.right;
    const int y = row == 0 ? frame.top : row == 1 ? (frame.top + frame.bottom) / 2 : frame.bottom;
    return CPoint(x, y);
}

CTmpGroup* CDlgTransform::Selection(CTavixView* view)
{
    return view && view->m_pCurrentPage ? view->m_pCurrentPage->GetSelectionGroup() : nullptr;
}

void CDlgTransform::ShowForSelection()
{
    if (!GetSafeHwnd())
        Create(m_nIDTemplate, AfxGetMainWnd());
    Refresh();
    ShowWindow(SW_SHOW);
}

BOOL CDlgTransform::OnInitDialog()
{
    COwnDialog::OnInitDialog();
    m_bActive = 0;
    m_refPoint.m_nSelected = 4;
    m_refPoint.SubclassDlgItem(IDC_REFPOINT, this);
    return TRUE;
}

void CDlgTransform::Refresh()
{
    CTmpGroup* group = Selection(GetActiveTavixView());
    if (!group || group->GetChildCount() == 0)
        return;
    group->GetRect(&m_box);
    m_bActive = 1;
}

void CDlgTransform::EnableApply()
{
    CTmpGroup* group = Selection(GetActiveTavixView());
    const int bit = HandleBit();
    const BOOL enable = group && group->GetChildCount() > 0 && (bit == 0 || (group->GetHandleMask() & bit));
    for (int id : {IDC_APPLY, IDC_REMOVE}) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
    }
}

void CDlgTransform::ApplyTransform(double p1, int kind, double p2, int secondKind)
{
    CTavixView* view = GetActiveTavixView();
    CTmpGroup* group = Selection(view);
    if (!group || group->GetChildCount() == 0 || group->IsClone())
        return;
    if (HandleBit() != 0 && !(group->GetHandleMask() & HandleBit()))
        return;
    view->PushMouseState();
    view->EndTextEditing();
    CRect frame;
    group->GetRect(&frame);
    const CPoint centre = CentreFromReference(frame, m_refPoint.m_nSelected);
    TransformRequest r;
    r.value1 = p1;
    r.kind = kind;
    r.value2 = p2;
    r.secondKind = secondKind;
    r.centreX = centre.x;
    r.centreY = centre.y;
    r.firstColor[0] = -1; // no colour gradient without copies
    view->ApplyTransformator(r);
    // The dialog takes the selection anew, back at its neutral values.
    Refresh();
    view->UpdateNow();
    view->PopMouseState();
}

void CDlgTransform::OnCancel()
{
    m_bActive = 0;
    DestroyWindow();
}

void CDlgTransform::OnClose() { OnCancel(); }

void CDlgTransform::OnRemoveTransforms()
{
    CTavixView* view = GetActiveTavixView();
    if (!view || !view->GetSingleSelection())
        return;
    EnableWindow(FALSE);
    view->Commands<CTransformDialogCommands>().OnRemoveTransforms();
    EnableWindow(TRUE);
}
