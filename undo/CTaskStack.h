#pragma once
// CTaskStack: a document's undo history. Tasks are kept oldest first; the
// first "done count" of them are done, the others form the redo tail. The
// stack owns every task it holds and deletes it when it drops it: the redo
// tail when a new task arrives, the oldest task beyond the undo depth, and
// everything with the document.
//
// A task whose Do fails inside AddTask is undone and deleted, and the stack
// is left as it was before the call; the exception then goes on to the
// command, which reports it. The modified flag is set by every change that
// AddTask, Undo and Redo make and cleared only by saving.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"

class CDocumentWithUndo;
class CTask;
class CTavixDoc;

class CTaskStack {
public:
    explicit CTaskStack(CDocumentWithUndo* pDoc);
    ~CTaskStack(); // deletes every task, last first
    CTaskStack(const CTaskStack&) = delete;
    CTaskStack& operator=(const CTaskStack&) = delete;

    // Takes pTask, drops the redo tail and what exceeds the undo depth,
    // performs the task and marks the document modified.
    void AddTask(CTask* pTask);
    // Undo and Redo return whether the document's repaint rectangle is
    // still empty afterwards.
    BOOL Undo();
    BOOL Redo();
    // Labels of the task Undo or Redo would run; empty when there is none.
    const char* GetUndoName();
    const char* GetRedoName();
    // Deletes every task, last first.
    void RemoveAll();
    // Right after AddTask: reverts the task just added and deletes it.
    void UndoAndDiscardLast();

    int GetDoneCount() const { return m_nDone; }
    // The task Undo would revert; null when none is done.
    CTask* GetLastDoneTask() const;
    int GetCount() const { return int(m_tasks.GetCount()); }

private:
    CTavixDoc* Doc() const;
    // Every change of the page shows in the view's object manager.
    void RefreshObjectManager() const;

    CTypedPtrList<CObList, CTask*> m_tasks;
    POSITION m_posCurrent = nullptr; // the newest done task; null when none is done
    int m_nDone = 0;
    CDocumentWithUndo* m_pDoc;
};
