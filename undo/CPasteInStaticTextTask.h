#pragma once
// CPasteInStaticTextTask: text from the clipboard pasted at the caret of a
// text frame being edited, over the selection if any. The text comes from
// outside the program: line ends become paragraph breaks and other control
// codes are dropped.
#include "platform/afx/CString.h"
#include "undo/CStaticTextTask.h"

class CPasteInStaticTextTask : public CInsertingStaticTextTask {
public:
    CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString text);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CString m_strText;
    unsigned m_nInserted = 0; // characters the story gained, breaks included
};
