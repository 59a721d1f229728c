#pragma once
// CBlock: the layout of a story in one text frame: the frame's size, its
// index in the story and its lines, top to bottom.
#include "text/layout/CTextLine.h"
#include "text/story/Vector.h"

class CArchive;
class CCharAttr;
class CDC;
class CNewBlock;
class CParagraph;
class CRect;
class CTextPos;
class CTextRect;
struct LineWrap;
struct VerticalPass;

// How far a re-layout may stop early: once a paragraph after the caret's
// begins where the old layout had it begin, at the same height, and no
// label from there on waits to be measured, the old lines stand.
struct LayoutStop {
    bool allowed = false;
    bool anyPendingLabel = false;
    unsigned lastPendingLabel = 0; // paragraph of the last such label
    bool reached = false;          // set by Layout when it stopped early
};

class CBlock {
public:
    static constexpr unsigned kInitialLines = 30;
    // Loading refuses frames of more lines.
    static constexpr unsigned kMaxLines = 1u << 20;

    // With an owner, the owner's frame size fills the width and height.
    CBlock(unsigned frameIndex, CTextRect* pOwner, CNewBlock* pStory);
    ~CBlock();
    CBlock(const CBlock&) = delete;
    CBlock& operator=(const CBlock&) = delete;

    // The frame holds one empty line: a paragraph end of attr.
    void InitEmpty(const CCharAttr& attr);
    // A frame of the same size, index, owner and story; with bLines a copy
    // of every line, else none.
    CBlock* Clone(BOOL bLines) const;

    CTextLine* GetLine(unsigned i) const { return m_lines[i]; }
    // 0 for no line or one line of one cell; else from the first line's top
    // to the last line's bottom.
    int GetTextHeight() const;
    // The widest line's extent (or the sum over the lines), counting a
    // final word character's width but not a final mark's.
    int GetContentWidth(BOOL bSum) const;
    // Inserts a paragraph end before the character at pos (a position in
    // this frame), measured with attr; the rest of the line moves to a new
    // line of the next paragraph.
    void BreakLine(const CTextPos& pos, const CCharAttr& attr);
    // Removes the cell before the story's caret from the layout.
    void RemoveCellBeforeCaret();
    BOOL HasNextFrame() const;
    // Lays the text out from the line of `from` on (from is moved back to
    // that line's start): breaks lines, places the cells, aligns them, sets
    // the lines' heights and bottoms, adds what changed to the owner's
    // dirty rectangle and sets its overflow mark. When the text goes on in
    // the next frame, returns that frame with `from` on its first line.
    CBlock* Layout(CTextPos& from, const CTextPos& caret, LayoutStop* pStop = nullptr);
    // Centred (1) or bottom (2) and spread (3) frames: the frame is laid out
    // from its first character in passes, each assuming one more line
    // (counted) of the estimated text height (total, the counted line's
    // lastHeight) than the one before, until no further line fits. A total
    // of 0 measures one line of the caret's font first. Answer and from as
    // for Layout.
    CBlock* LayoutShifted(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight);
    CBlock* LayoutSpread(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight);
    // The story's caret at the character nearest the frame point (x, y);
    // in a frame the text does not reach, at the end of the text before.
    void SetCaretFromPoint(int x, int y);
    // Whether the frame point (x, y) lies on the part of [start, end) this
    // frame shows (lines below the frame's height show nothing).
    BOOL HitTestSelection(const CTextPos& start, const CTextPos& end, int x, int y) const;
    // Inverts the part of [start, end) this frame shows, with a NOT-XOR
    // fill, so that drawing it twice restores pDC. Without pDC the band is
    // repainted on the view, which draws the selection with the frame.
    // Nothing when the frame's page is not the one the view shows.
    void DrawSelection(const CTextPos& start, const CTextPos& end, CDC* pDC) const;
    // The same on a device context mapped as for Draw.
    void DrawSelection(const CTextPos& start, const CTextPos& end, CDC* pDC, int x, int y, double zoom, int originX,
                       int originY) const;
    // The line at pos gets the cell (see CTextLine::InsertCell).
    void InsertCellAtPos(BYTE ch, int width, const CTextPos& pos, int height, int descent);
    // Draws the lines that the clip (page units) reaches and that lie in
    // the frame's height (the first line always).
    void Draw(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CRect& clip,
              const Vector<CParagraph*>& paragraphs, int mode) const;
    // Fills the highlight colour behind the characters of one line from
    // first up to last's left edge (a last on a later line counts as the
    // end of first's line); x, y the frame's origin, origin the scroll.
    void FillHighlight(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CTextPos& first,
                       CTextPos last, COLORREF colour) const;

    void Store(CArchive& ar) const;
    // Reads the frame's values and lines (a line count beyond kMaxLines, or
    // beyond what the archive holds, is a damaged record).
    void Load(CArchive& ar);

    int m_width = 0;
    int m_height = 0;
    unsigned m_frameIndex;
    Vector<CTextLine*> m_lines{kInitialLines};
    unsigned m_lineCount = 0;
    CTextRect* m_owner;
    CNewBlock* m_story;

    // Deletes every line: the frame holds none.
    void DeleteLines();

private:
    // Calls band(line, left, right) for each line of [start, end) this
    // frame shows, in frame units, from top to bottom.
    template <class Band>
    void ForEachSelectionBand(const CTextPos& start, const CTextPos& end, Band band) const;
    // The highlight groups of the line at first, at most its cell count
    // of characters.
    void DrawHighlights(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CTextPos& first,
                        unsigned cellCount) const;
    // The lines from `from`'s line on (from the frame's first line for a
    // vertical pass, whose y, spacing and estimate pPass gives).
    CBlock* LayoutLines(CTextPos& from, const CTextPos& caret, LayoutStop* pStop, VerticalPass* pPass);
    CBlock* LayoutPasses(CTextPos& from, const CTextPos& caret, unsigned& counted, int total, int lastHeight,
                         int justification);
    // Text wrap of the other objects of the owner's parent around the line
    // whose text starts at from (top y, limits left and right): may move y
    // down and narrow the line, and leaves in wrap the obstacles or spans
    // that split it into segments. prevHeight: the line before's height.
    void WrapLine(LineWrap& wrap, const CTextPos& from, int prevHeight, int& y, int& left, int& right) const;
    // Automatic hyphenation of the word holding pos, the character that
    // does not fit: may lower n (the cells to push back), widen lineStart
    // for the hyphen and mark the last letter that stays.
    void HyphenateAtBreak(const CTextPos& pos, bool hasLastBreak, unsigned& n, int& lineStart, unsigned lastCell);
    // Takes the first line of the next frame that holds lines into this
    // frame's lines (the old layout had the next character there).
    void PullNextFrameLine();
    // Measures the cells of start's paragraph again, from start on, in
    // their runs' fonts (taking the next frame's lines as needed).
    void RemeasureParagraph(const CTextPos& start, bool& pulled);
    // Hands the line over to the next frame: `line` becomes its first line
    // and the old lines from `last` on (the cells after it) follow.
    CBlock* HandOver(CTextLine* line, CTextPos& from, const CTextPos& last);
    // Adds the band [x, frame width] x [top, bottom] to the owner's dirty
    // rectangle.
    void AddDirtyBand(int x, int top, int bottom) const;
    // Adds delta to the paragraph of lines from `from` on in this frame and
    // of every line of the later frames.
    void ShiftParagraphs(unsigned from, int delta);
};
