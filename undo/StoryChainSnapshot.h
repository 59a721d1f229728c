#pragma once
// A story and the frames that show it, kept whole so that a change of the
// chain (frames linked or unlinked) can be taken back exactly: Restore
// gives each frame a copy of the story as it was, at its old index.
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <memory>
#include <vector>

class StoryChainSnapshot {
public:
    StoryChainSnapshot() = default;
    explicit StoryChainSnapshot(CTextRect* pAnyFrame)
    {
        const std::shared_ptr<CNewBlock>& story = pAnyFrame->GetStory();
        if (!story)
            return;
        for (unsigned i = 0; i < story->m_frameCount; ++i)
            m_frames.push_back(story->GetFrameOwner(i));
        m_story.reset(story->Clone(-1, nullptr));
    }

    // Each frame shows a fresh copy of the kept story again.
    void Restore() const
    {
        if (!m_story)
            return;
        std::shared_ptr<CNewBlock> copy(m_story->Clone(-1, nullptr));
        for (unsigned i = 0; i < m_frames.size(); ++i)
            if (m_frames[i])
                m_frames[i]->ShowStory(copy, int(i));
        copy->ReflowAll();
    }

    const std::vector<CTextRect*>& Frames() const { return m_frames; }

private:
    std::vector<CTextRect*> m_frames;
    std::unique_ptr<CNewBlock> m_story;
};
