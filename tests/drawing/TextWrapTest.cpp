/*
 * Checks how text wraps around drawing objects, in two halves. The first asks shapes, lines and
 * groups for the spans they take from a horizontal band of text, and compares the returned kind
 * and the rectangles with worked values. The second puts objects and text frames on a page, starts
 * a reflow, and counts layouts and repaints. A reflow without wrap must also hand back the modes
 * it found, in nested groups and in a selection. Frame starts with its layout counts at zero, so
 * the counts come from the reflow under test.
 */
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "tests/drawing/DrawFixtures.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

using Spans = std::vector<CRect>;
using SpanArray = CArray<CRect, CRect&>;

// Spans that are open to one side end here rather than at the edge of the band.
constexpr int kLeftEnd = -1000000000;
constexpr int kRightEnd = 1000000000;

Spans FromArray(const SpanArray& a)
{
    Spans out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(a[i]);
    return out;
}

// TextWrap takes mode, style, distance in that order, while this helper takes the distance before
// the style. The previous values land in old and are dropped.
void SetWrap(CDraw& object, int mode, int distance = 0, int style = 0)
{
    TextWrap old;
    object.ExchangeTextWrap(&old, TextWrap{mode, style, distance});
}

// A line from points relative to the first one (a closed line repeats its
// first two points at the end).
std::unique_ptr<CLine> NewPlainLine(std::vector<CPoint> pts, BOOL closed)
{
    // The count is taken before the repeated points are added, so Create gets n = 4 for a closed
    // square although the array holds 6 points. Closing needs at least two points.
    const int n = int(pts.size());
    if (closed) {
        pts.push_back(pts[0]);
        pts.push_back(pts[1]);
    }
    auto pLine = std::make_unique<CLine>();
    pLine->Create(pts.data(), n, 1.0, CSettings(), closed, TRUE, FALSE);
    return pLine;
}

class Frame : public CTextRect {
public:
    // Laid out only by what the test does.
    explicit Frame(CRect rc)
    {
        m_rect = rc;
        // Cleared last, so nothing done during construction counts as a layout and the tests can
        // expect exact numbers.
        m_story->m_layoutCounts = {};
    }
    CNewBlock& Block() { return *m_story; }
    // The size the story holds for the frame.
    CSize StorySize() { return CSize(m_story->m_frames[0]->m_width, m_story->m_frames[0]->m_height); }
};

} // namespace

// The shape covers 1000 to 3000 both ways. Spans keep the band's top and bottom; only left and
// right follow the mode. A distance of 100 gives 900 to 3100 around and 1100 to 2900 inside. With
// 1100 the inside would run from 2100 to 1900, so nothing is left and the kind is 0. The kind is
// not always the mode: left, right and above-and-below all answer 3. Distance does not widen the
// shape vertically, so a band that merely touches its top or bottom is free.
TEST(TextWrap, RectangleRuleByMode)
{
    const CRect band(0, 1500, 5000, 1600);
    struct Case {
        const char* name;
        int mode, distance;
        CRect band;
        int kind;
        Spans spans;
    } cases[] = {
        {"none", 0, 100, band, 0, {}},
        {"left: open to the right", 1, 0, band, 3, {{1000, 1500, kRightEnd, 1600}}},
        {"right: open to the left", 2, 0, band, 3, {{kLeftEnd, 1500, 3000, 1600}}},
        {"around, widened left and right", 3, 100, band, 3, {{900, 1500, 3100, 1600}}},
        {"largest side", 4, 100, band, 4, {{900, 1500, 3100, 1600}}},
        {"above and below: the whole band", 5, 0, band, 3, {band}},
        {"inside, shrunk on all sides", 6, 100, band, 6, {{1100, 1500, 2900, 1600}}},
        {"inside, distance over half the width", 6, 1100, band, 0, {}},
        {"band just above, large distance", 3, 5000, CRect(0, 800, 5000, 1000), 0, {}},
        {"band just below, large distance", 3, 5000, CRect(0, 3000, 5000, 3100), 0, {}},
        {"damaged mode", 9, 0, band, 0, {}},
    };
    for (const Case& c : cases) {
        Shape shape(CRect(1000, 1000, 3000, 3000));
        SetWrap(shape, c.mode, c.distance);
        SpanArray spans;
        EXPECT_EQ(shape.GetWrapSpan(c.band, &spans), c.kind) << c.name;
        EXPECT_EQ(FromArray(spans), c.spans) << c.name;
    }
}

// Each segment crossing the band takes its x range there, widened by the distance. The V's left
// arm is at x = y / 2, so 450 to 500 in the band 900 to 1000, and 350 to 600 with distance 100.
// With 600 the arms reach 1100 and 900, overlap and merge. A vertical edge counts as one unit
// wide: the square's sides take -100 to 101 and 1900 to 2101, which leaves 101 to 1900 inside.
// Unlike the rectangle rule, left and right stop at the band's ends.
TEST(TextWrap, OutlineRuleFollowsTheSegments)
{
    const std::vector<CPoint> square{{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}};
    const std::vector<CPoint> vee{{0, 0}, {1000, 2000}, {2000, 0}};
    const std::vector<CPoint> flat{{0, 0}, {2000, 0}};
    const CRect across(-1000, 900, 3000, 1000);
    struct Case {
        const char* name;
        std::vector<CPoint> points;
        BOOL closed;
        int mode, distance;
        CRect band;
        int kind;
        Spans spans;
    } cases[] = {
        {"closed shape crossed: one span, the inside gap joins", square, TRUE, 3, 100, across, 3,
         {{-100, 900, 2101, 1000}}},
        {"V: one span per arm", vee, FALSE, 3, 100, across, 3,
         {{350, 900, 600, 1000}, {1400, 900, 1650, 1000}}},
        {"V: arms merged once they meet", vee, FALSE, 3, 600, across, 3,
         {{-150, 900, 2150, 1000}}},
        {"band inside without crossing, around", square, TRUE, 3, 0, CRect(500, 900, 1500, 1000),
         3, {{500, 900, 1500, 1000}}},
        {"band inside without crossing, largest side", square, TRUE, 4, 0,
         CRect(500, 900, 1500, 1000), 3, {{500, 900, 1500, 1000}}},
        {"band inside without crossing, inside", square, TRUE, 6, 0, CRect(500, 900, 1500, 1000),
         6, {{500, 900, 1500, 1000}}},
        {"band beside the shape", square, TRUE, 3, 0, CRect(2500, 900, 3500, 1000), 0, {}},
        {"flat segment: no division, one unit high", flat, FALSE, 3, 0, CRect(-500, -50, 3000, 50),
         3, {{0, 0, 2000, 1}}},
        {"left of a closed shape", square, TRUE, 1, 100, across, 3, {{-100, 900, 3000, 1000}}},
        {"right of a closed shape", square, TRUE, 2, 100, across, 3, {{-1000, 900, 2101, 1000}}},
        {"largest side", square, TRUE, 4, 100, across, 4, {{-100, 900, 2101, 1000}}},
        {"inside a closed shape", square, TRUE, 6, 100, across, 6, {{101, 900, 1900, 1000}}},
        // A hairline's rectangle is at least 0.1 mm wide.
        {"framed style takes the rectangle", vee, FALSE, 3, 0, across, 3,
         {{0, 900, 3000, 1000}}},
    };
    for (const Case& c : cases) {
        auto pLine = NewPlainLine(c.points, c.closed);
        // The style comes from the case name: one beginning with "framed" gets style 1, the others
        // 0. Renaming that case changes what it tests.
        SetWrap(*pLine, c.mode, c.distance, std::string(c.name).rfind("framed", 0) == 0 ? 1 : 0);
        SpanArray spans;
        EXPECT_EQ(pLine->GetWrapSpan(c.band, &spans), c.kind) << c.name;
        EXPECT_EQ(FromArray(spans), c.spans) << c.name;
    }
}

// Children sit 1000 to the right in the group, so a rectangle from 3000 to 4000 yields a span from
// 4000 to 5000. Once a child answers inside, spans of the around kind are left out, whichever
// child comes first. Two children of mode 4 give kind 3 with both spans kept.
TEST(TextWrap, CompositeGathersItsChildrensSpans)
{
    const CRect band(0, 100, 10000, 200);
    struct Child {
        CRect rc;
        int mode;
    };
    struct Case {
        const char* name;
        std::vector<Child> children;
        int kind;
        Spans spans;
    } cases[] = {
        {"two of largest side give around, both spans",
         {{{0, 0, 1000, 1000}, 4}, {{3000, 0, 4000, 1000}, 4}},
         3,
         {{1000, 100, 2000, 200}, {4000, 100, 5000, 200}}},
        {"inside wins over around", {{{0, 0, 1000, 1000}, 3}, {{3000, 0, 4000, 1000}, 6}}, 6,
         {{4000, 100, 5000, 200}}},
        {"around after inside is dropped", {{{3000, 0, 4000, 1000}, 6}, {{0, 0, 1000, 1000}, 3}},
         6, {{4000, 100, 5000, 200}}},
        {"overlapping spans merged", {{{0, 0, 1000, 1000}, 3}, {{500, 0, 1500, 1000}, 3}}, 3,
         {{1000, 100, 2500, 200}}},
        {"children without wrap", {{{0, 0, 1000, 1000}, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        Group group;
        for (const Child& child : c.children) {
            auto* pShape = new Shape(child.rc);
            SetWrap(*pShape, child.mode);
            AddTail(&group, pShape, 1000, 0);
        }
        SpanArray spans;
        EXPECT_EQ(group.GetWrapSpan(band, &spans), c.kind) << c.name;
        EXPECT_EQ(FromArray(spans), c.spans) << c.name;
    }
}

TEST(TextWrap, CompositeValuesAndExchanges)
{
    Group group;
    auto* a = static_cast<Shape*>(AddTail(&group, new Shape(CRect(0, 0, 10, 10))));
    auto* b = static_cast<Shape*>(AddTail(&group, new Shape(CRect(0, 0, 10, 10))));
    TextWrap scratch;
    a->ExchangeTextWrap(&scratch, TextWrap{4, 1, 300});
    b->ExchangeTextWrap(&scratch, TextWrap{2, 0, 500});
    // For children with different modes the two getters disagree: GetWrapMode answers 4, from the
    // first child, while GetWrap copies the last child's 2.
    EXPECT_EQ(group.GetWrapMode(), 4);
    TextWrap got;
    group.GetWrap(&got);
    EXPECT_EQ(got.mode, 2); // the last child's values
    EXPECT_EQ(group.ExchangeWrapStyle(1), 0);         // the last child's old style
    EXPECT_EQ(group.ExchangeWrapDistance(100), 500);  // the largest old distance
    // An exchange on the group reaches its children, so the steps from here build on each other:
    // both children now have mode 3, and the later exchange to mode 0 leaves none that wraps.
    EXPECT_EQ(group.ExchangeWrapMode(3), 4);
    EXPECT_EQ(a->GetWrapMode(), 3);
    EXPECT_EQ(group.GetWrappingChildCount(), 2);
    TextWrap old;
    group.ExchangeTextWrap(&old, TextWrap{0, 0, 0});
    EXPECT_EQ(old.mode, 3);
    EXPECT_EQ(group.GetWrappingChildCount(), 0);
    EXPECT_FALSE(Group().CanWrapText()); // no children
    EXPECT_FALSE(group.CanWrapText());    // plain shapes cannot wrap
    auto pLine = NewPlainLine({{0, 0}, {100, 100}}, FALSE);
    EXPECT_TRUE(pLine->CanWrapText());
}

TEST(TextWrap, ReflowLaysOverlappedFramesOutAndRepaintsUnlessSuspended)
{
    for (int suspended : {0, 1}) {
        PageScene scene;
        scene.app.m_nViewSuspended = suspended;
        auto* near = new Frame(CRect(0, 0, 5000, 5000));
        auto* far = new Frame(CRect(0, 0, 5000, 5000));
        AddTail(scene.page.get(), near, 0, 0);
        AddTail(scene.page.get(), far, 20000, 0);
        // At (2000, 2000) the shape lies within near, which spans 0 to 5000, and far from the
        // frame starting at 20000. Only near may be laid out.
        auto* pShape = static_cast<Shape*>(
            AddHead(scene.page.get(), new Shape(CRect(0, 0, 1000, 1000)), 2000, 2000));
        SetWrap(*pShape, 3);
        EXPECT_TRUE(pShape->ReflowWrappedTexts()) << suspended;
        EXPECT_EQ(near->Block().m_layoutCounts.frames, 1) << suspended;
        EXPECT_EQ(far->Block().m_layoutCounts.frames, 0) << suspended;
        // Suspending the view holds back the repaint but not the layout, which is counted the same
        // in both rounds.
        EXPECT_EQ(scene.view.m_invalidated.size(), suspended ? 0u : 1u);
        // Without wrap the same frames are laid out, and the mode comes back.
        EXPECT_TRUE(pShape->ReflowWithoutWrap());
        EXPECT_EQ(near->Block().m_layoutCounts.frames, 2);
        EXPECT_EQ(pShape->GetWrapMode(), 3);
    }
}

TEST(TextWrap, CompositeReflowNotesEachFrameOnce)
{
    PageScene scene;
    auto* pText = new Frame(CRect(0, 0, 5000, 5000));
    AddTail(scene.page.get(), pText, 0, 0);
    auto* pGroup = new Group;
    for (int x : {1000, 2000})
        SetWrap(*AddTail(pGroup, new Shape(CRect(0, 0, 500, 500)), x, 1000), 3);
    AddHead(scene.page.get(), pGroup, 0, 0);
    // The qualified call sets the mode stored in the group itself. The group's own version would
    // pass the mode on to the children instead.
    pGroup->CDraw::ExchangeWrapMode(3);
    EXPECT_TRUE(pGroup->ReflowWrappedTexts());
    // Both children overlap the frame, yet it is laid out once, while the repaints are not merged.
    EXPECT_EQ(pText->Block().m_layoutCounts.frames, 1);
    EXPECT_EQ(scene.view.m_invalidated.size(), 2u); // repainted for each child
}

// The five modes are set so that a mix-up shows: the groups' own modes, 5 and 3, are stored apart
// from those of the children, and b starts at 0, so giving wrap back to an object that had none
// would be noticed.
TEST(TextWrap, ReflowWithoutWrapGivesEveryModeBack)
{
    PageScene scene;
    AddTail(scene.page.get(), new Frame(CRect(0, 0, 9000, 9000)), 0, 0);
    auto* pOuter = new Group;
    auto* pInner = new Group;
    auto* a = AddTail(pInner, new Shape(CRect(0, 0, 500, 500)));
    auto* b = AddTail(pInner, new Shape(CRect(0, 0, 500, 500)), 600, 0);
    auto* c = AddTail(pOuter, new Shape(CRect(0, 0, 500, 500)), 2000, 0);
    AddTail(pOuter, pInner, 0, 0);
    AddHead(scene.page.get(), pOuter, 100, 100);
    SetWrap(*a, 3);
    SetWrap(*b, 0);
    SetWrap(*c, 2);
    pInner->CDraw::ExchangeWrapMode(5);
    pOuter->CDraw::ExchangeWrapMode(3);
    // The objects must already be on the page with the frame beneath them, and the modes are set
    // last, just before the reflow that takes them away for a time.
    pOuter->ReflowWithoutWrap();
    EXPECT_EQ(a->GetWrapMode(), 3);
    EXPECT_EQ(b->GetWrapMode(), 0);
    EXPECT_EQ(c->GetWrapMode(), 2);
    EXPECT_EQ(pInner->CDraw::GetWrapMode(), 5);
    EXPECT_EQ(pOuter->CDraw::GetWrapMode(), 3);
}

TEST(TextWrap, TextInFigureFitsTheFrameToTheShape)
{
    Group figure;
    figure.SetComplexType(kComplexTextInFigure);
    auto* pFrame = new Frame(CRect(0, 0, 10, 10));
    CNewBlock& block = pFrame->Block();
    AddTail(&figure, new Shape(CRect(100, 200, 1100, 700)), 50, 60);
    AddTail(&figure, pFrame, 0, 0);
    // FALSE does not mean that nothing happened: the frame is resized and laid out once all the
    // same.
    EXPECT_FALSE(figure.ReflowWrappedTexts());
    // The frame takes the shape's size, 1100 - 100 by 700 - 200, with its own rectangle starting
    // at 0. The shape's left and top go into the offset instead: 50 + 100 = 150 and 60 + 200 =
    // 260. The story has to hold the new size too, or the text would still be laid out for 10 by
    // 10.
    EXPECT_EQ(pFrame->Rect(), CRect(0, 0, 1000, 500));
    POINT at;
    figure.GetDirectChildOffset(&at, pFrame);
    EXPECT_EQ(CPoint(at), CPoint(150, 260));
    EXPECT_EQ(pFrame->StorySize(), CSize(1000, 500));
    EXPECT_EQ(block.m_layoutCounts.frames, 1);
}

// The selection holds its members without parenting them.
TEST(TextWrap, SelectionReflowWithoutWrapGivesEveryModeBack)
{
    PageScene scene;
    auto* pText = new Frame(CRect(0, 0, 9000, 9000));
    AddTail(scene.page.get(), pText, 0, 0);
    auto* pGroup = new Group;
    auto* a = AddTail(pGroup, new Shape(CRect(0, 0, 500, 500)));
    auto* b = AddTail(pGroup, new Shape(CRect(0, 0, 500, 500)), 600, 0);
    AddHead(scene.page.get(), pGroup, 100, 100);
    auto* c = AddHead(scene.page.get(), new Shape(CRect(0, 0, 500, 500)), 3000, 3000);
    SetWrap(*a, 3);
    SetWrap(*c, 2);
    pGroup->CDraw::ExchangeWrapMode(4);
    scene.page->SelectObject(pGroup, FALSE);
    scene.page->SelectObject(c, TRUE);
    // Dropped here so that only repaints caused by the reflow are counted, one for each of the two
    // selected objects.
    scene.view.m_invalidated.clear();
    CTmpGroup& selection = *scene.page->GetSelectionGroup();
    EXPECT_TRUE(selection.ReflowWithoutWrap());
    EXPECT_EQ(pText->Block().m_layoutCounts.frames, 1); // overlapped by both members, laid out once
    EXPECT_EQ(scene.view.m_invalidated.size(), 2u);
    EXPECT_EQ(a->GetWrapMode(), 3);
    EXPECT_EQ(b->GetWrapMode(), 0);
    EXPECT_EQ(c->GetWrapMode(), 2);
    EXPECT_EQ(pGroup->CDraw::GetWrapMode(), 4);
    // The reflow must leave the member on its page; being handled through the selection does not
    // change its parent.
    EXPECT_EQ(c->GetParent(), scene.page.get());
}
