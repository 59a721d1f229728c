#pragma once
// CHideExtTask: the selected tree diagram or file list shows or hides its
// file names' extensions; a second run turns it back.
#include "undo/CTaskTmpGroup.h"

class CHideExtTask : public CTaskTmpGroup {
public:
    explicit CHideExtTask(CTavixDoc* pDoc);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;
};
