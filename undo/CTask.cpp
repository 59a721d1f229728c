/*
 * The redo hook does nothing by default; a label reload overwrites the previous text.
 */
#include "undo/CTask.h"

void CTask::BeforeRedo(CTavixDoc*) {}

const char* CTask::LoadName(UINT nID)
{
    m_strName.LoadString(nID);
    return m_strName;
}
