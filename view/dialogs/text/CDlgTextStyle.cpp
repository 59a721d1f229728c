/*
 * Builds four variants of one save dialog from a single layout function and exchanges the style
 * name and thirteen attribute flags with the controls. A variant differs in its caption, a few box
 * texts and the boxes it hides; its class clears the flags of those hidden boxes in the
 * constructor. The base class does the rest for all four: it transfers the data and allows saving
 * only while there is a name. A variant's hidden list and its constructor must therefore be
 * changed together.
 */
#include "view/dialogs/text/CDlgTextStyle.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CEdit.h"

#include <QCheckBox>
#include <algorithm>
#include <vector>
#include <QGridLayout>
#include <QGroupBox>

namespace {

using StyleDlg = CDlgTextStyle;

// The box texts a template shows: which of the two forms, and which boxes
// are hidden.
struct StyleDialogLook {
    // The registrations below fill these fields by position. Swapping or inserting a flag would
    // still compile but would change the wrong text.
    const char* caption;
    // This flag and the next four only choose between two wordings of a box; whether a box is
    // visible depends on hidden alone.
    bool colours;       // "&Couleurs du texte"
    bool horizontal;    // "Justification &horizontale"
    bool frameBorder;   // "Enca&drement"
    bool shortFill;     // "&Remplissage"
    bool verticalTypo;  // "Justificatio &verticale"
    std::vector<int> hidden;
};

// Creates all thirteen boxes whatever the variant, so that DoDataExchange finds a control for each
// ID. The visible ones fill two columns in the order of the table.
void BuildStyleDialog(CDialogTemplate& t, const StyleDialogLook& look)
{
    t.SetCaption(look.caption);
    auto* column = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(t.Static(IDC_STATIC, "Nom :"));
    nameRow->addWidget(t.Edit(StyleDlg::IDC_NAME), 1);
    column->addLayout(nameRow);
    QGroupBox* group = t.GroupBox(IDC_STATIC, "Caractèristiques à sauvegarder");
    auto* grid = new QGridLayout(group);
    const std::pair<int, const char*> boxes[] = {
        {StyleDlg::IDC_FONT, "&Fonte"},
        {StyleDlg::IDC_SIZE, "&Taille"},
        {StyleDlg::IDC_TEXT_COLOR, look.colours ? "&Couleurs du texte" : "&Couleur du texte"},
        {StyleDlg::IDC_BOLD, "&Epaisseur"},
        {StyleDlg::IDC_ITALIC, "&Inclinaison"},
        {StyleDlg::IDC_UNDERLINE, "&Soulignement"},
        {StyleDlg::IDC_JUST, look.horizontal ? "Justification &horizontale" : "&Justification"},
        {StyleDlg::IDC_BORDER, look.frameBorder ? "Enca&drement" : "Style de &bordure"},
        {StyleDlg::IDC_FILL, look.shortFill ? "&Remplissage" : "Style de &remplissage"},
        {StyleDlg::IDC_SHADOW, "&Ombre"},
        {StyleDlg::IDC_HIGHLIGHT, "S&urlignement"},
        {StyleDlg::IDC_VJUST, look.verticalTypo ? "Justificatio &verticale" : "Justification &verticale"},
        {StyleDlg::IDC_SPACING, "Espacement des cellules"},
    };
    int shown = 0;
    for (const auto& [id, text] : boxes) {
        QCheckBox* box = t.CheckBox(id, text);
        // A hidden box gets the group as its parent, as no layout will adopt it, and takes no grid
        // cell.
        if (std::find(look.hidden.begin(), look.hidden.end(), id) != look.hidden.end()) {
            box->setParent(group);
            box->hide();
            continue;
        }
        // shown counts visible boxes only, so hidden ones leave no gaps: box 0 goes to row 0,
        // column 0, box 1 to row 0, column 1 and box 2 to row 1, column 0. The character variant
        // shows seven, the last alone in row 3.
        grid->addWidget(box, shown / 2, shown % 2);
        ++shown;
    }
    column->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(t.Button(IDOK, "Sauver", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
}

// The three boxes hidden here are the flags cleared in the CDlgTTTextStyle constructor. The other
// three registrations pair with their classes in the same way.
const bool registeredTTStyle = CDialogTemplate::Register(IDD_TT_TEXT_STYLE, [](CDialogTemplate& t) {
    BuildStyleDialog(t, {"Style du texte graphique", true, false, false, false, false,
                         {StyleDlg::IDC_HIGHLIGHT, StyleDlg::IDC_VJUST, StyleDlg::IDC_SPACING}});
});
const bool registeredTextRectStyle = CDialogTemplate::Register(IDD_TEXT_RECT_STYLE, [](CDialogTemplate& t) {
    BuildStyleDialog(t, {"Style du bloc de texte", false, true, true, true, true, {StyleDlg::IDC_SPACING}});
});
const bool registeredParaStyle = CDialogTemplate::Register(IDD_PARA_STYLE, [](CDialogTemplate& t) {
    BuildStyleDialog(t, {"Style du caractère", false, false, false, false, false,
                         {StyleDlg::IDC_BORDER, StyleDlg::IDC_FILL, StyleDlg::IDC_SHADOW, StyleDlg::IDC_JUST,
                          StyleDlg::IDC_VJUST, StyleDlg::IDC_SPACING}});
});
const bool registeredTableauStyle = CDialogTemplate::Register(IDD_TABLEAU_STYLE, [](CDialogTemplate& t) {
    BuildStyleDialog(t, {"Style du tableau", false, true, true, true, false,
                         {StyleDlg::IDC_UNDERLINE, StyleDlg::IDC_HIGHLIGHT}});
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgTextStyle, COwnDialog)
    ON_EN_CHANGE(IDC_NAME, OnChangeName)
END_MESSAGE_MAP()

CDlgTextStyle::CDlgTextStyle(UINT nIDTemplate, CWnd* pParent) : COwnDialog(nIDTemplate, pParent) {}

// Runs in both directions. A hidden box is exchanged like a visible one: its flag, cleared in the
// constructor, goes into the box as 0 and comes back as 0, as the user cannot tick it.
void CDlgTextStyle::DoDataExchange(CDataExchange* pDX)
{
    COwnDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Check(pDX, IDC_FONT, m_bFont);
    DDX_Check(pDX, IDC_SIZE, m_bSize);
    DDX_Check(pDX, IDC_TEXT_COLOR, m_bTextColor);
    DDX_Check(pDX, IDC_BOLD, m_bBold);
    DDX_Check(pDX, IDC_ITALIC, m_bItalic);
    DDX_Check(pDX, IDC_UNDERLINE, m_bUnderline);
    DDX_Check(pDX, IDC_JUST, m_bJust);
    DDX_Check(pDX, IDC_BORDER, m_bBorder);
    DDX_Check(pDX, IDC_FILL, m_bFill);
    DDX_Check(pDX, IDC_SHADOW, m_bShadow);
    DDX_Check(pDX, IDC_HIGHLIGHT, m_bHighlight);
    DDX_Check(pDX, IDC_VJUST, m_bVJust);
    DDX_Check(pDX, IDC_SPACING, m_bSpacing);
}

BOOL CDlgTextStyle::OnInitDialog()
{
    COwnDialog::OnInitDialog();
    // A library name holds 31 characters.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_NAME)))
        edit->LimitText(31);
    // Sets the initial state of the button, since a caller may have put a name into m_strName
    // beforehand; OnChangeName keeps it up to date afterwards.
    GetDlgItem(IDOK)->EnableWindow(!m_strName.IsEmpty());
    return TRUE;
}

// UpdateData fetches the whole dialog, so the flags are refreshed along with the name. Only a text
// of length zero disables the button; a single space counts as a name.
void CDlgTextStyle::OnChangeName()
{
    UpdateData(TRUE);
    GetDlgItem(IDOK)->EnableWindow(!m_strName.IsEmpty());
}

CDlgTTTextStyle::CDlgTTTextStyle(CWnd* pParent) : CDlgTextStyle(IDD_TT_TEXT_STYLE, pParent)
{
    // Clearing must happen before the dialog opens, because the hidden boxes give the user no way
    // to do it.
    m_bHighlight = m_bVJust = m_bSpacing = 0;
}

CDlgTextRectStyle::CDlgTextRectStyle(CWnd* pParent) : CDlgTextStyle(IDD_TEXT_RECT_STYLE, pParent) { m_bSpacing = 0; }

CDlgParaStyle::CDlgParaStyle(CWnd* pParent) : CDlgTextStyle(IDD_PARA_STYLE, pParent)
{
    // Six groups go, which leaves font, size, colour, bold, italic, underline and highlight.
    m_bBorder = m_bFill = m_bShadow = m_bJust = m_bVJust = m_bSpacing = 0;
}

CDlgTableauStyle::CDlgTableauStyle(CWnd* pParent) : CDlgTextStyle(IDD_TABLEAU_STYLE, pParent)
{
    // Cell spacing stays available here, while the other three variants clear it.
    m_bUnderline = m_bHighlight = 0;
}
