// The composite's context menu and its part of the frame's menus and bars.
#include "drawing/CComplexDraw.h"

#include "document/CUserServices.h"
#include "drawing/ObjectCommands.h"
#include "platform/win/ZqMenu.h"

// Takes one of two menu resources and trims it to what this composite can do. A masked picture's
// menu is shown as loaded; the other loses or gains items by kind of content. If the resource
// fails to load, no menu appears.
void CComplexDraw::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    const bool masked = m_nComplexType == kComplexMaskedPicture || m_nComplexType == kComplexMaskedPictureInverted;
    if (!menu.LoadMenu(masked ? IDR_MENU_MASK : IDR_MENU_COMPLEX))
        return;
    if (!masked) {
        if (HasSeveralChildren()) {
            if (m_nComplexType == kComplexYearCalendar) {
                // Both new items use ID_TEXT_WRAP as their anchor, so they must go in before that
                // item is deleted below.
                menu.InsertItemBefore(ID_TEXT_WRAP, ID_CHANGE_DATE, ObjectMenuText(IDS_CHANGE_DATE));
                menu.InsertItemBefore(ID_TEXT_WRAP, ID_TABLE_STYLE, ObjectMenuText(IDS_TABLE_STYLE));
                menu.DeleteItem(ID_COPY_FORMAT);
                menu.DeleteItem(ID_TEXT_WRAP);
                menu.DeleteItem(ID_SHADOW_EXTRUSION);
                menu.RemoveSubMenuOf(ID_ROTATE);
            } else if (ContainsPicture()) {
                menu.InsertItemBefore(ID_UNGROUP, ID_CHANGE_PICTURE, ObjectMenuText(IDS_CHANGE_PICTURE));
            }
        } else {
            // The order matters: position 4 is counted in the menu as it stands once ID_UNGROUP is
            // gone.
            menu.DeleteItem(ID_UNGROUP);
            menu.DeleteItemAt(4); // one of the separators around it
        }
        if (!CanReshape())
            menu.DeleteItem(ID_RESHAPE);
        // Runs after the deletions, since they can leave separators next to each other.
        menu.RemoveExtraSeparators();
    }
    TrackObjectMenu(menu, {100, 564, 620, 635, 725, 555, 691}, pWnd, point);
}

void CComplexDraw::UpdateUI(BOOL bShow)
{
    CUserServices* pFrame = Frame();
    if (!pFrame)
        return;
    if (!bShow) {
        pFrame->UpdateObjectMenu(FALSE, 2, {});
        return;
    }
    const int wrap = int(ID_TEXT_WRAP), ungroup = int(ID_UNGROUP);
    // The picture may be fitted to a mask over it that is smaller both ways
    // (of several children of a kind the last one counts).
    const auto maskFits = [this] {
        // With no picture or no shape among the children, that rectangle stays empty,
        // IntersectRect returns 0 and the answer is no.
        CRect picture, shape;
        for (POSITION pos = m_records.GetHeadPosition(); pos;) {
            const ChildRecord& rec = m_records.GetNext(pos);
            if (!rec.pChild)
                continue;
            CRect r;
            rec.pChild->GetRect(&r);
            // The child's rectangle is in its own frame; adding its offset lets picture and mask
            // be compared.
            r.OffsetRect(rec.current);
            (rec.pChild->IsPicture() ? picture : shape) = r;
        }
        // A picture 100 by 80 with an overlapping mask 40 by 40 passes; a mask 100 wide fails,
        // because the width must be strictly smaller.
        CRect common;
        return common.IntersectRect(picture, shape) && shape.Width() < picture.Width() &&
               shape.Height() < picture.Height();
    };
    if (m_nChildCount == 0 || m_nComplexType == kComplexDecoratedShape) {
        if (CanWrapText())
            pFrame->UpdateObjectMenu(TRUE, 2, {-1, wrap});
    } else if (m_nComplexType == kComplexMaskedPicture && maskFits()) {
        // Must be tested before the general mask branch, which would also accept this type but
        // offers no ID_FIT_TO_MASK.
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_INVERT_MASK), int(ID_MOVE_MASK), int(ID_FIT_TO_MASK), wrap, -1,
                                           ungroup});
    } else if (m_nComplexType == kComplexMaskedPicture || m_nComplexType == kComplexMaskedPictureInverted) {
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_INVERT_MASK), int(ID_MOVE_MASK), wrap, -1, ungroup});
    } else if (CanWrapText()) {
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, wrap, -1, ungroup});
    } else {
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, ungroup});
    }
}

// The first matching test wins, so cells are asked for before text and tables, and
// ContextBar::Object is left for whatever matched nothing.
void CComplexDraw::UpdateStyleBar()
{
    CUserServices* pFrame = Frame();
    if (!pFrame)
        return;
    if (m_nChildCount == 0) {
        pFrame->ShowContextBar(ContextBar::Insert);
    } else if (m_nChildCount == 1) {
        // A single child chooses the bar itself, as if it stood alone.
        POSITION pos = nullptr;
        GetFirstChildPosition(&pos);
        GetNextChild(&pos)->UpdateStyleBar();
    } else if (AreAllCells()) {
        pFrame->ShowContextBar(ContextBar::Cell);
    } else if (ContainsText(1) || AreAllTables()) {
        pFrame->ShowContextBar(ContextBar::Text); // the text-and-list bar (735)
    } else if (ContainsText(2)) {
        pFrame->ShowContextBar(ContextBar::GraphicText);
    } else {
        pFrame->ShowContextBar(ContextBar::Object);
    }
}
