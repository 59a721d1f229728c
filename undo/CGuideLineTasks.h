#pragma once
// The undo tasks of one guide line: adding it, deleting it and moving it.
// A line out of the page belongs to the task that holds it; a line in the
// page belongs to the page.
#include "undo/CTaskListTask.h"
#include "undo/CTaskWithPageChange.h"
#include "resources/StringIds.h"

class CGuideLine;

class CGuideLineInOut : public CTaskWithPageChange {
public:
    CGuideLineInOut(CTavixDoc* pDoc, CGuideLine* pGuide, BOOL bOwns, int nRefresh);
    ~CGuideLineInOut() override;

protected:
    void PutIntoPage(CTavixDoc* pDoc);
    void TakeOutOfPage(CTavixDoc* pDoc);

    CGuideLine* m_pGuide;
    BOOL m_bOwns;
    int m_nRefresh;
};

class CAddGuideLineTask : public CGuideLineInOut {
public:
    // The new line, not yet in the page.
    CAddGuideLineTask(CTavixDoc* pDoc, CGuideLine* pGuide, int nRefresh)
        : CGuideLineInOut(pDoc, pGuide, TRUE, nRefresh)
    {
    }
    void Do(CTavixDoc* pDoc) override { PutIntoPage(pDoc); }
    void Undo(CTavixDoc* pDoc) override { TakeOutOfPage(pDoc); }
    const char* GetName() override { return LoadName(IDS_UNDO_ADD_GUIDE); }
};

class CDeleteGuideLineTask : public CGuideLineInOut {
public:
    // Puts the line back at `position` (where it was before a drag) at once.
    CDeleteGuideLineTask(CTavixDoc* pDoc, CGuideLine* pGuide, int position, int nRefresh);
    void Do(CTavixDoc* pDoc) override { TakeOutOfPage(pDoc); }
    void Undo(CTavixDoc* pDoc) override { PutIntoPage(pDoc); }
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_GUIDE); }
};

class CMoveGuideLineTask : public CTaskWithPageChange {
public:
    // The line is already at its new place; oldPosition is where it was.
    CMoveGuideLineTask(CTavixDoc* pDoc, CGuideLine* pGuide, int oldPosition);
    void Do(CTavixDoc* pDoc) override { MoveTo(pDoc, m_nNew); }
    void Undo(CTavixDoc* pDoc) override { MoveTo(pDoc, m_nOld); }
    const char* GetName() override { return LoadName(IDS_UNDO_MOVE_GUIDE); }

private:
    void MoveTo(CTavixDoc* pDoc, int position);

    CGuideLine* m_pGuide; // owned by the page
    int m_nOld;
    int m_nNew;
};

// Every guide line of the current page taken out in one step, and put back
// in its place in its list; one view refresh a run.
class CDeleteGuideLinesTask : public CTaskListTask {
public:
    explicit CDeleteGuideLinesTask(CTavixDoc* pDoc);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_DELETE_GUIDE); }
};
