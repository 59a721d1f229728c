#pragma once
// CPageGrid: the label layout of a page: the step from one label to the
// next, the label size, the first label's origin relative to the sheet,
// the label shape (option A), the fold count (option B), and the columns
// and rows (0: computed from the sheet). Document units.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class CGridItemArray;

class CPageGrid : public CObject {
public:
    CPageGrid() = default;

    void SetValues(CPoint step, CSize size, CPoint origin, int optionA, int optionB, int columns,
                   int rows);
    // Takes the values of the grid with that id; nothing when the list
    // does not hold it.
    void LoadFromGrid(const CGridItemArray& grids, int id);

    CPoint m_step;
    CSize m_size;
    CPoint m_origin;
    int m_nOptionA = 0;
    int m_nOptionB = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
};
