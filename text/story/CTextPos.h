#pragma once
// CTextPos: a place in a story, held both as a place in the text
// (paragraph, offset) and in its layout (frame, line, column), kept in
// step as it moves.
#include "platform/afx/AfxTypes.h"

class CNewBlock;
class CTextLine;

class CTextPos {
public:
    void Set(CNewBlock* pBlock, unsigned frame, unsigned line, unsigned column, unsigned paragraph,
             unsigned offset);
    void SetIndices(unsigned frame, unsigned line, unsigned column, unsigned paragraph, unsigned offset);

    // The same character; the story is not compared.
    bool operator==(const CTextPos& o) const
    {
        return m_frame == o.m_frame && m_line == o.m_line && m_column == o.m_column &&
               m_paragraph == o.m_paragraph && m_offset == o.m_offset;
    }
    BOOL IsBefore(const CTextPos& o) const;
    BOOL IsBeforeOrSame(const CTextPos& o) const;
    BOOL IsAtStart() const { return m_frame == 0 && m_line == 0 && m_column == 0; }
    BOOL IsAtEnd() const;
    BOOL IsOnFirstLine() const { return m_line == 0; }
    BOOL IsOnLastLine() const;
    // The position's line is the first line of its paragraph.
    BOOL StartsParagraphLine() const;

    // Moves by characters; a move that would leave the text beeps.
    void Next();
    void Previous();
    void MoveForward(unsigned n);
    void MoveBack(unsigned n);
    CTextPos operator+(unsigned n) const;
    CTextPos operator-(unsigned n) const
    {
        CTextPos p = *this;
        p.MoveBack(n);
        return p;
    }

    // Characters from the start of the story.
    unsigned GetAbsoluteOffset() const;
    // Beyond the text, the position is the story's end.
    void SetAbsoluteOffset(unsigned n);
    // Frame, line and column from paragraph and offset.
    void SyncLayout();
    // Cells from earlier up to this position.
    unsigned CountCellsFrom(const CTextPos& earlier) const;

    CNewBlock* m_block = nullptr;
    unsigned m_frame = 0;
    unsigned m_line = 0;
    unsigned m_column = 0;
    unsigned m_paragraph = 0;
    unsigned m_offset = 0;

private:
    const CTextLine& Line() const;
    unsigned LineCount(unsigned frame) const;
    unsigned CellsOf(unsigned frame, unsigned line) const;
    unsigned ParagraphLength(unsigned paragraph) const;
};
