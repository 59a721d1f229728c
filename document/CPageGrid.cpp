#include "document/CPageGrid.h"

#include "data/CGridItemArray.h"

void CPageGrid::SetValues(CPoint step, CSize size, CPoint origin, int optionA, int optionB,
                          int columns, int rows)
{
    m_step = step;
    m_size = size;
    m_origin = origin;
    m_nOptionA = optionA;
    m_nOptionB = optionB;
    m_nColumns = columns;
    m_nRows = rows;
}

void CPageGrid::LoadFromGrid(const CGridItemArray& grids, int id)
{
    const CGridItem* p = grids.FindById(id);
    if (!p)
        return;
    SetValues(CPoint(p->m_stepX, p->m_stepY), CSize(p->m_labelWidth, p->m_labelHeight),
              CPoint(p->m_originX, p->m_originY), p->m_optionA, p->m_optionB, p->m_columns,
              p->m_rows);
}
