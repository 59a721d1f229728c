#pragma once
// CDisconnectTextBlockTask: a chain cut after a frame: the text stays in
// the frames up to it, the frames after it form a chain of their own with
// an empty story. Undo gives the chain its story back.
#include "undo/CTask.h"
#include "undo/StoryChainSnapshot.h"

class CDisconnectTextBlockTask : public CTask {
public:
    CDisconnectTextBlockTask(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    StoryChainSnapshot m_chain;
};
