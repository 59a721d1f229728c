#pragma once
// CTableCommands: the commands of the table and cell menus that change a
// table cell by cell: selecting cells, rows, columns or the table,
// inserting, splitting and deleting rows and columns, merging and dividing
// cells, row heights and column widths, spacing and inner margins, fitting
// the cells to their texts, sorting the rows and the computed operations.
// Each change is one undo step; a command that finds no table (or cells)
// selected does nothing.
#include "view/commands/CViewCommands.h"

class CCell;
class CCmdUI;
class CTableau;
class CTableBD;

class CTableCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    afx_msg void OnCellsMerge();
    afx_msg void OnUpdateCellsMerge(CCmdUI* pCmdUI);
    afx_msg void OnCellsRestoreDivisions();
    afx_msg void OnUpdateCellsRestoreDivisions(CCmdUI* pCmdUI);
    afx_msg void OnSelectCells(UINT nID);
    afx_msg void OnUpdateSelectCells(CCmdUI* pCmdUI);
    afx_msg void OnInsertRowCol(UINT nID);
    afx_msg void OnUpdateSplitRowCol(CCmdUI* pCmdUI);
    afx_msg void OnDeleteRowCol(UINT nID);
    afx_msg void OnUpdateDeleteRowCol(CCmdUI* pCmdUI);
    afx_msg void OnFitCellsToContent();
    afx_msg void OnAddRowsCols();
    afx_msg void OnRowHeightColWidth(UINT nID);
    afx_msg void OnCellSpacing();
    afx_msg void OnCellPadding();
    afx_msg void OnSortCells(UINT nID);
    afx_msg void OnCellOperations();
    afx_msg void OnUpdateCellOperations(CCmdUI* pCmdUI);
    // Vertical justification (top, centre, bottom, justified) of the selected
    // text frames and tables' cells as one step; nothing selected, no step.
    afx_msg void OnCellVerticalJustify(UINT nID);
    afx_msg void OnUpdateCellVerticalJustify(CCmdUI* pCmdUI);
    // The whole table: automatic fit, and a vodevise table's filter and
    // sort, refresh, field choice and detaching (a calendar's too).
    afx_msg void OnAutoFit();
    afx_msg void OnUpdateAutoFit(CCmdUI* pCmdUI);
    afx_msg void OnFilterAndSort();
    afx_msg void OnRefreshRecords();
    afx_msg void OnDatabaseColumns();
    afx_msg void OnDetachTable();

private:
    // The first selected cell and its table, when the selection is cells.
    CCell* FirstSelectedCell(CTableau** ppTable) const;
    // The single selected table (of any kind), else null.
    CTableau* SelectedTable() const;
    // The cell of the table under the last press of a button: its row and
    // column, FALSE when the press was outside the table.
    BOOL PressCell(CTableau* pTable, int& row, int& column) const;
    // The single selected vodevise table with an open source, else null.
    CTableBD* SelectedDatabaseTable() const;
    // A rebuilt clone of a vodevise table, filled and fitted, replaces it in
    // one step (kind: CReplaceObjectTask's placement); one too large for a
    // document is told and dropped (pNew is owned).
    void ReplaceDatabaseTable(CTableBD* pOld, CTableBD* pNew, int kind);

    DECLARE_MESSAGE_MAP()
};
