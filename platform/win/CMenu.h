#pragma once
// Menus as tables of command ids. A table builds a menu bar; CMenu is a
// handle on a menu bar or a drop-down (it does not own it) with the
// operations the program uses: items by position or by command, drop-downs,
// state, deletion and appending. Texts carry their '&' mnemonic and, after a
// tab, the shortcut shown (the keys themselves come from the accelerator
// table, CFrameWnd::LoadAccelTable).
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// One entry of a menu table: a command (id and text), a separator (no id,
// no text) or a drop-down (a text and its items).
struct MENUDEF {
    MENUDEF() = default; // a separator
    MENUDEF(UINT id, const char* itemText, std::vector<MENUDEF> dropDown = {})
        : nID(id), text(itemText), items(std::move(dropDown))
    {
    }

    UINT nID = 0;
    const char* text = nullptr; // UTF-8
    std::vector<MENUDEF> items;
};

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;

class CMenu {
public:
    CMenu() = default;
    // A QMenuBar or a QMenu.
    explicit CMenu(QWidget* menu) : m_menu(menu) {}

    // A new menu bar holding the table, without parent: the caller hands it
    // to a frame (CFrameWnd::SetMenu) or destroys it.
    static CMenu Build(const std::vector<MENUDEF>& table);
    // A new menu bar holding a menu resource of the program's menu files
    // (:/pavonel/menus/*.txt); an empty handle when no file has the id.
    static CMenu LoadMenu(UINT nIDResource);
    void DestroyMenu();

    QWidget* GetSafeHmenu() const { return m_menu; }
    explicit operator bool() const { return m_menu != nullptr; }

    int GetMenuItemCount() const;
    // The command id of an item: 0 for a separator, -1 for a drop-down.
    UINT GetMenuItemID(int nPos) const;
    // The drop-down at a position (an empty handle when the item has none).
    CMenu GetSubMenu(int nPos) const;
    // MF_GRAYED/MF_CHECKED/MF_POPUP/MF_SEPARATOR of an item, -1 when absent.
    // By command, the drop-downs are searched too.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nID, CString& rString, UINT nFlags) const;

    // Removes an item; a drop-down goes with its items (DeleteMenu) or is
    // only taken out of this menu (RemoveMenu).
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT EnableMenuItem(UINT nID, UINT nEnable);
    UINT CheckMenuItem(UINT nID, UINT nCheck);
    // Gives an item a new command id and text (a separator with MF_SEPARATOR).
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);

    // The item of a command anywhere in the menu, or null.
    QAction* FindCommand(UINT nID) const;
    // The command id an item stands for (0 for separators and drop-downs).
    static UINT CommandOf(const QAction* action);

private:
    QAction* ItemAt(UINT nPosition, UINT nFlags) const;
    QAction* MakeItem(UINT nFlags, UINT nID, LPCTSTR text);

    QWidget* m_menu = nullptr;
};
