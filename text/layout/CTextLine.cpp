#include "text/layout/CTextLine.h"

#include "platform/afx/CArchive.h"

#include <algorithm>
#include <vector>

namespace {

// Every layout pass makes new lines and drops the old ones, so blocks of
// the initial cell count go round through this short list instead of the
// heap: a table of thousands of cells lays its frames out several times.
// Lines that static objects destroy after the thread's own objects are gone
// skip the list (the flag is trivially destroyed, so it can still be read).
thread_local bool t_spareCellBlocksAlive = false;
struct SpareCellBlocks {
    static constexpr size_t kKept = 64;
    // Reserved at once, so that a destructor never allocates.
    SpareCellBlocks()
    {
        blocks.reserve(kKept);
        t_spareCellBlocksAlive = true;
    }
    ~SpareCellBlocks() { t_spareCellBlocksAlive = false; }
    std::vector<std::vector<CCharNewText>> blocks;
};
thread_local SpareCellBlocks t_spareCellBlocks;

} // namespace

CTextLine::CTextLine(CBlock* pOwner, unsigned paragraph, int bottom, int height, int descent)
    : m_owner(pOwner), m_paragraph(paragraph), m_bottom(bottom), m_height(height), m_descent(descent)
{
    auto& spare = t_spareCellBlocks.blocks;
    if (spare.empty()) {
        m_cells.SetSize(kInitialCells);
        return;
    }
    std::vector<CCharNewText>& block = spare.back();
    std::fill(block.begin(), block.end(), CCharNewText());
    m_cells.Swap(block);
    spare.pop_back();
}

CTextLine::~CTextLine()
{
    if (!t_spareCellBlocksAlive)
        return;
    auto& spare = t_spareCellBlocks.blocks;
    if (m_cells.GetSize() == kInitialCells && spare.size() < SpareCellBlocks::kKept) {
        spare.emplace_back();
        m_cells.Swap(spare.back());
    }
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

void CTextLine::Align(int available, int alignment, unsigned first, unsigned last)
{
    if (m_cellCount == 0)
        return;
    if (last == 0 || last >= m_cellCount)
        last = m_cellCount - 1;
    if (first > last)
        return;
    // Content end: the last cell that is not a blank or a break.
    int e = int(last);
    while (e >= 0) {
        const BYTE ch = m_cells[unsigned(e)].m_ch;
        if (ch != CCharNewText::kSpace && !CCharNewText::IsLineEnd(ch))
            break;
        --e;
    }
    int right;
    if (e >= int(first)) {
        right = m_cells[unsigned(e)].m_x + m_cells[unsigned(e)].m_width;
    } else {
        e = int(first);
        right = m_cells[first].m_x;
    }
    const int slack = available - (right - m_cells[first].m_x);
    switch (alignment) {
    case 0: // right
    case 3: // centred
    {
        const int shift = alignment == 0 ? slack : slack / 2;
        for (unsigned i = first; i <= last; ++i)
            m_cells[i].m_x += shift;
        break;
    }
    case 2: { // justified
        unsigned start = first;
        int spaces = 0;
        for (unsigned i = first; i < unsigned(e); ++i) {
            if (m_cells[i].m_ch == CCharNewText::kSpace) {
                spaces += m_cells[i].m_width;
            } else if (m_cells[i].m_ch == CCharNewText::kTab) {
                spaces = 0;
                start = i + 1;
            }
        }
        if (spaces == 0)
            break;
        const double factor = double(slack) / spaces + 1.0;
        int x = m_cells[start].m_x;
        for (unsigned i = start; i < m_cellCount; ++i) {
            m_cells[i].m_x = x;
            x += m_cells[i].m_ch == CCharNewText::kSpace ? int(m_cells[i].m_width * factor) : m_cells[i].m_width;
        }
        break;
    }
    default: // left
        break;
    }
}

int CTextLine::GetWidth() const
{
    int width = 0;
    for (unsigned i = 0; i < m_cellCount; ++i)
        width += m_cells[i].m_width;
    if (m_cellCount > 0) {
        const BYTE last = m_cells[m_cellCount - 1].m_ch;
        if (last == CCharNewText::kParagraphEnd || last == CCharNewText::kLineBreak)
            width -= m_cells[m_cellCount - 1].m_width;
    }
    return width;
}

void CTextLine::InsertCell(BYTE ch, int width, unsigned column, int height, int descent)
{
    if (column > m_cellCount)
        column = m_cellCount;
    if (m_cells.GetSize() <= m_cellCount)
        m_cells.SetSize(m_cellCount + 1);
    for (unsigned i = m_cellCount; i > column; --i) {
        CCharNewText& to = m_cells[i];
        const CCharNewText& from = m_cells[i - 1];
        to.m_ch = from.m_ch;
        to.m_width = from.m_width;
        to.m_height = from.m_height;
        to.m_descent = from.m_descent;
    }
    CCharNewText& cell = m_cells[column];
    cell.m_ch = ch;
    cell.m_width = width;
    cell.m_height = height;
    cell.m_descent = descent;
    ++m_cellCount;
    // The capacity always exceeds the count before an insertion.
    if (m_cells.GetSize() <= m_cellCount)
        m_cells.SetSize(std::max(m_cells.GetSize() * 3 / 2, m_cellCount + 1));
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
