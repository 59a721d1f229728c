// The main frame's menus: the Object and Arrange menus, the object items of
// the Edition and Insertion menus, the e-mail items; the data-source
// prompts; the pointer position in the status bar.
#include "view/dialogs/CDlgSelectItem.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "view/dialogs/DataSourcePrompts.h"
#include "app/ToolBarResources.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CToolBar.h"
#include "resources/MenuIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"
#include "platform/win/CCmdUI.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QImage>
#include <QMainWindow>
#include "tests/app/FrameFixture.h"

#include <gtest/gtest.h>

#include <set>

#include <sqlite3.h>

namespace {

// Checks the main frame's menus and data-source prompts through a frame installed the way the
// application has it. The fixture builds the application, adds its document template and installs
// the frame; a test then takes a menu's ids, has the frame or the view change it, and compares the
// new ids with the old ones. Menus are compared as flat lists in which a separator counts as 0. A
// modal dialog holds up the code that opened it, so its answer is queued before the call, with
// WhenModal or a CMessageBoxScript.
class MenusFixture : public ::testing::Test {
protected:
    // The body runs once m_dir, m_xdg and m_app are built, in the order of their declaration, so
    // the frame meets a complete application.
    MenusFixture()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        m_frame = new CMainFrame;
        app_test::InstallMainFrame(m_app, m_frame, QSize(1000, 700));
    }
    // A destructor's body runs before the members go, so the frame is taken out while m_app still
    // exists.
    ~MenusFixture() override
    {
        app_test::RemoveMainFrame(m_app, m_frame);
    }
    // The title is compared whole, ampersand included, so "&Edition" matches and "Edition" does
    // not; no match gives null. Callers keep the result after the local CMenu has gone and see
    // later changes of the frame in it, so they rely on CreateDocumentMenu handing out the frame's
    // lasting menus.
    QMenu* DropDown(const char* title)
    {
        CMenu bar = m_frame->CreateDocumentMenu();
        for (int i = 0; i < bar.GetMenuItemCount(); ++i)
            if (auto* menu = qobject_cast<QMenu*>(bar.GetSubMenu(i).GetSafeHmenu());
                menu && menu->title() == QString::fromUtf8(title))
                return menu;
        return nullptr;
    }
    // The view of a new document, made the active one; null when none opened.
    CTavixView* NewDocumentView()
    {
        // The fixture adds its template once, so the first position is the one wanted.
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        // A null name asks the template for a new, untitled document rather than a file.
        if (!m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr))
            return nullptr;
        // Pending events are delivered first, so that the new window has settled before the frame
        // is asked for its active view.
        QApplication::processEvents();
        return m_frame->GetActiveTavixView();
    }
    // A small red PNG in the scratch folder; empty when it could not be saved.
    QString RedPicture()
    {
        // A QImage made from a size has undefined pixels until it is filled.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString file = m_dir.file("rouge.png");
        return image.save(file) ? file : QString();
    }
    // Keeping separators as 0 makes a comparison cover the grouping as well as the commands: a
    // separator, 32829, a separator and 32916 read {0, 32829, 0, 32916}.
    static std::vector<UINT> Ids(QMenu* menu)
    {
        std::vector<UINT> ids;
        for (QAction* a : menu->actions())
            ids.push_back(a->isSeparator() ? 0 : CMenu::CommandOf(a));
        return ids;
    }

    // The declaration order matters: folder and environment exist before the application and are
    // destroyed after it.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CTavixApp m_app;
    // Handed to RemoveMainFrame at the end; the fixture does not delete it itself.
    CMainFrame* m_frame = nullptr;
};

// The ids come from the tool bar resources themselves, so a button added to one of the four
// without a menu item makes this test fail.
TEST_F(MenusFixture, EveryArrangementAndTransformationCommandIsInAMenu)
{
    CMenu menu = m_frame->CreateDocumentMenu();
    std::set<UINT> commands;
    for (UINT resource : {144u, 145u, 564u, 691u})
        for (UINT id : CToolBar::FindResource(resource)->buttons)
            commands.insert(id);
    // Required whether or not a resource above lists them; the set drops duplicates.
    for (UINT id : {51292u, 51293u, 51294u, 51420u, 51419u, 33313u, 33314u, 33324u, 51296u})
        commands.insert(id);
    // The button lists mark a separator with 0, which no menu item answers to.
    commands.erase(0);
    for (UINT id : commands) {
        QAction* item = menu.FindCommand(id);
        // Ends the test on a missing item, since the next check reads through the pointer.
        ASSERT_TRUE(item) << id;
        EXPECT_FALSE(item->text().isEmpty()) << id;
    }
    // The tool bars' icons come with them.
    EXPECT_FALSE(menu.FindCommand(51224)->icon().isNull());
    EXPECT_FALSE(menu.FindCommand(ID_FILE_NEW)->icon().isNull());
    ASSERT_TRUE(DropDown("&Objet"));
    ASSERT_TRUE(DropDown("&Disposition"));
}

// The second argument picks the menu, 2 for Edition and 4 for Insertion, and -1 in the list asks
// for a separator. Whatever is added, hiding has to bring back exactly the ids noted at the start.
TEST_F(MenusFixture, ObjectItemsComeAndGoInEditionAndInsertion)
{
    QMenu* edition = DropDown("&Edition");
    QMenu* insertion = DropDown("&Insertion");
    ASSERT_TRUE(edition && insertion);
    const std::vector<UINT> editionBefore = Ids(edition), insertionBefore = Ids(insertion);

    // Twice the same: once in the menu. A text is taken after its line
    // feed, or whole without one; a command of the tool bars has its icon.
    m_frame->UpdateObjectMenu(TRUE, 2, {-1, 32829, -1, 32916});
    m_frame->UpdateObjectMenu(TRUE, 2, {-1, 32829, -1, 32916});
    std::vector<UINT> expected = editionBefore;
    // The list {-1, 32829, -1, 32916} adds four entries, and the repeated call none.
    expected.insert(expected.end(), {0, 32829, 0, 32916});
    EXPECT_EQ(Ids(edition), expected);
    EXPECT_EQ(edition->actions().back()->text(), QString::fromUtf8("Verrouiller"));
    EXPECT_FALSE(edition->actions().back()->icon().isNull());

    // Edition still shows its own items here, so each menu must later give back only what was
    // added to it.
    m_frame->UpdateObjectMenu(TRUE, 4, {-1, 59146});
    EXPECT_EQ(insertion->actions().back()->text(), QString::fromUtf8("Image masquée"));

    // Hiding takes the commands, then as many items from the end as there
    // were separators.
    m_frame->UpdateObjectMenu(FALSE, 2);
    EXPECT_EQ(Ids(edition), editionBefore);
    m_frame->UpdateObjectMenu(FALSE, 4);
    EXPECT_EQ(Ids(insertion), insertionBefore);
    // Any number of items.
    m_frame->UpdateObjectMenu(TRUE, 2, {51301, -1, 51302, -1, 51284, -1, 51299, -1, 32802, -1, 32803, -1, 51286,
                                        -1, 51287, -1, 51288, -1, 51289});
    // Ten commands with nine separators between them make 19 entries.
    EXPECT_EQ(Ids(edition).size(), editionBefore.size() + 19);
    m_frame->UpdateObjectMenu(FALSE, 2);
    EXPECT_EQ(Ids(edition), editionBefore);
}

// Position 17 receives a separator and the commands follow from 18, so the resource's order can be
// read off the positions.
TEST_F(MenusFixture, MailItemsGoToTheFileMenuInResourceOrderWithIcons)
{
    // Only the wrapper of the bar is temporary; the File menu behind it is the one the frame
    // changes below.
    CMenu file = m_frame->CreateDocumentMenu().GetSubMenu(0);
    const int before = file.GetMenuItemCount();
    m_frame->AddMailMenuItems(IDR_MENU_MAIL_DESKTOP, 0, 0, 17);
    // One separator and four commands. An ASSERT, because the loop below indexes the actions up to
    // position 21.
    ASSERT_EQ(file.GetMenuItemCount(), before + 5);
    EXPECT_EQ(file.GetMenuItemID(17), 0u);
    const UINT ids[] = {33386, 33394, 33393, 33397};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(file.GetMenuItemID(18 + i), ids[i]);
        // Separators are actions too, so an action's index equals its menu position.
        auto* menu = qobject_cast<QMenu*>(file.GetSafeHmenu());
        EXPECT_FALSE(menu->actions()[18 + i]->icon().isNull()) << ids[i];
    }
    CString text;
    // With MF_BYPOSITION, 19 means the second of the four commands; by command it would be looked
    // up as an id.
    file.GetMenuString(19, text, MF_BYPOSITION);
    EXPECT_EQ(text.ToQString(), QString::fromUtf8("Envoyer par e-&mail..."));
    // The other resource in its place.
    m_frame->AddMailMenuItems(IDR_MENU_MAIL, IDR_MENU_MAIL_DESKTOP, 0, 17);
    // The second argument names the resource whose items leave: five go and four come, so the
    // count is before + 4. Had the old ones stayed it would be before + 9.
    EXPECT_EQ(file.GetMenuItemCount(), before + 4);
    EXPECT_EQ(file.GetMenuItemID(18), 33386u);
    EXPECT_EQ(file.GetMenuItemID(19), 33393u);
}

// The call is made on the whole menu bar, yet the new item must land in the submenu that holds
// 51222, directly before it.
TEST_F(MenusFixture, InsertingByCommandGoesIntoTheItemsOwnMenu)
{
    CMenu menu = m_frame->CreateDocumentMenu();
    QAction* rotation = menu.FindCommand(51222);
    ASSERT_TRUE(rotation);
    ASSERT_TRUE(menu.InsertMenu(51222, MF_BYCOMMAND | MF_STRING, 40000, "Nouveau"));
    QAction* added = menu.FindCommand(40000);
    ASSERT_TRUE(added);
    // An action knows the widgets it was added to, which yields the submenu without relying on its
    // title.
    const QList<QObject*> owners = rotation->associatedObjects();
    auto* holder = qobject_cast<QMenu*>(owners.front());
    ASSERT_TRUE(holder);
    const QList<QAction*> items = holder->actions();
    // Adjacent positions: the new item sits immediately ahead of the one named.
    EXPECT_EQ(items.indexOf(added) + 1, items.indexOf(rotation));
    // An id found in no menu makes the insertion fail instead of appending the item somewhere.
    EXPECT_FALSE(menu.InsertMenu(12345, MF_BYCOMMAND | MF_STRING, 40001, "Absent"));
}

// A picture placed with the mouse stays selected: the Edition menu offers
// its items at once, as after a click on it, and takes them back when a
// click beside it leaves nothing selected.
TEST_F(MenusFixture, APlacedPictureHasItsItemsInEditionAtOnce)
{
    CTavixView* view = NewDocumentView();
    ASSERT_TRUE(view);
    QMenu* edition = DropDown("&Edition");
    ASSERT_TRUE(edition);
    const std::vector<UINT> before = Ids(edition);
    // The items expected for a picture are two groups, each opened by a separator, after
    // everything already in the menu.
    std::vector<UINT> withPicture = before;
    withPicture.insert(withPicture.end(), {0, 32829, 32885, 32917, 0, 32792, 32911, 32793});

    const QString file = RedPicture();
    ASSERT_FALSE(file.isEmpty());
    const QPoint at(view->m_hWnd->width() / 2, view->m_hWnd->height() / 2);
    // The answers are in place before the first insertion, as a message box would otherwise wait
    // for a user.
    CMessageBoxScript boxes({IDOK, IDOK});
    // The second round shows that the items come back after being taken away, and do not pile up.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        view->InsertPictureFile(CString::FromQString(file), "png", 150);
        // InsertPictureFile only starts the placing; the click in the middle of the view sets the
        // picture down.
        QTest::mouseMove(view->m_hWnd, at);
        QTest::mouseClick(view->m_hWnd, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(view->GetSingleSelection() && view->GetSingleSelection()->IsPicture());
        EXPECT_EQ(Ids(edition), withPicture);
        // Beside the picture, in the page's corner: nothing selected.
        QTest::mouseClick(view->m_hWnd, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_EQ(view->GetSingleSelection(), nullptr);
        EXPECT_EQ(Ids(edition), before);
    }
}

// Whatever made an object the current one, the Edition menu opens with its
// items and without those of the object current before: a pasted copy
// dropped with the mouse, a paste undone and redone.
TEST_F(MenusFixture, TheEditionMenuOpensWithTheCurrentObjectsItems)
{
    CTavixView* view = NewDocumentView();
    ASSERT_TRUE(view);
    QMenu* edition = DropDown("&Edition");
    ASSERT_TRUE(edition);
    // Fires the signal Qt sends just before a menu is displayed, without popping it up. Sender and
    // receiver share a thread, so whatever is connected has run when the ids are read.
    const auto opened = [edition] {
        QMetaObject::invokeMethod(edition, "aboutToShow");
        return Ids(edition);
    };
    // Taken before any picture exists, this is the list of a document with nothing selected.
    const std::vector<UINT> before = Ids(edition);
    std::vector<UINT> withPicture = before;
    withPicture.insert(withPicture.end(), {0, 32829, 32885, 32917, 0, 32792, 32911, 32793});

    const QString file = RedPicture();
    ASSERT_FALSE(file.isEmpty());
    const QPoint at(view->m_hWnd->width() / 2, view->m_hWnd->height() / 2), beside(3, 3);
    const auto click = [view](QPoint p) {
        QTest::mouseMove(view->m_hWnd, p);
        QTest::mouseClick(view->m_hWnd, Qt::LeftButton, Qt::NoModifier, p);
    };
    CMessageBoxScript boxes({IDOK, IDOK, IDOK, IDOK});
    view->InsertPictureFile(CString::FromQString(file), "png", 150);
    click(at);
    ASSERT_TRUE(view->GetSingleSelection() && view->GetSingleSelection()->IsPicture());

    // Copied, nothing selected, then pasted and dropped lower down.
    view->OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, 0);
    click(beside);
    // Proves that the first picture's items are gone, so those seen after the paste belong to the
    // pasted copy.
    ASSERT_EQ(opened(), before);
    view->OnCmdMsg(ID_EDIT_PASTE, CN_COMMAND, 0);
    // 60 pixels below the original, so that the copy is dropped at a point of its own.
    click(at + QPoint(0, 60));
    CDraw* pasted = view->GetSingleSelection();
    ASSERT_TRUE(pasted && pasted->IsPicture());
    EXPECT_EQ(opened(), withPicture) << "a pasted picture";

    // Undone, nothing is selected; redone, the pasted picture is again.
    view->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, 0);
    // Undo and redo change the selection without a click, so the refresh cannot depend on the
    // mouse.
    EXPECT_EQ(opened(), before) << "undone";
    view->OnCmdMsg(ID_EDIT_REDO, CN_COMMAND, 0);
    ASSERT_TRUE(view->GetSingleSelection() && view->GetSingleSelection()->IsPicture());
    EXPECT_EQ(opened(), withPicture) << "redone";
    // The copy leaves the clipboard, or closing a frame would ask about it.
    QGuiApplication::clipboard()->clear();
}

// --- Data-source prompts --------------------------------------------------------------

// An SQLite data file holding empty tables of those names.
CString TablesFile(const pavo_test::ScratchDir& dir, const char* file, std::vector<const char*> names)
{
    // sqlite3_open creates the file when it is absent, which is how each test gets its data
    // source.
    const QString path = dir.file(file);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    for (const char* n : names)
        sqlite3_exec(db, (std::string("CREATE TABLE \"") + n + "\" (a)").c_str(), nullptr, nullptr, nullptr);
    // Closed before the path is returned, so the code under test opens a file nobody else holds.
    sqlite3_close(db);
    return CString::FromQString(path);
}

// A lone table is taken without a dialog, which is why no modal answer is queued for the first
// call. The connect string starts as "x" to show that it is emptied.
TEST_F(MenusFixture, OneTableNeedsNoChoiceAndACancelledChoiceGivesNoName)
{
    pavo_test::ScratchDir dir;
    CString connect = "x", one = TablesFile(dir, "one.sqlite", {"Feuil1"});
    CString table;
    EXPECT_TRUE(ChooseDataSourceTable(connect, one, table));
    EXPECT_EQ(connect, CString());
    EXPECT_EQ(table, CString("Feuil1"));

    CString three = TablesFile(dir, "three.sqlite", {"Clients", "Produits", "Ventes"});
    // A non-empty start value shows that cancelling clears the name rather than leaving it.
    table = "avant";
    QStringList shown;
    // Queued first, because ChooseDataSourceTable returns only once its dialog has closed.
    pavo_test::WhenModal([&shown] {
        if (auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS))) {
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            // The current row goes in as a last entry, so the expected "0" says that the first
            // table is preselected.
            shown << QString::number(list->currentRow());
        }
        // Outside the test for the list, so the dialog closes even when the list is not found.
        pavo_test::ClickModal(IDCANCEL);
    });
    EXPECT_FALSE(ChooseDataSourceTable(connect, three, table));
    EXPECT_EQ(table, CString());
    EXPECT_EQ(shown, (QStringList{"Clients", "Produits", "Ventes", "0"}));

    pavo_test::WhenModal([] {
        // Rows count from 0, so row 2 of Clients, Produits, Ventes is Ventes.
        if (auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectItem::IDC_ITEMS)))
            list->setCurrentRow(2);
        pavo_test::ClickModal(IDOK);
    });
    EXPECT_TRUE(ChooseDataSourceTable(connect, three, table));
    EXPECT_EQ(table, CString("Ventes"));
}

TEST_F(MenusFixture, DataFileDialogStartsInTheDataFolderWithTheDataFilters)
{
    // The folder has to exist for the dialog to open in it.
    QDir().mkpath(m_dir.file("data"));
    m_app.m_defaults.m_dataPath = CString::FromQString(m_dir.file("data") + "/");
    QStringList filters;
    QString folder;
    pavo_test::WhenModal([&] {
        // Filters and folder are read before reject ends the dialog. Should another modal widget
        // be in front, both stay empty and the checks below fail.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    CString path = "inchangé";
    // Cancelling leaves the path as it was, unlike the table choice, which empties its name.
    EXPECT_FALSE(PromptDataSourceFile(path));
    EXPECT_EQ(path, CString("inchangé"));
    // Ends the test on a shorter list, since entries up to 4 are read below.
    ASSERT_EQ(filters.size(), 5);
    EXPECT_TRUE(filters[0].startsWith("Formats reconnus (mdb,accdb,xls,xlsx,txt,csv,sqlite)"));
    EXPECT_TRUE(filters[1].contains("*.sqlite")); // the data manager's vodevises
    EXPECT_TRUE(filters[4].contains("*.csv"));
    // Both sides are absolute paths without a trailing slash, so the slash in m_dataPath does not
    // matter.
    EXPECT_EQ(folder, QDir(m_dir.file("data")).absolutePath());
}

// Accented letters and a dash pass, while a Greek capital is refused with one message and an
// unchanged path.
TEST_F(MenusFixture, DataFileWhoseNameTheLinkCannotHoldIsRefused)
{
    QDir().mkpath(m_dir.file("data"));
    m_app.m_defaults.m_dataPath = CString::FromQString(m_dir.file("data") + "/");
    struct Case {
        QString name;
        bool accepted;
    } cases[] = {{QString::fromUtf8("Ærø – données.csv"), true}, {QString::fromUtf8("Ωmega.csv"), false}};
    for (const Case& c : cases) {
        const QString file = m_dir.file("data/") + c.name;
        // Opening for writing creates an empty file, and the temporary closes it at once; the
        // dialog then has an existing file to select.
        QFile(file).open(QIODevice::WriteOnly);
        pavo_test::WhenModal([&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(file);
                // QFileDialog declares accept protected, while QDialog's is public. The call is
                // virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        // A new script for each case, so that Count starts at 0 for the second name too.
        CMessageBoxScript boxes({IDOK});
        CString path = "avant";
        EXPECT_EQ(PromptDataSourceFile(path), c.accepted ? TRUE : FALSE) << c.name.toStdString();
        EXPECT_EQ(boxes.Count(), c.accepted ? 0 : 1);
        if (c.accepted) {
            EXPECT_EQ(path.ToQString(), file);
        } else {
            EXPECT_EQ(path, CString("avant"));
            ASSERT_EQ(boxes.Count(), 1);
            // Looks for the name without its first letter, the one that cannot be held.
            EXPECT_TRUE(boxes.Boxes()[0].text.ToQString().contains("mega.csv")) << boxes.Boxes()[0].text.GetString();
        }
    }
}

} // namespace
