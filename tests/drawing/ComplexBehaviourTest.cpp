/*
 * Checks how a group of objects acts as one: what a click picks, how settings, colours and widths
 * spread to the children, what the group answers about its content, how its bounds are computed
 * and how empty children are removed. The Shape and Text fixtures record what the group applies to
 * them or where it places them. Selection carries over from click to click: 1 means that the group
 * as a whole is selected, 2 that one of its members is.
 */
#include "drawing/CComplexDraw.h"

#include "tables/CCalende.h"
#include "tests/drawing/DrawFixtures.h"
#include "undo/CMultiTask.h"

#include <gtest/gtest.h>

using namespace drawing_test;

namespace {

// A group of two 100 x 100 squares: a at (0, 0) on top, b at (200, 0).
struct TwoSquares {
    TwoSquares()
    {
        // b goes in first because AddHead puts each new child in front of those already there,
        // which leaves a on top.
        b = static_cast<Shape*>(AddHead(&g, new Shape(CRect(0, 0, 100, 100)), 200, 0));
        a = static_cast<Shape*>(AddHead(&g, new Shape(CRect(0, 0, 100, 100)), 0, 0));
    }
    // One click at (x, y) in the group's parent frame, group at (0, 0).
    int Click(int x, int y, BOOL bSelect = TRUE)
    {
        // The results are reset before each click so that none is left from the last one. The
        // selection inside the group is not reset, and the click sequences depend on that.
        found = nullptr;
        origin = CPoint(0, 0);
        childOffset = CPoint(-1, -1);
        return g.HitTestSelect(x, y, &found, &origin, bSelect, &childOffset, nullptr, 1.0, 0, 0);
    }

    Group g;
    Shape* a;
    Shape* b;
    CDraw* found = nullptr;
    POINT origin{};
    POINT childOffset{};
};

} // namespace

TEST(ComplexBehaviour, ClickSequencePicksTheGroupThenAMember)
{
    TwoSquares t;
    // The answer 0 is a miss, 1 the group as a whole, 2 a member and 3 the group's own area while
    // it was already selected.
    EXPECT_EQ(t.Click(50, 50), 1);
    EXPECT_EQ(t.found, &t.g);
    EXPECT_EQ(t.g.IsSelected(), 1);
    EXPECT_EQ(CPoint(t.origin), CPoint(0, 0));

    EXPECT_EQ(t.Click(250, 50), 2) << "a member inside the selected group";
    EXPECT_EQ(t.found, t.b);
    EXPECT_EQ(t.g.IsSelected(), 2);
    EXPECT_EQ(t.b->IsSelected(), 1);
    // The origin has moved from the group's (0, 0) to that of the member found, b at (200, 0).
    EXPECT_EQ(CPoint(t.origin), CPoint(200, 0));
    EXPECT_EQ(CPoint(t.childOffset), CPoint(200, 0));

    EXPECT_EQ(t.Click(50, 50), 2) << "another member moves the selection";
    EXPECT_EQ(t.found, t.a);
    EXPECT_EQ(t.a->IsSelected(), 1);
    EXPECT_EQ(t.b->IsSelected(), 0);
    EXPECT_EQ(t.g.IsSelected(), 2);

    Group unselected;
    AddHead(&unselected, new Shape(CRect(0, 0, 100, 100)), 500, 500);
    POINT origin{10, 10}, childOffset{};
    CDraw* found = nullptr;
    // The click falls on the child, which covers 500 to 600 both ways, but the group was not
    // selected, so the group itself is found. With FALSE its selection also stays at 0.
    EXPECT_EQ(unselected.HitTestSelect(550, 550, &found, &origin, FALSE, &childOffset, nullptr, 1.0, 0, 0), 1);
    EXPECT_EQ(found, &unselected) << "without selecting";
    EXPECT_EQ(CPoint(origin), CPoint(10, 10)) << "the group's own origin";
    EXPECT_EQ(unselected.IsSelected(), 0);

    // x = 150 lies between a, which ends at 100, and b, which starts at 200, yet inside the bounds
    // from 0 to 300. The member loses its selection and the group takes it back.
    EXPECT_EQ(t.Click(150, 50), 3) << "between the members: the group's own area";
    EXPECT_EQ(t.found, &t.g);
    EXPECT_EQ(t.g.IsSelected(), 1);
    EXPECT_EQ(t.a->IsSelected(), 0);
    EXPECT_EQ(t.Click(150, 10000), 0) << "outside the group and its 5-pixel margin";
    EXPECT_EQ(t.g.IsSelected(), 0);
}

TEST(ComplexBehaviour, LockedGroupsAndMembersAreNotPicked)
{
    TwoSquares t;
    // The group is selected beforehand so that the very first click can already go to a member.
    t.g.SetSelected(1);
    t.a->SetLockLevel(kLockLocked);
    t.a->SetSelected(1);
    EXPECT_EQ(t.Click(250, 50), 2);
    EXPECT_EQ(t.found, t.b);
    EXPECT_EQ(t.a->IsSelected(), 1) << "skipped, not deselected";
    EXPECT_EQ(t.Click(50, 50), 3) << "the locked member is not picked, the group's area is";
    EXPECT_EQ(t.found, &t.g);

    t.a->SetLockLevel(kLockFree);
    t.g.SetLockLevel(kLockLocked);
    EXPECT_EQ(t.Click(250, 50), 0);
    // A locked group ends the search before its members are tried, so the pointer keeps the
    // nullptr that Click put there.
    EXPECT_EQ(t.found, nullptr);
}

TEST(ComplexBehaviour, TextModesPickATextChildDirectly)
{
    for (EditMode mode : {EditMode::Selection, EditMode::TextBlock, EditMode::GraphicText}) {
        CTavixApp app;
        // The mode is not an argument of the hit test. It is set on the application object, which
        // is made anew for each mode.
        app.m_mode = mode;
        Group g;
        auto* text = static_cast<Text*>(AddHead(&g, new Text(CRect(0, 0, 100, 100)), 10, 10));
        AddTail(&g, new Shape(CRect(0, 0, 500, 500)));
        CDraw* found = nullptr;
        POINT origin{0, 0}, childOffset{};
        // Nothing is selected yet, so a normal first click would pick the whole group. In the two
        // text modes this same click must go straight to the text and answer 2.
        const int answer = g.HitTestSelect(50, 50, &found, &origin, TRUE, &childOffset, nullptr, 1.0, 0, 0);
        if (mode == EditMode::Selection) {
            EXPECT_NE(found, text) << ToInt(mode);
            continue;
        }
        EXPECT_EQ(answer, 2) << ToInt(mode);
        EXPECT_EQ(found, text) << ToInt(mode);
        EXPECT_EQ(text->IsSelected(), 1) << ToInt(mode);
        EXPECT_EQ(CPoint(origin), CPoint(10, 10)) << ToInt(mode);
    }
}

TEST(ComplexBehaviour, HitTestAtFindsChildrenOnly)
{
    TwoSquares t;
    ASSERT_EQ(t.g.Rect(), CRect(0, 0, 300, 100));
    EXPECT_EQ(t.g.HitTestAt(150, 50, 0, 0, 0), nullptr) << "in the group, between the children";
    EXPECT_EQ(t.g.HitTestAt(250, 50, 0, 0, 0), t.b);
    // The origin is taken off first: 1250 - 1000 = 250 and 1050 - 1000 = 50, the point that hit b
    // before.
    EXPECT_EQ(t.g.HitTestAt(1250, 1050, 1000, 1000, 0), t.b) << "moved by the origin";
    EXPECT_EQ(t.g.HitTestAt(350, 50, 0, 0, 0), nullptr) << "outside the group";
    t.b->SetLockLevel(kLockLocked);
    EXPECT_EQ(t.g.HitTestAt(250, 50, 0, 0, 0), t.b) << "locked is still found";
    t.b->SetLockLevel(kLockHidden);
    EXPECT_EQ(t.g.HitTestAt(250, 50, 0, 0, 0), nullptr) << "hidden is not";

    Group one;
    AddHead(&one, new Shape(CRect(0, 0, 100, 100)));
    // With a single child the group itself is the answer, unlike the group of two above, which
    // names the child.
    EXPECT_EQ(one.HitTestAt(50, 50, 0, 0, 0), &one);
    one.SetLockLevel(kLockHidden);
    EXPECT_EQ(one.HitTestAt(50, 50, 0, 0, 0), nullptr) << "a hidden group is ignored too";
}

TEST(ComplexBehaviour, GradientFillOfKindSevenStaysOnTheGroup)
{
    // Kind 7 is compared with an ordinary kind, 2. Both must be stored in the group's own record,
    // but just kind 2 is passed on to the unlocked child.
    for (int kind : {7, 2}) {
        TwoSquares t;
        t.b->SetLockLevel(kLockLocked);
        CSettings fill;
        fill.m_fillKind = kind;
        fill.m_fillColor = 0x02010203;
        fill.m_secondColor = 0x02040506;
        fill.m_fillStyle = 3;
        fill.m_gradientPoint = CPoint(9, 9);
        // Group 14 covers the fill kind, style and both colours. The point (9, 9) is set as well,
        // to show that it is not copied along.
        t.g.ApplySettings(fill, 14, TRUE);

        EXPECT_EQ(t.g.Settings().m_fillKind, kind);
        EXPECT_EQ(t.g.Settings().m_fillColor, 0x02010203u);
        EXPECT_EQ(t.g.Settings().m_secondColor, 0x02040506u);
        EXPECT_EQ(t.g.Settings().m_fillStyle, 3);
        EXPECT_EQ(CPoint(t.g.Settings().m_gradientPoint), CPoint(0, 0)) << "group 14 keeps the point";
        EXPECT_EQ(t.b->m_nApplyCalls, 0) << "locked children keep their style";
        if (kind == 7) {
            EXPECT_EQ(t.a->m_nApplyCalls, 0) << "the gradient is painted across the group";
        } else {
            EXPECT_EQ(t.a->m_nApplyCalls, 1);
            EXPECT_EQ(t.a->m_nLastGroup, 14);
            EXPECT_EQ(t.a->GetManagerMark(), kManagerLook);
        }
    }
}

TEST(ComplexBehaviour, OwnRecordTakesOneAttributeGroup)
{
    CSettings in;
    in.m_lineJoin = 1;
    in.m_lineWidth = 500;
    in.m_lineWidthPt = 14;
    in.m_fillColor = 0x020000AA;
    in.m_lineColor = 0x020000BB;
    in.m_shadowColor = 0x020000CC;
    in.m_gradientPoint = CPoint(5, 6);
    struct Case {
        int group;
        int join, width;
        COLORREF fill, line, shadow;
        CPoint point;
    };
    // These are the values a new group starts with, so finding them afterwards means that the
    // field was not touched.
    const COLORREF f = 0x2000000, l = 0x2000000, s = 0x20000FF;
    // Group 0 takes each field compared here except the gradient point, which needs group 18. 1
    // takes the join, 6 the width, 11 fill and line, 15 the shadow; 7 and 19 change none of these
    // fields.
    const Case cases[] = {
        {0, 1, 500, 0x020000AA, 0x020000BB, 0x020000CC, CPoint(0, 0)},
        {1, 1, 0, f, l, s, CPoint(0, 0)},
        {6, 0, 500, f, l, s, CPoint(0, 0)},
        {7, 0, 0, f, l, s, CPoint(0, 0)},
        {11, 0, 0, 0x020000AA, 0x020000BB, s, CPoint(0, 0)},
        {15, 0, 0, f, l, 0x020000CC, CPoint(0, 0)},
        {18, 0, 0, f, l, s, CPoint(5, 6)},
        {19, 0, 0, f, l, s, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        Group g;
        g.ApplySettings(in, c.group, FALSE);
        const CSettings& own = g.Settings();
        EXPECT_EQ(own.m_lineJoin, c.join) << c.group;
        EXPECT_EQ(own.m_lineWidth, c.width) << c.group;
        EXPECT_EQ(own.m_fillColor, c.fill) << c.group;
        EXPECT_EQ(own.m_lineColor, c.line) << c.group;
        EXPECT_EQ(own.m_shadowColor, c.shadow) << c.group;
        EXPECT_EQ(CPoint(own.m_gradientPoint), c.point) << c.group;
    }
}

TEST(ComplexBehaviour, ColoursAndLineWidthsReachTheChildren)
{
    TwoSquares t;
    t.g.SetColors(0x02000011, 0x02000022);
    EXPECT_EQ(t.g.Settings().m_lineColor, 0x02000011u) << "the line takes the fill colour";
    EXPECT_EQ(t.a->GetFillColor(), 0x02000011u);
    EXPECT_EQ(t.b->GetSecondColor(), 0x02000022u);

    Text text;
    auto* ch = static_cast<Shape*>(AddHead(&text, new Shape));
    text.SetColors(0x02000033, 0x02000044);
    // The text passes its colours on as group 11, so the line of each character changes together
    // with its fill.
    EXPECT_EQ(ch->m_nLastGroup, 11) << "text takes fill and line colour";
    EXPECT_EQ(ch->m_lastApplied.m_fillColor, 0x02000033u);

    t.g.Settings().m_lineWidth = 1001;
    t.a->Settings().m_lineWidth = 200;
    // 1001 * 0.5 = 500.5, which is cut to 500, and the width in points follows as 14. The child's
    // own 200 is not halved to 100; it is overwritten with the group's 500.
    t.g.ScaleLineWidth(0.5);
    EXPECT_EQ(t.g.Settings().m_lineWidth, 500);
    EXPECT_EQ(t.g.Settings().m_lineWidthPt, 14);
    EXPECT_EQ(t.a->m_nLastGroup, 6) << "the group's own width goes to its children";
    EXPECT_EQ(t.a->m_lastApplied.m_lineWidth, 500);
}

TEST(ComplexBehaviour, KindNameByComplexType)
{
    struct Case {
        int type;
        const char* name;
    };
    const Case cases[] = {
        {kComplexGroup, "Objet composé de 3 objets"},
        {kComplexYearCalendar, "Objet composé de 3 objets"},
        {kComplexTextInFigure, "Texte écrit dans une figure"},
        {kComplexTextOnCurve, "Texte écrit sur une courbe"},
        {kComplexMaskedPicture, "Image masquée"},
        {kComplexMaskedPictureInverted, "Image masquée"},
        {kComplexCombinedPictures, "Images combinées"},
        {kComplexDecoratedShape, "Étoile"},
    };
    // Plain groups and year calendars are named by their number of children, three here. A
    // decorated shape takes the name of its first child, which is why the named shape is added
    // before the others.
    for (const Case& c : cases) {
        Group g;
        g.SetComplexType(c.type);
        auto* first = new Shape;
        first->m_name = CString::FromQString(QStringLiteral("Étoile"));
        AddTail(&g, first);
        AddTail(&g, new Shape);
        AddTail(&g, new Shape);
        CString name;
        g.GetTypeName(name);
        // Compared as Unicode text, so the accented letters of the expected names are read as
        // UTF-8 first.
        EXPECT_EQ(name.ToQString(), QString::fromUtf8(c.name)) << c.type;
    }
}

TEST(ComplexBehaviour, KindQueriesCombineTheChildren)
{
    // An empty group does not answer all questions alike: questions about what it contains are
    // false, while being a figure, being reshapable and having a uniform style are true.
    Group empty;
    EXPECT_FALSE(empty.ContainsText(0));
    EXPECT_FALSE(empty.AreAllCells());
    EXPECT_FALSE(empty.AreAllTables());
    EXPECT_FALSE(empty.ContainsOnlyTTChars());
    EXPECT_TRUE(empty.IsFigure());
    EXPECT_TRUE(empty.CanReshape());
    EXPECT_TRUE(empty.HasUniformStyle());
    EXPECT_FALSE(empty.HasSeveralChildren());

    Group pictures;
    for (int i = 0; i < 2; ++i)
        static_cast<Shape*>(AddHead(&pictures, new Shape))->m_bPicture = TRUE;
    EXPECT_FALSE(pictures.ContainsPicture()) << "two pictures";
    Group onePicture;
    static_cast<Shape*>(AddHead(&onePicture, new Shape))->m_bPicture = TRUE;
    AddHead(&onePicture, new Shape);
    // Exactly one picture is wanted, and other children beside it do no harm.
    EXPECT_TRUE(onePicture.ContainsPicture());

    Group oneCalendarYear;
    auto* year = static_cast<Group*>(AddHead(&oneCalendarYear, new Group));
    year->SetComplexType(kComplexYearCalendar);
    // The nested calendar has no children, so the answer must come from its complex type.
    EXPECT_TRUE(oneCalendarYear.AreAllTables());

    Group texts;
    AddHead(&texts, new Text(CRect(), TRUE));
    AddHead(&texts, new Text(CRect(), FALSE));
    // 0 asks for text of either sort, 1 for text frames throughout and 2 for text without a frame,
    // so a mix of both satisfies 0 alone.
    EXPECT_TRUE(texts.ContainsText(0));
    EXPECT_FALSE(texts.ContainsText(1)) << "not every child is a text frame";
    EXPECT_FALSE(texts.ContainsText(2)) << "one child is a text frame";

    Group locked;
    AddHead(&locked, new Shape)->SetLockLevel(kLockLocked);
    AddHead(&locked, new Shape);
    EXPECT_EQ(locked.GetLockLevel(), kLockLocked) << "a locked member locks the group";
    EXPECT_EQ(locked.SetLockLevel(kLockHidden), kLockFree);
    // The group's own level and the reported one are separate: the group reported locked while
    // just a member was, and after hiding it reports free although its own level is hidden.
    EXPECT_EQ(locked.OwnLockLevel(), kLockHidden);
    EXPECT_EQ(locked.GetLockLevel(), kLockFree) << "hidden is not locked";

    Group clipart;
    clipart.SetInternalName("Mon ClipArt");
    AddHead(&clipart, new Text);
    EXPECT_TRUE(clipart.HasUniformStyle());
    Group mixed;
    AddHead(&mixed, new Shape);
    static_cast<Shape*>(AddHead(&mixed, new Shape))->Settings().m_gradientPoint = CPoint(3, 3);
    EXPECT_TRUE(mixed.HasUniformStyle()) << "gradient points are not compared";
    static_cast<Shape*>(AddHead(&mixed, new Shape))->Settings().m_lineColor = 7;
    // The gradient point may differ between children, but a single other line colour is enough to
    // break the uniform style.
    EXPECT_FALSE(mixed.HasUniformStyle());
}

TEST(ComplexBehaviour, BoundsSkipAnEmptyFirstChild)
{
    Group g;
    AddTail(&g, new Shape(CRect(0, 50, 100, 50)), 0, 0); // a horizontal line
    AddTail(&g, new Shape(CRect(0, 0, 10, 10)), 200, 200);
    AddTail(&g, new Shape(CRect(0, 0, 10, 10)), 300, 100);
    // The line has no height and counts as empty. The other two cover (200, 200, 210, 210) and
    // (300, 100, 310, 110), whose union is the expected rectangle; starting from the line's zero
    // corner would have stretched it.
    EXPECT_EQ(g.Rect(), CRect(200, 100, 310, 210));
    CRect bound;
    EXPECT_TRUE(g.GetBoundRect(&bound, FALSE));
    EXPECT_EQ(bound, CRect(200, 100, 310, 210)) << "empty rectangles add nothing to a union";

    Group outer;
    auto* inner = static_cast<Group*>(AddHead(&outer, new Group, 1000, 0));
    auto* leaf = static_cast<Shape*>(AddHead(inner, new Shape(CRect(0, 0, 10, 10)), 5, 5));
    EXPECT_EQ(outer.Rect(), CRect(1005, 5, 1015, 15)) << "adding climbs to the parent";
    leaf->SetRect(CRect(0, 0, 20, 20));
    // The leaf sits at (5, 5) in the inner group and is now 20 wide, so the inner bounds run from
    // 5 to 25, and the outer ones add the inner group's offset of 1000 in x.
    outer.RecalcBounds(0, 0, 1);
    EXPECT_EQ(inner->Rect(), CRect(5, 5, 25, 25)) << "mode 1 recomputes the descendants";
    EXPECT_EQ(outer.Rect(), CRect(1005, 5, 1025, 25));
    Group none;
    // Without children there are no bounds, and the return value says so; the rectangle should not
    // be used then.
    EXPECT_FALSE(none.GetBoundRect(&bound, FALSE));
}

TEST(ComplexBehaviour, DeleteEmptyTextsKeepsTheLastChild)
{
    struct Case {
        int emptyTexts;
        bool withShape;
        int left;
    };
    // With two texts and no shape one text has to stay, so one deletion is expected. With a shape
    // present all the texts may go, and with no text nothing happens.
    const Case cases[] = {{2, false, 1}, {1, true, 1}, {3, true, 1}, {0, true, 1}};
    for (const Case& c : cases) {
        PageScene scene;
        auto* g = static_cast<Group*>(AddHead(scene.page.get(), new Group));
        if (c.withShape)
            AddHead(g, new Shape(CRect(0, 0, 10, 10)));
        for (int i = 0; i < c.emptyTexts; ++i)
            AddHead(g, new Text(CRect(0, 0, 10, 10)));
        // The task collects one entry for each deletion. Declared after the scene, it is destroyed
        // first, while the document it was given still exists.
        CMultiTask task(&scene.doc);
        g->DeleteEmptyTexts(&task);
        // The deletion that leaves a group one child dissolves the group: the
        // survivor takes its place in the page.
        const bool dissolved = task.GetCount() > 0;
        EXPECT_EQ(g->GetChildCount(), dissolved ? 0 : c.left) << c.emptyTexts;
        // The page has one child either way: the group when nothing was deleted, or the survivor
        // that took its place.
        EXPECT_EQ(scene.page->GetChildCount(), 1) << c.emptyTexts;
        EXPECT_EQ(task.GetCount(), c.emptyTexts - (c.withShape ? 0 : 1)) << c.emptyTexts;
    }
}

TEST(ComplexBehaviour, OnViewScrolledPlacesTextChildren)
{
    Group g;
    auto* graphic = static_cast<Text*>(AddHead(&g, new Text(CRect(), FALSE), 10, 20));
    auto* frame = static_cast<Text*>(AddHead(&g, new Text(CRect(), TRUE), 30, 40));
    graphic->SetEditState(5);
    // Each child is placed at its offset in the group plus the given origin: 10 + 100 = 110 and 20
    // + 200 = 220 for the graphic text.
    g.OnViewScrolled(100, 200, 0, 0, 1.0);
    EXPECT_EQ(graphic->m_placed, CPoint(110, 220));
    EXPECT_EQ(graphic->m_nModeWhilePlaced, 1) << "graphic text is placed in edit mode 1";
    // The edit state 5 set beforehand must be back after the call, so mode 1 applies just while
    // the text is being placed. The frame is placed in its own mode, 0.
    EXPECT_EQ(graphic->GetEditState(), 5);
    EXPECT_EQ(frame->m_placed, CPoint(130, 240));
    EXPECT_EQ(frame->m_nModeWhilePlaced, 0);
}

TEST(ComplexBehaviour, RemoveEmptyChildrenPrunesOneLevelPerPass)
{
    int deleted = 0;
    Group g;
    // The group gets an inner group with one child, a shape without height and a normal shape. The
    // counter counts the shapes that are destroyed.
    auto* inner = static_cast<Group*>(AddHead(&g, new Group));
    CDraw* shrinking = AddHead(inner, new Shape(CRect(0, 0, 10, 10), &deleted));
    AddHead(&g, new Shape(CRect(0, 0, 10, 0), &deleted));
    AddHead(&g, new Shape(CRect(0, 0, 10, 10), &deleted));
    // The inner child becomes empty without the bounds following.
    shrinking->SetRect(CRect(0, 0, 0, 10));
    g.RemoveEmptyChildren();
    // The first pass deletes the flat shape and the one that shrank to zero width inside the inner
    // group. That leaves the inner group and the normal shape, and the second pass removes the
    // inner group.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(g.GetChildCount(), 2) << "the now empty group stays until the next pass";
    g.RemoveEmptyChildren();
    EXPECT_EQ(g.GetChildCount(), 1);
}
