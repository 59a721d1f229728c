// Moving, aligning and spacing the selected objects, and their undo.
#include "drawing/CClone.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CAlign2ObjectTask.h"
#include "undo/CAlignObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CEvenlySpaceObjectTask.h"
#include "undo/CMoveObjectTask.h"

#include <set>
#include <vector>

using namespace lifecycle_test;

// Not in the anonymous namespace: the test classes that derive from it are not.
class MoveFamily : public LifecycleFixture {
public:
    // Links the clone and its source both ways and puts the clone at the front of the page.
    CClone* CloneOf(CDraw* pSource, int x, int y)
    {
        auto* c = new CClone;
        c->SetSource(pSource);
        pSource->AddClone(c);
        return static_cast<CClone*>(Put(c, x, y));
    }
    // A plain object whose rectangle is exactly w x h.
    CDraw* Box(int x, int y, int w, int h)
    {
        // The rectangle starts at 0, 0, so the offset on the page is also the top left corner and
        // the tables can use offsets as edges.
        auto* p = new CDraw;
        p->SetRect(CRect(0, 0, w, h));
        return Put(p, x, y);
    }
    std::vector<CPoint> Offsets(std::initializer_list<CDraw*> objects)
    {
        std::vector<CPoint> out;
        for (CDraw* p : objects)
            out.push_back(Offset(p));
        return out;
    }
};

namespace {

using Points = std::vector<CPoint>;

} // namespace

TEST_F(MoveFamily, MoveCarriesClonesAndUndoesExactly)
{
    CRectangle* a = Rect(100000, 100000);
    CRectangle* b = Rect(300000, 100000);
    // The clone is never selected; it takes the same shift as its source a.
    CClone* clone = CloneOf(a, 600000, 0);
    Select({a, b});
    DoUndoRedo([&] { return new CMoveObjectTask(&doc, page->GetSelectionGroup(), 5000, -2000); });
    EXPECT_STREQ("D\xE9placement Objet", m_stack.GetUndoName());
    EXPECT_EQ((Points{{105000, 98000}, {305000, 98000}, {605000, -2000}}), Offsets({a, b, clone}));
    m_stack.Undo();
    EXPECT_EQ((Points{{100000, 100000}, {300000, 100000}, {600000, 0}}), Offsets({a, b, clone}));
}

// However many objects move, the view is asked to repaint three areas: the
// selection's former place, the clone of a member at its new place, and the
// selection's new place (which holds every member's own margin).
TEST_F(MoveFamily, AMoveRepaintsTheSelectionOnceAndEachCloneOfAMember)
{
    // Each round lies 1000000 further down, clear of the boxes of the round before, which stay on
    // the page.
    int y = 100000;
    for (const int count : {2, 40}) {
        std::vector<CDraw*> boxes;
        for (int i = 0; i < count; ++i)
            boxes.push_back(Rect(100000 + i * 20000, y, 10000, 10000));
        // Index 1 exists in both rounds, even with only two boxes.
        CloneOf(boxes[1], 100000, y + 500000);
        y += 1000000;
        page->GetSelectionGroup()->EmptyLists();
        for (CDraw* p : boxes)
            page->SelectObject(p, TRUE);
        // Cleared after the selecting, so that only the move's own requests are counted.
        m_view.m_invalidated.clear();
        m_stack.AddTask(new CMoveObjectTask(&doc, page->GetSelectionGroup(), 5000, 0));
        // An ASSERT, because the checks below index into the list and would read past the end of a
        // shorter one.
        ASSERT_EQ(m_view.m_invalidated.size(), 3u) << count;
        // The clone's area lies apart from the selection's, below it.
        EXPECT_GT(m_view.m_invalidated[1].top, m_view.m_invalidated[2].bottom) << count;
        // The boxes are 10000 wide and move by 5000, so the old and new areas overlap, yet they
        // stay two requests.
        EXPECT_TRUE(CRect().IntersectRect(m_view.m_invalidated[0], m_view.m_invalidated[2])) << count;
        m_stack.Undo();
    }
}

TEST_F(MoveFamily, ZoneAlignmentPutsEdgesOnTheLineAndKeepsTheOtherAxis)
{
    CRectangle* a = Rect(100000, 100000, 50000, 50000);
    CRectangle* b = Rect(300000, 250000, 80000, 30000);
    CClone* clone = CloneOf(b, 500000, 600000);
    Select({a, b});
    // Code 8 puts left edges at 20000 and leaves y alone, so the 0 passed for y has no effect. b
    // moves by -280000 and its clone with it, from 500000 to 220000.
    DoUndoRedo([&] { return new CAlignObjectTask(&doc, page->GetSelectionGroup(), 20000, 0, 8); });
    EXPECT_STREQ("Alignement Objet", m_stack.GetUndoName());
    EXPECT_EQ((Points{{20000, 100000}, {20000, 250000}, {220000, 600000}}), Offsets({a, b, clone}));
}

TEST_F(MoveFamily, ZoneAlignmentCodes)
{
    // Codes 8 and 16 put the left edge at x 5000, 9 and 17 the right edge (5000 - 100 = 4900), 10
    // and 20 the centre (5000 - 50 = 4950). Codes 12 and 18 put the top at y 7000, 13 and 19 the
    // bottom (7000 - 60 = 6940), 11 and 21 the middle (7000 - 30 = 6970). The last four leave the
    // object where it is.
    const struct {
        int code;
        CPoint expected; // where the 100 x 60 rectangle at (1000, 2000) goes
    } rows[] = {
        {8, {5000, 2000}},  {16, {5000, 2000}},  {9, {4900, 2000}},  {17, {4900, 2000}},
        {10, {4950, 2000}}, {20, {4950, 2000}},  {12, {1000, 7000}}, {18, {1000, 7000}},
        {13, {1000, 6940}}, {19, {1000, 6940}},  {11, {1000, 6970}}, {21, {1000, 6970}},
        {14, {1000, 2000}}, {15, {1000, 2000}},  {7, {1000, 2000}},  {22, {1000, 2000}},
    };
    for (const auto& row : rows) {
        CDraw* p = Box(1000, 2000, 100, 60);
        Select({p});
        // No group is passed, yet the selected box moves: the task then works on the page's
        // selection.
        m_stack.AddTask(new CAlignObjectTask(&doc, nullptr, 5000, 7000, row.code));
        EXPECT_EQ(row.expected, Offset(p)) << row.code;
        m_stack.Undo();
        EXPECT_EQ(CPoint(1000, 2000), Offset(p)) << row.code;
    }
}

TEST_F(MoveFamily, CentresTruncateTowardsZero)
{
    CDraw* ref = Box(0, 0, 5, 5);
    CDraw* other = Box(100, 100, 10, 10);
    Select({ref, other}); // the first selected is the reference
    DoUndoRedo([&] { return new CAlign2ObjectTask(&doc, nullptr, 2); });
    // Reference 0..5 centres on 2; the other (100..110 -> centre 105) moves by -103.
    EXPECT_EQ(CPoint(-3, 100), Offset(other));
    EXPECT_EQ(CPoint(0, 0), Offset(ref));

    // Below zero, truncating differs from rounding down: -5 / 2 gives -2, so wide moves by -4.
    // Rounding down would give -3 and place it at -5.
    CDraw* left = Box(-5, 300, 5, 5);
    CDraw* wide = Box(0, 400, 4, 4);
    Select({left, wide});
    m_stack.AddTask(new CAlign2ObjectTask(&doc, nullptr, 2));
    EXPECT_EQ(CPoint(-4, 400), Offset(wide)); // -5..0 centres on -2; 0..4 on 2
}

TEST_F(MoveFamily, AlignOnTheFirstSelectedCodes)
{
    // The reference spans 100 to 200 across and 200 to 300 down. Code 0 matches left edges, 1
    // right edges (200 - 40 = 160), 2 centres (150 - 20 = 130). Code 4 matches tops, 5 bottoms
    // (300 - 20 = 280), 6 middles (250 - 10 = 240). Codes 8 and -1 move nothing.
    const struct {
        int code;
        CPoint expected; // where the second rectangle (40 x 20 at 500, 600) goes
    } rows[] = {
        {0, {100, 600}}, {1, {160, 600}}, {2, {130, 600}}, {4, {500, 200}},
        {5, {500, 280}}, {6, {500, 240}}, {8, {500, 600}}, {-1, {500, 600}},
    };
    for (const auto& row : rows) {
        // Nothing is undone in this loop, so each row builds its own pair; earlier pairs stay on
        // the page, unselected.
        CDraw* ref = Box(100, 200, 100, 100);
        CDraw* p = Box(500, 600, 40, 20);
        Select({ref, p});
        m_stack.AddTask(new CAlign2ObjectTask(&doc, nullptr, row.code));
        EXPECT_EQ(row.expected, Offset(p)) << row.code;
        EXPECT_EQ(CPoint(100, 200), Offset(ref)) << row.code;
    }
}

TEST_F(MoveFamily, SideBySideAroundAMiddleReference)
{
    CDraw* ref = Box(1000, 0, 100, 50);
    CDraw* l1 = Box(0, 300, 30, 10);    // centre left of the row: goes left
    CDraw* r1 = Box(5000, 400, 20, 10); // right
    CDraw* l2 = Box(200, 500, 40, 10);  // left again, beyond l1
    Select({ref, l1, r1, l2});
    DoUndoRedo([&] { return new CAlign2ObjectTask(&doc, nullptr, 3); });
    // l1 ends against the reference, 1000 - 30 = 970, and l2 against l1, 970 - 40 = 930. l2
    // started nearer to the reference, so distance does not decide who comes first. r1 starts at
    // the right edge, 1100.
    EXPECT_EQ((Points{{1000, 0}, {970, 300}, {1100, 400}, {930, 500}}), Offsets({ref, l1, r1, l2}));
}

TEST_F(MoveFamily, OneUnderAnotherAroundTheReference)
{
    CDraw* ref = Box(0, 1000, 50, 100);
    CDraw* above = Box(300, 0, 10, 30);
    CDraw* below = Box(400, 4000, 10, 20);
    Select({ref, above, below});
    DoUndoRedo([&] { return new CAlign2ObjectTask(&doc, nullptr, 7); });
    // One ends where the reference begins, 1000 - 30 = 970, the other begins where it ends, 1000 +
    // 100 = 1100. Both keep their x.
    EXPECT_EQ((Points{{300, 970}, {400, 1100}}), Offsets({above, below}));
}

TEST_F(MoveFamily, EvenSpacing)
{
    // The gap is the span less the summed sizes, shared between the neighbours: (100 - 40) / 2 =
    // 30. With span 101, 61 / 2 is cut to 30 and the last object moves from 91 to 90. Sizes beyond
    // the span give a negative gap: (60 - 90) / 2 = -15 puts the second object at 30 - 15 = 15. A
    // single object has no gap and stays.
    const struct {
        const char* name;
        int code;
        std::vector<int> starts, sizes;
        // Listed in the order of starts, not by place on the page.
        std::vector<int> expected;
    } rows[] = {
        {"gap 30", 15, {0, 20, 90}, {10, 20, 10}, {0, 40, 90}},
        {"span 101 keeps gap 30", 15, {0, 20, 91}, {10, 20, 10}, {0, 40, 90}},
        {"recorded order is not sorted", 15, {91, 0, 20}, {10, 10, 20}, {90, 0, 40}},
        {"negative gap overlaps", 15, {0, 10, 20}, {20, 20, 20}, {0, 10, 20}},
        {"negative gap overlaps evenly", 15, {0, 5, 30}, {30, 30, 30}, {0, 15, 30}},
        {"vertical", 14, {0, 20, 90}, {10, 20, 10}, {0, 40, 90}},
        {"one object", 15, {7}, {10}, {7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<CDraw*> objects;
        for (size_t i = 0; i < row.starts.size(); ++i) {
            // Code 14 spaces down the page, 15 across it.
            const bool v = row.code == 14;
            objects.push_back(v ? Box(0, row.starts[i], 5, row.sizes[i])
                                : Box(row.starts[i], 0, row.sizes[i], 5));
        }
        // Select takes an initializer list, so a vector is selected by hand in the same way.
        page->GetSelectionGroup()->EmptyLists();
        for (CDraw* p : objects)
            page->SelectObject(p, TRUE);
        m_stack.AddTask(new CEvenlySpaceObjectTask(&doc, nullptr, row.code));
        std::vector<int> got;
        for (CDraw* p : objects)
            got.push_back(row.code == 14 ? Offset(p).y : Offset(p).x);
        EXPECT_EQ(row.expected, got);
        EXPECT_STREQ("Espacement R\xE9gulier", m_stack.GetUndoName());
        m_stack.Undo();
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(row.starts[i], row.code == 14 ? Offset(objects[i]).y : Offset(objects[i]).x);
    }
}

TEST_F(MoveFamily, SpacingUndoesExactly)
{
    CDraw* a = Box(0, 0, 10, 5);
    CDraw* b = Box(20, 50, 20, 5);
    // From 91, c moves to 90, because 61 is shared as two gaps of 30. Undo has to give back the
    // unit the division dropped, and also move the clone of b back.
    CDraw* c = Box(91, 100, 10, 5);
    CloneOf(b, 1000, 1000);
    Select({a, b, c});
    DoUndoRedo([&] { return new CEvenlySpaceObjectTask(&doc, nullptr, 15); });
}

// A selection past the sizes where lookups go through the page's index,
// picked out of stacking order, with the clone of a member: aligned on its
// first object, then deleted; each undone and redone leaves every record of
// the page as it was, and the clone moves with its source.
TEST_F(MoveFamily, AligningAndDeletingManyUndoEveryPlaceAndTheOrder)
{
    std::vector<CDraw*> boxes;
    // The remainder is taken before the addition, so x wraps: box 14 gets 100000 + 518000 % 500000
    // = 118000.
    for (int i = 0; i < 60; ++i)
        boxes.push_back(Rect(100000 + i * 37000 % 500000, 50000 + i * 20000, 30000 + i * 100, 10000));
    // Box 11 is among the selected ones below, as 11 % 7 is 4.
    CClone* clone = CloneOf(boxes[11], 900000, 0);
    page->GetSelectionGroup()->EmptyLists();
    // Even boxes first, then odd ones. Skipping i % 7 == 3 leaves out 9 of the 60 and selects 51,
    // beginning with box 0, the reference.
    for (int pass : {0, 1})
        for (int i = pass; i < 60; i += 2)
            if (i % 7 != 3)
                page->SelectObject(boxes[size_t(i)], TRUE);
    const CPoint cloneBefore = Offset(clone);
    DoUndoRedo([&] { return new CAlign2ObjectTask(&doc, page->GetSelectionGroup(), 0); });
    // A set keeps one entry for each distinct left edge, so a size of 1 means that they agree.
    std::set<LONG> lefts;
    for (int i = 0; i < 60; ++i)
        if (i % 7 != 3)
            lefts.insert(PageRectOf(page, boxes[size_t(i)]).left);
    EXPECT_EQ(lefts.size(), 1u) << "every member on the first one's left edge";
    // Repeats the formula of the building loop, giving 507000, 270000 for box 11; the two must
    // change together.
    const CPoint start(100000 + 11 * 37000 % 500000, 50000 + 11 * 20000), now = Offset(boxes[11]);
    const CPoint moved(now.x - start.x, now.y - start.y);
    // Without a real shift, the next check would also pass for a clone that stayed put.
    EXPECT_NE(moved, CPoint(0, 0));
    EXPECT_EQ(Offset(clone), CPoint(cloneBefore.x + moved.x, cloneBefore.y + moved.y))
        << "the clone moves with its source";
    m_stack.Undo();
    // Read with the alignment undone. The deletion then works on the selection this undo leaves,
    // as nothing is selected anew.
    const std::vector<CDraw*> order = Children();
    DoUndoRedo([&] { return new CDeleteObjectTask(&doc, 0); });
    EXPECT_EQ(Children().size(), 60u - 51u) << "the unselected boxes are left, the clone gone with its source";
    m_stack.Undo();
    EXPECT_EQ(Children(), order) << "the stacking order is back";
}
