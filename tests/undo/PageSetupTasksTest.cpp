// The page setup tasks: page format, rotation, one card and label grid,
// each given back exactly by undo; the format of every page in one step.
#include "document/CPaperSizeTable.h"
#include "tests/undo/UndoHarness.h"
#include "document/CGuideLine.h"
#include "undo/CBackgroundRotationTask.h"
#include "undo/CChangePavonelPaperTask.h"
#include "undo/CChangeGridTask.h"
#include "undo/CShowOneCardTask.h"
#include "undo/CUpdatePageSizeTask.h"

#include <gtest/gtest.h>
#include <memory>

namespace undo_test {
namespace {

// The last index of the paper table, used for a format whose width and height are given directly.
constexpr int kCustom = CPaperSizeTable::kCount - 1;

// Four labels of a quarter of the sheet each.
void QuarterLabels(CPage* pPage)
{
    // The size is copied first, so all four lengths come from the same sheet. Label size and
    // spacing are equal, so the labels touch: an A4 sheet of 21000000 by 29700000 gives four
    // labels of 10500000 by 14850000.
    const CSize sheet = pPage->m_pageSize;
    pPage->ApplyGrid(sheet.cx / 2, sheet.cy / 2, sheet.cx / 2, sheet.cy / 2, 0, 0, 0, 0, 2, 2,
                     -1, 2);
}

CTask* CustomFormat(UndoHarness& h, int bAllPages, int width, int height)
{
    // The margins all differ, and the first is the top margin, which a later test reads back as
    // 500000.
    return new CUpdatePageSizeTask(&h.m_doc, bAllPages,
                                   PageSetup{CSize(width, height), 0, kCustom, 1, 500000, 600000, 700000, 800000},
                                   0);
}

// A row without a set-up function runs on the harness pages as they are. The others first prepare
// what the task has to preserve, such as a label grid, or show another page.
const RoundTripRow kRows[] = {
    {"RotationByAQuarter", nullptr,
     [](UndoHarness& h) -> CTask* { return new CBackgroundRotationTask(&h.m_doc, 90); }},
    {"RotationByAHalf", nullptr,
     [](UndoHarness& h) -> CTask* { return new CBackgroundRotationTask(&h.m_doc, 180); }},
    {"RotationByThreeQuartersOnPage2", [](UndoHarness& h) { h.Show(2); },
     [](UndoHarness& h) -> CTask* { return new CBackgroundRotationTask(&h.m_doc, 270); }},
    {"OneCardShown", [](UndoHarness& h) { QuarterLabels(h.Page(1)); },
     [](UndoHarness& h) -> CTask* { return new CShowOneCardTask(&h.m_doc, 1); }},
    {"GridWithAFold", [](UndoHarness& h) { h.AddBox(1, 30000000, 30000000); },
     [](UndoHarness& h) -> CTask* {
         return new CChangeGridTask(&h.m_doc, 5000000, 6000000, 4000000, 5000000, 100000, 200000,
                                    -1, 1, -1, 2, 3, 4, 0);
     }},
    {"CustomFormatOfTheCurrentPage", [](UndoHarness& h) { QuarterLabels(h.Page(1)); },
     [](UndoHarness& h) { return CustomFormat(h, 0, 15000000, 10000000); }},
    {"ListedFormatOfEveryPage", nullptr,
     [](UndoHarness& h) -> CTask* {
         // This setup has 2 as its paper index, in the place where CustomFormat gives kCustom.
         return new CUpdatePageSizeTask(&h.m_doc, 1, PageSetup{CSize(42000000, 29700000), 1, 2, 0, 1, 2, 3, 4}, 1);
     }},
};

// The empty subclass gives these rows a suite name of their own.
class PageSetupRoundTrip : public TaskRoundTrip {};

TEST_P(PageSetupRoundTrip, ChangesThePageAndUndoAndRedoGiveBothStatesBack)
{
    const RoundTripRow& row = GetParam();
    if (row.setUp)
        row.setUp(*this);
    // Taken after the set-up, so the comparison below measures the task alone.
    const Snapshot before = Snap();
    // ExpectRoundTrip gives the state after the task. It must differ from the state before, since
    // a task that did nothing would pass undo and redo trivially.
    EXPECT_NE(ExpectRoundTrip([&] { return row.make(*this); }), before);
}

INSTANTIATE_TEST_SUITE_P(PageSetup, PageSetupRoundTrip, ::testing::ValuesIn(kRows), RowName);

struct FormatState {
    CSize size;
    int halfTurn, portrait;
};

FormatState StateOf(CPage* pPage)
{
    // The values are copied out, so a state read before a rotation can still be compared with the
    // page afterwards.
    const PageSetup setup = pPage->GetPageSetup();
    return {setup.size, setup.halfTurn, setup.portrait};
}

} // namespace

TEST_F(UndoHarness, RotationTurnsTheSheetAndItsUndoTurnsItBack)
{
    const FormatState upright = StateOf(Page(1));
    // The expectations below hold only for an upright start, so the test stops here if the sheet
    // lies on its side.
    ASSERT_EQ(upright.portrait, 1);
    m_stack.AddTask(new CBackgroundRotationTask(&m_doc, 90));
    FormatState turned = StateOf(Page(1));
    // A quarter turn swaps width and height, while the half turn further down keeps both and
    // changes only the halfTurn flag from 1 to 0.
    EXPECT_EQ(turned.size, CSize(upright.size.cy, upright.size.cx));
    EXPECT_EQ(turned.portrait, 0);
    EXPECT_EQ(turned.halfTurn, 1); // a quarter turn clockwise from upright
    EXPECT_STREQ(m_stack.GetUndoName(), "Rotation Page");

    m_stack.AddTask(new CBackgroundRotationTask(&m_doc, 180));
    turned = StateOf(Page(1));
    EXPECT_EQ(turned.portrait, 0);
    EXPECT_EQ(turned.halfTurn, 0);
    m_stack.Undo(); // 180 again
    EXPECT_EQ(StateOf(Page(1)).halfTurn, 1);
    // Undo turns the sheet on by the rest of the circle: 360 - 90 gives the 270, just as a half
    // turn is undone by another 180.
    m_stack.Undo(); // 270
    const FormatState back = StateOf(Page(1));
    EXPECT_EQ(back.size, upright.size);
    EXPECT_EQ(back.portrait, 1);
    EXPECT_EQ(back.halfTurn, 0);
}

// Each page's own label layout is reset to one label and comes back: not
// the current page's layout once per page.
TEST_F(UndoHarness, CustomFormatOfEveryPageResetsEachGridAndUndoesInOneStep)
{
    // Pages 2 and 3 get different grids and page 1 keeps its own. A task that saved only one
    // page's layout would therefore fail the snapshot after undo.
    QuarterLabels(Page(2));
    Page(3)->ApplyGrid(3000000, 3000000, 2000000, 2000000, 100000, 100000, -1, 0, 5, 6, -1, 2);
    const Snapshot before = Snap();
    m_stack.AddTask(CustomFormat(*this, 1, 12000000, 12000000));
    for (int n = 1; n <= kPages; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Page(n)->m_pageSize, CSize(12000000, 12000000));
        // The single label left takes the whole sheet, so its size equals the new page size.
        EXPECT_EQ(Page(n)->m_grid.m_size, CSize(12000000, 12000000));
        EXPECT_EQ(Page(n)->m_grid.m_nColumns, 1);
        EXPECT_EQ(Page(n)->m_nTopMargin, 500000);
    }
    // Three pages change but the history grows by one step, so the single undo below has to
    // restore them all.
    EXPECT_EQ(m_stack.GetDoneCount(), 1);
    EXPECT_STREQ(m_stack.GetUndoName(), "Changement Papier");
    m_stack.Undo();
    EXPECT_EQ(Snap(), before);
    EXPECT_EQ(Page(3)->m_grid.m_nColumns, 5);
}

// A catalogue paper laid on page 2 and taken off again: its guides, zones
// and grid come back, and redo lays the paper out again from the task's own
// record, the caller's being gone.
TEST_F(UndoHarness, PaperChangeGivesGuidesZonesAndGridBackAndRedoesWithoutTheCatalogue)
{
    // The task is given no page number and works on the page shown, so page 2 must be current
    // first.
    Show(2);
    QuarterLabels(Page(2));
    // Guide positions count from the work area's corner and not the page's, hence the added page
    // position. Type 0 takes a y value and type 1 an x value.
    Page(2)->AddGuideLine(new CGuideLine(0, Page(2)->m_ptPosition.y + 5000000));
    Page(2)->AddGuideLine(new CGuideLine(1, Page(2)->m_ptPosition.x + 7000000));
    auto* zone = new CPrefEdZone;
    zone->Set(Page(2)->m_ptPosition.x + 1000000, Page(2)->m_ptPosition.y + 2000000, 3000000, 4000000);
    zone->m_nState = 1; // drawn, as a page's zones are once shown
    Page(2)->AddEditZone(zone);
    Page(2)->m_nTopMargin = Page(2)->m_nLeftMargin = 500000;
    const Snapshot before = Snap();

    auto chosen = std::make_unique<CPaperInfo>();
    chosen->m_strReference = "CV-148";
    // Page lengths have 100000 units to the millimetre, so this paper of 148 by 210 comes to
    // 14800000 by 21000000 on the page.
    chosen->m_nWidth = 148; // millimetres
    chosen->m_nHeight = 210;
    chosen->m_guides = {{0, 30}, {1, 70}};
    chosen->m_zones = {{10, 20, 50, 30}};
    m_stack.AddTask(new CChangePavonelPaperTask(&m_doc, 1, chosen.get(), 0));
    // Freed before the first undo, so the redo below can't depend on the caller's object.
    chosen.reset();
    const Snapshot after = Snap();
    EXPECT_NE(after, before);
    EXPECT_EQ(Page(2)->GetPaperRef(), CString("CV-148"));
    EXPECT_STREQ(m_stack.GetUndoName(), "Changement Papier");
    // The second round shows that undoing and redoing once leaves the task's own records intact
    // for the next time.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        m_stack.Undo();
        EXPECT_EQ(Snap(), before);
        EXPECT_EQ(Page(2)->m_grid.m_nColumns, 2);
        m_stack.Redo();
        EXPECT_EQ(Snap(), after);
    }
}

// Five pages changed at once: the view zooms once, and the grid is shown once.
TEST_F(UndoHarness, FormatOfEveryPageZoomsOnce)
{
    m_doc.InsertPage(-2, nullptr);
    m_doc.InsertPage(-2, nullptr);
    m_view.m_alignTargets = 1;
    // The two insertions may have written to the log, so it is emptied before the task runs.
    Take();
    m_stack.AddTask(CustomFormat(*this, 1, 12000000, 12000000));
    // The whole log is compared, so one zoom for each of the five pages would fail here.
    EXPECT_EQ(Take(), Log({"zoom full page"}));
    // Only the grid bit is tested, which leaves the other targets open.
    EXPECT_EQ(m_view.m_alignTargets & 8, 8);
    m_stack.Undo();
    EXPECT_EQ(Take(), Log({"zoom full page"}));
}

TEST_F(UndoHarness, OneCardShowsTheGridInsteadOfTheMarginsAndUndoGivesTheFormerPartBack)
{
    QuarterLabels(Page(1));
    // Starting from part 3 shows that undo returns to the part shown before and not to a fixed
    // one.
    Page(1)->SetPartIndex(3);
    m_view.m_alignTargets = 1;
    m_stack.AddTask(new CShowOneCardTask(&m_doc, 0));
    EXPECT_EQ(Page(1)->GetPartIndex(), 0);
    m_stack.Undo();
    EXPECT_EQ(Page(1)->GetPartIndex(), 3);

    Page(1)->SetPartIndex(0);
    m_stack.AddTask(new CShowOneCardTask(&m_doc, 1));
    EXPECT_EQ(Page(1)->GetPartIndex(), 1);
    // The whole value is compared here: the former 1 for the margins must be gone and 8 for the
    // grid must be the only bit set.
    EXPECT_EQ(m_view.m_alignTargets, 8);
    EXPECT_STREQ(m_stack.GetUndoName(), "Affiche une carte");
}

TEST_F(UndoHarness, GridChangeShowsTheGridAndTheFoldLines)
{
    m_view.m_alignTargets = 1;
    m_stack.AddTask(new CChangeGridTask(&m_doc, 5000000, 6000000, 5000000, 6000000, 0, 0, -1, 0,
                                        0, 2, 2, 2, 0));
    // 24 is 8 + 16, the grid and the fold lines together. Comparing with the full mask requires
    // both bits, where a test for nonzero would accept either one.
    EXPECT_EQ(m_view.m_alignTargets & 24, 24);
    EXPECT_EQ(Page(1)->m_grid.m_nOptionB, 2);
    EXPECT_STREQ(m_stack.GetUndoName(), "Changement Grille");
}

} // namespace undo_test
