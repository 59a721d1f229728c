/*
 * Runs the contact form in its two modes and supplies the list filling and editor launching that
 * other address-book dialogs call. RunContactEditor lends its source to the dialog, OnInitDialog
 * moves that source to the wanted record and builds the rows, and Save turns the edits into one
 * SQL statement. The source's current record is shared state: ShowRecord displays it, and an
 * update takes its Id from it, so nothing may move the source between showing and saving.
 */
#include "view/dialogs/addressbook/CDlgContact.h"

#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "platform/db/DbStaging.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CListCtrl.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The constant exists for its initializer, which registers the layout during static
// initialisation. OnInitDialog later finds the controls by the same ids and expects the frame's
// layout to be a grid.
const bool registeredContact = CDialogTemplate::Register(IDD_CONTACT, [](CDialogTemplate& t) {
    t.SetCaption("Contact");
    auto* column = new QVBoxLayout;
    QGroupBox* frame = t.GroupBox(CDlgContact::IDC_FRAME, "");
    auto* rows = new QGridLayout(frame);
    QLabel* name = t.Static(CDlgContact::IDC_NAME_LABEL, "&Nom", SS_RIGHT);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(name, 0, 0);
    QLineEdit* nameEdit = t.Edit(CDlgContact::IDC_NAME);
    nameEdit->setMinimumWidth(t.DialogUnits(160, 12).width());
    rows->addWidget(nameEdit, 0, 1);
    QLabel* email = t.Static(CDlgContact::IDC_EMAIL_LABEL, "&e-mail", SS_RIGHT);
    email->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(email, 1, 0);
    rows->addWidget(t.Edit(CDlgContact::IDC_EMAIL), 1, 1);
    column->addWidget(frame);
    auto* buttons = t.OkCancelRow();
    buttons->insertWidget(1, t.Button(CDlgContact::IDC_SAVE_NEXT, "Enregistrer et &suivant"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgContact, CDialog)
    ON_BN_CLICKED(IDC_SAVE_NEXT, OnSaveNext)
END_MESSAGE_MAP()

BOOL CDlgContact::OnInitDialog()
{
    CDialog::OnInitDialog();
    // An id of -1, as passed for a new contact, leaves the source where it stands.
    if (m_pSource && m_nId != -1)
        addressbook::MoveToId(*m_pSource, m_nId);
    m_edits = {qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME)->m_hWnd),
               qobject_cast<QLineEdit*>(GetDlgItem(IDC_EMAIL)->m_hWnd)};
    m_labels = {qobject_cast<QLabel*>(GetDlgItem(IDC_NAME_LABEL)->m_hWnd),
                qobject_cast<QLabel*>(GetDlgItem(IDC_EMAIL_LABEL)->m_hWnd)};
    QWidget* frame = GetDlgItem(IDC_FRAME)->m_hWnd;
    auto* rows = qobject_cast<QGridLayout*>(frame->layout());
    const int fields = m_pSource ? m_pSource->m_nFields : 3;
    // Fields 0 to 2 are the Id and the two template rows, so only a fourth field brings a run-time
    // row. With five fields, f is 3 then 4, giving grid rows 2 and 3 and edits at indexes 2 and 3.
    if (fields > 3 && rows) {
        QWidget* last = m_edits[1];
        for (int f = 3; f < fields; ++f) {
            auto* label = new QLabel(m_pSource->m_arrFieldNames[CMergeDataSource::kReservedValues + f].ToQString(),
                                     frame);
            // Field names are user text; QLabel would otherwise guess the format and could render
            // one as markup.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* edit = new QLineEdit(frame);
            edit->setAccessibleName(label->text());
            rows->addWidget(label, f - 1, 0);
            rows->addWidget(edit, f - 1, 1);
            // Each new edit is chained after the previous one, starting from the e-mail edit, so
            // Tab follows the rows downwards.
            QWidget::setTabOrder(last, edit);
            last = edit;
            m_labels.push_back(label);
            m_edits.push_back(edit);
        }
    }
    // The rows share one pitch: the dialog grows by one pitch per user field.
    m_hWnd->adjustSize();
    if (m_nMode == 0) {
        ShowRecord();
        GetDlgItem(IDC_SAVE_NEXT)->EnableWindow(!IsLastRecord());
    }
    return TRUE;
}

void CDlgContact::ShowRecord()
{
    if (!m_pSource)
        return;
    // The + 1 skips the Id, which has no edit.
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(addressbook::FieldValue(*m_pSource, int(i) + 1).ToQString());
}

bool CDlgContact::IsLastRecord() const
{
    if (!m_pSource || m_pSource->m_nRecords <= 0)
        return true;
    // Records count from 1 but m_pSelection from 0, hence r - 1. With 5 records, the current one 3
    // and flags 0 and 1 for records 4 and 5, record 4 is passed over and record 5 makes the answer
    // false. A null m_pSelection makes any later record count.
    for (int r = m_pSource->m_nCurrent + 1; r <= m_pSource->m_nRecords; ++r)
        if (!m_pSource->m_pSelection || m_pSource->m_pSelection[r - 1])
            return false;
    return true;
}

bool CDlgContact::Save()
{
    const CString name = CString::FromQString(m_edits[0]->text());
    const CString email = CString::FromQString(m_edits[1]->text());
    // The checks stop at the first failure, so the user gets one message at a time; returning
    // false keeps the dialog open.
    if (name.IsEmpty()) {
        AfxMessageBox(IDS_CONTACT_NAME_EMPTY, MB_OK | MB_ICONERROR);
        return false;
    }
    if (email.IsEmpty()) {
        AfxMessageBox(IDS_CONTACT_EMAIL_EMPTY, MB_OK | MB_ICONERROR);
        return false;
    }
    if (!addressbook::IsWellFormedEmail(email)) {
        AfxMessageBox(IDS_CONTACT_EMAIL_MALFORMED, MB_OK | MB_ICONERROR);
        return false;
    }
    if (!m_pSource)
        return false;
    // Values are bound and names quoted from the table: a typed quote or
    // bracket stays text.
    const std::vector<CString> names = addressbook::FieldNames(*m_pSource);
    std::vector<CDbVariant> values;
    std::string columns, marks, sets;
    // Columns, marks and values grow together, which keeps each value at its own mark. Two edits
    // give two quoted names, the marks "?, ?" and two values. Both strings are built in either
    // mode, and only one is used.
    for (size_t i = 0; i < m_edits.size() && i + 1 < names.size(); ++i) {
        const std::string quoted = CDbStaging::QuoteIdentifier(names[i + 1]);
        columns += (i ? ", " : "") + quoted;
        marks += i ? ", ?" : "?";
        sets += (i ? ", " : "") + quoted + " = ?";
        values.emplace_back(CString::FromQString(m_edits[i]->text()));
    }
    const std::string table = CDbStaging::QuoteIdentifier(addressbook::kTable);
    std::string sql;
    if (m_nMode == 1) {
        sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ");";
    } else {
        sql = "UPDATE " + table + " SET " + sets + " WHERE \"Id\" = ?;";
        // The Id goes last because its mark follows those of the SET list.
        values.push_back(CDbVariant::Of(VT_I4, addressbook::FieldValue(*m_pSource, 0).ToQString().toLongLong()));
    }
    if (!m_pSource->ExecuteSql(CString::FromUtf8(sql), values, TRUE))
        return false;
    // This stays set if the user later cancels, and it is what RunContactEditor checks to decide
    // on a new query.
    m_bSaved = 1;
    return true;
}

void CDlgContact::OnOK()
{
    if (Save())
        EndDialog(IDOK);
}

void CDlgContact::OnSaveNext()
{
    if (!Save())
        return;
    // A new contact leaves an empty form ready for the next one, with the dialog still open.
    if (m_nMode == 1) {
        for (QLineEdit* edit : m_edits)
            edit->clear();
        m_edits[0]->setFocus();
        return;
    }
    // Save returned true, so m_pSource is not null here.
    if (m_pSource->MoveNext(1))
        ShowRecord();
    GetDlgItem(IDC_SAVE_NEXT)->EnableWindow(!IsLastRecord());
}

void addressbook::FillContactList(CListCtrl& list, CMergeDataSource& source)
{
    CWaitCursor wait;
    list.DeleteAllItems();
    if (source.m_nRecords <= 0)
        return;
    // The record count was checked above, so there is a first record to show before the first
    // MoveNext.
    source.MoveFirst(1);
    for (;;) {
        const int row = list.InsertItem(list.GetItemCount(), FieldValue(source, 1));
        list.SetItemText(row, 1, FieldValue(source, 2));
        // The Id travels with the row, so callers can find the record again whatever the list's
        // order.
        list.SetItemData(row, DWORD_PTR(FieldValue(source, 0).ToQString().toLongLong()));
        if (!source.MoveNext(1))
            break;
    }
}

bool addressbook::RunContactEditor(CWnd* pParent, CMergeDataSource& source, int mode, int id)
{
    // Copied before the editor runs, so that the later query is the one the list was showing.
    const CString filter = source.GetFilter();
    CDlgContact contact(pParent);
    contact.m_pSource = &source;
    contact.m_nMode = mode;
    contact.m_nId = id;
    contact.DoModal();
    // "Enregistrer et &suivant" may have written rows before a cancel.
    if (!contact.m_bSaved)
        return false;
    source.Requery(filter);
    return true;
}
