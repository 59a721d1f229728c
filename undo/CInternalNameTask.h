#pragma once
// CInternalNameTask: the selected object's internal name (its hyperlink
// text) exchanged, byte for byte.
#include "platform/afx/CString.h"
#include "undo/CTaskTmpGroup.h"

class CInternalNameTask : public CTaskTmpGroup {
public:
    CInternalNameTask(CTavixDoc* pDoc, CString name);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CString m_strName;
};
