// The selection tool on tables: a row or column line dragged to resize its
// bands, and a cell range stretched from its last cell.
#include "view/tools/CSelectTool.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "undo/CTableauTasks.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"

#include <algorithm>
#include <cstdlib>

// The table of the selection (the table itself, or the parent of its first
// cell) and its place in the selection's frame (the group's offset of its
// first member: cells sit at (0, 0) in their table).
CTableau* CSelectTool::SelectedTable(CPoint& frameOffset) const
{
    CTmpGroup* group = Page()->GetSelectionGroup();
    POSITION pos = group->GetFirstChildPosition(nullptr);
    if (!pos)
        return nullptr;
    frameOffset = *group->GetOffsetPtrAt(&pos);
    CDraw* first = group->GetNextChild(&pos);
    if (auto* cell = dynamic_cast<CCell*>(first))
        return cell->GetTable();
    return dynamic_cast<CTableau*>(first);
}

CSize CSelectTool::TableLineSnap(CPoint point)
{
    if (GetKeyState(VK_MENU) < 0 || !Page())
        return CSize(0, 0);
    CPoint s;
    const CPoint moved = Minus(View().CanvasPoint(point), m_dragStart);
    Page()->SnapDraggedSelection(s, moved.x, moved.y, View().m_alignTargets);
    return CSize(s.x, s.y);
}

// The line's device rectangle: the table's rectangle collapsed to the line,
// moved on its axis by the drag less the snap, one pixel either side.
CRect CSelectTool::TableLineFeedback(CPoint point, bool bRow)
{
    CPoint off;
    CTableau* table = SelectedTable(off);
    if (!table)
        return CRect();
    int p = 0, lower = 0, upper = 0;
    table->GetBoundaryRange(p, lower, upper);
    CRect rc;
    table->GetRect(&rc);
    const CPoint canvas = CPoint(off.x + Page()->m_ptSelectionOffset.x, off.y + Page()->m_ptSelectionOffset.y);
    const CPoint moved = Minus(Minus(View().CanvasPoint(point), m_dragStart), CPoint(TableLineSnap(point)));
    if (bRow)
        rc.top = rc.bottom = p + moved.y;
    else
        rc.left = rc.right = p + moved.x;
    rc.OffsetRect(canvas.x - ScrollOrigin().x, canvas.y - ScrollOrigin().y);
    CRect device;
    DocToDeviceRect(device, rc.left, rc.top, rc.right, rc.bottom, Zoom());
    if (bRow)
        device.InflateRect(0, 1);
    else
        device.InflateRect(1, 0);
    return device;
}

// First move beyond the dead zone: the pointer is held inside the table,
// between the line's neighbours, while the line is dragged.
void CSelectTool::BeginTableLineDrag(CDC* pDC, CPoint point, bool bRow)
{
    SetState(bRow ? MS_TABLE_ROWLINE_DRAGGING : MS_TABLE_COLLINE_DRAGGING);
    SetProgramCursor(bRow ? 266 : 264);
    SetPrompt(51307);
    CPoint off;
    CTableau* table = SelectedTable(off);
    if (!table)
        return;
    int p = 0, lower = 0, upper = 0;
    table->GetBoundaryRange(p, lower, upper);
    CRect rc;
    table->GetRect(&rc);
    if (bRow) {
        rc.top = std::max<int>(rc.top, lower);
        rc.bottom = std::min<int>(rc.bottom, upper);
    } else {
        rc.left = std::max<int>(rc.left, lower);
        rc.right = std::min<int>(rc.right, upper);
    }
    const CPoint canvas = CPoint(off.x + Page()->m_ptSelectionOffset.x, off.y + Page()->m_ptSelectionOffset.y);
    rc.OffsetRect(canvas.x - ScrollOrigin().x, canvas.y - ScrollOrigin().y);
    CRect device;
    DocToDeviceRect(device, rc.left, rc.top, rc.right, rc.bottom, Zoom());
    View().ClientToScreen(&device);
    ClipCursor(&device);
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag(TRUE);
    DragTableLine(pDC, point, bRow);
}

void CSelectTool::DragTableLine(CDC* pDC, CPoint point, bool bRow)
{
    SetProgramCursor(bRow ? 266 : 264);
    const CRect line = TableLineFeedback(point, bRow);
    if (pDC) {
        if (!m_feedbackRect.IsRectNull())
            pDC->DrawFocusRect(&m_feedbackRect);
        pDC->DrawFocusRect(&line);
    }
    m_feedbackRect = line;
}

void CSelectTool::EndTableLineFeedback()
{
    SetState(MS_IDLE);
    ClipCursor(nullptr);
    if (!m_feedbackRect.IsRectNull())
        if (std::unique_ptr<CDC> dc = ClientDC())
            dc->DrawFocusRect(&m_feedbackRect);
    m_feedbackRect.SetRectEmpty();
}

BOOL CSelectTool::OnKeyDown(UINT nChar, UINT)
{
    const int state = State();
    if (nChar != VK_ESCAPE || (state != MS_TABLE_ROWLINE_PRESSED && state != MS_TABLE_COLLINE_PRESSED &&
                               state != MS_TABLE_ROWLINE_DRAGGING && state != MS_TABLE_COLLINE_DRAGGING))
        return FALSE;
    EndTableLineFeedback();
    ReleaseCapture();
    m_bGestureCancelled = true;
    return TRUE;
}

void CSelectTool::ReleaseTableLine(UINT nFlags, CPoint point, bool bRow)
{
    EndTableLineFeedback();
    CTavixDoc* doc = Doc();
    CPoint off;
    CTableau* table = SelectedTable(off);
    if (!doc || !table)
        return;
    const CPoint moved = Minus(Minus(View().CanvasPoint(point), m_dragStart), CPoint(TableLineSnap(point)));
    const int d = bRow ? moved.y : moved.x;
    if (d == 0)
        return;
    // The line moves between its neighbours; with Shift (or the first line)
    // the band after it takes the whole change.
    const int line = table->GetSelectedLine();
    if (!(nFlags & MK_SHIFT) && line > 0)
        doc->m_taskStack.AddTask(new CTableauTaskChangeWidthRowCol(doc, table, bRow, line - 1, d, TRUE, FALSE));
    else
        doc->m_taskStack.AddTask(new CTableauTaskChangeSize(doc, table, d, !bRow));
    View().InvalidateWindow();
}

// --- Cell ranges ------------------------------------------------------------------

void CSelectTool::PressInCells(CPoint point)
{
    CPoint off;
    CTableau* table = SelectedTable(off);
    if (!table)
        return;
    const CPoint f = View().FramePoint(point);
    int r = -1, c = -1, r1 = -1, c1 = -1;
    CCell* hit = table->CellAtPoint(f.x, f.y, off.x, off.y, r, c);
    if (hit && hit == table->GetLastSelectedCell(r1, c1))
        SetState(MS_CELLS_PRESSED);
}

// The range runs from its first cell to the one under the pointer, growing
// only right and down; the page's selection follows the table's.
void CSelectTool::DragCellRange(CPoint point)
{
    if (State() == MS_CELLS_PRESSED) {
        if (std::abs(point.x - View().m_ptLastDown.x) <= 3 && std::abs(point.y - View().m_ptLastDown.y) <= 3)
            return;
        SetState(MS_CELLS_DRAGGING);
    }
    CPoint off;
    CTableau* table = SelectedTable(off);
    if (!table)
        return;
    int r0 = -1, c0 = -1, r1 = -1, c1 = -1, r = -1, c = -1;
    CCell* first = table->GetFirstSelectedCell(r0, c0);
    table->GetLastSelectedCell(r1, c1);
    const CPoint f = View().FramePoint(point);
    CCell* hit = table->CellAtPoint(f.x, f.y, off.x, off.y, r, c);
    if (!first || !hit || r < r0 || c < c0 || (r == r1 && c == c1))
        return;
    CPage* page = Page();
    CRect old = page->GetSelectionRect();
    View().InvalidateDocRect(old, FALSE, 1);
    page->SelectCells(table, CPoint(off.x + page->m_ptSelectionOffset.x, off.y + page->m_ptSelectionOffset.y), first, hit);
    View().InvalidateDocRect(page->GetSelectionRect(), TRUE, 1);
}
