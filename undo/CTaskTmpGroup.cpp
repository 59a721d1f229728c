#include "undo/CTaskTmpGroup.h"

CTaskTmpGroup::CTaskTmpGroup(CTavixDoc* pDoc) : CTaskWithPageChange(pDoc) {}

void CTaskTmpGroup::RestoreSelection(CTavixDoc*, BOOL) {}

void CTaskTmpGroup::RefreshPageSelection(CTavixDoc*) {}
