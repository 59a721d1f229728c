/*
 * Lays out the calendar dialog and moves its choices between controls and members. A caller
 * editing an existing calendar calls SetFromCalendar before the dialog opens; otherwise
 * OnInitDialog proposes the current month and year. The month and year members are list indexes,
 * so the order in which the lists are filled gives them their meaning. The two check box handlers
 * read the controls back and then enable or grey what depends on them.
 */
#include "view/dialogs/tables/CDlgCalende.h"

#include "platform/afx/Utf8Text.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <ctime>

namespace {

const bool registeredCalendar = CDialogTemplate::Register(IDD_CALENDAR, [](CDialogTemplate& t) {
    using D = CDlgCalende;
    t.SetCaption("Calendrier");
    auto* column = new QVBoxLayout;
    auto* date = new QGridLayout;
    date->addWidget(t.Static(D::IDC_MONTH_LABEL, "Mois"), 0, 0);
    date->addWidget(t.ComboBox(D::IDC_MONTH, CBS_DROPDOWNLIST | WS_VSCROLL | WS_GROUP | WS_TABSTOP), 1, 0);
    date->addWidget(t.Static(-1, Utf8("Année")), 0, 1);
    date->addWidget(t.ComboBox(D::IDC_YEAR, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP), 1, 1);
    column->addLayout(date);
    column->addWidget(t.CheckBox(D::IDC_DAY_NAMES, "Indiquer le nom des jours", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    auto* styles = new QHBoxLayout;
    styles->addSpacing(16);
    styles->addWidget(t.RadioButton(D::IDC_FULL, Utf8("Entièrement"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    styles->addWidget(t.RadioButton(D::IDC_INITIALS, "Initiales"));
    styles->addWidget(t.RadioButton(D::IDC_TWO_LETTERS, Utf8("2 premières lettres")));
    column->addLayout(styles);
    column->addWidget(t.CheckBox(D::IDC_TITLE, Utf8("Indiquer le mois et l'année"), BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    column->addWidget(t.CheckBox(D::IDC_TWELVE_MONTHS, Utf8("Insérer les 12 mois"), BS_AUTOCHECKBOX | WS_TABSTOP));
    column->addLayout(t.OkCancelRow(WS_GROUP));
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgCalende, CDialog)
    ON_BN_CLICKED(CDlgCalende::IDC_TWELVE_MONTHS, OnTwelveMonths)
    ON_BN_CLICKED(CDlgCalende::IDC_DAY_NAMES, OnDayNames)
END_MESSAGE_MAP()

CDlgCalende::CDlgCalende(CWnd* pParent) : CDialog(IDD_CALENDAR, pParent) {}

// The reverse of GetYear and GetDayNameKind: year 2024 becomes index 124, and kind 2 becomes style
// 1. Kind 0 gives style -1, which leaves each style button unselected.
void CDlgCalende::SetFromCalendar(int month, int year, int dayNameKind, int titleKind, int twelveMonths)
{
    m_nMonthIndex = month;
    m_nYearIndex = year - kFirstYear;
    m_nStyle = dayNameKind - 1;
    m_bTitle = titleKind;
    m_bEditing = 1;
    m_bDayNames = dayNameKind != 0;
    m_bTwelveMonths = twelveMonths;
}

BOOL CDlgCalende::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* years = dynamic_cast<CComboBox*>(GetDlgItem(IDC_YEAR))) {
        // Years go in ascending without gaps, so that index + 1900 is the year; a sorted or
        // filtered list would break GetYear.
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            CString text;
            text.Format("%d", year);
            years->AddString(text);
        }
    }
    if (auto* months = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MONTH))) {
        for (UINT m = 0; m < 12; ++m) {
            CString name;
            // Relies on the twelve month strings having consecutive ids, January first.
            name.LoadString(IDS_MONTH_JANUARY + m);
            months->AddString(name);
        }
    }
    if (m_bEditing) {
        if (CWnd* twelve = GetDlgItem(IDC_TWELVE_MONTHS))
            twelve->ShowWindow(SW_HIDE);
        // An existing twelve-month calendar has no single month to choose, and with the check box
        // hidden that cannot change here.
        EnableMonth(m_bTwelveMonths == 0);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_mon counts from 0 and tm_year from 1900, so both serve directly as list indexes; the
        // second holds only while kFirstYear is 1900.
        m_nMonthIndex = local.tm_mon;
        m_nYearIndex = local.tm_year;
    }
    // Has to come after the lists are filled: an index cannot be selected in an empty combo box.
    UpdateData(FALSE);
    EnableStyles(m_bDayNames == 1);
    return TRUE;
}

void CDlgCalende::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DAY_NAMES, m_bDayNames);
    DDX_Check(pDX, IDC_TITLE, m_bTitle);
    DDX_CBIndex(pDX, IDC_MONTH, m_nMonthIndex);
    DDX_CBIndex(pDX, IDC_YEAR, m_nYearIndex);
    DDX_Check(pDX, IDC_TWELVE_MONTHS, m_bTwelveMonths);
    // The style is the button's place in its group, from IDC_FULL as 0; -1 stands for no button
    // selected.
    DDX_Radio(pDX, IDC_FULL, m_nStyle);
}

void CDlgCalende::EnableMonth(BOOL bEnable)
{
    for (int id : {IDC_MONTH_LABEL, IDC_MONTH})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(bEnable);
}

void CDlgCalende::EnableStyles(BOOL bEnable)
{
    for (int id : {IDC_FULL, IDC_INITIALS, IDC_TWO_LETTERS})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(bEnable);
}

void CDlgCalende::OnTwelveMonths()
{
    // The handler needs the new state of the check box, and this call brings it into the member
    // along with the other controls.
    UpdateData(TRUE);
    EnableMonth(m_bTwelveMonths == 0);
}

void CDlgCalende::OnDayNames()
{
    UpdateData(TRUE);
    EnableStyles(m_bDayNames == 1);
}
