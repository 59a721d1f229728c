#pragma once
// CTaskListTask: a composite task, undone and redone in one step under one
// label. Its sub-tasks are performed first to last and undone last to
// first; it owns them. Subclasses other than CMultiTask add their sub-tasks
// in their constructors, and the stack's first Do performs them.
#include "platform/afx/CList.h"
#include "undo/CTaskTmpGroup.h"

class CTaskListTask : public CTaskTmpGroup {
public:
    explicit CTaskListTask(CTavixDoc* pDoc);
    ~CTaskListTask() override; // deletes the sub-tasks, first to last

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    // From the first redo on, each sub-task gets its BeforeRedo just before
    // its own Do.
    void BeforeRedo(CTavixDoc* pDoc) override;

    virtual int GetCount() const { return int(m_listTasks.GetCount()); }

protected:
    CList<CTask*, CTask*> m_listTasks;
    BOOL m_bRestoreAfter = FALSE;  // put the saved selection back after Do
    BOOL m_bRestoreBefore = FALSE; // put it back before the sub-tasks run
    BOOL m_bRedo = FALSE;

private:
    void PutBackSelection(CTavixDoc* pDoc);
};
