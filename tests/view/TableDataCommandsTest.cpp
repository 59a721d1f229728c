// The commands on whole tables and on their cells' justification, on real
// tables in a view: vertical and horizontal justification as one step (none
// with nothing selected), the automatic fit and the refresh (no step, the
// document modified), and a vodevise table on an SQLite file rebuilt by its
// filter, its field choice and detaching, each one step; rows deleted from
// plain tables only.
#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "view/dialogs/merge/CDlgSelectTable.h"
#include "document/CPage.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "tables/CTableBD.h"
#include "tables/CTableau.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/tables/TableFixtures.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/ViewFixture.h"
#include "undo/CTaskStack.h"
#include "view/commands/CTextCommands.h"
#include "view/tools/CPlacementTool.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

using view_test::Command;
using view_test::Put;
using view_test::Update;
using view_test::ViewScene;

namespace {

// The text is row x 10 + column without a leading zero: cell 0, 1 reads "1" and cell 2, 1 reads
// "21". As with the other fixtures, the page takes the table over.
CTableau* TdPutTable(ViewScene& s, int rows, int columns)
{
    auto t = table_test::Table(rows, columns, 20000, CRect(0, 0, columns * 2000000, rows * 1000000));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t->FindCell(r, c)->SetText(CString(std::to_string(r * 10 + c).c_str()));
    return Put(s, t.release(), 1000000, 1000000);
}

// Null just empties the selection, which is how the tests get to the state with nothing selected.
void TdSelect(ViewScene& s, CDraw* object)
{
    s.Page()->GetSelectionGroup()->EmptyLists();
    if (object)
        s.Page()->SelectObject(object, FALSE);
}

// The only object of the page, as a table.
CTableau* TdOnlyTable(ViewScene& s)
{
    // Null unless the page holds exactly one object. After a rebuild this also shows that the old
    // table left the page when the new one came.
    if (s.Page()->GetChildCount() != 1)
        return nullptr;
    POSITION pos = s.Page()->GetFirstChildPosition(nullptr);
    return dynamic_cast<CTableau*>(s.Page()->GetNextChild(&pos));
}

// Joins the cells of one column from the top with '|', the heading row included when the table has
// one. The column must exist, since the cell is used unchecked.
std::string TdColumn(CTableau* t, int column)
{
    std::string out;
    for (int r = 0; r < t->GetRowCount(); ++r) {
        CString text;
        t->FindCell(r, column)->GetText(text, 1);
        out += (r ? "|" : "") + std::string(text.GetString());
    }
    return out;
}

// The rectangle of an object is in its own coordinates, so its offset on the page is added. Places
// taken before and after a rebuild can then be compared although the object is another one.
CRect TdPlace(ViewScene& s, CDraw* object)
{
    POINT at{0, 0};
    s.Page()->GetChildOffset(&at, object);
    CRect rc;
    object->GetRect(&rc);
    rc.OffsetRect(at.x, at.y);
    return rc;
}

// An SQLite file of four people, one of them named like an injection.
struct TdPeople {
    pavo_test::ScratchDir dir;
    CString path;
    TdPeople()
    {
        const QString file = dir.file("gens.sqlite");
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // Quotes are doubled inside an SQL literal, so the second name is stored as x' OR '1'='1.
        // The tests expect the records in this order of insertion.
        sqlite3_exec(db,
                     "CREATE TABLE t(Nom TEXT, Ville TEXT);"
                     "INSERT INTO t VALUES('Dupont', 'Paris');"
                     "INSERT INTO t VALUES('x'' OR ''1''=''1', 'Lyon');"
                     "INSERT INTO t VALUES('Martin', 'Nice');"
                     "INSERT INTO t VALUES('Durand', 'Paris');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        path = CString::FromQString(file);
    }
    // Builds the table on both fields with a heading row, the 1 after the field list; TdCrowd's
    // test passes 0 there and gets no heading. Returns null when the source could not be had, so
    // callers assert the result before using it.
    CTableBD* Put(ViewScene& s, int numberColumn = 0) const
    {
        auto t = std::make_unique<CTableBD>(path, "t", "", std::vector<unsigned>{0, 1}, 1, numberColumn);
        if (!t->GetSource())
            return nullptr;
        // The grid is set up before the records are filled in, and only the finished table goes to
        // the page.
        t->InitGrid(CRect(0, 0, 21474836, 21474836), 0, 0x0200FFFF, table_test::TestFont(), 0, 0, 0);
        t->FillFromRecords();
        // Qualified because this method's own name hides the helper inside the class.
        return view_test::Put(s, t.release(), 2000000, 3000000);
    }
};

// Must run while the dialog is open, from a WhenModal handler. The text has to match an entry in
// full; otherwise the assertion leaves this helper, though not the handler that called it.
void TdChoose(int id, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(pavo_test::ModalControl(id));
    ASSERT_TRUE(combo) << id;
    const int index = combo->findText(QString::fromUtf8(text), Qt::MatchExactly);
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // Qt emits activated for a choice by the user only, not for setCurrentIndex, so it is sent by
    // hand for dialogs that listen to it.
    emit combo->activated(index);
}

// The value control may be an editable combo box or a plain line edit, and the text is set on
// whichever it is. With neither, nothing is typed.
void TdType(int id, const char* text)
{
    QWidget* w = pavo_test::ModalControl(id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setEditText(QString::fromUtf8(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(QString::fromUtf8(text));
}

} // namespace

TEST(TableDataCommands, JustificationIsOneStepAndWithNothingSelectedNone)
{
    ViewScene s;
    CTableau* t = TdPutTable(s, 3, 2);

    // Nothing selected: no step; the horizontal one changes the default only.
    TdSelect(s, nullptr);
    // The vertical commands have consecutive identifiers, and the distance from the first is the
    // justification they set: + 2 gives the value 2 checked below.
    EXPECT_FALSE(Update(s, ID_CELL_VJUST_TOP + 2).m_bEnabled);
    Command(s, ID_CELL_VJUST_TOP + 2);
    Command(s, ID_PARA_ALIGN_RIGHT);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
    EXPECT_EQ(s.view.m_curTextAttrs.just[1], 0); // right
    EXPECT_EQ(t->FindCell(0, 0)->GetVerticalJustification(), 0);

    // The table: every cell in one step, the item checked once they agree.
    TdSelect(s, t);
    EXPECT_TRUE(Update(s, ID_CELL_VJUST_TOP + 2).m_bEnabled);
    // Enabled and checked are separate answers: with a table selected the item can be used, but it
    // is checked only once the cells have that value.
    EXPECT_FALSE(Update(s, ID_CELL_VJUST_TOP + 2).m_nCheck);
    Command(s, ID_CELL_VJUST_TOP + 2);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(t->GetCommonVerticalJustification(), 2);
    EXPECT_TRUE(Update(s, ID_CELL_VJUST_TOP + 2).m_nCheck);
    // Each pass must add exactly one step although six cells change. Centre gives the alignment 3
    // and left gives 1.
    for (UINT id : {ID_PARA_CENTRE, ID_PARA_ALIGN_LEFT}) {
        const int done = s.Tasks().GetDoneCount();
        Command(s, id);
        EXPECT_EQ(s.Tasks().GetDoneCount(), done + 1);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_EQ(t->FindCell(r, c)->GetSelectionParAttr().m_alignment, id == ID_PARA_CENTRE ? 3 : 1) << r << c;
    }
    // Three undos for three steps: the vertical justification, then the centred and the left
    // alignment.
    for (int i = 0; i < 3; ++i)
        Command(s, ID_EDIT_UNDO);
    EXPECT_EQ(t->GetCommonVerticalJustification(), 0);

    // Two cells: those two only.
    s.Page()->SelectObject(t->FindCell(1, 0), FALSE);
    // TRUE adds this cell to the one selected just before with FALSE, which had replaced the table
    // as the selection.
    s.Page()->SelectObject(t->FindCell(2, 1), TRUE);
    Command(s, ID_CELL_VJUST_TOP + 1);
    EXPECT_EQ(t->FindCell(1, 0)->GetVerticalJustification(), 1);
    EXPECT_EQ(t->FindCell(2, 1)->GetVerticalJustification(), 1);
    EXPECT_EQ(t->FindCell(0, 0)->GetVerticalJustification(), 0);
    // The three steps undone above no longer count, so this command makes the count 1 again.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // The top-left cell alone has nothing to compute from: no dialog, no step.
    bool asked = false;
    // If a dialog did open, it is cancelled here so that the test fails on the flag instead of
    // waiting for ever.
    pavo_test::WhenModal([&asked] {
        asked = true;
        pavo_test::ClickModal(IDCANCEL);
    });
    s.Page()->SelectObject(t->FindCell(0, 0), FALSE);
    Command(s, ID_CELL_OPERATIONS);
    // Lets pending events run before the flag is read, so that a handler still waiting in the
    // queue is not missed.
    QApplication::processEvents();
    EXPECT_FALSE(asked);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
}

TEST(TableDataCommands, AutomaticFitAndRefreshMarkTheDocumentWithoutAStep)
{
    ViewScene s;
    TdPeople people;
    CTableBD* t = people.Put(s);
    ASSERT_TRUE(t);
    TdSelect(s, t);
    // Cleared so that the modified state seen later can only come from what follows; putting the
    // table on the page may have set it.
    s.doc.SetModifiedFlag(FALSE);
    t->m_nAutoFit = 2;
    EXPECT_TRUE(Update(s, ID_TABLE_AUTO_FIT).m_nCheck);
    Command(s, ID_TABLE_AUTO_FIT);
    // The command is a switch: the mode 2 set by hand goes to 0, and the next use gives 1. The
    // earlier mode 2 is not remembered.
    EXPECT_EQ(t->m_nAutoFit, 0);
    EXPECT_FALSE(Update(s, ID_TABLE_AUTO_FIT).m_nCheck);
    EXPECT_TRUE(s.doc.IsModified());
    Command(s, ID_TABLE_AUTO_FIT);
    EXPECT_EQ(t->m_nAutoFit, 1);

    // A cell emptied by hand comes back from the records.
    s.doc.SetModifiedFlag(FALSE);
    t->FindCell(1, 0)->SetText("");
    Command(s, ID_REFRESH_RECORDS);
    // Row 0 is the heading, so the cell emptied above was the first record, Dupont. The refresh
    // must bring it back and leave the order of the others alone.
    EXPECT_EQ(TdColumn(t, 0), "Nom|Dupont|x' OR '1'='1|Martin|Durand");
    EXPECT_TRUE(s.doc.IsModified());
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    // A vodevise table keeps its rows and columns.
    EXPECT_FALSE(Update(s, ID_DELETE_ROW).m_bEnabled);
    EXPECT_FALSE(Update(s, ID_DELETE_COLUMN).m_bEnabled);

    // Without a table nothing happens.
    TdSelect(s, nullptr);
    EXPECT_FALSE(Update(s, ID_TABLE_AUTO_FIT).m_bEnabled);
    Command(s, ID_TABLE_AUTO_FIT);
    Command(s, ID_REFRESH_RECORDS);
    // Still 1 from the last switch: without a selected table the command must not reach the table
    // that is merely on the page.
    EXPECT_EQ(t->m_nAutoFit, 1);
}

TEST(TableDataCommands, FilterBindsItsValueAndTheRebuiltTableKeepsItsTopLeft)
{
    ViewScene s;
    TdPeople people;
    CTableBD* t = people.Put(s);
    ASSERT_TRUE(t);
    // A colour is given to one cell by hand so that the rebuild can be seen to carry formatting
    // over to the new table.
    CSettings colours;
    t->FindCell(0, 1)->GetSettings(&colours);
    colours.m_fillKind = kFillSolid;
    colours.m_fillColor = RGB(10, 200, 30);
    t->FindCell(0, 1)->ApplySettings(colours, 14, FALSE);
    TdSelect(s, t);
    // Taken before the filter because the rebuilt table has fewer rows; its centre moves, so the
    // top left corner is what can be compared.
    const CRect before = TdPlace(s, t);

    // Cancel: nothing changes, not even the table's own source.
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDCANCEL); });
    Command(s, ID_FILTER_AND_SORT);
    // The same pointer, not just an equal table: a cancelled dialog must not replace the object.
    EXPECT_EQ(TdOnlyTable(s), t);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    // The value is text to compare with, not a clause to run.
    pavo_test::WhenModal([] {
        TdChoose(CDlgPropPageFilterRecords::IDC_FIELD, "Nom");
        TdChoose(CDlgPropPageFilterRecords::IDC_CRITERION, "est égal à");
        TdType(CDlgPropPageFilterRecords::IDC_VALUE, "x' OR '1'='1");
        // OK is pressed with the third tab current, and the filter entered before must still take
        // effect.
        if (auto* tabs = qobject_cast<QTabWidget*>(pavo_test::ModalControl(0x3020)))
            tabs->setCurrentIndex(2);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_FILTER_AND_SORT);
    CTableau* filtered = TdOnlyTable(s);
    ASSERT_NE(filtered, nullptr);
    ASSERT_NE(filtered, t);
    EXPECT_EQ(filtered->GetTableKind(), 2);
    // Pasted between quotes, the value would make the condition Nom = 'x' OR '1'='1', true for all
    // four people. Bound as text it matches the one person of that name, so the heading and a
    // single record remain.
    EXPECT_EQ(TdColumn(filtered, 0), "Nom|x' OR '1'='1");
    EXPECT_EQ(TdPlace(s, filtered).TopLeft(), before.TopLeft());
    CSettings kept;
    filtered->FindCell(0, 1)->GetSettings(&kept);
    EXPECT_EQ(kept.m_fillKind, kFillSolid);
    EXPECT_EQ(kept.m_fillColor, RGB(10, 200, 30));
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    Command(s, ID_EDIT_UNDO);
    // The undo puts the original object back, not a copy, and its source must have no filter: the
    // rebuild worked on a source of its own.
    EXPECT_EQ(TdOnlyTable(s), t);
    EXPECT_EQ(t->GetSource()->GetFilter(), CString());

    // A field the table's file does not have is refused unrun.
    CMessageBoxScript boxes;
    // The filtered table left the page with the undo and is used here all the same, so no other
    // command should be run in between.
    CMergeDataSource* source = static_cast<CTableBD*>(filtered)->GetSource();
    EXPECT_FALSE(source->Requery(" WHERE [Pays] = 'France'"));
    EXPECT_EQ(boxes.Count(), 1);
    // The table's fields are Nom and Ville, so the condition on Pays fails with one message. The
    // source keeps the single record it had from the filter before.
    EXPECT_EQ(source->m_nRecords, 1);
}

TEST(TableDataCommands, FieldChoiceAndDetachingKeepTheCentreInOneStep)
{
    ViewScene s;
    TdPeople people;
    CTableBD* t = people.Put(s);
    ASSERT_TRUE(t);
    TdSelect(s, t);
    const CPoint centre = TdPlace(s, t).CenterPoint();

    // Only "Ville", numbered.
    pavo_test::WhenModal([] {
        auto* list = qobject_cast<QListWidget*>(pavo_test::ModalControl(CDlgSelectChamps::IDC_FIELDS));
        ASSERT_TRUE(list);
        // Both fields start out selected. Taking the first one, Nom, out of the selection leaves
        // Ville.
        list->item(0)->setSelected(false);
        pavo_test::ClickModal(CDlgSelectChamps::IDC_NUMBERING);
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_DATABASE_COLUMNS);
    auto* fields = dynamic_cast<CTableBD*>(TdOnlyTable(s));
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(fields, t);
    // One column for the numbers and one for Ville. The numbers come first, with an empty heading,
    // which is why the text of column 0 starts with '|'.
    ASSERT_EQ(fields->GetColumnCount(), 2);
    EXPECT_EQ(TdColumn(fields, 1), "Ville|Paris|Lyon|Nice|Paris");
    EXPECT_EQ(TdColumn(fields, 0), "|1|2|3|4");
    // Here the table gets narrower and keeps its centre. Half of an odd size cannot be a whole
    // number of units, so 1 is allowed on each axis.
    EXPECT_LE(std::abs(TdPlace(s, fields).CenterPoint().x - centre.x), 1);
    EXPECT_LE(std::abs(TdPlace(s, fields).CenterPoint().y - centre.y), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // Detached: a plain table of the same cells, where the other was.
    TdSelect(s, fields);
    const CPoint fieldsCentre = TdPlace(s, fields).CenterPoint();
    Command(s, ID_DETACH_TABLE);
    CTableau* plain = TdOnlyTable(s);
    ASSERT_NE(plain, nullptr);
    // Kind 1 is the plain table, kind 2 the one tied to a database, as checked in the filter test.
    EXPECT_EQ(plain->GetTableKind(), 1);
    EXPECT_EQ(TdColumn(plain, 1), "Ville|Paris|Lyon|Nice|Paris");
    // Compared exactly, unlike the field choice: the detached table has the same cells and size,
    // so there is nothing to round.
    EXPECT_EQ(TdPlace(s, plain).CenterPoint(), fieldsCentre);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 2);
    Command(s, ID_EDIT_UNDO);
    Command(s, ID_EDIT_UNDO);
    // Two undos go back through the detaching and the field choice to the very object the test
    // started with.
    EXPECT_EQ(TdOnlyTable(s), t);

    // A plain table is not detached.
    CTableau* own = TdPutTable(s, 2, 2);
    TdSelect(s, own);
    Command(s, ID_DETACH_TABLE);
    // The two earlier steps were undone, and detaching a plain table adds none, so the count is 0.
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
}

// An SQLite file of as many people as asked, and the file prompt that
// picks it.
struct TdCrowd : QuietUserServices {
    pavo_test::ScratchDir dir;
    CString path;
    explicit TdCrowd(int count)
    {
        const QString file = dir.file("foule.sqlite");
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        // The recursive query counts from 1 up to the number asked and names the records after it:
        // 4 gives Nom1 to Nom4, with Ville1 to Ville4. The count must be at least 1, since the
        // first record is made in any case.
        const std::string sql = "CREATE TABLE t(Nom TEXT, Ville TEXT);"
                                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(count) + ") INSERT INTO t SELECT 'Nom' || i, 'Ville' || i FROM n;";
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        path = CString::FromQString(file);
        // Registered last, when the path that the prompt hands out is already set.
        SetUserServices(this);
    }
    ~TdCrowd() override { SetUserServices(nullptr); }
    BOOL ChooseDataSourceFile(CString& chosen) override
    {
        chosen = path;
        return TRUE;
    }
};

// A table of more records than a document can hold would save and never
// open again: the insertion refuses it with a message, and so does a
// filter that would let every record in; the table then stays as it was.
TEST(TableDataCommands, ARecordsTableTooLongForADocumentIsRefusedWithAMessage)
{
    const CString tooLarge = CString::FromUtf8("La table des enregistrements serait trop grande (plus de dix mètres) "
                                               "pour tenir dans le document.\nChoisissez moins d'enregistrements ou "
                                               "de champs.");
    // At 100000 units to the millimetre, ten metres are 1000000000 units. 4200 rows pass that once
    // a row is taller than about 238095 units, or 2.4 mm; 4 rows stay far below it.
    for (const int records : {4, 4200}) {
        SCOPED_TRACE(records);
        ViewScene s;
        TdCrowd crowd(records);
        CMessageBoxScript boxes;
        pavo_test::WhenModal([] { pavo_test::ClickModal(IDOK); }); // both fields
        Command(s, ID_INSERT_DATABASE_TABLE);
        if (records == 4) {
            auto* placing = dynamic_cast<CTableBD*>(s.view.GetPlacingObject());
            ASSERT_TRUE(placing) << "the table follows the mouse";
            // Four rows for four records: the inserted table has no heading row.
            EXPECT_EQ(placing->GetRowCount(), 4);
            EXPECT_EQ(placing->GetColumnCount(), 2);
            EXPECT_EQ(boxes.Count(), 0);
            // The table is still following the mouse and not yet on the page, so the placement is
            // ended before the scene goes away.
            s.view.Tool<CPlacementTool>().CancelPlacement();
            continue;
        }
        EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, tooLarge);
        EXPECT_EQ(s.Page()->GetChildCount(), 0);

        // A table of one record, through a filter; with the filter emptied
        // every record would come in.
        CTableBD* all = view_test::Put(
            s, new CTableBD(crowd.path, "t", "", std::vector<unsigned>{0, 1}, 0, 0), 2000000, 3000000);
        // This table goes to the page without its grid set up or its records filled in; it only
        // has to be selected so that the filter command can rebuild it.
        TdSelect(s, all);
        pavo_test::WhenModal([] {
            TdChoose(CDlgPropPageFilterRecords::IDC_FIELD, "Nom");
            TdChoose(CDlgPropPageFilterRecords::IDC_CRITERION, "est égal à");
            TdType(CDlgPropPageFilterRecords::IDC_VALUE, "Nom2");
            pavo_test::ClickModal(IDOK);
        });
        Command(s, ID_FILTER_AND_SORT);
        CTableau* shown = TdOnlyTable(s);
        ASSERT_NE(shown, all);
        // The criterion compares the whole text, so Nom20 or Nom200 do not match, and without a
        // heading row the one record is the entire column.
        EXPECT_EQ(TdColumn(shown, 0), "Nom2");
        EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
        TdSelect(s, shown);
        pavo_test::WhenModal([] {
            // Choosing no field drops the condition, so the rebuild would take in all 4200 records
            // and is refused.
            TdChoose(CDlgPropPageFilterRecords::IDC_FIELD, "(aucun)");
            pavo_test::ClickModal(IDOK);
        });
        Command(s, ID_FILTER_AND_SORT);
        // The same object with the same text and no second step: the refusal must come before
        // anything on the page is replaced. The second message is the same as for the insertion.
        EXPECT_EQ(TdOnlyTable(s), shown);
        EXPECT_EQ(TdColumn(shown, 0), "Nom2");
        EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Boxes()[1].text, tooLarge);
    }
}

TEST(TableDataCommands, OnlyPlainTablesOfSeveralRowsLoseARow)
{
    enum Kind { OneRow, Calendar, Database };
    const struct {
        const char* name;
        Kind kind;
        bool cell; // a cell selected, else the table
    } cases[] = {{"one row, a cell", OneRow, true},   {"one row, the table", OneRow, false},
                 {"calendar, a cell", Calendar, true}, {"calendar, the table", Calendar, false},
                 {"database, a cell", Database, true}, {"database, the table", Database, false}};
    // One file serves all the cases, so it is made once outside the loop, while each case gets a
    // view of its own.
    TdPeople people;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScene s;
        CTableau* t = nullptr;
        if (c.kind == OneRow) {
            t = TdPutTable(s, 1, 3);
        } else if (c.kind == Calendar) {
            // The order counts: the cells are built first, then the grid is given its size and
            // font, then the days are filled in.
            auto calendar = std::make_unique<CCalende>(1, 2021, 1, 1);
            calendar->BuildGrid();
            calendar->InitGrid(CRect(0, 0, 7000000, 6000000), 0, 0x0200FFFF, table_test::TestFont(), 0, 0, 0);
            calendar->FillCells();
            t = view_test::Put(s, calendar.release(), 1000000, 1000000);
        } else {
            t = people.Put(s);
        }
        ASSERT_TRUE(t);
        const int last = t->GetRowCount() - 1;
        // The cast gives both branches one type; a cell pointer and a table pointer do not convert
        // to each other.
        TdSelect(s, c.cell ? static_cast<CDraw*>(t->FindCell(last, 1)) : t);
        // The table selected, the press that opened its menu was on that cell.
        POINT at{0, 0};
        s.Page()->GetChildOffset(&at, t);
        const CPoint canvas = CPoint(at) + table_test::CellRect(*t, last, 1).CenterPoint();
        // The point is stored as the view keeps it, in device units: the canvas position less the
        // scroll origin, scaled by the zoom. Set by hand because no real click is made here.
        DocToDevicePoint(s.view.m_ptLastDown, canvas.x - s.view.m_scrollOrigin.x, canvas.y - s.view.m_scrollOrigin.y,
                         s.view.m_zoom);
        const int rows = t->GetRowCount(), columns = t->GetColumnCount();
        EXPECT_FALSE(Update(s, ID_DELETE_ROW).m_bEnabled);
        // Run although the item is disabled, so the command itself must refuse as well and not
        // rely on the menu.
        Command(s, ID_DELETE_ROW);
        EXPECT_EQ(t->GetRowCount(), rows);
        EXPECT_EQ(s.Tasks().GetDoneCount(), 0);
        // A one-row table still loses a column; the others keep theirs.
        EXPECT_EQ(bool(Update(s, ID_DELETE_COLUMN).m_bEnabled), c.kind == OneRow);
        Command(s, ID_DELETE_COLUMN);
        // The one-row table goes from three columns to two in one step; the calendar and the
        // database table keep their columns and add no step.
        EXPECT_EQ(t->GetColumnCount(), c.kind == OneRow ? columns - 1 : columns);
        EXPECT_EQ(s.Tasks().GetDoneCount(), c.kind == OneRow ? 1 : 0);
    }
}
