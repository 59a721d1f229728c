#pragma once
// CDisconnectTextBlockTask: a chain cut after a frame: the text stays in
// the frames up to it, the frames after it form a chain of their own with
// an empty story. Undo links them back to the story they left; the task
// keeps their own story for its redo, so that tasks recorded on either
// story go on finding it.
#include "undo/CTask.h"

#include <memory>
#include <vector>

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
    std::shared_ptr<CNewBlock> m_story;   // the chain's story
    std::shared_ptr<CNewBlock> m_rest;    // the cut-off frames' story, made once
    std::vector<CTextRect*> m_cut;        // the frames after the cut, in order
    unsigned m_nCut = 0;                  // index of the first of them
    unsigned m_nCaret = 0;                // the chain's caret before
};
