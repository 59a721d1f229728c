#pragma once
// CMultiTask: the composite a command builds while it works. Each sub-task
// is performed as it is added, so the next one is built on its result; the
// stack's first Do then has nothing left to do. A command hands the
// composite to the stack only when it holds a sub-task and deletes it
// otherwise. Undo and redo run under the batch-update flag and the wait
// cursor and end with one complete refresh of the view.
#include "undo/CTaskListTask.h"

class CMultiTask : public CTaskListTask {
public:
    explicit CMultiTask(CTavixDoc* pDoc);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    // The label of the last sub-task.
    const char* GetName() override;

    // Takes pTask, appends it and performs it on the document at once.
    virtual void AddAndDo(CTask* pTask);

    std::optional<DocumentState> StateWhenBuilt() const override;

protected:
    CTavixDoc* m_pDoc;
    BOOL m_bAlreadyDone = TRUE; // the sub-tasks ran while it was built
    DocumentState m_stateWhenBuilt; // before the first sub-task ran
};
