#pragma once
// CConnectTextBlockTask: the frames of a second chain (from its first
// frame) join the chain of a frame that ends its own: their text follows
// the first story's as plain paragraphs in its last look. Undo gives both
// chains their stories back as they were.
#include "undo/CTask.h"
#include "undo/StoryChainSnapshot.h"

class CConnectTextBlockTask : public CTask {
public:
    CConnectTextBlockTask(CTavixDoc* pDoc, CTextRect* pLast, CTextRect* pNext);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pLast;
    CTextRect* m_pNext;
    StoryChainSnapshot m_first, m_second;
};
