#pragma once
// CTableau: a table, whose children are its cells. So far what the page's
// click selection needs of it: the selection of a rectangular cell range.
#include "drawing/CComplexDraw.h"

class CTableau : public CComplexDraw {
    DECLARE_DYNAMIC(CTableau)

public:
    CTableau() = default;

    int GetTableKind() override;

    // Marks selected the cells that lie in the rectangle spanned by the two
    // cells (at their offsets), and no other cell.
    virtual void SelectCellRange(CDraw* pFrom, CDraw* pTo);

    // The selected cells, as the cell menu reads them. Row (column)
    // selection kind: 0 no cell or cells of several rows (columns), 1 part
    // of one row (column), 2 exactly one whole row (column).
    virtual int GetRowSelectionKind();
    virtual int GetColumnSelectionKind();
    virtual BOOL EveryRowHasSelection();
    virtual BOOL EveryColumnHasSelection();
    virtual BOOL CanMergeSelection();
    // The row and column of a cell, -1 for a foreign object.
    virtual int GetCellRow(CDraw* pCell);
    virtual int GetCellColumn(CDraw* pCell);
};
