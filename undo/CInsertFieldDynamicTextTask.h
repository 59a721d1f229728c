#pragma once
// CInsertFieldDynamicTextTask: a merge field inserted at the insertion point
// of graphic text, replacing the selection when there is one.
#include "undo/CDynamicTextTask.h"

#include <memory>

class CInsertFieldDynamicTextTask : public CDynamicTextTask {
public:
    CInsertFieldDynamicTextTask(CTavixDoc* pDoc, CTTBlock* pBlock, int fieldIndex);
    ~CInsertFieldDynamicTextTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetFieldIndex() const { return m_nFieldIndex; }

private:
    int m_nFieldIndex;
    std::unique_ptr<CDynamicTextTaskDelete> m_pReplaced;
};
