#pragma once
// CChangeTextTagTask: the selected word-art tag's text exchanged; the tag
// builds its outline again from the text.
#include "platform/afx/CString.h"
#include "undo/CTaskTmpGroup.h"

class CChangeTextTagTask : public CTaskTmpGroup {
public:
    CChangeTextTagTask(CTavixDoc* pDoc, CString text);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CString m_strText;
};
