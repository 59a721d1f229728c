// Copied table cells pasted into the selected cells of a table: the copy
// lands with its top-left cell on the selection's top-left cell, and what
// falls outside the table is left out.
#include "view/CTavixView.h"

#include "document/CAppClipboard.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "tables/CTableau.h"
#include "undo/CMultiTask.h"
#include "undo/CTableauTaskPasteBlock.h"
#include "undo/CTaskStack.h"

#include <memory>
#include <vector>

namespace {

constexpr int kCellsFar = 1000000000;

// The corner of a set of cells: each cell that lies neither below nor to
// the right of the corner kept so far becomes the corner.
template <typename Cells, typename RowOf, typename ColumnOf>
CPoint CornerOf(const Cells& cells, RowOf rowOf, ColumnOf columnOf)
{
    CPoint corner(kCellsFar, kCellsFar); // x column, y row
    for (const auto& cell : cells) {
        const int row = rowOf(cell), column = columnOf(cell);
        if (row >= 0 && column >= 0 && row <= corner.y && column <= corner.x)
            corner = CPoint(column, row);
    }
    return corner;
}

} // namespace

BOOL CTavixView::PasteCopiedCells()
{
    CTmpGroup* group = CurrentSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || NothingSelected() || !group->AreAllCells())
        return FALSE;
    std::vector<CDraw*> selected;
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
        selected.push_back(group->GetNextChild(&pos));
    auto* table = dynamic_cast<CTableau*>(selected.front()->GetParent());
    std::vector<CAppClipboard::CopiedCell> copied;
    if (!table || !CAppClipboard::GetCopiedCells(&copied) || copied.empty())
        return FALSE;
    const CPoint target = CornerOf(
        selected, [table](CDraw* c) { return table->GetCellRow(c); },
        [table](CDraw* c) { return table->GetCellColumn(c); });
    if (target.x == kCellsFar)
        return FALSE;
    if (copied.size() == 1) {
        doc->m_taskStack.AddTask(new CTableauTaskPasteBlock(doc, copied.front().text, table, target.y, target.x));
        return TRUE;
    }
    const CPoint block = CornerOf(
        copied, [](const CAppClipboard::CopiedCell& c) { return c.row; },
        [](const CAppClipboard::CopiedCell& c) { return c.column; });
    const int rows = table->CountCellsInColumn(-1), columns = table->CountCellsInRow(-1);
    auto task = std::make_unique<CMultiTask>(doc);
    bool any = false;
    for (const auto& cell : copied) {
        const int row = cell.row - block.y + target.y, column = cell.column - block.x + target.x;
        if (row < 0 || column < 0 || row >= rows || column >= columns)
            continue;
        task->AddAndDo(new CTableauTaskPasteBlock(doc, cell.text, table, row, column));
        any = true;
    }
    if (any)
        doc->m_taskStack.AddTask(task.release());
    return TRUE;
}
