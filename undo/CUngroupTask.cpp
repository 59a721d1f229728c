/*
 * Performs its sub-tasks while it is being constructed, so their order matters: each finds the
 * document as the previous one left it.
 */
#include "undo/CUngroupTask.h"

#include "resources/StringIds.h"
#include "undo/CGroupTask.h"
#include "undo/CRemoveCtrlCharTask.h"
#include "undo/CSuppressCloneTask.h"

CUngroupTask::CUngroupTask(CTavixDoc* pDoc) : CMultiTask(pDoc)
{
    AddAndDo(new CSuppressCloneTask(pDoc));
    RestoreSelection(pDoc, FALSE);
    AddAndDo(new CGroupTask(pDoc, FALSE));
    AddAndDo(new CRemoveCtrlCharTask(pDoc));
}

const char* CUngroupTask::GetName() { return LoadName(IDS_UNDO_UNGROUP); }
