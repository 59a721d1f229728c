// Painting of composites: the order of the passes, hidden children, group
// fills, combined and masked pictures, and the caller's clip.
#include "drawing/CComplexDraw.h"

#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"

#include <gtest/gtest.h>

using namespace drawing_test;

namespace {

// Black as the log records it in the passes of modes 1 and 8: a COLORREF in the PALETTERGB form,
// with 2 in its high byte. It does not compare equal to RGB(0, 0, 0), which is 0, so the expected
// calls must use this constant.
constexpr COLORREF kBlackRef = 0x02000000;
// Wide enough to hold the shapes placed here, so the clip argument cuts nothing unless a test
// passes a narrower one.
const RECT kAll{-1000000, -1000000, 1000000, 1000000};

// With the default atHead, children end up in the reverse of the order they were added: the first
// one added is at the tail. A null log is passed where a test looks at pixels or at the clip
// instead of calls.
OutlineShape* Child(Group& g, std::string name, CRect rc, std::vector<DrawCall>* log,
                    bool atHead = true)
{
    auto* p = new OutlineShape(std::move(name), rc, log);
    atHead ? AddHead(&g, p) : AddTail(&g, p);
    return p;
}

// The mode given here is the one asked of the composite. It may reach the children as several
// calls with other modes, as mode 1 does with 32, 8, 4 and 16.
void Paint(CDraw& object, CDC& dc, UINT mode = 1, RECT clip = kAll, INT_PTR flag = 0)
{
    object.Draw(0, 0, &dc, 1.0, 0, 0, clip, mode, 0, flag);
}

// Counts calls by name whatever their mode, so a child painted in two passes counts twice.
int CountOf(const std::vector<DrawCall>& log, const std::string& who)
{
    return int(std::count_if(log.begin(), log.end(), [&](const DrawCall& c) { return c.who == who; }));
}

} // namespace

TEST(ComplexPaint, ReliefsUnderAllFacesHeadLast)
{
    std::vector<DrawCall> log;
    Group g;
    Child(g, "ellipse", Px(0, 0, 50, 50), &log)->SetExtruded();
    Child(g, "rectangle", Px(20, 20, 80, 80), &log)->SetExtruded();
    Canvas canvas;
    Paint(g, canvas.dc);
    // The ellipse was added first, so it is at the tail and is painted first. Both calls of mode
    // 32 come before both of mode 1: if the rectangle's relief came just before its own face, it
    // would cover the ellipse's face where they overlap.
    const std::vector<DrawCall> expected = {
        {"ellipse", 32, 0, 0}, {"rectangle", 32, 0, 0}, {"ellipse", 1, kBlackRef, 0}, {"rectangle", 1, kBlackRef, 0}};
    EXPECT_EQ(log, expected);
}

TEST(ComplexPaint, HiddenChildrenOnlyInTheGlyphPass)
{
    for (UINT mode : {1u, 2u, 4u, 8u, 16u, 32u}) {
        SCOPED_TRACE(mode);
        std::vector<DrawCall> log;
        Group g;
        OutlineShape* hidden = Child(g, "hidden", Px(0, 0, 10, 10), &log);
        OutlineShape* locked = Child(g, "locked", Px(20, 0, 30, 10), &log);
        // A child that is not extruded gets no call of mode 32, so both are extruded to give that
        // mode something to paint.
        hidden->SetExtruded();
        locked->SetExtruded();
        hidden->SetLockLevel(kLockHidden);
        locked->SetLockLevel(kLockLocked);
        Canvas canvas;
        Paint(g, canvas.dc, mode);
        EXPECT_EQ(CountOf(log, "hidden"), mode == 2 ? 1 : 0);
        // The locked child shows that the mode does paint something, so a count of 0 for the
        // hidden one comes from the hiding. It is "at least" because mode 1 calls an extruded
        // child twice, with 32 and with 1.
        EXPECT_GE(CountOf(log, "locked"), 1);
    }
}

TEST(ComplexPaint, GroupFillOnceOverTheChildren)
{
    struct Case {
        int kind, opacity, children;
        bool groupFill;
    };
    // The group lays the fill itself for a gradient, a hatch or a translucent solid shared by two
    // children. An opaque solid, rays, or a gradient with a single child is left to the children's
    // own calls of mode 1.
    const Case cases[] = {
        {kFillGradient, 255, 2, true}, {kFillGradient, 255, 1, false}, {kFillSolid, 255, 2, false},
        {kFillSolid, 128, 2, true},    {kFillRays, 255, 2, false},      {kFillHatch, 255, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.opacity << " " << c.children);
        std::vector<DrawCall> log;
        Group g;
        g.Settings().m_fillKind = c.kind;
        g.Settings().m_fillOpacity = c.opacity;
        Child(g, "a", Px(10, 10, 60, 60), &log);
        if (c.children == 2)
            Child(g, "b", Px(40, 40, 90, 90), &log);
        Canvas canvas;
        Paint(g, canvas.dc);
        std::vector<DrawCall> expected;
        if (c.groupFill) // the outlines clip the fill, then the children paint over it
            expected = {{"a", 8, kBlackRef, 1}, {"b", 8, kBlackRef, 0}, {"a", 4, 0, 0}, {"b", 4, 0, 0}};
        else if (c.children == 2)
            expected = {{"a", 1, kBlackRef, 0}, {"b", 1, kBlackRef, 0}};
        else
            expected = {{"a", 1, kBlackRef, 0}};
        // Comparing whole vectors checks the order and also catches an extra or repeated pass.
        EXPECT_EQ(log, expected);
    }

    // A translucent group fill is laid once: the overlap is no darker.
    Group g;
    g.Settings().m_fillKind = kFillSolid;
    g.Settings().m_fillOpacity = 128;
    g.Settings().m_fillColor = RGB(0, 0, 0);
    Child(g, "a", Px(10, 10, 60, 60), nullptr);
    Child(g, "b", Px(40, 40, 90, 90), nullptr);
    Canvas canvas;
    // Set before painting, so that the box read afterwards shows whether the clipping to the
    // outlines was undone.
    canvas.dc.IntersectClipRect(0, 0, 150, 150);
    Paint(g, canvas.dc);
    // Black at opacity 128 over white gives about 127, below the limit of 160. The point (50, 50)
    // lies in both squares and (20, 20) in the first alone: a fill laid twice would leave about 63
    // in the overlap and break the equality below.
    EXPECT_LT(qRed(canvas.At(20, 20)), 160);
    EXPECT_EQ(canvas.At(20, 20), canvas.At(50, 50));
    EXPECT_EQ(canvas.At(100, 100), Rgb(255, 255, 255));
    CRect box;
    canvas.dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 150, 150)) << "the caller's clip survives the fill";

    // Only pictures to fill: the reliefs are painted, nothing else.
    std::vector<DrawCall> log;
    Group pictures;
    pictures.Settings().m_fillKind = kFillHatch;
    for (const char* name : {"p", "q"}) {
        OutlineShape* p = Child(pictures, name, Px(0, 0, 10, 10), &log);
        p->m_bPicture = TRUE;
        p->SetExtruded();
    }
    Paint(pictures, canvas.dc);
    // A picture takes no part in the group fill, so there is no outline call of mode 8 and no call
    // of mode 4 after it.
    const std::vector<DrawCall> reliefs = {{"p", 32, 0, 0}, {"q", 32, 0, 0}};
    EXPECT_EQ(log, reliefs);
}

TEST(ComplexPaint, CombinedPicturesPaintTheirResultOnly)
{
    std::vector<DrawCall> log;
    Group g;
    g.SetComplexType(kComplexCombinedPictures);
    // Added first, then pushed back by the two others: head to tail the list is first, second,
    // result. The tail child is the one painted.
    OutlineShape* last = Child(g, "result", Px(0, 0, 10, 10), &log);
    Child(g, "second", Px(0, 0, 10, 10), &log, true);
    Child(g, "first", Px(0, 0, 10, 10), &log, true);
    Canvas canvas;
    Paint(g, canvas.dc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "result");
    log.clear();
    // With the tail child hidden, the next one towards the head stands in for it, so "second" is
    // expected and not "first". The log is cleared beforehand because it keeps growing from one
    // paint to the next.
    last->SetLockLevel(kLockHidden);
    Paint(g, canvas.dc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].who, "second");
}

// A 100-pixel red picture masked by the square (30, 30)-(70, 70).
TEST(ComplexPaint, MaskedPictures)
{
    struct Case {
        int type;
        RECT clip;
        QRgb inside, outside;
    };
    const QRgb red = Rgb(255, 0, 0), white = Rgb(255, 255, 255);
    // In the last two cases the clip ends at x = 20 and the shape starts at x = 30. The plain mask
    // then leaves nothing to paint, while the inverted one still shows the picture at (10, 10).
    const Case cases[] = {
        {kComplexMaskedPicture, kAll, red, white},
        {kComplexMaskedPictureInverted, kAll, white, red},
        {kComplexMaskedPicture, Px(0, 0, 20, 100), white, white}, // the shape is scrolled out
        {kComplexMaskedPictureInverted, Px(0, 0, 20, 100), white, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " clip right " << c.clip.right);
        std::vector<DrawCall> log;
        Group g;
        g.SetComplexType(c.type);
        OutlineShape* picture = Child(g, "picture", Px(0, 0, 100, 100), &log);
        picture->m_bPicture = TRUE;
        picture->m_color = RGB(255, 0, 0);
        Child(g, "shape", Px(30, 30, 70, 70), &log);
        g.Settings().m_lineWidth = 10;
        Canvas canvas;
        canvas.dc.IntersectClipRect(0, 0, 180, 180);
        Paint(g, canvas.dc, 1, c.clip);
        // The point (50, 50) is inside the shape, (10, 10) is in the picture but outside the
        // shape, and (150, 150) is beyond the picture yet within the caller's clip.
        EXPECT_EQ(canvas.At(50, 50), c.inside);
        EXPECT_EQ(canvas.At(10, 10), c.outside);
        EXPECT_EQ(canvas.At(150, 150), white);
        CRect box;
        canvas.dc.GetClipBox(&box);
        EXPECT_EQ(box, CRect(0, 0, 180, 180)) << "the caller's clip comes back";
        // False for the third case alone, where both points stay white. The count is tested before
        // log.back() because calling back() on an empty vector is undefined.
        const bool painted = c.inside == red || c.outside == red;
        EXPECT_EQ(CountOf(log, "shape") > 0 && log.back().mode == 16, painted) << "border over it";
    }
}

TEST(ComplexPaint, OutlinePassCutsTheCallersClip)
{
    Group g;
    Child(g, "a", Px(10, 10, 40, 40), nullptr);
    Child(g, "b", Px(60, 60, 90, 90), nullptr);
    Canvas canvas;
    canvas.dc.IntersectClipRect(0, 0, 100, 100);
    // Asked for directly, the outline pass leaves its clip on the caller's context, unlike the
    // fills and masks above, which restore it.
    Paint(g, canvas.dc, 8, kAll, 1);
    EXPECT_TRUE(canvas.dc.PtVisible(20, 20));
    EXPECT_TRUE(canvas.dc.PtVisible(70, 70));
    // This point is in the gap between the squares, and (95, 5) is within the old clip but outside
    // both. What stays visible is the union of the outlines, not the box around them.
    EXPECT_FALSE(canvas.dc.PtVisible(50, 50));
    EXPECT_FALSE(canvas.dc.PtVisible(95, 5));
}
