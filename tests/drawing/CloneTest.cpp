// Clones: linked copies that show their source, their bookkeeping in the
// source, their archive and their place back on a loaded page.
#include "drawing/CClone.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace drawing_test;
using namespace pavo_test;

namespace {

// Links both ways: the clone needs its source to show anything, and the source needs the clone in
// its list to count it and to take it away later. The caller owns the result until it is put on a
// page.
CClone* CloneOf(CDraw* pSource)
{
    auto* pClone = new CClone;
    pClone->SetSource(pSource);
    pSource->AddClone(pClone);
    return pClone;
}

} // namespace

TEST(Clone, ShowsItsSource)
{
    PageScene s;
    std::vector<DrawCall> log;
    // The log records the calls that reach the source, so the test can see what a clone passes on
    // when it is drawn.
    auto* pSource = new OutlineShape("source", CRect(10, 20, 110, 220), &log);
    pSource->Settings().m_fillColor = RGB(9, 9, 9);
    AddTail(s.page.get(), pSource);
    CClone* pClone = CloneOf(pSource);
    AddHead(s.page.get(), pClone, 5000, 0);

    CRect rc;
    pClone->GetRect(&rc);
    // The rectangle is the source's own; the clone's place on the page, 5000 units to the right,
    // does not enter into it.
    EXPECT_EQ(rc, CRect(10, 20, 110, 220));
    pClone->SetColors(RGB(1, 1, 1), RGB(2, 2, 2));
    pClone->SetFillKind(kFillGradient, 0);
    CSettings seen;
    EXPECT_TRUE(pClone->GetSettings(&seen));
    EXPECT_EQ(seen.m_fillColor, RGB(9, 9, 9)) << "SetColors on a clone is ignored";
    EXPECT_EQ(seen.m_fillKind, kFillSolid);
    EXPECT_EQ(pSource->Settings().m_fillColor, RGB(9, 9, 9));

    Canvas canvas;
    pClone->Draw(0, 0, &canvas.dc, 1.0, 0, 0, CRect(0, 0, 200, 200), 1, 0, 0);
    // From here on the source claims to be a picture. The flag 1 of the first call must then be
    // replaced by the clone's address, passed as an integer.
    pSource->m_bPicture = TRUE;
    pClone->Draw(0, 0, &canvas.dc, 1.0, 0, 0, CRect(0, 0, 200, 200), 1, 0, 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].flag, 1);
    EXPECT_EQ(log[1].flag, reinterpret_cast<INT_PTR>(pClone)) << "a picture is told the clone";

    // A clone of a clone shows the first source and is left to the caller
    // to register.
    std::unique_ptr<CDraw> pSecond(pClone->Clone());
    ASSERT_TRUE(pSecond->IsClone());
    EXPECT_EQ(static_cast<CClone*>(pSecond.get())->GetSource(), pSource);
    EXPECT_EQ(pSource->GetCloneCount(), 1);
    // This second clone was not entered in the source's list. Cutting the link before it is
    // destroyed leaves its destructor no source to unregister from.
    static_cast<CClone*>(pSecond.get())->SetSource(nullptr);
}

TEST(Clone, UnlinkedClonesAnswerNothing)
{
    CClone clone;
    // The rectangle here and the counts below start with nonzero values, so a clone that merely
    // returned without writing to them would be caught.
    CRect rc(1, 2, 3, 4);
    clone.GetRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    int counts[2] = {7, 7};
    clone.GetPolyCounts(counts, FALSE);
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    EXPECT_FALSE(clone.HitTest(CPoint(0, 0), 1.0));
    CSettings s;
    EXPECT_FALSE(clone.GetSettings(&s));
    EXPECT_EQ(clone.GetHandleMask(), 0);
    CString name;
    clone.GetTypeName(name);
    EXPECT_STREQ(name.GetString(), "Clone");
}

TEST(Clone, BookkeepingAndHasClones)
{
    Shape source;
    CClone* pClone = CloneOf(&source);
    // This clone has no source, so removing it from the list must leave the one registered clone
    // in place.
    CClone stranger;
    source.RemoveClone(&stranger);
    EXPECT_EQ(source.GetCloneCount(), 1) << "a clone of another object changes nothing";
    EXPECT_TRUE(source.HasClones(TRUE));

    // A group with clones: its child answers through the parent with 0 only.
    Group outer;
    Group* pInner = new Group;
    Shape* pChild = new Shape;
    AddTail(&outer, pInner);
    AddTail(pInner, pChild);
    // The tree is outer, pInner, pChild, and so far just outer has a clone. With FALSE the leaf's
    // question climbs two levels to find it; with TRUE the leaf looks at its own list.
    CClone* pOfOuter = CloneOf(&outer);
    EXPECT_TRUE(pChild->HasClones(FALSE));
    EXPECT_FALSE(pChild->HasClones(TRUE));
    EXPECT_TRUE(pInner->HasClones(TRUE)) << "a group asks its parent";
    EXPECT_FALSE(pInner->HasClones(FALSE)) << "no child has clones of its own";
    CClone* pOfChild = CloneOf(pChild);
    // For a group FALSE looks downwards, so the clone just given to the leaf changes the answer.
    EXPECT_TRUE(pInner->HasClones(FALSE));

    delete pClone;
    EXPECT_EQ(source.GetCloneCount(), 0) << "a deleted clone unlinks itself";
    // These clones are on no page, so the test frees them, and does so while their sources still
    // exist because a clone unlinks itself on deletion.
    delete pOfOuter;
    delete pOfChild;
}

TEST(Clone, DeletingTheSourceRemovesItsClonesFromThePage)
{
    PageScene s;
    auto* pSource = new Shape(CRect(0, 0, 10, 10));
    AddTail(s.page.get(), pSource);
    AddHead(s.page.get(), CloneOf(pSource), 100, 100);
    AddHead(s.page.get(), CloneOf(pSource), 200, 100);
    ASSERT_EQ(s.page->GetChildCount(), 3);
    // One call takes the page from 3 children to 0. A clone left behind would point at a source
    // that is no longer there.
    s.page->RemoveChild(pSource, 1);
    EXPECT_EQ(s.page->GetChildCount(), 0);
}

TEST(Clone, ArchiveAndPlacementAfterLoad)
{
    struct Case {
        BOOL swap;
        CPoint expected;
    };
    // Without swap the stored position loses (27725000, 34250000): 30000000 - 27725000 = 2275000
    // and 40000000 - 34250000 = 5750000. With swap the two amounts change places, giving 30000000
    // - 34250000 = -4250000 and 40000000 - 27725000 = 12275000.
    for (const Case& c : {Case{FALSE, {2275000, 5750000}}, Case{TRUE, {-4250000, 12275000}}}) {
        PageScene s;
        auto* pSource = new Shape(CRect(0, 0, 10, 10));
        AddTail(s.page.get(), pSource);
        CClone* pClone = CloneOf(pSource);
        AddHead(s.page.get(), pClone, 30000000, 40000000);
        const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(pClone); });

        CPage loaded;
        auto* pLoadedSource = new Shape(CRect(0, 0, 10, 10));
        AddTail(&loaded, pLoadedSource);
        CObject* pObject = nullptr;
        Load(bytes, [&](CArchive& ar) { ar >> pObject; });
        ASSERT_TRUE(pObject && pObject->IsKindOf(RUNTIME_CLASS(CClone)));
        auto* pRead = static_cast<CClone*>(pObject);
        EXPECT_EQ(pRead->GetStoredPosition(), CPoint(30000000, 40000000));
        // A loaded clone has to be linked by hand, in both directions, before it can be placed:
        // AttachClonesToPage is called on the source and reaches the clones through its list.
        pRead->SetSource(pLoadedSource);
        pLoadedSource->AddClone(pRead);
        pLoadedSource->AttachClonesToPage(&loaded, c.swap);
        POINT at;
        loaded.GetDirectChildOffset(&at, pRead);
        EXPECT_EQ(CPoint(at), c.expected) << "swap " << c.swap;
        POSITION head = loaded.GetFirstChildPosition(nullptr);
        EXPECT_EQ(loaded.GetChildAt(&head), pRead) << "the frontmost child";
    }
}

TEST(Clone, TrackerIsDashedAndBlackWithoutHandles)
{
    PageScene s;
    Shape source(CRect(20000, 20000, 160000, 50000));
    source.SetLockLevel(kLockLocked); // a locked source's own tracker is red
    CClone* pClone = CloneOf(&source);
    Canvas canvas;
    pClone->DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, FALSE, 1);
    int black = 0, white = 0;
    // Row 19 lies just above the source's top edge at 20, counted in thousands of units, and the
    // scan reaches one pixel beyond either side. Of its 143 pixels more than 20 must be black and
    // more than 10 white, which rules out both a missing and a solid line without fixing the dash
    // pattern.
    for (int x = 19; x <= 161; ++x) {
        const QRgb px = canvas.At(x, 19);
        black += px == Rgb(0, 0, 0);
        white += px == Rgb(255, 255, 255);
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(white, 10) << "dashed, not solid";
    EXPECT_EQ(canvas.At(12, 12), Rgb(255, 255, 255)) << "no corner handle";
    // The clone goes before the source, a local that is destroyed when the test ends.
    delete pClone;
}
