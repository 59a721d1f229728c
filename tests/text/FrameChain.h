#pragma once
// Text frames showing one story, laid out.
#include "text/CTextRect.h"

#include "tests/text/StoryEdits.h"

#include <vector>

// count frames of `size` showing one story of `text` (cells of the fixed
// test size), laid out; the caller owns the frames.
inline std::vector<CTextRect*> MakeChain(const std::string& text, int count, const CRect& size)
{
    text_test::FrameSet owners = text_test::MakeFrames(std::vector<CRect>(size_t(count), size));
    std::shared_ptr<CNewBlock> story(text_test::MakeFramedStory(text, owners).release());
    std::vector<CTextRect*> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(owners.frames[size_t(i)].release());
        frames.back()->ShowStory(story, i);
    }
    story->ReflowAll();
    return frames;
}
