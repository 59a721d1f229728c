#pragma once
// CTableau: a table of text cells, a composite page object whose children
// are its cells, one per row and column. Rows and columns are bands whose
// boundaries lie in the middle of the gaps between cells: an inner band is
// its content plus the spacing, an outer one its content plus half the
// spacing. Cells are laid out in the table's own frame, from (0, 0); every
// cell's child offset is (0, 0).
#include "drawing/CComplexDraw.h"
#include "platform/gdi/GdiFontTypes.h"

#include <memory>
#include <vector>

class CCell;
struct StyleGroups;
class CTextStyle;
class ZqMenu;

class CTableau : public CComplexDraw {
    DECLARE_SERIAL(CTableau)

public:
    // An empty table, for the archive.
    CTableau();
    // A table of fresh cells, still without size.
    CTableau(int rows, int columns, int spacing);
    ~CTableau() override;

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetCellSpacing() const { return m_nSpacing; }
    int GetRowHeight(int row) const { return m_arrRowHeights.at(size_t(row)); }
    int GetColumnWidth(int column) const { return m_arrColWidths.at(size_t(column)); }
    int m_nAutoFit = 0;

    // Lays the table out in rect (its corner at (0, 0)) in equal rows and
    // columns, every cell's text starting in the attributes given.
    virtual void InitGrid(const CRect& rect, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
                          int alignment, int language, int hyphenation);
    // The spacing changed by a difference: every cell goes back to its band
    // (also the general relayout with the present spacing).
    void SetCellSpacing(int spacing);
    // One band (or all with -1) set to a size, or measured from the texts
    // with -1 (columns: -1 widest line, -2 all lines on one).
    void FitRowHeight(int row, int height, BOOL bRestore);
    void FitColumnWidth(int column, int width, BOOL bRestore);
    void RebuildBandsFromCells();

    // -- Lookups. --
    // The bands under a point of the table's frame; FALSE left of or above it.
    BOOL CellFromPoint(int x, int y, int& row, int& column) const;
    virtual CCell* CellAtPoint(int x, int y, int dx, int dy, int& row, int& column);
    CCell* CellContainingPoint(int x, int y);
    // 0 the next visible cell in row order, 1 the previous, 2 below, 3 above; null off the table.
    CCell* GetNeighbourCell(CCell* pCell, int direction);
    // FALSE, like every structural query, when the structure follows the data.
    BOOL IsRowVisible(int row);
    BOOL IsColumnVisible(int column);
    // The cell at a row and column, null when none.
    CCell* FindCell(int row, int column);
    // Whether every cell lies where a document can hold it: a table sized
    // to many records may run past what reading accepts.
    bool CellsCanBeStored() const;
    // The boundary a border handle picked: mode 0 a row (0 the top edge to
    // the row count the bottom one), 1 a column.
    void SetSelection(int mode, int index);
    int GetSelectedLine() const;
    // The picked boundary's position and the limits it can be dragged
    // within (the neighbouring boundaries); another mode leaves all three.
    void GetBoundaryRange(int& position, int& lower, int& upper) const;
    int m_nSelRow = -1, m_nSelCol = -1, m_nSelMode = 0;

    // -- The cells' selection. A cell's block state is its master's when it
    // is merged away. --
    // The first and last selected cells, column by column, top to bottom.
    CCell* GetFirstSelectedCell(int& row, int& column);
    CCell* GetLastSelectedCell(int& row, int& column);
    // The vertical justification (inner margin) every cell shares, else -1 (0).
    int GetCommonVerticalJustification();
    int GetCommonCellMargin();
    void SetAllCellMargins(int margin);
    // Every cell of the block between the two cells (extended to their
    // merged blocks) selected.
    void SelectRange(CCell* pA, CCell* pB);
    // The cells of the row (column) band under y (x), each as its block's
    // master, a master once in a row.
    void CollectRowCellsAt(int y, std::vector<CCell*>& cells);
    void CollectColumnCellsAt(int x, std::vector<CCell*>& cells);

    // -- The drawing-object contract. --
    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    void RemoveTransformAt(int index) override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    void GetTypeName(CString& name) override;
    int GetTableKind() override;
    BOOL SupportsOutlineStyle() override { return TRUE; }
    BOOL SupportsFill(BOOL) override { return TRUE; }
    void SimplifyTransforms() override {}
    BOOL CanReshape() override { return FALSE; }
    int GetRequiredFormatLevel() override { return 9; }
    BOOL HasSeveralChildren() override { return FALSE; }
    BOOL CanWrapText() override { return FALSE; }
    // A cell adds its frame: an edited cell's editing decorations lie
    // outside the table, whose edges place its lines, hit tests and new bands.
    void GetChildExtent(CDraw* pChild, CRect& rc) override;

    // -- Drawing, handles and style. --
    // Pass 1 draws the cells, then their borders over every neighbour.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode, COLORREF color,
              INT_PTR flag) override;
    // The outline (red when locked), the eight handles unless locked, and a
    // dotted line along each band boundary that no block crosses.
    void DrawTracker(int dx, int dy, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    // The outer handles (not in mode -1), then in any mode but 0 the row
    // boundaries (13) and the column boundaries (14), which become the
    // picked boundary; 19 for nothing.
    int HitTestHandle(int x, int y, double zoom, BOOL mode) override;
    // One two-point line per row boundary (bottom up) and per column
    // boundary (right to left): the view's selection outline.
    int* GetPolyCounts(int* counts, BOOL flag) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int value) override;
    // The table while it is not selected, then the cell under the point
    // (null in a gap).
    CDraw* HitTestAt(int x, int y, int dx, int dy, int value) override;
    // Menu 592 (tests read it as it would be shown).
    void BuildContextMenu(ZqMenu& menu);
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void UpdateStyleBar() override;
    // The first selected cell's record, else cell (0, 0)'s.
    BOOL GetSettings(CSettings* pSettings) override;
    // Every cell takes the record; a fill (14) or an outline (7) also goes
    // into the table's own record.
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void CopyMarkedColors(CDraw* pSource) override;

    // -- Style capture, for a saved table style. --
    // Every cell looks like cell (0, 0): style record, face, size, bold,
    // italic, underline, alignment, text colour, inner margin and vertical
    // justification (not the character set or the highlight colour).
    BOOL HasUniformStyle() override;
    // The two cells agree in every group the options choose.
    BOOL CompareCellStyle(const StyleGroups& options, CCell* pA, CCell* pB);
    // The chosen groups of the cell into the record; the others keep its values.
    void CopyCellStyle(const StyleGroups& options, CCell* pCell, CTextStyle& style);
    // Appends the table's records: per row the runs of equal cells (kind 1,
    // span (end << 8) | start, end 0xFF for the run reaching the row's end),
    // then a record per column (kind 0, from the last row) and one for the
    // last cell (kind 2).
    void BuildStyleList(const StyleGroups& options, std::vector<std::unique_ptr<CTextStyle>>& list);

    // -- Structure. Every table but the plain one (a calendar's rows follow
    // its month, a record table's its records) is neither merged nor
    // split, and no row or column is added, inserted, deleted or restored
    // through these entries: the structural queries answer FALSE and the
    // operations do nothing. --
    BOOL StructureFollowsData() { return GetTableKind() != 1; }

    // -- Merging. --
    // The selected cells make one rectangular block that no other block
    // crosses (cells inside it need not be selected).
    BOOL CanMergeSelection();
    // The first cell becomes the master of the others (null or merged-away
    // entries skipped) and takes their joined rectangle.
    void MergeCells(std::vector<CCell*>& cells);
    void MergeRowWithNext(int row);
    void MergeColumnWithNext(int column);
    // Gives back a merge: the record is the master, entries to a first
    // null, then per absorbed cell that cell, the cells it covered and a null.
    virtual void Unmerge(const std::vector<CCell*>& record, int width, int height);
    void SplitOffLastMergedRow(CCell* pMaster);
    void SplitOffLastMergedColumn(CCell* pMaster);
    // A selected band moved by a purely horizontal or vertical distance:
    // the band it lands on, FALSE when it would cut a merged block.
    virtual BOOL GetMoveTarget(int dx, int dy, int& start, int& target);
    // "Restaurer les divisions": the cell releases its merged cells and
    // takes its own band's content size.
    virtual void LayoutCell(CCell* pCell);
    // -- Rows and columns. Indices outside the table (and the deletion of a
    // table's last row or column) raise the invalid-argument exception and
    // change nothing. --
    // count rows (columns) appended, each cell made like the one above it
    // (left of it), or like that cell's master.
    void AddRow(int count);
    void AddColumn(int count);
    // A row (column) inserted before the index; with bSplit the band at the
    // index is divided in two instead. A block crossing the index takes the
    // new cells in.
    void InsertRow(int row, BOOL bSplit);
    void InsertColumn(int column, BOOL bSplit);
    // The row's (column's) cells leave the table, deleted with bDelete,
    // otherwise handed to the caller (read them before) for a restore.
    void DeleteRow(int row, BOOL bDelete);
    void DeleteColumn(int column, BOOL bDelete);
    // Cells a deletion kept put back at the index, one per column (row);
    // their merges are the caller's.
    void RestoreRow(int row, std::vector<CCell*>& cells);
    void RestoreColumn(int column, std::vector<CCell*>& cells);
    // The boundary between bands b - 1 and b moved by a distance; no relayout.
    void MoveRowBoundary(int boundary, int distance);
    void MoveColumnBoundary(int boundary, int distance);
    // One band grown by a distance, the blocks crossing it with it.
    void ResizeRow(int row, int distance);
    void ResizeColumn(int column, int distance);
    // kind 0 rows, 1 columns: the band at from moves to to, those between
    // shifting by one. FALSE when the table keeps that band in place.
    virtual BOOL Permute(int kind, int from, int to);
    // Whether a band never moves (Permute refuses every move touching it).
    virtual BOOL IsBandFixed(int kind, int index);
    void ReverseRows();
    void ReverseColumns();
    // Rows ordered by the texts of a column, case ignored, equal texts in
    // their order; fixed rows keep their place. The order record (one entry
    // per row at least) is permuted with the rows, for the undo.
    void SortRows(int column, BOOL bAscending, std::vector<int>& order);
    // Row perm[r] moves to r (a permutation of the rows); the order record
    // moves with the rows.
    void ReorderRows(const std::vector<int>& perm, std::vector<int>& order);
    // One step of the exchange sort: rows row and row + 1 exchanged when out
    // of order and the table lets them move (TRUE then), their order entries too.
    BOOL SortCompareSwap(int row, int column, BOOL bAscending, std::vector<int>& order);
    // Text k goes to row k / columns, column k mod columns (texts beyond the
    // last cell dropped) as text from outside; then every column fits its
    // longest line and every row its text.
    virtual void SetCellTexts(const std::vector<CString>& texts);
    // A month (0-11) of a year: an optional merged title row, an optional
    // row of day names from Monday, then the days, Monday in column 0.
    virtual void FillMonth(int month, int year, BOOL bDayNames, BOOL bTitle);

    // The selected cells, as the cell menu reads them. Row (column)
    // selection kind: 0 no cell or cells of several rows (columns), 1 part
    // of one row (column), 2 exactly one whole row (column).
    virtual int GetRowSelectionKind();
    virtual int GetColumnSelectionKind();
    virtual BOOL AllRowsHaveSelection();
    virtual BOOL AllColumnsHaveSelection();
    // The row and column of a cell, -1 for a foreign object.
    virtual int GetCellRow(CDraw* pCell);
    virtual int GetCellColumn(CDraw* pCell);
    // With -1: the number of columns (rows); otherwise the blocks of the row
    // (column), a block spanning several columns (rows) counted once.
    virtual int CountCellsInRow(int row);
    virtual int CountCellsInColumn(int column);

    // The results computed cells show, from the cells' texts read as
    // numbers with the user's decimal separator: "%i" for a whole 32-bit
    // value, else "%.2f"; "###" for a division by zero and for cells outside
    // the grid (fields keep absolute positions) or that depend on themselves.
    // The sum leaves out the excluded cell (the one holding the field).
    virtual void SumRange(CString& text, int firstRow, int firstColumn, int lastRow, int lastColumn,
                          CDraw* pExcluded);
    // 0 A + B, 1 A x B, 2 A - B, 3 A / B.
    virtual void ComputeBinary(CString& text, int rowA, int columnA, int rowB, int columnB, int operation);
    // 0 v to the power n (1 for n <= 0), 1 1 / v, 2 v x n / 100.
    virtual void ComputeUnary(CString& text, int row, int column, int n, int operation);
    // The text of a computed field (kind 20 to 26 and its stored value) held
    // by pCell.
    CString ComputeField(int kind, int value, CDraw* pCell);

protected:
    // The cell of a grid position (no check of its own beyond the arrays').
    CCell* Cell(int row, int column) const { return m_ppGrid.at(size_t(row) * size_t(m_nCols) + size_t(column)); }
    // The lookup grid from the row lists.
    void RebuildGrid();
    // The structural operations themselves, whatever the table's data: a
    // calendar rebuilds its own rows through them.
    void MergeBlock(std::vector<CCell*>& cells);
    void SplitOffLast(CCell* pMaster, bool rows);
    // Row (rows true) or column twins through one routine each.
    CCell* CellOn(bool rows, int band, int i) const { return rows ? Cell(band, i) : Cell(i, band); }
    std::vector<int>& Bands(bool rows) { return rows ? m_arrRowHeights : m_arrColWidths; }
    int BandCount(bool rows) const { return rows ? m_nRows : m_nCols; }
    // Where the cells of a band start and end along its axis.
    int CellStart(bool rows, int band) const;
    int CellEnd(bool rows, int band) const;
    void AddBands(bool rows, int count);
    void InsertBand(bool rows, int index, BOOL bSplit);
    void DeleteBand(bool rows, int index, BOOL bDelete);
    void RestoreBand(bool rows, int index, std::vector<CCell*>& cells);
    void MoveBoundary(bool rows, int boundary, int distance);
    void ResizeBand(bool rows, int index, int distance);
    // The grid from the row lists, each cell renumbered, and the general relayout.
    void RenumberAndRelayout();
    // The rows' texts typed whole, each cell reflowed once; no fitting.
    void PutCellText(CCell* pCell, const CString& text);
    // The cell's whole text selected and deleted, when it has any.
    void ClearCellText(CCell* pCell);
    // A grid of fresh cells without size or story, every band 0 (the
    // present cells must be gone: ClearCells).
    void MakeEmptyGrid(int rows, int columns);
    // Every cell removed and deleted, the row lists, the grid and the row
    // heights emptied; the counts and column widths stay.
    void ClearCells();
    // The copy, whatever grid it has, ends with this table's bands, spacing,
    // cell copies and merges, transformations and extrusion.
    void CopyGridInto(CTableau& copy);
    // Half the spacing, as outer bands take it.
    int HalfSpacing() const { return int(unsigned(m_nSpacing) / 2); }
    // What an outer band (first or last) takes of the spacing instead of all of it.
    int BandSpacing(int index, int count) const;

    int m_nRows = 0;
    int m_nCols = 0;
    std::vector<int> m_arrRowHeights;
    std::vector<int> m_arrColWidths;
    std::vector<std::vector<CCell*>> m_arrRows; // the cells by row (not owned)
    std::vector<CCell*> m_ppGrid;                // rows x columns (not owned)
    int m_nSpacing = 0;

private:
    friend class CTableauComputation;
    // The cells whose texts are being read by computations, innermost last,
    // and what a computation may still read: fields that refer to each
    // other end in "###" instead of recursing.
    std::vector<CCell*> m_computing;
    long m_nComputeBudget = 0;
    bool m_bComputeFailed = false;
};
