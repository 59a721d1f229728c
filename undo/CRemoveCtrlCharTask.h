#pragma once
// CRemoveCtrlCharTask: deletes, one deletion sub-task each, the selected
// graphic-text characters that only carry layout (breaks, tabs, the end
// mark); the other selected objects stay selected.
#include "undo/CMultiTask.h"

class CRemoveCtrlCharTask : public CMultiTask {
public:
    explicit CRemoveCtrlCharTask(CTavixDoc* pDoc);
};
