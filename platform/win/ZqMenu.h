#pragma once
// Context menus: a menu resource's first pop-up, adapted by its caller
// (items deleted, inserted, appended, re-labelled, checked), shown at a
// screen point with the icons that given tool-bar resources hold for its
// commands. The chosen command reaches the owner window as a WM_COMMAND
// message, so the frame's command route handles it; nothing comes back to
// the caller.
//
// Tests never open a menu: while a hook is set, tracking hands the menu to
// the hook, which may choose a command.
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/win/CMenu.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class QMenu;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;

class ZqMenu {
public:
    // One item of the pop-up as shown, sub-menus flattened after their title.
    struct Item {
        UINT nID = 0;     // 0 for separators and sub-menus
        std::string text; // UTF-8, with '&' and the tab before a shortcut
        int depth = 0;    // 0 the pop-up itself, 1 a sub-menu of it
        bool separator = false;
        bool subMenu = false;
        bool checked = false;
        bool hasIcon = false;
        bool operator==(const Item&) const = default;
    };

    ZqMenu() = default;
    ~ZqMenu();
    ZqMenu(const ZqMenu&) = delete;
    ZqMenu& operator=(const ZqMenu&) = delete;

    // Loads a menu resource (CMenu::LoadMenu) and takes its pop-up at nPos.
    BOOL LoadMenu(UINT nIDResource, int nPos = 0);
    // The pop-up, for the framework's item calls (ModifyMenu, CheckMenuItem).
    CMenu GetPopup() const;

    // By command id the sub-menus are searched too.
    BOOL DeleteItem(UINT nID);
    BOOL DeleteItemAt(int nPos);
    // A new item before the one with the command nBefore, in whichever
    // menu that one lies.
    BOOL InsertItemBefore(UINT nBefore, UINT nID, const CString& text);
    void AppendItem(UINT nID, const CString& text);
    void AppendSeparator();
    // The sub-menu holding the command, with all its items.
    BOOL RemoveSubMenuOf(UINT nID);
    // The sub-menu of menu resource nIDResource that holds the command nInIt,
    // put before the item with the command nBefore (in whichever menu that
    // one lies): one menu offers another's drop-down as it stands.
    BOOL InsertSubMenuBefore(UINT nBefore, UINT nIDResource, UINT nInIt);
    BOOL InsertSeparatorBefore(UINT nBefore);
    // Separators at the end go, and of each run of separators all but the
    // last; the first item stays whatever it is.
    void RemoveExtraSeparators();

    // The tool-bar resources whose images serve as icons, searched in order.
    void SetToolBars(const UINT* pIDs, int nCount);

    // Shows the pop-up at a screen point; the command chosen goes to pOwner
    // (WM_COMMAND). The menu is handed over to the screen and outlives this
    // object while it is up.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner);

    std::vector<Item> Items() const;
    QMenu* Popup() const { return m_popup; }

    // Test hook: while set, tracking calls it instead of showing the menu;
    // a non-zero answer is sent to the owner as the chosen command.
    using TrackHook = std::function<UINT(const ZqMenu& menu, CPoint ptScreen)>;
    static void SetTrackHook(TrackHook hook);

private:
    void ApplyIcons();

    CMenu m_resource; // the loaded menu bar, owned
    QMenu* m_popup = nullptr;
    std::vector<UINT> m_toolBars;
};
