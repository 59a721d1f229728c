/*
 * Finds message map entries and runs command handlers through them. The search starts at the map
 * of the object's real class and moves down the base maps, so a derived entry hides a base entry
 * that matches too.
 */
#include "platform/win/CCmdTarget.h"

#include "platform/win/CCmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    const bool byId = nMessage == WM_COMMAND || nMessage == WM_NOTIFY;
    // A reflected notification is matched by code but not by id: its entries carry id 0, as the
    // control itself handles it.
    const bool byCode = byId || nMessage == WM_REFLECT_BASE + WM_NOTIFY;
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage)
                continue;
            if (byCode && e->nCode != nCode)
                continue;
            if (byId && (nID < e->nID || nID > e->nLastID))
                continue;
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, LPARAM lParam)
{
    if (nCode == CN_COMMAND_PROBE)
        return FindMessageEntry(WM_COMMAND, 0, nID) != nullptr;
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, UINT(nCode), nID);
    if (!e)
        return FALSE;
    // A handler that passes the command on makes this FALSE; base maps are not searched further.
    return e->pfn(this, nID, MAKEWPARAM(WORD(nID), WORD(nCode)), lParam) != kCommandPassedOn;
}
