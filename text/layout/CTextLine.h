#pragma once
// CTextLine: one laid-out line of a frame: the paragraph its characters
// belong to, its bottom, height and descent, and its character cells.
#include "text/layout/CCharNewText.h"
#include "text/story/Vector.h"

class CArchive;
class CBlock;
class CCharAttr;
class CDC;
class CFont;
class CParagraph;
class CRect;
class CTextPos;
struct LOGFONT;

class CTextLine {
public:
    static constexpr unsigned kInitialCells = 80;
    // Loading refuses longer lines.
    static constexpr unsigned kMaxCells = 1u << 20;

    CTextLine(CBlock* pOwner, unsigned paragraph, int bottom, int height, int descent);
    ~CTextLine();
    CTextLine(const CTextLine&) = delete;
    CTextLine& operator=(const CTextLine&) = delete;

    // Only a paragraph end at x 0, measured with attr; the line takes its
    // height and descent, its bottom at its height.
    void InitEmpty(const CCharAttr& attr);
    // A copy owned by pOwner.
    CTextLine* Clone(CBlock* pOwner) const;

    // Moves the cells' x inside `available` by the paragraph's alignment,
    // from firstCell to lastCell (0: the last cell); justified lines
    // stretch only the spaces after the last tab.
    void Align(int available, int alignment, unsigned firstCell, unsigned lastCell);
    // The cells' widths, without a final paragraph end or line break.
    int GetWidth() const;
    // Inserts a cell at column `column` (the following cells move up; x is
    // left to the layout).
    void InsertCell(BYTE ch, int width, unsigned column, int height, int descent);

    // Draws the visible cells: x, y the frame's text origin, origin the
    // scroll origin, clip in page units, first the line's first position.
    void Draw(int x, int y, CDC* pDC, double zoom, int originX, int originY, const CRect& clip,
              const CTextPos& first, const CParagraph& par, int mode) const;
    // Writes one character at a device point, in capitals or small
    // capitals as flags say; marks and breaks write nothing.
    static void DrawChar(CDC* pDC, BYTE ch, int x, int y, int flags, CFont* pRunFont, CFont* pSmallCaps);
    // Formatting marks are drawn when the user shows them, outside the
    // full-screen display, and only on a window's context (never in a
    // bitmap or on paper).
    static bool ShowsFormattingMarks(const CDC* pDC);

    CCharNewText& GetCell(unsigned i) { return m_cells[i]; }
    const CCharNewText& GetCell(unsigned i) const { return m_cells[i]; }

    void Store(CArchive& ar) const;
    // Reads the line; a line of no cell, or of more than kMaxCells, is a
    // damaged record.
    void Load(CArchive& ar);

    CBlock* m_owner;
    unsigned m_paragraph;
    int m_bottom;
    int m_height;  // of the tallest cell
    int m_descent; // of the tallest cell
    Vector<CCharNewText> m_cells;
    unsigned m_cellCount = 0;

private:
    // The tab's leader, repeated over the cell and centred in it.
    static void DrawLeader(CDC* pDC, const CParagraph& par, const CCharNewText& cell, int devX, int baseY, int cellW);
    // The formatting mark of cell k at its device x and the baseline;
    // cellOffsetX turns a cell's x into the device x's document offset.
    void DrawMark(CDC* pDC, unsigned k, int devX, int baseY, double zoom, const LOGFONT& lf, CFont* pRunFont,
                  int cellOffsetX) const;
};
