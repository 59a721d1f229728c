// Page sharing and page grid: one step of guide-line additions, after the
// removal of the page's lines when the command had the user agree to it.
#include "undo/CPageGuideTasks.h"

#include "document/CGuideLine.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using Positions = std::vector<int>;

Positions Lines(CPage* pPage, bool horizontal)
{
    Positions out;
    POSITION pos = horizontal ? pPage->GetFirstHorzGuidePosition() : pPage->GetFirstVertGuidePosition();
    while (pos)
        out.push_back((horizontal ? pPage->GetNextHorzGuide(pos) : pPage->GetNextVertGuide(pos))->m_nPosition);
    return out;
}

// Page 1 an A4 sheet upright, its corner away from the work area's.
class PageGuideTask : public UndoHarness {
protected:
    PageGuideTask()
    {
        Page(1)->m_pageSize = CSize(21000000, 29700000);
        Page(1)->m_ptPosition = CPoint(15750000, 22275000);
    }
    CPoint Corner() { return Page(1)->m_ptPosition; }
    CMessageBoxScript m_boxes; // the builders show none
};

TEST_F(PageGuideTask, SharingDividesThePageDownAndAcross)
{
    ExpectRoundTrip([&] { return new CPartagePageTask(&m_doc, 3, 2, FALSE); });
    const CPoint o = Corner();
    EXPECT_EQ(Lines(Page(1), true), (Positions{o.y + 9900000, o.y + 19800000}));
    EXPECT_EQ(Lines(Page(1), false), (Positions{o.x + 10500000}));
    EXPECT_EQ(std::string(m_stack.GetUndoName()), "Partage de la page");

    // A 500 mm page in 50 parts: the last line 10 mm above the bottom.
    Page(1)->m_pageSize.cy = 50000000;
    m_stack.AddTask(new CPartagePageTask(&m_doc, 50, 1, TRUE));
    const Positions down = Lines(Page(1), true);
    ASSERT_EQ(down.size(), 49u);
    EXPECT_EQ(down.back(), o.y + 49000000);
    EXPECT_TRUE(Lines(Page(1), false).empty());
    EXPECT_EQ(m_boxes.Count(), 0);
}

// One part each way with the lines to go: the lines only go, and come back.
TEST_F(PageGuideTask, OneByOneWithRemovalOnlyRemoves)
{
    Page(1)->AddGuideLine(new CGuideLine(0, 25000000));
    Page(1)->AddGuideLine(new CGuideLine(1, 20000000));
    ExpectRoundTrip([&] { return new CPartagePageTask(&m_doc, 1, 1, TRUE); });
    EXPECT_TRUE(Lines(Page(1), true).empty());
    EXPECT_TRUE(Lines(Page(1), false).empty());
    m_stack.Undo();
    EXPECT_EQ(Lines(Page(1), true), (Positions{25000000}));
    EXPECT_EQ(Lines(Page(1), false), (Positions{20000000}));
    // Kept, the page's lines stay beside the new ones.
    m_stack.AddTask(new CPartagePageTask(&m_doc, 2, 1, FALSE));
    EXPECT_EQ(Lines(Page(1), true), (Positions{25000000, Corner().y + 14850000}));
    EXPECT_EQ(m_boxes.Count(), 0);
}

struct GridRow {
    const char* name;
    int stepY, stepX, originY, originX;
    int part; // the part shown
    Positions down, across; // from the corner of what is shown
};

class PageGridRows : public PageGuideTask, public ::testing::WithParamInterface<GridRow> {};

TEST_P(PageGridRows, LinesFromTheOriginEveryStep)
{
    const GridRow& row = GetParam();
    Page(1)->m_grid.m_origin = CPoint(1000000, 2000000);
    Page(1)->m_grid.m_size = CSize(8000000, 5000000);
    Page(1)->SetPartIndex(row.part);
    CPoint o;
    Page(1)->GetPartOrigin(o);
    ExpectRoundTrip([&] { return new CQuadrillePageTask(&m_doc, row.stepY, row.stepX, row.originY, row.originX, FALSE); });
    Positions down = Lines(Page(1), true), across = Lines(Page(1), false);
    for (int& y : down)
        y -= o.y;
    for (int& x : across)
        x -= o.x;
    EXPECT_EQ(down, row.down);
    EXPECT_EQ(across, row.across);
}

const GridRow kGridRows[] = {
    {"EveryTenCentimetres", 10000000, 10000000, 0, 0, 0, {0, 10000000, 20000000}, {0, 10000000, 20000000}},
    {"FromAnOrigin", 10000000, 8000000, 5000000, 1000000, 0, {5000000, 15000000, 25000000}, {1000000, 9000000, 17000000}},
    {"StepAndOriginReachThePage", 20000000, 21000000, 9700000, 0, 0, {}, {}},
    {"NoStep", 0, -5, 0, 0, 0, {}, {}},
    {"OnePartShown", 2000000, 3000000, 0, 0, 1, {0, 2000000, 4000000}, {0, 3000000, 6000000}},
};

INSTANTIATE_TEST_SUITE_P(PageGrid, PageGridRows, ::testing::ValuesIn(kGridRows),
                         [](const ::testing::TestParamInfo<GridRow>& info) { return info.param.name; });

// A one-unit step would make millions of lines: the builder stops at its cap.
TEST_F(PageGuideTask, ATinyStepStopsAtTheCap)
{
    m_stack.AddTask(new CQuadrillePageTask(&m_doc, 1, 0, 0, 0, FALSE));
    const Positions down = Lines(Page(1), true);
    ASSERT_EQ(int(down.size()), CPageGuidesTask::kMaxLines);
    EXPECT_EQ(down.back(), Corner().y + CPageGuidesTask::kMaxLines - 1);
    EXPECT_EQ(std::string(m_stack.GetUndoName()), "Quadriller la page");
}

} // namespace
