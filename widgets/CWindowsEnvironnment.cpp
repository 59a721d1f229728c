/*
 * Hands out one record of system colours. The installed pointer is checked on each call, so
 * installing or removing a record takes effect at the next one.
 */
#include "widgets/CWindowsEnvironnment.h"

#include "platform/gdi/SysColors.h"

void ReadWindowsEnvironnment(CWindowsEnvironnment& environment)
{
    environment.m_crWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    environment.m_crBtnShadow = GetSysColor(COLOR_BTNSHADOW);
    environment.m_crBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    environment.m_crBtnFace = GetSysColor(COLOR_BTNFACE);
    environment.m_bWin9x = 0;
}

namespace {
// Borrowed, not copied: the record must outlive its installation.
const CWindowsEnvironnment* g_installed = nullptr;
}

void InstallWindowsEnvironnment(const CWindowsEnvironnment* environment) { g_installed = environment; }

const CWindowsEnvironnment& GetWindowsEnvironnment()
{
    if (g_installed)
        return *g_installed;
    static CWindowsEnvironnment environment;
    // The fallback is read once, so later colour changes do not reach it.
    static bool read = false;
    if (!read) {
        ReadWindowsEnvironnment(environment);
        read = true;
    }
    return environment;
}
