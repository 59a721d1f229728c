#pragma once
// CDragDropStaticTextTask: the selected text of a frame moved (or copied)
// by drag and drop to a place in its own story or in another frame's, with
// its formats. Undo takes the dropped text out and, for a move, puts the
// kept text back where it was, selected again.
#include "platform/afx/CRect.h"
#include "text/story/CSavedText.h"
#include "text/story/CTextPos.h"
#include "undo/CTask.h"

class CNewBlock;
class CTextRect;

class CDragDropStaticTextTask : public CTask {
public:
    // pt: the drop point in pTarget's parent coordinates.
    CDragDropStaticTextTask(CTavixDoc* pDoc, CTextRect* pSource, CTextRect* pTarget, CPoint pt, BOOL bCopy);

    // Whether the drop changes anything: a selection exists and the point
    // lies in another story, or outside the selection and its ends.
    static BOOL IsDropMeaningful(CTextRect* pSource, CTextRect* pTarget, CPoint pt, BOOL bCopy);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    // The story offset of the character under pt in the frame.
    static unsigned DropOffset(CTextRect* pFrame, CPoint pt);
    static void SelectionOffsets(const CNewBlock& story, unsigned& start, unsigned& end);

    CTextRect* m_pTarget;
    CNewBlock* m_pSourceStory;
    CNewBlock* m_pTargetStory;
    BOOL m_bCopy;
    unsigned m_start = 0, m_end = 0, m_drop = 0;
    unsigned m_nDropped = 0;          // where the text went in, once the move took it out
    CTextPos m_selAnchor, m_selEnd;   // the source's selection, as it was made
    unsigned m_nTargetCaret = 0;      // another target story's caret before
    CSavedText m_moved;
};
