/*
 * Manages the address book: contacts, user-defined fields, filtering, sorting, export and import.
 * All of it works through one source, m_pSource, whose current query decides what the list shows.
 * Handlers that change data write it at once, then run the query again and refresh whatever the
 * change touches. Refilling the list loses the selection and renumbers the rows, so records are
 * identified by the Id kept as row data, and the buttons and common value are worked out again
 * from the selection.
 */
#include "view/dialogs/addressbook/CDlgGestionCarnet.h"

#include "view/dialogs/CDlgAskName.h"
#include "view/dialogs/CDlgFileDialogSaveAs.h"
#include "view/dialogs/CDlgSchema1.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "view/dialogs/DataSourcePrompts.h"
#include "view/dialogs/addressbook/CDlgCorrespondance.h"
#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "view/dialogs/addressbook/CDlgContact.h"
#include "view/dialogs/merge/CDlgFilterRecords.h"
#include "document/CUserServices.h"
#include "platform/win/CButton.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QTimer>

#include <algorithm>

namespace {

// Registered during static initialisation through the constant's initializer.
const bool registeredManager = CDialogTemplate::Register(IDD_ADDRESS_BOOK_MANAGER, [](CDialogTemplate& t) {
    using D = CDlgGestionCarnet;
    t.SetCaption("Gestion du carnet d'adresses");
    auto* grid = new QGridLayout;
    auto* filters = new QHBoxLayout;
    filters->addWidget(t.Button(D::IDC_FILTER, "&Filtrer"));
    filters->addWidget(t.Button(D::IDC_UNFILTERED, CString::FromUtf8("&Non filtré")));
    filters->addStretch(1);
    grid->addLayout(filters, 0, 0);
    QWidget* list = t.ListControl(D::IDC_LIST, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP);
    list->setMinimumSize(t.DialogUnits(260, 160));
    // The list spans rows 1 to 8 so that the controls on the right can take one row each beside
    // it.
    grid->addWidget(list, 1, 0, 8, 1);
    auto* field = new QHBoxLayout;
    field->addWidget(t.Static(-1, "Champ :"));
    field->addWidget(t.ComboBox(D::IDC_FIELD), 1);
    grid->addLayout(field, 0, 1);
    grid->addWidget(t.Static(-1, "Valeur actuelle"), 1, 1);
    grid->addWidget(t.Edit(D::IDC_VALUE, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP), 2, 1);
    grid->addWidget(t.Button(D::IDC_SET_VALUE, CString::FromUtf8("&Modifier pour les éléments sélectionnés")), 3, 1);
    grid->addWidget(t.Button(D::IDC_ADD_FIELD, "Ajouter un &champ"), 4, 1);
    grid->addWidget(t.Button(D::IDC_DROP_FIELD, "S&upprimer le champ"), 5, 1);
    auto* contacts = new QHBoxLayout;
    contacts->addWidget(t.Button(D::IDC_ADD, "&Ajouter une adresse"));
    contacts->addWidget(t.Button(D::IDC_DELETE, CString::FromUtf8("&Supprimer la sélection")));
    contacts->addWidget(t.Button(D::IDC_EDIT, CString::FromUtf8("&Éditer la sélection")));
    contacts->addStretch(1);
    grid->addLayout(contacts, 9, 0);
    grid->addWidget(t.Button(D::IDC_EXPORT, "E&xporter le carnet"), 6, 1);
    grid->addWidget(t.Button(D::IDC_IMPORT, "&Importer un carnet"), 7, 1);
    // There is only a close button: changes are written as they are made, so nothing is left to
    // confirm.
    grid->addWidget(t.Button(IDCANCEL, "Fermer"), 9, 1, Qt::AlignRight);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgGestionCarnet, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnListClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
    ON_CBN_SELCHANGE(IDC_FIELD, OnFieldChanged)
    ON_BN_CLICKED(IDC_ADD_FIELD, OnAddField)
    ON_BN_CLICKED(IDC_DROP_FIELD, OnDropField)
    ON_BN_CLICKED(IDC_SET_VALUE, OnSetValue)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_FILTER, OnFilter)
    ON_BN_CLICKED(IDC_UNFILTERED, OnUnfiltered)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
END_MESSAGE_MAP()

CDlgGestionCarnet::CDlgGestionCarnet(CWnd* pParent)
    : CDialog(IDD_ADDRESS_BOOK_MANAGER, pParent), m_strPath(addressbook::BookPath())
{
}

CDlgGestionCarnet::~CDlgGestionCarnet() = default;

CComboBox* CDlgGestionCarnet::Fields() const { return static_cast<CComboBox*>(GetDlgItem(IDC_FIELD)); }

// Combo index 0 is the name, which is field 1, because the Id is not offered. With nothing
// selected, GetCurSel gives -1 and the result is 0, which OnSetValue and OnDropField both turn
// down.
int CDlgGestionCarnet::CurrentField() const { return Fields()->GetCurSel() + 1; }

BOOL CDlgGestionCarnet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemFaceBitmap(*this, IDC_FILTER, 769);
    SetDlgItemFaceBitmap(*this, IDC_UNFILTERED, 2493);
    // Nothing is selected yet, so whatever acts on a selection starts disabled; UpdateButtons and
    // OnFieldChanged take over from here.
    GetDlgItem(IDC_SET_VALUE)->EnableWindow(FALSE);
    GetDlgItem(IDC_DROP_FIELD)->EnableWindow(FALSE);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
    GetDlgItem(IDC_EDIT)->EnableWindow(FALSE);
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_HIDE);
    // The list control has to be attached before columns can be added to it.
    m_list.SubclassDlgItem(IDC_LIST, this);
    CRect client;
    m_list.GetClientRect(&client);
    CString title;
    title.LoadString(IDS_ADDRESS_NAME);
    m_list.InsertColumn(0, title, LVCFMT_LEFT, client.Width() / 2);
    title.LoadString(IDS_ADDRESS_EMAIL);
    m_list.InsertColumn(1, title, LVCFMT_LEFT, client.Width() / 2);

    CString error;
    // A failure here is reported but does not close the dialog.
    if (!addressbook::EnsureBook(m_strPath, error))
        UserServices().ShowMessage(error, MB_OK | MB_ICONEXCLAMATION);
    m_pSource = addressbook::OpenBook(m_strPath);
    FillList();
    ShowWhenFilled(m_pSource->m_nRecords > 0);

    CComboBox* fields = Fields();
    // The first entry shows the translated title, while the others use the book's own field names
    // from index 2 on. Entries must stay in field order, as CurrentField converts positions by
    // adding 1.
    title.LoadString(IDS_ADDRESS_NAME);
    fields->AddString(title);
    const std::vector<CString> names = addressbook::FieldNames(*m_pSource);
    for (size_t f = 2; f < names.size(); ++f)
        fields->AddString(names[f]);
    fields->SetCurSel(0);
    return TRUE;
}

// Export is greyed but the filter button is hidden, since an empty book has nothing to filter.
void CDlgGestionCarnet::ShowWhenFilled(bool filled)
{
    GetDlgItem(IDC_EXPORT)->EnableWindow(filled);
    GetDlgItem(IDC_FILTER)->ShowWindow(filled ? SW_SHOW : SW_HIDE);
}

void CDlgGestionCarnet::FillList() { addressbook::FillContactList(m_list, *m_pSource); }

void CDlgGestionCarnet::UpdateButtons()
{
    int selected = 0;
    // Counting stops at 2, because the buttons only need to tell none, one and several apart.
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0 && selected < 2; i = m_list.GetNextItem(i, LVNI_SELECTED))
        ++selected;
    GetDlgItem(IDC_SET_VALUE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_DELETE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_EDIT)->EnableWindow(selected == 1);
}

// Shows the chosen field's value when all the selected contacts share it, and nothing when they
// differ: Paris, Paris, Lyon empties the box at the third row. It moves the source's current
// record as it reads, so callers can't count on the position afterwards.
void CDlgGestionCarnet::UpdateCommonValue()
{
    const int field = CurrentField();
    CString common;
    bool first = true;
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
        // A row whose record can't be reached is left out of the comparison.
        if (!addressbook::MoveToId(*m_pSource, (long long)m_list.GetItemData(i)))
            continue;
        const CString value = addressbook::FieldValue(*m_pSource, field);
        // A flag is used rather than testing common for emptiness, because an empty first value
        // must still be compared with the next ones.
        if (first) {
            common = value;
            first = false;
        } else if (value != common) {
            common.Empty();
            break;
        }
    }
    SetDlgItemText(IDC_VALUE, common);
}

void CDlgGestionCarnet::OnListClick(NMHDR*, LRESULT* pResult)
{
    UpdateCommonValue();
    UpdateButtons();
    *pResult = 0;
}

void CDlgGestionCarnet::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    // One update for a burst of changes (a whole selection at once).
    static bool pending = false;
    if (!pending) {
        pending = true;
        QTimer::singleShot(0, m_hWnd, [this] {
            pending = false;
            UpdateCommonValue();
            UpdateButtons();
        });
    }
    *pResult = 0;
}

void CDlgGestionCarnet::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list has just two columns, so any subitem other than 0 is the e-mail.
    const CString column = info->iSubItem == 0 ? "[Name]" : "[e-Mail]";
    m_pSource->Requery(addressbook::ToggleSort(m_pSource->GetFilter(), column));
    FillList();
    // The refill dropped the selection, so the value and buttons have to follow.
    UpdateCommonValue();
    UpdateButtons();
    *pResult = 0;
}

void CDlgGestionCarnet::OnFieldChanged()
{
    // Indexes 0 and 1 are the name and e-mail, which can't be dropped. OnDropField keeps the same
    // rule with field < 3.
    GetDlgItem(IDC_DROP_FIELD)->EnableWindow(Fields()->GetCurSel() > 1);
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0)
        UpdateCommonValue();
}

void CDlgGestionCarnet::OnAddField()
{
    CDlgAskName2 ask(this);
    CString label;
    label.LoadString(IDS_ADDRESS_FIELD_TO_ADD);
    ask.SetTexts(label, "");
    if (ask.DoModal() != IDOK)
        return;
    const CString name = ask.GetValue();
    CString message;
    // The name is checked against the existing fields before the table is touched.
    if (!addressbook::CheckNewFieldName(name, addressbook::FieldNames(*m_pSource), message)) {
        UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Kept so that the rows come back under the same query once the column exists.
    const CString filter = m_pSource->GetFilter();
    if (m_pSource->AddColumn(name, "TEXT") != 1)
        return;
    m_pSource->ShowValues();
    m_pSource->Requery(filter);
    CComboBox* fields = Fields();
    // The new entry goes in and is selected by the index AddString returns; OnFieldChanged is then
    // called directly to bring the drop button and value into line. The list is not refilled, as
    // it shows only names and e-mails.
    fields->SetCurSel(fields->AddString(name));
    OnFieldChanged();
    SetDlgItemText(IDC_VALUE, "");
    UpdateButtons();
}

void CDlgGestionCarnet::OnDropField()
{
    // Read before the question and used throughout, because the combo must lose exactly the entry
    // of the column that was dropped.
    const int field = CurrentField();
    if (field < 3)
        return;
    CString message;
    AfxFormatString1(message, IDS_ADDRESS_DROP_FIELD, addressbook::FieldNames(*m_pSource)[size_t(field)]);
    if (AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString filter = m_pSource->GetFilter();
    if (m_pSource->DropColumn(field) != 1)
        return;
    m_pSource->ShowValues();
    m_pSource->Requery(filter);
    FillList();
    CComboBox* fields = Fields();
    // The entry of field f is at f - 1, and the one before it is selected next. Dropping field 4
    // deletes index 3 and selects index 2, field 3; dropping field 3 falls back to the e-mail, and
    // OnFieldChanged disables the drop button.
    fields->DeleteString(UINT(field - 1));
    fields->SetCurSel(field - 2);
    OnFieldChanged();
    UpdateCommonValue();
    UpdateButtons();
}

// Writes one value into the chosen field of every selected contact. The prompt starts from the
// displayed common value, so it is blank when the contacts differ.
void CDlgGestionCarnet::OnSetValue()
{
    const int field = CurrentField();
    const std::vector<CString> names = addressbook::FieldNames(*m_pSource);
    if (field < 1 || field >= int(names.size()))
        return;
    CString current;
    GetDlgItemText(IDC_VALUE, current);
    CDlgAskName2 ask(this);
    ask.SetTexts(names[size_t(field)], current);
    if (ask.DoModal() != IDOK)
        return;
    const CString value = ask.GetValue();
    // A column name can't be a bound parameter, so it is quoted into the text, while the value and
    // Id are bound. The same statement serves each selected row.
    const CString sql = CString::FromUtf8("UPDATE " + CDbStaging::QuoteIdentifier(addressbook::kTable) + " SET " +
                                          CDbStaging::QuoteIdentifier(names[size_t(field)]) + " = ? WHERE \"Id\" = ?;");
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        m_pSource->ExecuteSql(sql, {CDbVariant(value), CDbVariant::Of(VT_I4, (long long)m_list.GetItemData(i))}, TRUE);
    // Rows read afresh: the current record's display still holds the old value.
    m_pSource->Requery("REINIT");
    // Only the name and e-mail appear in the list, so other fields need no refill and keep the
    // selection as it is. For these two the Ids are gathered before FillList deletes the rows,
    // then looked for again, because a row may have moved in the sort order.
    if (field <= 2) {
        std::vector<long long> ids;
        for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
            ids.push_back((long long)m_list.GetItemData(i));
        FillList();
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            if (std::find(ids.begin(), ids.end(), (long long)m_list.GetItemData(i)) != ids.end())
                m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    SetDlgItemText(IDC_VALUE, value);
}

void CDlgGestionCarnet::RunContact(int mode, int id)
{
    if (!addressbook::RunContactEditor(this, *m_pSource, mode, id))
        return;
    FillList();
    UpdateCommonValue();
    UpdateButtons();
    // After an addition the book can't be empty, so export and filter are offered again.
    if (mode == 1)
        ShowWhenFilled(true);
}

void CDlgGestionCarnet::OnAdd() { RunContact(1, -1); }

void CDlgGestionCarnet::OnEdit()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Editing needs exactly one row, so a second selected one ends it here as well as disabling
    // the button.
    if (row < 0 || m_list.GetNextItem(row, LVNI_SELECTED) >= 0)
        return;
    // The row's Id is passed on, not its position, and the editor moves the source to it.
    RunContact(0, int(m_list.GetItemData(row)));
}

void CDlgGestionCarnet::OnDelete()
{
    const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (first < 0 || AfxMessageBox(IDS_ADDRESS_DELETE_SELECTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CString where;
    std::vector<CDbVariant> ids;
    // One term and one bound Id are added per row, so two selected contacts give "Id"=? OR "Id"=?
    // with two values. The test on first guarantees at least one term after WHERE.
    for (int i = first; i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
        where += ids.empty() ? "\"Id\"=?" : " OR \"Id\"=?";
        ids.push_back(CDbVariant::Of(VT_I4, (long long)m_list.GetItemData(i)));
    }
    m_pSource->ExecuteSql(CString::FromUtf8("DELETE FROM " + CDbStaging::QuoteIdentifier(addressbook::kTable)) +
                              " WHERE " + where + ";",
                          ids, TRUE);
    if (!m_pSource->Requery("REINIT"))
        m_pSource->m_nRecords = 0; // nothing left under the filter
    FillList();
    UpdateButtons();
    SetDlgItemText(IDC_VALUE, "");
    // Whether the whole book is empty, not only the filtered list.
    auto all = addressbook::OpenBook(m_strPath);
    // A filter can leave the list empty while the book still has contacts; export and filter are
    // withdrawn only when the second source, opened without that filter, finds none.
    if (all->m_nRecords <= 0)
        ShowWhenFilled(false);
}

void CDlgGestionCarnet::OnFilter()
{
    CDlgFilterRecords filter(this);
    // The filter dialog works directly on this dialog's source, so the outcome is read back from
    // the source's filter. An OK that leaves the filter empty changes nothing here.
    filter.m_pSource = m_pSource.get();
    if (filter.DoModal() != IDOK || m_pSource->GetFilter().IsEmpty())
        return;
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_SHOW);
    FillList();
    // Only export is disabled: the filter button stays visible so that another filter can be
    // tried.
    if (m_pSource->m_nRecords <= 0)
        GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
}

void CDlgGestionCarnet::OnUnfiltered()
{
    if (!m_pSource->GetFilter().IsEmpty()) {
        m_pSource->Requery(addressbook::UnfilteredQuery(m_pSource->GetFilter()));
        FillList();
        // Undoes the disabling that a filter without results caused in OnFilter.
        GetDlgItem(IDC_EXPORT)->EnableWindow(m_pSource->m_nRecords > 0);
    }
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_HIDE);
}

// Takes the path without its extension and adds .csv itself. True comes back only after the
// success message, and a failure has already been shown to the user.
bool CDlgGestionCarnet::ExportCsvTo(const CString& path, const CString& separator)
{
    CString error;
    if (!addressbook::ExportCsv(*m_pSource, path + ".csv", separator, error)) {
        UserServices().ShowMessage(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    AfxMessageBox(IDS_ADDRESS_EXPORT_DONE, MB_OK | MB_ICONINFORMATION);
    return true;
}

void CDlgGestionCarnet::OnExport()
{
    CString filter;
    filter.LoadString(IDS_ADDRESS_EXPORT_FILTER);
    CDlgFileDialogSaveAs dialog(FALSE, "", "Address Book",
                                OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_ENABLESIZING, filter,
                                this);
    dialog.m_nShowCheckBox = 0;
    // The services may be absent, in which case the dialog gets no initial folder.
    if (CViewServices* app = ViewServices())
        dialog.m_ofn.lpstrInitialDir = app->Defaults().m_dataPath;
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    const int dot = path.ReverseFind('.');
    // A dot counts as an extension only after the last slash: "/tmp/book.csv" becomes "/tmp/book",
    // while "/home/a.b/book" is kept whole. Without a dot, ReverseFind gives -1, which is never
    // greater than the slash's position.
    if (dot > path.ReverseFind('/'))
        path = path.Left(dot);
    // Filter indexes start at 1. The first one copies the book's file itself, so the list's
    // current filter plays no part; the others go on to the CSV export.
    if (dialog.m_ofn.nFilterIndex == 1) {
        if (!addressbook::CopyBook(m_strPath, path + ".sqlite")) {
            CString message = CString::FromUtf8("Le carnet d'adresses n'a pas pu être copié dans « ") + path +
                              CString::FromUtf8(".sqlite ».");
            UserServices().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
        }
        return;
    }
    CDlgSchema1 schema(this);
    if (schema.DoModal() != IDOK)
        return;
    // Choice 0 is a tab, 1 a comma, and any other takes the text typed by the user.
    const CString separator = schema.m_nChoice == 0 ? CString("\t") : schema.m_nChoice == 1 ? CString(",")
                                                                                             : schema.m_strOther;
    ExportCsvTo(path, separator);
}

void CDlgGestionCarnet::OnImport()
{
    CString path, connect, table;
    // The table is asked for only once a file has been chosen, and cancelling either step leaves
    // the book untouched.
    if (!PromptDataSourceFile(path) || !ChooseDataSourceTable(connect, path, table))
        return;
    CDlgCorrespondance mapping(this);
    // The mapping dialog borrows the source as a raw pointer, which holds because it is destroyed
    // before this dialog. When SetUp fails, it is not shown at all.
    if (!mapping.SetUp(m_pSource.get(), path, table, connect) || mapping.DoModal() != IDOK)
        return;
    m_pSource->Requery("REINIT");
    FillList();
    // An import can fill an empty book, so export and filter are decided again.
    ShowWhenFilled(m_pSource->m_nRecords > 0);
}

// DoModal returns only when the manager closes, so the suspended state set before it lasts for the
// whole session. Both assignments are skipped when there are no view services.
void RunAddressBookManager(CWnd* pParent)
{
    CViewServices* app = ViewServices();
    if (app)
        app->ViewSuspended() = 2;
    CDlgGestionCarnet dialog(pParent);
    dialog.DoModal();
    if (app)
        app->ViewSuspended() = 0;
}
