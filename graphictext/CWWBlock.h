#pragma once
// CWWBlock: the word-wrapped graphic text of older documents, a block whose
// lines are broken to fit a frame given by four corners. It exists only
// while a document is read: the page or group that holds it replaces it by
// a text frame of its text (CWordWrapSource), so it writes nothing.
#include "graphictext/CTTBlock.h"
#include "text/WordWrapSource.h"

class CWWBlock : public CTTBlock, public CWordWrapSource {
    DECLARE_SERIAL(CWWBlock)

public:
    CWWBlock();

    // Load only; the document's format generation chooses the field order.
    void Serialize(CArchive& ar) override;
    // The composite's bounds, then the box of the four corners.
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL IsWWBlock() override { return TRUE; }

    // Breaks the text from start into lines of the wrap width (soft breaks
    // are line feeds; those of an earlier pass go first) and places the
    // lines. pStart and pEnd, when given, follow a removed break.
    void Wrap(POSITION start, BOOL firstLine, POSITION* pStart, POSITION* pEnd, BOOL full);
    // The child before which a line that overflows at pos breaks: after the
    // last space or tab behind which the rest fits, else pos itself.
    POSITION FindBreak(POSITION pos) const;
    // The child at the insertion point gets both points at (x, y).
    void SetCaretCharPoints(int x, int y);

    // CWordWrapSource: what the text frame that replaces it reads.
    int GetWrapAlignment() override;
    COLORREF GetWrapTextColor() override;
    LOGFONT GetWrapFont() override;
    void GetWrapSpacing(int& s1, int& s2, int& s3, int& s4) override;
    int GetWrapCharHeight() override { return m_nTypingLineHeight; }
    // The characters without the soft breaks: the frame breaks its own lines.
    int GetGlyphCount() override;
    Glyph GetGlyph(int i) override;

    POINT m_aptCorners[4] = {};
    POINT m_aptCorners2[4] = {};
    POINT m_aptCorners3[4] = {};
    CPoint m_ptTextOrigin;
    CPoint m_ptExtra;

private:
    void ReadFrame(CArchive& ar);
    // The absolute advance of a child (its cell, or an embedded block's box).
    int ChildAdvance(POSITION pos) const;
    void InsertSoftBreak(POSITION before);
    // Removes an earlier pass's soft break; positions naming it move on.
    void RemoveSoftBreak(POSITION pos, POSITION* pStart, POSITION* pEnd);
    void PlaceLines(POSITION start);
};
