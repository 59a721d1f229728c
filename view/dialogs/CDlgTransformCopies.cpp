/*
 * Registers the panel's layout, binds the controls when the window is created, and forwards edits
 * of the count and offsets to the parent as WM_CONTROLCHANGED; the parent can then read the values
 * through the getters. m_bInitialised gates that message: it is 0 while the code itself writes to
 * the fields. The eyedropper is a small mode built on mouse capture: OnPipette takes the capture,
 * OnMouseMove previews the colour under the cursor, and OnLButtonUp keeps that colour and ends the
 * mode.
 */
#include "view/dialogs/CDlgTransformCopies.h"

#include "platform/afx/Utf8Text.h"
#include "view/dialogs/color/CDlgColor.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/DialogIds.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgTransformCopies, CDialog)

BEGIN_MESSAGE_MAP(CDlgTransformCopies, CDialog)
    ON_EN_CHANGE(IDC_COUNT, OnValueChange)
    ON_EN_CHANGE(IDC_OFFSET_H, OnValueChange)
    ON_EN_CHANGE(IDC_OFFSET_V, OnValueChange)
    ON_BN_CLICKED(ID_PIPETTE, OnPipette)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kNoGradientGrey = 0x808080;

// The initialiser runs the registration during static initialisation, so no separate set-up call
// is needed before the panel is constructed.
const bool copiesPanelRegistered = CDialogTemplate::Register(IDD_TRANSFORM_COPIES, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    auto* count = new QHBoxLayout;
    count->addWidget(t.Static(IDC_STATIC, "&Nombre :"));
    QLineEdit* countField = t.Edit(CDlgTransformCopies::IDC_COUNT, ES_RIGHT | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(countField, 30, 12);
    count->addWidget(countField);
    // UDS_AUTOBUDDY pairs a spin with the control created just before it, so this call has to
    // follow the count field; UDS_SETBUDDYINT makes the spin write its whole number there.
    count->addWidget(t.UpDown(CDlgTransformCopies::IDC_COUNT_SPIN,
                              UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT));
    count->addStretch();
    column->addLayout(count);

    auto* offsets = t.GroupBox(IDC_STATIC, Utf8("Décalage"));
    auto* grid = new QGridLayout(offsets);
    const struct {
        LPCTSTR label;
        int edit, spin, unit;
    } rows[] = {{"&Horizontal :", CDlgTransformCopies::IDC_OFFSET_H, CDlgTransformCopies::IDC_SPIN_H,
                 CDlgTransformCopies::IDC_UNIT_H},
                {"&Vertical :", CDlgTransformCopies::IDC_OFFSET_V, CDlgTransformCopies::IDC_SPIN_V,
                 CDlgTransformCopies::IDC_UNIT_V}};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(t.Static(IDC_STATIC, rows[i].label), i, 0);
        QLineEdit* field = t.Edit(rows[i].edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(field, 36, 12);
        grid->addWidget(field, i, 1);
        // No UDS_SETBUDDYINT here: the offsets move in steps of 0.1, which an integer text could
        // not show.
        grid->addWidget(t.UpDown(rows[i].spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), i, 2);
        grid->addWidget(t.Static(rows[i].unit, ""), i, 3);
    }
    column->addWidget(offsets);

    // The samples open the colour dialog on a double click.
    SetClassStyle("WndColorLtSample", CS_DBLCLKS);
    auto* gradient = t.GroupBox(CDlgTransformCopies::IDC_GRADIENT, Utf8("Dégradé de couleurs"));
    auto* colours = new QHBoxLayout(gradient);
    colours->addWidget(t.Static(CDlgTransformCopies::IDC_FROM_LABEL, "De :"));
    CWndWidget* from = t.Custom(CDlgTransformCopies::IDC_FROM, "WndColorLtSample", "", 0);
    from->setFixedSize(t.DialogUnits(20, 12));
    colours->addWidget(from);
    colours->addWidget(t.Static(CDlgTransformCopies::IDC_TO_LABEL, Utf8("À :")));
    CWndWidget* to = t.Custom(CDlgTransformCopies::IDC_TO, "WndColorLtSample", "", 0);
    to->setFixedSize(t.DialogUnits(20, 12));
    colours->addWidget(to);
    // Starts disabled; EnableGradient switches it together with the samples.
    QCheckBox* pipette = t.CheckBox(ID_PIPETTE, "", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED);
    pipette->setToolTip("Pipette");
    colours->addWidget(pipette);
    colours->addStretch();
    column->addWidget(gradient);
    t.SetLayout(column);
});

} // namespace

CDlgTransformCopies::CDlgTransformCopies(CWnd* pOwner) : CDialog(IDD_TRANSFORM_COPIES, pOwner) {}

void CDlgTransformCopies::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // DDX_Check works on an int, so the flag passes through a local in both directions: saving
    // ends in m_bPipette, loading sets the box from it.
    int pipette = m_bPipette;
    DDX_Check(pDX, ID_PIPETTE, pipette);
    m_bPipette = pipette;
}

BOOL CDlgTransformCopies::OnInitDialog()
{
    // Held at 0 until the end, so that the start values written below do not reach the parent as
    // if the user had typed them.
    m_bInitialised = 0;
    CDialog::OnInitDialog();
    m_editCount.SubclassDlgItem(IDC_COUNT, this);
    m_editCount.SetRange(0, kMaxCopies);
    m_spinCount.SubclassDlgItem(IDC_COUNT_SPIN, this);
    m_spinCount.SetBuddy(&m_editCount);
    m_spinCount.SetRange32(0, kMaxCopies);
    m_spinCount.SetPos(0);
    m_editCount.SetValue(0);
    const struct {
        CEditFloat& field;
        int edit;
        CSpinCtrlFloat& spin;
        int spinId;
    } offsets[] = {{m_editOffsetH, IDC_OFFSET_H, m_spinOffsetH, IDC_SPIN_H},
                   {m_editOffsetV, IDC_OFFSET_V, m_spinOffsetV, IDC_SPIN_V}};
    for (const auto& o : offsets) {
        o.field.SubclassDlgItem(o.edit, this);
        o.spin.SubclassDlgItem(o.spinId, this);
        o.field.m_nDecimals = 2;
        o.spin.SetBuddy(&o.field);
        o.spin.SetRange(-1000.0, 1000.0);
        o.spin.SetStep(0.1);
        o.field.SetValue(0.0);
    }
    m_sampleFrom.SubclassDlgItem(IDC_FROM, this);
    m_sampleTo.SubclassDlgItem(IDC_TO, this);
    m_btnPipette.SubclassDlgItem(ID_PIPETTE, this);
    ShowPipetteBitmap(m_btnPipette);
    EnableGradient(FALSE, 0);
    m_bInitialised = 1;
    return TRUE;
}

void CDlgTransformCopies::Reset()
{
    m_bInitialised = 0;
    // The mode has to end here, or the mouse would stay captured after the box is cleared.
    if (m_bPipette)
        EndPipette();
    if (GetSafeHwnd()) {
        m_editCount.SetValue(0);
        m_editOffsetH.SetValue(0.0);
        m_editOffsetV.SetValue(0.0);
        CheckDlgButton(ID_PIPETTE, 0);
    }
    m_bPipette = FALSE;
    m_bInitialised = 1;
}

int CDlgTransformCopies::GetCount()
{
    if (!m_editCount.GetSafeHwnd())
        return 0;
    const int typed = m_editCount.GetValue();
    // A typed 1500 becomes 1000 and the field is rewritten; a count already in range leaves the
    // text, and so the caret, alone.
    const int count = std::clamp(typed, 0, kMaxCopies);
    if (count != typed) {
        // Shown as it will be used, without a new notification.
        const int initialised = m_bInitialised;
        // The earlier value is put back afterwards rather than 1, so a call made while messages
        // are already held off does not switch them on.
        m_bInitialised = 0;
        m_editCount.SetValue(count);
        m_bInitialised = initialised;
    }
    return count;
}

void CDlgTransformCopies::EnableGradient(BOOL bEnable, COLORREF color)
{
    m_bGradient = bEnable;
    // The cast gives the list a single element type, which the deduced initializer list requires.
    for (int id : {IDC_GRADIENT, IDC_FROM_LABEL, IDC_TO_LABEL, IDC_FROM, IDC_TO, int(ID_PIPETTE)}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(bEnable);
    }
    for (CWndColorLtSample* sample : {&m_sampleFrom, &m_sampleTo}) {
        // Both samples get the same colour, so a gradient starts out flat until the eyedropper
        // changes its end. A later call overwrites a picked end colour too.
        sample->m_color = bEnable ? color : kNoGradientGrey;
        if (sample->GetSafeHwnd())
            sample->Invalidate(TRUE);
    }
}

void CDlgTransformCopies::OnValueChange()
{
    if (!m_bInitialised)
        return;
    // SendMessage returns only after the parent has handled the change, so its work runs inside
    // the edit's own notification.
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_CONTROLCHANGED, 0, 0);
}

void CDlgTransformCopies::ShowEndColor(COLORREF color)
{
    m_sampleTo.m_color = color;
    if (m_sampleTo.GetSafeHwnd()) {
        m_sampleTo.Invalidate(TRUE);
        // Paints at once instead of waiting for the queue to empty, so the sample keeps up with
        // the moving mouse.
        m_sampleTo.UpdateWindow();
    }
}

void CDlgTransformCopies::EndPipette()
{
    m_bPipette = FALSE;
    // Setting the check from code raises no BN_CLICKED, so OnPipette is not entered again and the
    // end colour shown last stays.
    CheckDlgButton(ID_PIPETTE, 0);
    ReleaseCapture();
    SetCursor(nullptr);
}

void CDlgTransformCopies::OnPipette()
{
    // Runs DoDataExchange, which brings the new state of the box into m_bPipette before it is
    // tested.
    UpdateData(TRUE);
    if (m_bPipette) {
        // Without the capture, moves outside the panel would go to other windows and no colour
        // could be taken there.
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
        m_savedColor = m_sampleTo.m_color;
    } else {
        // Turned off before a click: the eyedropper is cancelled.
        ReleaseCapture();
        SetCursor(nullptr);
        ShowEndColor(m_savedColor);
    }
}

void CDlgTransformCopies::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPipette)
        ShowEndColor(PaletteColorUnderCursor());
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgTransformCopies::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bPipette) {
        // Read once more at the release, so a click without any mouse move before it still takes
        // the colour under the cursor.
        ShowEndColor(PaletteColorUnderCursor());
        EndPipette();
    }
    CDialog::OnLButtonUp(nFlags, point);
}
