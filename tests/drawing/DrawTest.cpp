/*
 * Exercises the base drawing object: its defaults, what a copy takes along, line widths, outline
 * points, the way to its page, and repainting. A clone is linked by two calls, SetSource on the
 * clone and AddClone on the source; after that, lock changes, deletion and repainting spread from
 * the source to its clones. Page and view are reached through the application's active document,
 * so several tests build such a scene first. Coordinates are document units, 1000 to a pixel at
 * zoom 1.
 */
#include "drawing/CDraw.h"

#include "drawing/CClone.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

using namespace drawing_test;

TEST(Draw, NewObjectHasTheDocumentedDefaults)
{
    Shape s;
    CRect rc(1, 2, 3, 4);
    // The rectangle starts out filled, so a null result shows that GetRect wrote to it.
    s.GetRect(&rc);
    EXPECT_TRUE(rc.IsRectNull());
    EXPECT_EQ(s.GetHandleMask(), 15);
    EXPECT_EQ(s.GetFormatVersion(), -1);
    EXPECT_EQ(s.GetLockLevel(), 0);
    EXPECT_FALSE(s.HasExtrusion());
    EXPECT_EQ(s.GetExtrusionType(), -1);
    CExtrusionParams params;
    EXPECT_FALSE(s.GetExtrusionParams(&params));
    EXPECT_EQ(params.scale, 1.0);
    EXPECT_EQ(params.fixedPoint, 4);
    EXPECT_TRUE(s.GetInternalName().IsEmpty());
    EXPECT_EQ(s.GetColorMark(), 0);
    EXPECT_EQ(s.GetManagerMark(), 0);
    EXPECT_EQ(s.IsSelected(), 0);
    EXPECT_EQ(s.GetParent(), nullptr);
    EXPECT_FALSE(s.IsTopLevel()) << "no parent";

    CString name;
    CDraw plain;
    plain.GetTypeName(name);
    EXPECT_EQ(name, CString("Objet inconnu"));
    // The base class cannot copy itself and returns null, which a caller of Clone has to expect.
    EXPECT_EQ(plain.Clone(), nullptr);
}

TEST(Draw, CopyToCopiesExactlyTheBaseAttributes)
{
    // Declared first, so it outlives both shapes that point to it. They only name it as parent and
    // are not among its children.
    Group parent;
    Shape source(CRect(10, 20, 30, 40));
    source.SetParent(&parent);
    source.Settings().m_fillColor = 0x02123456;
    source.Settings().m_lineWidth = 700;
    source.SetInternalName("Logo");
    source.MarkTransformed();
    TextWrap old;
    source.ExchangeTextWrap(&old, TextWrap{3, 1, 500});
    source.SetLockLevel(1);
    source.SetColorMark(7);
    source.SetManagerMark(2);
    source.SetSelected(1);
    source.Extrusion().type = 1;
    source.Transforms().AddHead(new CTransfItem(0, 0, 1.0, 0.0, 0.0, 1, TRUE));
    source.FormatVersion() = 9;

    Shape target;
    // The target gets a selection and a transformation of its own, different from the source's, so
    // that a value left alone can be told from one copied or cleared.
    target.SetSelected(2);
    target.Transforms().AddHead(new CTransfItem(0, 0, 2.0, 2.0, 0.0, 6, TRUE));
    source.CopyTo(&target);

    EXPECT_EQ(target.GetParent(), &parent);
    EXPECT_EQ(target.Rect(), CRect(10, 20, 30, 40));
    EXPECT_EQ(target.GetFillColor(), 0x02123456u);
    EXPECT_EQ(target.Settings().m_lineWidth, 700);
    EXPECT_EQ(target.GetInternalName(), CString("Logo"));
    EXPECT_EQ(target.IsMarkedTransformed(), 1);
    TextWrap wrap;
    target.GetWrap(&wrap);
    EXPECT_EQ(wrap.mode, 3);
    EXPECT_EQ(wrap.style, 1);
    EXPECT_EQ(wrap.distance, 500);
    EXPECT_EQ(target.GetLockLevel(), 1);
    EXPECT_EQ(target.GetColorMark(), 7);
    EXPECT_EQ(target.GetManagerMark(), 2);
    // Not copied: selection, extrusion, transformations, format version.
    EXPECT_EQ(target.IsSelected(), 2);
    EXPECT_FALSE(target.HasExtrusion());
    // Stops the test on a wrong count, since taking the head of an empty list is not allowed.
    ASSERT_EQ(target.Transforms().GetCount(), 1);
    EXPECT_EQ(target.Transforms().GetHead()->m_kind, 6);
    EXPECT_EQ(target.GetFormatVersion(), -1);
}

TEST(Draw, LockLevelReachesEveryClone)
{
    Shape source;
    CClone a, b;
    for (CClone* p : {&a, &b}) {
        p->SetSource(&source);
        source.AddClone(p);
    }
    EXPECT_EQ(source.GetCloneCount(), 2);
    // The return value is the level held before the call, which is how a caller can restore it.
    EXPECT_EQ(source.SetLockLevel(kLockHidden), kLockFree);
    EXPECT_EQ(source.GetLockLevel(), 2);
    EXPECT_EQ(a.GetLockLevel(), 2);
    EXPECT_EQ(b.GetLockLevel(), 2);
    EXPECT_EQ(source.SetLockLevel(kLockLocked), kLockHidden);

    POSITION pos;
    source.GetFirstClonePosition(pos);
    // Clones come in the order they were added. Each call moves the position on, and it is null
    // after the last one.
    EXPECT_EQ(source.GetNextClone(pos), &a);
    EXPECT_EQ(source.GetNextClone(pos), &b);
    EXPECT_EQ(pos, nullptr);

    CClone stranger;
    // Removing a clone that was never registered leaves the list as it is.
    source.RemoveClone(&stranger);
    EXPECT_EQ(source.GetCloneCount(), 2);
    source.RemoveClone(&a);
    EXPECT_EQ(source.GetCloneCount(), 1);
    // The source no longer lists this clone, but the clone still names the source, so its side of
    // the link is cut as well. Locals are destroyed in reverse order, so the source is still there
    // when both clones go.
    a.SetSource(nullptr);
    // b unregisters itself when it goes.
}

TEST(Draw, ScaleLineWidthTruncatesAndPassesGroupSix)
{
    struct Case {
        int width;
        double factor;
        int width2, points2, applyCalls;
    };
    const Case cases[] = {
        {1001, 0.5, 500, 14, 1}, // 500 / 35.71 = 14.0
        {0, 0.5, 0, 0, 0},       // no width: nothing at all
        {36, 1.0, 36, 1, 1},
        {-1001, 0.5, -500, -14, 1},
    };
    // The scaled width is truncated, not rounded: 500.5 becomes 500 and -500.5 becomes -500. The
    // width in points is then worked out from it, and the new settings are passed on to the
    // children.
    for (const Case& c : cases) {
        Shape s;
        s.Settings().m_lineWidth = c.width;
        s.ScaleLineWidth(c.factor);
        EXPECT_EQ(s.Settings().m_lineWidth, c.width2) << c.width;
        EXPECT_EQ(s.Settings().m_lineWidthPt, c.points2) << c.width;
        EXPECT_EQ(s.m_nApplyCalls, c.applyCalls) << c.width;
        if (c.applyCalls) {
            EXPECT_EQ(s.m_nLastGroup, 6);
            EXPECT_TRUE(s.m_lastToChildren);
            EXPECT_EQ(s.m_lastApplied.m_lineWidth, c.width2);
        }
    }
    Shape thin;
    thin.Settings().m_lineWidth = 30; // below 36 hundredths: no width in points
    // The test for a width looks at the value in points, so 30 units alone do not count as one.
    EXPECT_FALSE(thin.HasLineWidth());
    thin.Settings().m_lineWidthPt = 1;
    EXPECT_TRUE(thin.HasLineWidth());
}

TEST(Draw, OutlinePointsWithoutAViewUseZoomOneAndMatchTheCounts)
{
    Shape s(CRect(1000, 2000, 5000, 7000));
    int counts[2] = {-1, -1};
    EXPECT_EQ(s.GetPolyCounts(counts, FALSE), counts);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 1);

    // The cursors say where to write next: point 2 and polygon 1. Five points and one polygon
    // advance them to 7 and 2, so several objects can fill the same arrays in turn.
    POINT points[7] = {};
    int polys[2] = {};
    int cursors[2] = {2, 1};
    const POINT offset{1000, 0};
    EXPECT_EQ(s.GetPolyPoints(points, polys, cursors, &offset, 0), 2);
    EXPECT_EQ(cursors[0], 7);
    EXPECT_EQ(cursors[1], 2);
    EXPECT_EQ(polys[1], 5);
    // The offset is added before scaling, so the left edge is (1000 + 1000) / 1000 = 2. The
    // outline runs down the left side first and repeats its start to close.
    const CPoint expected[5] = {{2, 2}, {2, 7}, {6, 7}, {6, 2}, {2, 2}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CPoint(points[2 + i]), expected[i]) << i;
}

TEST(Draw, OutlinePointsFollowTheActiveView)
{
    PageScene scene;
    scene.view.m_zoom = 2.0;
    scene.view.m_scrollOrigin = CPoint(1000, 1000);
    scene.page->m_ptPosition = CPoint(500, 0);
    Shape s(CRect(0, 1000, 1000, 2000));
    POINT points[5];
    int polys[1];
    int cursors[2] = {0, 0};
    s.GetPolyPoints(points, polys, cursors, nullptr, 0);
    EXPECT_EQ(CPoint(points[0]), CPoint(-1, 0)); // (0 + 500 - 1000) * 2 / 1000
    // The lower right corner: (1000 + 500 - 1000) * 2 / 1000 = 1 across and (2000 - 1000) * 2 /
    // 1000 = 2 down.
    EXPECT_EQ(CPoint(points[2]), CPoint(1, 2));
}

TEST(Draw, PageIsFoundThroughTheParentOrTheActiveDocument)
{
    Shape orphan;
    EXPECT_EQ(orphan.GetPage(), nullptr) << "no application";
    {
        // The inner block ends this application before the scene below creates its own.
        CTavixApp app;
        EXPECT_EQ(orphan.GetPage(), nullptr) << "no active document";
        CTavixDoc doc;
        app.m_pActiveDocument = &doc;
        EXPECT_EQ(orphan.GetPage(), nullptr) << "no current page";
    }
    PageScene scene;
    EXPECT_EQ(orphan.GetPage(), scene.page.get());
    Group* g = static_cast<Group*>(AddHead(scene.page.get(), new Group));
    Shape* s = static_cast<Shape*>(AddHead(g, new Shape));
    EXPECT_EQ(s->GetPage(), scene.page.get());
    // Top level means that the parent is the page itself; the shape inside the group is one step
    // too deep.
    EXPECT_TRUE(g->IsTopLevel());
    EXPECT_FALSE(s->IsTopLevel());
    EXPECT_TRUE(s->IsOrContains(s));
    EXPECT_FALSE(s->IsOrContains(g));
}

TEST(Draw, DestroyingASourceDeletesItsClonesFromThePage)
{
    PageScene scene;
    CPage* page = scene.page.get();
    page->SetRect(CRect(0, 0, 100, 100));
    Shape* source = static_cast<Shape*>(AddHead(page, new Shape(CRect(0, 0, 10, 10))));
    int deleted = 0;
    // Counts its destructions, which shows that the clones are deleted and not merely taken off
    // the page.
    struct CountedClone : CClone {
        int* p;
        explicit CountedClone(int* counter) : p(counter) {}
        ~CountedClone() override { ++*p; }
    };
    for (int i = 0; i < 2; ++i) {
        auto* clone = new CountedClone(&deleted);
        clone->SetSource(source);
        source->AddClone(clone);
        AddTail(page, clone, 50, 50);
    }
    ASSERT_EQ(page->GetChildCount(), 3);
    // Only the source is removed by name. Its clones go with it, as they would otherwise be left
    // pointing to a deleted object.
    page->RemoveChild(source, 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(page->GetChildCount(), 0);
    EXPECT_EQ(page->Rect(), CRect(0, 0, 100, 100)) << "a page keeps its rectangle";
}

TEST(Draw, InvalidateInViewRepaintsTheObjectAndItsClonesUnlessSuspended)
{
    PageScene scene;
    Group* g = static_cast<Group*>(AddHead(scene.page.get(), new Group, 100000, 0));
    // The offsets add up along the parents: 100000 from the group and 100000 from the shape put it
    // at pixel (100, 100).
    Shape* s = static_cast<Shape*>(AddHead(g, new Shape(CRect(0, 0, 10000, 20000)), 0, 100000));
    // The clone shows the group, not the shape, so a change to a shape inside the group has to be
    // repainted at the clone's place too.
    auto* clone = new CClone;
    clone->SetSource(g);
    g->AddClone(clone);
    AddTail(scene.page.get(), clone, 0, 0);

    scene.app.m_nViewSuspended = 1;
    s->InvalidateInView(TRUE);
    EXPECT_TRUE(scene.view.m_invalidated.empty());

    scene.app.m_nViewSuspended = 0;
    s->InvalidateInView(TRUE);
    // The clone of the parent first (margin 1, no immediate update): the
    // group's rectangle at the clone's place, (0,100)-(10,120) pixels; then
    // the object at its place in the page: (100,100)-(110,120) pixels; each
    // plus 10 and a tenth plus one.
    ASSERT_EQ(scene.view.m_invalidated.size(), 2u);
    // (0, 100)-(10, 120) plus 10 on each side is 30 by 40. A tenth plus one adds 4 across and 5
    // down, so left is 0 - 10 - 4 = -14 and top 100 - 10 - 5 = 85.
    EXPECT_EQ(scene.view.m_invalidated[0], CRect(-14, 85, 24, 135));
    EXPECT_FALSE(scene.view.m_updateNow[0]);
    EXPECT_EQ(scene.view.m_invalidated[1], CRect(86, 85, 124, 135));
    EXPECT_TRUE(scene.view.m_updateNow[1]);
}

TEST(Draw, InvalidateDocRectMargins)
{
    RecordingView view;
    view.m_zoom = 1.0;
    view.m_scrollOrigin = CPoint(10000, 0);
    struct Case {
        // -1 adds nothing, and 0 adds a tenth of the size plus one pixel to each side. 1 adds 10
        // pixels first and takes the tenth of the grown size, so left is 0 - 10 - 13 = -23.
        int margin;
        CRect expected;
    };
    // (10000,0)-(110000,50000) is (0,0)-(100,50) pixels.
    const Case cases[] = {
        {-1, CRect(0, 0, 100, 50)},
        {0, CRect(-11, -6, 111, 56)},
        {1, CRect(-23, -18, 123, 68)}, // 120 x 70 grows by 12 + 1 and 7 + 1
    };
    for (const Case& c : cases) {
        // The view keeps appending to its record, so it is emptied before each case.
        view.m_invalidated.clear();
        view.InvalidateDocRect(CRect(10000, 0, 110000, 50000), FALSE, c.margin);
        ASSERT_EQ(view.m_invalidated.size(), 1u);
        EXPECT_EQ(view.m_invalidated[0], c.expected) << c.margin;
    }
}
