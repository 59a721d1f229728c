#include "app/CWindowsEnvironnment.h"

#include "platform/gdi/SysColors.h"

const CWindowsEnvironnment& GetWindowsEnvironnment()
{
    static CWindowsEnvironnment environment;
    static bool read = false;
    if (!read) {
        environment.m_crWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
        environment.m_crBtnShadow = GetSysColor(COLOR_BTNSHADOW);
        environment.m_crBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
        environment.m_crBtnFace = GetSysColor(COLOR_BTNFACE);
        read = true;
    }
    return environment;
}
