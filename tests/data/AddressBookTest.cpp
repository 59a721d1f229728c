// The address book: its shared rules, the manager, the contact editor and
// the picker, driven through their controls on books in a scratch folder.
#include "data/CMergeDataSource.h"
#include "data/addressbook/AddressBook.h"
#include "view/dialogs/addressbook/CDlgCarnet.h"
#include "view/dialogs/addressbook/CDlgContact.h"
#include "view/dialogs/addressbook/CDlgCorrespondance.h"
#include "view/dialogs/addressbook/CFieldEdit.h"
#include "view/dialogs/addressbook/CDlgGestionCarnet.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "tests/common/RecordingDialog.h"
#include "tests/data/MergeTestUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace merge_test;

namespace {

// The scene of a book: the manager's application state (the empty book is
// kept open) and a book file in the scratch folder.
struct BookScene : MergeScene {
    // The picker test sets this back to 0 before it opens its dialog; the other scenes keep 2 for
    // their whole life.
    BookScene() { state.viewSuspended = 2; }
    // EnsureBook makes the file and its "Address Book" table first, then Database runs sql on that
    // same file, so sql may insert into the table or alter it straight away. A failure to make the
    // book is reported but does not stop the test.
    CString Book(const char* sql = "") const
    {
        const CString path = CString::FromQString(dir.file("Address Book.sqlite"));
        CString error;
        EXPECT_TRUE(addressbook::EnsureBook(path, error)) << error.GetString();
        Database("Address Book.sqlite", sql);
        return path;
    }
};

// Looks through the children at any depth and returns the first one that carries the id. The id
// must exist in the window, because the helpers below use the result without a null check.
QWidget* BookChild(QWidget* top, int id)
{
    for (QWidget* w : top->findChildren<QWidget*>())
        if (WndProps::Id(w) == id)
            return w;
    return nullptr;
}
QWidget* BookChild(const CWnd& wnd, int id) { return BookChild(wnd.m_hWnd, id); }
// click() runs the connected handlers before it returns. If they open a modal dialog, the call
// comes back when that dialog has closed, so whatever is to act on the dialog must be queued
// beforehand. A disabled button ignores click().
void BookPress(QWidget* top, int id) { qobject_cast<QAbstractButton*>(BookChild(top, id))->click(); }
void BookPress(const CWnd& wnd, int id) { BookPress(wnd.m_hWnd, id); }
// Replaces the whole text at once. setText emits textChanged but not textEdited, and no key event
// reaches the edit.
void BookType(QWidget* edit, const char* text) { qobject_cast<QLineEdit*>(edit)->setText(QString::fromUtf8(text)); }

// Runs body once a modal window other than under is on top.
void BookWhenAbove(QWidget* under, std::function<void(QWidget*)> body)
{
    // The zero timer fires inside whichever event loop is running, including the one of a dialog
    // opened in the meantime. While no other modal window is up, the call queues itself again, so
    // it must be made before the press that opens the window. The pointer under is compared and
    // never dereferenced.
    QTimer::singleShot(0, [under, body] {
        QWidget* top = QApplication::activeModalWidget();
        if (top && top != under)
            body(top);
        else
            BookWhenAbove(under, body);
    });
}

// The body is queued before DoModal blocks, so it runs inside the dialog's own event loop with its
// controls already made. It has to end the dialog, by EndDialog or a closing button, or DoModal
// does not return. Capturing locals by reference works because the caller's frame stays alive
// throughout.
INT_PTR BookRunModal(CDialog& dialog, std::function<void()> body)
{
    QTimer::singleShot(0, [body] { body(); });
    return dialog.DoModal();
}

// Rows come back in display order, so one comparison checks both the contents and the sort.
QStringList BookRows(const CListCtrl& list, int column)
{
    QStringList rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows << list.GetItemText(i, column).ToQString();
    return rows;
}

QStringList BookEntries(const CWnd& wnd, int id)
{
    QStringList rows;
    auto* box = qobject_cast<QListWidget*>(BookChild(wnd, id));
    for (int i = 0; i < box->count(); ++i)
        rows << box->item(i)->text();
    return rows;
}

// Emits the header's signal directly, so the code connected to it runs as after a click, with no
// mouse position to work out.
void BookClickColumn(const CListCtrl& list, int column)
{
    emit qobject_cast<QTreeWidget*>(list.m_hWnd)->header()->sectionClicked(column);
}

// Clears every row before setting the wanted ones, so the selection ends up as exactly the given
// rows whatever was selected before.
void BookSelectRows(CListCtrl& list, std::initializer_list<int> rows)
{
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, 0, LVIS_SELECTED);
    for (int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // Handles pending events now, so that work posted by the selection change is done before the
    // caller looks at the controls.
    QApplication::processEvents();
}

// A contact typed into the editor on top of under, then OK.
void BookTypeContact(QWidget* under, const char* name, const char* email)
{
    // Call this before pressing the button that opens the editor. The texts are kept as bare
    // pointers until the editor shows, so they must live that long, as string literals do.
    BookWhenAbove(under, [name, email](QWidget* top) {
        BookType(BookChild(top, CDlgContact::IDC_NAME), name);
        BookType(BookChild(top, CDlgContact::IDC_EMAIL), email);
        BookPress(top, IDOK);
    });
}

// Reads the file through a connection of its own, so it sees what was really committed and not
// what a dialog holds in memory. The first column of the rows is joined with "|". No row, one
// empty value and a statement that does not compile all give an empty string.
QString BookQuery(const CString& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.ToQString().toUtf8().constData(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    QStringList out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out.join("|");
}

} // namespace

// Toggling the column already sorted on flips its direction; toggling another one starts at ASC,
// so Name DESC toggled on e-Mail gives e-Mail ASC. A WHERE part stays in front untouched.
TEST(AddressBook, SortToggleAndSortPart)
{
    const struct {
        const char* filter;
        const char* column;
        const char* expected;
    } cases[] = {
        {" ORDER BY [Name] ASC", "[Name]", " ORDER BY [Name] DESC"},
        {" ORDER BY [Name] DESC", "[Name]", " ORDER BY [Name] ASC"},
        {" ORDER BY [Name] DESC", "[e-Mail]", " ORDER BY [e-Mail] ASC"},
        {"", "[e-Mail]", " ORDER BY [e-Mail] ASC"},
        {" WHERE [Name] LIKE \"*u*\" ORDER BY [e-Mail] ASC", "[e-Mail]", " WHERE [Name] LIKE \"*u*\" ORDER BY [e-Mail] DESC"},
        {" WHERE [Name] LIKE \"*u*\"", "[Name]", " WHERE [Name] LIKE \"*u*\" ORDER BY [Name] ASC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressbook::ToggleSort(c.filter, c.column), CString(c.expected)) << c.filter << " " << c.column;
    // The sort part comes back without the space that precedes it in the filter, and is empty when
    // the filter has no ORDER BY.
    EXPECT_EQ(addressbook::SortPart(" WHERE [Name] LIKE \"*u*\" ORDER BY [Name] DESC"), CString("ORDER BY [Name] DESC"));
    EXPECT_EQ(addressbook::SortPart(" WHERE [Name] LIKE \"*u*\""), CString());
}

TEST(AddressBook, EmailAndFieldNameRules)
{
    const struct {
        const char* address;
        bool good;
    } emails[] = {{"a@b.c", false}, {"a@b.cd", true}, {"ab.cd", false}, {"a.b@cd", false}, {"a@b.c.d", true},
                  {"@x.fr", true}};
    for (const auto& e : emails)
        EXPECT_EQ(addressbook::IsWellFormedEmail(e.address), e.good) << e.address;

    const std::vector<CString> fields = {"Id", "Name", "e-Mail", "Ville"};
    // Names already in the book are matched without regard to case: "ville" collides with "Ville"
    // and "E-MAIL" with "e-Mail". The length limit lies between 64 and 65 characters. A tab is
    // refused, but quotes and brackets are accepted.
    const struct {
        QString name;
        bool good;
    } names[] = {{"", false},         {"Tél\tpro", false}, {QString(64, 'x'), true}, {QString(65, 'x'), false},
                 {"ville", false},    {"E-MAIL", false},   {"Tél \"pro\"]", true}};
    for (const auto& n : names) {
        CString message;
        EXPECT_EQ(addressbook::CheckNewFieldName(CString::FromQString(n.name), fields, message), n.good)
            << n.name.toStdString();
        // The message is filled exactly when the name is refused.
        EXPECT_EQ(message.IsEmpty(), n.good);
    }
}

TEST(AddressBook, RecipientTextsSplitLastFirstAndJoinInListOrder)
{
    // A trailing separator yields an empty entry, which comes first because of the reversed order;
    // an empty text yields no entry at all. Joining does not reverse again, so "a@x;b@y" split and
    // then joined becomes "b@y;a@x".
    const struct {
        const char* text;
        std::vector<CString> entries;
    } cases[] = {{"a@x;b@y", {"b@y", "a@x"}}, {"a@x,b@y", {"b@y", "a@x"}}, {"a@x;", {"", "a@x"}}, {"", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(addressbook::SplitRecipients(c.text), c.entries) << c.text;
    EXPECT_EQ(addressbook::JoinRecipients({"b@y", "a@x"}), CString("b@y;a@x"));
}

// The first run makes the book; adding a contact shows the export and the
// filter; the columns sort; a common value is shown and written; fields are
// added and dropped; quotes are stored as typed; deleting in a filtered list
// keeps the filter and "Non filtré" keeps the sort.
TEST(AddressBook, ManagerEditsTheBook)
{
    // The scene's Book() is deliberately not called here: the file must not exist yet, so that its
    // presence once the dialog is up shows the manager made it.
    BookScene scene;
    const CString path = CString::FromQString(scene.dir.file("Address Book.sqlite"));
    CDlgGestionCarnet dialog;
    dialog.m_strPath = path;
    CMessageBoxScript boxes;
    BookRunModal(dialog, [&] {
        QWidget* top = dialog.m_hWnd;
        EXPECT_TRUE(QFile::exists(path.ToQString()));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_EXPORT)->isEnabled());
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_FILTER)->isVisibleTo(top));
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_UNFILTERED)->isVisibleTo(top));
        for (int id : {CDlgGestionCarnet::IDC_FILTER, CDlgGestionCarnet::IDC_UNFILTERED})
            EXPECT_FALSE(qobject_cast<QAbstractButton*>(BookChild(dialog, id))->icon().isNull()) << id;

        BookTypeContact(top, "Durand", "d@x.fr");
        BookPress(dialog, CDlgGestionCarnet::IDC_ADD);
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Durand"}));
        EXPECT_TRUE(BookChild(dialog, CDlgGestionCarnet::IDC_EXPORT)->isEnabled());
        EXPECT_TRUE(BookChild(dialog, CDlgGestionCarnet::IDC_FILTER)->isVisibleTo(top));
        BookTypeContact(top, "Le \"Chef\"", "o'neil@y.fr");
        BookPress(dialog, CDlgGestionCarnet::IDC_ADD);
        BookTypeContact(top, "Arnaud", "z@a.fr");
        BookPress(dialog, CDlgGestionCarnet::IDC_ADD);
        // The doubled quote is SQL's way of writing one, so the query matches the address exactly
        // as it was typed.
        EXPECT_EQ(BookQuery(path, "SELECT Name FROM \"Address Book\" WHERE \"e-Mail\" = 'o''neil@y.fr'"),
                  QString("Le \"Chef\""));

        // Arnaud was added last yet comes first: the list is sorted by name from the start, not by
        // order of entry.
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Arnaud", "Durand", "Le \"Chef\""}));
        pavo_test::Picture(dialog, "address-book-manager");
        // The list is already sorted by name ascending, so this click turns it to descending. The
        // click on column 1 then starts a new ascending sort, by e-mail.
        BookClickColumn(dialog.m_list, 0);
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Le \"Chef\"", "Durand", "Arnaud"}));
        BookClickColumn(dialog.m_list, 1);
        EXPECT_EQ(BookRows(dialog.m_list, 1), QStringList({"d@x.fr", "o'neil@y.fr", "z@a.fr"}));

        // Common value of the e-mail field: different, then written to both.
        auto* fields = qobject_cast<QComboBox*>(BookChild(dialog, CDlgGestionCarnet::IDC_FIELD));
        fields->setCurrentIndex(1);
        // The index was set in code, so the change notice is sent by hand to make the dialog take
        // up the newly chosen field.
        WndProps::NotifyParent(fields, CBN_SELCHANGE);
        BookSelectRows(dialog.m_list, {0, 2});
        auto* value = qobject_cast<QLineEdit*>(BookChild(dialog, CDlgGestionCarnet::IDC_VALUE));
        EXPECT_EQ(value->text(), QString());
        EXPECT_TRUE(BookChild(dialog, CDlgGestionCarnet::IDC_SET_VALUE)->isEnabled());
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_EDIT)->isEnabled());
        BookWhenAbove(top, [](QWidget* ask) {
            BookType(BookChild(ask, 1994), "commun@x.fr");
            BookPress(ask, IDOK);
        });
        BookPress(dialog, CDlgGestionCarnet::IDC_SET_VALUE);
        EXPECT_EQ(BookQuery(path, "SELECT count(*) FROM \"Address Book\" WHERE \"e-Mail\" = 'commun@x.fr'"), QString("2"));
        BookSelectRows(dialog.m_list, {0, 1});
        EXPECT_EQ(value->text(), QString("commun@x.fr"));

        // A field whose name holds a quote and a bracket, added then dropped.
        BookWhenAbove(top, [](QWidget* ask) {
            BookType(BookChild(ask, 1994), "Tél \"pro\"]");
            BookPress(ask, IDOK);
        });
        BookPress(dialog, CDlgGestionCarnet::IDC_ADD_FIELD);
        ASSERT_EQ(fields->count(), 3);
        // The new field becomes the current one, which is the one the drop button then removes.
        EXPECT_EQ(fields->currentText(), QString("Tél \"pro\"]"));
        // The source also counts Id, which the combo does not offer: Id, Name, e-Mail and the new
        // field make 4 against 3 entries.
        EXPECT_EQ(dialog.m_pSource->m_nFields, 4);
        EXPECT_TRUE(BookChild(dialog, CDlgGestionCarnet::IDC_DROP_FIELD)->isEnabled());
        // The answer is queued first because the press below does not return until the
        // confirmation box has been answered.
        boxes.Queue(IDYES);
        BookPress(dialog, CDlgGestionCarnet::IDC_DROP_FIELD);
        EXPECT_EQ(fields->count(), 2);
        EXPECT_EQ(dialog.m_pSource->m_nFields, 3);

        // Deleting in a filtered list keeps the filter; unfiltering keeps the sort.
        ASSERT_TRUE(dialog.m_pSource->Requery(" WHERE [Name] LIKE \"*u*\" ORDER BY [Name] DESC"));
        // Requery was called on the source directly, so the list control has to be refilled from
        // it by hand. The pattern keeps Durand and Arnaud, which contain a "u", and drops Le
        // "Chef".
        dialog.FillList();
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Durand", "Arnaud"}));
        BookSelectRows(dialog.m_list, {0});
        boxes.Queue(IDYES);
        BookPress(dialog, CDlgGestionCarnet::IDC_DELETE);
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Arnaud"}));
        EXPECT_EQ(dialog.m_pSource->GetFilter(), CString(" WHERE [Name] LIKE \"*u*\" ORDER BY [Name] DESC"));
        // The filter was set without the dialog's own button, so this one is shown by hand;
        // otherwise the check below that it is hidden again would prove nothing.
        BookChild(dialog, CDlgGestionCarnet::IDC_UNFILTERED)->show();
        BookPress(dialog, CDlgGestionCarnet::IDC_UNFILTERED);
        // The descending order survives the removal of the WHERE part, so Le "Chef" comes back
        // above Arnaud.
        EXPECT_EQ(BookRows(dialog.m_list, 0), QStringList({"Le \"Chef\"", "Arnaud"}));
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_UNFILTERED)->isVisibleTo(top));

        // Deleting every contact disables the export and hides the filter.
        BookSelectRows(dialog.m_list, {0, 1});
        boxes.Queue(IDYES);
        BookPress(dialog, CDlgGestionCarnet::IDC_DELETE);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_EXPORT)->isEnabled());
        EXPECT_FALSE(BookChild(dialog, CDlgGestionCarnet::IDC_FILTER)->isVisibleTo(top));
        dialog.EndDialog(IDCANCEL);
    });
}

// The CSV export's bytes: the header and the values as they are, a value
// holding the separator, a quote or a line break quoted.
TEST(AddressBook, CsvExportQuotesOnlyWhatNeedsIt)
{
    BookScene scene;
    const struct {
        const char* insert;
        QByteArray expected;
    } cases[] = {
        {"INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES ('Dupont', 'd@x.fr');",
         "Id;Name;e-Mail;\n1;Dupont;d@x.fr;\n"},
        {"INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES ('a;b', 'x\"y@z.fr');",
         "Id;Name;e-Mail;\n1;\"a;b\";\"x\"\"y@z.fr\";\n"},
        {"INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES ('deux' || char(10) || 'lignes', 'l@x.fr');",
         "Id;Name;e-Mail;\n1;\"deux\nlignes\";l@x.fr;\n"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh book: a row left from the case before would add a line to the
        // export, and the new contact would not get Id 1.
        QFile::remove(scene.dir.file("Address Book.sqlite"));
        const CString path = scene.Book(c.insert);
        CDlgGestionCarnet dialog;
        dialog.m_strPath = path;
        CMessageBoxScript boxes({IDOK});
        BookRunModal(dialog, [&] {
            // The path is given without an extension; the export adds ".csv", as the name opened
            // below shows.
            EXPECT_TRUE(dialog.ExportCsvTo(CString::FromQString(scene.dir.file("export")), ";"));
            dialog.EndDialog(IDCANCEL);
        });
        QFile file(scene.dir.file("export.csv"));
        // Opened without the Text flag, so the bytes are compared with no translation of line
        // ends.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.expected);
        ASSERT_EQ(boxes.Count(), 1);
        CString done;
        done.LoadString(IDS_ADDRESS_EXPORT_DONE);
        EXPECT_EQ(boxes.Boxes()[0].text, done);
    }
}

TEST(AddressBook, ContactEditorRowsAndValidation)
{
    BookScene scene;
    const CString path = scene.Book("ALTER TABLE \"Address Book\" ADD COLUMN Ville TEXT;"
                                    "ALTER TABLE \"Address Book\" ADD COLUMN \"Tél\" TEXT;"
                                    "INSERT INTO \"Address Book\" (Name, \"e-Mail\", Ville) VALUES"
                                    " ('Dupont', 'd@x.fr', 'Lyon'), ('Martin', 'm@x.fr', 'Paris');");
    auto source = addressbook::OpenBook(path);
    ASSERT_EQ(source->m_nRecords, 2);

    // Measured on a book with two editable fields, so that the layout of the four-field editor can
    // be checked by difference rather than against fixed pixel sizes.
    int plainHeight = 0, pitch = 0;
    {
        auto plain = addressbook::OpenBook(scene.Database(
            "plain.sqlite", "CREATE TABLE \"Address Book\" (Id INTEGER PRIMARY KEY, Name TEXT, \"e-Mail\" TEXT);"));
        CDlgContact contact;
        contact.m_pSource = plain.get();
        BookRunModal(contact, [&] {
            EXPECT_EQ(contact.m_edits.size(), 2u);
            plainHeight = contact.m_hWnd->height();
            pitch = contact.m_edits[1]->y() - contact.m_edits[0]->y();
            contact.EndDialog(IDCANCEL);
        });
    }
    CDlgContact contact;
    contact.m_pSource = source.get();
    CMessageBoxScript boxes;
    BookRunModal(contact, [&] {
        // Id gets no edit. The others follow the order of the columns: Name, e-Mail, Ville, Tél.
        ASSERT_EQ(contact.m_edits.size(), 4u);
        EXPECT_EQ(contact.m_labels[3]->text(), QString("Tél"));
        EXPECT_EQ(contact.m_hWnd->height(), plainHeight + 2 * pitch);
        EXPECT_EQ(contact.m_edits[3]->y() - contact.m_edits[2]->y(), pitch);
        pavo_test::Picture(contact, "address-book-contact");

        // The valid case has to stay last: the refused ones check that m_bSaved is still 0, and a
        // successful save sets it to 1.
        const struct {
            const char* name;
            const char* email;
            UINT message; // 0: saved
        } cases[] = {{"", "a@b.cd", IDS_CONTACT_NAME_EMPTY},     {"N", "", IDS_CONTACT_EMAIL_EMPTY},
                     {"N", "a@b.c", IDS_CONTACT_EMAIL_MALFORMED}, {"N", "ab.cd", IDS_CONTACT_EMAIL_MALFORMED},
                     {"N", "a@b.cd", 0}};
        for (const auto& c : cases) {
            BookType(contact.m_edits[0], c.name);
            BookType(contact.m_edits[1], c.email);
            BookType(contact.m_edits[2], "Nice");
            const int before = boxes.Count();
            EXPECT_EQ(contact.Save(), c.message == 0) << c.name << " " << c.email;
            if (c.message) {
                ASSERT_EQ(boxes.Count(), before + 1);
                CString expected;
                expected.LoadString(c.message);
                EXPECT_EQ(boxes.Boxes().back().text, expected);
                EXPECT_EQ(contact.m_bSaved, 0);
            }
        }
        EXPECT_EQ(contact.m_bSaved, 1);
        contact.EndDialog(IDCANCEL);
    });
    // A single "Nice" also shows that the refused attempts wrote nothing: two of them used the
    // name N as well, and a second row would have given "Nice|Nice".
    EXPECT_EQ(BookQuery(path, "SELECT Ville FROM \"Address Book\" WHERE Name = 'N'"), QString("Nice"));

    // Editing the last contact: no "next"; editing the first walks to it.
    source->Requery(addressbook::kInitialSort);
    // Ids follow insertion: Dupont 1, Martin 2, N 3. N sorts last and so has no next contact,
    // while Martin is followed by N.
    for (const auto& [id, lastOne] : {std::pair{3, true}, std::pair{2, false}}) {
        CDlgContact edit;
        edit.m_pSource = source.get();
        edit.m_nMode = 0;
        edit.m_nId = id;
        // A structured binding cannot be captured by a lambda in C++17, so lastOne is copied under
        // the same name.
        BookRunModal(edit, [&, lastOne = lastOne] {
            EXPECT_EQ(BookChild(edit, CDlgContact::IDC_SAVE_NEXT)->isEnabled(), !lastOne);
            if (!lastOne) {
                EXPECT_EQ(edit.m_edits[0]->text(), QString("Martin"));
                // The same window stays open and is filled with the next contact. The button goes
                // out there because N is the last one.
                BookPress(edit, CDlgContact::IDC_SAVE_NEXT);
                EXPECT_EQ(edit.m_edits[0]->text(), QString("N"));
                EXPECT_FALSE(BookChild(edit, CDlgContact::IDC_SAVE_NEXT)->isEnabled());
            }
            edit.EndDialog(IDCANCEL);
        });
    }

    // A statement the book refuses leaves the saved flag clear.
    scene.Database("Address Book.sqlite", "CREATE TRIGGER refuse BEFORE INSERT ON \"Address Book\""
                                          " BEGIN SELECT RAISE(ABORT, 'refus'); END;");
    CDlgContact refused;
    refused.m_pSource = source.get();
    BookRunModal(refused, [&] {
        // Both values pass the editor's own checks, so the refusal can come from nowhere but the
        // trigger.
        BookType(refused.m_edits[0], "Refus");
        BookType(refused.m_edits[1], "r@x.fr");
        EXPECT_FALSE(refused.Save());
        EXPECT_EQ(refused.m_bSaved, 0);
        refused.EndDialog(IDCANCEL);
    });
}

TEST(AddressBook, PickerListsAndReturnsRecipients)
{
    BookScene scene;
    scene.state.viewSuspended = 0;
    const CString path = scene.Book("INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES"
                                    " ('Martin', 'm@x.fr'), ('Dupont', 'd@x.fr');");
    CDlgCarnet picker;
    picker.m_strPath = path;
    // Given before the dialog runs. The texts are split last entry first, so "a@x;b@y" is listed
    // as b@y, a@x, and "c@z;" as an empty entry followed by c@z.
    picker.SetRecipients("a@x;b@y", "c@z;", "");
    ASSERT_EQ(BookRunModal(picker,
                       [&] {
                           EXPECT_EQ(BookEntries(picker, CDlgCarnet::IDC_TO), QStringList({"b@y", "a@x"}));
                           EXPECT_EQ(BookEntries(picker, CDlgCarnet::IDC_CC), QStringList({"", "c@z"}));
                           EXPECT_EQ(BookRows(picker.m_list, 0), QStringList({"Dupont", "Martin"}));
                           EXPECT_FALSE(BookChild(picker, CDlgCarnet::IDC_EDIT)->isVisibleTo(picker.m_hWnd));
                           for (int id : {CDlgCarnet::IDC_EDIT, CDlgCarnet::IDC_ADD, CDlgCarnet::IDC_FILTER,
                                          CDlgCarnet::IDC_UNFILTERED})
                               EXPECT_FALSE(qobject_cast<QAbstractButton*>(BookChild(picker, id))->icon().isNull())
                                   << id;
                           pavo_test::Picture(picker, "address-book-picker");
                           // Adding the same two contacts twice is intended: the list keeps
                           // duplicates, and the blind copies come back as d, m, d, m.
                           BookPress(picker, CDlgCarnet::IDC_SELECT_ALL);
                           BookPress(picker, CDlgCarnet::IDC_ADD_BCC);
                           BookPress(picker, CDlgCarnet::IDC_ADD_BCC);
                           // Narrows the selection to one contact, which is what makes the edit
                           // button appear.
                           BookSelectRows(picker.m_list, {1});
                           EXPECT_TRUE(BookChild(picker, CDlgCarnet::IDC_EDIT)->isVisibleTo(picker.m_hWnd));
                           BookPress(picker, IDOK);
                       }),
              IDOK);
    CString to, cc, bcc;
    // The recipients are read after the dialog has closed. They are joined in list order, so To
    // comes back reversed and the empty entry of Cc leaves a leading ";".
    picker.GetRecipients(to, cc, bcc);
    EXPECT_EQ(to, CString("b@y;a@x"));
    EXPECT_EQ(cc, CString(";c@z"));
    EXPECT_EQ(bcc, CString("d@x.fr;m@x.fr;d@x.fr;m@x.fr"));

    // An empty book: no row, and the recipient lists still work.
    QFile::remove(path.ToQString());
    const CString empty = scene.Book();
    CDlgCarnet none;
    none.m_strPath = empty;
    CMessageBoxScript boxes({IDOK});
    BookRunModal(none, [&] {
        EXPECT_EQ(none.m_list.GetItemCount(), 0);
        none.EndDialog(IDCANCEL);
    });
}

// The import: five records of a text file composed into the book in one
// transaction; literal text, unknown and unclosed tokens.
TEST(AddressBook, ImportComposesEveryRecordOrNone)
{
    BookScene scene;
    const CString path = scene.Book("INSERT INTO \"Address Book\" (Name, \"e-Mail\") VALUES ('Ancien', 'a@x.fr');");
    scene.Write("personnes.csv", "Prénom;Nom;Courriel\nJean;Dupont;j@d.fr\nAnne;Durand;a@d.fr\nLuc;Martin;l@m.fr\n"
                                 "Eve;Petit;e@p.fr\nPaul;Roux;p@r.fr\n");
    auto book = addressbook::OpenBook(path);
    CDlgCorrespondance mapping;
    // The table name is the file's name with "#" in place of the dot. The heading line supplies
    // the field names and is not counted among the five records.
    ASSERT_TRUE(mapping.SetUp(book.get(), scene.Folder(), "personnes#csv", "Text;;"));
    ASSERT_EQ(mapping.m_pImport->m_nRecords, 5);

    CString error;
    ASSERT_TRUE(addressbook::ImportRecords(*book, *mapping.m_pImport,
                                           {CString::FromUtf8("{Prénom} {Nom}"), "{Courriel}{Inconnu}"}, error));
    EXPECT_EQ(BookQuery(path, "SELECT Name || '/' || \"e-Mail\" FROM \"Address Book\" ORDER BY Id"),
              QString("Ancien/a@x.fr|Jean Dupont/j@d.fr|Anne Durand/a@d.fr|Luc Martin/l@m.fr|Eve Petit/e@p.fr|"
                      "Paul Roux/p@r.fr"));
    // A template without tokens gives the same contact for each of the five records. The import
    // accepts these duplicates and the empty address, which the contact editor would refuse.
    ASSERT_TRUE(addressbook::ImportRecords(*book, *mapping.m_pImport, {"Sans nom", ""}, error));
    EXPECT_EQ(BookQuery(path, "SELECT count(*) FROM \"Address Book\" WHERE Name = 'Sans nom' AND \"e-Mail\" = ''"),
              QString("5"));

    // An unclosed token, or a row the book refuses, adds nothing.
    EXPECT_FALSE(addressbook::ImportRecords(*book, *mapping.m_pImport, {"{Nom", ""}, error));
    CString unclosed;
    AfxFormatString1(unclosed, IDS_IMPORT_UNCLOSED_TOKEN, "{Nom");
    // Position 0 means the error begins with this message; other text may follow it.
    EXPECT_EQ(error.Find(unclosed), 0) << error.GetString();
    {
        // The CHECK refuses the third record, Luc Martin, when Jean and Anne have already been
        // inserted. The count of 1 below shows those two were rolled back as well, leaving Ancien
        // alone.
        const CString strictPath = scene.Database("strict.sqlite", "CREATE TABLE \"Address Book\" (Id INTEGER"
                                               " PRIMARY KEY, Name TEXT CHECK (Name <> 'Luc Martin'), \"e-Mail\" TEXT);"
                                               "INSERT INTO \"Address Book\" (Name) VALUES ('Ancien');");
        auto strictBook = addressbook::OpenBook(strictPath);
        EXPECT_FALSE(addressbook::ImportRecords(*strictBook, *mapping.m_pImport, {CString::FromUtf8("{Prénom} {Nom}"), ""}, error));
        EXPECT_NE(error.Find(CString::FromUtf8("Aucun contact")), -1);
        EXPECT_EQ(BookQuery(strictPath, "SELECT count(*) FROM \"Address Book\""), QString("1"));
    }
    // 1 contact from the start, 5 from the first import and 5 from the second; the refused import
    // added none.
    EXPECT_EQ(BookQuery(path, "SELECT count(*) FROM \"Address Book\""), QString("11"));

    // Through the dialog: the arrow composes, OK on an unclosed token keeps it open.
    CMessageBoxScript boxes({IDOK});
    BookRunModal(mapping, [&] {
        auto* fields = qobject_cast<QListWidget*>(BookChild(mapping, CDlgCorrespondance::IDC_FIELDS));
        EXPECT_EQ(fields->count(), 3);
        // The item is looked up by its text, so the test does not depend on the order in which the
        // fields are listed.
        fields->setCurrentRow(fields->row(fields->findItems("Nom", Qt::MatchExactly).first()));
        // The second press puts a space between the tokens by itself.
        BookPress(mapping, CDlgCorrespondance::IDC_ARROW_FIRST);
        BookPress(mapping, CDlgCorrespondance::IDC_ARROW_FIRST);
        EXPECT_EQ(mapping.m_edits[0]->text(), QString("{Nom} {Nom}"));
        pavo_test::Picture(mapping, "address-book-import");
        // setText places the text directly, without key events, so a token can be left unclosed
        // here.
        mapping.m_edits[1]->setText("{Courriel");
        BookPress(mapping, IDOK);
        EXPECT_TRUE(mapping.m_hWnd->isVisible());
        mapping.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(boxes.Count(), 1);
    // Still 11: the refused OK wrote nothing to the book.
    EXPECT_EQ(BookQuery(path, "SELECT count(*) FROM \"Address Book\""), QString("11"));
}

// The composition edit's keys: braces refused, a token removed whole by one
// Backspace after it or one Delete before it, a paste holding "}" refused.
TEST(AddressBook, FieldEditKeepsTokensWhole)
{
    QLineEdit edit;
    CFieldEdit::Attach(&edit);
    edit.show();
    // In "a {Nom} b" the token covers positions 2 to 6, so caret 2 is just before it, 7 just after
    // it and 4 inside it. Backspace at 7 removes five characters and leaves the caret at 2; inside
    // the token neither typing nor Backspace changes anything. At 9, away from the token,
    // Backspace removes the plain "b" as usual.
    const struct {
        const char* text;
        int caret;
        Qt::Key key;
        const char* typed;
        const char* expected;
        int expectedCaret;
    } cases[] = {
        {"a {Nom} b", 1, Qt::Key_BraceLeft, "{", "a {Nom} b", 1},
        {"a {Nom} b", 1, Qt::Key_BraceRight, "}", "a {Nom} b", 1},
        {"a {Nom} b", 7, Qt::Key_Backspace, "", "a  b", 2},
        {"a {Nom} b", 2, Qt::Key_Delete, "", "a  b", 2},
        {"a {Nom} b", 4, Qt::Key_X, "x", "a {Nom} b", 4},   // inside a token
        {"a {Nom} b", 4, Qt::Key_Backspace, "", "a {Nom} b", 4},
        {"a {Nom} b", 1, Qt::Key_X, "x", "ax {Nom} b", 2},
        {"a {Nom} b", 9, Qt::Key_Backspace, "", "a {Nom} ", 8},
    };
    for (const auto& c : cases) {
        edit.setText(c.text);
        edit.setCursorPosition(c.caret);
        QTest::keyClick(&edit, c.key, Qt::NoModifier);
        // The click on Key_X already enters its letter, and typing it again would give "axx". The
        // braces are sent once more as characters, so that they are refused that way too.
        if (*c.typed && c.key != Qt::Key_X)
            QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), QString(c.expected)) << c.text << " " << c.caret << " " << int(c.key);
        EXPECT_EQ(edit.cursorPosition(), c.expectedCaret) << c.text << " " << c.caret;
    }
    // A paste is taken whole or not at all: with "x}" even the harmless "x" stays out, while "xy"
    // goes in at the caret.
    for (const auto& [clip, expected] : {std::pair{"x}", "a {Nom} b"}, std::pair{"xy", "axy {Nom} b"}}) {
        QApplication::clipboard()->setText(clip);
        edit.setText("a {Nom} b");
        edit.setCursorPosition(1);
        // Pasted with the keyboard shortcut rather than by calling paste(), so that the edit's key
        // handling is what gets tested.
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), QString(expected)) << clip;
    }
}
