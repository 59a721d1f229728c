/*
 * Keeps the controls of one effect page in step with its m_effect record and asks the parent sheet
 * for a new preview after a change. A control message reaches a handler that stores what it must
 * and calls Refresh; the sheet calls back FillEffect, which reads the controls and hands over the
 * record. Writes made by the code itself would raise the same messages, so the scroll, spin and
 * edit handlers return early while m_bBusy is set.
 */
#include "view/dialogs/CDIBPropertyPage.h"

#include "widgets/ControlMessages.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/UiNumbers.h"
#include "view/dialogs/CDIBSheet.h"
#include "view/dialogs/FramePlacement.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDIBPropertyPage, CDialog)
    ON_MESSAGE(WM_HSCROLL, OnScrollMessage)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChangedMessage)
    ON_MESSAGE(WM_VSCROLL, OnSpinMessage)
END_MESSAGE_MAP()

CDIBPropertyPage::CDIBPropertyPage(UINT nIDTemplate, CWnd* pSheet) : CDialog(nIDTemplate, pSheet) {}

void CDIBPropertyPage::FillEffect(SEffet& effect)
{
    UpdateData(TRUE);
    effect = m_effect;
}

void CDIBPropertyPage::OnOptionChanged() { Refresh(); }

void CDIBPropertyPage::SetCentre(int x, int y)
{
    m_effect.m_nParam9 = DWORD(x);
    m_effect.m_nParam10 = DWORD(y);
}

BOOL CDIBPropertyPage::OnInitDialog()
{
    // Subclassing comes before CDialog::OnInitDialog because its first data exchange may use
    // helpers such as DdxColor, which return at once while their control has no window. A template
    // may lack some of these ids, hence the GetDlgItem tests.
    for (int i = 0; i < 3; ++i)
        if (!m_edits[i].m_hWnd && GetDlgItem(IDC_EDIT1 + i))
            m_edits[i].SubclassDlgItem(IDC_EDIT1 + i, this);
    if (GetDlgItem(IDC_PICKER)) {
        if (m_picker == kDirection)
            m_orientation.SubclassDlgItem(IDC_PICKER, this);
        else if (m_picker == kLight)
            m_lux.SubclassDlgItem(IDC_PICKER, this);
    }
    // Each spin shows its value in the edit before it.
    static constexpr int buddies[][2] = {{IDC_SPIN1, IDC_EDIT1}, {IDC_SPIN1 + 1, IDC_EDIT1 + 1},
                                         {IDC_SPIN1 + 2, IDC_EDIT1 + 2}, {2693, 2692}, {2506, 2694},
                                         {449, 194}, {450, 201}, {1606, 1603}, {1605, 1604}, {2690, 2689},
                                         {2699, 2698}};
    // Buddies must be set before InitSliders: SetSpin writes the number into whatever GetBuddy
    // returns.
    for (const auto& [spin, edit] : buddies)
        if (auto* control = static_cast<CSpinButtonCtrl*>(GetDlgItem(spin)))
            control->SetBuddy(GetDlgItem(edit));
    const int colorIds[2] = {IDC_COLOR1, IDC_COLOR2};
    for (int i = 0; i < 2; ++i)
        if (GetDlgItem(colorIds[i]))
            m_colors[i].SubclassDlgItem(colorIds[i], this);
    // The first exchange writes to the controls; without the flag, an EN_CHANGE it causes would be
    // taken for typing and reach OnEditChanged.
    m_bBusy = TRUE;
    CDialog::OnInitDialog();
    m_bBusy = FALSE;
    if (!m_sliders.empty())
        InitSliders(m_sliders);
    SetUp();
    return TRUE;
}

void CDIBPropertyPage::InitSliders(const std::vector<SliderInit>& sliders)
{
    m_bBusy = TRUE;
    int i = 0;
    for (const SliderInit& s : sliders) {
        SetSliderRange(IDC_SLIDER1 + i, s.min, s.max, s.initial);
        // Stored here because the slider is moved under m_bBusy, so no handler would record the
        // value.
        SliderField(i) = DWORD(s.initial);
        if (i < 3) {
            SetUpSpin(IDC_SPIN1 + i, s.min, s.max, s.initial);
            CString label;
            if (GetDlgItem(IDC_LABEL1 + i)) {
                GetDlgItemText(IDC_LABEL1 + i, label);
                const int paren = label.Find('(');
                // Cuts an old range together with the space before it. "Taille (0-5)" has its
                // bracket at 7, so Left(6) gives "Taille", and limits of 1 and 20 make it "Taille
                // (1-20)". The max covers a label that starts with the bracket.
                if (paren >= 0)
                    label = label.Left(std::max(0, paren - 1));
                CString text;
                text.Format("%s (%d-%d)", (LPCTSTR)label, s.min, s.max);
                SetDlgItemText(IDC_LABEL1 + i, text);
            }
        }
        ++i;
    }
    m_bBusy = FALSE;
}

BOOL CDIBPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(DWORD(wParam));
    const int code = HIWORD(DWORD(wParam));
    // Return and Escape in a page belong to the effects dialog.
    if (id == IDOK || id == IDCANCEL) {
        ForwardToDialog(GetParent(), id);
        return TRUE;
    }
    if (OnControl(id, code))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

bool CDIBPropertyPage::OnControl(int id, int code)
{
    if (code == BN_CLICKED && ((id >= IDC_OPTION1 && id <= IDC_OPTION6) || id == IDC_CHECK1 || id == IDC_CHECK2)) {
        OnOptionChanged();
        return true;
    }
    if (code == EN_CHANGE && id >= IDC_EDIT1 && id <= IDC_EDIT3) {
        // The difference is the index shared by edits, sliders and fields: edit 2679 gives 1,
        // hence slider 2510 and m_nParam4.
        OnEditChanged(id - IDC_EDIT1);
        return true;
    }
    return false;
}

bool CDIBPropertyPage::OnSlider(int id, int)
{
    if (id < IDC_SLIDER1 || id > IDC_SLIDER5)
        return false;
    OnSliderReleased(id);
    return true;
}

void CDIBPropertyPage::OnPickerChanged(WPARAM, LPARAM)
{
    UpdateData(TRUE);
    Refresh();
}

LRESULT CDIBPropertyPage::OnScrollMessage(WPARAM wParam, LPARAM lParam)
{
    CWnd* slider = CWnd::FromHandle(HWND(lParam));
    if (m_bBusy || !slider)
        return 0;
    OnSlider(slider->GetDlgCtrlID(), HIWORD(DWORD(wParam)));
    return 0;
}

LRESULT CDIBPropertyPage::OnSpinMessage(WPARAM wParam, LPARAM lParam)
{
    // One step of an arrow; the release that follows repeats the position.
    CWnd* spin = CWnd::FromHandle(HWND(lParam));
    if (!m_bBusy && spin && LOWORD(DWORD(wParam)) == SB_THUMBPOSITION)
        OnSpin(spin->GetDlgCtrlID());
    return 0;
}

LRESULT CDIBPropertyPage::OnControlChangedMessage(WPARAM wParam, LPARAM lParam)
{
    OnPickerChanged(wParam, lParam);
    return 1;
}

// The id must lie between IDC_SLIDER1 and IDC_SLIDER5. Slider 2511 gives index 2, so its position
// goes to m_nParam5 and then to spin 2677.
void CDIBPropertyPage::OnSliderReleased(int id)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id));
    if (!slider)
        return;
    const int index = id - IDC_SLIDER1;
    SliderField(index) = DWORD(slider->GetPos());
    Refresh();
    if (index < 3)
        SetSpin(IDC_SPIN1 + index, slider->GetPos());
}

void CDIBPropertyPage::OnEditChanged(int index)
{
    // The flag breaks the loop in which slider, spin and edit would keep updating one another.
    if (m_bBusy || !m_edits[index].m_hWnd)
        return;
    const int value = m_edits[index].GetValue();
    SliderField(index) = DWORD(value);
    SetSlider(IDC_SLIDER1 + index, value);
    Refresh();
}

void CDIBPropertyPage::Refresh()
{
    if (auto* sheet = dynamic_cast<CDIBSheet*>(GetParent()))
        sheet->UpdatePreview();
}

DWORD& CDIBPropertyPage::SliderField(int index)
{
    // The result refers into m_effect, so assigning to it changes the record. The index is
    // clamped: a sixth slider would share m_nParam7 with the fifth.
    DWORD* fields[5] = {&m_effect.m_nParam3, &m_effect.m_nParam4, &m_effect.m_nParam5, &m_effect.m_nParam6,
                        &m_effect.m_nParam7};
    return *fields[std::clamp(index, 0, 4)];
}

void CDIBPropertyPage::SetSpin(int id, int pos)
{
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id));
    if (!spin)
        return;
    // The former flag is put back, not cleared: InitSliders has already set it, and clearing it
    // here would let the rest of its loop trigger handlers.
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    spin->SetPos(pos);
    // The buddy shows the position, as the spin's own arrows make it do.
    if (CWnd* buddy = spin->GetBuddy()) {
        CString text;
        text.Format("%d", spin->GetPos());
        buddy->SetWindowText(text);
    }
    m_bBusy = busy;
}

void CDIBPropertyPage::SetUpSpin(int id, int min, int max, int pos)
{
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id))) {
        // The range goes first, because a position is limited by the range in force when it is
        // set.
        spin->SetRange32(min, max);
        SetSpin(id, pos);
    }
}

void CDIBPropertyPage::SetSlider(int id, int pos)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id));
    if (!slider)
        return;
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    slider->SetPos(pos);
    m_bBusy = busy;
}

void CDIBPropertyPage::SetSliderRange(int id, int min, int max, int pos)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id));
    if (!slider)
        return;
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    slider->SetRange(min, max, FALSE);
    slider->SetPos(pos);
    m_bBusy = busy;
}

void CDIBPropertyPage::Show(std::initializer_list<int> ids, bool shown)
{
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CDIBPropertyPage::DdxColor(CDataExchange* pDX, int id, DWORD& field)
{
    CButtonColor2& button = m_colors[id == IDC_COLOR1 ? 0 : 1];
    if (!button.m_hWnd)
        return;
    if (pDX->m_bSaveAndValidate) {
        field = button.m_color;
    } else {
        button.m_color = COLORREF(field);
        button.Invalidate();
    }
}

void CDIBPropertyPage::DdxSlider(CDataExchange* pDX, int id, int& value)
{
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(id));
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->GetPos();
    else
        SetSlider(id, value);
}

void CDIBPropertyPage::DdxDirectionIndex(CDataExchange* pDX, DWORD& field)
{
    if (!m_orientation.m_hWnd)
        return;
    if (pDX->m_bSaveAndValidate) {
        // The division drops any remainder: 135 degrees is stored as 3, but 100 is stored as 2 and
        // comes back as 90. On the way in, modulo 8 keeps the index on the circle, 10 becoming 2.
        field = DWORD(m_orientation.m_nDirection / 45);
    } else {
        m_orientation.m_nDirection = int(field % 8) * 45;
        m_orientation.Invalidate();
    }
}

void CDIBPropertyPage::DdxDirectionAngle(CDataExchange* pDX, DWORD& field)
{
    if (!m_orientation.m_hWnd)
        return;
    if (pDX->m_bSaveAndValidate) {
        // The record has hundredths, the control whole degrees: 4550 shows as 45 and is read back
        // as 4500, while 36000 wraps to 0.
        field = DWORD(m_orientation.m_nDirection * 100);
    } else {
        m_orientation.m_nDirection = int(field / 100) % 360;
        m_orientation.Invalidate();
    }
}

void CDIBPropertyPage::DdxRadio(CDataExchange* pDX, int id, DWORD& field)
{
    int value = int(field);
    DDX_Radio(pDX, id, value);
    // DDX_Radio gives -1 when no button is checked; cast directly, that would become 4294967295,
    // so 0 is stored.
    if (pDX->m_bSaveAndValidate)
        field = DWORD(std::max(value, 0));
}

void CDIBPropertyPage::DdxCheck(CDataExchange* pDX, int id, DWORD& field)
{
    int value = int(field);
    DDX_Check(pDX, id, value);
    if (pDX->m_bSaveAndValidate)
        field = DWORD(value);
}

CString CDIBPropertyPage::RefractionText(int value) const
{
    // Linear between the limits: with 1.0 and 2.0, a slider at 33 gives 1.33.
    return FormatUiNumber("%.2f", m_dRefrMin + (m_dRefrMax - m_dRefrMin) * value / 100.0);
}

int CDIBPropertyPage::RefractionValue(double index) const
{
    // An index outside the range would give the engine a value it was never
    // meant for (and a negative one wraps when read unsigned).
    index = std::clamp(index, m_dRefrMin, m_dRefrMax);
    // Adding 0.5 rounds to the nearest step, so 1.33 gives 33 even if the product falls just short
    // of it. m_dRefrMax must be greater than m_dRefrMin for both the clamp and the division.
    return int((index - m_dRefrMin) * 100.0 / (m_dRefrMax - m_dRefrMin) + 0.5);
}

void CDIBPropertyPage::OnRefractionReleased(int& value)
{
    // Because value is a reference, an exchange that fills the same member makes the text below
    // show the new position.
    UpdateData(TRUE);
    m_bBusy = TRUE;
    SetDlgItemText(IDC_REFR_EDIT, RefractionText(value));
    m_bBusy = FALSE;
    Refresh();
}

void CDIBPropertyPage::OnRefractionEdited(int& value)
{
    CString text;
    GetDlgItemText(IDC_REFR_EDIT, text);
    // Starts from the current value, so if the scan stores nothing, the old index stands.
    double index = m_dRefrMin + (m_dRefrMax - m_dRefrMin) * value / 100.0;
    ScanUiDouble(text, &index);
    value = RefractionValue(index);
    m_bBusy = TRUE;
    UpdateData(FALSE);
    // The text is rewritten from the stored step: with limits 1.0 and 2.0, a typed 2.7 is clamped,
    // stored as 100 and shown as 2.00.
    SetDlgItemText(IDC_REFR_EDIT, RefractionText(value));
    m_bBusy = FALSE;
    Refresh();
}
