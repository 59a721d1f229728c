#include "text/layout/CTextLine.h"

#include "platform/afx/CArchive.h"

#include <algorithm>
#include <vector>

CTextLine::CTextLine(CBlock* pOwner, unsigned paragraph, int bottom, int height, int descent)
    : m_owner(pOwner), m_paragraph(paragraph), m_bottom(bottom), m_height(height), m_descent(descent)
{
}

void CTextLine::InitEmpty(const CCharAttr& attr)
{
    CCharNewText& cell = m_cells[0];
    cell = CCharNewText();
    cell.m_ch = CCharNewText::kParagraphEnd;
    cell.MeasureBreakMark(attr);
    m_cellCount = 1;
    m_bottom = m_height = cell.m_height;
    m_descent = cell.m_descent;
}

CTextLine* CTextLine::Clone(CBlock* pOwner) const
{
    auto* p = new CTextLine(pOwner, m_paragraph, m_bottom, m_height, m_descent);
    p->m_cells = m_cells;
    p->m_cellCount = m_cellCount;
    return p;
}

void CTextLine::Store(CArchive& ar) const
{
    ar << DWORD(m_paragraph) << DWORD(m_bottom) << DWORD(m_height) << DWORD(m_descent) << DWORD(m_cellCount);
    for (unsigned i = 0; i < m_cellCount; ++i)
        m_cells[i].Store(ar);
}

void CTextLine::Load(CArchive& ar)
{
    DWORD paragraph, bottom, height, descent, count;
    ar >> paragraph >> bottom >> height >> descent >> count;
    if (count == 0 || count > kMaxCells)
        ThrowArchiveBadFormat(ar);
    // The cells are read before the vector is sized, so a count that the
    // bytes do not hold ends at the end of the archive, not in a large block.
    std::vector<CCharNewText> cells;
    for (DWORD i = 0; i < count; ++i) {
        CCharNewText cell;
        cell.Load(ar);
        cells.push_back(cell);
    }
    m_paragraph = paragraph;
    m_bottom = int(bottom);
    m_height = int(height);
    m_descent = int(descent);
    m_cells.RemoveAll();
    m_cells.SetSize(std::max(unsigned(count) + 1, kInitialCells));
    for (DWORD i = 0; i < count; ++i)
        m_cells[i] = cells[i];
    m_cellCount = count;
}
