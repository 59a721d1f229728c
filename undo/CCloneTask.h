#pragma once
// CCloneTask: one clone of every selected object, moved by a distance, each
// through its own creation sub-task. The selection stays on the sources.
#include "undo/CTaskListTask.h"

class CCloneTask : public CTaskListTask {
public:
    // dx, dy in document units.
    CCloneTask(CTavixDoc* pDoc, int dx, int dy);

    const char* GetName() override;
};
