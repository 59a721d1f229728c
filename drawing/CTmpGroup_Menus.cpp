// The selection's context menu (the cell menu when only table cells are
// selected) and the items it puts into the frame's Edition menu.
#include "drawing/CTmpGroup.h"

#include "document/CUserServices.h"
#include "document/CAppState.h"
#include "document/CTavixDoc.h"
#include "drawing/CEllipse.h"
#include "drawing/ObjectCommands.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/ZqMenu.h"
#include "tables/CTableau.h"

#include <cstdlib>
#include <vector>

namespace {

// The bound is exclusive: ClassifyForMenu takes a box of 500000 by 509999 as a circle, but not one
// of 500000 by 510000.
constexpr int kCircleTolerance = 10000; // 0.1 mm

BOOL IsClosedShape(CDraw* p)
{
    CComplexDraw* c = CComplexDraw::AsComplex(p);
    return c && c->IsClosed();
}

// Graphic text of one line, without a deformation: the placements on a
// curve or in a shape drop a text of several lines.
bool IsFreeGraphicText(CDraw* p)
{
    if (p->FindDeformation())
        return false;
    return !p->IsKindOf(RUNTIME_CLASS(CTTBlock)) || static_cast<CTTBlock*>(p)->m_nLastLine == 0;
}

bool IsMergePicture(CDraw* p)
{
    const CString& name = p->GetInternalName();
    // The empty test has to come first, since name[0] is read next. The cast compares the
    // character as an unsigned byte.
    if (name.IsEmpty() || BYTE(name[0]) != kFieldMark)
        return false;
    CTavixDoc* pDoc = AppState().GetActiveDocument();
    return pDoc && pDoc->HasMergeLink();
}

// What a member of a two-object selection can take part in.
struct Role {
    // The flags are not exclusive: a circle is also a mask and geometric, and graphic text can be
    // both mask and freeText.
    bool circle = false, mask = false, geometric = false, curve = false, twoPointLine = false;
    bool picture = false, mergePicture = false, freeText = false;
};

// The first match decides, so the order of the tests matters: later branches rely on earlier ones
// having taken their objects. An ellipse that fails the circle test goes on down the chain.
Role ClassifyForMenu(CDraw* p)
{
    Role r;
    CComplexDraw* c = CComplexDraw::AsComplex(p);
    const bool closed = c && c->IsClosed();
    CRect b;
    if (p->GetTextKind() != 0 && !p->IsTextRect()) {
        r.mask = true;
        r.freeText = IsFreeGraphicText(p);
    } else if (p->IsEllipse() && p->GetBoundRect(&b, 0) &&
               std::abs(b.Width() - b.Height()) < kCircleTolerance) {
        r.circle = r.mask = r.geometric = true;
    } else if (((p->IsLine() || p->IsFigure()) && closed) || p->IsTTChar()) {
        r.mask = r.curve = true;
        r.geometric = !p->IsTTChar();
    } else if (p->IsBezier() || (p->IsFigure() && c && c->GetOutlinePartCount() == 1)) {
        r.curve = r.geometric = true;
        // Closed figures were taken by an earlier branch, so a figure that gets here is open and
        // only a Bezier can become a mask.
        r.mask = closed;
    } else if (p->IsLine() && c && c->GetPointCount() == 2) {
        r.twoPointLine = r.geometric = true;
    } else if (p->IsLine() || p->IsFigure()) {
        r.geometric = true;
    } else if (p->IsPicture()) {
        r.picture = true;
        r.mergePicture = IsMergePicture(p);
    } else if (c && !p->IsTextRect()) {
        // A container can mask when each child is a closed line or figure, a character or graphic
        // text. One without children cannot, and the loop stops at the first child that fails.
        bool all = c->GetChildCount() > 0;
        POSITION pos = nullptr;
        for (c->GetFirstChildPosition(&pos); pos && all;) {
            CDraw* k = c->GetNextChild(&pos);
            all = IsClosedShape(k) && (k->IsLine() || k->IsFigure());
            all = all || k->IsTTChar() || (k->GetTextKind() != 0 && !k->IsTextRect());
        }
        r.mask = all;
    }
    return r;
}

} // namespace

void CTmpGroup::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (AreAllCells()) {
        if (!menu.LoadMenu(IDR_MENU_CELLS))
            return;
        AdaptCellMenu(menu);
        TrackObjectMenu(menu, {100, 620, 635, 641, 742}, pWnd, point);
        return;
    }
    if (!menu.LoadMenu(IDR_MENU_SELECTION))
        return;
    if (AreAllTables())
        menu.InsertItemBefore(ID_GROUP, ID_TABLE_STYLE, ObjectMenuText(IDS_TABLE_STYLE));
    // Text inside takes precedence: a text frame with a closed wrap shape is also a pair, but
    // AdaptPairMenu is then not called.
    if (!OfferTextInside(menu) && m_nChildCount == 2)
        AdaptPairMenu(menu);
    TrackObjectMenu(menu, {100}, pWnd, point);
}

void CTmpGroup::AdaptCellMenu(ZqMenu& menu)
{
    // The table is found through the parent of the first record alone; the other cells are not
    // checked against it.
    CDraw* pFirst = m_records.IsEmpty() ? nullptr : m_records.GetHead().pChild;
    CDraw* pParent = pFirst ? pFirst->GetParent() : nullptr;
    CTableau* pTable = pParent && pParent->IsKindOf(RUNTIME_CLASS(CTableau)) ? static_cast<CTableau*>(pParent)
                                                                              : nullptr;
    if (!pTable || pTable->StructureFollowsData()) {
        for (UINT id : {ID_INSERT_ROW_BEFORE, ID_INSERT_ROW_AFTER, ID_SPLIT_ROW, ID_DELETE_ROW,
                        ID_INSERT_COLUMN_BEFORE, ID_INSERT_COLUMN_AFTER, ID_SPLIT_COLUMN, ID_DELETE_COLUMN,
                        ID_MERGE_CELLS, ID_CELL_OPERATIONS})
            menu.DeleteItem(id);
        menu.RemoveSubMenuOf(ID_SORT_AZ);
        return;
    }
    const int rows = pTable->GetRowSelectionKind(), columns = pTable->GetColumnSelectionKind();
    // A column selection of kind 2 counts as touching each row without asking the table, and row
    // kind 2 does the same for columns. Each flag matters only where the matching kind is 0.
    const BOOL allRows = columns == 2 || pTable->AllRowsHaveSelection();
    const BOOL allColumns = rows == 2 || pTable->AllColumnsHaveSelection();
    bool operations = false;
    // With row kind 0 the insert and split commands go. Deleting stays, with the same command id
    // under another text, unless the selection reaches all rows, as that would leave none.
    if (rows == 0) {
        for (UINT id : {ID_INSERT_ROW_BEFORE, ID_INSERT_ROW_AFTER, ID_SPLIT_ROW})
            menu.DeleteItem(id);
        if (allRows)
            menu.DeleteItem(ID_DELETE_ROW);
        else
            menu.GetPopup().ModifyMenu(ID_DELETE_ROW, MF_BYCOMMAND, ID_DELETE_ROW, ObjectMenuText(IDS_DELETE_ROWS));
    } else {
        // Cell operations need the first selected cell outside row 0 here, or outside column 0 in
        // the column test. A first cell at row 3, column 0 keeps them if the row kind is not 0.
        operations = pTable->GetCellRow(pFirst) != 0;
    }
    if (columns == 0) {
        for (UINT id : {ID_INSERT_COLUMN_BEFORE, ID_INSERT_COLUMN_AFTER, ID_SPLIT_COLUMN})
            menu.DeleteItem(id);
        if (allColumns)
            menu.DeleteItem(ID_DELETE_COLUMN);
        else
            menu.GetPopup().ModifyMenu(ID_DELETE_COLUMN, MF_BYCOMMAND, ID_DELETE_COLUMN,
                                       ObjectMenuText(IDS_DELETE_COLUMNS));
        menu.RemoveSubMenuOf(ID_SORT_AZ);
    } else {
        operations = operations || pTable->GetCellColumn(pFirst) != 0;
    }
    if (!operations)
        menu.DeleteItem(ID_CELL_OPERATIONS);
    if (!pTable->CanMergeSelection())
        menu.DeleteItem(ID_MERGE_CELLS);
}

// One text frame among closed wrap shapes: the text goes inside.
BOOL CTmpGroup::OfferTextInside(ZqMenu& menu)
{
    if (m_nChildCount < 2)
        return FALSE;
    // rest starts at the full count and drops by one for each closed wrap shape. It reaches 1 only
    // when a single member is not such a shape, and frames == 1 says that this member is the text
    // frame. Two shapes and a frame go 3, 2, 1 and match; a frame, a closed shape and an open line
    // stop at 2.
    int rest = m_nChildCount, frames = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (!p)
            continue;
        if (p->IsTextRect())
            ++frames;
        else if (p->CanWrapText() && (!p->IsLine() || IsClosedShape(p)))
            --rest;
        if (rest == 1 && frames == 1) {
            menu.InsertItemBefore(ID_GROUP, ID_TEXT_INSIDE, ObjectMenuText(ID_TEXT_INSIDE));
            return TRUE;
        }
    }
    return FALSE;
}

void CTmpGroup::AdaptPairMenu(ZqMenu& menu)
{
    CDraw* p[2] = {};
    CPoint at[2];
    int n = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos && n < 2;) {
        const ChildRecord& rec = m_records.GetNext(pos);
        if (rec.pChild) {
            p[n] = rec.pChild;
            at[n++] = rec.current;
        }
    }
    if (n < 2)
        return;
    const Role a = ClassifyForMenu(p[0]), b = ClassifyForMenu(p[1]);
    // Tries the two roles both ways round, so the order of selection does not matter.
    const auto one = [&](bool Role::*x, bool Role::*y) { return (a.*x && b.*y) || (a.*y && b.*x); };
    const auto add = [&](UINT id, CString text) { menu.InsertItemBefore(ID_GROUP, id, text); };
    // At most one command comes from this chain. Graphic text with a picture falls to the mask
    // command, since such text is a mask too. Two pictures are refused only if both are merge
    // pictures.
    if (one(&Role::circle, &Role::freeText))
        add(ID_TEXT_ON_CIRCLE, ObjectMenuText(ID_TEXT_ON_CIRCLE, TRUE));
    else if (one(&Role::curve, &Role::freeText))
        add(ID_TEXT_ON_CURVE, ObjectMenuText(ID_TEXT_ON_CURVE, TRUE));
    else if (one(&Role::mask, &Role::picture) && CanGroup())
        add(ID_MASK_WITH_SHAPE, ObjectMenuText(ID_MASK_WITH_SHAPE, TRUE));
    else if (a.picture && b.picture && !(a.mergePicture && b.mergePicture))
        add(ID_MIX_PICTURES, ObjectMenuText(ID_MIX_PICTURES));
    else if (a.twoPointLine && b.twoPointLine)
        add(ID_BISECTORS, ObjectMenuText(IDS_BISECTORS));
    // From here on both members must be geometric, which excludes texts, characters and pictures.
    // Of the commands above, only the bisectors can be joined by one of those below.
    if (!a.geometric || !b.geometric)
        return;
    CComplexDraw* c[2] = {AsComplex(p[0]), AsComplex(p[1])};
    if (!c[0] || !c[1])
        return;
    // d leads from the first member to the second, so the reverse tests take it negated: with
    // members at (100, 50) and (400, 70), the first tests with (300, 20) and the second with
    // (-300, -20).
    const CSize d = at[1] - at[0];
    const bool inside = c[0]->IsWithin(p[1], d.cx, d.cy) || c[1]->IsWithin(p[0], -d.cx, -d.cy);
    const bool overlap = !inside && (c[0]->Overlaps(p[1], d.cx, d.cy) || c[1]->Overlaps(p[0], -d.cx, -d.cy));
    if (inside)
        add(ID_CUT_INSIDE, ObjectMenuText(IDS_CUT_OUT));
    else if (overlap && a.mask && b.mask)
        add(ID_SHAPE_OPERATIONS, ObjectMenuText(IDS_SHAPE_OPERATIONS));
    else if (overlap)
        add(ID_CUT_OVERLAPPING, ObjectMenuText(IDS_CUT_OUT));
    // A circle strictly within another has no common tangent with it. Two overlapping circles get
    // this command as well as the shape operations.
    if (a.circle && b.circle && !inside)
        add(ID_COMMON_TANGENTS, ObjectMenuText(IDS_COMMON_TANGENTS));
}

void CTmpGroup::UpdateUI(BOOL bShow)
{
    if (m_nChildCount == 0)
        return;
    if (CDraw* pSingle = GetSingleMember()) {
        pSingle->UpdateUI(bShow);
        return;
    }
    CUserServices* pFrame = Frame();
    if (!pFrame)
        return;
    if (!bShow) {
        pFrame->UpdateObjectMenu(FALSE, 2, {});
        return;
    }
    const int group = int(ID_GROUP);
    // Text inside a shape: frames and closed wrap shapes only; a clone met
    // first stops everything.
    int rest = m_nChildCount, frames = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (!p)
            continue;
        if (p->IsTextRect()) {
            ++frames;
        } else if (p->CanWrapText() && (!p->IsLine() || IsClosedShape(p))) {
            --rest;
        } else {
            // A clone here leaves without calling the frame, so the Edition menu keeps what it
            // had. Another kind of member only ends the count.
            if (p->IsClone())
                return;
            break;
        }
    }
    if (rest >= 1 && frames == 1) {
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_TEXT_INSIDE)});
        return;
    }
    if (m_nChildCount > 2) {
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, group});
        return;
    }
    UpdatePairItems(pFrame);
}

void CTmpGroup::UpdatePairItems(CUserServices* pFrame)
{
    // Members are tallied by kind rather than kept as a pair, so their order does not matter. One
    // member can raise two counters: a circle adds to circles and shapes, an undeformed text to
    // plainTexts and shapes.
    int circles = 0, plainTexts = 0, curves = 0, pictures = 0, shapes = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (!p)
            continue;
        CComplexDraw* c = AsComplex(p);
        const bool closed = c && c->IsClosed();
        if (p->GetTextKind() != 0 && !p->IsTextRect()) {
            ++shapes;
            // A deformed text still counts as a shape for masking, but not as a text to place on a
            // curve.
            plainTexts += p->FindDeformation() == nullptr;
        } else if (p->IsEllipse() && static_cast<CEllipse*>(p)->IsCircle()) {
            ++circles, ++shapes;
        } else if ((p->IsLine() && closed) || p->IsTTChar()) {
            ++shapes;
        } else if (p->IsBezier() || (p->IsFigure() && c && c->GetOutlinePartCount() == 1)) {
            ++curves;
            shapes += p->IsFigure();
        } else if (p->IsPicture() || p->IsWmf() || p->IsEmf()) {
            ++pictures;
        } else if (c) {
            // As in ClassifyForMenu, an empty container does not count.
            bool all = c->GetChildCount() > 0;
            POSITION k = nullptr;
            for (c->GetFirstChildPosition(&k); k && all;) {
                CDraw* q = c->GetNextChild(&k);
                all = (q->IsLine() && IsClosedShape(q)) || q->IsTTChar() ||
                      (q->GetTextKind() != 0 && !q->IsTextRect());
            }
            shapes += all;
        }
    }
    const int group = int(ID_GROUP);
    // The first match decides. A circle and an undeformed text give circles 1, plainTexts 1 and
    // shapes 2, hence text on a circle. When nothing matches and CanGroup() is false, the frame is
    // not called.
    if (circles == 1 && plainTexts == 1)
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_TEXT_ON_CIRCLE), -1, group});
    else if (curves == 1 && plainTexts == 1)
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_TEXT_ON_CURVE), -1, group});
    else if (pictures == 2)
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_MIX_PICTURES), -1, group});
    else if (CanGroup() && shapes == 1 && pictures == 1)
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, int(ID_MASK_WITH_SHAPE), -1, group});
    else if (CanGroup())
        pFrame->UpdateObjectMenu(TRUE, 2, {-1, group});
}
