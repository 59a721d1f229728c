// Two-click insertion of a table or a speech bubble: the user presses and
// drags the rectangle of the new object; a plain click gives a table of a
// default size. Each insertion is one undo step.
#include "view/CTavixView.h"

#include "app/AppMode.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinInput.h"
#include "tables/CTableau.h"
#include "text/CPhylactere.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kCursorTableInsert = 612, kCursorBubbleInsert = 619;
constexpr int kDragThreshold = 3;   // pixels before a press becomes a drag
constexpr int kClickSize = 18;      // a smaller drag counts as a click
constexpr int kBubbleRepaintMargin = 15;
constexpr int kDefaultTableWidth = 10000000, kDefaultTableHeight = 5000000; // 100 x 50 mm
constexpr int kMinCellSize = 10000;                                        // 0.1 mm
constexpr int kAlignCentred = 3;
constexpr COLORREF kDefaultHighlight = 0x0200FFFF;

// Relies on the waiting, pressed and dragging codes of the table being consecutive.
bool IsTableState(int state) { return state >= MS_TABLE_INSERT_WAITING && state <= MS_TABLE_INSERT_DRAGGING; }

bool IsSmallDrag(POINT a, POINT b)
{
    // One short side is enough: 200 by 10 pixels counts as a click, and so does 17 by 17, but 18
    // by 18 is a drag.
    return std::abs(b.x - a.x) < kClickSize || std::abs(b.y - a.y) < kClickSize;
}

// The spacing that leaves every cell at least the minimum size, never below 0.
int FitCellSpacing(int spacing, int width, int height, int rows, int columns)
{
    // Guards the divisions below; a grid without rows or columns keeps its spacing.
    if (rows <= 0 || columns <= 0)
        return spacing;
    // The spacing changes only when it would use up the whole width. For width 100000, 4 columns
    // and spacing 30000, the gaps need 120000, so it becomes (100000 - 40000) / 4 = 15000.
    if (width - columns * spacing <= 0)
        spacing = std::max(0, (width - columns * kMinCellSize) / columns);
    // Starts from the spacing the width has already reduced, so the result can only shrink further
    // and one value serves both directions.
    if (height - rows * spacing <= 0)
        spacing = std::max(0, (height - rows * kMinCellSize) / rows);
    return spacing;
}

} // namespace

void CTavixView::BeginTableInsertion(CTableau* pTable)
{
    // Earlier edits are closed before the state is pushed, so the state saved is the one that
    // remains after them.
    EndCurrentEdits(AppMode(), TRUE);
    // The view owns the table from here until ReleaseTableInsertion takes it. An object still
    // waiting from before is deleted, unless the same pointer is handed in again.
    if (pTable != m_pPlacingObject)
        delete m_pPlacingObject;
    m_pPlacingObject = pTable;
    PushMouseState();
    SetMouseState(MS_TABLE_INSERT_WAITING);
    SetProgramCursor(kCursorTableInsert);
    if (m_hWnd)
        SetCapture();
    m_ptTrack = CPoint(0, 0);
}

// No object is handed in: the bubble is built on release, when its rectangle is known, so a
// cancelled gesture has no bubble to free.
void CTavixView::BeginBubbleInsertion()
{
    EndCurrentEdits(AppMode(), TRUE);
    PushMouseState();
    SetMouseState(MS_BUBBLE_INSERT_WAITING);
    SetProgramCursor(kCursorBubbleInsert);
    if (m_hWnd)
        SetCapture();
    m_ptTrack = CPoint(0, 0);
}

// The band from point 0 to point 1, a closed five-point polyline in NOT-XOR,
// so that drawing it again erases it.
void CTavixView::DrawInsertionRubber(CDC* pDC)
{
    if (!pDC)
        return;
    const POINT a = m_drawPoints[0], b = m_drawPoints[1];
    const POINT band[5] = {a, {a.x, b.y}, b, {b.x, a.y}, a};
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    pDC->Polyline(band, 5);
    // The old pen goes back before the local one is destroyed, as GDI requires of a selected
    // object. The raster mode stays at NOT-XOR on the context.
    pDC->SelectObject(old);
}

void CTavixView::MoveTwoClickInsertion(UINT nFlags, CPoint point)
{
    const int state = GetMouseState();
    const UINT cursor = IsTableState(state) ? kCursorTableInsert : kCursorBubbleInsert;
    if (state == MS_TABLE_INSERT_WAITING || state == MS_BUBBLE_INSERT_WAITING) {
        SetProgramCursor(cursor);
        return;
    }
    std::unique_ptr<CDC> dc = CreateClientDC();
    if (state == MS_TABLE_INSERT_PRESSED || state == MS_BUBBLE_INSERT_PRESSED) {
        const POINT start = m_drawPoints[0];
        // More than 3 pixels on either axis, with the left button held, turns the press into a
        // drag; a move of exactly 3 does not.
        if (!(nFlags & MK_LBUTTON) ||
            (std::abs(point.x - start.x) <= kDragThreshold && std::abs(point.y - start.y) <= kDragThreshold))
            return;
        SetProgramCursor(cursor);
        // Works for tables and bubbles alike because each dragging code directly follows its
        // pressed code.
        SetMouseState(state + 1);
        // Erases the mark at the current point, so it must come before the count and point 1 are
        // changed below.
        XorPointMark(dc.get(), m_drawPoints[m_drawPointCount]);
        m_drawPointCount = 1;
        m_drawPoints[1] = point;
        XorPointMark(dc.get(), m_drawPoints[1]);
        // NOT-XOR from the first band on, so the next move erases it.
        DrawInsertionRubber(dc.get());
        return;
    }
    // The mark and the band are erased at the old point 1 and drawn again at the new one; moving
    // the assignment would leave traces on the screen.
    XorPointMark(dc.get(), m_drawPoints[1]);
    DrawInsertionRubber(dc.get());
    m_drawPoints[1] = point;
    DrawInsertionRubber(dc.get());
    XorPointMark(dc.get(), m_drawPoints[1]);
}

CRect CTavixView::InsertionRect() const
{
    const POINT a = m_drawPoints[0], b = m_drawPoints[1];
    // Each corner is converted before subtracting, and the corners are sorted, so the drag may run
    // in any direction.
    const int left = DeviceToDoc(std::min(a.x, b.x), m_zoom), right = DeviceToDoc(std::max(a.x, b.x), m_zoom);
    const int top = DeviceToDoc(std::min(a.y, b.y), m_zoom), bottom = DeviceToDoc(std::max(a.y, b.y), m_zoom);
    // Only the size is returned, with the corner at (0, 0); the position is handed separately to
    // the creation task.
    return CRect(0, 0, right - left, bottom - top);
}

// Copies the defaults over the current attributes, except for the size, which both callers set
// themselves beforehand.
void CTavixView::ResetNewTextAttributes(int alignment)
{
    TextAttributes& t = m_curTextAttrs;
    t.font = t.defaultFont;
    t.bold = t.defaultBold;
    t.italic = t.defaultItalic;
    t.underline = t.defaultUnderline;
    t.just[0] = alignment;
    t.listKind = 0;
    // Without an application object the text colour keeps its previous value.
    if (const CTavixApp* app = GetTavixApp())
        m_textColors[0] = app->m_defaults.m_textColor;
    m_textColors[1] = kDefaultHighlight;
}

void CTavixView::BuildNewTextFont(LOGFONT* pFont) const
{
    const TextAttributes& t = m_curTextAttrs;
    *pFont = LOGFONT();
    // Takes the current size as it stands, so the caller must have reset it before building the
    // font.
    pFont->lfHeight = t.size;
    pFont->lfWeight = t.bold ? 700 : 400;
    pFont->lfItalic = BYTE(t.italic);
    pFont->lfUnderline = BYTE(t.underline);
    pFont->lfOutPrecision = 4; // TrueType
    pFont->lfClipPrecision = 0x30;
    pFont->lfQuality = 2; // proof
    const CTavixApp* app = GetTavixApp();
    // An unknown font index leaves the face name empty and the character set at 0, while the
    // height, weight and style are already filled in.
    if (!app || !app->m_fontList.IsValidIndex(t.font))
        return;
    CString face;
    BYTE charSet = 0;
    app->GetFontEntry(face, charSet, t.font);
    pFont->lfCharSet = charSet;
    // Copies at most one byte less than the array holds; as the structure was zeroed above, a long
    // name still ends with a null.
    std::strncpy(pFont->lfFaceName, face.GetString(), sizeof(pFont->lfFaceName) - 1);
}

void CTavixView::ReleaseTableInsertion(CPoint point)
{
    std::unique_ptr<CDC> dc = CreateClientDC();
    // The marks and the band are erased only if a drag drew them; in NOT-XOR, erasing what was
    // never drawn would make it appear.
    if (GetMouseState() == MS_TABLE_INSERT_DRAGGING) {
        XorPointMark(dc.get(), m_drawPoints[0]);
        XorPointMark(dc.get(), m_drawPoints[1]);
        DrawInsertionRubber(dc.get());
    }
    SetMouseState(MS_IDLE);
    // The insertion took the mouse; the gesture ends here.
    ReleaseCapture();
    // Ownership moves to the local pointer and the member is cleared, so from here each path
    // either deletes the table or hands it to the creation task.
    auto* table = static_cast<CTableau*>(m_pPlacingObject);
    m_pPlacingObject = nullptr;
    CTavixDoc* doc = GetTavixDocument();
    if (!table || !doc || !m_pCurrentPage) {
        delete table;
        return;
    }
    m_drawPoints[1] = point;
    if (IsSmallDrag(m_drawPoints[0], point)) {
        CSize size(kDefaultTableWidth, kDefaultTableHeight);
        CSize page;
        int turned = 0, paper = 0, portrait = 0, top = 0, bottom = 0, left = 0, right = 0;
        m_pCurrentPage->GetPageSetup(page, turned, paper, portrait, top, bottom, left, right);
        // Of the page setup only this value is used: on a turned page the default becomes half the
        // page size as shown.
        if (turned) {
            const CSize shown = m_pCurrentPage->GetPageSize();
            size = CSize(shown.cx / 2, shown.cy / 2);
        }
        // The default size is turned back into pixels so that InsertionRect treats a click like a
        // drag. The table then extends right and down from the press, even if the pointer had
        // moved up or left.
        m_drawPoints[1].x = m_drawPoints[0].x + DocToDevice(size.cx, m_zoom);
        m_drawPoints[1].y = m_drawPoints[0].y + DocToDevice(size.cy, m_zoom);
    }
    m_drawPointCount = 1;
    // Has to precede BuildNewTextFont, which takes its height from this field.
    m_curTextAttrs.size = m_curTextAttrs.defaultSize;
    const CRect rc = InsertionRect();
    // The spacing is fitted to the final rectangle before InitGrid lays out the cells with it.
    table->SetCellSpacing(FitCellSpacing(table->GetCellSpacing(), rc.Width(), rc.Height(),
                                         table->GetRowCount(), table->GetColumnCount()));
    ResetNewTextAttributes(m_curTextAttrs.just[1]);
    LOGFONT font;
    BuildNewTextFont(&font);
    const CTavixApp* app = GetTavixApp();
    table->InitGrid(rc, m_textColors[0], m_textColors[1], font, m_curTextAttrs.just[0],
                    app ? app->m_defaults.m_language : 0, app ? app->m_defaults.m_hyphenation : 0);
    // The top left corner of the drag in device pixels, unlike rc, which is in document units.
    const int x = std::min(m_drawPoints[0].x, m_drawPoints[1].x), y = std::min(m_drawPoints[0].y, m_drawPoints[1].y);
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, table, x, y, 0, TRUE, 0));
    Invalidate(TRUE);
}

void CTavixView::ReleaseBubbleInsertion(CPoint point)
{
    std::unique_ptr<CDC> dc = CreateClientDC();
    XorPointMark(dc.get(), m_drawPoints[0]);
    XorPointMark(dc.get(), m_drawPoints[1]);
    DrawInsertionRubber(dc.get());
    SetMouseState(MS_IDLE);
    ReleaseCapture();
    const POINT press = m_drawPoints[0];
    CTavixDoc* doc = GetTavixDocument();
    // Unlike a table, a bubble has no default size: a small drag cancels the insertion, repaints
    // the area of the band and frees any object still waiting.
    if (IsSmallDrag(press, point) || !doc || !m_pCurrentPage) {
        CRect band(press, point);
        // The drag may have run up or left, and inflating an unsorted rectangle would not enlarge
        // it on all sides.
        band.NormalizeRect();
        band.InflateRect(kBubbleRepaintMargin, kBubbleRepaintMargin);
        InvalidateRect(&band, TRUE);
        UpdateNow();
        delete m_pPlacingObject;
        m_pPlacingObject = nullptr;
        return;
    }
    m_drawPoints[1] = point;
    m_curTextAttrs.size = m_curTextAttrs.defaultSize;
    CRect rc = InsertionRect();
    // The anchor lies two fifths of the way from the press to the release;
    // the body's point at two fifths of its height sits on it.
    const CPoint anchor((press.x + point.x) / 2, (3 * press.y + 2 * point.y) / 5);
    // Puts the origin of the body at the middle of its width and two fifths down: 1000 by 500
    // becomes left -500, top -200, right 500, bottom 300.
    rc.OffsetRect(-rc.Width() / 2, -2 * rc.Height() / 5);
    auto* bubble = new CPhylactere(rc);
    ResetNewTextAttributes(kAlignCentred);
    LOGFONT font;
    BuildNewTextFont(&font);
    const CTavixApp* app = GetTavixApp();
    bubble->CreateText(rc, m_textColors[0], m_textColors[1], font, kAlignCentred,
                       app ? app->m_defaults.m_language : 0, app ? app->m_defaults.m_hyphenation : 0);
    // The anchor is passed in device pixels while the body's rectangle is in document units around
    // it, so the two together place the bubble.
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, bubble, anchor.x, anchor.y, 0, TRUE, 0));
    Invalidate(TRUE);
}
