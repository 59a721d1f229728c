#pragma once
// CUngroupTask: the ungroup command. Removes the clones of the group, takes
// the group apart, then deletes the characters that only held layout when
// the group was a graphic-text block.
#include "undo/CMultiTask.h"

class CUngroupTask : public CMultiTask {
public:
    explicit CUngroupTask(CTavixDoc* pDoc);

    const char* GetName() override;
};
