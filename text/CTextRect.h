#pragma once
// CTextRect: a text frame: the frame that replaces a word-wrapped
// graphic-text block when an older document is read, its edit state, its
// story, and the text (story) that the frames of one chain share, each
// frame with its number in the chain; what wrapping objects and merge
// fields ask of a frame.
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"

#include "platform/gdi/GdiFontTypes.h"

#include <memory>

// The text of a chain of frames.
struct CTextStory {
    int m_nFrames = 1;
    // While a chain is being duplicated: the new chain's text, and how many
    // of its frames have been made.
    std::weak_ptr<CTextStory> m_copy;
    int m_nCopied = 0;
};

class CTextRect : public CTextDraw {
    DECLARE_SERIAL(CTextRect)

public:
    CTextRect();
    // A frame in the block's place; it does not take the block's text-wrap
    // values.
    explicit CTextRect(CDraw* pBlock);

    // A frame alone with its own one-frame text.
    CDraw* Clone() override;
    BOOL IsTextRect() override { return TRUE; }

    // The frame's rectangle is its own, not its children's.
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;

    // Where the text goes, in the frame's own coordinates.
    virtual void GetTextRect(RECT* pRect);
    // The size the frame gives its part of the story: its rectangle's.
    virtual void GetFrameSize(int* pWidth, int* pHeight);
    CNewBlock* GetBlock() { return m_block.get(); }
    // Whether the frame keeps its size whatever its text; resizes the frame
    // to the height of its text.
    virtual BOOL IsFixedSize() const { return FALSE; }
    virtual void FitFrameToText() {}
    // Starts a new frame's text in rect with these typing attributes; the
    // font and alignment are kept as the frame's typing font and alignment.
    virtual void CreateText(const CRect& rect, COLORREF textColor, COLORREF highlight,
                            const LOGFONT& font, int alignment, int language, int hyphenation);
    const LOGFONT& GetTypingFont() const { return m_typingFont; }
    int GetTypingAlignment() const { return m_nTypingAlignment; }
    // Replaces the whole text with plain text in the look of its first
    // character.
    virtual void SetText(const CString& text) { m_block->SetPlainText(text); }
    // Appends plain text to the end of the text.
    void InsertPlainText(const CString& text) { m_block->SetPlainText(m_block->GetText() + text); }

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

    // The frame's own story, one frame long.
    std::unique_ptr<CNewBlock> m_block = std::make_unique<CNewBlock>(this);
    std::shared_ptr<CTextStory> m_story = std::make_shared<CTextStory>();
    int m_nChainNumber = 0;
    LOGFONT m_typingFont;
    int m_nTypingAlignment = 0;
};

// The object as a text frame, or null (also for null).
CTextRect* AsTextFrame(CDraw* pObject);
