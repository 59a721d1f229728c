#pragma once
// The undoable edits of a table's structure: band sizes, moves, spacing,
// adding, inserting and deleting rows and columns, merging, reversing and
// sorting. Each records the page's selection (the table or its cells) and
// returns to it; most reverse themselves by running again with the values
// they exchanged with the table.
#include "undo/CTaskTmpGroup.h"

#include <memory>
#include <vector>

class CCell;
class CMultiTask;
class CTableau;

// A table that fits itself to its texts (fit mode not 0) after its texts
// changed: every column, then every row, fitted; with fit mode 2 every
// column then as wide as the widest. Each task joins the composite.
void AddTableAutoFit(CMultiTask& multi, CTavixDoc* pDoc, CTableau* pTable);

// The frame every table task shares: the task's page, the selection
// points and the selection (with the groups' children) put back.
class CTableauTask : public CTaskTmpGroup {
public:
    explicit CTableauTask(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc) {}

protected:
    // Back to the page and selection; FALSE when the page is gone.
    BOOL EnterTable(CTavixDoc* pDoc, BOOL bRefresh = TRUE);
    // The selection rebuilt, the table repainted, the bars refreshed.
    void LeaveTable(CTavixDoc* pDoc, BOOL bContextBars = TRUE);
    // The single selected object of the page's view.
    CDraw* SingleSelection(CTavixDoc* pDoc);
};

// A row or column border dragged: the band grows by a distance; undo
// shrinks it by the same distance.
class CTableauTaskChangeSize : public CTableauTask {
public:
    CTableauTaskChangeSize(CTavixDoc* pDoc, CTableau* pTable, int sizeChange, BOOL bColumn);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTableau* m_pTable;
    int m_nSizeChange;
    int m_nLine;
    BOOL m_bColumn;
};

// A selected row or column dragged to another place; the bands between shift.
class CTableauTaskDeplaceSel : public CTableauTask {
public:
    CTableauTaskDeplaceSel(CTavixDoc* pDoc, BOOL bColumn, int from, int to);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    BOOL m_bColumn;
    int m_nFrom;
    int m_nTo;
};

// The spacing between cells and the cells' inner margin (-1 leaves one
// unchanged). Every cell's own margin is recorded, so cells that differed
// get their own margins back.
class CTableauTaskChangeCellSpacing : public CTableauTask {
public:
    CTableauTaskChangeCellSpacing(CTavixDoc* pDoc, CTableau* pTable, int spacing, int margin);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTableau* m_pTable;
    int m_nSpacing;
    int m_nMargin;
    std::vector<int> m_margins; // per grid cell, row by row, while undone
};

// Rows and columns appended to the selected table; undo removes as many
// last rows and columns.
class CTableauTaskAddRowCol : public CTableauTask {
public:
    CTableauTaskAddRowCol(CTavixDoc* pDoc, int rows, int columns);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    int m_nRows;
    int m_nColumns;
    UINT m_nName;
};

// A row or column inserted at an index (appended at the count), or the
// band at the index split in two; undo deletes the new band and gives its
// size back to the band at the index.
class CTableauTaskInsRowCol : public CTableauTask {
public:
    CTableauTaskInsRowCol(CTavixDoc* pDoc, CTableau* pTable, int line, BOOL bColumn, BOOL bSplit);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTableau* m_pTable;
    int m_nLine;
    BOOL m_bColumn;
    BOOL m_bSplit;
    BOOL m_bInsertNext = TRUE;
    int m_nSplitSize = 0; // the split band's size before the split
};

// A row or column taken out of the table; its cells belong to the task
// while they are out, and come back as the same objects.
class CTableauTaskDelRowCol : public CTableauTask {
public:
    CTableauTaskDelRowCol(CTavixDoc* pDoc, CTableau* pTable, int line, BOOL bColumn);
    ~CTableauTaskDelRowCol() override;
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTableau* m_pTable;
    int m_nLine;
    BOOL m_bColumn;
    std::vector<CCell*> m_cells;
    BOOL m_bOwnsCells = FALSE;
};

// "Restaurer les divisions" of a merged cell; undo merges the same cells again.
class CTableauTaskDegrade : public CTableauTask {
public:
    CTableauTaskDegrade(CTavixDoc* pDoc, CCell* pMaster);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CCell* m_pMaster;
    std::vector<CCell*> m_merged;
};

// The selected cells' rectangle merged into its first cell.
class CTableauTaskMerge : public CTableauTask {
public:
    CTableauTaskMerge(CTavixDoc* pDoc, CTableau* pTable);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // The record the table merges and unmerges: per cell of the rectangle
    // not merged away, the cell, the cells it covered and a null.
    const std::vector<CCell*>& GetRecord() const { return m_cells; }

private:
    CTableau* m_pTable;
    std::vector<CCell*> m_cells;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Row heights (bRows) or column widths of one band or all (-1): a size,
// a change of size (bRelative) or, with -1, the texts' size (-2 for
// columns with bFit: every line on one). Undo gives each band the size
// its first run found.
class CTableauTaskChangeWidthRowCol : public CTableauTask {
public:
    CTableauTaskChangeWidthRowCol(CTavixDoc* pDoc, CTableau* pTable, BOOL bRows, int line, int size,
                                  BOOL bRelative, BOOL bFit);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTableau* m_pTable;
    BOOL m_bRows;
    int m_nLine;
    int m_nSize;
    BOOL m_bRelative;
    BOOL m_bFit;
    std::vector<int> m_sizes;
};

// A table reflected: its rows or columns in reverse order. Merged cells
// are divided first (the divisions come back on undo).
class CTableauTaskPermuteRowCols : public CTableauTask {
public:
    CTableauTaskPermuteRowCols(CTavixDoc* pDoc, BOOL bRows, BOOL bColumns);
    ~CTableauTaskPermuteRowCols() override;
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    BOOL m_bRows;
    BOOL m_bColumns;
    BOOL m_bFirstRun = TRUE;
    std::unique_ptr<CMultiTask> m_pUnmerge;
};

// The rows ordered by the texts of a column, case ignored, equal texts
// keeping their order; undo applies the inverse order.
class CTableauTaskSort : public CTableauTask {
public:
    CTableauTaskSort(CTavixDoc* pDoc, CTableau* pTable, int column, BOOL bAscending);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    void End(CTavixDoc* pDoc);

    CTableau* m_pTable;
    int m_nColumn;
    BOOL m_bAscending;
    std::vector<int> m_order; // m_order[r]: the row before the sort now at r
};
