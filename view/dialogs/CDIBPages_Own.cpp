// The pages with controls of their own numbering: the magnifier and the
// glass tiles with their refraction index, and the embroidery family.
#include "view/dialogs/CDIBPages.h"

#include "platform/win/CDataExchange.h"
#include "platform/win/CSliderCtrl.h"

#include <algorithm>

// --- Magnifier ---------------------------------------------------------------

CDIBLoupe::CDIBLoupe(CWnd* p) : CDIBPropertyPage(IDD_DIB_LOUPE, p)
{
    // Kind and marker are set directly, without slider triples, because this page sets its sliders
    // through its own ids in DoDataExchange.
    m_effect.m_nType = 26;
    m_nMarkerStyle = 1;
}

void CDIBLoupe::DoDataExchange(CDataExchange* pDX)
{
    DdxSlider(pDX, IDC_RADIUS_SLIDER, m_nRadius);
    DdxSlider(pDX, IDC_REFR_SLIDER, m_nRefraction);
    DdxSlider(pDX, IDC_DISTANCE_SLIDER, m_nDistance);
    // The edits' values arrive through their change notifications.
    if (!pDX->m_bSaveAndValidate) {
        // Done only when values go out to the controls. When saving, writing the spins would
        // change the edits in the middle of reading.
        SetSpin(IDC_RADIUS_SPIN, m_nRadius);
        SetSpin(IDC_DISTANCE_SPIN, m_nDistance);
    }
}

void CDIBLoupe::SetUp()
{
    // Filling the spins and edits raises change notices. The flag makes OnControl ignore them, so
    // no refresh starts while the page is half prepared.
    m_bBusy = TRUE;
    m_radius.SubclassDlgItem(IDC_RADIUS, this);
    m_distance.SubclassDlgItem(IDC_DISTANCE, this);
    SetUpSpin(IDC_RADIUS_SPIN, 1, 100, m_nRadius);
    SetUpSpin(IDC_DISTANCE_SPIN, 0, 100, m_nDistance);
    SetDlgItemText(IDC_REFR_EDIT, RefractionText(m_nRefraction));
    m_bBusy = FALSE;
}

void CDIBLoupe::FillEffect(SEffet& effect)
{
    // Brings the slider positions into the members before they are copied to the record handed
    // out.
    UpdateData(TRUE);
    effect = m_effect;
    effect.m_nParam3 = DWORD(m_nRadius);
    effect.m_nParam4 = DWORD(m_nDistance);
    effect.m_nParam5 = DWORD(m_nRefraction);
}

bool CDIBLoupe::OnControl(int id, int code)
{
    if (code == EN_CHANGE && (id == IDC_RADIUS || id == IDC_DISTANCE)) {
        CEditInt& edit = id == IDC_RADIUS ? m_radius : m_distance;
        if (m_bBusy || !edit.m_hWnd)
            return true;
        (id == IDC_RADIUS ? m_nRadius : m_nDistance) = edit.GetValue();
        // UpdateData(FALSE) moves the slider to the typed value and also sets the spins, which can
        // change the edits again. Without the flag that would lead back into this branch.
        m_bBusy = TRUE;
        UpdateData(FALSE);
        m_bBusy = FALSE;
        Refresh();
        return true;
    }
    // The refraction is taken when the edit loses focus and not at each keystroke, so a half-typed
    // number is not used.
    if (code == EN_KILLFOCUS && id == IDC_REFR_EDIT) {
        OnRefractionEdited(m_nRefraction);
        return true;
    }
    return CDIBPropertyPage::OnControl(id, code);
}

bool CDIBLoupe::OnSlider(int id, int)
{
    if (id == IDC_REFR_SLIDER) {
        OnRefractionReleased(m_nRefraction);
        return true;
    }
    if (id != IDC_RADIUS_SLIDER && id != IDC_DISTANCE_SLIDER)
        return false;
    // The position argument is not needed, as the exchange reads all the sliders at once. The
    // spins are then set from the members it filled.
    UpdateData(TRUE);
    Refresh();
    SetSpin(IDC_RADIUS_SPIN, m_nRadius);
    SetSpin(IDC_DISTANCE_SPIN, m_nDistance);
    return true;
}

// --- Glass tiles -------------------------------------------------------------

CDIBCarreaux::CDIBCarreaux(CWnd* p) : CDIBPropertyPage(IDD_DIB_CARREAUX, p) { m_effect.m_nType = 28; }

void CDIBCarreaux::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT_X, m_nCountX);
    DDX_Text(pDX, IDC_COUNT_Y, m_nCountY);
    DDX_Check(pDX, IDC_OWN_CHECK, m_bOverlap);
    DdxSlider(pDX, IDC_REFR_SLIDER, m_nRefraction);
}

void CDIBCarreaux::SetUp()
{
    m_bBusy = TRUE;
    SetUpSpin(IDC_SPIN_X, 1, 200, m_nCountX);
    SetUpSpin(IDC_SPIN_Y, 1, 200, m_nCountY);
    // The edit shows formatted text and not the raw whole number, so it is filled here and not
    // through DoDataExchange.
    SetDlgItemText(IDC_REFR_EDIT, RefractionText(m_nRefraction));
    m_bBusy = FALSE;
}

void CDIBCarreaux::FillEffect(SEffet& effect)
{
    // Loads the counts, the overlap box and the refraction first, so the record gets what the
    // controls show now.
    UpdateData(TRUE);
    effect = m_effect;
    effect.m_nParam3 = DWORD(m_nCountX);
    effect.m_nParam4 = DWORD(m_nCountY);
    effect.m_nParam5 = DWORD(m_nRefraction);
    effect.m_nParam1 = DWORD(m_bOverlap);
}

bool CDIBCarreaux::OnControl(int id, int code)
{
    if (code == BN_CLICKED && id == IDC_OWN_CHECK) {
        UpdateData(TRUE);
        Refresh();
        return true;
    }
    if (code == EN_KILLFOCUS && id == IDC_REFR_EDIT) {
        OnRefractionEdited(m_nRefraction);
        return true;
    }
    return CDIBPropertyPage::OnControl(id, code);
}

bool CDIBCarreaux::OnSlider(int id, int)
{
    if (id != IDC_REFR_SLIDER)
        return false;
    OnRefractionReleased(m_nRefraction);
    return true;
}

bool CDIBCarreaux::OnSpin(int id)
{
    if (id != IDC_SPIN_X && id != IDC_SPIN_Y)
        return false;
    // A spin changes the number in its edit, so the exchange is needed to bring the new count into
    // the member.
    UpdateData(TRUE);
    Refresh();
    return true;
}

// --- Embroidery --------------------------------------------------------------

CDIBTrame::CDIBTrame(CWnd* p) : CDIBPropertyPage(IDD_DIB_TRAME, p) { m_effect.m_nType = 39; }

void CDIBTrame::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_COUNT_X, m_nCountX);
    DDX_Text(pDX, IDC_COUNT_Y, m_nCountY);
    DDX_Radio(pDX, IDC_OPTION1, m_nStyle);
    DDX_Check(pDX, IDC_HEXAGONS, m_bHexagons);
    DDX_Check(pDX, IDC_UNIFORM, m_bUniform);
    // The threshold is only written here. Its new values arrive through OnControl and OnSlider.
    if (!pDX->m_bSaveAndValidate)
        SetSpin(IDC_THRESHOLD_SPIN, m_nThreshold);
}

void CDIBTrame::SetUp()
{
    m_bBusy = TRUE;
    m_threshold.SubclassDlgItem(IDC_THRESHOLD, this);
    SetUpSpin(IDC_SPIN_X, 10, 1000, 100);
    // The record keeps the vertical count in one byte.
    SetUpSpin(IDC_SPIN_Y, 10, 255, 100);
    SetUpSpin(IDC_THRESHOLD_SPIN, 0, 255, m_nThreshold);
    SetSliderRange(IDC_THRESHOLD_SLIDER, 0, 255, m_nThreshold);
    // The spins were set to a fixed 100, so the edits are now given the counts the members really
    // hold.
    SetDlgItemInt(IDC_COUNT_X, m_nCountX);
    SetDlgItemInt(IDC_COUNT_Y, m_nCountY);
    m_bBusy = FALSE;
    const bool embroidery = m_nStyle == 0;
    Show({IDC_THRESHOLD_SLIDER, IDC_THRESHOLD, IDC_THRESHOLD_SPIN, IDC_LABEL1}, embroidery);
    Show({IDC_HEXAGONS, IDC_UNIFORM}, !embroidery);
    // Comes last, so that option and count changes have no effect until everything above is in
    // place.
    m_bInitialised = TRUE;
}

void CDIBTrame::FillEffect(SEffet& effect)
{
    UpdateData(TRUE);
    const DWORD y = std::min<UINT>(m_nCountY, 255);
    // Packs both counts into 32 bits, the vertical one in the top byte. Counts of 100 and 100 give
    // 0x64000064. A vertical count of 300 is cut to 255 beforehand, since larger values would lose
    // their upper bits in the shift.
    m_effect.m_nParam3 = DWORD(m_nCountX & 0xffffff) + (y << 24);
    // Two flags in one field: hexagons add 1 and uniform adds 2, so the starting values 0 and 1
    // give 2.
    m_effect.m_nParam4 = DWORD(m_bHexagons + 2 * m_bUniform);
    // Styles 0 to 3 become kinds 39 to 42, and the clamp keeps an index of -1 from giving kind 38.
    m_effect.m_nType = 39 + std::clamp(m_nStyle, 0, 3);
    // Must follow the flags, because style 0 uses the same field for its threshold, 127 at the
    // start.
    if (m_nStyle == 0)
        m_effect.m_nParam4 = DWORD(m_nThreshold);
    // The packed values were written to the page's own record, so it matches the copy given out.
    effect = m_effect;
}

void CDIBTrame::OnOptionChanged()
{
    if (!m_bInitialised)
        return;
    // Reads the new style first, as it decides which set of controls is shown.
    UpdateData(TRUE);
    const bool embroidery = m_nStyle == 0;
    Show({IDC_THRESHOLD_SLIDER, IDC_THRESHOLD, IDC_THRESHOLD_SPIN, IDC_LABEL1}, embroidery);
    Show({IDC_HEXAGONS, IDC_UNIFORM}, !embroidery);
    Refresh();
}

bool CDIBTrame::OnControl(int id, int code)
{
    if ((code == BN_CLICKED && (id == IDC_HEXAGONS || id == IDC_UNIFORM)) ||
        (code == EN_CHANGE && (id == IDC_COUNT_X || id == IDC_COUNT_Y))) {
        // Nothing is stored here; the boxes and counts are read by the exchange in FillEffect.
        if (m_bInitialised && !m_bBusy)
            Refresh();
        return true;
    }
    if (code == EN_CHANGE && id == IDC_THRESHOLD) {
        if (m_bBusy || !m_threshold.m_hWnd)
            return true;
        // The member is updated before the exchange, which writes the threshold back to the spin.
        // The flag then stops the resulting notice from entering this branch again.
        m_nThreshold = m_threshold.GetValue();
        m_bBusy = TRUE;
        UpdateData(FALSE);
        m_bBusy = FALSE;
        Refresh();
        return true;
    }
    return CDIBPropertyPage::OnControl(id, code);
}

bool CDIBTrame::OnSlider(int id, int pos)
{
    if (id != IDC_THRESHOLD_SLIDER)
        return false;
    // Uses the position passed in, since DoDataExchange does not read this slider.
    m_nThreshold = pos;
    Refresh();
    SetSpin(IDC_THRESHOLD_SPIN, pos);
    return true;
}
