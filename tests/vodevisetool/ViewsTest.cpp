// The window and its two grid views, driven offscreen with the mouse and keys.
#include "platform/win/CProfileStore.h"
#include "tests/vodevisetool/PavobaseFixture.h"
#include "vodevisetool/CGridView.h"
#include "vodevisetool/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

using namespace pavobase_test;

namespace {

// Runs the main frame with its record view and table view on a real document and file, mostly
// through simulated clicks and keys, so an edit has to travel from the cell editor to the
// document, the file and the other view. The fixture connects the scripted ui, the document and
// the frame, shows the window and writes five.sqlite, but leaves the opening to each test. In the
// table grid row 0 holds the headings and column 0 the numbers, so record index n is in row n + 1.
// In the record grid each row is a field, with its name in column 0 and its value in column 1.
struct ViewsFixture : ::testing::Test {
    pavo_test::ScratchDir dir;
    ScriptedUi ui;
    CPavobaseDoc doc;
    // Declared after the document it points to, so the frame is destroyed first.
    std::unique_ptr<CMainFrame> frame;
    QString path;

    ViewsFixture()
    {
        doc.SetUi(&ui);
        frame = std::make_unique<CMainFrame>(&doc, nullptr);
        frame->resize(600, 600);
        frame->show();
        // Keys are sent to the widget that has the focus, so the window must be on screen before a
        // test types.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        path = dir.file("five.sqlite");
        FiveRecords(path);
    }

    CGridCtrl* Rec() const { return frame->RecordView()->Grid(); }
    CGridCtrl* Table() const { return frame->TableView()->Grid(); }

    void Click(CGridCtrl* grid, int row, int column, Qt::KeyboardModifiers mods = {})
    {
        // visualItemRect is relative to the viewport, so a cell that is scrolled out of sight
        // would give a point where no click can reach it.
        grid->scrollToItem(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods,
                          grid->visualItemRect(grid->item(row, column)).center());
    }
    // Clicks a cell, types a text over its value and ends with key.
    void Type(CGridCtrl* grid, int row, int column, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        Click(grid, row, column);
        // The first key opens the editor, which takes the others.
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // If no editor has opened, the closing key would go to the wrong widget. The assertion
        // leaves only this helper; the test that called it goes on, with the failure recorded.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClick(editor, key);
        // The delegate commits and closes the editor from the event loop.
        QApplication::processEvents();
    }
    // Collects the number column from row 1 down, without the heading, to show whether the
    // numbering still runs on after rows come or go.
    QStringList Numbers() const
    {
        QStringList numbers;
        for (int r = 1; r < Table()->rowCount(); ++r)
            numbers << Table()->GetItemText(r, 0);
        return numbers;
    }
};

TEST_F(ViewsFixture, OpeningShowsBothViewsAndTheTableHeadings)
{
    EXPECT_EQ(frame->ViewMode(), CMainFrame::kModeRecord);
    // Nothing is open yet, so the commands that need a record or a view are off.
    EXPECT_FALSE(frame->Action("recordNext")->isEnabled());
    EXPECT_FALSE(frame->Action("viewBoth")->isEnabled());
    ASSERT_TRUE(frame->OpenVodevise(path));
    QApplication::processEvents();
    const QList<int> sizes = frame->Splitter()->sizes();
    EXPECT_EQ(frame->ViewMode(), CMainFrame::kModeBoth);
    // An odd length cannot be shared equally between the panes, so a difference of one is
    // accepted.
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
    EXPECT_EQ(Table()->GetItemText(0, 0), QString::fromUtf8("N°"));
    EXPECT_EQ(Table()->GetItemText(0, 1), "Nom");
    EXPECT_EQ(Table()->GetItemText(5, 1), "r5");
    EXPECT_EQ(Rec()->GetItemText(1, 0), "Age");
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r1");
    // Headings and numbers cannot be edited.
    EXPECT_FALSE(Table()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Table()->item(2, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Rec()->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(frame->Action("recordNext")->isEnabled());
    // The first record is current, so there is nothing before it to go to. The file has a single
    // table, so the command for another table is off too.
    EXPECT_FALSE(frame->Action("recordFirst")->isEnabled());
    EXPECT_FALSE(frame->Action("otherTable")->isEnabled());
    EXPECT_TRUE(frame->Action("viewBoth")->isChecked());
    frame->Action("viewTable")->trigger();
    // The record view is the first pane of the splitter; showing the table alone shrinks it to 0.
    EXPECT_EQ(frame->Splitter()->sizes()[0], 0);
    EXPECT_TRUE(frame->Action("viewTable")->isChecked());
    EXPECT_EQ(frame->windowTitle(), path + " - Table");
}

TEST_F(ViewsFixture, AnEditInEitherViewShowsInTheOther)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    Type(Rec(), 0, 1, "Dupont");
    EXPECT_EQ(Table()->GetItemText(1, 1), "Dupont");
    EXPECT_EQ(QueryText(path, "SELECT Nom FROM \"Table\" WHERE rowid = 1"), "Dupont");
    // Row 1, column 2 of the table and row 1, column 1 of the record grid are the same value, the
    // Age of the first record.
    Type(Table(), 1, 2, "77");
    EXPECT_EQ(Rec()->GetItemText(1, 1), "77");
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\" WHERE rowid = 1"), "77");
    // A refused value is reported and the grids show the stored one again.
    Type(Table(), 1, 2, "abc");
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(Table()->GetItemText(1, 2), "77");
    EXPECT_EQ(Rec()->GetItemText(1, 1), "77");
}

TEST_F(ViewsFixture, ClickedNumberMakesItsRecordCurrent)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    Click(Table(), 3, 0);
    EXPECT_EQ(doc.m_nRecordIndex, 2);
    // m_nRow counts records from 0 like the document's index, so grid row 3 gives 2 in both.
    EXPECT_EQ(frame->TableView()->m_nRow, 2);
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r3");
    EXPECT_TRUE(frame->Action("recordFirst")->isEnabled());
    frame->Action("recordLast")->trigger();
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r5");
    EXPECT_EQ(Table()->currentRow(), 5);
    EXPECT_FALSE(frame->Action("recordNext")->isEnabled());
}

TEST_F(ViewsFixture, EnterOnTheLastFieldAppendsOnlyOnTheLastRecord)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    // Age is the last field, so Enter there leaves the record. From the first of five records it
    // only moves on to the second.
    Type(Rec(), 1, 1, "10");
    EXPECT_EQ(doc.m_nRecordIndex, 1); // moved on to the next record
    EXPECT_EQ(doc.m_nRecordCount, 5);
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r2");
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\" WHERE rowid = 1"), "10");
    frame->Action("recordLast")->trigger();
    // The same key on the fifth record finds no next one and adds a sixth: index 5, and 7 rows in
    // the table with the heading.
    Type(Rec(), 1, 1, "50");
    EXPECT_EQ(doc.m_nRecordCount, 6);
    EXPECT_EQ(doc.m_nRecordIndex, 5);
    EXPECT_EQ(Table()->rowCount(), 7);
    EXPECT_EQ(Table()->GetItemText(6, 0), "6");
    // Enter in another field moves to the next field of the same record.
    Type(Rec(), 0, 1, "nouveau");
    EXPECT_EQ(doc.m_nRecordCount, 6);
    EXPECT_EQ(Rec()->currentRow(), 1);
    EXPECT_EQ(QueryText(path, "SELECT Nom FROM \"Table\" WHERE rowid = 6"), "nouveau");
}

// An empty record merges as a blank label: Enter or Tab in the last field of
// an empty last record adds no other one, and a record added and left empty
// is gone when the vodevise closes, while one that was filled stays.
TEST_F(ViewsFixture, AnEmptyNewRecordIsNotFollowedByAnotherNorKept)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    frame->Action("recordLast")->trigger();
    // Enter after the 50 adds the sixth record, which stays empty for the checks that follow.
    Type(Rec(), 1, 1, "50");
    ASSERT_EQ(doc.m_nRecordCount, 6);
    // The cell is clicked but nothing is typed, so no value changes and the key alone is tried:
    // Enter in the record view, then Tab in the last cell of the table.
    Click(Rec(), 1, 1);
    QTest::keyClick(Rec(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(doc.m_nRecordCount, 6);
    Click(Table(), 6, 2);
    QTest::keyClick(Table(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(doc.m_nRecordCount, 6);
    EXPECT_EQ(Table()->rowCount(), 7);
    // The empty record is really in the file while the vodevise is open. It is the closing that
    // removes it and brings the count back to 5.
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "6");
    doc.CloseVodevise();
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "5");

    ASSERT_TRUE(frame->OpenVodevise(path));
    frame->Action("recordLast")->trigger();
    // This adds the sixth record again. It is then filled with "Martin" and 41, and Enter after
    // the 41 adds a seventh, which explains the count of 7. On closing, the empty seventh goes and
    // the filled sixth stays.
    Type(Rec(), 1, 1, "50");
    Type(Rec(), 0, 1, "Martin");
    Type(Rec(), 1, 1, "41");
    EXPECT_EQ(doc.m_nRecordCount, 7);
    doc.CloseVodevise();
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "6");
    EXPECT_EQ(QueryText(path, "SELECT Nom || Age FROM \"Table\" WHERE rowid = 6"), "Martin41");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ViewsFixture, CtrlClickOnNewRecordCopiesTheRecord)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    Click(Table(), 2, 0);
    // Triggering the action from code would carry no Ctrl key, so its button is looked up in the
    // toolbar and clicked with the modifier held.
    QToolBar* bar = frame->findChild<QToolBar*>("toolbar128");
    QWidget* button = bar->widgetForAction(frame->Action("recordNew"));
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    // The query joins the name "r2" and the age 2, so "r22" means that both values were copied.
    EXPECT_EQ(QueryText(path, "SELECT Nom || Age FROM \"Table\" WHERE rowid = 6"), "r22");
    EXPECT_EQ(Table()->GetItemText(6, 1), "r2");
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r2");
    // Without Ctrl the same button adds a blank record, whose name is NULL, although the current
    // record has one.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(QueryText(path, "SELECT quote(Nom) FROM \"Table\" WHERE rowid = 7"), "NULL");
    EXPECT_EQ(Numbers().last(), "7");
}

TEST_F(ViewsFixture, TabInTheLastCellAppendsAndGoesOnEditing)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    Type(Table(), 5, 2, "55", Qt::Key_Tab);
    EXPECT_EQ(doc.m_nRecordCount, 6);
    EXPECT_EQ(Table()->rowCount(), 7);
    EXPECT_EQ(Table()->currentRow(), 6);
    // Column 0 holds the number, so editing goes on in column 1, the first field of the new
    // record.
    EXPECT_EQ(Table()->currentColumn(), 1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\" WHERE rowid = 5"), "55");
}

TEST_F(ViewsFixture, DeletingRowThreeOfFiveRenumbers)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    Click(Table(), 3, 0);
    // Ctrl and minus delete the current record, which the click on number 3 has just set.
    QTest::keyClick(Table(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Table()->GetItemText(3, 1), "r4");
    // r4 has moved up into the place of r3 and is now current: grid row 3, record index 2.
    EXPECT_EQ(Rec()->GetItemText(0, 1), "r4");
    EXPECT_EQ(frame->TableView()->m_nRow, 2);
    EXPECT_TRUE(Table()->item(3, 2)->isSelected());
    EXPECT_EQ(QueryText(path, "SELECT group_concat(Nom) FROM \"Table\""), "r1,r2,r4,r5");
}

TEST_F(ViewsFixture, PastedLinesGoToTheirOwnRecords)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    // Tabs separate the columns and line ends the rows. Pasted at row 2, column 1, the block
    // covers the second and third records, and the line end after "2" does not start a further
    // row.
    QApplication::clipboard()->setText("un\t1\ndeux\t2\n");
    Click(Table(), 2, 1);
    QTest::keyClick(Table(), Qt::Key_V, Qt::ControlModifier);
    // Each piece is a name joined to its age: "un1" is "un" and 1. The fourth record is still "r4"
    // and 4, so the paste stopped after two rows.
    EXPECT_EQ(QueryText(path, "SELECT group_concat(Nom || Age) FROM \"Table\""), "r11,un1,deux2,r44,r55");
    EXPECT_EQ(Rec()->GetItemText(0, 1), "un");
    // In the record view two pieces on one line: the second falls outside.
    QApplication::clipboard()->setText("  Z  \tplus");
    Click(Rec(), 0, 1);
    QTest::keyClick(Rec(), Qt::Key_V, Qt::ControlModifier);
    // The blanks around the pasted "Z" are dropped before it is stored.
    EXPECT_EQ(QueryText(path, "SELECT Nom FROM \"Table\" WHERE rowid = 2"), "Z");
    EXPECT_EQ(Table()->GetItemText(2, 1), "Z");
    // Delete empties the cell in the vodevise too.
    Click(Table(), 4, 1);
    QTest::keyClick(Table(), Qt::Key_Delete);
    // Delete stores an empty text and not a null, which quote() would show as NULL.
    EXPECT_EQ(QueryText(path, "SELECT quote(Nom) FROM \"Table\" WHERE rowid = 4"), "''");
}

TEST_F(ViewsFixture, AccessFileGridsCannotBeEdited)
{
    ASSERT_TRUE(frame->OpenVodevise(AccessFixture("dates.mdb")));
    // An Access file opens read-only, so even the value cells lose their editable flag and the
    // record commands are off. Importing stays available.
    EXPECT_FALSE(Table()->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(Rec()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(frame->Action("recordNew")->isEnabled());
    EXPECT_FALSE(frame->Action("recordDelete")->isEnabled());
    EXPECT_TRUE(frame->Action("fileImport")->isEnabled());
}

TEST(PavobaseFrame, RecentFilesAreKeptInItsOwnSettings)
{
    pavo_test::ScratchDir dir;
    ScriptedUi ui;
    CPavobaseDoc doc;
    doc.SetUi(&ui);
    const QString ini = dir.file("pavobase.ini");
    const QString one = dir.file("one.sqlite"), two = dir.file("two.sqlite");
    FiveRecords(one);
    FiveRecords(two);
    {
        // The inner block destroys the frame and its settings before the second pair opens the
        // same file, so the list checked at the end must have been read back from disk.
        CProfileStore settings(ini);
        CMainFrame frame(&doc, &settings);
        ASSERT_TRUE(frame.OpenVodevise(one));
        ASSERT_TRUE(frame.OpenVodevise(two));
        // Opening the first file again moves it to the front of the list and does not enter it
        // twice.
        ASSERT_TRUE(frame.OpenVodevise(one));
        EXPECT_EQ(frame.RecentFiles(), (QStringList{one, two}));
    }
    CProfileStore settings(ini);
    CMainFrame frame(&doc, &settings);
    EXPECT_EQ(frame.RecentFiles(), (QStringList{one, two}));
}

TEST_F(ViewsFixture, PrintTableToPdf)
{
    ASSERT_TRUE(frame->OpenVodevise(path));
    QPrinter printer(QPrinter::HighResolution);
    // With the PDF format the print goes to a file, so the test needs no printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.file("table.pdf");
    printer.setOutputFileName(pdf);
    frame->PrintGrid(frame->TableView(), printer);
    QProcess text;
    // pdftotext must be installed: if it cannot start, waitForFinished returns false and the test
    // stops there. The final "-" sends the text to standard output, where it is read below.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // A heading, the last record and the title of the number column together show that the table
    // was printed from its first row to its last.
    EXPECT_TRUE(out.contains("Nom")) << out.toStdString();
    EXPECT_TRUE(out.contains("r5")) << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8("N°"))) << out.toStdString();
}

} // namespace
