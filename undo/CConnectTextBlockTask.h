#pragma once
// CConnectTextBlockTask: the frames of a second chain (from its first
// frame) join the chain of a frame that ends its own: their text follows
// the first story's, after a paragraph end, with its formats. Undo takes
// the added text and frames out again and gives the frames back to their
// own story, which the task keeps unchanged meanwhile: tasks that recorded
// either story go on finding it.
#include "undo/CTask.h"

#include <memory>
#include <vector>

class CNewBlock;
class CParagraph;
class CTextRect;

class CConnectTextBlockTask : public CTask {
public:
    CConnectTextBlockTask(CTavixDoc* pDoc, CTextRect* pLast, CTextRect* pNext);
    ~CConnectTextBlockTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTextRect* m_pLast;
    CTextRect* m_pNext;
    std::shared_ptr<CNewBlock> m_joining; // the second chain's story while it is linked
    std::vector<CTextRect*> m_joined;     // its frames, in order
    unsigned m_nBase = 0;                 // the first story's frame count before
    unsigned m_nEnd = 0;                  // the first story's end offset before
    unsigned m_nAdded = 0;                // characters added after it
    unsigned m_nCaret = 0;                // the first story's caret before
    // The first story's last paragraph as it was: taking the added text
    // out joins it to the added paragraph's end mark and its look.
    std::unique_ptr<CParagraph> m_pLastParagraph;
};
