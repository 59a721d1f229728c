// The audio CD list's frame, made as the command makes it with the view's
// text defaults: fitted to its text, every line stays whole.
#include "tables/CCDDB.h"
#include "tests/view/MouseScene.h"
#include "text/CTextRect.h"
#include "text/layout/CBlock.h"

#include <climits>
#include <gtest/gtest.h>

TEST(AudioList, TheFittedFrameKeepsItsLines)
{
    view_test::MouseScene s;
    CCDDBDiscData disc;
    disc.artist = "Les Essais";
    disc.title = "Trois Pistes";
    disc.trackTitles = {"Aube", "Midi", "Soir"};
    disc.extendedTrackData = {"live", "", ""};
    const std::vector<CCDDBTrackPosition> starts = {{0, 2, 0}, {0, 6, 0}, {0, 9, 30}, {0, 12, 0}};
    std::unique_ptr<CTextRect> frame(new CTextRect(0, 0, s.view.GetZoom(), 0, 0));
    s.view.PrepareTextFrameForList(frame.get(), INT_MAX, INT_MAX);
    frame->InsertCDTrackList(disc, starts, 63);
    const CBlock& laid = *frame->GetBlock()->m_frames[0];
    // Artist, title, a blank line, three tracks and the story's last line.
    EXPECT_EQ(laid.m_lineCount, 7u);
    EXPECT_GE(frame->Rect().Width(), laid.GetContentWidth(FALSE));
    EXPECT_GE(frame->Rect().Height(), laid.GetTextHeight());
}
