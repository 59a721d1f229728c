// The commands on a table as a whole: its automatic fit, and a vodevise
// table's filter and sort, refresh, field choice and detaching. A rebuilt
// vodevise table is a clone with a source of its own that replaces the
// table in one step; the refresh and the automatic fit change the table in
// place, with no undo step, and mark the document modified.
#include "view/commands/CTableCommands.h"

#include "data/CMergeDataSource.h"
#include "view/dialogs/merge/CDlgPropQueryRecords.h"
#include "view/dialogs/merge/CDlgSelectTable.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableBD.h"
#include "tables/CTableau.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTableauTasks.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CInsertCommands.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The clause a source runs now, split into its conditions and its sort keys,
// as the filter sheet hands them back.
void TableDataSplitClause(const CMergeDataSource& source, CString& conditions, CString& sort)
{
    MergeFilter current;
    CString refused;
    if (!MergeFilter::Parse(source.GetFilter(), MergeFieldNames(source), current, refused))
        return;
    MergeFilter where = current, order = current;
    where.sortKeys.clear();
    order.conditions.clear();
    conditions = where.Render();
    sort = order.Render();
}

// The sheet's rows and keys of one source given to another, so that the sheet
// opens on the table's present filter.
void TableDataCopyRows(const CMergeDataSource& from, CMergeDataSource& to)
{
    for (int i = 0; i < 6; ++i) {
        to.m_strFilterField[i] = from.m_strFilterField[i];
        to.m_nFilterOperator[i] = from.m_nFilterOperator[i];
        to.m_strFilterValue[i] = from.m_strFilterValue[i];
        to.m_nFilterLink[i] = from.m_nFilterLink[i];
    }
    for (int k = 0; k < 3; ++k) {
        to.m_strSortField[k] = from.m_strSortField[k];
        to.m_nSortOrder[k] = from.m_nSortOrder[k];
    }
}

} // namespace

CTableBD* CTableCommands::SelectedDatabaseTable() const
{
    auto* pTable = dynamic_cast<CTableBD*>(SelectedTable());
    return pTable && pTable->GetSource() ? pTable : nullptr;
}

void CTableCommands::ReplaceDatabaseTable(CTableBD* pOld, CTableBD* pNew, int kind)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CInsertCommands::InitNewTableGrid(m_view, *pNew);
    pNew->FillFromRecords();
    // Rebuilt for more records than a document can hold: the table stays
    // as it was.
    if (!pNew->CellsCanBeStored()) {
        delete pNew;
        AfxMessageBox(IDS_RECORDS_TABLE_TOO_LARGE, MB_ICONEXCLAMATION);
        return;
    }
    // The rebuilt cells start unfilled: a filled cell's fill comes over to
    // the cell at its place, so that its colours have something to mark.
    for (int r = 0; r < std::min(pOld->GetRowCount(), pNew->GetRowCount()); ++r)
        for (int c = 0; c < std::min(pOld->GetColumnCount(), pNew->GetColumnCount()); ++c) {
            CCell* pFrom = pOld->FindCell(r, c);
            CCell* pTo = pNew->FindCell(r, c);
            CSettings fill;
            if (pFrom && pTo && pFrom->GetSettings(&fill) && fill.m_fillKind != 0)
                pTo->ApplySettings(fill, 14, FALSE);
        }
    pNew->CopyMarkedColors(pOld);
    auto task = std::make_unique<CMultiTask>(pDoc);
    task->AddAndDo(new CReplaceObjectTask(pDoc, pOld, pNew, kind));
    task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pNew, FALSE, -1, -1, FALSE, TRUE));
    task->AddAndDo(new CTableauTaskChangeWidthRowCol(pDoc, pNew, TRUE, -1, -1, FALSE, FALSE));
    pDoc->m_taskStack.AddTask(task.release());
}

// --- Automatic fit ---------------------------------------------------------------------------------

void CTableCommands::OnAutoFit()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = SelectedTable();
    if (!pDoc || !pTable)
        return;
    // 2 (all columns as wide as the widest) turns off too.
    pTable->m_nAutoFit = pTable->m_nAutoFit == 0 ? 1 : 0;
    pDoc->SetModifiedFlag(TRUE);
}

void CTableCommands::OnUpdateAutoFit(CCmdUI* pCmdUI)
{
    CTableau* pTable = SelectedTable();
    pCmdUI->Enable(pTable != nullptr);
    pCmdUI->SetCheck(pTable && pTable->m_nAutoFit != 0 ? 1 : 0);
}

// --- Vodevise tables ------------------------------------------------------------------------------

void CTableCommands::OnFilterAndSort()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableBD* pOld = SelectedDatabaseTable();
    if (!pDoc || !pOld)
        return;
    // The sheet works on the clone's source: the table and its source stay
    // as they are until the replacement, and come back whole with its undo.
    std::unique_ptr<CTableBD> pNew(static_cast<CTableBD*>(pOld->Clone()));
    CMergeDataSource* pSource = pNew->GetSource();
    if (!pSource)
        return;
    CMergeDataSource& oldSource = *pOld->GetSource();
    pSource->Requery(oldSource.GetFilter());
    pSource->CopySelection(oldSource);
    TableDataCopyRows(oldSource, *pSource);
    CDlgPropQueryRecords sheet(IDS_QUERY_RECORDS_CAPTION, &m_view, 0);
    sheet.m_pSource = pSource;
    TableDataSplitClause(oldSource, sheet.m_strFilter, sheet.m_strSort);
    if (sheet.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    // A clause the source refuses was told; the records stay those shown.
    pSource->Requery(sheet.m_strFilter + sheet.m_strSort);
    if (pSource->m_nSelected <= 0)
        return;
    pNew->BuildGrid(TRUE);
    ReplaceDatabaseTable(pOld, pNew.release(), 4);
}

void CTableCommands::OnRefreshRecords()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableBD* pTable = SelectedDatabaseTable();
    if (!pDoc || !pTable)
        return;
    CWaitCursor wait;
    pTable->Refresh();
    pDoc->SetModifiedFlag(TRUE);
    if (m_view.m_pCurrentPage)
        m_view.m_pCurrentPage->GetSelectionGroup()->Refresh();
    m_view.Invalidate(FALSE);
}

void CTableCommands::OnDatabaseColumns()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableBD* pOld = SelectedDatabaseTable();
    if (!pDoc || !pOld)
        return;
    const CMergeDataSource& source = *pOld->GetSource();
    CDlgSelectChamps dialog(&m_view);
    dialog.m_strPath = source.m_strVodevise;
    dialog.m_strTable = source.m_strTable;
    dialog.m_strConnect = source.m_strConnect;
    dialog.m_bFieldNames = pOld->m_nHeaderRows;
    dialog.m_bNumbering = pOld->m_nNumberColumn;
    if (dialog.DoModal() != IDOK || dialog.GetFieldPositions().GetSize() == 0)
        return;
    CWaitCursor wait;
    std::vector<unsigned> fields;
    for (INT_PTR i = 0; i < dialog.GetFieldPositions().GetSize(); ++i)
        fields.push_back(dialog.GetFieldPositions()[i]);
    std::unique_ptr<CTableBD> pNew(static_cast<CTableBD*>(pOld->Clone()));
    if (!pNew->GetSource())
        return;
    // The records shown stay those the table showed.
    pNew->GetSource()->Requery(source.GetFilter());
    pNew->GetSource()->CopySelection(source);
    pNew->Reconfigure(fields, dialog.m_bFieldNames, dialog.m_bNumbering);
    ReplaceDatabaseTable(pOld, pNew.release(), 3);
}

void CTableCommands::OnDetachTable()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CTableau* pTable = SelectedTable();
    if (!pDoc || !pTable || (pTable->GetTableKind() != 2 && pTable->GetTableKind() != 3))
        return;
    // The plain table's copy: the same cells and merges, no source or date.
    pDoc->m_taskStack.AddTask(new CReplaceObjectTask(pDoc, pTable, pTable->CTableau::Clone(), 3));
}
