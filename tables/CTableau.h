#pragma once
#include <vector>
// CTableau: a table, whose children are its cells: the selection of a
// rectangular cell range (for the page's click selection) and the grid a
// new table is laid out in.
#include "drawing/CComplexDraw.h"
#include "platform/gdi/GdiFontTypes.h"

class CCell;

class CTableau : public CComplexDraw {
    DECLARE_DYNAMIC(CTableau)

public:
    CTableau() = default;
    // A table still to be laid out: its rows, columns and cell spacing
    // (document units).
    CTableau(int rows, int columns, int spacing)
        : m_nRows(rows), m_nColumns(columns), m_nCellSpacing(spacing) {}

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    int GetCellSpacing() const { return m_nCellSpacing; }
    void SetCellSpacing(int spacing) { m_nCellSpacing = spacing; }
    // Lays the rows and columns out in rect (from the table's origin): equal
    // text-frame cells tiling it, whose text starts with the font, colours
    // and alignment given.
    virtual void InitGrid(const CRect& rect, COLORREF textColor, COLORREF highlight,
                          const LOGFONT& font, int alignment, int language, int hyphenation);

    int GetTableKind() override;
    // Text k goes to row k / columns, column k mod columns; texts beyond the
    // last cell are dropped.
    virtual void SetCellTexts(const std::vector<CString>& texts);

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
    // With -1: the number of columns (rows) of the table; 0 for any other
    // value.
    virtual int CountCellsInRow(int row);
    virtual int CountCellsInColumn(int column);
    // The cell at a row and column, null when none.
    CCell* FindCell(int row, int column);

    // The results computed cells show; rows and columns lie inside the
    // table and a range's corners are ordered. The sum leaves pExcluded
    // (the cell asking) out.
    virtual void SumRange(CString& text, int firstRow, int firstColumn, int lastRow, int lastColumn,
                          CDraw* pExcluded);
    virtual void ComputeBinary(CString& text, int rowA, int columnA, int rowB, int columnB, int operation);
    virtual void ComputeUnary(CString& text, int row, int column, int n, int operation);

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nCellSpacing = 0;
};
