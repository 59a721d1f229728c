#pragma once
// CSuppressCloneTask: deletes every clone of the selected objects through one
// deletion sub-task. Selected clones are left alone; afterwards the
// selection holds the selected objects that are not clones.
#include "undo/CTaskListTask.h"

class CSuppressCloneTask : public CTaskListTask {
public:
    // Leaves the clones selected until Do restores the recorded selection.
    explicit CSuppressCloneTask(CTavixDoc* pDoc);

    const char* GetName() override;
};
