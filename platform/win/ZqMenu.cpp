/*
 * Builds a pop-up from a menu resource, lets the caller edit it, gives its items tool-bar icons
 * and shows it at a screen point. LoadMenu comes first, since the pop-up pointer it sets is what
 * the other calls work on. SetToolBars belongs after the edits, because icons are applied once, to
 * the items present at that moment. Tracking either asks the hook, which leaves the menu here, or
 * gives the menu away, after which LoadMenu is needed again. Both ways end in SendCommand.
 */
#include "platform/win/ZqMenu.h"

#include "platform/win/CToolBar.h"
#include "platform/win/CWnd.h"
#include "platform/win/WinTypes.h"

#include <QMenu>

#include <algorithm>

namespace {

// One hook shared by all menus, built on first use; an empty one means menus are really shown.
ZqMenu::TrackHook& Hook()
{
    static ZqMenu::TrackHook hook;
    return hook;
}

// The menu whose own list holds the item.
QWidget* MenuOf(QAction* item)
{
    for (QObject* o : item->associatedObjects())
        if (auto* w = qobject_cast<QMenu*>(o))
            return w;
    return nullptr;
}

// Depth-first: a sub-menu's title is listed at its own depth, then its items at depth + 1, before
// the title's next neighbour.
void Collect(const QMenu* menu, int depth, std::vector<ZqMenu::Item>& out)
{
    for (QAction* a : menu->actions()) {
        ZqMenu::Item item;
        item.depth = depth;
        item.separator = a->isSeparator();
        item.subMenu = a->menu() != nullptr;
        item.nID = item.subMenu ? 0 : CMenu::CommandOf(a);
        item.text = a->text().toStdString();
        item.checked = a->isChecked();
        item.hasIcon = !a->icon().isNull();
        out.push_back(item);
        if (item.subMenu)
            Collect(a->menu(), depth + 1, out);
    }
}

void SendCommand(CWnd* pOwner, UINT nID)
{
    // Id 0 means nothing was chosen, so no message goes out.
    if (pOwner && nID)
        pOwner->SendMessage(WM_COMMAND, nID, 0);
}

} // namespace

ZqMenu::~ZqMenu() { m_resource.DestroyMenu(); }

void ZqMenu::SetTrackHook(TrackHook hook) { Hook() = std::move(hook); }

CMenu ZqMenu::GetPopup() const { return CMenu(m_popup); }

BOOL ZqMenu::LoadMenu(UINT nIDResource, int nPos)
{
    m_resource.DestroyMenu();
    m_resource = CMenu::LoadMenu(nIDResource);
    m_popup = qobject_cast<QMenu*>(m_resource.GetSubMenu(nPos).GetSafeHmenu());
    return m_popup != nullptr;
}

BOOL ZqMenu::DeleteItem(UINT nID) { return GetPopup().DeleteMenu(nID, MF_BYCOMMAND); }

BOOL ZqMenu::DeleteItemAt(int nPos) { return GetPopup().DeleteMenu(UINT(nPos), MF_BYPOSITION); }

BOOL ZqMenu::InsertItemBefore(UINT nBefore, UINT nID, const CString& text)
{
    return GetPopup().InsertMenu(nBefore, MF_BYCOMMAND | MF_STRING, nID, text);
}

void ZqMenu::AppendItem(UINT nID, const CString& text) { GetPopup().AppendMenu(MF_STRING, nID, text); }

void ZqMenu::AppendSeparator() { GetPopup().AppendMenu(MF_SEPARATOR); }

BOOL ZqMenu::RemoveSubMenuOf(UINT nID)
{
    QAction* item = GetPopup().FindCommand(nID);
    auto* sub = item ? qobject_cast<QMenu*>(MenuOf(item)) : nullptr;
    // A command lying directly in the pop-up is in no sub-menu; without this check the whole
    // pop-up would be deleted.
    if (!sub || sub == m_popup)
        return FALSE;
    // associatedObjects returns a copy, so removing the action does not disturb the loop. The
    // title disappears at once, the sub-menu itself later from the event loop.
    for (QObject* o : sub->menuAction()->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o))
            w->removeAction(sub->menuAction());
    sub->deleteLater();
    return TRUE;
}

BOOL ZqMenu::InsertSubMenuBefore(UINT nBefore, UINT nIDResource, UINT nInIt)
{
    QAction* before = GetPopup().FindCommand(nBefore);
    QWidget* target = before ? MenuOf(before) : nullptr;
    CMenu source = CMenu::LoadMenu(nIDResource);
    QAction* item = source.FindCommand(nInIt);
    auto* sub = item ? qobject_cast<QMenu*>(MenuOf(item)) : nullptr;
    // Worked out before anything changes: both commands must be found, and the second must lie in
    // a sub-menu, not directly in the loaded menu, which is destroyed below.
    const bool moved = target && sub && sub != source.GetSafeHmenu();
    if (moved) {
        for (QObject* o : sub->menuAction()->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o))
                w->removeAction(sub->menuAction());
        // Its own flags kept: a plain setParent would make the pop-up a child widget.
        sub->setParent(target, sub->windowFlags());
        // By now the sub-menu has left the source and belongs to the target, so destroying the
        // source does not take it along.
        target->insertAction(before, sub->menuAction());
    }
    source.DestroyMenu();
    return moved;
}

BOOL ZqMenu::InsertSeparatorBefore(UINT nBefore)
{
    return GetPopup().InsertMenu(nBefore, MF_BYCOMMAND | MF_SEPARATOR);
}

void ZqMenu::RemoveExtraSeparators()
{
    if (!m_popup)
        return;
    QList<QAction*> items = m_popup->actions();
    // Keeps the copied list in step with the menu, so the indexes stay valid; the entry leaves the
    // list last because it is still needed for the deletion.
    const auto drop = [&](qsizetype i) {
        m_popup->removeAction(items[i]);
        items[i]->deleteLater();
        items.removeAt(i);
    };
    // From the end: a trailing separator goes, then of two in a row the
    // first (never the menu's first item); the kept one is looked at again.
    for (qsizetype i = items.size() - 1; i >= 1; --i) {
        if (!items[i]->isSeparator())
            continue;
        if (i == items.size() - 1)
            drop(i);
        else if (items[i - 1]->isSeparator())
            drop(i - 1 == 0 ? i : i - 1);
    }
}

void ZqMenu::SetToolBars(const UINT* pIDs, int nCount)
{
    // A negative count is taken as an empty list.
    m_toolBars.assign(pIDs, pIDs + std::max(nCount, 0));
    ApplyIcons();
}

void ZqMenu::ApplyIcons()
{
    if (!m_popup)
        return;
    // Sub-menus are put on a stack rather than recursed into; their titles get no icon.
    std::vector<QMenu*> menus{m_popup};
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                menus.push_back(a->menu());
                continue;
            }
            const UINT id = CMenu::CommandOf(a);
            for (UINT bar : m_toolBars) {
                const TOOLBARDEF* def = id ? CToolBar::FindResource(bar) : nullptr;
                if (!def || std::find(def->buttons.begin(), def->buttons.end(), id) == def->buttons.end())
                    continue;
                const QIcon icon = CToolBar::ButtonIcon(bar, id);
                if (!icon.isNull()) {
                    a->setIcon(icon);
                    // The first bar with a usable image wins; a bar that lists the command without
                    // one lets the search go on.
                    break;
                }
            }
        }
    }
}

std::vector<ZqMenu::Item> ZqMenu::Items() const
{
    std::vector<Item> out;
    if (m_popup)
        Collect(m_popup, 0, out);
    return out;
}

BOOL ZqMenu::TrackPopupMenu(UINT, int x, int y, CWnd* pOwner)
{
    if (!m_popup)
        return FALSE;
    if (Hook()) {
        // The answer is TRUE even when the hook chooses nothing.
        SendCommand(pOwner, Hook()(*this, CPoint(x, y)));
        return TRUE;
    }
    // The screen keeps the menu while it is up and deletes it when it closes.
    QMenu* shown = m_popup;
    // Detached from the loaded resource, so that this object's destructor does not delete a menu
    // still on screen.
    shown->setParent(nullptr, shown->windowFlags());
    m_popup = nullptr;
    shown->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to the owner's window, so a closed owner receives nothing.
    QObject* context = pOwner && pOwner->GetSafeHwnd() ? static_cast<QObject*>(pOwner->GetSafeHwnd()) : shown;
    QObject::connect(shown, &QMenu::triggered, context, [pOwner](QAction* item) {
        SendCommand(pOwner, CMenu::CommandOf(item));
    });
    // popup returns at once, so the command arrives later through the connection above.
    shown->popup(QPoint(x, y));
    return TRUE;
}
