/*
 * Stores a grid in the application's list, as the custom grid and, when named, as a user grid. The
 * name decides between updating an entry and adding one, and the resulting id goes back into the
 * caller's grid.
 */
#include "data/UserGrids.h"

#include <algorithm>

namespace {

// Leaves out name, id, sheet size, m_flag and m_optionB, so the custom grid keeps its own.
void CopyValues(CGridItem& to, const CGridItem& from)
{
    to.m_stepX = from.m_stepX;
    to.m_stepY = from.m_stepY;
    to.m_originX = from.m_originX;
    to.m_originY = from.m_originY;
    to.m_labelWidth = from.m_labelWidth;
    to.m_labelHeight = from.m_labelHeight;
    to.m_optionA = from.m_optionA;
    to.m_columns = from.m_columns;
    to.m_rows = from.m_rows;
}

} // namespace

void SetCustomGrid(CGridItemArray& grids, const CGridItem& grid)
{
    if (auto* pCustom = const_cast<CGridItem*>(grids.FindById(-1)))
        CopyValues(*pCustom, grid);
}

void SaveUserGrid(CGridItemArray& grids, CGridItem& grid)
{
    SetCustomGrid(grids, grid);
    if (grid.m_name.IsEmpty())
        return;
    int largest = 0;
    for (INT_PTR i = 0; i < grids.GetSize(); ++i) {
        CGridItem* p = grids[i];
        if (p->m_name == grid.m_name) {
            CopyValues(*p, grid);
            p->m_sheetWidth = grid.m_sheetWidth;
            p->m_sheetHeight = grid.m_sheetHeight;
            p->m_optionB = grid.m_optionB;
            grid.m_id = p->m_id;
            return;
        }
        largest = std::max(largest, p->m_id);
    }
    // User ids start at 1000: a largest id of 12 gives 1000, a largest of 1004 gives 1005.
    grid.m_id = std::max(1000, largest + 1);
    grids.AddGrid(grid.m_stepX, grid.m_stepY, grid.m_labelWidth, grid.m_labelHeight,
                  grid.m_sheetWidth, grid.m_sheetHeight, grid.m_originX, grid.m_originY,
                  grid.m_flag, grid.m_optionA, grid.m_name, grid.m_id, grid.m_optionB,
                  grid.m_columns, grid.m_rows);
    // Needed only after an addition, since an update changes no name.
    grids.SortByName();
}
