/*
 * Edits the spacing of a graphic text and shows the result in the view while the dialog is still
 * open. The caller gives the block's values with SetValues before opening; OnInitDialog puts them
 * in the controls, and from then on a change in an edit goes through OnValueChange into the
 * members and through ApplyPreview to the view. m_bInitialised gates this path, so that the
 * dialog's own writes to the edits apply nothing. Lengths are held in the user's unit and
 * converted back when they are applied; the final exchange only checks ranges.
 */
#include "view/dialogs/CDlgTextProperties.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "text/story/CParAttr.h"
#include "view/CTavixView.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace {

const bool registeredTextProperties = CDialogTemplate::Register(IDD_TEXT_PROPERTIES, [](CDialogTemplate& t) {
    using D = CDlgTextProperties;
    t.SetCaption(Utf8("Propriétés du texte"));
    auto* grid = new QGridLayout;
    const struct {
        int caption;
        const char* text;
        int edit, spin, unit;
        const char* unitText;
    } rows[] = {{IDC_STATIC, "Espac. &caract. :", D::IDC_CHARACTER, D::IDC_SPIN_CHARACTER, D::IDC_CHARACTER_PERCENT,
                 "(%)"},
                {D::IDC_LINE_CAPTION, "Inter&lignage :", D::IDC_LINE, D::IDC_SPIN_LINE, D::IDC_LINE_PERCENT, "(%)"},
                {D::IDC_TAB_CAPTION, "&Tabulation :", D::IDC_TAB, D::IDC_SPIN_TAB, D::IDC_TAB_UNIT, "mm"},
                {D::IDC_PARAGRAPH_CAPTION, "Espac. &paragraphe :", D::IDC_PARAGRAPH, D::IDC_SPIN_PARAGRAPH,
                 D::IDC_PARAGRAPH_UNIT, "mm"}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(t.Static(row.caption, Utf8(row.text)), r, 0);
        QLineEdit* field = t.Edit(row.edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
        t.SetSizeDU(field, 40, 12);
        grid->addWidget(field, r, 1);
        // The first two rows hold whole percentages, so their spins write an integer into the
        // buddy edit. The tab and paragraph rows hold decimals and go without UDS_SETBUDDYINT. The
        // test relies on the order of the rows above.
        grid->addWidget(t.UpDown(row.spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | (r < 2 ? UDS_SETBUDDYINT : 0)), r, 2);
        grid->addWidget(t.Static(row.unit, row.unitText), r++, 3);
    }
    auto* buttons = t.OkCancelRow();
    buttons->insertWidget(1, t.Button(D::IDC_DEFAULT, Utf8("&Défaut")));
    // r is 4 here, the first row below the fields.
    grid->addLayout(buttons, r, 0, 1, 4);
    t.SetLayout(grid);
});

} // namespace

IMPLEMENT_DYNAMIC(CDlgTextProperties, CDialog)

BEGIN_MESSAGE_MAP(CDlgTextProperties, CDialog)
    ON_EN_CHANGE(CDlgTextProperties::IDC_CHARACTER, OnValueChange)
    ON_EN_CHANGE(CDlgTextProperties::IDC_LINE, OnValueChange)
    ON_EN_CHANGE(CDlgTextProperties::IDC_TAB, OnValueChange)
    ON_EN_CHANGE(CDlgTextProperties::IDC_PARAGRAPH, OnValueChange)
    ON_BN_CLICKED(CDlgTextProperties::IDC_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CDlgTextProperties::CDlgTextProperties(CTavixView* pView) : CDialog(IDD_TEXT_PROPERTIES, pView), m_pView(pView)
{
    // Without view services the factor keeps its initial 0.01, and OnInitDialog shows the unit as
    // mm.
    if (CViewServices* app = ViewServices())
        m_dFactor = app->UnitTable().GetCurrentFactor();
}

// To be called before the dialog opens, since OnInitDialog fills the controls from these members.
// Lengths are divided by 1000 and multiplied by the unit factor: at 0.01 a tab of 500000 becomes
// 500 * 0.01 = 5.0. In the reduced form the other members keep their initial values, which are
// neither shown nor applied.
void CDlgTextProperties::SetValues(int paragraph, int character, int line, int tab, BOOL bReduced)
{
    m_bReduced = bReduced;
    m_character = character;
    if (bReduced)
        return;
    m_line = line;
    m_paragraph = paragraph / 1000.0 * m_dFactor;
    m_tab = tab / 1000.0 * m_dFactor;
}

BOOL CDlgTextProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Filling the edits raises change notifications while m_bInitialised is still FALSE;
    // OnValueChange drops them, so merely opening the dialog changes nothing in the text.
    m_editCharacter.SubclassDlgItem(IDC_CHARACTER, this);
    m_editCharacter.SetRange(10, 10000);
    m_spinCharacter.SubclassDlgItem(IDC_SPIN_CHARACTER, this);
    m_spinCharacter.SetBuddy(&m_editCharacter);
    m_spinCharacter.SetRange32(10, 10000);
    m_spinCharacter.SetPos(m_character);
    m_editCharacter.SetValue(m_character);
    m_editLine.SubclassDlgItem(IDC_LINE, this);
    m_editLine.SetRange(10, 10000);
    m_spinLine.SubclassDlgItem(IDC_SPIN_LINE, this);
    m_editTab.SubclassDlgItem(IDC_TAB, this);
    m_spinTab.SubclassDlgItem(IDC_SPIN_TAB, this);
    m_editParagraph.SubclassDlgItem(IDC_PARAGRAPH, this);
    m_spinParagraph.SubclassDlgItem(IDC_SPIN_PARAGRAPH, this);
    if (m_bReduced) {
        for (int id : {IDC_LINE_CAPTION, IDC_TAB_CAPTION, IDC_PARAGRAPH_CAPTION, IDC_PARAGRAPH_UNIT, IDC_LINE_PERCENT,
                       IDC_TAB_UNIT, IDC_SPIN_LINE, IDC_LINE, IDC_TAB, IDC_PARAGRAPH})
            GetDlgItem(id)->EnableWindow(FALSE);
        m_spinTab.ShowWindow(SW_HIDE);
        m_spinParagraph.ShowWindow(SW_HIDE);
    } else {
        m_spinLine.SetBuddy(&m_editLine);
        m_spinLine.SetRange32(10, 10000);
        m_spinLine.SetPos(m_line);
        m_editLine.SetValue(m_line);
        m_spinTab.SetBuddy(&m_editTab);
        m_spinTab.SetRange(0.1, 10000.0);
        m_spinTab.SetValue(m_tab);
        m_spinTab.SetStep(0.1);
        m_spinParagraph.SetBuddy(&m_editParagraph);
        m_spinParagraph.SetRange(-1000.0, 1000.0);
        m_spinParagraph.SetValue(m_paragraph);
        m_spinParagraph.SetStep(0.1);
        CString unit("mm");
        if (CViewServices* app = ViewServices())
            unit = app->UnitTable().GetCurrentUnitName();
        SetDlgItemText(IDC_PARAGRAPH_UNIT, unit);
        SetDlgItemText(IDC_TAB_UNIT, unit);
    }
    m_bInitialised = TRUE;
    return TRUE;
}

// m_bApplied is FALSE on the first call and TRUE on later ones, which tells the view whether this
// dialog already has a step to replace. The reduced form passes 0 for the values it does not
// offer.
void CDlgTextProperties::ApplyPreview()
{
    if (!m_bInitialised || !m_pView)
        return;
    if (m_bReduced)
        m_pView->ApplyTextSpacing(0, m_character, 0, 0, m_bApplied);
    else
        m_pView->ApplyTextSpacing(DeviceToDoc(m_paragraph, m_dFactor), m_character, m_line,
                                  DeviceToDoc(m_tab, m_dFactor), m_bApplied);
    m_bApplied = TRUE;
}

// All or nothing: the fields in use must all parse before any member changes, so the view never
// gets a mix of new and stale values.
void CDlgTextProperties::OnValueChange()
{
    if (!m_bInitialised)
        return;
    // A text that is not a number yet previews nothing.
    const auto number = [this](int id, double& value) {
        CString text;
        GetDlgItemText(id, text);
        // The number must be followed by nothing but blanks: "12 " passes, "12a" does not.
        const char* end = ScanUiDouble(text, &value);
        return end && IsUiBlank(end);
    };
    double character = 0, line = 0, tab = 0, paragraph = 0;
    if (!number(IDC_CHARACTER, character))
        return;
    if (!m_bReduced && !(number(IDC_LINE, line) && number(IDC_TAB, tab) && number(IDC_PARAGRAPH, paragraph)))
        return;
    // Percentages are whole: a typed 120.7 is applied as 120.
    m_character = int(character);
    if (!m_bReduced) {
        m_line = int(line);
        m_tab = tab;
        m_paragraph = paragraph;
    }
    ApplyPreview();
}

void CDlgTextProperties::OnDefault()
{
    // The flag is lowered while the fields are rewritten, so their notifications are ignored and
    // the defaults reach the view in the single ApplyPreview below, not field by field.
    m_bInitialised = FALSE;
    m_character = 100;
    m_editCharacter.SetValue(100);
    if (!m_bReduced) {
        m_line = 100;
        // Same conversion from document units as in SetValues.
        m_tab = CParAttr::SettingsTabSize() / 1000.0 * m_dFactor;
        m_paragraph = 0;
        m_editLine.SetValue(m_line);
        m_spinTab.SetValue(m_tab);
        m_spinParagraph.SetValue(m_paragraph);
    }
    m_bInitialised = TRUE;
    ApplyPreview();
}

void CDlgTextProperties::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // Values outside their ranges are refused, never clamped.
    int character = 0;
    // The values go into locals and are only checked: the members already hold what OnValueChange
    // last took from the fields.
    DDX_Text(pDX, IDC_CHARACTER, character);
    DDV_MinMaxInt(pDX, character, 10, 10000);
    if (m_bReduced)
        return;
    int line = 0;
    double tab = 0, paragraph = 0;
    DDX_Text(pDX, IDC_LINE, line);
    DDV_MinMaxInt(pDX, line, 10, 10000);
    DDX_Text(pDX, IDC_TAB, tab);
    DDV_MinMaxDouble(pDX, tab, 0.1, 10000.0);
    DDX_Text(pDX, IDC_PARAGRAPH, paragraph);
    DDV_MinMaxDouble(pDX, paragraph, -1000.0, 1000.0);
}
