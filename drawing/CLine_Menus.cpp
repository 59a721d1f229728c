// The context menus of lines, shapes and parametric stars, the line's
// context bar and its HTML area.
#include "drawing/CLine.h"

#include "document/CUserServices.h"
#include "document/CAppState.h"
#include "drawing/CEtoile.h"
#include "drawing/ObjectCommands.h"
#include "platform/win/ZqMenu.h"

#include <vector>

namespace {

// Assembles the context menus of lines and stars from a loaded menu plus items that depend on the
// fill, the number of points and the HTML mail setting, then hands them to TrackObjectMenu. It
// also opens the line's context bar and writes a closed line's corners as HTML area coordinates.
BOOL HtmlSettingOn()
{
    return AppState().IsHtmlMail();
}

} // namespace

void CLine::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_COMPLEX))
        return;
    // ID_UNGROUP serves as the place marker for the insertions, so it can be deleted only after
    // the last of them.
    if (IsClosed() && m_settings.m_fillKind == kFillSolid)
        menu.InsertItemBefore(ID_UNGROUP, ID_LIGHTEN_FILL, ObjectMenuText(IDS_LIGHTEN_FILL));
    if (GetPointCount() == 2) {
        menu.InsertItemBefore(ID_UNGROUP, ID_PERPENDICULAR_BISECTOR, ObjectMenuText(IDS_PERPENDICULAR_BISECTOR));
        menu.InsertItemBefore(ID_UNGROUP, ID_ASSOCIATED_CIRCLE, ObjectMenuText(IDS_ASSOCIATED_CIRCLE));
    } else if (GetPointCount() == 3) {
        menu.InsertItemBefore(ID_UNGROUP, ID_TRIANGLE_ELEMENTS, ObjectMenuText(IDS_TRIANGLE_ELEMENTS));
    }
    if (HtmlSettingOn()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    menu.DeleteItem(ID_UNGROUP);
    // Runs last, once the additions and the deletion have settled which separators are left over.
    menu.RemoveExtraSeparators();
    TrackObjectMenu(menu, {100, 564, 620, 635, 725, 555}, pWnd, point);
}

void CLine::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Graphics); // the drawing bar (690)
}

void CEtoile::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_ETOILE))
        return;
    // Unlike the line's menu, this one does not ask whether the outline is closed, and its marker
    // item stays in the menu.
    if (m_settings.m_fillKind == kFillSolid)
        menu.InsertItemBefore(ID_STAR_PROPERTIES, ID_LIGHTEN_FILL, ObjectMenuText(IDS_LIGHTEN_FILL));
    if (HtmlSettingOn()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    TrackObjectMenu(menu, {100, 564, 635, 725, 555}, pWnd, point);
}

void CLine::GetHtmlAreaCoords(CString* pCoords, double scale)
{
    if (!IsClosed()) {
        CComplexDraw::GetHtmlAreaCoords(pCoords, scale);
        return;
    }
    // Corners are appended as one comma-separated list, so text already in pCoords stays in front.
    for (int i = 0; i < m_nPoints && i < int(m_points.size()); ++i) {
        // Measured from the left edge of m_rect and rounded by adding 0.5 before the cut to int:
        // 2060 units at scale 0.01 give 21.1, written as 21.
        const double x = (double(m_points[size_t(i)].x) - m_rect.left) * scale + 0.5;
        const double y = (double(m_points[size_t(i)].y) - m_rect.top) * scale + 0.5;
        pCoords->AppendFormat(i == 0 ? "%d,%d" : ",%d,%d", int(x), int(y));
    }
}
