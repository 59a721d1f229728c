#pragma once
// CStaticTextTask: base of the tasks that change the text of a text frame.
// Each records positions in the frame's story when it is made; Undo and
// BeforeRedo first bring the user back to that frame (GoToText), then work
// from the recorded positions, since the layout may have changed since.
#include "text/story/CSavedText.h"
#include "text/story/CTextPos.h"
#include "undo/CTaskWithPageChange.h"

#include <memory>

class CNewBlock;
class CTextRect;

class CStaticTextTask : public CTaskWithPageChange {
public:
    explicit CStaticTextTask(CTavixDoc* pDoc) : CTaskWithPageChange(pDoc) {}

    // Back to the frame: nothing when it is already the one being edited,
    // else its page and mode, the frame alone selected and, when it was
    // being edited, its editing state.
    void GoToText(CTavixDoc* pDoc, CTextRect* pFrame);
    // pos made current for the story's layout.
    static CTextPos Synced(CNewBlock* pStory, CTextPos pos);

protected:
    // The repaint after an edit: the frame, the caret followed into sight,
    // the bars in step with the text at the caret. The document is modified.
    static void RepaintText(CTavixDoc* pDoc, CTextRect* pFrame, BOOL bWhole, BOOL bFollow, BOOL bSync);
    // The recorded selection (when there was one) and caret made current
    // again, any other selection cleared.
    static void PutBackSelection(CNewBlock* pStory, BOOL bHadSelection, const CTextPos& start, const CTextPos& end,
                                 const CTextPos& caret);
};

class CTypeDeleteStaticTextTask;

// The text typed, pasted or inserted replaces the selection: a delete task
// built and done at construction; undone after the insertion is removed.
// Without a selection, the typing attributes waiting at the caret are kept.
class CInsertingStaticTextTask : public CStaticTextTask {
public:
    CInsertingStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame);
    ~CInsertingStaticTextTask() override;

    // The caret and typing attributes back, or the selection deleted again.
    void BeforeRedo(CTavixDoc* pDoc) override;

protected:
    // Removes n characters from the recorded caret on, then brings the
    // replaced selection back.
    void RemoveInserted(CTavixDoc* pDoc, unsigned n);

    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    BOOL m_bHadSelection;
    std::unique_ptr<CTypeDeleteStaticTextTask> m_pReplaced;
    std::unique_ptr<CCharAttr> m_pTyping;
    CTextPos m_caret;
};

// Backspace and Delete, and the deletion inside other tasks: count
// characters before (direction 0) or after (1) the caret, or the selection
// when there is one or count is 0.
class CTypeDeleteStaticTextTask : public CStaticTextTask {
public:
    CTypeDeleteStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, int direction, unsigned count, BOOL bRepaint);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    void BeforeRedo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    unsigned GetSavedCount() const { return m_saved.Count(); }

private:
    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    int m_nDirection;
    unsigned m_nCount;
    BOOL m_bRepaint;
    BOOL m_bHadSelection;
    CTextPos m_caret, m_selStart, m_selEnd;
    CSavedText m_saved;
};
