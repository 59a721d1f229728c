#include "undo/CTableauTaskPasteBlock.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "undo/CTaskWithPageChange.h"

namespace {
} // namespace

CTableauTaskPasteBlock::CTableauTaskPasteBlock(CTavixDoc*, CString text, CTableau* pTable, int row,
                                               int column)
    : m_strText(std::move(text)), m_pTable(pTable), m_nRow(row), m_nColumn(column)
{
}

void CTableauTaskPasteBlock::Do(CTavixDoc* pDoc)
{
    if (CCell* pCell = m_pTable->FindCell(m_nRow, m_nColumn)) {
        pCell->GetText(m_strBefore, 1);
        pCell->SetText(m_strText);
    }
    RepaintViewAndMarkModified(pDoc);
}

void CTableauTaskPasteBlock::Undo(CTavixDoc* pDoc)
{
    if (CCell* pCell = m_pTable->FindCell(m_nRow, m_nColumn))
        pCell->SetText(m_strBefore);
    RepaintViewAndMarkModified(pDoc);
}

const char* CTableauTaskPasteBlock::GetName() { return LoadName(IDS_PASTE); }
