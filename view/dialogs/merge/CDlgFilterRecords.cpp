#include "view/dialogs/merge/CDlgFilterRecords.h"

#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QGridLayout>

#include <algorithm>

namespace {

using AddressFilter = CDlgFilterRecords;

const bool registeredAddressFilter = CDialogTemplate::Register(IDD_ADDRESS_FILTER, [](CDialogTemplate& t) {
    t.SetCaption("Filtre des Enregistrements");
    auto* grid = new QGridLayout;
    for (int i = 0; i < AddressFilter::kRows; ++i) {
        QComboBox* field = t.ComboBox(AddressFilter::IDC_FIELD + i);
        QComboBox* criterion = t.ComboBox(AddressFilter::IDC_CRITERION + i);
        QComboBox* value = t.ComboBox(AddressFilter::IDC_VALUE + i, CBS_DROPDOWN | CBS_SORT | WS_TABSTOP);
        QLineEdit* text = t.Edit(AddressFilter::IDC_TEXT + i);
        field->setEnabled(i == 0);
        criterion->setEnabled(false);
        value->setEnabled(false);
        text->setEnabled(false);
        text->hide();
        t.SetSizeDU(field, 80, 12);
        t.SetSizeDU(criterion, 70, 12);
        t.SetSizeDU(value, 90, 12);
        t.SetSizeDU(text, 90, 12);
        grid->addWidget(field, 2 * i, 0);
        grid->addWidget(criterion, 2 * i, 1);
        grid->addWidget(value, 2 * i, 2);
        grid->addWidget(text, 2 * i, 2);
        if (i + 1 < AddressFilter::kRows) {
            QComboBox* link = t.ComboBox(AddressFilter::IDC_LINK + i);
            link->setEnabled(false);
            t.SetSizeDU(link, 40, 12);
            grid->addWidget(link, 2 * i + 1, 0);
        }
    }
    grid->addLayout(t.OkCancelRow(), 2 * AddressFilter::kRows, 0, 1, 3);
    t.SetLayout(grid);
});

constexpr MergeCondition::Op kAddressCriteria[] = {MergeCondition::Equal,   MergeCondition::NotEqual,
                                            MergeCondition::Greater, MergeCondition::Less,
                                            MergeCondition::Like,    MergeCondition::NotLike};

bool IsContains(int criterion) { return criterion >= 4; }

// A typed text inside a LIKE pattern: its wildcard characters stand for
// themselves (Jet's one-character classes).
CString LiteralPattern(const CString& text)
{
    CString pattern;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '*' || c == '?' || c == '[')
            pattern += CString("[") + CString(c) + "]";
        else
            pattern += c;
    }
    return pattern;
}

// The typed text back from a pattern without its leading and trailing '*'.
CString TextOfPattern(const CString& pattern)
{
    CString text;
    for (int i = 0; i < pattern.GetLength(); ++i) {
        if (pattern[i] == '[' && i + 2 < pattern.GetLength() && pattern[i + 2] == ']') {
            text += pattern[i + 1];
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgFilterRecords, CDialog)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FIELD, IDC_FIELD + kRows - 1, OnFieldChanged)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_CRITERION, IDC_CRITERION + kRows - 1, OnCriterionChanged)
END_MESSAGE_MAP()

CComboBox* CDlgFilterRecords::Combo(int id) const { return static_cast<CComboBox*>(GetDlgItem(id)); }

std::vector<CString> CDlgFilterRecords::Fields() const
{
    std::vector<CString> names = m_pSource ? MergeFieldNames(*m_pSource) : std::vector<CString>();
    // The first field is the record identifier.
    if (!names.empty())
        names.erase(names.begin());
    return names;
}

BOOL CDlgFilterRecords::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::vector<CString> names = Fields();
    for (int i = 0; i < kRows; ++i) {
        CComboBox* field = Combo(IDC_FIELD + i);
        field->AddString("");
        for (const CString& name : names)
            field->AddString(name);
        field->SetCurSel(0);
        AddStringTexts(Combo(IDC_CRITERION + i), {IDS_CRITERION_EQUAL, IDS_CRITERION_NOT_EQUAL, IDS_CRITERION_AFTER,
                                                  IDS_CRITERION_BEFORE, IDS_CRITERION_CONTAINS,
                                                  IDS_CRITERION_NOT_CONTAINS});
        if (i + 1 < kRows)
            AddStringTexts(Combo(IDC_LINK + i), {IDS_LINK_AND, IDS_LINK_OR});
    }
    ReadFilter();
    return TRUE;
}

void CDlgFilterRecords::FillValues(int row)
{
    CComboBox* box = Combo(IDC_VALUE + row);
    box->ResetContent();
    const int entry = Combo(IDC_FIELD + row)->GetCurSel();
    const std::vector<CString> names = Fields();
    if (!m_pSource || entry < 1 || entry > int(names.size()))
        return;
    const int field = m_pSource->FindField(names[size_t(entry - 1)]);
    const CString previous = m_pSource->GetFilter();
    MergeFilter order;
    order.sortKeys.push_back({names[size_t(entry - 1)], false});
    if (m_pSource->Requery(order.Render())) {
        CString last;
        bool any = false;
        m_pSource->MoveFirst(1);
        do {
            const CString value = m_pSource->m_arrDisplay[CMergeDataSource::kReservedValues + field];
            if (!any || value != last)
                box->AddString(value);
            last = value;
            any = true;
        } while (m_pSource->MoveNext(1));
    }
    m_pSource->Requery(previous);
}

void CDlgFilterRecords::ShowCriterion(int row)
{
    const bool contains = IsContains(Combo(IDC_CRITERION + row)->GetCurSel());
    GetDlgItem(IDC_VALUE + row)->ShowWindow(contains ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_TEXT + row)->ShowWindow(contains ? SW_SHOW : SW_HIDE);
}

void CDlgFilterRecords::EnableRows()
{
    for (int i = 0; i < kRows; ++i) {
        const bool used = Combo(IDC_FIELD + i)->GetCurSel() > 0;
        Combo(IDC_FIELD + i)->EnableWindow(i == 0 || Combo(IDC_FIELD + i - 1)->GetCurSel() > 0);
        Combo(IDC_CRITERION + i)->EnableWindow(used);
        GetDlgItem(IDC_VALUE + i)->EnableWindow(used);
        GetDlgItem(IDC_TEXT + i)->EnableWindow(used);
        if (i + 1 < kRows)
            Combo(IDC_LINK + i)->EnableWindow(used);
    }
}

void CDlgFilterRecords::OnCriterionChanged(UINT nID) { ShowCriterion(int(nID) - IDC_CRITERION); }

void CDlgFilterRecords::OnFieldChanged(UINT nID)
{
    const int r = int(nID) - IDC_FIELD;
    if (Combo(nID)->GetCurSel() > 0) {
        FillValues(r);
        if (!Combo(IDC_CRITERION + r)->IsWindowEnabled()) {
            Combo(IDC_CRITERION + r)->SetCurSel(0);
            Combo(IDC_VALUE + r)->SetCurSel(0);
            if (r + 1 < kRows)
                Combo(IDC_LINK + r)->SetCurSel(0);
            ShowCriterion(r);
        }
        EnableRows();
        return;
    }
    // The empty entry: the following rows move up, each with the link before it.
    int field[kRows], criterion[kRows], link[kRows];
    CString value[kRows], text[kRows];
    for (int i = 0; i < kRows; ++i) {
        field[i] = Combo(IDC_FIELD + i)->GetCurSel();
        criterion[i] = Combo(IDC_CRITERION + i)->GetCurSel();
        GetDlgItemText(IDC_VALUE + i, value[i]);
        GetDlgItemText(IDC_TEXT + i, text[i]);
        link[i] = i > 0 ? Combo(IDC_LINK + i - 1)->GetCurSel() : -1;
    }
    for (int i = r; i + 1 < kRows; ++i) {
        field[i] = field[i + 1];
        criterion[i] = criterion[i + 1];
        value[i] = value[i + 1];
        text[i] = text[i + 1];
        link[i] = link[i + 1];
    }
    field[kRows - 1] = 0;
    for (int i = r; i < kRows; ++i) {
        const bool used = field[i] > 0;
        Combo(IDC_FIELD + i)->SetCurSel(std::max(0, field[i]));
        FillValues(i);
        Combo(IDC_CRITERION + i)->SetCurSel(used ? criterion[i] : -1);
        SetDlgItemText(IDC_VALUE + i, used ? value[i] : CString());
        SetDlgItemText(IDC_TEXT + i, used ? text[i] : CString());
        if (i > 0)
            Combo(IDC_LINK + i - 1)->SetCurSel(used ? link[i] : -1);
        ShowCriterion(i);
    }
    if (r + 1 < kRows && field[r] <= 0)
        Combo(IDC_LINK + r)->SetCurSel(-1);
    EnableRows();
}

void CDlgFilterRecords::ReadFilter()
{
    if (!m_pSource)
        return;
    // The rows come from the conditions as the source reads them, never by
    // splitting the clause's text, whose values may hold " AND ".
    std::vector<CString> all = MergeFieldNames(*m_pSource);
    MergeFilter filter;
    CString refused;
    if (!MergeFilter::Parse(m_pSource->GetFilter(), all, filter, refused))
        return;
    const std::vector<CString> names = Fields();
    for (size_t i = 0; i < filter.conditions.size() && int(i) < kRows; ++i) {
        const MergeCondition& c = filter.conditions[i];
        const auto at = std::find(names.begin(), names.end(), c.field);
        const auto op = std::find(std::begin(kAddressCriteria), std::end(kAddressCriteria), c.op);
        if (at == names.end() || op == std::end(kAddressCriteria))
            break;
        const int row = int(i);
        const int criterion = int(op - std::begin(kAddressCriteria));
        Combo(IDC_FIELD + row)->SetCurSel(int(at - names.begin()) + 1);
        FillValues(row);
        Combo(IDC_CRITERION + row)->SetCurSel(criterion);
        if (row > 0)
            Combo(IDC_LINK + row - 1)->SetCurSel(c.link == MergeCondition::Or ? 1 : 0);
        if (row + 1 < kRows)
            Combo(IDC_LINK + row)->SetCurSel(0);
        if (IsContains(criterion)) {
            CString pattern = c.value;
            if (pattern.GetLength() >= 2)
                pattern = pattern.Mid(1, pattern.GetLength() - 2);
            m_strText[row] = TextOfPattern(pattern);
            SetDlgItemText(IDC_TEXT + row, m_strText[row]);
        } else {
            CComboBox* box = Combo(IDC_VALUE + row);
            const int found = box->FindStringExact(-1, c.value);
            CString shown;
            if (found >= 0)
                box->GetLBText(found, shown);
            if (found >= 0 && shown == c.value)
                box->SetCurSel(found);
            else
                SetDlgItemText(IDC_VALUE + row, c.value); // not among the values: kept as typed
        }
        ShowCriterion(row);
    }
    EnableRows();
}

MergeFilter CDlgFilterRecords::BuildFilter()
{
    MergeFilter filter;
    const std::vector<CString> names = Fields();
    for (int i = 0; i < kRows; ++i) {
        const int entry = Combo(IDC_FIELD + i)->GetCurSel();
        if (entry < 1 || entry > int(names.size()))
            break;
        MergeCondition c;
        c.field = names[size_t(entry - 1)];
        const int criterion = std::clamp(Combo(IDC_CRITERION + i)->GetCurSel(), 0, 5);
        c.op = kAddressCriteria[criterion];
        c.link = i == 0 ? MergeCondition::Where
                        : Combo(IDC_LINK + i - 1)->GetCurSel() == 1 ? MergeCondition::Or : MergeCondition::And;
        if (IsContains(criterion)) {
            GetDlgItemText(IDC_TEXT + i, m_strText[i]);
            c.value = "*" + LiteralPattern(m_strText[i]) + "*";
        } else {
            GetDlgItemText(IDC_VALUE + i, c.value);
        }
        filter.conditions.push_back(c);
    }
    return filter;
}

void CDlgFilterRecords::OnOK()
{
    if (!m_pSource) {
        EndDialog(IDCANCEL);
        return;
    }
    const MergeFilter filter = BuildFilter();
    const CString previous = m_pSource->GetFilter();
    if (!m_pSource->Requery(filter.Render())) {
        if (!filter.conditions.empty())
            AfxMessageBox(IDS_NO_MATCHING_RECORD, MB_OK | MB_ICONEXCLAMATION);
        m_pSource->Requery(previous);
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(IDOK);
}
