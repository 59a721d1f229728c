/*
 * Turns a press, drag and release into a new table, bubble or scroll. A Begin method ends current
 * edits, sets a waiting state and captures the mouse; the press fixes corner 0, a move past the
 * threshold starts the band, and the release erases it, goes idle and adds a CCreateObjectTask to
 * the document's task stack. Band and marks are drawn in pairs, so the corners must not change
 * between drawing and erasing. A table waits in the view's m_pPlacingObject until the release
 * takes it or Cancel deletes it. CreateTextBlock reaches the same task stack without the mouse.
 */
#include "view/tools/CTwoClickTool.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CLine.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinInput.h"
#include "tables/CTableau.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"
#include "text/CTextRect.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/NewText.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kCursorTableInsert = 612, kCursorBubbleInsert = 619;
constexpr int kDragThreshold = 3;   // pixels before a press becomes a drag
constexpr int kClickSize = 18;      // a smaller drag counts as a click
constexpr int kBubbleRepaintMargin = 15;
constexpr int kMinCellSize = 10000;                                        // 0.1 mm
constexpr int kAlignCentred = 3;

bool IsTableState(int state) { return state >= MS_TABLE_INSERT_WAITING && state <= MS_TABLE_INSERT_DRAGGING; }

// Relies on the order of the MS_ constants: the table and bubble states form one run and the
// scroll states another, so a state added inside either run counts as an insertion here.
bool IsTwoClickState(int state)
{
    return (state >= MS_TABLE_INSERT_WAITING && state <= MS_BUBBLE_INSERT_DRAGGING) ||
           (state >= MS_SCROLL_INSERT_WAITING && state <= MS_SCROLL_INSERT_DRAGGING);
}

// One short side is enough: 200 by 10 pixels is a click, 18 by 18 is a drag.
bool IsSmallDrag(POINT a, POINT b)
{
    return std::abs(b.x - a.x) < kClickSize || std::abs(b.y - a.y) < kClickSize;
}

// The spacing that leaves every cell at least the minimum size, never below 0.
int FitCellSpacing(int spacing, int width, int height, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return spacing;
    // Spacing changes only when the gaps alone use up the width. With width 90000, 3 columns and
    // spacing 30000 nothing is left for the cells, so it becomes (90000 - 30000) / 3 = 20000,
    // which leaves 10000 for each column.
    if (width - columns * spacing <= 0)
        spacing = std::max(0, (width - columns * kMinCellSize) / columns);
    // Works on the spacing the width may already have reduced. Height 15000 with 2 rows and
    // spacing 20000 gives a negative result, which becomes 0.
    if (height - rows * spacing <= 0)
        spacing = std::max(0, (height - rows * kMinCellSize) / rows);
    return spacing;
}

void XorCornerMark(CDC* pDC, POINT p)
{
    if (pDC)
        DrawFeedbackCrosses(&p, 0, 1, pDC);
}

} // namespace

ToolReply CTwoClickTool::OnButtonDown(UINT, CPoint point)
{
    const int state = State();
    if (state != MS_TABLE_INSERT_WAITING && state != MS_BUBBLE_INSERT_WAITING && state != MS_SCROLL_INSERT_WAITING)
        return ToolReply::Pass;
    // The pressed state must directly follow its waiting state in the constants, as the dragging
    // state must follow the pressed one in MoveTwoClickInsertion.
    SetState(state + 1);
    SetPrompt(IDS_PROMPT_TEXT_BLOCK_SIZE);
    m_cornerCount = 0;
    m_corners[0] = point;
    return ToolReply::Taken;
}

ToolReply CTwoClickTool::OnMouseMove(UINT nFlags, CPoint point)
{
    MoveTwoClickInsertion(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CTwoClickTool::OnButtonUp(UINT, CPoint point)
{
    const int state = State();
    if (state == MS_TABLE_INSERT_PRESSED || state == MS_TABLE_INSERT_DRAGGING)
        ReleaseTableInsertion(point);
    else if (state == MS_BUBBLE_INSERT_DRAGGING)
        ReleaseTextShapeInsertion(point, false);
    else if (state == MS_SCROLL_INSERT_DRAGGING)
        ReleaseTextShapeInsertion(point, true);
    else
        return ToolReply::Pass;
    // The insertion is over under a still pointer: the mode's own cursor and
    // status-bar prompt, not the insertion's.
    View().ShowModeAtPointer();
    return ToolReply::Taken;
}

void CTwoClickTool::Cancel()
{
    const int state = State();
    // Every mode or tool change comes through here, so a state that belongs to another gesture
    // must be left untouched.
    if (!IsTwoClickState(state))
        return;
    // Only a dragging state has marks and a band on screen; drawing them in a waiting or pressed
    // state would put them there instead of erasing them.
    if (state == MS_TABLE_INSERT_DRAGGING || state == MS_BUBBLE_INSERT_DRAGGING || state == MS_SCROLL_INSERT_DRAGGING) {
        std::unique_ptr<CDC> dc = ClientDC();
        XorCornerMark(dc.get(), m_corners[0]);
        XorCornerMark(dc.get(), m_corners[1]);
        DrawInsertionRubber(dc.get());
    }
    CTavixView& view = View();
    delete view.m_pPlacingObject;
    view.m_pPlacingObject = nullptr;
    SetState(MS_IDLE);
    ReleaseCapture();
}

void CTwoClickTool::BeginTableInsertion(CTableau* pTable)
{
    CTavixView& view = View();
    view.EndCurrentEdits(AppEditMode(), TRUE);
    // Beginning again with the table already held must not delete it just before it is stored.
    if (pTable != view.m_pPlacingObject)
        delete view.m_pPlacingObject;
    view.m_pPlacingObject = pTable;
    view.PushMouseState();
    SetState(MS_TABLE_INSERT_WAITING);
    SetProgramCursor(kCursorTableInsert);
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    if (view.m_hWnd)
        view.SetCapture();
}

void CTwoClickTool::BeginBubbleInsertion()
{
    CTavixView& view = View();
    view.EndCurrentEdits(AppEditMode(), TRUE);
    view.PushMouseState();
    SetState(MS_BUBBLE_INSERT_WAITING);
    SetProgramCursor(kCursorBubbleInsert);
    if (view.m_hWnd)
        view.SetCapture();
}

void CTwoClickTool::BeginScrollInsertion(int orientation)
{
    CTavixView& view = View();
    view.EndCurrentEdits(AppEditMode(), TRUE);
    // Kept until the release, which passes it to the new CParchemin.
    m_scrollOrientation = orientation;
    view.PushMouseState();
    SetState(MS_SCROLL_INSERT_WAITING);
    SetProgramCursor(kCursorBubbleInsert);
    if (view.m_hWnd)
        view.SetCapture();
}

// The band from corner 0 to corner 1, a closed five-point polyline in
// NOT-XOR, so that drawing it again erases it.
void CTwoClickTool::DrawInsertionRubber(CDC* pDC) { DrawRubberRect(pDC, m_corners[0], m_corners[1]); }

void CTwoClickTool::MoveTwoClickInsertion(UINT nFlags, CPoint point)
{
    const int state = State();
    const UINT cursor = IsTableState(state) ? kCursorTableInsert : kCursorBubbleInsert;
    if (state == MS_TABLE_INSERT_WAITING || state == MS_BUBBLE_INSERT_WAITING || state == MS_SCROLL_INSERT_WAITING) {
        SetProgramCursor(cursor);
        return;
    }
    std::unique_ptr<CDC> dc = ClientDC();
    if (state == MS_TABLE_INSERT_PRESSED || state == MS_BUBBLE_INSERT_PRESSED || state == MS_SCROLL_INSERT_PRESSED) {
        const POINT start = m_corners[0];
        // Either axis may start the drag: a move of (4, 0) does, one of (3, 3) does not.
        if (!(nFlags & MK_LBUTTON) ||
            (std::abs(point.x - start.x) <= kDragThreshold && std::abs(point.y - start.y) <= kDragThreshold))
            return;
        SetProgramCursor(cursor);
        SetState(state + 1);
        // The press set m_cornerCount to 0, so this marks corner 0, which stays marked until the
        // release or Cancel.
        XorCornerMark(dc.get(), m_corners[m_cornerCount]);
        m_cornerCount = 1;
        m_corners[1] = point;
        XorCornerMark(dc.get(), m_corners[1]);
        // NOT-XOR from the first band on, so the next move erases it.
        DrawInsertionRubber(dc.get());
        return;
    }
    // The old mark and band are erased while corner 1 still holds the point they were drawn at;
    // storing the new point first would leave them on screen.
    XorCornerMark(dc.get(), m_corners[1]);
    DrawInsertionRubber(dc.get());
    m_corners[1] = point;
    DrawInsertionRubber(dc.get());
    XorCornerMark(dc.get(), m_corners[1]);
}

// The smaller and larger coordinates are picked first, so the drag may run in any direction. Each
// edge is converted before subtracting: corners (50, 80) and (10, 20) give as width the converted
// 50 less the converted 10.
CRect CTwoClickTool::InsertionRect() const
{
    const double zoom = Zoom();
    const POINT a = m_corners[0], b = m_corners[1];
    const int left = DeviceToDoc(std::min(a.x, b.x), zoom), right = DeviceToDoc(std::max(a.x, b.x), zoom);
    const int top = DeviceToDoc(std::min(a.y, b.y), zoom), bottom = DeviceToDoc(std::max(a.y, b.y), zoom);
    return CRect(0, 0, right - left, bottom - top);
}

void CTwoClickTool::ReleaseTableInsertion(CPoint point)
{
    CTavixView& view = View();
    std::unique_ptr<CDC> dc = ClientDC();
    // A release straight from the pressed state has drawn nothing. The erasing must also come
    // before corner 1 takes the release point below.
    if (State() == MS_TABLE_INSERT_DRAGGING) {
        XorCornerMark(dc.get(), m_corners[0]);
        XorCornerMark(dc.get(), m_corners[1]);
        DrawInsertionRubber(dc.get());
    }
    SetState(MS_IDLE);
    // The insertion took the mouse; the gesture ends here.
    ReleaseCapture();
    auto* table = static_cast<CTableau*>(view.m_pPlacingObject);
    // From here this method holds the only duty to the table: an early exit has to delete it, and
    // Cancel no longer finds it.
    view.m_pPlacingObject = nullptr;
    CTavixDoc* doc = Doc();
    CPage* page = Page();
    if (!table || !doc || !page) {
        delete table;
        return;
    }
    m_corners[1] = point;
    // A click keeps the press as the top left corner and moves corner 1 by the default size in
    // pixels, so the code below treats click and drag alike.
    if (IsSmallDrag(m_corners[0], point)) {
        const CSize size = DefaultClickSize(*page);
        m_corners[1].x = m_corners[0].x + DocToDevice(size.cx, Zoom());
        m_corners[1].y = m_corners[0].y + DocToDevice(size.cy, Zoom());
    }
    m_cornerCount = 1;
    TextAttributes& attrs = view.m_curTextAttrs;
    attrs.size = attrs.defaultSize;
    const CRect rc = InsertionRect();
    table->SetCellSpacing(FitCellSpacing(table->GetCellSpacing(), rc.Width(), rc.Height(), table->GetRowCount(),
                                         table->GetColumnCount()));
    // attrs refers to the view's own attributes, so the just[0] passed to InitGrid is read as it
    // stands after this reset.
    ResetNewTextAttributes(view, attrs.just[1]);
    LOGFONT font;
    BuildNewTextFont(view, &font);
    table->InitGrid(rc, view.m_textColors[0], view.m_textColors[1], font, attrs.just[0],
                    view.m_curTextAttrs.defaultLanguage, view.m_curTextAttrs.defaultHyphenation);
    // The grid's rectangle starts at (0, 0) in document units; its place on the page is given
    // apart, as the top left corner in device pixels.
    const int x = std::min(m_corners[0].x, m_corners[1].x), y = std::min(m_corners[0].y, m_corners[1].y);
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, table, x, y, 0, TRUE, 0));
    view.Invalidate(TRUE);
}

// A bubble's anchor lies two fifths of the way from the press to the
// release, and the body's point at two fifths of its height sits on it; a
// scroll's rectangle is centred on its origin, at the centre of the band.
void CTwoClickTool::ReleaseTextShapeInsertion(CPoint point, bool scroll)
{
    CTavixView& view = View();
    std::unique_ptr<CDC> dc = ClientDC();
    // Reached only from a dragging state, so marks and band are on screen and this erases them,
    // before corner 1 changes.
    XorCornerMark(dc.get(), m_corners[0]);
    XorCornerMark(dc.get(), m_corners[1]);
    DrawInsertionRubber(dc.get());
    SetState(MS_IDLE);
    ReleaseCapture();
    const POINT press = m_corners[0];
    CTavixDoc* doc = Doc();
    if (IsSmallDrag(press, point) || !doc || !Page()) {
        // Too small a drag creates nothing; the band's area, widened by 15 pixels, is repainted at
        // once.
        CRect band(press, point);
        band.NormalizeRect();
        band.InflateRect(kBubbleRepaintMargin, kBubbleRepaintMargin);
        view.InvalidateRect(&band, TRUE);
        view.UpdateNow();
        delete view.m_pPlacingObject;
        view.m_pPlacingObject = nullptr;
        return;
    }
    m_corners[1] = point;
    view.m_curTextAttrs.size = view.m_curTextAttrs.defaultSize;
    CRect rc = InsertionRect();
    CPoint origin;
    CTextRect* shape = nullptr;
    if (scroll) {
        origin = CPoint((press.x + point.x) / 2, (press.y + point.y) / 2);
        rc.OffsetRect(-rc.Width() / 2, -rc.Height() / 2);
        shape = new CParchemin(0, 0, Zoom(), ScrollOrigin().x, ScrollOrigin().y, rc, m_scrollOrientation);
    } else {
        // Pressed at (100, 100) and released at (200, 200), the origin is (150, 140). The
        // rectangle then starts two fifths of its height above it, which brings its top back to
        // the press.
        origin = CPoint((press.x + point.x) / 2, (3 * press.y + 2 * point.y) / 5);
        rc.OffsetRect(-rc.Width() / 2, -2 * rc.Height() / 5);
        shape = new CPhylactere(0, 0, Zoom(), ScrollOrigin().x, ScrollOrigin().y, rc, CPhylactere::kComics);
    }
    ResetNewTextAttributes(view, kAlignCentred);
    LOGFONT font;
    BuildNewTextFont(view, &font);
    shape->Create(view.m_hWnd, rc.left, rc.top, rc.right, rc.bottom, view.m_textColors[0], view.m_textColors[1],
                  font, kAlignCentred, nullptr, view.m_curTextAttrs.defaultLanguage,
                  view.m_curTextAttrs.defaultHyphenation);
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, shape, origin.x, origin.y, 0, TRUE, 0));
    view.Invalidate(TRUE);
}

void CTwoClickTool::CreateTextBlock()
{
    CTavixView& view = View();
    CTavixDoc* doc = Doc();
    CPage* page = Page();
    if (!doc || !page)
        return;
    const CSize size = page->GetPageSize();
    CPoint part;
    page->GetPartOffset(part);
    // The part's offset is taken from the sheet's origin, so both are added before the quarter
    // inset.
    part += page->GetSheetOrigin();
    auto* frame = new CTextRect;
    view.PrepareTextFrameForList(frame, size.cx / 2, size.cy / 2);
    frame->SetEditState(0);
    // Half the size placed a quarter in is centred: a width of 200000 gives a frame of 100000
    // starting 50000 from the part's left. The position is in the page's units and goes with
    // FALSE, where the mouse releases pass device pixels with TRUE.
    doc->m_taskStack.AddTask(
        new CCreateObjectTask(doc, frame, part.x + size.cx / 4, part.y + size.cy / 4, 0, FALSE, 0));
    doc->OnModeTextBlock(0);
    view.Invalidate(TRUE);
}
