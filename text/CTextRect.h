#pragma once
// CTextRect: a text frame. So far: the frame that replaces a word-wrapped
// graphic-text block when an older document is read, its edit state, its
// text block, and the text (story) that the frames of one chain share, each
// frame with its number in the chain.
#include "drawing/CDraw.h"
#include "text/CNewBlock.h"

#include <memory>

// The text of a chain of frames.
struct CTextStory {
    int m_nFrames = 1;
    // While a chain is being duplicated: the new chain's text, and how many
    // of its frames have been made.
    std::weak_ptr<CTextStory> m_copy;
    int m_nCopied = 0;
};

class CTextRect : public CSimpleDraw {
    DECLARE_SERIAL(CTextRect)

public:
    CTextRect() = default;
    // A frame in the block's place; it does not take the block's text-wrap
    // values.
    explicit CTextRect(CDraw* pBlock);

    // A frame alone with its own one-frame text.
    CDraw* Clone() override;
    BOOL IsTextRect() override { return TRUE; }

    // Changing the edit state redraws the frame.
    int GetEditMode() const { return m_nEditMode; }
    void SetEditMode(int mode) { m_nEditMode = mode; }
    CNewBlock* GetBlock() { return &m_block; }

    // The chain: its number of frames and this frame's number in it.
    int GetChainFrameCount() const { return m_story->m_nFrames; }
    int GetChainNumber() const { return m_nChainNumber; }
    BOOL SharesStoryWith(const CTextRect& other) const { return m_story == other.m_story; }
    // Makes the frames one chain, numbered in the order given.
    static void LinkChain(CTextRect* const* ppFrames, int count);
    // A copy with the frame's attributes and transformations. The first
    // frame of a chain to be duplicated gets a copy of the text; the chain's
    // later frames join that copy, so the duplicates form one new chain.
    CTextRect* Duplicate();

protected:
    void CopyFrameTo(CTextRect* pCopy);

    int m_nEditMode = 0;
    CNewBlock m_block;
    std::shared_ptr<CTextStory> m_story = std::make_shared<CTextStory>();
    int m_nChainNumber = 0;
};
