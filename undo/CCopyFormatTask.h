#pragma once
// CCopyFormatTask: the format painter. The look of one object (its style
// record, text attributes, frame settings, shadow and picture frame, as far
// as the two kinds allow) given to another, as one undo step. The sub-tasks
// run while the task is built; the stack's first Do only gives the
// selection back.
#include "platform/afx/CRect.h"
#include "undo/CMultiTask.h"

class CDraw;

class CCopyFormatTask : public CMultiTask {
public:
    // Source kinds and target kinds; a pair is their sum.
    enum : int {
        kSourcePlain = 0, kSourceGraphicText = 1, kSourceTextFrame = 2, kSourceTable = 4,
        kTargetPlain = 0, kTargetGraphicText = 8, kTargetTextFrame = 0x10, kTargetTable = 0x20, kTargetTree = 0x40,
    };
    static int SourceKind(CDraw* pSource);
    static int TargetKind(CDraw* pTarget);

    CCopyFormatTask(CTavixDoc* pDoc, CDraw* pSource, CDraw* pTarget);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    int GetPair() const { return m_nPair; }

private:
    void AddSubTasks(int pair);
    // The page's selection made the object selected when the task was built
    // again (or nothing), with the task's selection points.
    void SelectFormerObject(CTavixDoc* pDoc);

    CDraw* m_pSelected; // not owned; may be null
    CDraw* m_pSource;   // not owned
    CDraw* m_pTarget;   // not owned
    int m_bEditing = 0;
    int m_bTextSelection = 0;
    int m_nPair = 0;
    CPoint m_ptSelectionOrigin;
    CPoint m_ptPrevSelectionOrigin;
};
