// The operations command of the cell menus: each selected cell gets a
// computed field over the earlier cells of its row or column.
#include "view/commands/CTableCommands.h"

#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/ComputedField.h"
#include "view/dialogs/tables/CDlgCalcul.h"
#include "undo/CInsertFieldStaticTextTask.h"
#include "undo/CMultiTask.h"
#include "undo/CStaticTextTaskVide.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"

#include <memory>
#include <utility>
#include <vector>

// The selected cells, in selection order, when the selection holds only cells of one table.
static std::vector<CCell*> TableOpsSelectedCells(CTavixView& view)
{
    std::vector<CCell*> cells;
    CTmpGroup* group = view.CurrentSelection();
    if (!group)
        return cells;
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;) {
        auto* pCell = dynamic_cast<CCell*>(group->GetNextChild(&pos));
        if (!pCell || !dynamic_cast<CTableau*>(pCell->GetParent()) ||
            (!cells.empty() && pCell->GetParent() != cells.front()->GetParent()))
            return {};
        cells.push_back(pCell);
    }
    return cells;
}

void CTableCommands::OnUpdateCellOperations(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!TableOpsSelectedCells(m_view).empty());
}

void CTableCommands::OnCellOperations()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    const std::vector<CCell*> cells = TableOpsSelectedCells(m_view);
    if (!doc || cells.empty())
        return;
    auto* pTable = static_cast<CTableau*>(cells.front()->GetParent());
    const int r = cells.front()->GetRow(), c = cells.front()->GetColumn();
    // The top-left cell alone has no earlier cell to compute from.
    if (cells.size() == 1 && r == 0 && c == 0)
        return;
    // The operands are earlier cells of the same row (a selection in one column) or of the same column.
    BOOL sameRow = FALSE;
    if (cells.size() > 1) {
        sameRow = pTable->GetColumnSelectionKind() != 0;
    } else if (r == 0) {
        sameRow = TRUE;
    } else if (c > 0) {
        CAskOperation ask(&m_view);
        if (ask.DoModal() != IDOK)
            return;
        sameRow = ask.m_nDirection == 1;
    }
    CDlgCalcul dialog(&m_view);
    dialog.m_nCount = sameRow ? c : r;
    dialog.m_nDirection = sameRow ? 1 : 0;
    dialog.m_nSecond = dialog.m_nCount - 1;
    dialog.m_nFirst = dialog.m_nCount - 2;
    if (dialog.DoModal() != IDOK)
        return;
    int n = dialog.m_nOperation == 4 ? dialog.m_nSecond : 0;
    if (dialog.m_nOperation == 6 && !FactorToPercent(dialog.m_fFactor, n))
        return; // the dialog keeps the factor within 16 bits
    // Every field is packed before anything changes: a position beyond one byte refuses the whole command.
    std::vector<std::pair<int, int>> fields; // value, kind
    for (CCell* pCell : cells) {
        const CComputedField field = OperationField(dialog.m_nOperation, sameRow, pCell->GetRow(),
                                                    pCell->GetColumn(), dialog.m_nFirst, dialog.m_nSecond, n);
        int packed = 0;
        if (!PackComputedField(field, packed)) {
            AfxMessageBox(IDS_OPERATION_REFUSED, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        fields.emplace_back(packed, field.kind);
    }
    auto multi = std::make_unique<CMultiTask>(doc);
    for (size_t i = 0; i < cells.size(); ++i) {
        // Over several cells the fields replace their texts; a single
        // cell keeps its text beside the new field.
        if (cells.size() > 1 && !cells[i]->IsEmpty())
            multi->AddAndDo(new CStaticTextTaskVide(doc, cells[i]));
        multi->AddAndDo(new CInsertFieldStaticTextTask(doc, cells[i], fields[i].first, BYTE(fields[i].second)));
    }
    try {
        doc->m_taskStack.AddTask(multi.release());
    } catch (...) {
        AfxReportCurrentException();
    }
}

