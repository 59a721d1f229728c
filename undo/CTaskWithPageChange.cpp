#include "undo/CTaskWithPageChange.h"

CTaskWithPageChange::CTaskWithPageChange(CTavixDoc*) {}
