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

    // -- What the layout of the frame's part of the story reads and tells. --
    // The rectangle, in the parent's document units.
    virtual void GetFrameRect(CRect& rc) const { rc = m_rect; }
    virtual int GetMargin() const { return 0; }
    // 0 top, 1 centre, 2 bottom, 3 spread.
    virtual int GetVerticalJustification() const { return 0; }
    // Where the text of a line at height y begins and how wide it is.
    virtual void GetTextWidth(int y, int& left, int& width) const;
    // Lines of a name holding "!@" are fitted while merge values are shown.
    virtual BOOL FitsLinesToMergeValues() const { return FALSE; }
    // The area to repaint, grown by union, in the parent's document units.
    void AddDirtyRect(const CRect& rc);
    CRect TakeDirtyRect();
    const CRect& GetDirtyRect() const { return m_dirtyRect; }
    // The text does not fit in the last frame; a change repaints the frame.
    void SetOverflow(BOOL bOverflow);
    BOOL HasOverflow() const { return m_bOverflow; }
    // The caret mark: frame-relative point of its bottom, and its height.
    virtual void SetCaretPosition(CPoint pt) { m_caretPos = pt; }
    virtual void SetCaretHeight(int height) { m_nCaretHeight = height; }
    CPoint GetCaretPosition() const { return m_caretPos; }
    int GetCaretHeight() const { return m_nCaretHeight; }
    // The caret's rectangle, two units wide, its bottom at pt.
    virtual void GetCaretRect(CRect& rc, CPoint pt, int height) const;
    void CollectFonts(CListUsedFonts* pList) override;

    // The character format at the caret, or over the selection: a field
    // counts only where the whole selection agrees (a mixed weight reads
    // as not bold). The mask answers the CCharAttr change bits that vary.
    int GetSelectionCharAttr(CCharAttr& attr);
    const CParAttr& GetSelectionParAttr();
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
    void SetChainNumber(int n) { m_nChainNumber = n; }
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
    CRect m_dirtyRect;
    BOOL m_bOverflow = FALSE;
    CPoint m_caretPos;
    int m_nCaretHeight = 0;
};

// The object as a text frame, or null (also for null).
CTextRect* AsTextFrame(CDraw* pObject);
