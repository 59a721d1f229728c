#pragma once
// Fields inserted into a text frame.
#include "undo/CStaticTextTask.h"

// A field (merge field 15, counter 30, page number 29, sum 20, operation)
// inserted at the caret as a special run; a merge field counts in the
// document's field counter.
class CInsertFieldStaticTextTask : public CInsertingStaticTextTask {
public:
    CInsertFieldStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, int value, BYTE kind);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nValue;
    BYTE m_nKind;
    BOOL m_bWasEditing;
};
