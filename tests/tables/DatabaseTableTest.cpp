// Vodevise tables: the grid of a source's records, moved columns, the
// selection bytes of the archive, and tables whose source is gone or whose
// stored link is refused.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/ZqMenu.h"
#include "tables/CCell.h"
#include "tables/CTableBD.h"
#include "text/CTextRect.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/document/DocumentFiles.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/tables/TableFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

using document_test::LoadDoc;
using document_test::StoreDoc;
using pavo_test::Bytes;
using namespace table_test;

namespace {

// The setting shared by the tests: an application without a printer and a scratch directory of its
// own, in which the helpers write the data files that the tables are linked to.
struct VodeviseScene : document_test::NoPrinterApp {
    VodeviseScene()
    {
        app.m_defaults.m_saveThumbnail = 0;
        app.m_fontList.Add("Liberation Sans", 0); // the cells' face is installed
    }
    pavo_test::ScratchDir dir;

    // For text sources the file of the link is a folder, ending in a slash. The file itself is
    // given as the table name with # in place of the dot, as in "trois#csv".
    CString Folder() const { return CString::FromQString(dir.path() + "/"); }
    // ASSERT_TRUE returns from this helper alone; the calling test goes on and fails later for
    // want of the file.
    void WriteCsv(const char* name, const QByteArray& text) const
    {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Records a b c numbered 1 to count, the header a;b;c.
    void WriteNumbered(const char* name, int count) const
    {
        // Each value names its column and record, such as b2 for the second record, so a misplaced
        // cell can be recognised by its text.
        QByteArray text = "a;b;c\r\n";
        for (int i = 1; i <= count; ++i)
            text += "a" + QByteArray::number(i) + ";b" + QByteArray::number(i) + ";c" + QByteArray::number(i) + "\r\n";
        WriteCsv(name, text);
    }
    CString Sqlite(const char* name, const char* sql) const
    {
        const QString path = dir.file(name);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // Runs the whole list of statements separated by semicolons. The connection is closed
        // before the path is returned, so the table later opens a finished file.
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return CString::FromQString(path);
    }
};

// A table as the insert command makes it: built, sized, filled.
std::unique_ptr<CTableBD> BdMade(const CString& file, const CString& table, const CString& connect,
                               std::vector<unsigned> fields, int header, int number)
{
    // The constructor opens the source. If that fails there are no records to size the grid by,
    // and the caller gets null. Field numbers count from 0; header and number add a row on top and
    // a column on the left.
    auto t = std::make_unique<CTableBD>(file, table, connect, fields, header, number);
    if (!t->GetSource())
        return nullptr;
    // The cells must exist and have their font before the records are written into them.
    t->InitGrid(CRect(0, 0, 21474836, 21474836), 0, 0x0200FFFF, TestFont(), 0, 0, 0);
    t->FillFromRecords();
    return t;
}

// Writes the objects one after the other into a single archive, as a document does, and returns
// the raw bytes for comparison.
Bytes BdStore(std::initializer_list<CDraw*> objects)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (CDraw* p : objects)
            ar << p;
        // The archive buffers what it writes; it has to be closed before the length of the file is
        // taken, or the end would be missing.
        ar.Close();
    }
    Bytes out(size_t(file.GetLength()));
    file.Seek(0, CFile::begin);
    file.Read(out.data(), UINT(out.size()));
    return out;
}

// Reads count objects back. On an exception it records a failure, adds a null and stops, so the
// first entry exists when a caller looks at it, but the list may be shorter than count.
std::vector<std::unique_ptr<CObject>> BdLoad(const Bytes& bytes, int count)
{
    // CMemFile takes a writable buffer; the cast is harmless because the archive is opened for
    // loading and never writes.
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    std::vector<std::unique_ptr<CObject>> out;
    try {
        for (int i = 0; i < count; ++i) {
            CObject* p = nullptr;
            ar >> p;
            out.emplace_back(p);
        }
    } catch (const CArchiveException& e) {
        // The more specific exception is caught first, as its cause would be lost in the general
        // handler below.
        ADD_FAILURE() << "archive exception " << e.m_cause;
        out.emplace_back(nullptr);
    } catch (const CException&) {
        ADD_FAILURE() << "exception";
        out.emplace_back(nullptr);
    }
    return out;
}

bool BdEndsWith(const Bytes& bytes, const Bytes& tail)
{
    // The length is compared first: with a tail longer than the data, the iterator would point
    // before the beginning.
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size()));
}

} // namespace

TEST(DatabaseTable, RecordsOfTextAndSqliteSources)
{
    VodeviseScene scene;
    // The city of the first record contains a line break inside quotes. The reader must take it as
    // part of the value and not as the end of the record.
    scene.WriteCsv("trois.csv", "Nom;Ville;Note\r\nDupont;\"Paris\r\nCedex\";12\r\nMartin;Lyon;15\r\nDurand;Nice;9\r\n");
    const CString db = scene.Sqlite("trois.sqlite",
                                    "CREATE TABLE t(Nom TEXT, Ville TEXT, Note INTEGER);"
                                    "INSERT INTO t VALUES('Dupont', 'Paris' || char(13, 10) || 'Cedex', 12);"
                                    "INSERT INTO t VALUES('Martin', 'Lyon', 15);"
                                    "INSERT INTO t VALUES('Durand', 'Nice', 9);");
    // Both sources hold the same records, so one set of expectations serves for both and any
    // difference between the readers shows up.
    std::unique_ptr<CTableBD> tables[] = {BdMade(scene.Folder(), "trois#csv", "Text;;", {0, 1}, 1, 1),
                                          BdMade(db, "t", "", {0, 1}, 1, 1)};
    for (auto& t : tables) {
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetTableKind(), 2);
        // Three records and the header row; the two fields and the number column make three
        // columns.
        ASSERT_EQ(t->GetRowCount(), 4);
        ASSERT_EQ(t->GetColumnCount(), 3);
        EXPECT_EQ(RowTexts(*t, 0), (std::vector<std::string>{"", "Nom", "Ville"}));
        EXPECT_EQ(RowTexts(*t, 1), (std::vector<std::string>{"1", "Dupont", "Paris"})) << "the first line alone";
        EXPECT_EQ(ColumnTexts(*t, 0), (std::vector<std::string>{"", "1", "2", "3"}));
        EXPECT_EQ(RowTexts(*t, 3), (std::vector<std::string>{"3", "Durand", "Nice"}));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(t->FindCell(r, c)->IsEditable(), 0);
        EXPECT_GT(t->GetColumnWidth(1), 0);
        // The structure follows the records.
        t->AddRow(1);
        t->DeleteColumn(1, TRUE);
        // The row added and the column deleted above must have had no effect, and neither may this
        // merge; the size and the absence of merged cells are checked together afterwards.
        std::vector<CCell*> pair = {t->FindCell(1, 1), t->FindCell(1, 2)};
        t->MergeCells(pair);
        EXPECT_EQ(t->GetRowCount(), 4);
        EXPECT_EQ(t->GetColumnCount(), 3);
        EXPECT_TRUE(t->FindCell(1, 1)->MergedCells().empty());
    }
    // Without header row or number column: the values alone; a field the
    // source does not have shows nothing.
    auto bare = BdMade(db, "t", "", {2, 7}, 0, 0);
    ASSERT_TRUE(bare);
    // Field 2 is the note, 12 in the first record. Field 7 lies beyond the three columns of the
    // source and gives an empty cell, not a failure.
    EXPECT_EQ(RowTexts(*bare, 0), (std::vector<std::string>{"12", ""}));
    EXPECT_EQ(bare->GetRowCount(), 3);

    // A text source's separator is part of the stored link.
    scene.WriteCsv("virgules.csv", "Nom,Ville\r\nDupont,Paris\r\n");
    // The last character of the link is the separator: a comma here, a semicolon in "Text;;".
    auto commas = BdMade(scene.Folder(), "virgules#csv", "Text;,", {0, 1}, 1, 0);
    ASSERT_TRUE(commas);
    // Reading the table back opens the source again from the stored link. Had the comma been lost,
    // the line could not be split into its two fields.
    auto reread = BdLoad(BdStore({commas.get()}), 1);
    auto* back = dynamic_cast<CTableBD*>(reread[0].get());
    ASSERT_TRUE(back && back->GetSource());
    EXPECT_EQ(RowTexts(*back, 0), (std::vector<std::string>{"Nom", "Ville"}));
    EXPECT_EQ(RowTexts(*back, 1), (std::vector<std::string>{"Dupont", "Paris"}));

    ZqMenu menu;
    tables[0]->BuildDatabaseMenu(menu);
    std::vector<UINT> ids;
    for (const ZqMenu::Item& item : menu.Items())
        ids.push_back(item.nID);
    // The first group of commands must be offered for a linked table; the second must be absent
    // from its menu.
    for (UINT id : {33340u, 33361u, 33342u, 33349u})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    for (UINT id : {33216u, 33245u, 33237u, 33347u})
        EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST(DatabaseTable, MovedColumnsKeepTheirFieldsAndTheHeaderStays)
{
    VodeviseScene scene;
    scene.WriteNumbered("abc.csv", 3);
    auto t = BdMade(scene.Folder(), "abc#csv", "Text;;", {0, 1, 2}, 1, 1);
    ASSERT_TRUE(t);
    // The first argument selects columns (1) or rows (0). Column 3 moves in front of column 1,
    // which turns a b c into c a b. Grid columns count the number column, so grid column 3 is
    // entry 2 of the field map.
    EXPECT_TRUE(t->Permute(1, 3, 1));
    EXPECT_EQ(RowTexts(*t, 0), (std::vector<std::string>{"", "c", "a", "b"}));
    EXPECT_EQ(t->m_arrFieldMap, (std::vector<unsigned>{2, 0, 1}));
    // Refills the cells from the records by way of the field map. If the move had shifted the
    // cells but not the map, the old order would return here.
    t->Refresh();
    EXPECT_EQ(RowTexts(*t, 0), (std::vector<std::string>{"", "c", "a", "b"}));
    EXPECT_EQ(RowTexts(*t, 2), (std::vector<std::string>{"2", "c2", "a2", "b2"}));

    // Kept for comparison: each of the four refused moves must leave the header and the numbers as
    // they are, besides returning FALSE.
    const std::vector<std::string> header = RowTexts(*t, 0), numbers = ColumnTexts(*t, 0);
    EXPECT_FALSE(t->Permute(0, 0, 2)) << "the header row";
    EXPECT_FALSE(t->Permute(0, 3, 0)) << "onto the header row";
    EXPECT_FALSE(t->Permute(1, 0, 2)) << "the number column";
    EXPECT_FALSE(t->Permute(1, 2, 0)) << "onto the number column";
    EXPECT_EQ(RowTexts(*t, 0), header);
    EXPECT_EQ(ColumnTexts(*t, 0), numbers);
    // One entry for each row of the grid, the header included, though the header does not take
    // part in the sort.
    std::vector<int> order(4);
    t->SortRows(1, FALSE, order); // descending: c3, c2, c1
    EXPECT_EQ(RowTexts(*t, 0), header);
    EXPECT_EQ(ColumnTexts(*t, 1), (std::vector<std::string>{"c", "c3", "c2", "c1"}));

    // Detached: a plain table of the same texts, sizes and read-only cells.
    std::unique_ptr<CDraw> plain(t->CTableau::Clone());
    // The qualified call above bypasses the override in CTableBD, so the copy is a plain CTableau
    // that has no link to a source.
    auto* detached = dynamic_cast<CTableau*>(plain.get());
    ASSERT_TRUE(detached);
    EXPECT_FALSE(dynamic_cast<CTableBD*>(plain.get()));
    EXPECT_EQ(detached->GetTableKind(), 1);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(RowTexts(*detached, r), RowTexts(*t, r));
        EXPECT_EQ(detached->GetRowHeight(r), t->GetRowHeight(r));
        EXPECT_EQ(detached->FindCell(r, 1)->IsEditable(), 0);
    }
    EXPECT_EQ(Widths(*detached), Widths(*t));
    EXPECT_EQ(CellRect(*detached, 3, 3), CellRect(*t, 3, 3));
}

TEST(DatabaseTable, TheSelectionBytesOfTheArchive)
{
    VodeviseScene scene;
    scene.WriteNumbered("dix.csv", 10);
    auto t = BdMade(scene.Folder(), "dix#csv", "Text;;", {0}, 0, 1);
    ASSERT_TRUE(t);
    // Every record selected: the single byte 0 after the (empty) filter.
    EXPECT_TRUE(BdEndsWith(BdStore({t.get()}), Bytes{0, 0}));

    // The selection has one entry for each record, and m_nSelected must equal the number of those
    // that are set. The loop writes the entries directly, so the count is set by hand after it.
    CMergeDataSource& s = *t->GetSource();
    for (int i = 0; i < 10; ++i)
        s.m_pSelection[i] = i == 1 || i == 8;
    s.m_nSelected = 2;
    const Bytes saved = BdStore({t.get()});
    // The tail reads: empty filter, number of mask bytes, mask. Records are numbered from 0 with
    // the lowest bit first: record 1 is bit 1 of the first byte, 0x02, and record 8 is bit 0 of
    // the second, 0x01.
    EXPECT_TRUE(BdEndsWith(saved, Bytes{0, 2, 0x02, 0x01}));
    auto read = BdLoad(saved, 1);
    auto* back = dynamic_cast<CTableBD*>(read[0].get());
    ASSERT_TRUE(back && back->GetSource());
    EXPECT_EQ(back->GetSource()->m_nSelected, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back->GetSource()->m_pSelection[i], int(i == 1 || i == 8)) << i;
    // The stored grid keeps its ten rows; the refresh shows the two records.
    EXPECT_EQ(ColumnTexts(*back, 1)[0], "a2");
    EXPECT_EQ(ColumnTexts(*back, 1)[1], "a9");
    // The third row still exists but has no selected record to show, so its old text must have
    // been cleared.
    EXPECT_EQ(ColumnTexts(*back, 1)[2], "");
    // Saving again gives the same mask, so the selection survived the refresh made while reading.
    EXPECT_TRUE(BdEndsWith(BdStore({back}), Bytes{0, 2, 0x02, 0x01}));
}

TEST(DatabaseTable, PastTwoThousandFortyRecordsTheRestComesBackSelected)
{
    VodeviseScene scene;
    // The number of mask bytes is itself stored in one byte, so at most 255 * 8 = 2040 records
    // have a bit. 2045 leaves five without one.
    scene.WriteNumbered("grand.csv", 2045);
    auto t = BdMade(scene.Folder(), "grand#csv", "Text;;", {0}, 0, 1);
    ASSERT_TRUE(t);
    CMergeDataSource& s = *t->GetSource();
    ASSERT_EQ(s.m_nRecords, 2045);
    // Records 1 to 3 and 2001 kept, as a filter leaves them; the grid rebuilt for them.
    auto kept = [](int i) { return i < 3 || i == 2000; };
    for (int i = 0; i < 2045; ++i)
        s.m_pSelection[i] = kept(i);
    s.m_nSelected = 4;
    // The grid was sized for 2045 records. It is built anew for the four selected ones, then laid
    // out and filled in the same order as in BdMade.
    t->BuildGrid(TRUE);
    t->InitGrid(CRect(0, 0, 2000000, 2000000), 0, 0x0200FFFF, TestFont(), 0, 0, 0);
    t->FillFromRecords();
    ASSERT_EQ(t->GetRowCount(), 4);
    EXPECT_EQ(ColumnTexts(*t, 1), (std::vector<std::string>{"a1", "a2", "a3", "a2001"}));
    // A second object directly behind the table in the archive: if reading took one mask byte too
    // many or too few, this one could not be read correctly.
    auto after = Table(1, 2, 0, CRect(0, 0, 1000, 1000));
    after->FindCell(0, 0)->SetText("suivant");
    const Bytes saved = BdStore({t.get(), after.get()});
    auto read = BdLoad(saved, 2);
    ASSERT_EQ(read.size(), 2u);
    auto* back = dynamic_cast<CTableBD*>(read[0].get());
    ASSERT_TRUE(back && back->GetSource());
    const CMergeDataSource& b = *back->GetSource();
    for (int i = 0; i < 2045; ++i)
        EXPECT_EQ(b.m_pSelection[i], int(kept(i) || i >= 2040)) << i;
    // The four kept records and the five from 2040 to 2044, which have no bit in the file and come
    // back selected.
    EXPECT_EQ(b.m_nSelected, 9);
    auto* next = dynamic_cast<CTableau*>(read[1].get());
    ASSERT_TRUE(next) << "the next object is read from where the table ended";
    EXPECT_EQ(CellText(*next, 0, 0), "suivant");
    // The count byte and the 255 bytes that follow it, after the empty filter.
    const Bytes again = BdStore({back});
    ASSERT_GT(again.size(), 257u);
    // 257 is the filter's length byte, the count byte and 255 mask bytes. Records 0 to 2 set the
    // three low bits, 0x07; record 2000 is bit 0 of mask byte 250, as 2000 / 8 = 250 with no
    // remainder.
    const size_t at = again.size() - 257;
    EXPECT_EQ(again[at], 0);
    EXPECT_EQ(again[at + 1], 0xFF);
    EXPECT_EQ(again[at + 2], 0x07);
    EXPECT_EQ(again[at + 2 + 250], 0x01) << "record 2001";
}

// A table longer than any page (its last cells lie past five metres) saves,
// reopens and saves again to the same bytes, with the same grid and texts;
// a short one too.
TEST(DatabaseTable, ATableOfTwoThousandOneHundredRecordsReadsBackWhole)
{
    // The short table runs through the same steps, so a failure of the long one alone points to
    // its size.
    for (const int records : {3, 2100}) {
        SCOPED_TRACE(records);
        // A new scene for each pass, so the second starts with an empty directory and an
        // application in its initial state.
        VodeviseScene scene;
        scene.WriteNumbered("long.csv", records);
        CTavixDoc doc;
        auto* page = new CPage;
        page->SetName("Page 1");
        doc.InsertPage(-2, page);
        auto t = BdMade(scene.Folder(), "long#csv", "Text;;", {0, 2}, 1, 1);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->GetRowCount(), records + 1);
        // Measured now, because the table is handed over to the page below and t is null from then
        // on.
        const std::vector<int> heights = Heights(*t), widths = Widths(*t);
        CRect cell;
        t->FindCell(records, 2)->GetFrameRect(cell);
        if (records > 2045)
            ASSERT_GT(cell.bottom, 500000000) << "the last row lies past five metres";
        document_test::Place(*page, t.release(), 1000000, 1000000);
        const Bytes saved = StoreDoc(doc);

        CTavixDoc loaded;
        // LoadDoc returns 0 on success. The rest of the pass reads the loaded page, so it stops
        // here on anything else.
        ASSERT_EQ(LoadDoc(loaded, saved), 0u);
        CPage* read = loaded.GetPage(0);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->GetChildCount(), 1);
        POSITION pos = read->GetFirstChildPosition(nullptr);
        auto* back = dynamic_cast<CTableBD*>(read->GetNextChild(&pos));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetRowCount(), records + 1);
        EXPECT_EQ(back->GetColumnCount(), 3);
        EXPECT_EQ(Heights(*back), heights);
        EXPECT_EQ(Widths(*back), widths);
        const std::string last = std::to_string(records);
        EXPECT_EQ(RowTexts(*back, 0), (std::vector<std::string>{"", "a", "c"}));
        EXPECT_EQ(RowTexts(*back, records), (std::vector<std::string>{last, "a" + last, "c" + last}));
        // The frame was taken before the table was placed on the page. That the two agree shows
        // that cell frames do not include the position of the table.
        CRect backCell;
        back->FindCell(records, 2)->GetFrameRect(backCell);
        EXPECT_EQ(backCell, cell);
        // Reading refits the grid to the records: a refit that changes
        // nothing leaves the file as it was.
        EXPECT_EQ(StoreDoc(loaded), saved);
    }
}

// A table of more records than a document holds is known as such before
// anyone places it: saved, its document would never open again. The longest
// table a document holds saves, reopens and saves again to the same bytes.
TEST(DatabaseTable, ATablePastTenMetresIsKnownAndTheLongestThatFitsReadsBack)
{
    VodeviseScene scene;
    scene.WriteNumbered("long.csv", 4200);
    auto tooLong = BdMade(scene.Folder(), "long#csv", "Text;;", {0, 2}, 1, 1);
    ASSERT_TRUE(tooLong);
    // The test can be made on the table alone, before it belongs to a page or anything is saved.
    EXPECT_FALSE(tooLong->CellsCanBeStored());
    // The records whose row still lies within what reading accepts.
    int fitting = 0;
    // Row 0 is the header, so record n stands in row n. The loop stops at the first row that does
    // not fit; the comparison with 4200 comes first and keeps FindCell within the grid.
    while (fitting < 4200 && CTextRect::RectCanBeStored(tooLong->FindCell(fitting + 1, 2)->Rect()))
        ++fitting;
    // The limit must lie above the 2100 records of the previous test and below the size of this
    // table, otherwise neither half of this test would prove anything.
    ASSERT_GT(fitting, 2100);
    ASSERT_LT(fitting, 4200);
    {
        CTavixDoc doc;
        auto* page = new CPage;
        doc.InsertPage(-2, page);
        // The table changes hands here, so the count of fitting records had to be finished before
        // this block.
        document_test::Place(*page, tooLong.release(), 1000000, 1000000);
        // Saving raises no error; the refusal comes at loading. That is why the check has to be
        // made before a table is placed.
        const Bytes saved = StoreDoc(doc);
        CTavixDoc loaded;
        EXPECT_THROW(LoadDoc(loaded, saved), CArchiveException) << "why such a table is refused";
    }

    // Writes the same file again with the number of records just found, so the last row should end
    // exactly within the limit.
    scene.WriteNumbered("long.csv", fitting);
    auto longest = BdMade(scene.Folder(), "long#csv", "Text;;", {0, 2}, 1, 1);
    ASSERT_TRUE(longest);
    ASSERT_TRUE(longest->CellsCanBeStored());
    CTavixDoc doc;
    auto* page = new CPage;
    doc.InsertPage(-2, page);
    document_test::Place(*page, longest.release(), 1000000, 1000000);
    const Bytes saved = StoreDoc(doc);
    CTavixDoc loaded;
    ASSERT_EQ(LoadDoc(loaded, saved), 0u);
    POSITION pos = loaded.GetPage(0)->GetFirstChildPosition(nullptr);
    auto* back = dynamic_cast<CTableBD*>(loaded.GetPage(0)->GetNextChild(&pos));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetRowCount(), fitting + 1);
    const std::string last = std::to_string(fitting);
    EXPECT_EQ(RowTexts(*back, fitting), (std::vector<std::string>{last, "a" + last, "c" + last}));
    EXPECT_EQ(StoreDoc(loaded), saved);
}

TEST(DatabaseTable, AMissingFileARefusedFilterOrACopyKeepEveryCell)
{
    VodeviseScene scene;
    const CString db = scene.Sqlite("clients.sqlite", "CREATE TABLE t(Nom TEXT, Ville TEXT);"
                                                      "INSERT INTO t VALUES('Dupont', 'Paris');"
                                                      "INSERT INTO t VALUES('Martin', 'Lyon');");
    auto t = BdMade(db, "t", "", {0, 1}, 1, 0);
    ASSERT_TRUE(t);
    // Saved while the source is still there; both cases below start from these bytes.
    const Bytes saved = BdStore({t.get()});

    // A stored filter that is no clause of the source: it never runs, the
    // table keeps its cells and writes its link back unchanged.
    const CString injection = " WHERE [Nom] = \"x\"; DROP TABLE [t]";
    // The saved table ends in two bytes: the empty filter and the 0 that means all records
    // selected. They are replaced by a length byte, the filter text and the same 0. The text must
    // stay below 255 characters, as longer strings are stored with a wider length.
    Bytes forged(saved.begin(), saved.end() - 2);
    forged.push_back(BYTE(injection.GetLength()));
    forged.insert(forged.end(), injection.GetString(), injection.GetString() + injection.GetLength());
    forged.push_back(0);
    {
        // Answers the message boxes in place of a user and counts them. It must exist before the
        // load, which would otherwise wait for an answer; the second answer is a spare.
        CMessageBoxScript boxes({IDOK, IDOK});
        auto read = BdLoad(forged, 1);
        auto* refused = dynamic_cast<CTableBD*>(read[0].get());
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->GetSource());
        EXPECT_EQ(RowTexts(*refused, 2), (std::vector<std::string>{"Martin", "Lyon"}));
        // The link is written back byte for byte, the refused filter included, so loading and
        // saving does not alter the file.
        EXPECT_EQ(BdStore({refused}), forged);
        EXPECT_EQ(boxes.Count(), 1);
    }
    // Opening the same table again proves that the second statement in the filter was not
    // executed.
    auto still = BdMade(db, "t", "", {0}, 0, 0);
    ASSERT_TRUE(still) << "the table is still there";
    EXPECT_EQ(still->GetRowCount(), 2);

    // The data file gone: message 51580, the stored texts, and a copy made
    // now holds every cell.
    ASSERT_TRUE(QFile::rename(db.ToQString(), scene.dir.file("ailleurs.sqlite")));
    {
        CMessageBoxScript boxes({IDOK, IDOK, IDOK});
        auto read = BdLoad(saved, 1);
        auto* missing = dynamic_cast<CTableBD*>(read[0].get());
        ASSERT_TRUE(missing);
        EXPECT_FALSE(missing->GetSource());
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("La base de données associée au fichier est introuvable."));
        EXPECT_EQ(RowTexts(*missing, 1), (std::vector<std::string>{"Dupont", "Paris"}));
        // The original was built before the file was moved. Its clone finds no file to open, so it
        // must take its cells from the original and not from the records.
        std::unique_ptr<CDraw> copied(t->Clone());
        auto* copy = dynamic_cast<CTableBD*>(copied.get());
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->GetSource());
        // The header and two records; without a number column the two fields are the two columns.
        ASSERT_EQ(copy->GetRowCount(), 3);
        ASSERT_EQ(copy->GetColumnCount(), 2);
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(RowTexts(*copy, r), RowTexts(*t, r));
        EXPECT_EQ(Widths(*copy), Widths(*t));
    }
}

TEST(DatabaseTable, APageReadsATableWithoutItsFileAsAPlainTable)
{
    VodeviseScene scene;
    scene.WriteNumbered("page.csv", 2);
    CTavixDoc doc;
    auto* page = new CPage;
    page->SetName("Page 1");
    doc.InsertPage(-2, page);
    // A plain table beside the linked one gives the page two children, so the order of stacking
    // can be checked.
    auto front = Table(1, 2, 0, CRect(0, 0, 200000, 100000));
    auto t = BdMade(scene.Folder(), "page#csv", "Text;;", {1}, 1, 1);
    ASSERT_TRUE(t);
    // Texts and widths are taken before the page receives the table, to be compared with what is
    // loaded.
    const std::vector<std::string> header = RowTexts(*t, 0), last = RowTexts(*t, 2);
    const std::vector<int> widths = Widths(*t);
    // The linked table is placed first and yet expected second when the page is walked from the
    // back, so the object placed later lies behind it.
    document_test::Place(*page, t.release(), 1500000, 2500000);
    document_test::Place(*page, front.release(), 1000000, 1000000);
    const Bytes saved = StoreDoc(doc);
    // The file disappears between saving and loading, so the texts can come from nowhere but the
    // cells stored in the document.
    ASSERT_TRUE(QFile::remove(scene.dir.file("page.csv")));

    CMessageBoxScript boxes({IDOK, IDOK, IDOK});
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, saved), 0u);
    // One message for the one missing source, although three answers are ready.
    EXPECT_EQ(boxes.Count(), 1);
    CPage* read = loaded.GetPage(0);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetChildCount(), 2);
    // Back-most first: the table's stacking place and position are kept.
    POSITION pos = read->GetFirstChildPosition(nullptr);
    CDraw* first = read->GetNextChild(&pos);
    CDraw* second = read->GetNextChild(&pos);
    // The conversion belongs to the reading of a page. Read alone from an archive, as in the test
    // above, such a table stays a CTableBD without a source.
    auto* plain = dynamic_cast<CTableau*>(second);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(dynamic_cast<CTableBD*>(second));
    EXPECT_EQ(first->GetTableKind(), 1) << first->GetRuntimeClass()->m_lpszClassName << " "
                                        << second->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(plain->GetColumnCount(), 2);
    EXPECT_EQ(RowTexts(*plain, 0), header);
    EXPECT_EQ(RowTexts(*plain, 2), last);
    EXPECT_EQ(Widths(*plain), widths);
    POINT at{};
    // The offset belongs to the page and not to the table, so the plain table must have been put
    // exactly where the linked one was.
    read->GetDirectChildOffset(&at, second);
    EXPECT_EQ(CPoint(at), CPoint(1500000, 2500000));
}
