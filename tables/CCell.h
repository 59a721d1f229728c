#pragma once
// CCell: a cell of a table, a text frame that knows its row and column, may
// cover neighbouring cells (it is then their master), and may be read-only.
// The table owns every cell as a child; the merge links only point.
#include "text/CTextRect.h"

#include <vector>

class CTableau;
class ZqMenu;

class CCell : public CTextRect {
    DECLARE_SERIAL(CCell)

public:
    CCell();
    // A cell of the given size, its corner at (0, 0) of the table's frame.
    CCell(int row, int column, CSize size);

    // -- Set-up. --
    // The rectangle, an empty story in the attributes given, not edited.
    void Init(int x, int y, HWND hWnd, const CRect& rc, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
              int alignment, int language, int hyphenation);
    // The same, in the model cell's typing attributes, margin, vertical
    // justification, extrusion, border and fill: a new cell beside it.
    void InitFromModel(int x, int y, const CRect& rc, CCell* pModel);

    // -- Merge links. --
    void AddMergedCell(CCell* pCell);
    // Merged away under pMaster (flag 1), or free again (null, 0); a cell
    // merged into a master hands its own merged cells on to that master.
    void SetMaster(CCell* pMaster, int flag);
    // Releases one merged cell (TRUE when it was there), or every one with
    // null (answers FALSE).
    BOOL RemoveMergedCell(CCell* pCell);
    BOOL HasMergedCell(const CCell* pCell) const;
    void GetMergedCells(std::vector<CCell*>& cells) const;
    const std::vector<CCell*>& MergedCells() const { return m_merged; }
    // The merged cell of the greatest row, then column: the block's far corner.
    CCell* GetLastMergedCell() const;
    CCell* GetMaster() const { return m_pMaster; }
    BOOL IsMergedAway() const { return m_bMergedAway != 0; }

    // -- Grid. --
    void GetRowCol(int& row, int& column) const
    {
        row = m_nRow;
        column = m_nColumn;
    }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    void SetRowCol(int row, int column)
    {
        m_nRow = row;
        m_nColumn = column;
    }
    // 0 the next visible cell in row order, 1 the previous one, 2 below, 3 above.
    CCell* GetNextCell(int direction);
    CTableau* GetTable();
    // Moves the cell (not resized) so that its corner is at the point of the table's frame.
    void MoveCornerTo(CPoint corner);
    // The text rectangle moves with the cell spacing: column x d across, row x d down.
    void ShiftTextRect(int d);

    int IsEditable() const { return m_bEditable; }
    void SetEditable(int editable) { m_bEditable = editable ? 1 : 0; }

    // -- The drawing-object contract. --
    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    BOOL IsCell() override { return TRUE; }
    // Merged away, the cell is hidden from clicks and drawing (level 2).
    int GetLockLevel() override { return m_nLockLevel == kLockHidden ? kLockHidden : CTextRect::GetLockLevel(); }
    BOOL IsTextRect() override { return 2 - m_bEditable; }
    int GetHandleMask() override;
    void DrawTracker(int, int, CDC*, double, int, int, BOOL, int) override {}
    void Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags, COLORREF extra,
              INT_PTR purpose) override;
    // Kind 3 tests the horizontal borders (13), kind 2 the vertical ones
    // (14); the table learns the boundary. 19 for no border.
    int HitTestHandle(int x, int y, double zoom, int kind) override;
    void UpdateUI(BOOL) override {}
    // Menu 676: without merged cells no "&Restaurer les divisions"; a one-row
    // (one-column) block sizes its row (column); a calendar's or vodevise
    // table's cell has no "Ajouter...", "Supprimer..." or "Trier".
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The menu as it would be shown (tests read it).
    void BuildContextMenu(ZqMenu& menu);
    void SetEditState(int state) override;

private:
    int m_bMergedAway = 0;
    std::vector<CCell*> m_merged; // not owned
    CCell* m_pMaster = nullptr;   // not owned
    int m_nRow = 0;
    int m_nColumn = 0;
    int m_bEditable = 1;
};
