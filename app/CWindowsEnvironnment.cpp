/*
 * Reads the system colours into a record and hands out a reference to the application's record or,
 * before that object exists, to a local one.
 */
#include "app/CWindowsEnvironnment.h"

#include "app/CTavixApp.h"
#include "platform/gdi/SysColors.h"

void ReadWindowsEnvironnment(CWindowsEnvironnment& environment)
{
    environment.m_crWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    environment.m_crBtnShadow = GetSysColor(COLOR_BTNSHADOW);
    environment.m_crBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    environment.m_crBtnFace = GetSysColor(COLOR_BTNFACE);
    environment.m_bWin9x = 0;
}

const CWindowsEnvironnment& GetWindowsEnvironnment()
{
    if (const CTavixApp* app = GetTavixApp())
        return app->m_windowsEnvironment;
    static CWindowsEnvironnment environment;
    static bool read = false;
    // The local record is filled once, so later colour changes do not reach it.
    if (!read) {
        ReadWindowsEnvironnment(environment);
        read = true;
    }
    return environment;
}
