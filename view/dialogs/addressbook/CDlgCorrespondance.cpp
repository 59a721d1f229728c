/*
 * Maps the fields of an import source onto those of the address book. SetUp has to succeed before
 * the dialog is shown: it opens the import source that OnInitDialog lists and OnOK reads. The
 * edits, labels and arrows are parallel vectors in book field order, and arrow ids are
 * consecutive, so an id alone tells OnArrow which edit to extend. OnOK hands the edits' texts, in
 * that same order, to the import.
 */
#include "view/dialogs/addressbook/CDlgCorrespondance.h"

#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "view/dialogs/addressbook/CFieldEdit.h"
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// Registered during static initialisation through the constant's initializer. It lays out only the
// name and e-mail rows; OnInitDialog adds the others to the same grid.
const bool registeredMapping = CDialogTemplate::Register(IDD_FIELD_MAPPING, [](CDialogTemplate& t) {
    using D = CDlgCorrespondance;
    t.SetCaption("Correspondance entre champs");
    auto* row = new QHBoxLayout;
    QGroupBox* source = t.GroupBox(-1, CString::FromUtf8("Champs à importer"));
    auto* sourceColumn = new QVBoxLayout(source);
    QListWidget* fields = t.ListBox(D::IDC_FIELDS, LBS_NOTIFY | WS_BORDER | WS_TABSTOP);
    fields->setMinimumSize(t.DialogUnits(100, 100));
    sourceColumn->addWidget(fields);
    row->addWidget(source);
    QGroupBox* book = t.GroupBox(-2, "Champs de votre carnet d'addresses");
    auto* grid = new QGridLayout(book);
    const struct {
        int arrow, label, edit;
        const char* text;
    } rows[] = {{D::IDC_ARROW_FIRST, D::IDC_NAME_LABEL, D::IDC_NAME, "Nom"},
                {D::IDC_ARROW_FIRST + 1, D::IDC_EMAIL_LABEL, D::IDC_EMAIL, "Adresse e-mail"}};
    int r = 0;
    for (const auto& line : rows) {
        grid->addWidget(t.Button(line.arrow, " > "), r, 0);
        QLabel* label = t.Static(line.label, line.text, SS_RIGHT);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, 1);
        QLineEdit* edit = t.Edit(line.edit);
        edit->setMinimumWidth(t.DialogUnits(140, 12).width());
        // The row number advances only here, after all three cells of the line are placed.
        grid->addWidget(edit, r++, 2);
    }
    // The rows keep their pitch at the top; the space left stays below them.
    grid->setRowStretch(D::IDC_ARROW_LAST - D::IDC_ARROW_FIRST + 1, 1);
    row->addWidget(book, 1);
    auto* column = new QVBoxLayout;
    column->addLayout(row);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgCorrespondance, CDialog)
    ON_COMMAND_RANGE(IDC_ARROW_FIRST, IDC_ARROW_LAST, OnArrow)
END_MESSAGE_MAP()

CDlgCorrespondance::CDlgCorrespondance(CWnd* pParent) : CDialog(IDD_FIELD_MAPPING, pParent) {}

// Defined here, where CMergeDataSource is a complete type, as the unique_ptr needs in order to
// delete it.
CDlgCorrespondance::~CDlgCorrespondance() = default;

// The book is borrowed and must outlive the dialog, while the import source is owned. A table with
// no records is accepted, since only a negative count is refused. On failure the import source is
// dropped again, and OnOK then treats a null one as a cancel.
BOOL CDlgCorrespondance::SetUp(CMergeDataSource* pBook, const CString& path, const CString& table,
                               const CString& connect)
{
    m_pBook = pBook;
    m_pImport = std::make_unique<CMergeDataSource>(path, table, connect, 1);
    if (m_pImport->m_nRecords < 0 || !m_pImport->Open()) {
        m_pImport.reset();
        return FALSE;
    }
    m_pImport->ShowValues();
    return TRUE;
}

BOOL CDlgCorrespondance::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edits = {qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME)->m_hWnd),
               qobject_cast<QLineEdit*>(GetDlgItem(IDC_EMAIL)->m_hWnd)};
    m_labels = {qobject_cast<QLabel*>(GetDlgItem(IDC_NAME_LABEL)->m_hWnd),
                qobject_cast<QLabel*>(GetDlgItem(IDC_EMAIL_LABEL)->m_hWnd)};
    m_arrows = {qobject_cast<QPushButton*>(GetDlgItem(IDC_ARROW_FIRST)->m_hWnd),
                qobject_cast<QPushButton*>(GetDlgItem(IDC_ARROW_FIRST + 1)->m_hWnd)};
    auto* grid = qobject_cast<QGridLayout*>(m_edits[0]->parentWidget()->layout());
    const std::vector<CString> names = m_pBook ? addressbook::FieldNames(*m_pBook) : std::vector<CString>();
    // The id range 1910 to 1965 holds 56 arrows, so fields beyond the 56th get no row. The count
    // is made an int before subtracting, so an empty name list gives -1 and the loop does not run.
    const int last = std::min<int>(int(names.size()) - 1, IDC_ARROW_LAST - IDC_ARROW_FIRST + 1);
    for (int f = 3; f <= last && grid; ++f) {
        QWidget* box = m_edits[0]->parentWidget();
        auto* arrow = new QPushButton(" > ", box);
        // Field f takes the id that is f - 1 past the first: field 3 gets 1912 and its edit sits
        // at index 2, which is what OnArrow works out from the id.
        const int id = IDC_ARROW_FIRST + f - 1;
        WndProps::SetControl(arrow, id, "Button", BS_PUSHBUTTON | WS_TABSTOP);
        // Run-time buttons call OnArrow directly through Qt, with the id captured by value. Using
        // the button as context ends the connection when it is destroyed.
        QObject::connect(arrow, &QPushButton::clicked, arrow, [this, id] { OnArrow(UINT(id)); });
        auto* label = new QLabel(names[size_t(f)].ToQString(), box);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(box);
        edit->setAccessibleName(label->text());
        grid->addWidget(arrow, f - 1, 0);
        grid->addWidget(label, f - 1, 1);
        grid->addWidget(edit, f - 1, 2);
        m_arrows.push_back(arrow);
        m_labels.push_back(label);
        m_edits.push_back(edit);
    }
    // Done after the loop so that run-time edits are covered as well as the template's two.
    for (QLineEdit* edit : m_edits)
        CFieldEdit::Attach(edit);
    m_hWnd->adjustSize();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FIELDS));
    if (m_pImport) {
        std::vector<CString> fields = addressbook::FieldNames(*m_pImport);
        // The order is for display only: OnArrow reads the selected text, never its position.
        std::sort(fields.begin(), fields.end(),
                  [](const CString& a, const CString& b) { return a.ToQString().localeAwareCompare(b.ToQString()) < 0; });
        for (const CString& name : fields)
            list->AddString(name);
    }
    return TRUE;
}

void CDlgCorrespondance::OnArrow(UINT nID)
{
    const size_t index = nID - IDC_ARROW_FIRST;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_FIELDS));
    const int selected = list->GetCurSel();
    // The message map accepts the whole id range, though fewer edits may exist, and the list may
    // have no selection.
    if (index >= m_edits.size() || selected < 0)
        return;
    CString name;
    list->GetText(selected, name);
    QLineEdit* edit = m_edits[index];
    // Tokens are appended, so several fields can feed one book field: choosing Nom and then Ville
    // gives "{Nom} {Ville}".
    const QString token = "{" + name.ToQString() + "}";
    edit->setText(edit->text().isEmpty() ? token : edit->text() + " " + token);
}

void CDlgCorrespondance::OnOK()
{
    if (!m_pBook || !m_pImport) {
        EndDialog(IDCANCEL);
        return;
    }
    std::vector<CString> compositions;
    // Empty edits are passed on too, because a text's position is what ties it to its book field.
    for (QLineEdit* edit : m_edits)
        compositions.push_back(CString::FromQString(edit->text()));
    CString error;
    if (!addressbook::ImportRecords(*m_pBook, *m_pImport, compositions, error)) {
        // The compositions stay for the user to mend.
        UserServices().ShowMessage(error, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}
