#pragma once
// Text frames linked into one chain, as linking frames in the view will:
// the later frames join the first frame's story in the order given.
#include "text/CTextRect.h"

inline void LinkChain(CTextRect* const* frames, int count)
{
    const std::shared_ptr<CNewBlock> story = frames[0]->GetStory();
    for (int i = 1; i < count; ++i) {
        frames[i]->ShowStory(story, i);
        story->RestoreFrame(frames[i]);
    }
}
