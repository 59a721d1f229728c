#pragma once
// CDragDropStaticTextTask: the selected text of a frame moved (or copied)
// by drag and drop to a place in its own story or in another frame's. The
// stories take the text as plain text in the look of their first
// character; undo gives both stories their text back.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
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

    CTextRect* m_pSource;
    CTextRect* m_pTarget;
    BOOL m_bCopy;
    unsigned m_start = 0, m_end = 0, m_drop = 0;
    CString m_sourceBefore, m_targetBefore;
};
