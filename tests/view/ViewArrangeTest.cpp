// The view's arrangement commands: grouping, alignment on the first
// selected object, equal sizes, alignment in a zone, even spacing, their
// update rules, and the five alignment targets with their overlays.
#include "document/CGuideLine.h"
#include "drawing/CTmpGroup.h"
#include "tests/view/ViewCommands.h"
#include "undo/CTaskMoveTmpGroup.h"

#include <gtest/gtest.h>

using view_test::AddRect;
using view_test::Command;
using view_test::Update;
using view_test::ViewScene;

namespace {

constexpr int kMm = 100000;

void Select(ViewScene& s, std::initializer_list<CDraw*> objects)
{
    int mode = 0;
    for (CDraw* p : objects) {
        s.Page()->AddToSelection(p, mode);
        mode = 1;
    }
}

CRect At(ViewScene& s, CDraw* p) { return PageRectOf(s.Page(), p); }

} // namespace

// Objects selected C, A, B: C is the reference; A is placed first, then B
// beside the span that now holds A. A centre on the span's middle goes right.
TEST(ViewArrange, SideBySideFollowsTheSelectionOrder)
{
    ViewScene s;
    CDraw* c = AddRect(s, 50 * kMm, 50 * kMm, 20 * kMm, 10 * kMm);
    CDraw* a = AddRect(s, 10 * kMm, 80 * kMm, 10 * kMm, 10 * kMm);
    CDraw* b = AddRect(s, 55 * kMm, 20 * kMm, 10 * kMm, 10 * kMm); // centre 60: the middle of C
    Select(s, {c, a, b});
    Command(s, 32925);
    EXPECT_EQ(At(s, c), CRect(50 * kMm, 50 * kMm, 70 * kMm, 60 * kMm));
    EXPECT_EQ(At(s, a).left, 40 * kMm);
    EXPECT_EQ(At(s, b).left, 70 * kMm);
    EXPECT_EQ(At(s, b).top, 20 * kMm); // only one coordinate moves
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
}

// Each command reaches its own alignment kind.
TEST(ViewArrange, AlignmentCommandsOnTheFirstObject)
{
    const struct {
        UINT id;
        CRect moved; // the second object, 10 x 10 mm at (10, 80) before
    } rows[] = {
        {51286, CRect(50, 80, 60, 90)}, {51288, CRect(60, 80, 70, 90)}, {51287, CRect(55, 80, 65, 90)},
        {51289, CRect(10, 50, 20, 60)}, {51290, CRect(10, 60, 20, 70)}, {51291, CRect(10, 55, 20, 65)},
        {32926, CRect(10, 70, 20, 80)}, // below: its centre is past the middle
    };
    for (const auto& row : rows) {
        ViewScene s;
        CDraw* first = AddRect(s, 50 * kMm, 50 * kMm, 20 * kMm, 20 * kMm);
        CDraw* second = AddRect(s, 10 * kMm, 80 * kMm, 10 * kMm, 10 * kMm);
        Select(s, {first, second});
        Command(s, row.id);
        const CRect want(row.moved.left * kMm, row.moved.top * kMm, row.moved.right * kMm,
                         row.moved.bottom * kMm);
        EXPECT_EQ(At(s, second), want) << row.id;
        EXPECT_EQ(At(s, first), CRect(50 * kMm, 50 * kMm, 70 * kMm, 70 * kMm)) << row.id;
    }
}

// Widths 10, 20, 10 between 0 and 100: gaps of 30. The spacing commands
// need three objects, in any mode.
TEST(ViewArrange, EvenSpacingAndItsRule)
{
    ViewScene s;
    CDraw* a = AddRect(s, 0, 0, 10 * kMm, 10 * kMm);
    CDraw* b = AddRect(s, 15 * kMm, 30 * kMm, 20 * kMm, 10 * kMm);
    CDraw* c = AddRect(s, 90 * kMm, 60 * kMm, 10 * kMm, 10 * kMm);
    Select(s, {c, a});
    EXPECT_FALSE(Update(s, 51420).m_bEnabled);
    Select(s, {c, a, b});
    s.app.m_mode = EditMode::Drawing;
    EXPECT_TRUE(Update(s, 51420).m_bEnabled);
    EXPECT_FALSE(Update(s, 51286).m_bEnabled); // alignment needs the selection mode
    Command(s, 51420);
    s.app.m_mode = EditMode::Selection;
    EXPECT_EQ(At(s, a).left, 0);
    EXPECT_EQ(At(s, b).left, 40 * kMm);
    EXPECT_EQ(At(s, c).left, 90 * kMm);
    EXPECT_EQ(At(s, b).top, 30 * kMm);
}

TEST(ViewArrange, UpdateRulesOfAlignmentAndGrouping)
{
    ViewScene s;
    CDraw* a = AddRect(s, 10 * kMm, 10 * kMm, 10 * kMm, 10 * kMm);
    CDraw* b = AddRect(s, 40 * kMm, 10 * kMm, 10 * kMm, 10 * kMm);
    EXPECT_FALSE(Update(s, 51301).m_bEnabled);
    EXPECT_FALSE(Update(s, 51421).m_bEnabled);
    Select(s, {a});
    EXPECT_TRUE(Update(s, 51421).m_bEnabled);   // zone alignment: one object
    EXPECT_FALSE(Update(s, 51286).m_bEnabled);  // alignment on the first: two
    EXPECT_FALSE(Update(s, 33326).m_bEnabled);
    EXPECT_FALSE(Update(s, 51301).m_bEnabled);
    Select(s, {a, b});
    for (UINT id : {51286u, 51291u, 32925u, 32926u, 51292u, 51294u, 33326u, 51301u})
        EXPECT_TRUE(Update(s, id).m_bEnabled) << id;

    // Ctrl+G's command: one group, one undo step.
    Command(s, 51301);
    EXPECT_EQ(s.Page()->GetChildCount(), 1);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    s.Tasks().Undo();
    EXPECT_EQ(s.Page()->GetChildCount(), 2);
}

// Zone alignment with no line to align to pushes nothing; with the margins
// every selected object, the first included, goes to the line. (Same size
// with a zero-width object is the size task's own case.)
TEST(ViewArrange, ZoneAlignmentNeedsALine)
{
    ViewScene s;
    const CPoint o = s.Page()->m_ptPosition;
    CDraw* first = AddRect(s, o.x + 40 * kMm, o.y + 30 * kMm, 30 * kMm, 10 * kMm);
    CDraw* second = AddRect(s, o.x + 60 * kMm, o.y + 50 * kMm, 10 * kMm, 40 * kMm);
    Select(s, {first, second});
    s.view.m_alignTargets = 2; // zones, and the page has none
    Command(s, 51423);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    s.view.m_alignTargets = 1;
    CPoint margin;
    ASSERT_TRUE(s.Page()->GetAlignmentZone(margin, 8, 1, -1));
    Command(s, 51423);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);
    EXPECT_EQ(At(s, first).left, margin.x);
    EXPECT_EQ(At(s, second).left, margin.x);
    EXPECT_EQ(At(s, second).top, o.y + 50 * kMm);
}

// The targets' bits, their coupling, and their overlays: after every
// change the window shows what a full repaint from the bits shows.
TEST(ViewArrange, AlignmentTargetsAndTheirOverlays)
{
    ViewScene s;
    CPage* page = s.Page();
    page->AddGuideLine(new CGuideLine(0, page->m_ptPosition.y + 50 * kMm));
    page->AddGuideLine(new CGuideLine(1, page->m_ptPosition.x + 70 * kMm));
    page->m_grid.SetValues(CPoint(100 * kMm, 140 * kMm), CSize(100 * kMm, 140 * kMm), CPoint(0, 0), 0,
                           2, 2, 2);
    EXPECT_FALSE(Update(s, 126).m_bEnabled);
    auto* zone = new CPrefEdZone;
    zone->Set(page->m_ptPosition.x + 20 * kMm, page->m_ptPosition.y + 20 * kMm, 80 * kMm, 60 * kMm);
    page->AddEditZone(zone);
    s.Repainted();

    const struct {
        UINT id;
        int value;
    } steps[] = {
        {126, 2}, {126, 2}, {124, 1}, {132, 25}, {132, 1}, {33003, 25}, {33003, 9},
        {125, 13}, {126, 2}, {132, 24}, {125, 28},
    };
    EXPECT_EQ(s.view.m_alignTargets, 1);
    for (const auto& step : steps) {
        Command(s, step.id);
        EXPECT_EQ(s.view.m_alignTargets, step.value) << step.id;
        const QImage shown = s.Screen();
        // Choosing the zones again draws nothing more.
        EXPECT_TRUE(shown == s.Repainted()) << step.id << " to " << step.value;
    }
    EXPECT_TRUE(Update(s, 126).m_bEnabled);
    EXPECT_EQ(Update(s, 125).m_nCheck, 1);
    EXPECT_EQ(Update(s, 124).m_nCheck, 0);
    EXPECT_EQ(Update(s, 33003).m_nCheck, 1);
    EXPECT_TRUE(Update(s, 33003).m_bEnabled);
    EXPECT_TRUE(Update(s, 132).m_bEnabled);

    // A grid of one cell the size of the page, without a fold: neither target.
    page->m_grid.SetValues(CPoint(page->m_pageSize.cx, page->m_pageSize.cy), page->m_pageSize,
                           CPoint(0, 0), 0, 0, 1, 1);
    EXPECT_FALSE(Update(s, 132).m_bEnabled);
    EXPECT_FALSE(Update(s, 33003).m_bEnabled);
}
