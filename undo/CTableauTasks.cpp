#include "undo/CTableauTasks.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "undo/CCalendeTasks.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTextFrameAttributeTasks.h"
#include "undo/CTransformObjectTask.h"
#include "undo/CUndoServices.h"
#include "undo/TransformRequest.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

CTableau* TableOfSelection(CDraw* pObject)
{
    if (auto* pTable = dynamic_cast<CTableau*>(pObject))
        return pTable;
    if (auto* pCell = dynamic_cast<CCell*>(pObject))
        return pCell->GetTable();
    return nullptr;
}

} // namespace

void AddTableAutoFit(CMultiTask& multi, CTavixDoc* pDoc, CTableau* pTable)
{
    if (!pTable || pTable->m_nAutoFit == 0)
        return;
    multi.AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, FALSE, -1, -1, FALSE, TRUE));
    multi.AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, TRUE, -1, -1, FALSE, FALSE));
    if (pTable->m_nAutoFit == 2) {
        int widest = 0;
        for (int c = 0; c < pTable->GetColumnCount(); ++c)
            widest = std::max(widest, pTable->GetColumnWidth(c));
        multi.AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pTable, FALSE, -1, widest, FALSE, FALSE));
    }
}

// --- The common frame --------------------------------------------------------------

BOOL CTableauTask::EnterTable(CTavixDoc* pDoc, BOOL bRefresh)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return FALSE;
    RestoreSelectionPoints(pDoc);
    RestoreSelectionAndGroupChildren(pDoc, TRUE);
    if (bRefresh)
        RefreshPageSelection(pDoc);
    return TRUE;
}

void CTableauTask::LeaveTable(CTavixDoc* pDoc, BOOL bContextBars)
{
    RestoreSelectionAndGroupChildren(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RepaintViewAndMarkModified(pDoc);
    if (bContextBars)
        RefreshContextBars(pDoc);
}

CDraw* CTableauTask::SingleSelection(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = pPage ? pPage->GetView() : nullptr;
    if (pView)
        return pView->GetSingleSelection();
    // Without a view: the selection's only member.
    CTmpGroup* pGroup = pPage ? pPage->GetSelectionGroup() : nullptr;
    if (!pGroup || pGroup->GetChildCount() != 1)
        return nullptr;
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    return pGroup->GetNextChild(&pos);
}

// --- Band resized by a drag ------------------------------------------------------------

CTableauTaskChangeSize::CTableauTaskChangeSize(CTavixDoc* pDoc, CTableau* pTable, int sizeChange, BOOL bColumn)
    : CTableauTask(pDoc), m_pTable(pTable), m_nSizeChange(sizeChange), m_nLine(pTable->GetSelectedLine()),
      m_bColumn(bColumn)
{
}

void CTableauTaskChangeSize::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (m_nLine >= 0) {
        if (m_bColumn)
            m_pTable->ResizeColumn(m_nLine, m_nSizeChange);
        else
            m_pTable->ResizeRow(m_nLine, m_nSizeChange);
    }
    m_nSizeChange = -m_nSizeChange;
    LeaveTable(pDoc);
}

const char* CTableauTaskChangeSize::GetName() { return LoadName(m_bColumn ? IDS_RESIZE_COLUMN : IDS_RESIZE_ROW); }

// --- Band moved ----------------------------------------------------------------------

CTableauTaskDeplaceSel::CTableauTaskDeplaceSel(CTavixDoc* pDoc, BOOL bColumn, int from, int to)
    : CTableauTask(pDoc), m_bColumn(bColumn), m_nFrom(from), m_nTo(to)
{
}

void CTableauTaskDeplaceSel::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    CTmpGroup* pSelection = pDoc->m_pCurrentPage->GetSelectionGroup();
    POSITION pos = pSelection->GetFirstChildPosition(nullptr);
    CDraw* pFirst = pos ? pSelection->GetNextChild(&pos) : nullptr;
    CTableau* pTable = TableOfSelection(pFirst);
    if (pTable && pTable->Permute(m_bColumn ? 1 : 0, m_nFrom, m_nTo))
        std::swap(m_nFrom, m_nTo);
    LeaveTable(pDoc);
}

const char* CTableauTaskDeplaceSel::GetName() { return LoadName(IDS_MOVE_CELLS); }

// --- Spacing and inner margins -----------------------------------------------------------

CTableauTaskChangeCellSpacing::CTableauTaskChangeCellSpacing(CTavixDoc* pDoc, CTableau* pTable, int spacing,
                                                             int margin)
    : CTableauTask(pDoc), m_pTable(pTable), m_nSpacing(spacing), m_nMargin(margin)
{
}

void CTableauTaskChangeCellSpacing::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (m_nSpacing != -1) {
        const int old = m_pTable->GetCellSpacing();
        m_pTable->SetCellSpacing(m_nSpacing);
        m_nSpacing = old;
    }
    if (m_nMargin != -1) {
        // Each cell keeps its own margin in the record: the undo gives every
        // cell its margin back, not one common value.
        const int rows = m_pTable->GetRowCount(), columns = m_pTable->GetColumnCount();
        std::vector<int> before;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                before.push_back(m_pTable->FindCell(r, c)->GetMargin());
        if (m_margins.size() == before.size()) {
            size_t i = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    CCell* pCell = m_pTable->FindCell(r, c);
                    pCell->SetMargin(m_margins[i++]);
                    if (CNewBlock* pStory = pCell->GetBlock())
                        pStory->ReflowAll();
                }
            m_margins.clear();
        } else {
            m_pTable->SetAllCellMargins(m_nMargin);
            m_margins = std::move(before);
        }
    }
    LeaveTable(pDoc);
}

const char* CTableauTaskChangeCellSpacing::GetName() { return LoadName(IDS_CELL_SPACING); }

// --- Rows and columns appended ---------------------------------------------------------

CTableauTaskAddRowCol::CTableauTaskAddRowCol(CTavixDoc* pDoc, int rows, int columns)
    : CTableauTask(pDoc), m_nRows(rows), m_nColumns(columns)
{
    if (rows != 0 && columns != 0)
        m_nName = IDS_ADD_ROWS_COLUMNS;
    else if (columns != 0)
        m_nName = columns > 1 ? IDS_ADD_COLUMNS : IDS_ADD_COLUMN;
    else
        m_nName = rows > 1 ? IDS_ADD_ROWS : IDS_ADD_ROW;
}

void CTableauTaskAddRowCol::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (auto* pTable = dynamic_cast<CTableau*>(SingleSelection(pDoc))) {
        if (m_nRows > 0)
            pTable->AddRow(m_nRows);
        else
            for (int i = 0; i < -m_nRows && pTable->GetRowCount() > 1; ++i)
                pTable->DeleteRow(pTable->GetRowCount() - 1, TRUE);
        if (m_nColumns > 0)
            pTable->AddColumn(m_nColumns);
        else
            for (int i = 0; i < -m_nColumns && pTable->GetColumnCount() > 1; ++i)
                pTable->DeleteColumn(pTable->GetColumnCount() - 1, TRUE);
    }
    m_nRows = -m_nRows;
    m_nColumns = -m_nColumns;
    LeaveTable(pDoc);
}

const char* CTableauTaskAddRowCol::GetName() { return LoadName(m_nName); }

// --- Inserting and splitting ---------------------------------------------------------------

CTableauTaskInsRowCol::CTableauTaskInsRowCol(CTavixDoc* pDoc, CTableau* pTable, int line, BOOL bColumn,
                                             BOOL bSplit)
    : CTableauTask(pDoc), m_pTable(pTable), m_nLine(line), m_bColumn(bColumn), m_bSplit(bSplit)
{
}

void CTableauTaskInsRowCol::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    CTableau* t = m_pTable;
    const int count = m_bColumn ? t->GetColumnCount() : t->GetRowCount();
    if (m_bInsertNext) {
        if (m_bSplit && m_nLine < count)
            m_nSplitSize = m_bColumn ? t->GetColumnWidth(m_nLine) : t->GetRowHeight(m_nLine);
        if (m_nLine >= count)
            m_bColumn ? t->AddColumn(1) : t->AddRow(1);
        else
            m_bColumn ? t->InsertColumn(m_nLine, m_bSplit) : t->InsertRow(m_nLine, m_bSplit);
    } else if (m_nLine < count && count > 1) {
        m_bColumn ? t->DeleteColumn(m_nLine, TRUE) : t->DeleteRow(m_nLine, TRUE);
        // A split band gets the size it had back exactly (halves of an odd
        // size would lose a unit).
        if (m_bSplit && m_nSplitSize > 0) {
            const int now = m_bColumn ? t->GetColumnWidth(m_nLine) : t->GetRowHeight(m_nLine);
            m_bColumn ? t->ResizeColumn(m_nLine, m_nSplitSize - now) : t->ResizeRow(m_nLine, m_nSplitSize - now);
            // Scaled back, a cell may miss its band by a unit: the band's
            // own cells take its content size again.
            const int across = m_bColumn ? t->GetRowCount() : t->GetColumnCount();
            for (int i = 0; i < across; ++i) {
                CCell* pCell = m_bColumn ? t->FindCell(i, m_nLine) : t->FindCell(m_nLine, i);
                if (pCell && !pCell->IsMergedAway() && pCell->MergedCells().empty())
                    t->LayoutCell(pCell);
            }
        }
    }
    m_bInsertNext = !m_bInsertNext;
    LeaveTable(pDoc);
}

const char* CTableauTaskInsRowCol::GetName()
{
    if (m_bSplit)
        return LoadName(m_bColumn ? IDS_SPLIT_COLUMN : IDS_SPLIT_ROW);
    return LoadName(m_bColumn ? IDS_INSERT_COLUMN : IDS_INSERT_ROW);
}

// --- Deleting ------------------------------------------------------------------------------

CTableauTaskDelRowCol::CTableauTaskDelRowCol(CTavixDoc* pDoc, CTableau* pTable, int line, BOOL bColumn)
    : CTableauTask(pDoc), m_pTable(pTable), m_nLine(line), m_bColumn(bColumn)
{
    const int across = bColumn ? pTable->GetRowCount() : pTable->GetColumnCount();
    for (int i = 0; i < across; ++i)
        m_cells.push_back(bColumn ? pTable->FindCell(i, line) : pTable->FindCell(line, i));
}

CTableauTaskDelRowCol::~CTableauTaskDelRowCol()
{
    if (m_bOwnsCells)
        for (CCell* pCell : m_cells)
            delete pCell;
}

void CTableauTaskDelRowCol::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    m_bOwnsCells = TRUE;
    m_bColumn ? m_pTable->DeleteColumn(m_nLine, FALSE) : m_pTable->DeleteRow(m_nLine, FALSE);
    LeaveTable(pDoc);
}

void CTableauTaskDelRowCol::Undo(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    m_bOwnsCells = FALSE;
    m_bColumn ? m_pTable->RestoreColumn(m_nLine, m_cells) : m_pTable->RestoreRow(m_nLine, m_cells);
    LeaveTable(pDoc);
}

const char* CTableauTaskDelRowCol::GetName()
{
    return LoadName(m_bColumn ? IDS_DELETE_COLUMN_TASK : IDS_DELETE_ROW_TASK);
}

// --- Divisions restored ----------------------------------------------------------------------

CTableauTaskDegrade::CTableauTaskDegrade(CTavixDoc* pDoc, CCell* pMaster) : CTableauTask(pDoc), m_pMaster(pMaster)
{
    pMaster->GetMergedCells(m_merged);
}

void CTableauTaskDegrade::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (CTableau* pTable = m_pMaster->GetTable())
        pTable->LayoutCell(m_pMaster);
    LeaveTable(pDoc);
}

void CTableauTaskDegrade::Undo(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (CTableau* pTable = m_pMaster->GetTable()) {
        // The master takes the union of its cells again.
        std::vector<CCell*> cells{m_pMaster};
        cells.insert(cells.end(), m_merged.begin(), m_merged.end());
        pTable->MergeCells(cells);
    }
    LeaveTable(pDoc);
}

const char* CTableauTaskDegrade::GetName() { return LoadName(IDS_RESTORE_DIVISIONS); }

// --- Merging ------------------------------------------------------------------------------------

CTableauTaskMerge::CTableauTaskMerge(CTavixDoc* pDoc, CTableau* pTable) : CTableauTask(pDoc), m_pTable(pTable)
{
    const int rows = pTable->GetRowCount(), columns = pTable->GetColumnCount();
    auto selected = [&](int r, int c) {
        CCell* pCell = pTable->FindCell(r, c);
        if (pCell && pCell->IsMergedAway() && pCell->GetMaster())
            pCell = pCell->GetMaster();
        return pCell && pCell->IsSelected();
    };
    int row0 = -1, column0 = -1;
    for (int r = 0; r < rows && row0 < 0; ++r)
        for (int c = 0; c < columns; ++c)
            if (selected(r, c)) {
                row0 = r;
                column0 = c;
                break;
            }
    if (row0 < 0)
        return;
    int column1 = column0;
    while (column1 + 1 < columns && selected(row0, column1 + 1))
        ++column1;
    int row1 = row0;
    while (row1 + 1 < rows && selected(row1 + 1, column1))
        ++row1;
    for (int r = row0; r <= row1; ++r)
        for (int c = column0; c <= column1; ++c) {
            CCell* pCell = pTable->FindCell(r, c);
            if (!pCell || pCell->IsMergedAway())
                continue;
            m_cells.push_back(pCell);
            std::vector<CCell*> merged;
            pCell->GetMergedCells(merged);
            m_cells.insert(m_cells.end(), merged.begin(), merged.end());
            m_cells.push_back(nullptr);
        }
    CRect rc;
    m_cells.front()->GetFrameRect(rc);
    m_nWidth = rc.Width();
    m_nHeight = rc.Height();
}

void CTableauTaskMerge::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (!m_cells.empty()) {
        m_pTable->MergeCells(m_cells);
        RestoreSelectionAndGroupChildren(pDoc, TRUE);
        CTmpGroup* pSelection = pDoc->m_pCurrentPage->GetSelectionGroup();
        pSelection->EmptyLists();
        pDoc->m_pCurrentPage->SelectObject(m_cells.front(), FALSE);
        pSelection->Refresh();
    }
    RepaintViewAndMarkModified(pDoc);
    RefreshContextBars(pDoc);
}

void CTableauTaskMerge::Undo(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (!m_cells.empty())
        m_pTable->Unmerge(m_cells, m_nWidth, m_nHeight);
    LeaveTable(pDoc);
}

const char* CTableauTaskMerge::GetName() { return LoadName(IDS_MERGE_CELLS); }

// --- Row heights and column widths ------------------------------------------------------------

CTableauTaskChangeWidthRowCol::CTableauTaskChangeWidthRowCol(CTavixDoc* pDoc, CTableau* pTable, BOOL bRows,
                                                             int line, int size, BOOL bRelative, BOOL bFit)
    : CTableauTask(pDoc), m_pTable(pTable), m_bRows(bRows), m_nLine(line), m_nSize(size), m_bRelative(bRelative),
      m_bFit(bFit)
{
}

void CTableauTaskChangeWidthRowCol::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    CTableau* t = m_pTable;
    const int count = m_bRows ? t->GetRowCount() : t->GetColumnCount();
    auto sizeOf = [&](int i) { return m_bRows ? t->GetRowHeight(i) : t->GetColumnWidth(i); };
    // The sizes before the first run are the ones undo gives back.
    const bool record = m_sizes.empty();
    int size = m_nSize;
    if (m_nLine == -1) {
        for (int i = 0; i < count && record; ++i)
            m_sizes.push_back(sizeOf(i));
    } else if (m_nLine < count) {
        if (record)
            m_sizes.push_back(sizeOf(m_nLine));
        if (m_bRelative)
            size += sizeOf(m_nLine);
    }
    if (m_nLine < count) {
        if (m_bRows) {
            t->FitRowHeight(m_nLine, size, FALSE);
        } else {
            if (m_bFit && size == -1)
                size = -2;
            t->FitColumnWidth(m_nLine, size, FALSE);
        }
        t->SetCellSpacing(t->GetCellSpacing());
    }
    LeaveTable(pDoc);
}

void CTableauTaskChangeWidthRowCol::Undo(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    CTableau* t = m_pTable;
    const int count = m_bRows ? t->GetRowCount() : t->GetColumnCount();
    auto fit = [&](int i, int size) {
        m_bRows ? t->FitRowHeight(i, size, TRUE) : t->FitColumnWidth(i, size, TRUE);
    };
    if (m_nLine == -1) {
        for (int i = 0; i < count && size_t(i) < m_sizes.size(); ++i)
            fit(i, m_sizes[size_t(i)]);
    } else if (m_nLine < count && !m_sizes.empty()) {
        fit(m_nLine, m_sizes.front());
    }
    t->SetCellSpacing(t->GetCellSpacing());
    LeaveTable(pDoc);
}

const char* CTableauTaskChangeWidthRowCol::GetName()
{
    return LoadName(m_bRows ? IDS_UNDO_ROW_HEIGHT : IDS_UNDO_COLUMN_WIDTH);
}

// --- Reversed rows or columns ---------------------------------------------------------------------

CTableauTaskPermuteRowCols::CTableauTaskPermuteRowCols(CTavixDoc* pDoc, BOOL bRows, BOOL bColumns)
    : CTableauTask(pDoc), m_bRows(bRows), m_bColumns(bColumns)
{
}

CTableauTaskPermuteRowCols::~CTableauTaskPermuteRowCols() = default;

void CTableauTaskPermuteRowCols::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    auto* pTable = dynamic_cast<CTableau*>(SingleSelection(pDoc));
    if (!pTable) {
        LeaveTable(pDoc, FALSE);
        return;
    }
    if (std::exchange(m_bFirstRun, FALSE)) {
        // A merged block would be cut by the reversal: divide them all first.
        auto unmerge = std::make_unique<CMultiTask>(pDoc);
        bool any = false;
        for (int r = 0; r < pTable->GetRowCount(); ++r)
            for (int c = 0; c < pTable->GetColumnCount(); ++c) {
                CCell* pCell = pTable->FindCell(r, c);
                if (pCell && !pCell->MergedCells().empty()) {
                    unmerge->AddAndDo(new CTableauTaskDegrade(pDoc, pCell));
                    any = true;
                }
            }
        if (any) {
            m_pUnmerge = std::move(unmerge);
            // Its sub-tasks ran as they were added: this first Do only marks
            // it as one that a redo runs again.
            m_pUnmerge->Do(pDoc);
        }
        // The divisions' own steps changed the selection: back to the table.
        EnterTable(pDoc);
    } else if (m_pUnmerge) {
        m_pUnmerge->Do(pDoc);
        EnterTable(pDoc);
    }
    if (m_bColumns)
        pTable->ReverseColumns();
    if (m_bRows)
        pTable->ReverseRows();
    LeaveTable(pDoc, FALSE);
}

void CTableauTaskPermuteRowCols::Undo(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    if (auto* pTable = dynamic_cast<CTableau*>(SingleSelection(pDoc))) {
        if (m_bColumns)
            pTable->ReverseColumns();
        if (m_bRows)
            pTable->ReverseRows();
    }
    LeaveTable(pDoc, FALSE);
    if (m_pUnmerge)
        m_pUnmerge->Undo(pDoc);
    EnterTable(pDoc);
    LeaveTable(pDoc, FALSE);
}

const char* CTableauTaskPermuteRowCols::GetName() { return LoadName(IDS_MOVE_CELLS); }

// --- Sorting ---------------------------------------------------------------------------------------

CTableauTaskSort::CTableauTaskSort(CTavixDoc* pDoc, CTableau* pTable, int column, BOOL bAscending)
    : CTableauTask(pDoc), m_pTable(pTable), m_nColumn(column), m_bAscending(bAscending)
{
}

void CTableauTaskSort::Do(CTavixDoc* pDoc)
{
    if (!GoToTaskPage(pDoc))
        return;
    const int rows = m_pTable->GetRowCount();
    m_order.resize(size_t(rows));
    for (int r = 0; r < rows; ++r)
        m_order[size_t(r)] = r;
    if (m_nColumn >= 0 && m_nColumn < m_pTable->GetColumnCount())
        m_pTable->SortRows(m_nColumn, m_bAscending, m_order);
    End(pDoc);
}

void CTableauTaskSort::Undo(CTavixDoc* pDoc)
{
    if (!GoToTaskPage(pDoc))
        return;
    // The row now at r was row m_order[r]: it goes back there, in one move.
    const int rows = m_pTable->GetRowCount();
    if (m_order.size() == size_t(rows)) {
        std::vector<int> back(m_order.size());
        for (int r = 0; r < rows; ++r)
            back[size_t(m_order[size_t(r)])] = r;
        m_pTable->ReorderRows(back, m_order);
    }
    End(pDoc);
}

void CTableauTaskSort::End(CTavixDoc* pDoc)
{
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelectionPoints(pDoc);
    RestoreSelection(pDoc, TRUE);
    RefreshPageSelection(pDoc);
    RepaintViewAndMarkModified(pDoc);
    RefreshContextBars(pDoc);
}

const char* CTableauTaskSort::GetName() { return LoadName(IDS_SORT); }

// --- Date and header rows ----------------------------------------------------------

CCalendeTask::CCalendeTask(CTavixDoc* pDoc, int month, int year, int dayNameKind, int titleKind)
    : CTableauTask(pDoc), m_nMonth(month), m_nYear(year), m_nDayNameKind(dayNameKind), m_nTitleKind(titleKind)
{
}

void CCalendeTask::Do(CTavixDoc* pDoc)
{
    if (!EnterTable(pDoc))
        return;
    auto* pCalendar = dynamic_cast<CCalende*>(SingleSelection(pDoc));
    if (pCalendar) {
        int month = 0, year = 0, dayNames = 0, title = 0;
        pCalendar->GetDateFields(&month, &year, &dayNames, &title);
        pCalendar->SetDate(m_nMonth, m_nYear, m_nDayNameKind, m_nTitleKind);
        m_nMonth = month;
        m_nYear = year;
        m_nDayNameKind = dayNames;
        m_nTitleKind = title;
    }
    LeaveTable(pDoc);
}

const char* CCalendeTask::GetName() { return LoadName(IDS_UNDO_CHANGE_DATE); }

// --- A year of calendars -----------------------------------------------------------

namespace {

// Every cell's text of a calendar scaled by a factor, each size rounded to
// the nearest; undo gives each its recorded size back. Cells are named by
// their place, not kept: a later change of date replaces them, and its
// undo brings back the same grid with other cell objects.
class CalYearTextFit : public CTask {
public:
    CalYearTextFit(CTableau* pCalendar, double factor) : m_pCalendar(pCalendar), m_factor(factor) {}

    void Do(CTavixDoc*) override
    {
        m_before.clear();
        ForEachStory([this](int row, int column, CNewBlock& story) {
            m_before.push_back({row, column, StoryFontSizes(story)});
            for (int p = story.GetParagraphCount() - 1; p >= 0; --p)
                story.ScaleParagraphFont(p, m_factor);
            LONG& typing = story.m_typingCharAttr.m_logFont.lfHeight;
            typing = CNewBlock::ScaledFontSize(typing, m_factor);
            story.UpdateCaret();
        });
    }
    void Undo(CTavixDoc*) override
    {
        for (const Before& b : m_before)
            if (CCell* pCell = m_pCalendar->FindCell(b.row, b.column); pCell && pCell->GetBlock()) {
                b.sizes.Restore(*pCell->GetBlock());
                pCell->GetBlock()->UpdateCaret();
            }
    }
    const char* GetName() override { return LoadName(IDS_UNDO_RESIZE); }

private:
    struct Before {
        int row;
        int column;
        StoryFontSizes sizes;
    };
    // A merged cell answers for several places: visited once.
    template <class F> void ForEachStory(F f)
    {
        std::set<CCell*> seen;
        for (int row = 0; row < m_pCalendar->GetRowCount(); ++row)
            for (int column = 0; column < m_pCalendar->GetColumnCount(); ++column)
                if (CCell* pCell = m_pCalendar->FindCell(row, column);
                    pCell && pCell->GetBlock() && seen.insert(pCell).second)
                    f(row, column, *pCell->GetBlock());
    }

    CTableau* m_pCalendar;
    double m_factor;
    std::vector<Before> m_before;
};

void CalYearSelectAlone(CPage* pPage, CDraw* pObject)
{
    pPage->GetSelectionGroup()->EmptyLists();
    pPage->SelectObject(pObject, FALSE);
    pPage->GetSelectionGroup()->Refresh();
}

} // namespace

CCalendrierAnnuelTask::CCalendrierAnnuelTask(CTavixDoc* pDoc, int year, int bDayNames, int styleOffset, int bTitle,
                                             const GridInit& initGrid)
    : CMultiTask(pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CBatchUpdate batch;
    const CSize page = pPage->GetPageSize();
    CPoint origin;
    pPage->GetPartOrigin(origin);
    const double W = page.cx, H = page.cy;
    const int headerRows = (bDayNames ? 1 : 0) + (bTitle ? 1 : 0);

    int px = 0, py = 0, x0 = 0, y0 = 0;
    double sx = 1.0, sy = 1.0;
    std::vector<CDraw*> calendars;
    for (int month = 0; month < 12; ++month) {
        auto* pCalendar = new CCalende(month, year, bDayNames ? bDayNames + styleOffset : 0, 2 * bTitle);
        pCalendar->BuildGrid();
        if (initGrid)
            initGrid(*pCalendar);
        pCalendar->FillCells();
        if (month == 0) {
            // Every month gets the box of a six-week month.
            CRect rc;
            pCalendar->GetRect(&rc);
            if (pCalendar->GetRowCount() - headerRows == 5)
                rc.bottom = LONG(double(rc.bottom) * (headerRows + 6) / (headerRows + 5));
            const double w = std::max<LONG>(1, rc.Width()), h = std::max<LONG>(1, rc.Height());
            px = int(w * (W / (4 * w)));
            py = int(h * (H / (6 * h)));
            sx = 0.8 * (W / (4 * w));
            sy = 0.8 * (H / (6 * h));
            x0 = origin.x + page.cx / 8 - int(px * (0.8 - 1) * 0.5);
            y0 = origin.y + page.cy / 6 - int(py * (0.8 - 1) * 0.5);
        }
        // Quiet: the view stays where it is; the group is selected at the end.
        AddAndDo(new CCreateObjectTask(pDoc, pCalendar, x0 + (month % 3) * px, y0 + (month / 3) * py, 0, FALSE,
                                       CCreateObjectTask::kQuiet));
        calendars.push_back(pCalendar);

        // Scaled about its own corner, in the selection's frame.
        CalYearSelectAlone(pPage, pCalendar);
        CRect placed = pPage->GetSelectionRect();
        placed.OffsetRect(-pPage->m_ptSelectionOffset.x, -pPage->m_ptSelectionOffset.y);
        TransformRequest scale;
        scale.kind = 6;
        scale.value1 = sx;
        scale.value2 = sy;
        scale.centreX = placed.left;
        scale.centreY = placed.top;
        for (int i = 0; i < 3; ++i)
            scale.firstColor[i] = scale.lastColor[i] = 0x02000000;
        AddAndDo(new CTransformObjectTask(pDoc, scale));

        AddAndDo(new CalYearTextFit(pCalendar, std::sqrt(sx * sy)));
    }

    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    pSelection->EmptyLists();
    for (size_t k = 0; k < calendars.size(); ++k)
        pPage->SelectObject(calendars[k], k == 0 ? FALSE : TRUE);
    pSelection->Refresh();
    auto* pGroup = new CGroupTask(pDoc, TRUE);
    AddAndDo(pGroup);
    if (pGroup->GetGroup())
        AddAndDo(new CComplexTypeTask(pDoc, pGroup->GetGroup(), kComplexYearCalendar));
}

const char* CCalendrierAnnuelTask::GetName() { return LoadName(IDS_CALENDAR_YEAR); }
