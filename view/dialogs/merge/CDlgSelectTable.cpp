/*
 * Lets the user pick fields of a data file's table, and in the larger dialog the table too. A
 * table choice sets m_strTable, FillFields lists that table's fields, and OnFieldsChanged turns
 * the selected lines into m_arrFields, from which the caller reads the result. The caller sets
 * m_strConnect and m_strPath before opening, and m_strTable as well for the dialog without a table
 * list.
 */
#include "view/dialogs/merge/CDlgSelectTable.h"

#include "data/CMergeDataSource.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

using FieldChoice = CDlgSelectChamps;

// The field group, the two options and the closing row, under the table
// group when there is one.
void BuildFieldChoice(CDialogTemplate& t, bool withTables)
{
    auto* grid = new QGridLayout;
    int column = 0;
    if (withTables) {
        QGroupBox* tables = t.GroupBox(-1, "Table");
        auto* box = new QVBoxLayout(tables);
        QListWidget* list = t.ListBox(FieldChoice::IDC_TABLES);
        list->setMinimumSize(t.DialogUnits(100, 90));
        box->addWidget(list);
        // The increment moves the field group to column 1, so the rows below span column + 1 = 2
        // columns; without tables column stays 0 and they span one.
        grid->addWidget(tables, 0, column++);
    }
    QGroupBox* fields = t.GroupBox(-1, "Champs");
    auto* box = new QVBoxLayout(fields);
    QListWidget* list = t.ListBox(FieldChoice::IDC_FIELDS, LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER | WS_TABSTOP);
    list->setMinimumSize(t.DialogUnits(100, 90));
    box->addWidget(list);
    grid->addWidget(fields, 0, column);
    auto* options = new QVBoxLayout;
    options->addWidget(t.CheckBox(FieldChoice::IDC_FIELD_NAMES, "Nom des champs"));
    options->addWidget(t.CheckBox(FieldChoice::IDC_NUMBERING, CString::FromUtf8("Numéroter")));
    grid->addLayout(options, 1, 0, 1, column + 1);
    grid->addLayout(t.OkCancelRow(), 2, 0, 1, column + 1);
    t.SetLayout(grid);
}

const bool registeredSelectTable = CDialogTemplate::Register(IDD_SELECT_TABLE, [](CDialogTemplate& t) {
    t.SetCaption(CString::FromUtf8("Sélectionner la table et les champs"));
    BuildFieldChoice(t, true);
});

const bool registeredSelectFields = CDialogTemplate::Register(IDD_SELECT_FIELDS, [](CDialogTemplate& t) {
    t.SetCaption(CString::FromUtf8("Sélectionner les champs"));
    BuildFieldChoice(t, false);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgSelectChamps, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_FIELDS, OnFieldsChanged)
END_MESSAGE_MAP()

void CDlgSelectChamps::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_FIELD_NAMES, m_bFieldNames);
    DDX_Check(pDX, IDC_NUMBERING, m_bNumbering);
}

BOOL CDlgSelectChamps::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillFields();
    return TRUE;
}

void CDlgSelectChamps::FillFields()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FIELDS));
    list->ResetContent();
    CStringArray names;
    if (!m_strTable.IsEmpty())
        CMergeDataSource::GetFieldNames(m_strConnect, m_strPath, m_strTable, &names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        list->AddString(names[i]);
    // Index -1 addresses every line of a multiple-selection list. Selecting by code sends no
    // LBN_SELCHANGE, so OnFieldsChanged is called by hand to bring m_arrFields and the OK button
    // up to date.
    list->SetSel(-1, TRUE);
    OnFieldsChanged();
}

void CDlgSelectChamps::OnFieldsChanged()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FIELDS));
    // Rebuilt from scratch each time as zero-based list positions in ascending order: four fields
    // with the second deselected give 0, 2, 3. The positions match the source's field order only
    // while the list is filled in that order.
    m_arrFields.RemoveAll();
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetSel(i) > 0)
            m_arrFields.Add(UINT(i));
    GetDlgItem(IDOK)->EnableWindow(m_arrFields.GetSize() > 0);
}

BEGIN_MESSAGE_MAP(CDlgSelectTable, CDlgSelectChamps)
    ON_CONTROL(LBN_SELCHANGE, IDC_TABLES, OnTableChanged)
END_MESSAGE_MAP()

BOOL CDlgSelectTable::OnInitDialog()
{
    // Skips CDlgSelectChamps::OnInitDialog on purpose: it would fill the fields before a table is
    // known. OnTableChanged does that below, once the first table is selected.
    CDialog::OnInitDialog();
    auto* tables = static_cast<CListBox*>(GetDlgItem(IDC_TABLES));
    CStringArray names;
    CString table;
    CMergeDataSource::GetTableNames(m_strConnect, m_strPath, table, &names);
    // A source may give back a single table name instead of a list; it then becomes the only line.
    if (names.GetSize() == 0 && !table.IsEmpty())
        names.Add(table);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        tables->AddString(names[i]);
    tables->SetCurSel(0);
    OnTableChanged();
    return TRUE;
}

void CDlgSelectTable::OnTableChanged()
{
    auto* tables = static_cast<CListBox*>(GetDlgItem(IDC_TABLES));
    const int line = tables->GetCurSel();
    // With no line selected the table name stays empty, so FillFields shows an empty list and OK
    // is disabled.
    m_strTable.Empty();
    if (line >= 0)
        tables->GetText(line, m_strTable);
    FillFields();
}

void CDlgSelectTable::GetChoice(CString& table, CString& connect, CUIntArray& fields) const
{
    table = m_strTable;
    connect = m_strConnect;
    fields.RemoveAll();
    for (INT_PTR i = 0; i < m_arrFields.GetSize(); ++i)
        fields.Add(m_arrFields[i]);
}
