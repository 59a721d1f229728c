// Sizing of a text frame: its transformations, the fit of its height to its
// text and the object tied to it.
#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace text_test;

namespace {

// One paragraph of five lines: \v breaks a line, \r ends the paragraph.
const char* const kFiveLines = "aaaa\vbbbb\vcccc\vdddd\veeee\r";

// A frame made at its rectangle, showing a laid-out story of its own.
class SizedFrame : public TestFrame {
public:
    explicit SizedFrame(CRect rc) : TestFrame(rc) { m_creationRect = rc; }
};

// The caller owns the result. Releasing the frame from the set keeps the set's destructor from
// deleting it, and the reflow comes last so that the story's frame size and text height can be
// read at once.
CTextRect* MakeSizedFrame(const CRect& rc, const char* text)
{
    FrameSet owners;
    owners.frames.push_back(std::make_unique<SizedFrame>(rc));
    std::shared_ptr<CNewBlock> story(MakeFramedStory(text, owners).release());
    CTextRect* frame = owners.frames[0].release();
    frame->ShowStory(story, 0);
    story->ReflowAll();
    return frame;
}

// Holds the frame until a test releases it to a group or page. After that the pointer is null, so
// Story() and StoryFrameSize() must not be called any more.
struct OneFrame {
    explicit OneFrame(const CRect& rc, const char* text = kFiveLines) : frame(MakeSizedFrame(rc, text)) {}
    std::unique_ptr<CTextRect> frame;
    CNewBlock& Story() { return *frame->GetBlock(); }
    CSize StoryFrameSize() { return {Story().m_frames[0]->m_width, Story().m_frames[0]->m_height}; }
};

// The union of the points of all border surfaces. The first point seeds the rectangle; otherwise
// its initial value would be merged into the result. The cast requires each child of the frame to
// be a CSurface.
CRect BorderBounds(CTextRect& frame)
{
    CRect rc;
    bool first = true;
    for (CDraw* p : drawing_test::Children(frame)) {
        for (const CPoint& pt : static_cast<CSurface*>(p)->GivenPoints()) {
            const CRect one(pt, pt);
            rc = first ? one : CRect(std::min(rc.left, pt.x), std::min(rc.top, pt.y), std::max(rc.right, pt.x),
                                     std::max(rc.bottom, pt.y));
            first = false;
        }
    }
    return rc;
}

} // namespace

TEST(TextFrameSize, TurnsSlantsAndMirrorsLeaveTheFrame)
{
    OneFrame f(CRect(0, 0, 1000, 5000));
    for (int kind : {kTransformRotate, kTransformSlantX, kTransformSlantY, kTransformReflect}) {
        f.frame->Transform(COperation(kind, 30.0, 500, 500), TRUE, TRUE, TRUE);
        EXPECT_EQ(f.frame->Rect(), CRect(0, 0, 1000, 5000)) << kind;
    }
    POSITION pos = nullptr;
    f.frame->GetFirstTransformPosition(pos);
    EXPECT_EQ(pos, nullptr) << "nothing recorded";

    // In a group the other object turns about the centre, the frame only moves.
    drawing_test::Group group;
    // Released so that the fixture does not delete a frame that now sits in the group.
    CTextRect* frame = f.frame.release();
    auto* other = new document_test::Shape(CRect(0, 0, 100, 100));
    drawing_test::AddTail(&group, frame, 0, 0);
    drawing_test::AddTail(&group, other, 2000, 0);
    group.Transform(COperation(kTransformRotate, 90.0, 0, 0), TRUE, TRUE, TRUE);
    EXPECT_EQ(frame->Rect(), CRect(0, 0, 1000, 5000));
    EXPECT_NE(drawing_test::DirectOffset(&group, other), CPoint(2000, 0));
}

TEST(TextFrameSize, ScalingMovesTheCornersAndTellsTheStory)
{
    OneFrame f(CRect(0, 0, 1000, 5000));
    CSettings border;
    border.m_lineWidth = 2;
    f.frame->ApplyBorder(&border);
    const CRect before = BorderBounds(*f.frame);
    f.frame->Transform(COperation(kTransformScale, 2.0, 0, 0, 2.0), TRUE, TRUE, TRUE);
    EXPECT_EQ(f.frame->Rect(), CRect(0, 0, 2000, 10000));
    EXPECT_EQ(f.StoryFrameSize(), CSize(2000, 10000));
    const CRect after = BorderBounds(*f.frame);
    // The border adds the same margin before and after, so it cancels out: the difference is 2000
    // - 1000 in width and 10000 - 5000 in height.
    EXPECT_EQ(after.Width() - before.Width(), 1000) << "the border goes round the new size";
    EXPECT_EQ(after.Height() - before.Height(), 5000);
    POSITION pos = nullptr;
    f.frame->GetFirstTransformPosition(pos);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(f.frame->GetNextTransform(pos)->m_kind, kTransformScale);
}

TEST(TextFrameSize, GeometryReplaysTheRecordedScalingsInOrderAndLaysOutOnce)
{
    // The centres differ, so the order shows in the result: the left edge goes from 100 to 200,
    // then 250, then about 287. Applied in reverse order, the same steps would end at 400.
    const COperation steps[] = {COperation(kTransformScale, 2.0, 0, 0, 1.5), COperation(kTransformScale, 0.5, 300, 700, 3.0),
                                COperation(kTransformScaleX, 1.25, 100, 100)};
    OneFrame recorded(CRect(100, 200, 1100, 5200));
    OneFrame plain(CRect(100, 200, 1100, 5200));
    for (const COperation& op : steps) {
        recorded.frame->Transform(op, TRUE, TRUE, TRUE);
        plain.frame->Transform(op, TRUE, FALSE, FALSE);
    }
    // The replay must lose this scaling, since the expected rectangle is the one of the plain
    // frame, which received only the three steps.
    recorded.frame->Transform(COperation(kTransformScale, 3.0, 0, 0, 3.0), TRUE, FALSE, FALSE); // not recorded
    // Earlier transformations may have laid the story out too, so only the difference from this
    // count is checked.
    const int layouts = recorded.Story().m_layoutCounts.frames;
    recorded.frame->TransformGeometry(TRUE, TRUE);
    EXPECT_EQ(recorded.frame->Rect(), plain.frame->Rect());
    EXPECT_EQ(recorded.StoryFrameSize(), plain.frame->Rect().Size());
    EXPECT_EQ(recorded.Story().m_layoutCounts.frames - layouts, 1);
}

TEST(TextFrameSize, FitToTextAboutTheTopEdge)
{
    OneFrame f(CRect(0, 0, 1000, 5000));
    // The expectations are derived from the measured height and hold for whatever height the font
    // gives; a text of 4000 would end in a frame of 4040.
    const int text = f.Story().m_frames[0]->GetTextHeight();
    ASSERT_GT(text, 0);
    // A frame twice as high as its text ends 1 % above it, its top kept.
    f.frame->Transform(COperation(kTransformScale, 1.0, 0, 0, 2.0 * text / 5000), TRUE, FALSE, TRUE);
    ASSERT_EQ(f.frame->Rect().Height(), 2 * text);
    EXPECT_TRUE(f.frame->FitFrameToText(0, FALSE));
    EXPECT_EQ(f.frame->Rect(), CRect(0, 0, 1000, text * 101 / 100));

    // An empty frame and a frame without height stay as they are.
    OneFrame empty(CRect(0, 0, 1000, 5000), "\r");
    // TRUE is returned here as well, so the result does not tell whether the height changed.
    EXPECT_TRUE(empty.frame->FitFrameToText(0, FALSE));
    EXPECT_EQ(empty.frame->Rect(), CRect(0, 0, 1000, 5000));
    OneFrame flat(CRect(0, 0, 1000, 0));
    EXPECT_TRUE(flat.frame->FitFrameToText(1, FALSE));
    EXPECT_EQ(flat.frame->Rect(), CRect(0, 0, 1000, 0));
}

TEST(TextFrameSize, FitToTextOnAPageMovesTheTiedObject)
{
    document_test::NoPrinterApp app;
    // The anchor is the part that stays in place: 0 the top, 1 the middle, 2 the bottom. The value
    // 3 is expected to act like 0.
    for (int anchor : {0, 1, 2, 3}) {
        CPage page;
        OneFrame f(CRect(0, 0, 1000, 5000));
        const int text = f.Story().m_frames[0]->GetTextHeight();
        const int h = 5000;
        CTextRect* frame = f.frame.release();
        frame->SetInternalName("adresse");
        document_test::Place(page, frame, 10000, 20000);
        auto* tied = new document_test::Shape(CRect(0, 0, 100, 100));
        // The name between the angle brackets is the frame's internal name; this is what ties the
        // shape to it.
        tied->SetInternalName("Z<adresse>@Z");
        document_test::Place(page, tied, 30000, 40000);
        frame->FitFrameToText(anchor, FALSE);
        const int fitted = text * 101 / 100;
        EXPECT_NEAR(frame->Rect().Height(), fitted, 1) << anchor;
        // The anchor edge stays where it was on the page.
        const CPoint at = drawing_test::DirectOffset(&page, frame);
        // The page offset and the frame's own top both can change, so only their sum gives the
        // position on the page.
        const int top = at.y + frame->Rect().top - 20000;
        const int expectedTop = anchor == 1 ? (h - fitted) / 2 : anchor == 2 ? h - fitted : 0;
        EXPECT_NEAR(top, expectedTop, 1) << anchor;
        // The tied object moves by the bare text height, without the extra 1 %. With a text of
        // 4000 and anchor 2 the frame's top goes down by 5000 - 4040 = 960, the object by 1000;
        // with anchor 1 it is 480 and 500.
        const int moved = anchor == 1 ? (h - text) / 2 : anchor == 2 ? h - text : 0;
        EXPECT_EQ(drawing_test::DirectOffset(&page, tied), CPoint(30000, 40000 + moved)) << anchor;
    }
}
