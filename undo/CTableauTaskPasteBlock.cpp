#include "undo/CTableauTaskPasteBlock.h"

#include "document/CTavixDoc.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "undo/CTaskWithPageChange.h"
#include "view/CTavixView.h"

namespace {
constexpr UINT IDS_PASTE = 51485; // "Coller"

void Repaint(CTavixDoc* pDoc)
{
    if (CTavixView* pView = CurrentPageView(pDoc))
        pView->Invalidate(TRUE);
    pDoc->SetModifiedFlag();
}
} // namespace

CTableauTaskPasteBlock::CTableauTaskPasteBlock(CTavixDoc*, CString text, CTableau* pTable, int row,
                                               int column)
    : m_strText(std::move(text)), m_pTable(pTable), m_nRow(row), m_nColumn(column)
{
}

void CTableauTaskPasteBlock::Do(CTavixDoc* pDoc)
{
    if (CCell* pCell = m_pTable->FindCell(m_nRow, m_nColumn)) {
        m_strBefore = pCell->GetBlock()->GetText();
        pCell->SetText(m_strText);
    }
    Repaint(pDoc);
}

void CTableauTaskPasteBlock::Undo(CTavixDoc* pDoc)
{
    if (CCell* pCell = m_pTable->FindCell(m_nRow, m_nColumn))
        pCell->SetText(m_strBefore);
    Repaint(pDoc);
}

const char* CTableauTaskPasteBlock::GetName() { return LoadName(IDS_PASTE); }
