/*
 * Keeps one process-wide pointer to the dialogs, null until set.
 */
#include "document/MergeDialogs.h"

namespace {
CMergeDialogs* g_dialogs = nullptr;
}

CMergeDialogs* MergeDialogs() { return g_dialogs; }

void SetMergeDialogs(CMergeDialogs* pDialogs) { g_dialogs = pDialogs; }
