/*
 * Implements one cell of a table: a text frame that also knows its row, its column and the cells
 * merged with it. A merged block has one master, which lists the cells it covers, while each
 * covered cell points back to it and is locked and not painted. The linking methods change both
 * sides together, so the links should be altered only through them. For neighbours, border
 * dragging and parts of its menu the cell turns to its parent table, and it copes with having
 * none. Painting depends on the table's passes: fill and text come in one, borders alone in
 * another.
 */
#include "tables/CCell.h"

#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "tables/CTableau.h"
#include "text/CNewBlock.h"

#include <algorithm>

IMPLEMENT_SERIAL(CCell, CTextRect, VERSIONABLE_SCHEMA | 10)

CCell::CCell() { m_settings.m_fillKind = 0; }

CCell::CCell(int row, int column, CSize size) : m_nRow(row), m_nColumn(column)
{
    m_settings.m_fillKind = 0;
    SetCreationRect(CRect(0, 0, size.cx, size.cy));
}

void CCell::Init(int x, int y, HWND hWnd, const CRect& rc, COLORREF textColor, COLORREF highlight,
                 const LOGFONT& font, int alignment, int language, int hyphenation)
{
    // The rectangle is given to Create and then recorded as the made rectangle, which MoveCornerTo
    // later keeps in step with the cell. The x and y become only the caret's drawing origin and do
    // not move the cell.
    Create(hWnd, rc.left, rc.top, rc.right, rc.bottom, textColor, highlight, font, alignment, GetParent(), language,
           hyphenation);
    SetCreationRect(rc);
    m_caretOrigin = CPoint(x, y);
    // A new table's cells wait to be edited.
    SetEditState(0);
}

void CCell::InitFromModel(int x, int y, const CRect& rc, CCell* pModel)
{
    // Without a model, or with one that has no story to take attributes from, the cell gets zero
    // colours, a blank font description and default alignment.
    if (!pModel || !pModel->m_story) {
        Init(x, y, nullptr, rc, 0, 0, LOGFONT{}, 0, 0, 0);
        return;
    }
    const CCharAttr& typing = pModel->m_story->m_typingCharAttr;
    Init(x, y, nullptr, rc, typing.m_color, typing.m_highlightColor, typing.m_logFont,
         pModel->m_story->m_typingParAttr.m_alignment, typing.m_language, 0);
    // Init passes on only the colours, font and language, so the whole typing attribute is set
    // again to carry over the rest.
    if (m_story)
        m_story->SetTypingCharAttr(typing);
    SetMargin(pModel->GetMargin());
    SetVerticalJustification(pModel->GetVerticalJustification());
    if (pModel->HasExtrusion()) {
        CExtrusionParams params;
        if (pModel->GetExtrusionParams(&params))
            BuildExtrusion(&params);
    }
    // Border and fill are carried over separately, each only when the model has one, so a plain
    // model leaves the new cell plain.
    if (pModel->m_settings.m_lineWidth > 0)
        ApplyBorder(&pModel->m_settings);
    if (pModel->m_settings.m_fillKind != 0)
        ApplySettings(pModel->m_settings, 14, FALSE);
}

// --- Merge links -----------------------------------------------------------

void CCell::AddMergedCell(CCell* pCell)
{
    if (!pCell || pCell == this)
        return;
    // The cell is listed before SetMaster runs, because SetMaster may add that cell's own merged
    // cells to this same list; they then follow it.
    m_merged.push_back(pCell);
    pCell->SetMaster(this, 1);
}

void CCell::SetMaster(CCell* pMaster, int flag)
{
    m_bMergedAway = flag ? 1 : 0;
    // A covered cell has lock level 2, a free one level 0.
    SetLockLevel(2 * m_bMergedAway);
    if (pMaster && flag) {
        // A merged-away cell has no merged cells of its own.
        const std::vector<CCell*> handed = std::move(m_merged);
        m_merged.clear();
        // This flattens nested merges. If B covers C and D and A takes B, A ends up listing B, C
        // and D, and all three point to A. The list is moved to a local first, so B no longer
        // holds them while they are handed over.
        for (CCell* pCell : handed)
            pMaster->AddMergedCell(pCell);
    }
    m_pMaster = pMaster;
}

BOOL CCell::RemoveMergedCell(CCell* pCell)
{
    // A null pCell releases every merged cell and still returns FALSE; TRUE means that the one
    // cell asked for was found and released. Walking backwards keeps the indexes still to be
    // visited valid after an erase.
    for (size_t i = m_merged.size(); i-- > 0;) {
        CCell* merged = m_merged[i];
        if (pCell && merged != pCell)
            continue;
        merged->SetMaster(nullptr, 0);
        m_merged.erase(m_merged.begin() + std::ptrdiff_t(i));
        if (pCell)
            return TRUE;
    }
    return FALSE;
}

BOOL CCell::HasMergedCell(const CCell* pCell) const
{
    return std::find(m_merged.begin(), m_merged.end(), pCell) != m_merged.end();
}

void CCell::GetMergedCells(std::vector<CCell*>& cells) const { cells.insert(cells.end(), m_merged.begin(), m_merged.end()); }

CCell* CCell::GetLastMergedCell() const
{
    CCell* best = nullptr;
    // Finds the lower right cell of the block: a candidate replaces the best only if it is no
    // higher and no further left. From (0,1), (1,0) and (1,1) it keeps (0,1), passes over (1,0),
    // then takes (1,1). The result is null when nothing is merged.
    for (CCell* pCell : m_merged)
        if (!best || (pCell->m_nRow >= best->m_nRow && pCell->m_nColumn >= best->m_nColumn))
            best = pCell;
    return best;
}

// --- Grid ----------------------------------------------------------------

CTableau* CCell::GetTable() { return dynamic_cast<CTableau*>(GetParent()); }

CCell* CCell::GetNextCell(int direction)
{
    CTableau* pTable = GetTable();
    // Null also when the parent is not a table.
    return pTable ? pTable->GetNeighbourCell(this, direction) : nullptr;
}

void CCell::MoveCornerTo(CPoint corner)
{
    const CSize d = corner - m_rect.TopLeft();
    if (d == CSize(0, 0))
        return;
    // A move is not a transformation of the cell: its made rectangle moves too.
    Transform(COperation(kTransformTranslate, d.cx, 0, 0, d.cy), FALSE, FALSE, FALSE);
    m_creationRect.OffsetRect(d);
}

void CCell::ShiftTextRect(int d)
{
    // The frame lays its text out in its own rectangle: what moves is the
    // drawing origin the caret was placed from.
    m_caretOrigin.Offset(m_nColumn * d, m_nRow * d);
}

int CCell::GetHandleMask()
{
    CDraw* pParent = GetParent();
    // A cell without a parent gets mask 1. Otherwise the parent's IsSelected must be exactly 1;
    // another non-zero value gives 0.
    return !pParent || pParent->IsSelected() == 1 ? 1 : 0;
}

void CCell::SetEditState(int state)
{
    // A read-only cell is never typed in.
    CTextRect::SetEditState(m_bEditable ? state : 0);
}

// --- Archive and copy ----------------------------------------------------

void CCell::Serialize(CArchive& ar)
{
    // The three values follow the frame's own data, and loading must read them in the order they
    // were stored.
    CTextRect::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nRow) << DWORD(m_nColumn) << DWORD(m_bEditable);
        return;
    }
    DWORD row = 0, column = 0, editable = 0;
    ar >> row >> column >> editable;
    // The table checks the position against its counts.
    m_nRow = int(row);
    m_nColumn = int(column);
    m_bEditable = editable ? 1 : 0;
}

CDraw* CCell::Clone()
{
    CWaitCursor wait;
    auto* pCopy = new CCell;
    CopyFrameTo(pCopy);
    // The copy is a single frame numbered 0, whatever this cell's index in its story, so the story
    // is cloned for this cell's frame alone.
    pCopy->m_nFrameIndex = 0;
    if (m_story)
        pCopy->m_story.reset(m_story->Clone(m_nFrameIndex, pCopy));
    // Position and editability are copied here but not the merge links, whose pointers lead to
    // cells of the original's table. Whoever clones a merged block has to link the copies itself.
    pCopy->m_nRow = m_nRow;
    pCopy->m_nColumn = m_nColumn;
    pCopy->m_bEditable = m_bEditable;
    CopyLookTo(pCopy);
    if (pCopy->m_story) {
        // The text is laid out again only after the look has been copied, and the caret is updated
        // from that new layout.
        pCopy->m_story->ReflowAll();
        pCopy->m_story->UpdateCaret();
    }
    return pCopy;
}

// --- Painting ------------------------------------------------------------

void CCell::Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags,
                 COLORREF extra, INT_PTR purpose)
{
    // A cell covered by another shows nothing of its own.
    if (m_bMergedAway)
        return;
    // Bit 0x100 is masked out only for telling the passes apart; the base class still receives the
    // flags unchanged.
    const UINT pass = flags & ~0x100u;
    // The table's second pass draws the borders alone, over the neighbours'
    // fills: the text drawn again there would come out grey.
    if (pass == 0x10) {
        // The border is drawn through the cell's child objects, whose coordinates are relative to
        // the cell's corner. While the cell is in edit mode it is left out, unless a purpose is
        // given.
        if (m_settings.m_lineWidth > 0 && (GetEditMode() == 0 || purpose != 0))
            for (POSITION pos = GetLastChildPosition(nullptr); pos;)
                if (CDraw* child = GetPrevChild(&pos))
                    child->Draw(x + m_rect.left, y + m_rect.top, pDC, zoom, scrollX, scrollY, clip, 0x10, 0, 0);
        return;
    }
    // Rows (fill style 1) or columns (2) alternate the two colours.
    COLORREF fill = extra;
    if (m_settings.m_fillKind != 0 && (m_settings.m_fillStyle == 1 || m_settings.m_fillStyle == 2)) {
        const int band = m_settings.m_fillStyle == 1 ? m_nRow : m_nColumn;
        // Even indexes take the first colour and odd ones the second, counted from 0: with style
        // 1, row 3 gets m_secondColor. Without such a style the fill stays the colour the caller
        // passed in extra.
        fill = band % 2 == 0 ? m_settings.m_fillColor : m_settings.m_secondColor;
    }
    CTextRect::Draw(x, y, pDC, zoom, scrollX, scrollY, clip, flags, fill, purpose);
    // On screen only: a grey guide shows where the cell ends (black when the
    // cell is selected), and a selected cell not being typed in is inverted.
    if (pass != 1 || purpose != 0 || !pDC->IsWindowDC() || pDC->IsPrinting())
        return;
    const int left = x + m_rect.left - scrollX, top = y + m_rect.top - scrollY;
    CRect device;
    DocToDeviceRect(device, left, top, left + m_rect.Width(), top + m_rect.Height(), zoom);
    // The saved state is restored before the function ends, which takes the pen out of the device
    // context before its destructor deletes it.
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, 1, IsSelected() ? RGB(0, 0, 0) : RGB(0xC4, 0xC4, 0xC4));
    pDC->SelectObject(&pen);
    const POINT guide[5] = {{device.left, device.top},
                            {device.left, device.bottom},
                            {device.right, device.bottom},
                            {device.right, device.top},
                            {device.left, device.top}};
    pDC->Polyline(guide, 5);
    if (IsSelected() == 1 && GetEditState() == 0) {
        // In this mode black inverts what is already on the screen, so the text stays readable
        // under the selection. The black pen selected above inverts the outline in the same way.
        pDC->SetROP2(R2_NOTXORPEN);
        pDC->SelectStockObject(BLACK_BRUSH);
        pDC->Rectangle(&device);
    }
    pDC->RestoreDC(saved);
}

// --- Context menu --------------------------------------------------------

void CCell::BuildContextMenu(ZqMenu& menu)
{
    if (!menu.LoadMenu(IDR_MENU_CELL))
        return;
    if (m_merged.empty()) {
        menu.DeleteItem(ID_RESTORE_DIVISIONS);
    } else {
        // Tells a block within one row from one within one column. Cell (0,0) with (0,1) and (0,2)
        // keeps oneRow, so the border entry is replaced by the row height. Adding (1,1) clears
        // both flags and the entry stays.
        bool oneRow = true, oneColumn = true;
        for (CCell* pCell : m_merged) {
            oneRow = oneRow && pCell->m_nRow == m_nRow;
            oneColumn = oneColumn && pCell->m_nColumn == m_nColumn;
            if (!oneRow && !oneColumn)
                break;
        }
        if (oneRow || oneColumn) {
            CString text;
            text.LoadString(oneRow ? IDS_ROW_HEIGHT : IDS_COLUMN_WIDTH);
            menu.GetPopup().ModifyMenu(ID_BORDER_AND_FILL, MF_BYCOMMAND | MF_STRING,
                                       oneRow ? ID_ROW_HEIGHT : ID_COLUMN_WIDTH, text);
        }
    }
    // The parent may be something other than a table, in which case no submenu is removed.
    CTableau* pTable = GetTable();
    if (pTable && pTable->StructureFollowsData()) {
        for (UINT id : {ID_INSERT_ROW_BEFORE, ID_DELETE_ROW, ID_SORT_AZ})
            menu.RemoveSubMenuOf(id);
    }
}

void CCell::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    BuildContextMenu(menu);
    TrackObjectMenu(menu, {100, 620, 635, 641, 742}, pWnd, point);
}

// --- Border handles ------------------------------------------------------

int CCell::HitTestHandle(int x, int y, double zoom, int kind)
{
    // Kind 3 looks for the horizontal edges and answers 13, kind 2 for the vertical ones and
    // answers 14; 19 means that no edge was hit.
    if (kind != 2 && kind != 3)
        return 19;
    // Both distances are given in device units and converted, so the grip zone keeps its size on
    // screen at every zoom.
    const int near = DeviceToDoc(2, zoom), inset = DeviceToDoc(20, zoom);
    CTableau* pTable = GetTable();
    const CRect rc = m_rect;
    if (kind == 3) {
        // The ends of an edge do not count, which keeps row and column edges apart at the corners.
        // A cell narrower than twice the inset has no grip on its horizontal edges at all.
        if (x < rc.left + inset || x > rc.right - inset)
            return 19;
        // The bottom edge is tried first, so it wins in a cell so low that both edges are within
        // reach.
        for (int edge : {0, 1}) {
            const int line = edge == 0 ? rc.bottom : rc.top;
            if (y >= line - near && y <= line + near) {
                if (pTable)
                    pTable->SetSelection(0, edge == 0 ? m_nRow + 1 : m_nRow);
                return 13;
            }
        }
        return 19;
    }
    if (y < rc.top + inset || y > rc.bottom - inset)
        return 19;
    // The same search for columns: the right edge is tried first and gives the column's number
    // plus one, the left edge the number itself.
    for (int edge : {0, 1}) {
        const int line = edge == 0 ? rc.right : rc.left;
        if (x >= line - near && x <= line + near) {
            if (pTable)
                pTable->SetSelection(1, edge == 0 ? m_nColumn + 1 : m_nColumn);
            return 14;
        }
    }
    return 19;
}
