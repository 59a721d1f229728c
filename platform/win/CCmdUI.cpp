/*
 * Asks for a command's state before running it, so a disabled command never reaches its handler.
 */
#include "platform/win/CCmdUI.h"

#include "platform/win/CWinApp.h"
#include "platform/win/CWnd.h"

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    // An update handler that never calls Enable leaves the item enabled, because the probe below
    // is then skipped.
    if (pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(this)))
        return;
    if (bDisableIfNoHandler && !m_bEnableChanged)
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND_PROBE, 0));
}

BOOL AfxRunCommand(UINT nID)
{
    CCmdTarget* target = AfxGetMainWnd();
    if (!target)
        target = AfxGetApp();
    if (!target)
        return FALSE;
    CCmdUI state(nID);
    state.DoUpdate(target);
    if (!state.m_bEnabled)
        return FALSE;
    return target->OnCmdMsg(nID, CN_COMMAND, 0);
}
