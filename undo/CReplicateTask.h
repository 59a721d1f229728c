#pragma once
// CReplicateTask: repeats the selected objects on a grid of rows and
// columns, as copies or as clones, in one undoable edit. Copies of one text
// can be numbered, and the counters of copied text frames advance from
// copy to copy. One creation sub-task per new object.
#include "undo/CTaskListTask.h"
#include "resources/StringIds.h"

class CReplicateTask : public CTaskListTask {
public:
    enum { kCopies = 0, kClones = 1 };

    // mode: 0 copies, 1 clones; -n numbers the copies n + 1, n + 2, ...;
    // 2 or more is a character code and the copies get the following
    // characters. columns counts the selection's own place in the first
    // row; rows counts the first row. Steps in document units.
    CReplicateTask(CTavixDoc* pDoc, int mode, int columns, int rows, int stepX, int stepY);

    const char* GetName() override { return LoadName(IDS_UNDO_REPLICATE); }

private:
    CDraw* MakeObject(CDraw* pObject, CComplexDraw* pPage);
    void Number(CDraw* pCopy);

    int m_nReplication;
    int m_nCounter = 0; // counters of copied text frames advance by this
};
