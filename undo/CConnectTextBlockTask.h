#pragma once
// CConnectTextBlockTask: the frames of a second chain (from its first
// frame) join the chain of a frame that ends its own: their paragraphs
// follow the first story's, with their formats. Undo cuts the chain again
// and moves the added text back into the frames, whose own story object
// comes back to them: tasks that recorded either story go on finding it.
#include "undo/CTask.h"

#include <memory>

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
    std::shared_ptr<CNewBlock> m_story; // the first chain's story
    unsigned m_nEnd = 0;                // the first story's end offset before
    unsigned m_nCaret = 0;              // the first story's caret before
    unsigned m_nNextCaret = 0;          // the second story's caret before
    // The first story's last paragraph as it was: joining it again to the
    // end mark after the moved text gives that mark's look.
    std::unique_ptr<CParagraph> m_pLastParagraph;
};
