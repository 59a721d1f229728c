// Moves of a text position over a laid-out story of several frames.
#include "platform/win/WinInput.h"
#include "tests/text/StoryFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace text_test;

namespace {

// Paragraphs "ab cd\r", "e\r", "fghi\r" and "\r" over three frames.
std::unique_ptr<CNewBlock> ThreeFrames()
{
    // The outer braces are frames, the inner ones lines. The absolute offsets are "ab cd" 0 to 5,
    // "e" 6 and 7, "fghi" 8 to 12 and the empty paragraph's mark 13, each range ending on its end
    // mark.
    return MakeStory({{"ab ", "cd\r"}, {"e\r", "fgh", "i\r"}, {"\r"}});
}

// A place names the same character twice, by frame, line and column and by paragraph and offset.
// Nothing is derived here, so the caller must give two halves that agree.
CTextPos At(CNewBlock& story, Place p)
{
    CTextPos pos;
    pos.Set(&story, p.frame, p.line, p.column, p.paragraph, p.offset);
    return pos;
}

// Every position of the story, from its first character to its end mark.
std::vector<CTextPos> Walk(CNewBlock& story)
{
    std::vector<CTextPos> out{At(story, {0, 0, 0, 0, 0})};
    while (!out.back().IsAtEnd()) {
        // The step is made on a copy, which leaves the stored position as it was. The loop relies
        // on Next moving forward until IsAtEnd holds, so the end mark is included as the last
        // entry.
        CTextPos next = out.back();
        next.Next();
        out.push_back(next);
    }
    return out;
}

} // namespace

TEST(TextPos, LeavingTheTextBeepsOnceAndChangesNothing)
{
    auto story = ThreeFrames();
    struct Case {
        const char* name;
        Place from;
        void (*move)(CTextPos&);
    } cases[] = {
        {"Next on the last end mark", {2, 0, 0, 3, 0}, [](CTextPos& p) { p.Next(); }},
        {"Previous on the first character", {0, 0, 0, 0, 0}, [](CTextPos& p) { p.Previous(); }},
        {"MoveBack from the first line", {0, 0, 2, 0, 2}, [](CTextPos& p) { p.MoveBack(4); }},
        {"MoveForward past the end", {2, 0, 0, 3, 0}, [](CTextPos& p) { p.MoveForward(1); }},
    };
    for (const Case& c : cases) {
        CTextPos pos = At(*story, c.from);
        // The beep counter keeps running from one test to the next, so only the difference counts.
        const int beeps = MessageBeepCount();
        c.move(pos);
        EXPECT_EQ(MessageBeepCount() - beeps, 1) << c.name;
        // A move that cannot be completed is not made in part: MoveBack(4) from offset 2 stays at
        // 2 instead of stopping at 0.
        EXPECT_EQ(PlaceOf(pos), c.from) << c.name;
    }
}

TEST(TextPos, MovesLandOnTheCellAndCharacterTheyName)
{
    auto story = ThreeFrames();
    // Each end mark counts as one character in a move, while line and frame ends cost nothing.
    // MoveForward(3) from the "d" at 4 passes the mark at 5 and the "e" at 6 and lands on the mark
    // at 7, in the next frame.
    struct Case {
        const char* name;
        Place from;
        void (*move)(CTextPos&);
        Place to;
    } cases[] = {
        {"Next from an end mark ending a frame", {0, 1, 2, 0, 5}, [](CTextPos& p) { p.Next(); }, {1, 0, 0, 1, 0}},
        {"Next from an end mark ending a line", {1, 0, 1, 1, 1}, [](CTextPos& p) { p.Next(); }, {1, 1, 0, 2, 0}},
        {"Next within a paragraph over a line end", {1, 1, 2, 2, 2}, [](CTextPos& p) { p.Next(); }, {1, 2, 0, 2, 3}},
        {"Previous onto the previous frame", {1, 0, 0, 1, 0}, [](CTextPos& p) { p.Previous(); }, {0, 1, 2, 0, 5}},
        {"MoveForward across a frame boundary", {0, 1, 1, 0, 4}, [](CTextPos& p) { p.MoveForward(3); },
         {1, 0, 1, 1, 1}},
        {"MoveForward over two frames", {0, 0, 0, 0, 0}, [](CTextPos& p) { p.MoveForward(13); }, {2, 0, 0, 3, 0}},
        {"MoveBack(column + 1) stops on the previous line's last cell", {1, 1, 2, 2, 2},
         [](CTextPos& p) { p.MoveBack(3); }, {1, 0, 1, 1, 1}},
        {"MoveBack(1) from a frame's first cell", {1, 0, 0, 1, 0}, [](CTextPos& p) { p.MoveBack(1); },
         {0, 1, 2, 0, 5}},
        {"MoveBack within a line", {0, 1, 2, 0, 5}, [](CTextPos& p) { p.MoveBack(2); }, {0, 1, 0, 0, 3}},
        {"MoveBack over a frame", {2, 0, 0, 3, 0}, [](CTextPos& p) { p.MoveBack(8); }, {0, 1, 2, 0, 5}},
    };
    for (const Case& c : cases) {
        CTextPos pos = At(*story, c.from);
        const int beeps = MessageBeepCount();
        c.move(pos);
        EXPECT_EQ(PlaceOf(pos), c.to) << c.name;
        // Crossing a line or frame end is a normal move and must stay silent.
        EXPECT_EQ(MessageBeepCount(), beeps) << c.name;
    }
}

TEST(TextPos, MovingIntoAFrameWithoutLinesBeepsAndStops)
{
    // The second frame has no line at all, so there is no cell for the position to land on once it
    // leaves "ab" and its end mark. The move is given up as a whole and the position stays on "b".
    auto story = MakeStory({{"ab\r"}, {}});
    CTextPos pos = At(*story, {0, 0, 1, 0, 1});
    const int beeps = MessageBeepCount();
    pos.MoveForward(4);
    EXPECT_EQ(MessageBeepCount() - beeps, 1);
    EXPECT_EQ(PlaceOf(pos), (Place{0, 0, 1, 0, 1}));
    EXPECT_TRUE(story->IsFrameEmpty(1));
    EXPECT_FALSE(story->IsEmpty()); // two frames are never empty
}

TEST(TextPos, PositionsOfTwoStoriesNamingTheSameCellAreEqual)
{
    auto a = ThreeFrames();
    auto b = ThreeFrames();
    // Only the place is compared, not the story the position belongs to. The order tests below
    // work across stories in the same way.
    EXPECT_TRUE(PosAt(*a, 2, 1) == PosAt(*b, 2, 1));
    EXPECT_FALSE(PosAt(*a, 2, 1) == PosAt(*b, 2, 2));
    EXPECT_TRUE(PosAt(*a, 1, 1).IsBefore(PosAt(*b, 2, 0)));
    EXPECT_TRUE(PosAt(*a, 2, 0).IsBeforeOrSame(PosAt(*b, 2, 0)));
    EXPECT_FALSE(PosAt(*a, 2, 0).IsBefore(PosAt(*b, 2, 0)));
}

TEST(TextPos, AbsoluteOffsetsAndCellCountsAgreeOverEveryPosition)
{
    auto story = ThreeFrames();
    const std::vector<CTextPos> all = Walk(*story);
    // The walk must meet 6 + 2 + 5 + 1 = 14 positions, so index i in the list is also the absolute
    // offset i.
    ASSERT_EQ(all.size(), 14u);
    for (size_t i = 0; i < all.size(); ++i) {
        const CTextPos& p = all[i];
        EXPECT_EQ(p.GetAbsoluteOffset(), unsigned(i));
        CTextPos back;
        // The nines name no existing place. SetAbsoluteOffset has to replace all five numbers, and
        // one left over would show up in the comparison.
        back.Set(story.get(), 9, 9, 9, 9, 9);
        back.SetAbsoluteOffset(p.GetAbsoluteOffset());
        EXPECT_EQ(PlaceOf(back), PlaceOf(p)) << "offset " << i;
        // Here only the paragraph and offset are given, and the frame, line and column have to be
        // found from them.
        CTextPos synced = PosAt(*story, p.m_paragraph, p.m_offset);
        EXPECT_EQ(PlaceOf(synced), PlaceOf(p)) << "offset " << i;
        // This covers every pair with j not after i, a position counted from itself included,
        // which gives 0. For example, offset 7 counted from 4 gives 3 although a frame end lies
        // between them.
        for (size_t j = 0; j <= i; ++j)
            EXPECT_EQ(p.CountCellsFrom(all[j]), unsigned(i - j)) << i << " from " << j;
        // The sum is a new position; the list is const, so its first entry stays at the start.
        CTextPos moved = all[0] + unsigned(i);
        EXPECT_EQ(PlaceOf(moved), PlaceOf(p)) << "offset " << i;
        CTextPos rewound = all.back();
        // The distance runs from 13 at the first position down to 0 at the last, so a move by zero
        // cells is tested too.
        rewound.MoveBack(unsigned(all.size() - 1 - i));
        EXPECT_EQ(PlaceOf(rewound), PlaceOf(p)) << "offset " << i;
    }
    // A stale offset beyond the text stops on the end mark.
    CTextPos beyond;
    beyond.Set(story.get(), 0, 0, 0, 0, 0);
    beyond.SetAbsoluteOffset(99);
    EXPECT_EQ(PlaceOf(beyond), PlaceOf(all.back()));
    CTextPos end;
    // `end` has not been tied to a story before this call, so GetEndPos must fill in everything.
    story->GetEndPos(end);
    EXPECT_EQ(PlaceOf(end), PlaceOf(all.back()));
}

TEST(TextPos, LineQueries)
{
    auto story = ThreeFrames();
    // The first column asks about the line, not the position: column 1 of "ab " still counts as
    // starting a paragraph. First and last are meant within the frame, since "e" is its
    // paragraph's only line and yet not a last line. The lone line of the third frame is both.
    struct Case {
        Place at;
        bool startsParagraph, firstLine, lastLine;
    } cases[] = {
        {{0, 0, 1, 0, 1}, true, true, false},
        {{0, 1, 0, 0, 3}, false, false, true},
        {{1, 0, 0, 1, 0}, true, true, false},
        {{1, 2, 0, 2, 3}, false, false, true},
        {{2, 0, 0, 3, 0}, true, true, true},
    };
    for (const Case& c : cases) {
        const CTextPos p = At(*story, c.at);
        EXPECT_EQ(bool(p.StartsParagraphLine()), c.startsParagraph) << PlaceOf(p);
        EXPECT_EQ(bool(p.IsOnFirstLine()), c.firstLine) << PlaceOf(p);
        EXPECT_EQ(bool(p.IsOnLastLine()), c.lastLine) << PlaceOf(p);
    }
}
