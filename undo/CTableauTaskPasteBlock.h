#pragma once
// CTableauTaskPasteBlock: a copied text frame (a cell, or one of a block of
// copied cells) pasted onto the cell of a table at a row and column. The
// task keeps its own copy of the frame; each run exchanges the cell's text
// with the copy's, formats included, so undo is the same run.
#include "undo/CTaskTmpGroup.h"

#include <memory>

class CTableau;
class CTextRect;

class CTableauTaskPasteBlock : public CTaskTmpGroup {
public:
    CTableauTaskPasteBlock(CTavixDoc* pDoc, CTextRect* pSource, CTableau* pTable, int row, int column);
    ~CTableauTaskPasteBlock() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    std::unique_ptr<CTextRect> m_pCopy;
    CTableau* m_pTable;
    int m_nRow;
    int m_nColumn;
};
