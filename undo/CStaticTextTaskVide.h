#pragma once
// Emptying a text frame.
#include "undo/CStaticTextTask.h"

// The whole text of a frame (a table cell) emptied.
class CStaticTextTaskVide : public CStaticTextTask {
public:
    CStaticTextTaskVide(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    CSavedText m_saved;
    CTextPos m_caret;
};
