#pragma once
// CTaskWithPageChange: base of the tasks bound to a page, which return to
// the mode, mouse state and page of their making before they act. For now it
// records nothing (ARCHITECTURE.md, stand-ins).
#include "undo/CTask.h"

class CTaskWithPageChange : public CTask {
public:
    explicit CTaskWithPageChange(CTavixDoc* pDoc);
};
