#pragma once
// CTableauTaskPasteBlock: the text of one copied cell pasted into the cell
// of a table at a row and column. Undo gives that cell its text back.
#include "platform/afx/CString.h"
#include "undo/CTask.h"

class CTableau;

class CTableauTaskPasteBlock : public CTask {
public:
    CTableauTaskPasteBlock(CTavixDoc* pDoc, CString text, CTableau* pTable, int row, int column);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CString m_strText;
    CTableau* m_pTable;
    int m_nRow;
    int m_nColumn;
    CString m_strBefore;
};
