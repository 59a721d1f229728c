// Tables: bands and layout, lookups, the archive and the copy, and the
// cells' merge links.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CException.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/tables/TableFixtures.h"
#include "tests/document/DocumentFiles.h"
#include "tests/document/DocumentFixtures.h"
#include "text/CNewBlock.h"

#include <QFile>
#include <QImage>
#include <set>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using document_test::LoadDoc;
using document_test::StoreDoc;
using pavo_test::Bytes;
using namespace table_test;

namespace {

// The least significant byte comes first, as in the archive: 50000, or 0xC350, gives 50 C3 00 00.
Bytes Dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The size is compared first, because stepping back further than the start of the bytes would be
// undefined.
bool EndsWith(const Bytes& bytes, const Bytes& tail)
{
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size()));
}

} // namespace

// The spacing is taken off before the cells share the width, then each band gets half a gap on its
// inner sides. For 300000 in three columns with 20000 between them, a cell is (300000 - 40000) / 3
// = 86667, an outer band 86667 + 10000 = 96667 and the middle one 86667 + 20000 = 106667. A lone
// row still counts half a gap: 100000 + 10000 = 110000.
TEST(TableGeometry, BandsFollowTheSpacing)
{
    struct Case {
        const char* name;
        int rows, columns, spacing;
        CRect rect;
        std::vector<int> heights, widths;
    } cases[] = {
        {"2 x 3, no spacing", 2, 3, 0, CRect(0, 0, 300000, 200000), {100000, 100000}, {100000, 100000, 100000}},
        {"2 x 3, spacing 20000", 2, 3, 20000, CRect(0, 0, 300000, 200000), {100000, 100000}, {96667, 106667, 96667}},
        {"one row", 1, 2, 20000, CRect(0, 0, 220000, 100000), {110000}, {110000, 110000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Table(c.rows, c.columns, c.spacing, c.rect);
        EXPECT_EQ(Heights(*t), c.heights);
        EXPECT_EQ(Widths(*t), c.widths);
        // The present spacing again changes no size and puts every cell at its band.
        const CRect before = CellRect(*t, c.rows - 1, c.columns - 1);
        t->SetCellSpacing(c.spacing);
        EXPECT_EQ(Heights(*t), c.heights);
        EXPECT_EQ(Widths(*t), c.widths);
        EXPECT_EQ(CellRect(*t, c.rows - 1, c.columns - 1), before);
    }
    auto t = Table(2, 3, 20000, CRect(0, 0, 300000, 200000));
    // Column 2 starts after the bands of 96667 and 106667, and its cell half a gap further, at
    // 213334. Adding 86667 gives 300001: rounding puts the right edge one unit past the table's
    // 300000.
    EXPECT_EQ(CellRect(*t, 1, 2), CRect(106667 + 96667 + 10000, 110000, 106667 + 96667 + 10000 + 86667, 200000));
}

TEST(TableGeometry, FittingGivenSizes)
{
    auto t = Table(3, 2, 2000, CRect(0, 0, 200000, 300000));
    t->FitColumnWidth(1, 5000, FALSE);
    EXPECT_EQ(t->GetColumnWidth(1), 12000); // below 10000: spacing + 10000
    auto u = Table(3, 2, 4000, CRect(0, 0, 200000, 300000));
    // Row -1 stands for all the rows. The middle band gets the 80000 asked for; the outer ones
    // have half a gap less, 80000 - 2000 = 78000, so that the three cells come out equally high.
    u->FitRowHeight(-1, 80000, FALSE);
    EXPECT_EQ(Heights(*u), (std::vector<int>{78000, 80000, 78000}));
    // Setting the same spacing again lays the cells out in the new bands; the height without its
    // gap is 76000 for an outer row as well.
    u->SetCellSpacing(4000);
    EXPECT_EQ(CellRect(*u, 1, 0).Height(), 80000 - 4000);
}

TEST(TableGeometry, ScalingGrowsContentKeepsGapsAndRotationChangesNothing)
{
    auto t = Table(2, 3, 20000, CRect(0, 0, 300000, 200000));
    const CRect before = CellRect(*t, 0, 1);
    // A rotation is accepted as an operation but must leave the cells where they are.
    t->Transform(COperation(kTransformRotate, 0.5, 0, 0), TRUE, TRUE, TRUE);
    EXPECT_EQ(CellRect(*t, 0, 1), before);
    // The second argument scales the width and the last one the height, so this doubles the width
    // alone.
    t->Transform(COperation(kTransformScale, 2.0, 0, 0, 1.0), TRUE, TRUE, TRUE);
    CRect bounds;
    t->GetBoundRect(&bounds, FALSE);
    EXPECT_NEAR(bounds.Width(), 600000, 3);
    // The gap between columns stays the spacing.
    // The gaps between columns stay the spacing (within the cells' own rounding).
    EXPECT_NEAR(CellRect(*t, 0, 1).left - CellRect(*t, 0, 0).right, 20000, 1);
    EXPECT_NEAR(CellRect(*t, 0, 2).left - CellRect(*t, 0, 1).right, 20000, 1);
    // The two gaps of 20000 do not grow, so the cells must take up the whole increase: 560000 /
    // 260000, about 2.15 instead of 2. A cell of 86667 becomes about 186667.
    const double k = (600000.0 - 40000) / (300000 - 40000);
    EXPECT_NEAR(CellRect(*t, 0, 1).Width(), before.Width() * k, 2);
}

TEST(TableGeometry, LookupsByPointAndNeighbours)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    // Neither start value is a possible column or row, so a lookup that left them alone would
    // show.
    int row = -2, column = -2;
    EXPECT_TRUE(t->CellFromPoint(100000, 50000, row, column));
    EXPECT_EQ(column, 0); // a boundary belongs to the band before it
    EXPECT_FALSE(t->CellFromPoint(-5, 50000, row, column));
    // With no offset, (150000, 150000) falls in the middle of the second row and the second
    // column.
    EXPECT_EQ(t->CellAtPoint(150000, 150000, 0, 0, row, column), t->FindCell(1, 1));
    // Direction 0 goes on to the next row after the last column, and gives null after the table's
    // last cell. Direction 3 gives null from the first cell.
    EXPECT_EQ(t->GetNeighbourCell(t->FindCell(0, 2), 0), t->FindCell(1, 0));
    EXPECT_EQ(t->GetNeighbourCell(t->FindCell(1, 2), 0), nullptr);
    EXPECT_EQ(t->GetNeighbourCell(t->FindCell(0, 0), 3), nullptr);
    // A cell followed by merged-away cells: the walk skips them.
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(0, 1));
    EXPECT_EQ(t->FindCell(0, 0)->GetNextCell(0), t->FindCell(0, 2));
    auto v = Table(3, 1, 10000, CRect(0, 0, 100000, 300000));
    v->FitRowHeight(1, 20000, FALSE);
    EXPECT_FALSE(v->IsRowVisible(1)); // exactly twice the spacing
    v->FitRowHeight(1, 20001, FALSE);
    EXPECT_TRUE(v->IsRowVisible(1));
    // The rows are 0 to 2; an index past the last one answers FALSE.
    EXPECT_FALSE(v->IsRowVisible(3));
}

TEST(TableArchive, BandsAndMergesAfterTheComposite)
{
    auto t = Table(2, 2, 0, CRect(0, 0, 200000, 100000));
    const Bytes plain = StoreObject(t.get());
    // The table's own record comes last: the two counts, two zeros here, the row heights, the
    // column widths, and a single 0 byte when no cell is merged.
    EXPECT_TRUE(EndsWith(plain, Cat({Dword(2), Dword(2), Dword(0), Dword(0), Dword(50000), Dword(50000), Dword(100000),
                                     Dword(100000), Bytes{0}})));

    t->FindCell(0, 0)->AddMergedCell(t->FindCell(0, 1));
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(1, 0));
    const Bytes merged = StoreObject(t.get());
    // The marker 1 opens a master, followed by its row and column. A 2 goes before each cell
    // merged into it, again row then column. The first 0 closes that master and the second closes
    // the list, 29 bytes in all.
    const Bytes list = Cat({Bytes{1}, Dword(0), Dword(0), Bytes{2}, Dword(0), Dword(1), Bytes{2}, Dword(1), Dword(0),
                            Bytes{0}, Bytes{0}});
    ASSERT_TRUE(EndsWith(merged, list));
    auto back = LoadObject(merged);
    auto* table = dynamic_cast<CTableau*>(back.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->FindCell(0, 0)->MergedCells().size(), 2u);
    EXPECT_EQ(table->FindCell(0, 1)->GetMaster(), table->FindCell(0, 0));
    // A cell merged into another one has lock level 2; a released cell goes back to 0.
    EXPECT_EQ(table->FindCell(1, 0)->GetLockLevel(), 2);
    // Storing the loaded table again must give the same bytes, which also checks what the lookups
    // above do not ask about.
    EXPECT_EQ(StoreObject(table), merged);

    // Damaged records are refused.
    const size_t at = merged.size() - list.size();
    // An entry overwrites a few bytes in a fresh copy of the record and keeps its length. The last
    // one goes back over the eight numbers before the list to make the first count 3, while the
    // archive still holds four cells.
    struct Damage {
        const char* name;
        size_t offset;
        Bytes bytes;
    } damages[] = {
        {"unknown marker", at, {3}},
        {"merged cell outside", at + 14, Dword(7)},
        {"own master", at + 10, Cat({Dword(0), Dword(0)})},
        {"merged twice", at + 19, Cat({Dword(0), Dword(1)})},
        {"rows and columns against the cells", at - 4 * 8, Dword(3)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        Bytes bad = merged;
        std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + std::ptrdiff_t(d.offset));
        // A refused record gives a null object, not a partly filled table.
        EXPECT_EQ(LoadObject(bad), nullptr);
    }
}

TEST(TableArchive, TheCopysMergesJoinItsOwnCellsAndItsTextsAreItsOwn)
{
    auto t = Table(2, 2, 0, CRect(0, 0, 200000, 100000));
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(1, 0));
    t->FindCell(1, 1)->SetText("source");
    std::unique_ptr<CTableau> copy(static_cast<CTableau*>(t->Clone()));
    // The links are compared inside the copy: a master pointer still leading to the source table
    // would dangle once that table is deleted.
    EXPECT_EQ(copy->FindCell(1, 0)->GetMaster(), copy->FindCell(0, 0));
    EXPECT_NE(copy->FindCell(0, 0), t->FindCell(0, 0));
    copy->FindCell(1, 1)->SetText("copie");
    // The block's text includes its closing end mark, hence the "\r" after the word.
    EXPECT_STREQ(t->FindCell(1, 1)->GetBlock()->GetText(), "source\r");
    EXPECT_EQ(Widths(*copy), Widths(*t));
}

TEST(TableCell, MergeLinksHandOverAndRelease)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    CCell* a = t->FindCell(0, 0);
    CCell* b = t->FindCell(0, 1);
    // b is made a master first, so that merging b into a has a link to hand over.
    b->AddMergedCell(t->FindCell(0, 2));
    a->AddMergedCell(b); // b's cells go to a
    EXPECT_TRUE(b->MergedCells().empty());
    EXPECT_EQ(t->FindCell(0, 2)->GetMaster(), a);
    EXPECT_EQ(a->MergedCells().size(), 2u);
    for (int c : {0, 1, 2})
        a->AddMergedCell(t->FindCell(1, c));
    EXPECT_EQ(a->GetLastMergedCell(), t->FindCell(1, 2));
    EXPECT_EQ(t->FindCell(1, 1)->GetLockLevel(), 2);
    // A master is not in its own list, so asking to remove it changes nothing and returns FALSE.
    EXPECT_FALSE(a->RemoveMergedCell(t->FindCell(0, 0)));
    // Removing one cell frees that cell; the others stay merged until the null call below.
    EXPECT_TRUE(a->RemoveMergedCell(t->FindCell(1, 1)));
    EXPECT_EQ(t->FindCell(1, 1)->GetLockLevel(), 0);
    // Null releases all the remaining cells. The call still returns FALSE, so the result does not
    // tell whether anything was released.
    EXPECT_FALSE(a->RemoveMergedCell(nullptr));
    EXPECT_TRUE(a->MergedCells().empty());
    EXPECT_EQ(a->GetLastMergedCell(), nullptr);
    EXPECT_FALSE(t->FindCell(0, 2)->IsMergedAway());
}

TEST(TableCell, AReadOnlyCellStoresZeroAndTakesNoTyping)
{
    auto t = Table(1, 1, 0, CRect(0, 0, 100000, 100000));
    CCell* cell = t->FindCell(0, 0);
    // Not editable still means a text cell, but IsTextRect then answers 2, and the stored cell
    // ends in three zeros.
    cell->SetEditable(0);
    EXPECT_EQ(cell->IsTextRect(), 2);
    EXPECT_TRUE(EndsWith(StoreObject(cell), Cat({Dword(0), Dword(0), Dword(0)})));
    // The request to edit is ignored, and the state stays 0.
    cell->SetEditState(1);
    EXPECT_EQ(cell->GetEditState(), 0);
    // Border handles: 2 pixels from the bottom border but inside the 20-pixel end zone.
    const double zoom = 1.0;
    const int pixel = DeviceToDoc(1, zoom);
    EXPECT_EQ(cell->HitTestHandle(10 * pixel, 100000 - 2 * pixel, zoom, 3), 19);
    // The same border in the middle of its length is far from both end zones, so the handle is 13
    // instead of 19.
    EXPECT_EQ(cell->HitTestHandle(50000, 100000 - 2 * pixel, zoom, 3), 13);
    EXPECT_EQ(t->m_nSelRow, 1);
}

TEST(TableArchive, ADocumentWithATableSavesAndReopensTheSame)
{
    document_test::NoPrinterApp scene;
    scene.app.m_defaults.m_saveThumbnail = 0;
    scene.app.m_fontList.Add("Liberation Sans", 0); // the cells' face is installed
    CTavixDoc doc;
    auto* page = new CPage;
    page->SetName("Page 1");
    doc.InsertPage(-2, page);
    auto table = Table(3, 2, 20000, CRect(0, 0, 400000, 300000));
    table->FindCell(0, 0)->AddMergedCell(table->FindCell(1, 0));
    table->FindCell(2, 1)->SetText("Total");
    // The page takes the table over, so the unique_ptr has to let go of it or it would be deleted
    // twice.
    CTableau* placed = table.release();
    const POINT at{1000000, 1000000};
    // The offsets are put in place before the object is inserted at the same point, and the parent
    // is set last.
    page->AddOffsetsHead(&at);
    page->InsertObject(at.x, at.y, placed, FALSE);
    placed->SetParent(page);
    const Bytes saved = StoreDoc(doc);
    // The document fuzz target's table seed comes from here.
    if (const char* seed = std::getenv("PAVO_WRITE_TABLE_SEED")) {
        // This runs when the variable names a file; an ordinary run writes nothing. If the file
        // cannot be opened, the test stops here.
        QFile out(QString::fromUtf8(seed));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(saved.data()), qint64(saved.size()));
    }
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, saved), 0u);
    // A load without an error could still lose a field; saving again and comparing the bytes shows
    // it.
    EXPECT_EQ(StoreDoc(loaded), saved);
}

TEST(TableCell, TheMenuFollowsTheMergesAndTheKindOfTable)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    // The commands are gathered in a set, so their order in the menu does not matter to the
    // checks. A fresh ZqMenu for every call keeps one cell's commands out of the next one's.
    auto ids = [](CCell* cell) {
        ZqMenu menu;
        cell->BuildContextMenu(menu);
        std::set<UINT> found;
        for (const ZqMenu::Item& item : menu.Items())
            found.insert(item.nID);
        return found;
    };
    std::set<UINT> plain = ids(t->FindCell(0, 0));
    // This cell covers no other yet, so there are no divisions to restore.
    EXPECT_FALSE(plain.count(ID_RESTORE_DIVISIONS));
    EXPECT_TRUE(plain.count(ID_BORDER_AND_FILL));
    EXPECT_TRUE(plain.count(ID_INSERT_ROW_BEFORE) && plain.count(ID_DELETE_ROW) && plain.count(ID_SORT_AZ));
    // A master of one row: its row's height instead of the border.
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(0, 1));
    std::set<UINT> oneRow = ids(t->FindCell(0, 0));
    EXPECT_TRUE(oneRow.count(ID_RESTORE_DIVISIONS));
    EXPECT_TRUE(oneRow.count(ID_ROW_HEIGHT));
    EXPECT_FALSE(oneRow.count(ID_BORDER_AND_FILL));
}

TEST(TableCell, MergedAwayCellsPaintNothingAndFillsAlternateByRow)
{
    auto t = Table(4, 1, 0, CRect(0, 0, 100000, 400000));
    CSettings style;
    style.m_fillKind = kFillSolid;
    style.m_fillStyle = 1;
    style.m_fillColor = RGB(200, 0, 0);
    style.m_secondColor = RGB(0, 0, 200);
    // The settings are applied group by group, and the three groups together carry the fill's
    // kind, style and colours to the cell.
    for (int r = 0; r < 4; ++r)
        for (int group : {14, 8, 9})
            t->FindCell(r, 0)->ApplySettings(style, group, FALSE);
    // The link is set directly, without a merge through the table, so cell (1, 0) keeps its
    // one-row rectangle and cannot cover row 2.
    t->FindCell(2, 0)->SetMaster(t->FindCell(1, 0), 1);
    QImage image(100, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const double zoom = 1.0; // 1000 units a pixel
    for (int r = 0; r < 4; ++r)
        t->FindCell(r, 0)->Draw(0, 0, &dc, zoom, 0, 0, CRect(0, 0, 1000000, 1000000), 1, 0, 0);
    // The pixel is taken at the middle of the row's 100 pixels, away from the borders; the mask
    // drops the alpha byte.
    auto at = [&](int row) { return image.pixel(50, row * 100 + 50) & 0xFFFFFF; };
    // RGB(200, 0, 0) reads as C80000 in the image. Even rows take the first colour and odd rows
    // the second, so row 2 would be red if it were painted.
    EXPECT_EQ(at(0), 0xC80000u);
    EXPECT_EQ(at(1), 0x0000C8u);
    EXPECT_EQ(at(2), 0xFFFFFFu); // merged away: nothing
    EXPECT_EQ(at(3), 0x0000C8u);
}

TEST(TableGeometry, RemovingOneScalingKeepsTheOther)
{
    auto t = Table(2, 2, 10000, CRect(0, 0, 200000, 100000));
    // The first scaling changes the widths and the second the heights, so removing one of them can
    // be told from removing the other.
    t->Transform(COperation(kTransformScale, 2.0, 0, 0, 1.0), TRUE, TRUE, TRUE);
    const std::vector<int> widened = Widths(*t);
    const std::vector<int> before = Heights(*t);
    t->Transform(COperation(kTransformScale, 1.0, 0, 0, 1.5), TRUE, TRUE, TRUE);
    // Without this check the test would also pass if the second scaling had done nothing.
    EXPECT_NE(Heights(*t), before);
    t->RemoveTransformAt(0); // the latest: the heights
    for (int c = 0; c < 2; ++c)
        EXPECT_NEAR(t->GetColumnWidth(c), widened[size_t(c)], 2);
    // The heights must be back at their values from before the second scaling, within the rounding
    // of two conversions.
    for (int r = 0; r < 2; ++r)
        EXPECT_NEAR(t->GetRowHeight(r), before[size_t(r)], 2);
}

TEST(TableCell, ACalendarsCellsHaveNoRowColumnOrSortMenus)
{
    // The kind is all that sets this table apart from a plain CTableau, so the missing commands
    // follow from GetTableKind alone.
    struct Calendar : CTableau {
        Calendar() : CTableau(1, 2, 0) {}
        int GetTableKind() override { return 3; }
    } calendar;
    calendar.InitGrid(CRect(0, 0, 200000, 100000), 0, 0x0200FFFF, TestFont(), 0, 0, 0);
    ZqMenu menu;
    calendar.FindCell(0, 0)->BuildContextMenu(menu);
    std::set<UINT> ids;
    for (const ZqMenu::Item& item : menu.Items())
        ids.insert(item.nID);
    for (UINT id : {ID_INSERT_ROW_BEFORE, ID_INSERT_COLUMN_AFTER, ID_DELETE_ROW, ID_DELETE_COLUMN, ID_SORT_AZ})
        EXPECT_FALSE(ids.count(id)) << id;
    // The border command remains, which shows that the menu was built and is not simply empty.
    EXPECT_TRUE(ids.count(ID_BORDER_AND_FILL));
}

TEST(TableCell, TheGuideAndTheSelectionShowOnScreenOnly)
{
    auto t = Table(1, 1, 0, CRect(0, 0, 10000000, 5000000));
    CCell* cell = t->FindCell(0, 0);
    // 10 cm at 400 pixels: the cell's device rectangle is (0, 0)-(400, 200).
    const double zoom = 0.04;
    // The same drawing goes either to a window's overlay or to an image marked as printing. Both
    // are 20 pixels larger than the cell, so its bottom border at y = 200 lies inside the picture.
    auto paint = [&](bool window) {
        CWindowOverlay overlay(QSize(420, 220));
        QImage bitmap(QSize(420, 220), QImage::Format_RGB32);
        CDC dc;
        if (window) {
            overlay.Image().fill(Qt::white);
            dc.AttachOverlay(&overlay, true);
        } else {
            bitmap.fill(Qt::white);
            dc.AttachImage(&bitmap);
            dc.m_bPrinting = TRUE;
        }
        cell->Draw(0, 0, &dc, zoom, 0, 0, CRect(0, 0, 20000000, 20000000), 1, 0, 0);
        // The context is released before the pixels are read or copied.
        dc.DeleteDC();
        return window ? overlay.Image().copy() : bitmap;
    };
    EXPECT_EQ(paint(true).pixel(200, 200) & 0xFFFFFF, 0xC4C4C4u);  // the grey guide
    EXPECT_EQ(paint(false).pixel(200, 200) & 0xFFFFFF, 0xFFFFFFu); // never printed
    // Selecting changes nothing in the text or the fill, so the differences below come from the
    // selection's own drawing.
    cell->SetSelected(1);
    const QImage selected = paint(true);
    EXPECT_EQ(selected.pixel(200, 100) & 0xFFFFFF, 0x000000u); // inverted inside
    EXPECT_EQ(selected.pixel(200, 200) & 0xFFFFFF, 0x000000u); // the guide turns black
}

TEST(TableCell, AMirroredPrintIsThePlainPrintTurnedOver)
{
    auto t = Table(1, 1, 0, CRect(0, 0, 10000000, 5000000));
    CCell* cell = t->FindCell(0, 0);
    cell->SetText("Miroir 42");
    // The two prints differ in the mirror mode alone, so whatever differs between the pages beyond
    // the reversal comes from that mode.
    auto print = [&](int mirror) {
        QImage page(QSize(400, 200), QImage::Format_RGB32);
        page.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&page);
        dc.m_bPrinting = TRUE;
        dc.SetMirrorMode(mirror);
        cell->Draw(0, 0, &dc, 0.04, 0, 0, CRect(0, 0, 20000000, 20000000), 1, 0, 0);
        dc.DeleteDC();
        return page;
    };
    const QImage plain = print(0), mirrored = print(1);
    // Qt turns the plain page over from left to right and leaves the vertical direction alone.
    const QImage turned = plain.mirrored(true, false);
    int ink = 0, differing = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            ink += qGray(plain.pixel(x, y)) < 128;
            // Glyph edges are smoothed differently when drawn in reverse, so a pixel counts as
            // different from a gap of 97 grey levels out of 255.
            differing += std::abs(qGray(turned.pixel(x, y)) - qGray(mirrored.pixel(x, y))) > 96;
        }
    // More than 50 dark pixels also give the limit below a meaning: with 500 of them, at most 49
    // may differ.
    ASSERT_GT(ink, 50); // the text was printed
    EXPECT_LT(differing, ink / 10);
}

TEST(TableGeometry, MeasuredFitsFollowTheTexts)
{
    auto t = Table(2, 2, 2000, CRect(0, 0, 200000, 200000));
    t->FindCell(0, 1)->SetText("Une\rdeux\rtrois");
    CNewBlock* story = t->FindCell(0, 1)->GetBlock();
    // The text has to be laid out before its height can be read.
    story->ReflowAll();
    const int text = story->GetParagraphHeight(0);
    ASSERT_GT(text, 0);
    // A size of -1 asks for the height the texts need: both margins, the text plus 1 percent, and
    // 1000 more. With a margin of 1000 and a text of 30000 that is 2000 + 30300 + 1000 = 33300.
    t->FitRowHeight(0, -1, FALSE);
    EXPECT_EQ(t->GetRowHeight(0), 2 * t->FindCell(0, 1)->GetMargin() + int(1.01 * text) + 1000);
    t->FindCell(1, 0)->SetText("un texte assez long");
    t->FindCell(1, 0)->GetBlock()->ReflowAll();
    const int oneLine = t->FindCell(1, 0)->GetBlock()->GetTextWidth(TRUE);
    // The -2 fits the column to its text on one line, with a tenth added. The result cannot go
    // below the spacing plus 10000, here 12000.
    t->FitColumnWidth(0, -2, FALSE);
    EXPECT_EQ(t->GetColumnWidth(0), std::max(2 * t->FindCell(1, 0)->GetMargin() + int(1.1 * oneLine) + 1000, 12000));
}

TEST(TableSelection, KindsOfRowAndColumnSelectionsAndThePickedBoundary)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    // All the cells are cleared first, so no case inherits the selection of the one before it.
    auto select = [&](std::initializer_list<std::pair<int, int>> cells) {
        for (POSITION pos = t->GetFirstChildPosition(nullptr); pos;)
            t->GetNextChild(&pos)->SetSelected(0);
        for (auto [r, c] : cells)
            t->FindCell(r, c)->SetSelected(1);
    };
    // A kind of 2 means a whole row or column, 1 a part of a single one, and 0 neither. Row 0
    // reaches across three columns, so its column kind is 0; one cell is a part of both. The last
    // two flags ask whether the selection touches all the rows and all the columns.
    struct Case {
        const char* name;
        std::initializer_list<std::pair<int, int>> cells;
        int rowKind, columnKind;
        BOOL allRows, allColumns;
    } cases[] = {
        {"nothing", {}, 0, 0, FALSE, FALSE},
        {"row 0", {{0, 0}, {0, 1}, {0, 2}}, 2, 0, FALSE, TRUE},
        {"part of row 0", {{0, 1}, {0, 2}}, 1, 0, FALSE, FALSE},
        {"column 0", {{0, 0}, {1, 0}}, 0, 2, TRUE, FALSE},
        {"one cell", {{1, 1}}, 1, 1, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.cells);
        EXPECT_EQ(t->GetRowSelectionKind(), c.rowKind);
        EXPECT_EQ(t->GetColumnSelectionKind(), c.columnKind);
        EXPECT_EQ(t->AllRowsHaveSelection(), c.allRows);
        EXPECT_EQ(t->AllColumnsHaveSelection(), c.allColumns);
    }
    int row = -1, column = -1;
    // By rows (0, 2) would come before (1, 0), yet here (1, 0) is the first cell and (0, 2) the
    // last.
    select({{1, 0}, {0, 2}});
    EXPECT_EQ(t->GetFirstSelectedCell(row, column), t->FindCell(1, 0));
    EXPECT_EQ(t->GetLastSelectedCell(row, column), t->FindCell(0, 2));

    t->SetSelection(1, 1);
    int position = 0, lower = 0, upper = 0;
    // The three results are the line's position and the limits set by its neighbours: the line at
    // 100000 lies between those at 0 and 200000. The bottom edge has a neighbour on one side only,
    // so its upper limit is a very large number.
    t->GetBoundaryRange(position, lower, upper);
    EXPECT_EQ(t->GetSelectedLine(), 1);
    EXPECT_EQ(std::vector<int>({position, lower, upper}), std::vector<int>({100000, 0, 200000}));
    t->SetSelection(0, 2); // the bottom edge: no band after it
    t->GetBoundaryRange(position, lower, upper);
    EXPECT_EQ(std::vector<int>({position, lower, upper}), std::vector<int>({200000, 100000, 1000000000}));
}

TEST(TableSelection, BlocksCountOnceAndRangesTakeWholeBlocks)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(0, 1));
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(1, 0));
    t->FindCell(0, 0)->AddMergedCell(t->FindCell(1, 1));
    // In row 0 the block counts as one cell, and (0, 2) is the other.
    EXPECT_EQ(t->CountCellsInRow(0), 2);
    EXPECT_EQ(t->CountCellsInRow(1), 2); // (1, 0) and (1, 1) belong to a block whose master is in column 0
    EXPECT_EQ(t->CountCellsInColumn(-1), 2);
    std::vector<CCell*> cells;
    // The height 150000 falls in row 1, where the block is represented by its master from row 0.
    t->CollectRowCellsAt(150000, cells);
    EXPECT_EQ(cells, (std::vector<CCell*>{t->FindCell(0, 0), t->FindCell(1, 2)}));
    // The range names the master alone, and the block's three merged cells are selected with it.
    t->SelectRange(t->FindCell(0, 0), t->FindCell(0, 0));
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        EXPECT_TRUE(t->FindCell(r, c)->IsSelected()) << r << c;
    EXPECT_FALSE(t->FindCell(0, 2)->IsSelected());
    t->FindCell(2 - 1, 2)->SetVerticalJustification(2);
    // One cell now differs from the rest, so there is no common value and -1 is returned.
    EXPECT_EQ(t->GetCommonVerticalJustification(), -1);
    t->SetAllCellMargins(50000);
    EXPECT_EQ(t->GetCommonCellMargin(), 50000);
}

TEST(TableSelection, WhatCanBeMergedAndMergesUndone)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    auto select = [&](std::initializer_list<std::pair<int, int>> cells) {
        for (POSITION pos = t->GetFirstChildPosition(nullptr); pos;)
            t->GetNextChild(&pos)->SetSelected(0);
        for (auto [r, c] : cells)
            t->FindCell(r, c)->SetSelected(1);
    };
    select({{0, 0}});
    EXPECT_FALSE(t->CanMergeSelection());
    // Two cells that touch at a corner are refused, although the rectangle around them is the same
    // as in the next two cases.
    select({{0, 0}, {1, 1}});
    EXPECT_FALSE(t->CanMergeSelection());
    select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    EXPECT_TRUE(t->CanMergeSelection());
    select({{0, 0}, {0, 1}, {1, 0}}); // (1, 1) inside the block is not asked
    EXPECT_TRUE(t->CanMergeSelection());

    // (0, 1) already covering (1, 1): merged into (0, 0), (0, 0) covers both.
    std::vector<CCell*> pair{t->FindCell(0, 1), t->FindCell(1, 1)};
    // The first cell in the list becomes the master and grows over the others.
    t->MergeCells(pair);
    std::vector<CCell*> cells{t->FindCell(0, 0), t->FindCell(0, 1)};
    t->MergeCells(cells);
    EXPECT_EQ(t->FindCell(1, 1)->GetMaster(), t->FindCell(0, 0));
    EXPECT_EQ(CellRect(*t, 0, 0), CRect(0, 0, 200000, 200000)); // over (0, 1) already two rows high

    // "Restaurer les divisions": its own column's width again, the cells shown.
    t->LayoutCell(t->FindCell(0, 0));
    EXPECT_EQ(CellRect(*t, 0, 0), CRect(0, 0, 100000, 100000));
    EXPECT_FALSE(t->FindCell(0, 1)->IsMergedAway());

    // Undoing a merge from its record.
    std::vector<CCell*> both{t->FindCell(0, 0), t->FindCell(0, 1), t->FindCell(0, 2)};
    t->MergeCells(both);
    // The record gives each cell with a second pointer, null for all three here, then the master's
    // width and height from before the merge. The freed cells come back selected.
    t->Unmerge({t->FindCell(0, 0), nullptr, t->FindCell(0, 1), nullptr, t->FindCell(0, 2), nullptr}, 100000, 100000);
    EXPECT_TRUE(t->FindCell(0, 0)->MergedCells().empty());
    EXPECT_TRUE(t->FindCell(0, 1)->IsSelected());
    EXPECT_EQ(CellRect(*t, 0, 0).Width(), 100000);
}

TEST(TableSelection, MovesLandOnABandUnlessTheyCutABlock)
{
    auto t = Table(2, 3, 0, CRect(0, 0, 300000, 200000));
    t->FindCell(0, 0)->SetSelected(1);
    int start = -1, target = -1;
    // Both distances differ from 0, so the move is refused.
    EXPECT_FALSE(t->GetMoveTarget(50000, 50000, start, target)); // not along one axis
    // The move starts at column 0 and goes one and a half bands to the right.
    EXPECT_TRUE(t->GetMoveTarget(150000, 0, start, target));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(target, 2);
    t->FindCell(1, 1)->AddMergedCell(t->FindCell(1, 2));
    EXPECT_FALSE(t->GetMoveTarget(50000, 0, start, target)); // column 1 would be cut from column 2
}

TEST(TableSelection, SplittingOffABlocksLastRow)
{
    auto t = Table(2, 2, 0, CRect(0, 0, 200000, 200000));
    std::vector<CCell*> all{t->FindCell(0, 0), t->FindCell(0, 1), t->FindCell(1, 0), t->FindCell(1, 1)};
    t->MergeCells(all);
    // The block loses row 1: (0, 0) keeps (0, 1), and the two cells split off form a block of
    // their own.
    t->SplitOffLastMergedRow(t->FindCell(0, 0));
    EXPECT_EQ(t->FindCell(0, 0)->MergedCells(), std::vector<CCell*>{t->FindCell(0, 1)});
    // The new block's master is its last cell, (1, 1), and not the first one.
    EXPECT_EQ(t->FindCell(1, 0)->GetMaster(), t->FindCell(1, 1));
    EXPECT_EQ(CellRect(*t, 0, 0).Height(), 100000);
}
// The smallest table, with one cell and no gap between bands, must store, load and store again to
// the same bytes.
TEST(TableArchive, ProbeOneByOne)
{
    auto t = Table(1, 1, 0, CRect(0, 0, 200000, 100000));
    const Bytes a = StoreObject(t.get());
    auto back = LoadObject(a);
    // A refused load stops the test here, before the object's class name is read for the message
    // below.
    ASSERT_NE(back, nullptr);
    auto* table = dynamic_cast<CTableau*>(back.get());
    ASSERT_NE(table, nullptr) << back->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(table->GetRowCount(), 1);
    EXPECT_EQ(StoreObject(table), a);
}
