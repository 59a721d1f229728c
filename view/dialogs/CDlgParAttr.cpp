/*
 * Edits six paragraph measures and the alignment in millimetres. The constructor converts a copy
 * of the attributes, DoDataExchange moves and checks the values, and OnOK converts them back and
 * hands them to the view's paragraph commands. The six measures keep one order throughout: first
 * line, left, right, before, after, line spacing.
 */
#include "view/dialogs/CDlgParAttr.h"

#include "app/Utf8Text.h"
#include "platform/win/CDialogTemplate.h"
#include "view/CTavixView.h"
#include "view/commands/CParagraphCommands.h"

#include <QComboBox>
#include <QGridLayout>
#include <cmath>

namespace {

constexpr double kParUnitsPerMm = 100000.0;

const bool registeredParAttr = CDialogTemplate::Register(IDD_PAR_ATTR, [](CDialogTemplate& t) {
    using D = CDlgParAttr;
    t.SetCaption(Utf8("Propriétés de paragraphes"));
    auto* grid = new QGridLayout;
    const struct {
        int id;
        const char* label;
    } rows[] = {{D::IDC_FIRST_LINE, "&1ère ligne :"}, {D::IDC_LEFT, "&Gauche :"},  {D::IDC_RIGHT, "&Droite :"},
                {D::IDC_BEFORE, "A&vant :"},          {D::IDC_AFTER, "A&près :"}, {D::IDC_LINE_SPACING, "&Interligne :"}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(t.Static(-1, Utf8(row.label)), r, 0);
        grid->addWidget(t.Edit(row.id), r++, 1);
    }
    grid->addWidget(t.Static(-1, "&Justification :"), r, 0);
    QComboBox* alignment = t.ComboBox(D::IDC_ALIGNMENT);
    // DDX_CBIndex stores the position as the alignment value, Droite being 0 and Centré 3, so
    // reordering these texts would change what is applied.
    for (const char* text : {"Droite", "Gauche", "Justifié", "Centré"})
        alignment->addItem(QString::fromUtf8(text));
    grid->addWidget(alignment, r++, 1);
    grid->addLayout(t.OkCancelRow(), r, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

CDlgParAttr::CDlgParAttr(CTavixView* pView, const CParAttr& attr)
    : CDialog(IDD_PAR_ATTR, pView), m_pView(pView), m_attr(attr), m_alignment(attr.m_alignment)
{
    const int values[6] = {attr.m_firstLineIndent, attr.m_leftIndent, attr.m_rightIndent,
                           attr.m_spaceBefore,     attr.m_spaceAfter, attr.m_lineSpacing};
    for (int i = 0; i < 6; ++i)
        m_measures[i] = values[i] / kParUnitsPerMm;
}

void CDlgParAttr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    const int ids[6] = {IDC_FIRST_LINE, IDC_LEFT, IDC_RIGHT, IDC_BEFORE, IDC_AFTER, IDC_LINE_SPACING};
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, ids[i], m_measures[i]);
        // The check directly follows its own exchange, so a failure points at the right edit. Only
        // the first line may be negative, down to -1000 mm, which lets it start left of the
        // indent.
        DDV_MinMaxDouble(pDX, m_measures[i], i == 0 ? -1000.0 : 0.0, 1000.0);
    }
    DDX_CBIndex(pDX, IDC_ALIGNMENT, m_alignment);
}

void CDlgParAttr::OnOK()
{
    // An unreadable or out-of-range value keeps the dialog open with nothing applied.
    if (!UpdateData(TRUE))
        return;
    int measures[6];
    // Rounding keeps a product just below a whole number from losing a unit: 12.7 mm gives
    // 1270000.
    for (int i = 0; i < 6; ++i)
        measures[i] = int(std::lround(m_measures[i] * kParUnitsPerMm));
    // The tabs and indent data are not shown in the dialog, so they are passed on unchanged from
    // the copy.
    m_pView->Commands<CParagraphCommands>().ApplyParagraphAttributes(
        measures, m_alignment, m_attr.m_defaultTab, m_attr.m_tabCount, m_attr.m_tabs, &m_attr.GetIndent(),
        m_bApplied);
    m_bApplied = TRUE;
    EndDialog(IDOK);
}
