#pragma once
// CCell: a cell of a table, a text frame that knows its row and column.
#include "text/CTextRect.h"

class CCell : public CTextRect {
    DECLARE_DYNAMIC(CCell)

public:
    CCell() = default;
    // A cell of the given size, its corner at (0, 0) of its own frame.
    CCell(int row, int column, CSize size) : m_nRow(row), m_nColumn(column)
    {
        SetCreationRect(CRect(0, 0, size.cx, size.cy));
    }

    BOOL IsCell() override { return TRUE; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }

private:
    int m_nRow = 0;
    int m_nColumn = 0;
};
