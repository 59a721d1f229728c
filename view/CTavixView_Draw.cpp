// CTavixView: painting, decorations and invalidation.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "view/CViewFrame.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/WinCaret.h"
#include "graphictext/CTTBlock.h"
#include "text/CTextRect.h"
#include "view/tools/CViewTool.h"

#include <climits>
#include <cstdlib>

namespace {
// The rotation states, from MS_ROTATE_IDLE to MS_ROTATE_DRAGGING, show the
// centre mark.
constexpr int kStateCentreFirst = 29, kStateCentreLast = 33, kStateReshaping = 89;

// A context to draw a decoration on: the one given, else a client context
// of the view; the raster operation is NOT-XOR until it goes.
class DecorationDC {
public:
    // Borrows the caller's context, or owns one made for the view, which m_owned keeps alive until
    // the destructor has run. get() is null when the view has no window, so callers test it before
    // drawing.
    DecorationDC(CTavixView* view, CDC* pDC)
    {
        if (!pDC) {
            m_owned = view->CreateClientDC();
            pDC = m_owned.get();
        }
        m_pDC = pDC;
        if (m_pDC)
            m_oldRop = m_pDC->SetROP2(R2_NOTXORPEN);
    }
    // The destructor body runs before m_owned is destroyed, so the raster operation is put back
    // while the context still exists. A borrowed context returns to its caller with the operation
    // it came with.
    ~DecorationDC()
    {
        if (m_pDC)
            m_pDC->SetROP2(m_oldRop);
    }
    DecorationDC(const DecorationDC&) = delete;
    DecorationDC& operator=(const DecorationDC&) = delete;
    CDC* get() const { return m_pDC; }

private:
    std::unique_ptr<CDC> m_owned;
    CDC* m_pDC = nullptr;
    int m_oldRop = R2_COPYPEN;
};
} // namespace

// --- Painting --------------------------------------------------------------------

void CTavixView::OnDraw(CDC* pDC)
{
    // A shown centre mark needs no erasing first: invalidating the window
    // already took its part inside the repainted area off the mask, and the
    // mark is drawn there again at the end.
    // A text frame hides and shows the caret while it paints.
    struct CaretPaintScope {
        HWND window;
        // Clears the flag on every way out, including the early return when there is no current
        // page.
        ~CaretPaintScope() { SetCaretPainting(window, FALSE); }
    } caretScope{m_hWnd};
    SetCaretPainting(m_hWnd, TRUE);
    const int state = GetMouseState();
    const bool centreShown = state >= kStateCentreFirst && state <= kStateCentreLast;
    CRect clip;
    pDC->GetClipBox(&clip);
    if (!clip.IsRectEmpty()) {
        // One pixel is added on each side before the conversion, so that rounding to document
        // units cannot lose the edge of the repainted area. Adding the scroll origin then makes
        // the clip a canvas rectangle. An empty clip is passed on unconverted.
        clip.InflateRect(1, 1);
        clip = DeviceToDocRect(clip, m_zoom);
        clip.OffsetRect(m_scrollOrigin);
    }
    CTavixDoc* doc = GetTavixDocument();
    // The page is taken from the document at each paint, so a page change made there shows at the
    // next repaint. Without a document the view keeps the page it had.
    if (doc)
        m_pCurrentPage = doc->m_pCurrentPage;
    if (!m_pCurrentPage)
        return;
    // The master page goes first, to lie beneath the page's own objects. It is skipped when it is
    // itself the current page, which would otherwise be drawn twice.
    if (doc && doc->m_pMasterPage && doc->m_pMasterPage != m_pCurrentPage)
        doc->m_pMasterPage->Draw(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, clip, nullptr, 1);
    m_pCurrentPage->Draw(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, clip, nullptr, 1);
    for (CViewTool* tool : AllTools())
        tool->DrawFeedback(pDC);
    // Painting changes the view's state here: with no snap target set and a part index other than
    // 0, the label grid becomes the target and stays so afterwards. The test comes before the
    // decorations, so the grid can already show in this pass.
    if (m_alignTargets == 0 && m_pCurrentPage->GetPartIndex() != 0)
        m_alignTargets = 8;
    if (!IsMainFrameFullScreen()) {
        if (m_alignTargets & 1)
            DrawMarginsOverlay(pDC);
        if (m_alignTargets & 4)
            DrawGuidesOverlay(FALSE, pDC, clip);
        if (m_alignTargets & 8)
            DrawGridOverlay(pDC);
        // An equality, unlike the bit tests around it: the edit zones show only when they are the
        // sole target. A value of 3, for example, draws the margins and no zones.
        if (m_alignTargets == 2)
            DrawEditZonesOverlay(pDC);
        if (m_alignTargets & 16)
            DrawFoldLines(pDC);
    }
    CTmpGroup* selection = m_pCurrentPage->GetSelectionGroup();
    CDraw* single = selection->GetSingleMember();
    CViewServices* app = ViewServices();
    // A text frame being edited loses its selection tracker when m_displayBB is 0; other selected
    // objects are not affected by that setting.
    const bool hiddenWhileEditing = state == kMouseEditingText && app && app->Defaults().m_displayBB == 0 &&
                                    single && single->IsTextRect();
    // The tracker is also left out while reshaping and in the states 120 to 123, whatever is
    // selected.
    if (selection->GetChildCount() != 0 && state != kStateReshaping && (state < 120 || state > 123) &&
        !hiddenWhileEditing) {
        const CPoint at = m_pCurrentPage->m_ptSelectionOffset;
        selection->DrawTracker(at.x, at.y, pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, TRUE,
                               AppEditMode() == EditMode::Selection ? 1 : 0);
    }
    if (centreShown)
        DrawXorCentreMark(pDC);
    // The text caret, over everything, in the window that has the focus; a
    // graphic-text caret again within the repainted area.
    if (auto* block = dynamic_cast<CTTBlock*>(GetEditedText())) {
        CRect area;
        pDC->GetClipBox(&area);
        block->m_caret.XorDraw(&area, pDC);
    }
    // Cleared ahead of the scope's end, so that the caret rectangle below is asked for with the
    // flag already off.
    SetCaretPainting(m_hWnd, FALSE);
    RECT caret;
    if (m_bCaretFocus && m_hWnd && GetCaretPaintRect(m_hWnd, &caret))
        pDC->InvertRect(&caret);
}

// Erases by painting the current page's paper. FALSE, when there is no page, tells the window that
// the background was not erased.
BOOL CTavixView::OnEraseBkgnd(CDC* pDC)
{
    if (CTavixDoc* doc = GetTavixDocument())
        m_pCurrentPage = doc->m_pCurrentPage;
    if (!m_pCurrentPage)
        return FALSE;
    CRect box;
    pDC->GetClipBox(&box);
    // With an empty clip there is nothing to convert or erase, so the whole view is refreshed
    // instead.
    if (box.Width() <= 0) {
        OnViewRefresh(0);
        return TRUE;
    }
    box.InflateRect(1, 1);
    CRect rc = DeviceToDocRect(box, m_zoom);
    rc.OffsetRect(m_scrollOrigin);
    // The paper alone, kept inside the part being repainted: the page's own
    // erase lifts the clip, and on the window's image that would wipe what
    // lies outside it.
    const int saved = pDC->SaveDC();
    m_pCurrentPage->DrawPaper(pDC, m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, m_pCurrentPage->m_ptPosition.x,
                              m_pCurrentPage->m_ptPosition.y, rc, 1);
    pDC->RestoreDC(saved);
    return TRUE;
}

void CTavixView::DrawXorCentreMark(CDC* pDC)
{
    DecorationDC dc(this, pDC);
    if (!dc.get())
        return;
    CPoint c;
    DocToDevicePoint(c, m_refPoints[1].x - m_scrollOrigin.x, m_refPoints[1].y - m_scrollOrigin.y, m_zoom);
    // A circle crossed by two lines in black; the white inside leaves the
    // screen as it is in NOT-XOR.
    auto* oldPen = static_cast<CPen*>(dc.get()->SelectStockObject(BLACK_PEN));
    auto* oldBrush = static_cast<CBrush*>(dc.get()->SelectStockObject(WHITE_BRUSH));
    // The sizes are in pixels, added after the conversion, so the mark stays 20 pixels across at
    // any zoom.
    dc.get()->Ellipse(c.x - 10, c.y - 10, c.x + 10, c.y + 10);
    dc.get()->MoveTo(c.x, c.y - 10);
    dc.get()->LineTo(c.x, c.y + 10);
    dc.get()->MoveTo(c.x - 10, c.y);
    dc.get()->LineTo(c.x + 10, c.y);
    if (oldPen)
        dc.get()->SelectObject(oldPen);
    if (oldBrush)
        dc.get()->SelectObject(oldBrush);
}

// --- Invalidation -----------------------------------------------------------------

void CTavixView::InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin)
{
    // An object not placed yet may lie at the edge of the int range.
    const CPoint topLeft = ClampedDiff(POINT{rc.left, rc.top}, m_scrollOrigin);
    const CPoint bottomRight = ClampedDiff(POINT{rc.right, rc.bottom}, m_scrollOrigin);
    CRect device;
    DocToDeviceRect(device, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, m_zoom);
    // Example for an area of 200 x 100 pixels: margin 0 grows it by 21 and 11 pixels a side.
    // Margin 1 first makes it 220 x 120, then adds 23 and 13, so 33 and 23 a side in all. The
    // tenth is taken from the size already grown, so the order matters.
    if (margin == 1)
        device.InflateRect(10, 10);
    if (margin != -1) {
        const int dx = DivideRound(std::abs(device.left - device.right), 10);
        const int dy = DivideRound(std::abs(device.top - device.bottom), 10);
        device.InflateRect(dx + 1, dy + 1);
    }
    InvalidateDeviceRect(device, bUpdateNow);
}

// Takes window pixels, not canvas units; InvalidateDocRect converts and then ends here. The area
// is only marked unless bUpdateNow asks for the paint at once.
void CTavixView::InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow)
{
    if (!m_hWnd)
        return;
    InvalidateRect(&rc, TRUE);
    if (bUpdateNow)
        UpdateNow();
}

void CTavixView::RedrawObject(CDraw* pObject, BOOL bWhole, BOOL bUpdateNow)
{
    // A text frame or a graphic-text block repaints what its last edit
    // changed; other objects are repainted whole.
    CPage* page = pObject ? pObject->GetPage() : nullptr;
    // An object on no page, or on a page other than the shown one, has nothing to repaint in this
    // view.
    if (!page || page != m_pCurrentPage)
        return;
    CRect rc;
    CTextDraw* edited = AsTextFrame(pObject);
    if (!edited)
        edited = dynamic_cast<CTTBlock*>(pObject);
    if (edited && !bWhole)
        rc = edited->TakeDirtyRect();
    else
        pObject->GetRect(&rc);
    // An empty rectangle ends the call before the clones are invalidated too.
    if (rc.IsRectEmpty())
        return;
    POINT pos{};
    // The object's rectangle needs the offset its page reports for it before it is a canvas
    // rectangle, which InvalidateDocRect expects.
    page->GetChildOffset(&pos, pObject);
    rc.OffsetRect(pos.x, pos.y);
    InvalidateDocRect(rc, bUpdateNow, 0);
    pObject->InvalidateClones();
}

// The flag is ignored. InvalidateDeviceRect is virtual, so the large rectangle serves an override
// that works without a window; this class's own version returns at once in that case.
void CTavixView::OnViewRefresh(int)
{
    // Without a window, the whole work area.
    CRect rc(0, 0, INT_MAX / 2, INT_MAX / 2);
    if (m_hWnd)
        GetClientRect(&rc);
    InvalidateDeviceRect(rc, FALSE);
    UpdateNow();
}

int CTavixView::GetClientHeight() const
{
    if (!m_hWnd)
        return 0;
    CRect rc;
    GetClientRect(&rc);
    return rc.Height();
}

std::unique_ptr<CDC> CTavixView::CreateClientDC()
{
    if (!m_hWnd)
        return nullptr;
    // The caller owns the context, and the window's DC is released when the pointer goes.
    return std::make_unique<CClientDC>(this);
}

// --- Decorations --------------------------------------------------------------------

void CTavixView::DrawMarginsOverlay(CDC* pDC)
{
    DecorationDC dc(this, pDC);
    if (dc.get() && m_pCurrentPage)
        m_pCurrentPage->DrawMargins(dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
}

void CTavixView::DrawGuidesOverlay(BOOL bClientRect, CDC* pDC, RECT rc)
{
    DecorationDC dc(this, pDC);
    if (!dc.get() || !m_pCurrentPage)
        return;
    CRect area(rc);
    // With bClientRect the caller's rc is ignored and the visible part of the canvas is used;
    // otherwise rc must already be in canvas units, as OnDraw passes it.
    if (bClientRect) {
        GetClientRect(&area);
        area = DeviceToDocRect(area, m_zoom);
        area.OffsetRect(m_scrollOrigin);
    }
    const CPoint top = m_pCurrentPage->m_ptPosition;
    const CSize size = m_pCurrentPage->m_pageSize;
    // True for a guide exactly on a third or the middle of the page. With start 0 and length
    // 21000000 these are 7000000, 14000000 and 10500000; a guide one unit away is drawn plain.
    auto emphasised = [](int position, int start, int length) {
        return position == start + length / 3 || position == start + 2 * length / 3 ||
               position == start + length / 2;
    };
    for (POSITION pos = m_pCurrentPage->GetFirstHorzGuidePosition(); pos;) {
        const CGuideLine* guide = m_pCurrentPage->GetNextHorzGuide(pos);
        guide->Draw(dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, area,
                    emphasised(guide->m_nPosition, top.y, size.cy));
    }
    for (POSITION pos = m_pCurrentPage->GetFirstVertGuidePosition(); pos;) {
        const CGuideLine* guide = m_pCurrentPage->GetNextVertGuide(pos);
        guide->Draw(dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y, area,
                    emphasised(guide->m_nPosition, top.x, size.cx));
    }
}

void CTavixView::DrawGridOverlay(CDC* pDC)
{
    if (!m_pCurrentPage)
        return;
    DecorationDC dc(this, pDC);
    if (dc.get())
        m_pCurrentPage->m_grid.Draw(dc.get(), m_zoom, m_scrollOrigin, m_pCurrentPage->m_ptPosition,
                                    m_pCurrentPage->m_pageSize, 1, FALSE);
}

void CTavixView::DrawEditZonesOverlay(CDC* pDC)
{
    DecorationDC dc(this, pDC);
    if (!dc.get() || !m_pCurrentPage)
        return;
    for (POSITION pos = m_pCurrentPage->GetFirstEditZonePosition(); pos;)
        m_pCurrentPage->GetNextEditZone(pos)->Draw(dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
}

void CTavixView::DrawFoldLines(CDC* pDC)
{
    // Code 0 means no folds. The sign of any other code gives the direction of the lines, positive
    // for vertical and negative for horizontal, and its magnitude gives the layout.
    if (!m_pCurrentPage || m_pCurrentPage->m_grid.m_nOptionB == 0)
        return;
    DecorationDC dc(this, pDC);
    if (!dc.get())
        return;
    const int code = m_pCurrentPage->m_grid.m_nOptionB;
    // In NOT-XOR the pen shows its own red on white paper, and the same line drawn twice restores
    // what was there.
    CPen pen(PS_DOT, 0, RGB(255, 0, 0));
    CPen* old = dc.get()->SelectObject(&pen);
    CPoint part;
    m_pCurrentPage->GetPartOffset(part);
    CPoint base = part + m_pCurrentPage->m_ptPosition;
    // From here base is relative to the window's corner but still in document units; the
    // conversion to pixels comes last.
    base -= m_scrollOrigin;
    const CPageGrid& grid = m_pCurrentPage->m_grid;
    if (std::abs(code) == 128 || std::abs(code) == CPageGrid::kInsertSheet) {
        // These two codes use fixed rectangles placed from the page's corner, without the part
        // offset. A negative code swaps the axes: for -128 the rectangle becomes (1350000,
        // 14200000, 19650000, 15500000). Only the two edges along the fold direction are drawn.
        CRect r = std::abs(code) == 128 ? CRect(14200000, 1350000, 15500000, 19650000)
                                        : CRect(3650000, 15900000, 17350000, 27700000);
        if (code < 0)
            r = CRect(r.top, r.left, r.bottom, r.right);
        r.OffsetRect(m_pCurrentPage->m_ptPosition - m_scrollOrigin);
        CRect d;
        DocToDeviceRect(d, r.left, r.top, r.right, r.bottom, m_zoom);
        if (code > 0) {
            dc.get()->MoveTo(d.left, d.top), dc.get()->LineTo(d.left, d.bottom);
            dc.get()->MoveTo(d.right, d.top), dc.get()->LineTo(d.right, d.bottom);
        } else {
            dc.get()->MoveTo(d.left, d.top), dc.get()->LineTo(d.right, d.top);
            dc.get()->MoveTo(d.left, d.bottom), dc.get()->LineTo(d.right, d.bottom);
        }
    } else {
        int columns = 1, rows = 1;
        CPoint start = base;
        // Part index 0 draws the folds of every part in the grid, starting at the grid's origin.
        // Any other index draws one part, at the offset already in base.
        if (m_pCurrentPage->GetPartIndex() == 0) {
            m_pCurrentPage->GetPartCount(columns, rows);
            start += grid.m_origin;
        }
        // A grid size that is not positive in both directions falls back to the whole page.
        const CSize size = grid.m_size.cx > 0 && grid.m_size.cy > 0 ? grid.m_size : m_pCurrentPage->m_pageSize;
        for (int row = 0; row < std::max(1, rows); ++row)
            for (int col = 0; col < std::max(1, columns); ++col)
                DrawPartFolds(dc.get(), start + CPoint(col * grid.m_step.x, row * grid.m_step.y), size, code);
    }
    // The pen must leave the context before its destructor runs, since GDI does not delete a pen
    // that is still selected.
    dc.get()->SelectObject(old);
}

// Draws with the pen and raster operation the caller has set. The low three bits of the magnitude
// give n, the number of lines, and the next three give m, the divisions left without a line. Code
// 10 gives n = 2, m = 1 and d = 4: lines at 1/4 and 2/4 of the length, or at 3/4 and 2/4 from the
// far side.
void CTavixView::DrawPartFolds(CDC* pDC, CPoint base, CSize size, int code)
{
    const int v = std::abs(code);
    const int n = v & 7;
    const int m = (v >> 3) & 7;
    const int d = n + m + 1;
    const bool vertical = code >= 1;
    const int length = vertical ? size.cx : size.cy;
    const int side = m_pCurrentPage ? m_pCurrentPage->m_nSide : 1;
    const bool mirrored = m_pCurrentPage && m_pCurrentPage->m_bMirrorSide;
    // An even side counts from the far edge, and mirroring reverses that. With m = 0 the lines
    // divide the length evenly, so the starting edge makes no difference.
    const bool fromFarSide = m != 0 && ((side % 2 == 0) != mirrored);
    for (int k = 1; k <= n; ++k) {
        const int at = fromFarSide ? length - k * length / d : k * length / d;
        CPoint a, b;
        if (vertical) {
            DocToDevicePoint(a, base.x + at, base.y, m_zoom);
            DocToDevicePoint(b, base.x + at, base.y + size.cy, m_zoom);
        } else {
            DocToDevicePoint(a, base.x, base.y + at, m_zoom);
            DocToDevicePoint(b, base.x + size.cx, base.y + at, m_zoom);
        }
        pDC->MoveTo(a);
        pDC->LineTo(b);
    }
}
