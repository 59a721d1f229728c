// The text modes' menu at a right-button release: a text frame's (311) without the items that do not apply to it,
// or graphic text's (724).
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "view/ContentLocator.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "tables/CCell.h"
#include "document/CAppState.h"
#include "view/tools/CTextTool.h"

ToolReply CTextTool::OnRightButtonUp(UINT, CPoint point)
{
    CTavixView& view = View();
    CTmpGroup* group = view.CurrentSelection();
    if (!group || group->GetChildCount() == 0)
        return ToolReply::Taken;
    // Several frames are text frames too: they get the whole text menu.
    bool frames = true;
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && frames;)
        frames = AsTextFrame(group->GetNextChild(&pos)) != nullptr;
    ZqMenu menu;
    if (!menu.LoadMenu(frames ? IDR_MENU_TEXT : IDR_MENU_GRAPHIC_TEXT))
        return ToolReply::Taken;
    if (CTextRect* frame = AsTextFrame(view.GetSingleSelection())) {
        const CTavixDoc* doc = Doc();
        CViewServices* app = ViewServices();
        if (!doc || !doc->HasMergeLink())
            menu.DeleteItem(ID_INSERT_MERGE_FIELD);
        if (!AppState().IsHtmlMail() || !frame->HasSelection())
            menu.DeleteItem(ID_HYPERLINK);
        if (frame->IsCell()) {
            for (UINT id : {ID_INSERT_BLOCK_BREAK, ID_INSERT_COUNTER, ID_INSERT_PAGE_NUMBER, ID_FIT_FRAME_TO_TEXT})
                menu.DeleteItem(id);
            // The first cell has no cells before it to compute from.
            int row = -1, column = -1;
            auto* cell = dynamic_cast<CCell*>(frame);
            if (cell)
                cell->GetRowCol(row, column);
            if (row == 0 && column == 0)
                menu.DeleteItem(ID_CELL_OPERATIONS);
            // Rows and columns are added and removed from the cell being typed in too, as from the
            // selected cell's menu (not where the data decide them).
            CTableau* table = cell ? cell->GetTable() : nullptr;
            if (table && !table->StructureFollowsData()) {
                menu.InsertSubMenuBefore(ID_FIT_TEXT_TO_FRAME, IDR_MENU_CELL, ID_INSERT_ROW_BEFORE);
                menu.InsertSubMenuBefore(ID_FIT_TEXT_TO_FRAME, IDR_MENU_CELL, ID_DELETE_ROW);
                menu.InsertSeparatorBefore(ID_FIT_TEXT_TO_FRAME);
            }
        } else {
            menu.DeleteItem(ID_INSERT_SUM);
            menu.DeleteItem(ID_CELL_OPERATIONS);
        }
        if (view.m_curTextAttrs.listKind != 1 && view.m_curTextAttrs.listKind != 2)
            menu.DeleteItem(ID_TEXT_BULLETS_DIALOG);
        if (!app || !app->Content().m_advancedMode)
            menu.DeleteItem(ID_TYPE_TEXT_HERE);
        else if (frame->GetBlock() && frame->GetBlock()->IsAllSelected())
            menu.GetPopup().CheckMenuItem(ID_TYPE_TEXT_HERE, MF_BYCOMMAND | MF_CHECKED);
    }
    // The two switches show their state.
    if (CViewServices* app = ViewServices()) {
        if (app->Defaults().m_showSpecialChar)
            menu.GetPopup().CheckMenuItem(ID_SHOW_SPECIAL_CHARS, MF_BYCOMMAND | MF_CHECKED);
        if (app->Defaults().m_displayBB)
            menu.GetPopup().CheckMenuItem(ID_DISPLAY_BB, MF_BYCOMMAND | MF_CHECKED);
    }
    const UINT bars[] = {100, 620};
    menu.SetToolBars(bars, 2);
    CPoint screen = point;
    if (view.m_hWnd)
        view.ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return ToolReply::Taken;
}
