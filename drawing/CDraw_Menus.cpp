// The base object's context menu and its part of the frame's menus and bars,
// with the helpers every page-object class uses for them.
#include "drawing/CDraw.h"

#include "document/CUserServices.h"
#include "document/CAppState.h"
#include "drawing/ObjectCommands.h"
#include "platform/win/CWnd.h"
#include "platform/win/ZqMenu.h"

// Shows an object's context menu and updates its entries in the frame. OnContextMenu loads the
// menu, deletes what the object cannot do and hands it to TrackObjectMenu, which turns the point
// from window into screen coordinates when a window is given. UpdateUI and UpdateStyleBar reach
// the frame through Frame and do nothing without one.
void CDraw::TrackObjectMenu(ZqMenu& menu, std::initializer_list<UINT> toolBars, CWnd* pWnd, CPoint point)
{
    menu.SetToolBars(toolBars.begin(), int(toolBars.size()));
    if (pWnd)
        pWnd->ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}

// With bAfterNewline, "Wrap text\nWrap" gives "Wrap"; a string without a newline comes back whole.
CString CDraw::ObjectMenuText(UINT nID, BOOL bAfterNewline)
{
    CString text;
    text.LoadString(nID);
    const int newline = bAfterNewline ? text.Find('\n') : -1;
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

CUserServices* CDraw::Frame() { return &UserServices(); }

void CDraw::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_DRAW))
        return;
    if (!CanWrapText())
        menu.DeleteItem(ID_TEXT_WRAP);
    if (!CanReshape())
        menu.DeleteItem(ID_RESHAPE);
    TrackObjectMenu(menu, {100, 564, 620, 635, 725}, pWnd, point);
}

void CDraw::UpdateUI(BOOL bShow)
{
    if (CUserServices* pFrame = Frame(); pFrame && CanWrapText())
        pFrame->UpdateObjectMenu(bShow, 2, {-1, int(ID_TEXT_WRAP)});
}

void CDraw::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Object);
}
