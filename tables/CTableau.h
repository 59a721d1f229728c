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
};
