#include "tables/CTableau.h"

#include "tables/CCell.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CTableau, CComplexDraw)

int CTableau::GetTableKind() { return 1; }

void CTableau::SelectCellRange(CDraw* pFrom, CDraw* pTo)
{
    CRect range;
    bool found = false;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        const POINT offset = *GetOffsetPtrAt(&pos);
        CDraw* pCell = GetNextChild(&pos);
        if (pCell != pFrom && pCell != pTo)
            continue;
        CRect rc;
        pCell->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        range = found ? (range | rc) : rc;
        found = true;
    }
    pos = GetFirstChildPosition(nullptr);
    while (pos) {
        const POINT offset = *GetOffsetPtrAt(&pos);
        CDraw* pCell = GetNextChild(&pos);
        CRect rc;
        pCell->GetRect(&rc);
        rc.OffsetRect(offset.x, offset.y);
        CRect common;
        pCell->SetSelected(found && common.IntersectRect(rc, range) && common == rc ? 1 : 0);
    }
}

// The table keeps no rows and columns of its own: no selection kind,
// nothing to merge.
int CTableau::GetRowSelectionKind() { return 0; }
int CTableau::GetColumnSelectionKind() { return 0; }
BOOL CTableau::EveryRowHasSelection() { return FALSE; }
BOOL CTableau::EveryColumnHasSelection() { return FALSE; }
BOOL CTableau::CanMergeSelection() { return FALSE; }

void CTableau::InitGrid(const CRect& rect, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
                        int alignment, int language, int hyphenation)
{
    if (m_nRows <= 0 || m_nColumns <= 0)
        return;
    // Edges at i * size / n, so the cells fill the rectangle exactly.
    for (int r = m_nRows - 1; r >= 0; --r) {
        for (int c = m_nColumns - 1; c >= 0; --c) {
            const int left = rect.left + int(std::int64_t(rect.Width()) * c / m_nColumns);
            const int right = rect.left + int(std::int64_t(rect.Width()) * (c + 1) / m_nColumns);
            const int top = rect.top + int(std::int64_t(rect.Height()) * r / m_nRows);
            const int bottom = rect.top + int(std::int64_t(rect.Height()) * (r + 1) / m_nRows);
            auto* pCell = new CCell(r, c, CSize(right - left, bottom - top));
            pCell->Create(nullptr, 0, 0, right - left, bottom - top, textColor, highlight, font, alignment,
                          this, language, hyphenation);
            // A new table's cells wait to be edited.
            pCell->SetEditState(0);
            const POINT at{left, top};
            AddOffsetsHead(&at);
            AddChildHead(left, top, pCell);
            pCell->SetParent(this);
        }
    }
    RecalcBounds(0, 0, 2);
}

int CTableau::GetCellRow(CDraw* pCell)
{
    auto* p = dynamic_cast<CCell*>(pCell);
    return p && p->GetParent() == this ? p->GetRow() : -1;
}

int CTableau::GetCellColumn(CDraw* pCell)
{
    auto* p = dynamic_cast<CCell*>(pCell);
    return p && p->GetParent() == this ? p->GetColumn() : -1;
}

namespace {
// One more than the largest row (column) of the table's cells.
int CountLines(CTableau& table, bool rows)
{
    int count = 0;
    for (POSITION pos = table.GetFirstChildPosition(nullptr); pos;)
        if (auto* cell = dynamic_cast<CCell*>(table.GetNextChild(&pos)))
            count = std::max(count, (rows ? cell->GetRow() : cell->GetColumn()) + 1);
    return count;
}
} // namespace

int CTableau::CountCellsInRow(int row) { return row == -1 ? CountLines(*this, false) : 0; }

int CTableau::CountCellsInColumn(int column) { return column == -1 ? CountLines(*this, true) : 0; }

CCell* CTableau::FindCell(int row, int column)
{
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        auto* cell = dynamic_cast<CCell*>(GetNextChild(&pos));
        if (cell && cell->GetRow() == row && cell->GetColumn() == column)
            return cell;
    }
    return nullptr;
}

void CTableau::SetCellTexts(const std::vector<CString>& texts)
{
    if (m_nColumns <= 0)
        return;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        auto* pCell = dynamic_cast<CCell*>(GetNextChild(&pos));
        if (!pCell)
            continue;
        const size_t k = size_t(pCell->GetRow()) * size_t(m_nColumns) + size_t(pCell->GetColumn());
        if (pCell->GetRow() >= 0 && pCell->GetColumn() >= 0 && k < texts.size())
            pCell->SetText(texts[k]);
    }
}

void CTableau::SumRange(CString& text, int, int, int, int, CDraw*) { text.Empty(); }

void CTableau::ComputeBinary(CString& text, int, int, int, int, int) { text.Empty(); }

void CTableau::ComputeUnary(CString& text, int, int, int, int) { text.Empty(); }
