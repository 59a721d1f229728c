/*
 * Runs the address book dialog: a contact list on the left feeds three recipient boxes on the
 * right. The recipients enter as strings through SetRecipients, become box entries in OnInitDialog
 * and return to strings in OnOK, where GetRecipients finds them. The contacts come from m_pSource,
 * opened in OnInitDialog; sorting and lifting the filter requery it, and FillList must follow for
 * the list to show the new result. The Edit and unfiltered buttons are visible just while they
 * apply.
 */
#include "view/dialogs/addressbook/CDlgCarnet.h"

#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "view/dialogs/addressbook/CDlgContact.h"
#include "view/dialogs/merge/CDlgFilterRecords.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/StringIds.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>

namespace {

// The initialiser registers the layout under the id the constructor passes to CDialog, so it must
// have run before the dialog is opened.
const bool registeredPicker = CDialogTemplate::Register(IDD_ADDRESS_BOOK, [](CDialogTemplate& t) {
    using D = CDlgCarnet;
    t.SetCaption("Carnet d'adresses");
    auto* grid = new QGridLayout;
    auto* tools = new QHBoxLayout;
    tools->addWidget(t.Button(D::IDC_EDIT, "&Edit"));
    tools->addWidget(t.Button(D::IDC_ADD, "A&jouter"));
    tools->addWidget(t.Button(D::IDC_FILTER, "&Filtrer"));
    tools->addWidget(t.Button(D::IDC_UNFILTERED, CString::FromUtf8("&Non filtré")));
    tools->addStretch(1);
    grid->addLayout(tools, 0, 0);
    QWidget* list = t.ListControl(D::IDC_LIST, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP);
    list->setMinimumSize(t.DialogUnits(200, 150));
    grid->addWidget(list, 1, 0, 4, 1);
    const struct {
        int button, box;
        const char* text;
    } targets[] = {{D::IDC_ADD_TO, D::IDC_TO, "&À >"}, {D::IDC_ADD_CC, D::IDC_CC, "&CC >"},
                   {D::IDC_ADD_BCC, D::IDC_BCC, "CC&I >"}};
    // The contact list spans grid rows 1 to 4; the three recipient boxes take rows 1 to 3 beside
    // it, and the bottom buttons sit in row 5.
    int row = 1;
    for (const auto& target : targets) {
        grid->addWidget(t.Button(target.button, CString::FromUtf8(target.text)), row, 1, Qt::AlignTop);
        QListWidget* box = t.ListBox(target.box, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER |
                                                     WS_TABSTOP);
        box->setMinimumSize(t.DialogUnits(120, 45));
        grid->addWidget(box, row++, 2);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(t.Button(D::IDC_SELECT_ALL, CString::FromUtf8("&Tout sélectionner")));
    bottom->addLayout(t.OkCancelRow(), 1);
    grid->addLayout(bottom, 5, 0, 1, 3);
    t.SetLayout(grid);
});

// Delete in a recipient list removes its selected entries.
class CarnetDeleteKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QListWidget*>(watched);
        if (box && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            // Going backwards keeps the remaining indexes valid, since removing a row shifts those
            // after it. takeItem hands over ownership, hence the delete.
            for (int i = box->count() - 1; i >= 0; --i)
                if (box->item(i)->isSelected())
                    delete box->takeItem(i);
        }
        // The key is not consumed, so the box still gets its normal handling.
        return false;
    }
};

} // namespace

BEGIN_MESSAGE_MAP(CDlgCarnet, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
    ON_BN_CLICKED(IDC_ADD_TO, OnAddTo)
    ON_BN_CLICKED(IDC_ADD_CC, OnAddCc)
    ON_BN_CLICKED(IDC_ADD_BCC, OnAddBcc)
    ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
    ON_BN_CLICKED(IDC_FILTER, OnFilter)
    ON_BN_CLICKED(IDC_UNFILTERED, OnUnfiltered)
END_MESSAGE_MAP()

CDlgCarnet::CDlgCarnet(CWnd* pParent) : CDialog(IDD_ADDRESS_BOOK, pParent), m_strPath(addressbook::BookPath()) {}

CDlgCarnet::~CDlgCarnet() = default;

// Call this before the dialog opens: OnInitDialog reads the strings once to fill the boxes.
void CDlgCarnet::SetRecipients(const CString& to, const CString& cc, const CString& bcc)
{
    m_strTo = to;
    m_strCc = cc;
    m_strBcc = bcc;
}

// After Cancel these are still the strings set before, because the boxes are read back in OnOK.
void CDlgCarnet::GetRecipients(CString& to, CString& cc, CString& bcc) const
{
    to = m_strTo;
    cc = m_strCc;
    bcc = m_strBcc;
}

// The id must belong to a control of the template, as the item is used unchecked.
QListWidget* CDlgCarnet::Box(int id) const { return qobject_cast<QListWidget*>(GetDlgItem(id)->m_hWnd); }

BOOL CDlgCarnet::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const auto& [id, bitmap] : {std::pair{IDC_EDIT, 2492u}, {IDC_ADD, 771u}, {IDC_FILTER, 769u}, {IDC_UNFILTERED, 2493u}})
        SetDlgItemFaceBitmap(*this, id, bitmap);
    // Nothing is selected yet and no filter has been set from here, so both buttons start hidden.
    GetDlgItem(IDC_EDIT)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_HIDE);
    // One filter object serves the three boxes and is freed with the dialog's window, its parent.
    auto* keys = new CarnetDeleteKeys(m_hWnd);
    const std::pair<int, const CString*> boxes[] = {{IDC_TO, &m_strTo}, {IDC_CC, &m_strCc}, {IDC_BCC, &m_strBcc}};
    for (const auto& [id, text] : boxes) {
        QListWidget* box = Box(id);
        box->installEventFilter(keys);
        for (const CString& entry : addressbook::SplitRecipients(*text))
            box->addItem(entry.ToQString());
    }
    // The list has to be attached before its size is read and its columns are added; each column
    // takes half the client width.
    m_list.SubclassDlgItem(IDC_LIST, this);
    CRect client;
    m_list.GetClientRect(&client);
    CString title;
    title.LoadString(IDS_ADDRESS_NAME);
    m_list.InsertColumn(0, title, LVCFMT_LEFT, client.Width() / 2);
    title.LoadString(IDS_ADDRESS_EMAIL);
    m_list.InsertColumn(1, title, LVCFMT_LEFT, client.Width() / 2);
    // FillList dereferences the source, so the book is opened first.
    m_pSource = addressbook::OpenBook(m_strPath);
    FillList();
    return TRUE;
}

void CDlgCarnet::FillList() { addressbook::FillContactList(m_list, *m_pSource); }

void CDlgCarnet::AddSelectedTo(int id)
{
    QListWidget* box = Box(id);
    // The search starts before the first row at -1 and ends when no further selected row is found.
    // Column 1, the e-mail address, is what gets copied; an address added twice appears twice.
    for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
        box->addItem(m_list.GetItemText(i, 1).ToQString());
}

void CDlgCarnet::OnAddTo() { AddSelectedTo(IDC_TO); }
void CDlgCarnet::OnAddCc() { AddSelectedTo(IDC_CC); }
void CDlgCarnet::OnAddBcc() { AddSelectedTo(IDC_BCC); }

void CDlgCarnet::OnSelectAll()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CDlgCarnet::ShowEditButton()
{
    const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Edit needs exactly one selected row: a first one must exist and no second may follow it.
    GetDlgItem(IDC_EDIT)->ShowWindow(first >= 0 && m_list.GetNextItem(first, LVNI_SELECTED) < 0 ? SW_SHOW : SW_HIDE);
}

void CDlgCarnet::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    ShowEditButton();
    *pResult = 0;
}

void CDlgCarnet::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The new query is built from the current filter text, not from scratch. Column 0 sorts by
    // name, the other by address.
    m_pSource->Requery(addressbook::ToggleSort(m_pSource->GetFilter(), info->iSubItem == 0 ? "[Name]" : "[e-Mail]"));
    FillList();
    ShowEditButton();
    *pResult = 0;
}

void CDlgCarnet::RunContact(int mode, int id)
{
    // Mode 0 edits the contact with the given id; mode 1 adds one and is called with -1. A false
    // result leaves the list and its selection as they are.
    if (!addressbook::RunContactEditor(this, *m_pSource, mode, id))
        return;
    FillList();
    ShowEditButton();
}

void CDlgCarnet::OnEdit()
{
    // The single selection is checked again here, independently of the button's visibility. The
    // contact is identified by the row's item data, because row positions change with sorting.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && m_list.GetNextItem(row, LVNI_SELECTED) < 0)
        RunContact(0, int(m_list.GetItemData(row)));
}

void CDlgCarnet::OnAdd() { RunContact(1, -1); }

void CDlgCarnet::OnFilter()
{
    CDlgFilterRecords filter(this);
    // The filter dialog borrows the same source, so its effect is read back from GetFilter.
    // Cancel, or OK with an empty filter, skips the refill.
    filter.m_pSource = m_pSource.get();
    if (filter.DoModal() != IDOK || m_pSource->GetFilter().IsEmpty())
        return;
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_SHOW);
    FillList();
}

void CDlgCarnet::OnUnfiltered()
{
    // With no filter text there is nothing to requery, and just the button is hidden.
    if (!m_pSource->GetFilter().IsEmpty()) {
        m_pSource->Requery(addressbook::UnfilteredQuery(m_pSource->GetFilter()));
        FillList();
    }
    GetDlgItem(IDC_UNFILTERED)->ShowWindow(SW_HIDE);
}

void CDlgCarnet::OnOK()
{
    // The boxes are read before CDialog::OnOK closes the dialog. Entries deleted or added
    // meanwhile are thus reflected, in box order.
    const std::pair<int, CString*> boxes[] = {{IDC_TO, &m_strTo}, {IDC_CC, &m_strCc}, {IDC_BCC, &m_strBcc}};
    for (const auto& [id, text] : boxes) {
        QListWidget* box = Box(id);
        std::vector<CString> entries;
        for (int i = 0; i < box->count(); ++i)
            entries.push_back(CString::FromQString(box->item(i)->text()));
        *text = addressbook::JoinRecipients(entries);
    }
    CDialog::OnOK();
}
