#pragma once
// CTaskTmpGroup: a page task that also records the page's selection when it
// is built and can put it back. For now it records and restores nothing
// (ARCHITECTURE.md, stand-ins).
#include "undo/CTaskWithPageChange.h"

class CTaskTmpGroup : public CTaskWithPageChange {
public:
    explicit CTaskTmpGroup(CTavixDoc* pDoc);

    // Makes the recorded selection the current page's selection again; with
    // bRebuild the members keep their present offsets.
    virtual void RestoreSelection(CTavixDoc* pDoc, BOOL bRebuild);

protected:
    // Refreshes the current page's selection group unless the page is being
    // printed.
    void RefreshPageSelection(CTavixDoc* pDoc);
};
