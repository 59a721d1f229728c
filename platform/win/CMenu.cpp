/*
 * Builds trees of Qt menus from MENUDEF tables and works on their items through Win32-style calls.
 * Every item is a QAction, and a command's id travels with it as a dynamic property that CommandOf
 * reads back. ItemAt turns a position or a command id into the action, and the query and change
 * methods then act on that action itself. A CMenu holds only a widget pointer, so handles to the
 * same menu see each other's changes.
 */
#include "platform/win/CMenu.h"

#include <QMenu>
#include <QMenuBar>

namespace {

constexpr const char* kIdProperty = "pavo.cmd";

void AddItems(QWidget* menu, const std::vector<MENUDEF>& items);

QAction* AddItem(QWidget* menu, const MENUDEF& def)
{
    if (!def.text) {
        auto* sep = new QAction(menu);
        sep->setSeparator(true);
        menu->addAction(sep);
        return sep;
    }
    const QString text = QString::fromUtf8(def.text);
    // An entry with text but id 0 becomes a drop-down even when it has no items, and an entry with
    // items loses its id.
    if (!def.items.empty() || def.nID == 0) {
        // The parent makes the drop-down, and through it its own items, die with the menu above.
        auto* popup = new QMenu(text, menu);
        AddItems(popup, def.items);
        menu->addAction(popup->menuAction());
        return popup->menuAction();
    }
    auto* action = new QAction(text, menu);
    action->setProperty(kIdProperty, def.nID);
    menu->addAction(action);
    return action;
}

void AddItems(QWidget* menu, const std::vector<MENUDEF>& items)
{
    for (const MENUDEF& def : items)
        AddItem(menu, def);
}

QAction* FindIn(const QWidget* menu, UINT nID)
{
    for (QAction* a : menu->actions()) {
        // Id 0 is refused because separators and drop-downs report it too; otherwise a search for
        // 0 would return the first of them.
        if (CMenu::CommandOf(a) == nID && nID != 0)
            return a;
        // Goes into a drop-down before the next item, so of two items with the same id the first
        // from the top is found.
        if (a->menu())
            if (QAction* found = FindIn(a->menu(), nID))
                return found;
    }
    return nullptr;
}

// The menu whose own list holds the item, searched down from a menu.
QWidget* HolderOf(QWidget* menu, const QAction* item)
{
    if (menu->actions().contains(const_cast<QAction*>(item)))
        return menu;
    for (QAction* a : menu->actions())
        if (a->menu())
            if (QWidget* found = HolderOf(a->menu(), item))
                return found;
    return nullptr;
}

UINT StateOf(const QAction* a)
{
    // The flags add up: a greyed, checked command gives 0x0001 | 0x0008 = 0x0009, and a plain
    // enabled one gives 0.
    UINT state = 0;
    if (!a->isEnabled())
        state |= MF_GRAYED;
    if (a->isChecked())
        state |= MF_CHECKED;
    if (a->isSeparator())
        state |= MF_SEPARATOR;
    if (a->menu())
        state |= MF_POPUP;
    return state;
}

} // namespace

CMenu CMenu::Build(const std::vector<MENUDEF>& table)
{
    auto* bar = new QMenuBar;
    AddItems(bar, table);
    return CMenu(bar);
}

void CMenu::DestroyMenu()
{
    // Copies of this handle keep the old pointer and must not be used afterwards.
    delete m_menu;
    m_menu = nullptr;
}

UINT CMenu::CommandOf(const QAction* action)
{
    return action ? action->property(kIdProperty).toUInt() : 0;
}

int CMenu::GetMenuItemCount() const { return m_menu ? int(m_menu->actions().size()) : -1; }

UINT CMenu::GetMenuItemID(int nPos) const
{
    // A negative position is caught by ItemAt: -1 becomes 4294967295, which is not below the item
    // count.
    QAction* a = ItemAt(UINT(nPos), MF_BYPOSITION);
    if (!a)
        return 0;
    return a->menu() ? UINT(-1) : CommandOf(a);
}

CMenu CMenu::GetSubMenu(int nPos) const
{
    QAction* a = ItemAt(UINT(nPos), MF_BYPOSITION);
    return CMenu(a ? a->menu() : nullptr);
}

QAction* CMenu::FindCommand(UINT nID) const { return m_menu ? FindIn(m_menu, nID) : nullptr; }

QAction* CMenu::ItemAt(UINT nPosition, UINT nFlags) const
{
    if (!m_menu)
        return nullptr;
    if (!(nFlags & MF_BYPOSITION))
        return FindCommand(nPosition);
    const QList<QAction*> items = m_menu->actions();
    return nPosition < UINT(items.size()) ? items[qsizetype(nPosition)] : nullptr;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const QAction* a = ItemAt(nID, nFlags);
    // The -1 has every bit set, so compare with it before testing single flags.
    return a ? StateOf(a) : UINT(-1);
}

int CMenu::GetMenuString(UINT nID, CString& rString, UINT nFlags) const
{
    const QAction* a = ItemAt(nID, nFlags);
    rString = a ? CString::FromQString(a->text()) : CString();
    return rString.GetLength();
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    QAction* a = ItemAt(nPosition, nFlags);
    if (!a)
        return FALSE;
    // By command the item may lie in a drop-down: take it from every menu.
    for (QObject* o : a->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->removeAction(a);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    // Fetched before the removal, because afterwards the same position would name the next item.
    QAction* a = ItemAt(nPosition, nFlags);
    if (!RemoveMenu(nPosition, nFlags))
        return FALSE;
    // Later: the menu may be running one of its own commands.
    if (QMenu* popup = a->menu())
        popup->deleteLater();
    else
        a->deleteLater();
    return TRUE;
}

QAction* CMenu::MakeItem(UINT nFlags, UINT nID, LPCTSTR text)
{
    if (nFlags & MF_SEPARATOR) {
        auto* sep = new QAction(m_menu);
        sep->setSeparator(true);
        return sep;
    }
    auto* action = new QAction(CString(text).ToQString(), m_menu);
    action->setProperty(kIdProperty, nID);
    action->setEnabled(!(nFlags & MF_GRAYED));
    if (nFlags & MF_CHECKED) {
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_menu)
        return FALSE;
    m_menu->addAction(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    if (!m_menu)
        return FALSE;
    // By position, a place past the end gives null, and insertAction then appends: position 9 in a
    // menu of 3 items adds a fourth.
    QAction* before = ItemAt(nPosition, nFlags & MF_BYPOSITION);
    if (!before && !(nFlags & MF_BYPOSITION))
        return FALSE;
    // By command the item may lie in a drop-down: the new one goes there.
    QWidget* target = before ? HolderOf(m_menu, before) : m_menu;
    if (!target)
        target = m_menu;
    QAction* item = MakeItem(nFlags & ~MF_BYPOSITION, nIDNewItem, lpszNewItem);
    // MakeItem made this menu the parent; the item must instead belong to the menu that shows it,
    // and be destroyed with it.
    item->setParent(target);
    target->insertAction(before, item);
    return TRUE;
}

UINT CMenu::EnableMenuItem(UINT nID, UINT nEnable)
{
    QAction* a = ItemAt(nID, nEnable & MF_BYPOSITION);
    if (!a)
        return UINT(-1);
    const UINT previous = a->isEnabled() ? MF_ENABLED : MF_GRAYED;
    a->setEnabled(!(nEnable & MF_GRAYED));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nID, UINT nCheck)
{
    QAction* a = ItemAt(nID, nCheck & MF_BYPOSITION);
    if (!a)
        return UINT(-1);
    const UINT previous = a->isChecked() ? MF_CHECKED : 0;
    a->setCheckable(true);
    a->setChecked(nCheck & MF_CHECKED);
    return previous;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCTSTR lpszNewItem)
{
    QAction* a = ItemAt(nPosition, nFlags & MF_BYPOSITION);
    if (!a || a->menu())
        return FALSE;
    a->setSeparator(nFlags & MF_SEPARATOR);
    // Id 0 keeps a separator out of command searches.
    a->setProperty(kIdProperty, (nFlags & MF_SEPARATOR) ? 0u : nIDNewItem);
    a->setText((nFlags & MF_SEPARATOR) ? QString() : CString(lpszNewItem).ToQString());
    return TRUE;
}
