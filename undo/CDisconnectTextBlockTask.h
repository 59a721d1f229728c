#pragma once
// CDisconnectTextBlockTask: a chain cut after a frame: the text stays in
// the frames up to it, the frames after it form a chain of their own with
// an empty story. Undo links them back to the story they left; their own
// story waits with their first frame, so that a redo gives it back and
// tasks recorded on either story go on finding it.
#include "undo/CTask.h"

#include <memory>

class CNewBlock;
class CTextRect;

class CDisconnectTextBlockTask : public CTask {
public:
    CDisconnectTextBlockTask(CTavixDoc* pDoc, CTextRect* pFrame);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pFrame;
    std::shared_ptr<CNewBlock> m_story; // the chain's story
    CTextRect* m_pCut = nullptr;         // the first frame after the cut
    unsigned m_nCaret = 0;               // the chain's caret before
};
