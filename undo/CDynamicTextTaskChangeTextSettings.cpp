#include "undo/CDynamicTextTaskChangeTextSettings.h"

#include "undo/CTaskWithPageChange.h"

CDynamicTextTaskChangeTextSettings::CDynamicTextTaskChangeTextSettings(CTavixDoc*, CTextDraw* pText,
                                                                       const TextSettings& settings)
    : m_pText(pText), m_settings(settings)
{
}

void CDynamicTextTaskChangeTextSettings::Do(CTavixDoc* pDoc) { RepaintViewAndMarkModified(pDoc); }

void CDynamicTextTaskChangeTextSettings::Undo(CTavixDoc* pDoc) { RepaintViewAndMarkModified(pDoc); }

const char* CDynamicTextTaskChangeTextSettings::GetName()
{
    return LoadName(CChangeStaticTextSettingsTask::LabelFor(m_settings.mask));
}
