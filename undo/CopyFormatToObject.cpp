/*
 * Reads the source's style into a local record, then applies it to the target at once through a
 * sub-task of the returned composite.
 */
#include "undo/CopyFormatToObject.h"

#include "drawing/CDraw.h"
#include "drawing/CSettings.h"
#include "undo/CChangeSettingsDrawTask.h"
#include "undo/CMultiTask.h"

CMultiTask* CopyFormatToObject(CTavixDoc* pDoc, CDraw* pSource, CDraw* pTarget)
{
    CSettings settings;
    pSource->GetSettings(&settings);
    auto* pTask = new CMultiTask(pDoc);
    pTask->AddAndDo(new CChangeSettingsDrawTask(pDoc, pTarget, settings, 0, 1));
    return pTask;
}
