/*
 * Works out from the selection which table, row and column a command means, then pushes the change
 * as tasks on the document's stack. Two kinds of selection matter: cells, read through
 * FirstSelectedCell, and the table itself, read through SelectedTable; in the second case
 * PressCell supplies the row and column from where the mouse last went down. Changes to several
 * lines or frames are gathered in one CMultiTask, so that they are undone together. Row and column
 * numbers are read before the cell selection is emptied. The padding and vertical justification
 * commands also reach text frames outside tables.
 */
#include "view/commands/CTableCommands.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "view/dialogs/tables/CDlgTableLengths.h"
#include "text/CTextRect.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CMultiTask.h"
#include "undo/CTableauTasks.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/SelectionMembers.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

BEGIN_MESSAGE_MAP(CTableCommands, CViewCommands)
    ON_COMMAND(ID_MERGE_CELLS, OnCellsMerge)
    ON_UPDATE_COMMAND_UI(ID_MERGE_CELLS, OnUpdateCellsMerge)
    ON_COMMAND(ID_RESTORE_DIVISIONS, OnCellsRestoreDivisions)
    ON_UPDATE_COMMAND_UI(ID_RESTORE_DIVISIONS, OnUpdateCellsRestoreDivisions)
    ON_COMMAND_RANGE(ID_SELECT_TABLE_ROW, ID_SELECT_TABLE_CELL, OnSelectCells)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SELECT_TABLE_ROW, ID_SELECT_TABLE_CELL, OnUpdateSelectCells)
    ON_COMMAND_RANGE(ID_SELECT_ALL_CELLS, ID_SELECT_ALL_CELLS, OnSelectCells)
    ON_UPDATE_COMMAND_UI(ID_SELECT_ALL_CELLS, OnUpdateSelectCells)
    ON_COMMAND_RANGE(ID_INSERT_ROW_BEFORE, ID_INSERT_COLUMN_BEFORE, OnInsertRowCol)
    ON_COMMAND_RANGE(ID_INSERT_ROW_AFTER, ID_INSERT_COLUMN_AFTER, OnInsertRowCol)
    ON_COMMAND_RANGE(ID_SPLIT_ROW, ID_SPLIT_COLUMN, OnInsertRowCol)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SPLIT_ROW, ID_SPLIT_COLUMN, OnUpdateSplitRowCol)
    ON_COMMAND_RANGE(ID_DELETE_ROW, ID_DELETE_COLUMN, OnDeleteRowCol)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DELETE_ROW, ID_DELETE_COLUMN, OnUpdateDeleteRowCol)
    ON_COMMAND(ID_FIT_CELLS_TO_CONTENT, OnFitCellsToContent)
    ON_COMMAND(ID_ADD_ROWS_COLUMNS, OnAddRowsCols)
    ON_COMMAND_RANGE(ID_ROW_HEIGHT, ID_ROW_HEIGHT, OnRowHeightColWidth)
    ON_COMMAND_RANGE(ID_COLUMN_WIDTH, ID_COLUMN_WIDTH, OnRowHeightColWidth)
    ON_COMMAND(ID_CELL_SPACING, OnCellSpacing)
    ON_COMMAND(ID_CELL_PADDING, OnCellPadding)
    ON_COMMAND_RANGE(ID_SORT_AZ, ID_SORT_ZA, OnSortCells)
    ON_COMMAND(ID_CELL_OPERATIONS, OnCellOperations)
    ON_UPDATE_COMMAND_UI(ID_CELL_OPERATIONS, OnUpdateCellOperations)
    ON_COMMAND_RANGE(ID_CELL_VJUST_TOP, ID_CELL_VJUST_JUSTIFIED, OnCellVerticalJustify)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CELL_VJUST_TOP, ID_CELL_VJUST_JUSTIFIED, OnUpdateCellVerticalJustify)
    ON_COMMAND(ID_TABLE_AUTO_FIT, OnAutoFit)
    ON_UPDATE_COMMAND_UI(ID_TABLE_AUTO_FIT, OnUpdateAutoFit)
    ON_COMMAND(ID_FILTER_AND_SORT, OnFilterAndSort)
    ON_COMMAND(ID_REFRESH_RECORDS, OnRefreshRecords)
    ON_COMMAND(ID_DATABASE_COLUMNS, OnDatabaseColumns)
    ON_COMMAND(ID_DETACH_TABLE, OnDetachTable)
END_MESSAGE_MAP()

// --- The selection ---------------------------------------------------------------------

CCell* CTableCommands::FirstSelectedCell(CTableau** ppTable) const
{
    // Succeeds only when the whole selection consists of cells. The table is written to ppTable on
    // success alone, so a caller's null stays null otherwise, and callers that need just a yes or
    // no pass nullptr.
    CTmpGroup* pGroup = m_view.CurrentSelection();
    if (!pGroup || m_view.NothingSelected() || !pGroup->AreAllCells())
        return nullptr;
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    auto* pCell = pos ? dynamic_cast<CCell*>(pGroup->GetNextChild(&pos)) : nullptr;
    CTableau* pTable = pCell ? pCell->GetTable() : nullptr;
    if (!pTable)
        return nullptr;
    if (ppTable)
        *ppTable = pTable;
    return pCell;
}

CTableau* CTableCommands::SelectedTable() const
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    if (!pGroup || m_view.NothingSelected())
        return nullptr;
    // The cast gives null for a single object of another class, so a lone selected cell does not
    // count as its table.
    return dynamic_cast<CTableau*>(pGroup->GetSingleMember());
}

// Finds the cell under the last mouse press, for commands given while the table itself is
// selected. Returns FALSE when the stored press has a negative x or when it lies outside the
// cells; row and column may have been written even then, so use them only after TRUE.
BOOL CTableCommands::PressCell(CTableau* pTable, int& row, int& column) const
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    if (!pGroup || m_view.m_ptLastDown.x < 0)
        return FALSE;
    CPoint at = m_view.FramePoint(m_view.m_ptLastDown);
    POSITION posOffset;
    pGroup->GetFirstOffsetPosition(&posOffset);
    // The selection group's first offset is taken off the point before the lookup: a press at x
    // 500 with an offset of 120 is looked up at 380.
    if (posOffset) {
        const POINT* pOffset = pGroup->GetNextOffsetPtr(&posOffset);
        at.x -= pOffset->x;
        at.y -= pOffset->y;
    }
    // The lookup's result is also held against the counts: in a table of four columns the last
    // valid index is 3, and a column of 4 is refused.
    return pTable->CellFromPoint(at.x, at.y, row, column) && row < pTable->GetRowCount() &&
           column < pTable->GetColumnCount();
}

// --- Merging --------------------------------------------------------------------------------

void CTableCommands::OnCellsMerge()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = nullptr;
    if (pDoc && FirstSelectedCell(&pTable))
        pDoc->m_taskStack.AddTask(new CTableauTaskMerge(pDoc, pTable));
}

void CTableCommands::OnUpdateCellsMerge(CCmdUI* pCmdUI) { pCmdUI->Enable(FirstSelectedCell(nullptr) != nullptr); }

void CTableCommands::OnCellsRestoreDivisions()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTmpGroup* pGroup = m_view.CurrentSelection();
    auto* pCell = pGroup && !m_view.NothingSelected() ? dynamic_cast<CCell*>(pGroup->GetSingleMember()) : nullptr;
    // Only a cell that holds merged cells has divisions to give back;
    // OnUpdateCellsRestoreDivisions enables the command on the same condition.
    if (pDoc && pCell && !pCell->MergedCells().empty())
        pDoc->m_taskStack.AddTask(new CTableauTaskDegrade(pDoc, pCell));
}

void CTableCommands::OnUpdateCellsRestoreDivisions(CCmdUI* pCmdUI)
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    auto* pCell = pGroup && !m_view.NothingSelected() ? dynamic_cast<CCell*>(pGroup->GetSingleMember()) : nullptr;
    pCmdUI->Enable(pCell && !pCell->MergedCells().empty());
}

// --- Selecting ------------------------------------------------------------------------------

void CTableCommands::OnSelectCells(UINT nID)
{
    CPage* pPage = m_view.m_pCurrentPage;
    CTableau* pTable = nullptr;
    CCell* pFirst = FirstSelectedCell(&pTable);
    if (!pFirst)
        pTable = SelectedTable();
    if (!pPage || !pTable)
        return;
    int row = -1, column = -1;
    // The row and column come from the first selected cell or, with the table selected, from the
    // last press. Selecting everything needs neither, so it goes on with both at -1.
    if (pFirst) {
        pFirst->GetRowCol(row, column);
    } else if (nID != ID_SELECT_ALL_CELLS && !PressCell(pTable, row, column)) {
        return;
    }
    std::vector<CDraw*> chosen;
    if (nID == ID_SELECT_ALL_CELLS) {
        // This command changes level: from cells it goes up to the table as one object, and from
        // the table down to its children. Children with a lock level of 2 or more are passed over.
        if (pFirst) {
            chosen.push_back(pTable);
        } else {
            for (POSITION pos = pTable->GetFirstChildPosition(nullptr); pos;)
                if (CDraw* pChild = pTable->GetNextChild(&pos); pChild->GetLockLevel() < 2)
                    chosen.push_back(pChild);
        }
    } else if (nID == ID_SELECT_TABLE_CELL) {
        CCell* pCell = pTable->FindCell(row, column);
        // A cell merged into another is replaced by its master, which stands for the whole block.
        if (pCell && pCell->IsMergedAway() && pCell->GetMaster())
            pCell = pCell->GetMaster();
        if (pCell)
            chosen.push_back(pCell);
    } else {
        // Every block of the row (column) once, a merged block as its master.
        std::set<CCell*> seen;
        const bool rows = nID == ID_SELECT_TABLE_ROW;
        // A row is walked across its columns and a column down its rows, so in a table of 3 rows
        // and 5 columns a row takes 5 lookups.
        const int count = rows ? pTable->GetColumnCount() : pTable->GetRowCount();
        for (int i = 0; i < count; ++i) {
            CCell* pCell = rows ? pTable->FindCell(row, i) : pTable->FindCell(i, column);
            if (pCell && pCell->IsMergedAway() && pCell->GetMaster())
                pCell = pCell->GetMaster();
            // A block merged over three columns is found three times in its row as the same
            // master; the set lets it in once.
            if (pCell && seen.insert(pCell).second)
                chosen.push_back(pCell);
        }
    }
    // With nothing to select, the present selection is left as it is.
    if (chosen.empty())
        return;
    m_view.Invalidate(FALSE);
    bool first = true;
    for (CDraw* pObject : chosen) {
        // The first call replaces the old selection and the later ones add to it. Passing TRUE at
        // the start would keep the earlier objects selected as well.
        pPage->SelectObject(pObject, first ? FALSE : TRUE);
        first = false;
    }
    // The group is refreshed once, after its last member has arrived, and the selection bar is
    // updated from the finished selection.
    pPage->GetSelectionGroup()->Refresh();
    m_view.UpdateContextBars();
    m_view.Invalidate(FALSE);
}

void CTableCommands::OnUpdateSelectCells(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FirstSelectedCell(nullptr) || SelectedTable());
}

// --- Inserting, splitting and deleting -------------------------------------------------------

void CTableCommands::OnInsertRowCol(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc)
        return;
    // The six commands come down to three flags: which direction, whether an existing line is
    // split, and whether the new one goes behind.
    const BOOL bColumn = nID == ID_INSERT_COLUMN_BEFORE || nID == ID_SPLIT_COLUMN || nID == ID_INSERT_COLUMN_AFTER;
    const BOOL bSplit = nID == ID_SPLIT_ROW || nID == ID_SPLIT_COLUMN;
    const BOOL bAfter = nID == ID_INSERT_ROW_AFTER || nID == ID_INSERT_COLUMN_AFTER;
    CTableau* pTable = nullptr;
    if (CCell* pCell = FirstSelectedCell(&pTable)) {
        // From a cell in row 2, inserting before uses index 2 and inserting after uses index 3. A
        // split uses 2, the row itself.
        const int index = (bColumn ? pCell->GetColumn() : pCell->GetRow()) + (bAfter ? 1 : 0);
        pDoc->m_taskStack.AddTask(new CTableauTaskInsRowCol(pDoc, pTable, index, bColumn, bSplit));
        return;
    }
    pTable = SelectedTable();
    if (!pTable)
        return;
    // With the table selected, one row or column is added without a position, so the before and
    // after commands do the same here.
    if (!bSplit) {
        pDoc->m_taskStack.AddTask(new CTableauTaskAddRowCol(pDoc, bColumn ? 0 : 1, bColumn ? 1 : 0));
        return;
    }
    int row = -1, column = -1;
    // A split needs a definite line, so without a press inside the table nothing happens.
    if (PressCell(pTable, row, column))
        pDoc->m_taskStack.AddTask(new CTableauTaskInsRowCol(pDoc, pTable, bColumn ? column : row, bColumn, TRUE));
}

void CTableCommands::OnUpdateSplitRowCol(CCmdUI* pCmdUI)
{
    const bool column = pCmdUI->m_nID == ID_SPLIT_COLUMN;
    CTableau* pTable = nullptr;
    int row = -1, col = -1;
    // Either branch that goes on leaves both the table and the indices set, which the visibility
    // test below relies on. A split is offered only for a row or column that is visible.
    if (CCell* pCell = FirstSelectedCell(&pTable)) {
        pCell->GetRowCol(row, col);
    } else if ((pTable = SelectedTable()) == nullptr || !PressCell(pTable, row, col)) {
        pCmdUI->Enable(FALSE);
        return;
    }
    pCmdUI->Enable(column ? pTable->IsColumnVisible(col) : pTable->IsRowVisible(row));
}

void CTableCommands::OnDeleteRowCol(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc)
        return;
    const BOOL bColumn = nID == ID_DELETE_COLUMN;
    CTableau* pTable = nullptr;
    if (FirstSelectedCell(&pTable)) {
        // A table whose structure follows its data refuses the deletion of rows and columns,
        // whether cells or the table itself are selected.
        if (pTable->StructureFollowsData())
            return;
        // The set holds each line once and in ascending order: two selected cells of one row
        // delete it once.
        std::set<int> lines;
        CTmpGroup* pGroup = m_view.CurrentSelection();
        for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
            if (auto* pCell = dynamic_cast<CCell*>(pGroup->GetNextChild(&pos)))
                lines.insert(bColumn ? pCell->GetColumn() : pCell->GetRow());
        // With three rows, cells in two of them delete those two, but cells in all three delete
        // nothing at all, rather than leaving one behind.
        const int count = bColumn ? pTable->GetColumnCount() : pTable->GetRowCount();
        // A table keeps one row and one column.
        if (lines.empty() || int(lines.size()) >= count)
            return;
        // The selection lets go of the cells before their lines are deleted, so it does not keep
        // listing cells that have left the table. The line numbers must have been collected by
        // now.
        pGroup->EmptyLists();
        auto task = std::make_unique<CMultiTask>(pDoc);
        // The highest index goes first. For rows 1 and 3 the order is 3, then 1; deleting row 1
        // first would turn row 3 into row 2, and the second task would hit the wrong row.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            task->AddAndDo(new CTableauTaskDelRowCol(pDoc, pTable, *it, bColumn));
        pDoc->m_taskStack.AddTask(task.release());
        return;
    }
    pTable = SelectedTable();
    int row = -1, column = -1;
    if (!pTable || pTable->StructureFollowsData() || !PressCell(pTable, row, column))
        return;
    if ((bColumn ? pTable->GetColumnCount() : pTable->GetRowCount()) > 1)
        pDoc->m_taskStack.AddTask(new CTableauTaskDelRowCol(pDoc, pTable, bColumn ? column : row, bColumn));
}

void CTableCommands::OnUpdateDeleteRowCol(CCmdUI* pCmdUI)
{
    const bool column = pCmdUI->m_nID == ID_DELETE_COLUMN;
    CTableau* pTable = nullptr;
    if (!FirstSelectedCell(&pTable))
        pTable = SelectedTable();
    // Here just the table's own count is tested. How many lines the selected cells cover is left
    // to OnDeleteRowCol.
    pCmdUI->Enable(pTable && !pTable->StructureFollowsData() &&
                   (column ? pTable->GetColumnCount() : pTable->GetRowCount()) > 1);
}

// --- Sizes and order -------------------------------------------------------------------------------

void CTableCommands::OnFitCellsToContent()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = SelectedTable();
    if (!pDoc || !pTable)
        return;
    auto task = std::make_unique<CMultiTask>(pDoc);
    // Columns are fitted first and rows second, since the height that wrapped text needs depends
    // on the width it has been given. Line -1 addresses every line and size -1 asks for the fitted
    // size, as in OnRowHeightColWidth.
    task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, FALSE, -1, -1, FALSE, TRUE));
    task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, TRUE, -1, -1, FALSE, FALSE));
    pDoc->m_taskStack.AddTask(task.release());
}

void CTableCommands::OnSortCells(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = nullptr;
    CCell* pCell = FirstSelectedCell(&pTable);
    // With the table itself selected there is no column to sort on.
    if (pDoc && pCell)
        pDoc->m_taskStack.AddTask(new CTableauTaskSort(pDoc, pTable, pCell->GetColumn(), nID == ID_SORT_AZ));
}

// --- Dialogs -----------------------------------------------------------------------------------------

void CTableCommands::OnAddRowsCols()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = nullptr;
    if (!FirstSelectedCell(&pTable))
        pTable = SelectedTable();
    if (!pDoc || !pTable || !m_view.m_pCurrentPage)
        return;
    CDlgAddRowsCols dialog(&m_view);
    // Zero rows together with zero columns is treated like Cancel, before the selection is
    // touched.
    if (dialog.DoModal() != IDOK || (dialog.m_nRows == 0 && dialog.m_nColumns == 0))
        return;
    // The rows and columns go to the table itself, selected alone.
    m_view.m_pCurrentPage->SelectObject(pTable, FALSE);
    pDoc->m_taskStack.AddTask(new CTableauTaskAddRowCol(pDoc, int(dialog.m_nRows), int(dialog.m_nColumns)));
}

void CTableCommands::OnRowHeightColWidth(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    const BOOL bRows = nID == ID_ROW_HEIGHT;
    CTableau* pTable = nullptr;
    std::vector<int> lines;
    BOOL bAll = FALSE;
    if (FirstSelectedCell(&pTable)) {
        CTmpGroup* pGroup = m_view.CurrentSelection();
        for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
            if (auto* pCell = dynamic_cast<CCell*>(pGroup->GetNextChild(&pos))) {
                const int line = bRows ? pCell->GetRow() : pCell->GetColumn();
                // Several cells of one row give it once. The order of the selection is kept, and
                // the first line supplies the size shown in the dialog.
                if (std::find(lines.begin(), lines.end(), line) == lines.end())
                    lines.push_back(line);
            }
    } else if ((pTable = SelectedTable()) != nullptr) {
        int row = 0, column = 0;
        // A failed lookup may have left numbers behind, so both are set back to 0 and the dialog
        // starts from the first line.
        if (!PressCell(pTable, row, column))
            row = column = 0;
        lines.push_back(bRows ? row : column);
        // With the table itself selected the dialog opens set to all lines. The user's answer is
        // read back from the dialog after OK.
        bAll = TRUE;
    }
    if (!pDoc || !pTable || lines.empty())
        return;
    CDlgWidthRowsCols dialog(&m_view);
    dialog.m_bRows = bRows;
    dialog.m_bAll = bAll;
    dialog.m_nMinimum = pTable->GetCellSpacing() + 100000; // never less than the spacing and 1 mm
    // With a spacing of 50000 the minimum is 150000, so a row 120000 high is shown as 150000.
    dialog.m_nSize = std::max(dialog.m_nMinimum, bRows ? pTable->GetRowHeight(lines.front())
                                                       : pTable->GetColumnWidth(lines.front()));
    if (dialog.DoModal() != IDOK)
        return;
    // Mode 1 of the dialog is passed on as size -1 in place of the number entered.
    const int size = dialog.m_nMode == 1 ? -1 : dialog.m_nSize;
    const BOOL bFit = !dialog.m_bKeepRows;
    if (dialog.m_bAll) {
        pDoc->m_taskStack.AddTask(new CTableauTaskChangeWidthRowCol(pDoc, pTable, bRows, -1, size, FALSE, bFit));
        return;
    }
    // The line numbers were gathered before the dialog opened, so emptying the cell selection
    // loses nothing the tasks need.
    if (FirstSelectedCell(nullptr))
        m_view.CurrentSelection()->EmptyLists();
    auto task = std::make_unique<CMultiTask>(pDoc);
    // Unlike a deletion, a new size does not renumber the lines, so they can be handled in the
    // order they were collected.
    for (int line : lines)
        task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, bRows, line, size, FALSE, bFit));
    pDoc->m_taskStack.AddTask(task.release());
}

void CTableCommands::OnCellSpacing()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = SelectedTable();
    if (!pDoc || !pTable)
        return;
    CDlgCellSpacing dialog(&m_view);
    dialog.m_nSpacing = pTable->GetCellSpacing();
    dialog.m_nMargin = pTable->GetCommonCellMargin();
    // The dialog writes the new margin into the same member, so the old one is kept apart for the
    // comparison.
    const int oldMargin = dialog.m_nMargin;
    if (dialog.DoModal() != IDOK)
        return;
    // In a table with automatic fit, a changed margin changes the room its cells need, so the fit
    // is added to the same task and undone with it. A change of spacing alone takes the plain path
    // below.
    if (pTable->m_nAutoFit != 0 && dialog.m_nMargin != oldMargin) {
        auto task = std::make_unique<CMultiTask>(pDoc);
        task->AddAndDo(new CTableauTaskChangeCellSpacing(pDoc, pTable, dialog.m_nSpacing, dialog.m_nMargin));
        AddTableAutoFit(*task, pDoc, pTable);
        pDoc->m_taskStack.AddTask(task.release());
        return;
    }
    pDoc->m_taskStack.AddTask(new CTableauTaskChangeCellSpacing(pDoc, pTable, dialog.m_nSpacing, dialog.m_nMargin));
}

void CTableCommands::OnCellPadding()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTmpGroup* pGroup = m_view.CurrentSelection();
    if (!pDoc || !pGroup || m_view.NothingSelected() || !pGroup->ContainsText(1))
        return;
    // The frames are taken from the direct members of the selection; groups are not searched.
    std::vector<CTextRect*> frames;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        if (auto* pFrame = dynamic_cast<CTextRect*>(pGroup->GetNextChild(&pos)))
            frames.push_back(pFrame);
    if (frames.empty())
        return;
    CDlgPadding dialog(&m_view);
    // The first frame's margin fills the dialog, and OK gives the resulting value to every
    // collected frame, including those that had another margin.
    dialog.m_nMargin = frames.front()->GetMargin();
    if (dialog.DoModal() != IDOK)
        return;
    auto task = std::make_unique<CMultiTask>(pDoc);
    for (CTextRect* pFrame : frames)
        task->AddAndDo(new CStaticTextTaskChangePadding(pDoc, pFrame, dialog.m_nMargin));
    pDoc->m_taskStack.AddTask(task.release());
}

// --- Vertical justification ---------------------------------------------------------------------

void CTableCommands::OnCellVerticalJustify(UINT nID)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || m_view.NothingSelected())
        return;
    // The value is the distance from the first id, so ID_CELL_VJUST_TOP gives 0. The update
    // handler computes it the same way.
    const int justification = int(nID - ID_CELL_VJUST_TOP);
    auto task = std::make_unique<CMultiTask>(pDoc);
    for (CDraw* pMember : SelectionMembers(m_view.CurrentSelection())) {
        // A selected table stands for its child text frames, each of which gets its own task. Any
        // other member counts only if it is a text frame itself.
        if (pMember->GetTableKind() != 0) {
            for (CTextRect* pCell : ChildTextFrames(pMember))
                task->AddAndDo(new CJustificationVerticaleStaticTextTask(pDoc, pCell, justification));
        } else if (CTextRect* pFrame = AsTextFrame(pMember)) {
            task->AddAndDo(new CJustificationVerticaleStaticTextTask(pDoc, pFrame, justification));
        }
    }
    // A selection without text leaves the combined task empty, so it goes through AddIfAnyTask and
    // not straight to the stack.
    AddIfAnyTask(pDoc, std::move(task));
}

void CTableCommands::OnUpdateCellVerticalJustify(CCmdUI* pCmdUI)
{
    const int value = int(pCmdUI->m_nID - ID_CELL_VJUST_TOP);
    if (CTableau* pTable = SelectedTable()) {
        pCmdUI->Enable(TRUE);
        // The table's common value is compared with this entry's value, so an entry that differs
        // from it stays unchecked.
        pCmdUI->SetCheck(pTable->GetCommonVerticalJustification() == value ? 1 : 0);
        return;
    }
    CTmpGroup* pGroup = m_view.CurrentSelection();
    const std::vector<CDraw*> members = SelectionMembers(pGroup);
    if (members.empty() || !(pGroup->AreAllCells() || pGroup->ContainsText(1))) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTextRect* pFirst = AsTextFrame(members.front());
    pCmdUI->Enable(TRUE);
    // With several members selected the first one decides the check, even if the others differ. If
    // it is no text frame, the entry is enabled but not checked.
    pCmdUI->SetCheck(pFirst && pFirst->GetVerticalJustification() == value ? 1 : 0);
}
