#include "undo/CTableauTaskPasteBlock.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

CTableauTaskPasteBlock::CTableauTaskPasteBlock(CTavixDoc* pDoc, CTextRect* pSource, CTableau* pTable, int row,
                                               int column)
    : CTaskTmpGroup(pDoc), m_pCopy(static_cast<CTextRect*>(pSource->CTextRect::Clone())), m_pTable(pTable), m_nRow(row),
      m_nColumn(column)
{
    // The copy belongs to no page or table: the source's may go first.
    m_pCopy->SetParent(nullptr);
}

CTableauTaskPasteBlock::~CTableauTaskPasteBlock() = default;

void CTableauTaskPasteBlock::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    RestoreSelectionPoints(pDoc);
    CCell* pCell = m_pTable->FindCell(m_nRow, m_nColumn);
    CNewBlock* pCellStory = pCell ? pCell->GetBlock() : nullptr;
    CNewBlock* pCopyStory = m_pCopy->GetBlock();
    if (pCellStory && pCopyStory) {
        // The cell's text is kept aside while it takes the copy's.
        std::unique_ptr<CTextRect> kept(static_cast<CTextRect*>(pCell->CTextRect::Clone()));
        kept->SetParent(nullptr);
        pCellStory->CopyTextFrom(*pCopyStory);
        pCopyStory->CopyTextFrom(*kept->GetBlock());
        pCellStory->MeasureAndReflowAll();
        pCellStory->UpdateCaret();
    }
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    RepaintViewAndMarkModified(pDoc);
    RefreshContextBars(pDoc);
}

const char* CTableauTaskPasteBlock::GetName() { return LoadName(IDS_PASTE); }
