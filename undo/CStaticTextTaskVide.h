#pragma once
// CStaticTextTaskVide: empties a text frame (a table cell). Undo gives it
// its text back.
#include "platform/afx/CString.h"
#include "undo/CTask.h"

class CTextRect;

class CStaticTextTaskVide : public CTask {
public:
    CStaticTextTaskVide(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    CString m_strSaved;
};
