/*
 * Checks how composites, groups and pages, manage their children. Each child has one record in
 * stacking order, holding the object, its current offset and the untransformed offset from which
 * transformations are replayed. The tests build a composite with AddHead or AddTail, change its
 * list, offsets or transform list, and then read the result back by walking positions or by
 * looking a child up. Composites own their children, so a test deletes a child itself only after
 * unlinking it without deletion.
 */
#include "drawing/CComplexDraw.h"

#include "drawing/CTransformator.h"
#include "tables/CCalende.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace drawing_test;

namespace {

// HandleMask() returns a reference, so the mask is written through it. The defaults are neutral:
// 15 is also the mask an empty group starts with, and wrap mode 0 does not count as wrapping.
Shape* NewShape(CRect rc, int mask = 15, int wrapMode = 0)
{
    auto* s = new Shape(rc);
    s->HandleMask() = mask;
    s->ExchangeWrapMode(wrapMode);
    return s;
}

// Finds a child's untransformed offset by walking children and offsets side by side. The offset is
// read before the child is compared, so both positions advance once per turn and stay on the same
// record. (-999, -999) means the child is not in the list.
CPoint UntransformedOffset(CComplexDraw& g, CDraw* child)
{
    POSITION c = g.GetFirstChildPosition(nullptr);
    POSITION u = g.GetFirstUntransformedOffsetPosition(nullptr);
    while (c) {
        POINT pt;
        g.GetNextUntransformedOffset(&pt, &u);
        if (g.GetNextChild(&c) == child)
            return pt;
    }
    return CPoint(-999, -999);
}

} // namespace

TEST(ComplexDraw, NewCompositeTakesTheUsersDefaultColours)
{
    {
        // No application object exists yet, so the group falls back to built-in colours. The block
        // destroys this group before the application is created.
        Group g;
        EXPECT_EQ(g.Settings().m_fillColor, 0x2000000u);
        EXPECT_EQ(g.Settings().m_secondColor, 0x2FFFFFFu);
        EXPECT_EQ(g.Settings().m_lineColor, 0x2000000u);
        EXPECT_EQ(g.Settings().m_shadowColor, 0x20000FFu);
        EXPECT_EQ(g.GetComplexType(), kComplexGroup);
        EXPECT_TRUE(g.IsComplex());
    }
    // The colours are read when a composite is constructed, so the application and its defaults
    // must be in place before the second group is declared. Setting them later would not reach it.
    CTavixApp app;
    app.m_defaults.m_color = 1;
    app.m_defaults.m_bkColor = 2;
    app.m_defaults.m_borderColor = 3;
    app.m_defaults.m_shColor = 4;
    Group g;
    EXPECT_EQ(g.Settings().m_fillColor, 1u);
    EXPECT_EQ(g.Settings().m_secondColor, 2u);
    EXPECT_EQ(g.Settings().m_lineColor, 3u);
    EXPECT_EQ(g.Settings().m_shadowColor, 4u);
    EXPECT_EQ(g.Settings().m_fillKind, 2);
    EXPECT_EQ(g.Settings().m_rop, 13);
}

// The first child's mask is ignored; later ones are combined by bitwise and. Here the first child
// has 1, yet the group stays at 15; then 15 & 9 = 9, and 9 & 1 = 1.
TEST(ComplexDraw, HandleMaskNarrowsFromTheSecondChildOn)
{
    Group g;
    AddHead(&g, NewShape(CRect(0, 0, 10, 10), 1));
    EXPECT_EQ(g.HandleMask(), 15) << "the first child leaves the mask";
    AddHead(&g, NewShape(CRect(0, 0, 10, 10), 9));
    EXPECT_EQ(g.HandleMask(), 9);
    AddTail(&g, NewShape(CRect(0, 0, 10, 10), 1));
    EXPECT_EQ(g.HandleMask(), 1);
}

// The group keeps a count of children with a wrap mode, and every way of taking a child out must
// lower it. Moving the child within the order must leave it at 1.
TEST(ComplexDraw, WrappingCountFollowsTheChildren)
{
    enum How { ByRemoveChild, ByRemoveChildAt, ByDeleteAll, ByInsertAfter };
    for (How how : {ByRemoveChild, ByRemoveChildAt, ByDeleteAll, ByInsertAfter}) {
        Group g;
        CDraw* wrapping = AddHead(&g, NewShape(CRect(0, 0, 10, 10), 15, 3));
        // Added at the head, so the wrapping child is now the last one, which is why the removal
        // by position below starts from the end.
        CDraw* plain = AddHead(&g, NewShape(CRect(0, 0, 10, 10)));
        ASSERT_EQ(g.GetWrappingChildCount(), 1);
        int expected = 0;
        switch (how) {
        case ByRemoveChild: g.RemoveChild(wrapping, 1); break;
        case ByRemoveChildAt: {
            POSITION pos = g.GetLastChildPosition(nullptr);
            ASSERT_EQ(g.GetChildAt(&pos), wrapping);
            // Removal by position takes three calls on the same position: the child first, then
            // its two offsets. None of them deletes the object, so the test does.
            g.RemoveChildAt(pos);
            g.RemoveUntransformedOffsetAt(pos);
            g.RemoveOffsetAt(pos);
            delete wrapping;
            break;
        }
        case ByDeleteAll: g.DeleteAllChildren(); break;
        case ByInsertAfter:
            g.InsertChildAfter(wrapping, nullptr);
            expected = 1;
            break;
        }
        EXPECT_EQ(g.GetWrappingChildCount(), expected) << how;
        EXPECT_EQ(g.GetChildCount(), how == ByDeleteAll ? 0 : how == ByInsertAfter ? 2 : 1) << how;
        (void)plain;
    }
}

// The flag decides what happens to the child and the rectangle: 0 only unlinks, 1 also deletes,
// and 2 deletes but leaves the group's rectangle as it was. A page keeps its own rectangle
// whatever its children do.
TEST(ComplexDraw, RemoveChildFlagsOnGroupAndPage)
{
    struct Case {
        int flag;
        bool page;
        CRect expected;
        int deleted;
    };
    const Case cases[] = {
        {0, false, CRect(0, 0, 10, 10), 0},
        {1, false, CRect(0, 0, 10, 10), 1},
        {2, false, CRect(0, 0, 110, 110), 1},
        {0, true, CRect(0, 0, 5, 5), 0},
        {1, true, CRect(0, 0, 5, 5), 1},
    };
    for (const Case& c : cases) {
        int deleted = 0;
        // The cast gives both branches of the conditional a common pointer type; Group and CPage
        // pointers would not convert to each other.
        std::unique_ptr<CComplexDraw> owner(c.page ? static_cast<CComplexDraw*>(new CPage) : new Group);
        if (c.page)
            owner->SetRect(CRect(0, 0, 5, 5));
        AddHead(owner.get(), new Shape(CRect(0, 0, 10, 10)));
        auto* b = new Shape(CRect(0, 0, 10, 10), &deleted);
        AddHead(owner.get(), b, 100, 100);
        if (!c.page) {
            // The second shape measures 10 by 10 at (100, 100), so the group grows to (0, 0, 110,
            // 110). Removing it with flag 0 or 1 shrinks the group back to the first shape.
            ASSERT_EQ(owner->Rect(), CRect(0, 0, 110, 110));
        }
        owner->RemoveChild(b, c.flag);
        EXPECT_EQ(owner->Rect(), c.expected) << c.flag << c.page;
        EXPECT_EQ(deleted, c.deleted) << c.flag << c.page;
        EXPECT_EQ(owner->GetChildCount(), 1);
        // After flag 0 the caller owns the child again; with the other flags this delete would be
        // a second one.
        if (c.flag == 0)
            delete b;
    }
    Group g;
    Shape stranger;
    g.RemoveChild(&stranger, 0); // not a child: nothing changes
    EXPECT_EQ(g.GetChildCount(), 0);
}

TEST(ComplexDraw, InsertChildAfterMovesInTheStackingOrder)
{
    Group g;
    // Each AddHead goes in front of the one before, so adding c, b, a gives the stacking order a,
    // b, c from the top.
    CDraw* c = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 30, 30);
    CDraw* b = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 20, 20);
    CDraw* a = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 10, 10);
    // Make c's untransformed offset differ from its current one.
    g.SetChildOffset(c, 35, 36);

    // A null second argument means the front of the list; otherwise the child goes directly behind
    // the one named.
    g.InsertChildAfter(c, nullptr);
    POSITION pos = g.GetFirstChildPosition(nullptr);
    EXPECT_EQ(g.GetNextChild(&pos), c) << "topmost";
    EXPECT_EQ(DirectOffset(&g, c), CPoint(35, 36));
    // A change of order moves nothing: the offset the transformations replay from stays.
    EXPECT_EQ(UntransformedOffset(g, c), CPoint(30, 30));

    g.InsertChildAfter(c, b); // c: a, b, c
    EXPECT_EQ(DirectOffset(&g, c), CPoint(35, 36));
    EXPECT_EQ(UntransformedOffset(g, c), CPoint(30, 30));
    std::vector<CDraw*> order;
    for (pos = g.GetFirstChildPosition(nullptr); pos;)
        order.push_back(g.GetNextChild(&pos));
    EXPECT_EQ(order, (std::vector<CDraw*>{a, b, c}));
    EXPECT_EQ(g.GetChildBefore(c), b);
    // The topmost child has nothing before it and gives null.
    EXPECT_EQ(g.GetChildBefore(a), nullptr);

    Shape stranger;
    g.InsertChildAfter(&stranger, a);
    EXPECT_EQ(g.GetChildCount(), 3) << "a foreign object does not join";
}

// A child brought forward inside a turned group is replayed to the same place afterwards.
TEST(ComplexDraw, AChildReorderedInATurnedGroupKeepsItsPlaceThroughAReplay)
{
    Group g;
    CDraw* back = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 1000, 2000);
    AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 3000, 500);
    g.Transform(COperation(kTransformRotate, std::numbers::pi / 2, 0, 0), FALSE, TRUE, TRUE);
    const CPoint turned = DirectOffset(&g, back);
    ASSERT_NE(turned, CPoint(1000, 2000));
    g.InsertChildAfter(back, nullptr);
    // Replays the recorded quarter turn from the untransformed offsets. Had the reordering stored
    // the turned offset there, the child would be turned a second time and end up elsewhere.
    g.TransformGeometry(FALSE, FALSE);
    EXPECT_EQ(DirectOffset(&g, back), turned);
}

// Moving a child changes both offsets. The current one takes the displacement as given; the
// untransformed one takes it with the group's transformations undone, so that a later replay
// brings the child to the moved place.
TEST(ComplexDraw, MoveChildTakesTheDisplacementBackThroughTheTransformations)
{
    Group g;
    CDraw* child = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), 1000, 2000);
    // Put straight into the list without transforming anything, so the child's current offset is
    // still (1000, 2000) when the move begins.
    g.Transforms().AddHead(new CTransfItem(500, 500, std::numbers::pi / 2, 0.0, 0.0, kTransformRotate, TRUE));
    g.MoveChild(child, 100, 0);
    EXPECT_EQ(DirectOffset(&g, child), CPoint(1100, 2000));
    // Undoing the quarter turn maps (x, y) to (y, -x), so (100, 0) becomes (0, -100) and 2000
    // drops to 1900.
    EXPECT_EQ(UntransformedOffset(g, child), CPoint(1000, 1900)) << "(100, 0) turned back by 90 degrees";
    EXPECT_EQ(child->IsMarkedTransformed(), 1);

    // A translation does not change a displacement; a deformation is skipped.
    g.Transforms().AddHead(new CTransfItem(0, 0, 5000.0, 7000.0, 0.0, kTransformTranslate, FALSE));
    g.Transforms().AddHead(new CTransfItem(0, 0, 0.0, 0.0, 0.0, kTransformDeform, TRUE));
    g.MoveChild(child, 0, 50);
    EXPECT_EQ(DirectOffset(&g, child), CPoint(1100, 2050));
    // Only the rotation counts among the three records: (0, 50) becomes (50, 0), which takes 1000
    // to 1050.
    EXPECT_EQ(UntransformedOffset(g, child), CPoint(1050, 1900));
}

TEST(ComplexDraw, OffsetsOfChildrenAndDescendants)
{
    Group outer;
    auto* inner = static_cast<Group*>(AddHead(&outer, new Group, 100, 200));
    CDraw* leaf = AddHead(inner, NewShape(CRect(5, 5, 10, 10)), 10, 20);
    POINT pt;
    // The direct lookup does not descend into inner groups; (-1, -1) reports that the object is no
    // direct child.
    outer.GetDirectChildOffset(&pt, leaf);
    EXPECT_EQ(CPoint(pt), CPoint(-1, -1));
    outer.GetChildOffset(&pt, leaf);
    // The offsets are summed along the path: 100 + 10 and 200 + 20.
    EXPECT_EQ(CPoint(pt), CPoint(110, 220));
    outer.GetChildOffset(&pt, &outer);
    EXPECT_EQ(CPoint(pt), CPoint(0, 0));
    Shape stranger;
    outer.GetChildOffset(&pt, &stranger);
    // An object outside gives (0, 0), just as the composite itself does, so this answer alone does
    // not prove membership.
    EXPECT_EQ(CPoint(pt), CPoint(0, 0));
    outer.GetChildPosition(&pt, leaf);
    // The position adds the leaf's own top left corner (5, 5) to its offset (110, 220).
    EXPECT_EQ(CPoint(pt), CPoint(115, 225));
    EXPECT_EQ(outer.SetChildOffset(&stranger, 1, 1), nullptr);
}

// A large composite answers lookups through an index of its records: each
// change of the list (added, removed, reordered, emptied) between rounds of
// lookups must leave every answer as the list itself gives it.
TEST(ComplexDraw, LookupsInALargeCompositeFollowEveryChangeOfItsList)
{
    Group g;
    std::vector<CDraw*> kids;
    for (int i = 0; i < 100; ++i)
        kids.push_back(AddTail(&g, NewShape(CRect(0, 0, 10, 10)), i, 1000 + i));
    // The inner group is a direct child like the shapes, but its leaf can only be found by
    // descending, which an index of direct children does not cover.
    auto* inner = static_cast<Group*>(AddTail(&g, new Group, 5000, 6000));
    CDraw* leaf = AddHead(inner, NewShape(CRect(0, 0, 1, 1)), 7, 8);
    Shape stranger;
    // Every child's offset and the child before it as the list holds them,
    // asked several times so that the index is made, plus a descendant and an
    // object outside.
    auto check = [&](const char* step) {
        for (int round = 0; round < 6; ++round) {
            POSITION o = g.GetFirstOffsetPosition(nullptr);
            for (POSITION c = g.GetFirstChildPosition(nullptr); c;) {
                // The expected value comes from walking the offset list, not from a lookup, so a
                // stale index cannot agree with itself.
                const CPoint expected = *g.GetNextOffsetPtr(&o);
                CDraw* child = g.GetNextChild(&c);
                ASSERT_EQ(DirectOffset(&g, child), expected) << step;
                POINT pt;
                g.GetChildOffset(&pt, child);
                ASSERT_EQ(CPoint(pt), expected) << step;
                ASSERT_TRUE(g.IsOrContains(child)) << step;
                // The inner group contains itself and its leaf, so of the direct children only
                // inner passes.
                ASSERT_EQ(bool(inner->IsOrContains(child)), child == inner) << step;
            }
            CDraw* previous = nullptr;
            for (POSITION c = g.GetFirstChildPosition(nullptr); c;) {
                CDraw* child = g.GetNextChild(&c);
                ASSERT_EQ(g.GetChildBefore(child), previous) << step;
                previous = child;
            }
            ASSERT_EQ(g.GetChildBefore(&stranger), nullptr) << step;
            POINT pt;
            g.GetChildOffset(&pt, leaf);
            ASSERT_EQ(CPoint(pt), CPoint(5007, 6008)) << step;
            ASSERT_EQ(DirectOffset(&g, &stranger), CPoint(-1, -1)) << step;
            ASSERT_TRUE(g.IsOrContains(leaf)) << step;
            ASSERT_FALSE(g.IsOrContains(&stranger)) << step;
        }
    };
    check("built");
    g.RemoveChild(kids[40], 0);
    // Flag 0 left the shape alive. The owner keeps it valid for the lookups that follow and frees
    // it at the end.
    const std::unique_ptr<CDraw> removed(kids[40]);
    check("one removed");
    EXPECT_EQ(DirectOffset(&g, kids[40]), CPoint(-1, -1));
    // Unlinked, it still names the group as its parent.
    EXPECT_FALSE(g.IsOrContains(kids[40]));
    EXPECT_EQ(g.SetChildOffset(kids[40], 1, 1), nullptr);
    g.InsertChildAfter(kids[0], kids[99]);
    check("one moved behind another");
    // Without number 40, shapes 1 to 99 fill indexes 0 to 97. Number 0 follows at 98, and the
    // inner group stays last.
    EXPECT_EQ(Children(g)[98], kids[0]);
    CDraw* added = AddHead(&g, NewShape(CRect(0, 0, 10, 10)), -3, -4);
    check("one added at the head");
    EXPECT_EQ(DirectOffset(&g, added), CPoint(-3, -4));
    ASSERT_NE(g.SetChildOffset(kids[7], 70, 80), nullptr);
    check("an offset set");
    EXPECT_EQ(DirectOffset(&g, kids[7]), CPoint(70, 80));
    POSITION first = g.GetFirstChildPosition(nullptr);
    CDraw* head = g.GetChildAt(&first);
    g.RemoveChildAt(first);
    g.RemoveUntransformedOffsetAt(first);
    g.RemoveOffsetAt(first);
    delete head;
    check("the head removed by position");
    g.RemoveChild(kids[1], 0);
    std::unique_ptr<CDraw> second(kids[1]);
    check("one more removed");
    EXPECT_EQ(DirectOffset(&g, second.get()), CPoint(-1, -1));
    // Ownership goes back to the group, so release is needed to avoid deleting the shape twice.
    // The same pointer returns with a new offset, and an old index entry would still answer (1,
    // 1001).
    AddTail(&g, second.release(), 11, 12);
    check("added back at the tail");
    EXPECT_EQ(DirectOffset(&g, kids[1]), CPoint(11, 12));
}

TEST(ComplexDraw, OneRecordPerChildBehindThePositionInterface)
{
    Group g;
    // The selection's way of adding: both offsets one by one, then the child.
    const POINT untransformed{1, 2}, current{3, 4};
    // The order matters: the two offsets come before the child, and the three calls together make
    // one record. The different values show that neither offset is overwritten by the other.
    g.AddUntransformedOffsetHead(&untransformed);
    g.AddOffsetHead(&current);
    auto* s = NewShape(CRect(0, 0, 10, 10));
    g.AddChildHead(3, 4, s);
    AddTail(&g, NewShape(CRect(0, 0, 10, 10)), 7, 8);

    POSITION c = g.GetFirstChildPosition(nullptr);
    POSITION o = g.GetFirstOffsetPosition(nullptr);
    POSITION u = g.GetFirstUntransformedOffsetPosition(nullptr);
    EXPECT_EQ(g.GetNextChild(&c), s);
    EXPECT_EQ(CPoint(*g.GetNextOffsetPtr(&o)), CPoint(3, 4));
    EXPECT_EQ(CPoint(*g.GetNextUntransformedOffsetPtr(&u)), CPoint(1, 2));
    g.GetNextChild(&c);
    EXPECT_EQ(CPoint(*g.GetNextOffsetPtr(&o)), CPoint(7, 8));
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(o, nullptr);

    // Backwards, and a point changed in place.
    o = g.GetLastOffsetPosition(nullptr);
    // The pointer leads to the stored point itself, so writing x turns the last child's offset
    // from (7, 8) into (70, 8). The position then moves back to the first record.
    g.GetPrevOffsetPtr(&o)->x = 70;
    POINT back;
    g.GetPrevOffset(&back, &o);
    EXPECT_EQ(CPoint(back), CPoint(3, 4));
    POSITION last = g.GetLastChildPosition(nullptr);
    EXPECT_EQ(DirectOffset(&g, g.GetChildAt(&last)), CPoint(70, 8));

    // Removing by position: child, then its two offsets.
    POSITION pos = g.GetFirstChildPosition(nullptr);
    g.RemoveChildAt(pos);
    // The child count drops with the first call, while the position must stay usable for the two
    // offset calls after it.
    EXPECT_EQ(g.GetChildCount(), 1);
    g.RemoveUntransformedOffsetAt(pos);
    g.RemoveOffsetAt(pos);
    delete s;
    pos = g.GetFirstOffsetPosition(nullptr);
    EXPECT_EQ(CPoint(*g.GetOffsetPtrAt(&pos)), CPoint(70, 8));

    // Null positions are refused.
    POSITION null = nullptr;
    EXPECT_THROW(g.GetChildAt(&null), CInvalidArgException);
    EXPECT_THROW(g.GetOffsetPtrAt(&null), CInvalidArgException);
    EXPECT_THROW(g.RemoveChildAt(null), CInvalidArgException);
    EXPECT_THROW(g.GetNextChild(&null), CInvalidArgException);
    // The refused calls threw before changing anything, so the remaining child is still there.
    EXPECT_EQ(g.GetChildCount(), 1);
}

// Deletion reaches down through nested groups: one shape directly in the outer group and two in
// the inner one make three.
TEST(ComplexDraw, DestroyingACompositeDeletesItsChildren)
{
    int deleted = 0;
    {
        Group g;
        AddHead(&g, new Shape(CRect(0, 0, 1, 1), &deleted));
        auto* inner = static_cast<Group*>(AddHead(&g, new Group));
        AddHead(inner, new Shape(CRect(0, 0, 1, 1), &deleted));
        AddHead(inner, new Shape(CRect(0, 0, 1, 1), &deleted));
    }
    EXPECT_EQ(deleted, 3);
}

// A group becomes a year calendar only with twelve calendar children covering twelve different
// months of one year. Every other case leaves it an ordinary group.
TEST(ComplexDraw, TwelveMonthsOfOneYearMakeAYearCalendar)
{
    struct Case {
        const char* what;
        int count;
        int repeatedMonth; // -1: none
        int otherYearAt;   // -1: none
        int type;
    };
    const Case cases[] = {
        {"twelve months", 12, -1, -1, kComplexYearCalendar},
        {"eleven", 11, -1, -1, kComplexGroup},
        {"a month twice", 12, 5, -1, kComplexGroup},
        {"another year", 12, -1, 7, kComplexGroup},
    };
    for (const Case& c : cases) {
        Group g;
        for (int i = 0; i < c.count; ++i) {
            auto* month = new CCalende;
            // For the repeated month 5, the child at index 6 gets month 5 again, so month 6 is
            // missing. The test for >= 0 is needed because -1 + 1 would match index 0 and give it
            // month -1.
            month->m_nMonth = i == c.repeatedMonth + 1 && c.repeatedMonth >= 0 ? c.repeatedMonth : i;
            month->m_nYear = i == c.otherYearAt ? 2031 : 2030;
            AddTail(&g, month);
        }
        g.DetectYearCalendar();
        EXPECT_EQ(g.GetComplexType(), c.type) << c.what;
    }
    Group mixed;
    for (int i = 0; i < 11; ++i) {
        auto* month = new CCalende;
        month->m_nMonth = i;
        AddTail(&mixed, month);
    }
    // Brings the count to twelve, so the number of children alone cannot pass for a year.
    AddTail(&mixed, new Shape);
    mixed.DetectYearCalendar();
    EXPECT_EQ(mixed.GetComplexType(), kComplexGroup) << "a child that is no calendar";
}
