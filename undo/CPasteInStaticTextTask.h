#pragma once
// CPasteInStaticTextTask: plain text pasted at the insertion point of a
// text frame being edited. Undo gives the frame its text back; editing
// goes on, so the task does not leave the page or the mode.
#include "platform/afx/CString.h"
#include "undo/CTask.h"

class CTextRect;

class CPasteInStaticTextTask : public CTask {
public:
    CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString text);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    CString m_strText;
    CString m_strBefore;
};
