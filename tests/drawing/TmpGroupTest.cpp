// The selection group: membership, offsets against the page's selection
// offset, filling, stacking order, refresh and drawing.
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace drawing_test;

namespace {

// A page holding A, B, C (head to tail) at their offsets, and a group G at
// (500, 700) holding D at (30, 40).
struct Scene : PageScene {
    // The base class has made the page and the member initialisers below have made the shapes
    // before this body runs, so it only has to place them.
    Scene()
    {
        AddTail(page.get(), a, 1000, 2000);
        AddTail(page.get(), b, 3000, 1000);
        AddTail(page.get(), c, 6000, 9000);
        AddTail(page.get(), g, 500, 700);
        AddHead(g, d, 30, 40);
    }
    CTmpGroup& Selection() { return *page->GetSelectionGroup(); }
    // A reference, so tests can shift the selection directly. A member's page offset is its offset
    // in the selection plus this one.
    CPoint& SelectionOffset() { return page->m_ptSelectionOffset; }

    Shape* a = new Shape(CRect(0, 0, 100, 100));
    Shape* b = new Shape(CRect(0, 0, 100, 100));
    Shape* c = new Shape(CRect(0, 0, 100, 100));
    Group* g = new Group;
    Shape* d = new Shape(CRect(0, 0, 10, 10));
};

} // namespace

TEST(TmpGroup, EmptySelectionDoesNothing)
{
    Scene s;
    CTmpGroup& sel = s.Selection();
    // A non-zero value set beforehand: an operation that recomputed or cleared the offset for an
    // empty selection would be caught by the check below.
    s.SelectionOffset() = CPoint(7, 8);
    EXPECT_FALSE(sel.Contains(s.a));
    sel.UpdateOffsets();
    sel.PushOffsetsToParents(TRUE);
    sel.DropRemovedMembers();
    sel.MoveMembers(5, 5);
    Canvas canvas;
    sel.Draw(0, 0, &canvas.dc, 1.0, 0, 0, CRect(0, 0, 200, 200), 1, 0, 0);
    EXPECT_EQ(s.SelectionOffset(), CPoint(7, 8));
    EXPECT_EQ(DirectOffset(s.page.get(), s.a), CPoint(1000, 2000));
    EXPECT_EQ(canvas.At(10, 10), Rgb(255, 255, 255));

    // An empty rectangle is still invalidated, moved by the selection offset.
    s.view.m_invalidated.clear();
    // The list was cleared just before, so the one entry expected comes from this call.
    sel.Refresh();
    ASSERT_EQ(s.view.m_invalidated.size(), 1u);
}

TEST(TmpGroup, UpdateOffsetsAndPushBackAreInverses)
{
    Scene s;
    // Each selection goes to the head: C, B, A selected gives A, B, C.
    s.page->SelectObject(s.c, FALSE);
    s.page->SelectObject(s.b, TRUE);
    s.page->SelectObject(s.a, TRUE);
    s.page->SelectObject(s.d, TRUE); // inside G: page offset (530, 740)
    CTmpGroup& sel = s.Selection();
    ASSERT_EQ(Children(sel), (std::vector<CDraw*>{s.d, s.a, s.b, s.c}));
    // The member selected last gives the selection offset, and the others are stored relative to
    // it: A gets (1000 - 530, 2000 - 740) = (470, 1260).
    EXPECT_EQ(s.SelectionOffset(), CPoint(530, 740));
    EXPECT_EQ(Offsets(sel), (std::vector<CPoint>{{0, 0}, {470, 1260}, {2470, 260}, {5470, 8260}}));

    sel.PushOffsetsToParents(FALSE);
    EXPECT_EQ(DirectOffset(s.page.get(), s.a), CPoint(1000, 2000));
    EXPECT_EQ(DirectOffset(s.page.get(), s.b), CPoint(3000, 1000));
    EXPECT_EQ(DirectOffset(s.page.get(), s.c), CPoint(6000, 9000));
    // For a member inside a group the push also takes off the group's own offset: 530 - 500 = 30
    // and 740 - 700 = 40.
    EXPECT_EQ(DirectOffset(s.g, s.d), CPoint(30, 40));
}

TEST(TmpGroup, FillingOrders)
{
    Scene s;
    CTmpGroup source; // a task's saved copy: A, B, C head to tail, on the page
    source.SetParent(s.page.get());
    // Adding at the head reverses the order, so C, B, A ends as A, B, C. Each child gets its
    // offset entry at the same end, which keeps the two lists in step.
    for (CDraw* p : {s.c, s.b, s.a}) {
        const POINT at{0, 0};
        source.AddOffsetsHead(&at);
        source.AddChildHead(0, 0, p);
    }
    CTmpGroup& sel = s.Selection();
    // The zero offsets in the source are not carried over. They are worked out from the page: A
    // becomes (1000 - 6000, 2000 - 9000) = (-5000, -7000).
    sel.SelectAllOf(&source);
    EXPECT_EQ(Children(sel), (std::vector<CDraw*>{s.a, s.b, s.c}));
    EXPECT_EQ(s.SelectionOffset(), CPoint(6000, 9000)) << "the tail child's page offset";
    EXPECT_EQ(Offsets(sel), (std::vector<CPoint>{{-5000, -7000}, {-3000, -8000}, {0, 0}}));
    // The qualified call runs CDraw's own version, so this reads the parent set on the group
    // itself and not an answer taken from a member.
    EXPECT_EQ(sel.CDraw::GetParent(), s.page.get());

    struct Case {
        BOOL reverse;
        std::vector<CDraw*> order;
    };
    for (const Case& c : {Case{TRUE, {s.c, s.b, s.a}}, Case{FALSE, {s.a, s.b, s.c}}}) {
        CTmpGroup copy;
        // A value that no member has, so any write to the page's selection offset during the copy
        // would show.
        s.SelectionOffset() = CPoint(1, 2);
        copy.CopyFrom(&sel, c.reverse);
        EXPECT_EQ(Children(copy), c.order);
        EXPECT_EQ(copy.CDraw::GetParent(), s.page.get());
        EXPECT_EQ(s.SelectionOffset(), CPoint(1, 2)) << "CopyFrom leaves it";
    }
}

TEST(TmpGroup, SortByStackingOrder)
{
    struct Case {
        int flag;
        const char* expected;
    };
    // The starting order C, A, B matches neither expected result, so both flags need a real sort:
    // 0 gives the page's head-to-tail order, 1 the reverse.
    for (const Case& c : {Case{0, "ABC"}, Case{1, "CBA"}}) {
        Scene s;
        s.page->SelectObject(s.b, FALSE);
        s.page->SelectObject(s.a, TRUE);
        s.page->SelectObject(s.c, TRUE); // members C, A, B
        CTmpGroup& sel = s.Selection();
        const std::vector<CPoint> before = Offsets(sel);
        sel.SortByStackingOrder(c.flag);
        std::string order;
        for (CDraw* p : Children(sel))
            order += p == s.a ? 'A' : p == s.b ? 'B' : 'C';
        EXPECT_EQ(order, c.expected) << "flag " << c.flag;
        // Offsets travel with their members; untransformed ones take them.
        for (CDraw* p : Children(sel)) {
            POINT at;
            sel.GetDirectChildOffset(&at, p);
            const CPoint page = DirectOffset(s.page.get(), p);
            // The sum holds wherever a member ends up in the list. With a selection offset of
            // (6000, 9000), for example, A has to carry (-5000, -7000) to come out at (1000,
            // 2000).
            EXPECT_EQ(CPoint(at.x + s.SelectionOffset().x, at.y + s.SelectionOffset().y), page);
        }
        EXPECT_EQ(Offsets(sel), Offsets(sel, true));
    }
}

TEST(TmpGroup, PushWithClonesMovesPageClonesOnce)
{
    Scene s;
    // Three clones of A, one for each outcome: beside A on the page, inside another parent, and on
    // the page but itself selected.
    auto* onPage = new CClone;
    auto* inGroup = new CClone;
    auto* member = new CClone;
    for (CClone* k : {onPage, inGroup, member}) {
        k->SetSource(s.a);
        s.a->AddClone(k);
    }
    AddTail(s.page.get(), onPage, 100, 100);
    AddTail(s.g, inGroup, 200, 200);
    AddTail(s.page.get(), member, 300, 300);
    s.page->SelectObject(member, FALSE);
    s.page->SelectObject(s.a, TRUE);
    CTmpGroup& sel = s.Selection();
    // The selection was dragged by (10, -20).
    for (POSITION pos = sel.GetFirstOffsetPosition(nullptr); pos;)
        sel.GetNextOffsetPtr(&pos)->x += 10;
    // The drag is split on purpose: x went into each member's offset, y goes into the page's
    // selection offset. The push has to add up both parts.
    s.SelectionOffset().y -= 20;
    sel.PushOffsetsToParents(-1); // any non-zero value
    EXPECT_EQ(DirectOffset(s.page.get(), s.a), CPoint(1010, 1980));
    EXPECT_EQ(DirectOffset(s.page.get(), onPage), CPoint(110, 80));
    EXPECT_EQ(DirectOffset(s.g, inGroup), CPoint(200, 200)) << "a clone in another parent stays";
    // Moving it a second time as A's clone would give (320, 260).
    EXPECT_EQ(DirectOffset(s.page.get(), member), CPoint(310, 280)) << "moved once, as a member";
}

TEST(TmpGroup, DropRemovedMembersKeepsAnObjectAtTheOrigin)
{
    Scene s;
    // A real offset of (0, 0) must not be mistaken for a child that is no longer there.
    s.page->SetChildOffset(s.a, 0, 0);
    s.page->SelectObject(s.c, FALSE);
    s.page->SelectObject(s.b, TRUE);
    s.page->SelectObject(s.a, TRUE);
    CTmpGroup saved;
    saved.CopyFrom(&s.Selection(), FALSE);
    s.page->RemoveChild(s.b, 0);
    saved.DropRemovedMembers();
    EXPECT_EQ(Children(saved), (std::vector<CDraw*>{s.a, s.c}));
    // A was selected last and lies at the origin, so the selection offset is (0, 0) and C keeps
    // its full page offset.
    EXPECT_EQ(Offsets(saved), (std::vector<CPoint>{{0, 0}, {6000, 9000}}));
    EXPECT_EQ(Offsets(saved, true).size(), 2u);
    // The test frees the shape it took off the page, and only after the saved copy has dropped its
    // pointer to it.
    delete s.b;
}

TEST(TmpGroup, RefreshGrowsByTheGradientPoint)
{
    for (int kind : {kFillSolid, kFillGradient}) {
        Scene s;
        s.a->Settings().m_fillKind = kind;
        // Set for both fill kinds, so only the kind decides whether it counts. With the member at
        // (1000, 2000) the point falls at (51000, 52000) on the page, the pixel tested below.
        s.a->Settings().m_gradientPoint = CPoint(50000, 50000); // far outside its rectangle
        s.page->SelectObject(s.a, FALSE);
        s.view.m_invalidated.clear();
        s.Selection().Refresh();
        ASSERT_EQ(s.view.m_invalidated.size(), 1u);
        const CRect rc = s.view.m_invalidated[0];
        // At zoom 1 the point lands at (51, 52) pixels from the sheet's
        // origin; the object itself lies at (1, 2).
        EXPECT_EQ(rc.PtInRect(CPoint(51, 52)), kind == kFillGradient) << kind;
    }
}

TEST(TmpGroup, DrawsMembersInTheirParentsStackingOrder)
{
    PageScene s;
    std::vector<DrawCall> log;
    auto* top = new OutlineShape("top", CRect(0, 0, 10000, 10000), &log);
    auto* middle = new OutlineShape("middle", CRect(0, 0, 10000, 10000), &log);
    auto* bottom = new OutlineShape("bottom", CRect(0, 0, 10000, 10000), &log);
    for (CDraw* p : {static_cast<CDraw*>(top), static_cast<CDraw*>(middle), static_cast<CDraw*>(bottom)})
        AddTail(s.page.get(), p);
    bottom->SetExtruded();
    // Selecting bottom and then top puts top at the head of the selection, yet bottom has to be
    // drawn first. The middle shape is not selected and must not appear in the log.
    s.page->SelectObject(bottom, FALSE);
    s.page->SelectObject(top, TRUE);
    Canvas canvas;
    s.page->GetSelectionGroup()->Draw(0, 0, &canvas.dc, 1.0, 0, 0, CRect(0, 0, 200, 200), 1, 7, 9);
    // Only the extruded shape gets the extra call with 0x20, and it comes before that shape's
    // normal one.
    EXPECT_EQ(log, (std::vector<DrawCall>{{"bottom", 0x20, 0, 0}, {"bottom", 1, 0, 0},
                                          {"top", 1, 0, 0}}));

    // Select with state 0: the selection is not selected, its members are.
    bottom->Deselect(0, 0, TRUE);
    s.page->GetSelectionGroup()->Select(0, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    EXPECT_EQ(s.page->GetSelectionGroup()->IsSelected(), 0);
    EXPECT_EQ(bottom->IsSelected(), 1);
}

TEST(TmpGroup, KeepsNoCountOfWrappingMembers)
{
    Scene s;
    TextWrap old;
    // The shape is taken out of the count under its old wrapping and counted again under the new
    // one; changing it in between would otherwise leave the page's count wrong.
    s.page->CountWrapping(s.a, -1);
    s.a->ExchangeTextWrap(&old, TextWrap{3, 0, 10});
    s.page->CountWrapping(s.a, +1);
    const int pageCount = s.page->GetWrappingChildCount();
    // Two rounds, so that a count gaining or losing one on each select and unselect would drift
    // visibly.
    for (int round = 0; round < 2; ++round) {
        s.page->SelectObject(s.a, FALSE);
        s.page->Unselect(s.a);
    }
    EXPECT_EQ(s.Selection().GetWrappingChildCount(), 0);
    EXPECT_EQ(s.page->GetWrappingChildCount(), pageCount);
}

// A group whose member is locked counts as locked: the page's selection
// refuses it except by name (mode 2, the object manager's way). Taken into a
// task's copy of the selection, every member keeps its own level: the
// group's is not pushed onto them.
TEST(TmpGroup, LockedMembersLockTheirGroupAndCopiesKeepEachLevel)
{
    Scene s;
    Shape* e = new Shape(CRect(0, 0, 10, 10));
    AddHead(s.g, e, 60, 40);
    s.d->SetLockLevel(kLockLocked);
    // The level reported for the group comes from its member D; the group's own stored level stays
    // free.
    EXPECT_EQ(s.g->GetLockLevel(), kLockLocked);
    EXPECT_EQ(s.g->OwnLockLevel(), kLockFree);

    s.page->AddToSelection(s.g, 1);
    EXPECT_EQ(s.Selection().GetChildCount(), 0);
    s.page->AddToSelection(s.g, 2);
    ASSERT_EQ(s.Selection().GetChildCount(), 1);

    CTmpGroup saved;
    saved.CopyFrom(&s.Selection(), FALSE);
    EXPECT_EQ(s.d->GetLockLevel(), kLockLocked);
    // E is the witness here: pushing the group's reported level down to its members would have
    // locked it.
    EXPECT_EQ(e->GetLockLevel(), kLockFree);
    EXPECT_EQ(s.g->OwnLockLevel(), kLockFree);
    saved.EmptyLists();
}
