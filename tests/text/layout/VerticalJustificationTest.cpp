// Centred, bottom and spread frames: laid out in passes until the
// estimated text height holds.
#include "tests/text/FrameChain.h"
#include "tests/text/StoryEdits.h"
#include "text/layout/CCharNewText.h"

#include <gtest/gtest.h>

using namespace text_test;

namespace {

// The values stored in m_nVerticalJustification; spread shares the free room out between the
// lines.
constexpr int kTop = 0, kCentre = 1, kBottom = 2, kSpread = 3;

// Sets the placement in the constructor, so it is in force before the frame is given a story to
// show.
class PlacedFrame : public CTextRect {
public:
    PlacedFrame(CRect rc, int justification, int margin)
    {
        m_rect = rc;
        m_nVerticalJustification = justification;
        m_nMargin = margin;
    }
};

// The height the first pass assumes: one line of the default look.
int EstimatedLine()
{
    // The tests express heights as multiples of this measured value, so they do not depend on
    // which font the machine has.
    int height = 0, descent = 0;
    MeasureFontHeight(CCharAttr(), height, descent);
    return height;
}

// Every cell of the story as high as the estimate (or `height`).
void SetCellHeights(CNewBlock& story, int height)
{
    for (unsigned f = 0; f < story.m_frameCount; ++f)
        for (unsigned l = 0; l < story.m_frames[f]->m_lineCount; ++l) {
            // Changes cells that already sit on lines, so it has to run before the reflow that is
            // to use the new heights.
            CTextLine& line = *story.m_frames[f]->m_lines[l];
            for (unsigned c = 0; c < line.m_cellCount; ++c)
                line.m_cells[c].m_height = height;
        }
}

// Frames of the given justification and margin, 1000 wide and `height`
// high, linked, showing `text` laid out with cells `cellHeight` high.
struct Placed {
    std::vector<std::unique_ptr<PlacedFrame>> frames;
    // Shared, because each frame of the chain is given the same story.
    std::shared_ptr<CNewBlock> story;

    Placed(const std::string& text, int justification, int margin, int height, int cellHeight, int count = 1)
    {
        // These frames serve only to build the story. The PlacedFrame objects take over its blocks
        // one by one through ShowStory, before owners goes away at the end of the constructor.
        FrameSet owners = MakeFrames(std::vector<CRect>(size_t(count), CRect(0, 0, 1000, height)));
        story.reset(MakeFramedStory(text, owners).release());
        SetCellHeights(*story, cellHeight);
        for (int i = 0; i < count; ++i) {
            frames.push_back(std::make_unique<PlacedFrame>(CRect(0, 0, 1000, height), justification, margin));
            frames.back()->ShowStory(story, i);
        }
        // Comes last, when the cell heights, justification and margin are in place.
        story->ReflowAll();
    }
    // The bottoms are measured from the top of the frame asked for, not from the start of the
    // chain.
    std::vector<int> Bottoms(unsigned frame = 0) const
    {
        std::vector<int> bottoms;
        const CBlock& block = *story->m_frames[frame];
        for (unsigned l = 0; l < block.m_lineCount; ++l)
            bottoms.push_back(block.m_lines[l]->m_bottom);
        return bottoms;
    }
};

} // namespace

TEST(VerticalJustification, LinesEndWhereTheJustificationPutsThem)
{
    const int h = EstimatedLine();
    ASSERT_GT(h, 0);
    // Far more room than the text needs, so a wrong placement shows clearly and no case overflows.
    const int height = 20 * h;
    struct Case {
        const char* name;
        std::string text;
        int justification, margin, cellHeight;
        // For three spread lines the free room is 20h - 3h = 17h, or 8.5h for each of two gaps.
        // The middle line ends at h + 8.5h + h = 10.5h, written as height / 2 + h / 2. The rows
        // with cells of 2h need the layout to correct its first estimate of the text's height.
        std::vector<int> bottoms;
    } cases[] = {
        {"top", "aa\vbb\r", kTop, 0, h, {h, 2 * h}},
        {"one centred line", "aa\r", kCentre, 0, h, {(height - h) / 2 + h}},
        {"one centred line taller than the estimate", "aa\r", kCentre, 0, 2 * h, {(height - 2 * h) / 2 + 2 * h}},
        {"two centred lines", "aa\vbb\r", kCentre, 0, h, {(height - 2 * h) / 2 + h, (height - 2 * h) / 2 + 2 * h}},
        {"bottom, one line", "aa\r", kBottom, 100, h, {height - 100}},
        {"bottom, three lines", "aa\vbb\vcc\r", kBottom, 100, h,
         {height - 100 - 2 * h, height - 100 - h, height - 100}},
        {"spread, two lines", "aa\vbb\r", kSpread, 0, h, {h, height}},
        {"spread, two lines taller than the estimate", "aa\vbb\r", kSpread, 0, 2 * h, {2 * h, height}},
        {"spread, three lines", "aa\vbb\vcc\r", kSpread, 0, h, {h, height / 2 + h / 2, height}},
        {"spread, one line sits at the top", "aa\r", kSpread, 100, h, {100 + h}},
        // The room counts both margins: the last line ends at the bottom
        // margin.
        {"spread with a margin", "aa\vbb\r", kSpread, 100, h, {100 + h, height - 100}},
    };
    for (const Case& c : cases) {
        Placed placed(c.text, c.justification, c.margin, height, c.cellHeight);
        EXPECT_EQ(placed.Bottoms(), c.bottoms) << c.name;
        EXPECT_FALSE(placed.frames[0]->HasOverflow()) << c.name;
    }
}

TEST(VerticalJustification, TypingASecondLineRecentresTheFirst)
{
    const int h = EstimatedLine();
    const int height = 20 * h;
    Placed placed("aaaaaaaa\r", kCentre, 0, height, h);
    const std::vector<int> before = placed.Bottoms();
    ASSERT_EQ(before, std::vector<int>{(height - h) / 2 + h});
    placed.story->m_caret = PosAt(*placed.story, 0, 8);
    // The typing brings the line to 11 cells, 1100 wide in a frame of 1000, so "bb" goes down to a
    // second line. The new cells have the height h like the others.
    for (char ch : {' ', 'b', 'b'})
        TypeCell(*placed.story, BYTE(ch), kCellWidth, h);
    const std::vector<int> after = placed.Bottoms();
    ASSERT_EQ(after.size(), 2u);
    // One more line takes h from the free room, and half of that comes from above. With h = 15 the
    // first bottom goes from 142 + 15 = 157 to 135 + 15 = 150, which is 7 less, the rounded half.
    EXPECT_EQ(after[0], before[0] - h / 2);
    EXPECT_EQ(after[1], after[0] + h);
}

TEST(VerticalJustification, ATextTallerThanTheFrameOverflows)
{
    const int h = EstimatedLine();
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "a\v";
    // The thirteenth line, in a frame that holds five.
    text += "a\r";
    for (int justification : {kCentre, kBottom, kSpread}) {
        Placed placed(text, justification, 0, 5 * h, h);
        // Lines that do not fit stay in the last frame and are still counted; only the mark tells
        // that they overflow.
        EXPECT_EQ(placed.Bottoms().size(), 13u) << justification;
        EXPECT_TRUE(placed.frames[0]->HasOverflow()) << justification;
    }
}

TEST(VerticalJustification, TheSecondFrameOfAChainCentresItsOwnText)
{
    const int h = EstimatedLine();
    const int height = 20 * h;
    // A frame break sends "bb" on to the second frame.
    Placed placed("aa\nbb\r", kCentre, 0, height, h, 2);
    // Makes sure the break really moved "bb" on, since the next check reads the second frame's
    // lines.
    ASSERT_EQ(placed.story->m_frames[1]->m_lineCount, 1u);
    // The same place as a single line centred in a frame of its own: the text of the first frame
    // adds nothing to the height used here.
    EXPECT_EQ(placed.Bottoms(1), std::vector<int>{(height - h) / 2 + h});
    EXPECT_FALSE(placed.frames[1]->HasOverflow());
}
