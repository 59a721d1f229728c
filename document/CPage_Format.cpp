// CPage: turning the format and applying a label layout.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "data/CGridItemArray.h"
#include "document/CUserServices.h"

#include <cstdlib>
#include <utility>

void CPage::RotateFormat(int angle)
{
    const int turn = std::abs(angle);
    if (turn != 90 && turn != 180 && turn != 270)
        return;
    PageSetup setup = GetPageSetup();
    if (turn == 180) {
        setup.halfTurn = !setup.halfTurn;
    } else {
        // A quarter turn one way or the other: the half-turn flag says which
        // way the sheet now lies.
        if ((turn == 90) == (m_bPortrait != 0))
            setup.halfTurn = !setup.halfTurn;
        setup.portrait = !setup.portrait;
        setup.size = CSize(setup.size.cy, setup.size.cx);
    }
    SetPageFormat(setup, angle > 0 ? 0 : 2, 1);
}

void CPage::ApplyGrid(int stepX, int stepY, int width, int height, int originX, int originY,
                      int optionA, int optionB, int columns, int rows, int gridId, int flags)
{
    const CGridItemArray* pGrids = AppState().GetGridItems();
    if (!(flags & 2) && gridId != -1 && pGrids && pGrids->FindById(gridId)) {
        // A grid laid out for the other orientation than the page's.
        const CSize sheet = pGrids->GetSheetSize(gridId);
        if ((m_bPortrait != 0) == (sheet.cx > sheet.cy)) {
            std::swap(stepX, stepY);
            std::swap(width, height);
            std::swap(originX, originY);
            optionB = -optionB;
        }
    }
    m_grid.SetValues(CPoint(stepX, stepY), CSize(width, height), CPoint(originX, originY),
                     optionA, optionB, columns, rows);
    m_nGridId = gridId;
}
