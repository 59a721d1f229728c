// CTavixView: zoom, scroll bars, wheel, pan and page stepping.
#include "view/CTavixView.h"
#include "view/tools/CDeformTool.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "view/CWndRuler.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "figures/CFigure.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "resources/StringIds.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Each bar runs over this many positions, and a scroll step is the distance of one of them, so
// step times this is the greatest origin. With a canvas of 30,000,000 units of which 20,000,000
// show, the step is 1000 and position 10000 means origin 10,000,000.
constexpr int kScrollPositions = 10000;
constexpr int kWheelLine = 423333;  // 4.23 mm
constexpr int kWheelPage = 1269999; // three lines

// A missing page counts as an empty selection, so callers may use the page without a further test
// once this is false.
bool SelectionIsEmpty(CPage* page) { return !page || page->GetSelectionGroup()->GetChildCount() == 0; }

// The bar position of an origin; a canvas that fits has no positions.
int BarPosition(int origin, double step) { return step > 0 ? DivideRound(origin, step) : 0; }

void SetAppMode(EditMode mode)
{
    if (CViewServices* app = ViewServices())
        app->Mode() = mode;
}

// Zoom mode ends in the mode it was entered from; other modes stay.
void LeaveZoomMode(EditMode previous)
{
    if (AppEditMode() == EditMode::Zoom)
        SetAppMode(previous);
}

void ShowAppCursor(int resource)
{
    if (HCURSOR cursor = LoadCursor(HINSTANCE(1), MAKEINTRESOURCE(resource)))
        SetCursor(cursor);
}
} // namespace

CSize CTavixView::ClientSize() const
{
    // Before the window exists the size is 0 by 0.
    CRect rc;
    if (m_hWnd)
        GetClientRect(&rc);
    return CSize(rc.Width(), rc.Height());
}

CSize CTavixView::CanvasSize() const { return m_pCurrentPage ? m_pCurrentPage->m_workSize : CSize(); }

void CTavixView::SetScrollRanges(int cx, int cy, int canvasWidth, int canvasHeight)
{
    const int client[2] = {cx, cy};
    const int canvas[2] = {canvasWidth, canvasHeight};
    for (int axis = 0; axis < 2; ++axis) {
        CScrollBar* bar = FrameScrollBar(axis == 0);
        if (!bar)
            continue;
        const double extent = canvas[axis] * m_zoom;
        // r is the visible share of the canvas. The zoom is in pixels per 1000 document units,
        // hence the factor. An empty canvas is given r = 1 and so avoids the division.
        const double r = extent > 0 ? client[axis] * 1000.0 / extent : 1.0;
        if (r >= 1.0) {
            // The whole canvas shows: the thumb covers the whole bar.
            bar->SetScrollInfo(0, kScrollPositions, kScrollPositions + 1);
            continue;
        }
        // The page is added to the range so that the last reachable position stays near
        // kScrollPositions whatever the thumb size. With a quarter visible, r = 0.25 gives a page
        // of 3333 in a range of 13333, again a quarter of the bar.
        const int page = RoundToInt(r / (1 - r) * kScrollPositions);
        bar->SetScrollInfo(0, kScrollPositions + page, page);
    }
}

// Must run after each change of zoom and before the bars are set, since positions are worked out
// from these steps. A step turns negative when the window shows more than the canvas; BarPosition,
// the wheel and panning all take that as nothing to scroll.
void CTavixView::UpdateScrollSteps()
{
    const CSize client = ClientSize();
    const CSize canvas = CanvasSize();
    m_scrollStepX = (canvas.cx - DeviceToDoc(client.cx, m_zoom)) / double(kScrollPositions);
    m_scrollStepY = (canvas.cy - DeviceToDoc(client.cy, m_zoom)) / double(kScrollPositions);
    SetScrollRanges(client.cx, client.cy, canvas.cx, canvas.cy);
}

void CTavixView::SetBarsFromOrigin()
{
    if (CScrollBar* bar = FrameScrollBar(true))
        bar->SetScrollPos(BarPosition(m_scrollOrigin.x, m_scrollStepX));
    if (CScrollBar* bar = FrameScrollBar(false))
        bar->SetScrollPos(BarPosition(m_scrollOrigin.y, m_scrollStepY));
}

void CTavixView::UpdateCanZoomOut()
{
    const CSize client = ClientSize();
    const CSize page = m_pCurrentPage ? m_pCurrentPage->GetPageSize() : CSize();
    // Zooming out stays possible while the page fills more than half the window in either
    // direction. In a window of 800 by 600, a page drawn 400 by 300 no longer qualifies.
    m_canZoomOut = (DocToDevice(page.cx, m_zoom) > client.cx / 2 || DocToDevice(page.cy, m_zoom) > client.cy / 2) ? 1 : 0;
}

void CTavixView::RepaintAfterZoom()
{
    Tool<CDeformTool>().RedoForZoom();
    PushMouseState();
    // The painting has to happen inside this mouse state, so UpdateNow forces it before the state
    // is popped; Invalidate alone would leave it until later.
    SetMouseState(MS_ZOOM_IDLE);
    Invalidate(TRUE);
    UpdateNow();
    PopMouseState();
}

// Expects m_zoom to hold the new value already. The flags let a caller keep an axis it has placed
// itself.
void CTavixView::CenterAfterZoom(double oldZoom, BOOL bHorz, BOOL bVert)
{
    const CSize client = ClientSize();
    if (SelectionIsEmpty(m_pCurrentPage)) {
        // Holds the window's centre in place. Going from 0.04 to 0.08 in a window 800 wide,
        // 20,000,000 units were visible and keep is 0.5, so the origin moves by 5,000,000; the
        // 10,000,000 now visible have the same middle.
        const double keep = 1 - oldZoom / m_zoom;
        if (bHorz)
            m_scrollOrigin.x += DivideRound(DeviceToDoc(client.cx, oldZoom) * keep, 2);
        if (bVert)
            m_scrollOrigin.y += DivideRound(DeviceToDoc(client.cy, oldZoom) * keep, 2);
        return;
    }
    const CRect sel = m_pCurrentPage->GetSelectionRect();
    // Doubling the zoom in the conversion yields half the window's extent. The edges are added as
    // doubles so that large coordinates cannot overflow an int.
    if (bHorz)
        m_scrollOrigin.x = DivideRound(double(sel.left) + sel.right, 2) - DeviceToDoc(client.cx, 2 * m_zoom);
    if (bVert)
        m_scrollOrigin.y = DivideRound(double(sel.top) + sel.bottom, 2) - DeviceToDoc(client.cy, 2 * m_zoom);
}

void CTavixView::ShowZoomInCombo()
{
    // The box is the active window's: a view refitted behind it (the tiled
    // windows' resizes) keeps its zoom to itself.
    if (CTavixView* active = GetActiveTavixView(); active && active != this)
        return;
    if (CViewFrame* main = ViewFrame())
        main->ShowZoom(m_zoom);
}

// --- Zoom -------------------------------------------------------------------------

void CTavixView::ZoomToRect(CRect rc, BOOL bMargin)
{
    // Measured at zoom 1.0, the sides come out in thousands of units, so pixels divided by them
    // give a zoom directly: 800 pixels over 20,000,000 units is 800 / 20000 = 0.04.
    int w = DocToDevice(std::abs(double(rc.right) - rc.left), 1.0);
    int h = DocToDevice(std::abs(double(rc.bottom) - rc.top), 1.0);
    // A rectangle without width or height would otherwise divide by zero.
    w = w == 0 ? 1 : w;
    h = h == 0 ? 1 : h;
    const CSize client = ClientSize();
    // The margin is 50 pixels for the whole axis, 25 on each side once the rectangle is centred.
    const int cw = client.cx - (bMargin ? 50 : 0);
    const int ch = client.cy - (bMargin ? 50 : 0);
    // The smaller ratio lets the rectangle fit both ways, unless the lower limit of the clamp is
    // reached.
    m_zoom = std::clamp(std::min(double(cw) / w, double(ch) / h), 0.001, 1.0);
    m_scrollOrigin.x = DivideRound(double(rc.left) + rc.right, 2) - DeviceToDoc(client.cx, 2 * m_zoom);
    m_scrollOrigin.y = DivideRound(double(rc.top) + rc.bottom, 2) - DeviceToDoc(client.cy, 2 * m_zoom);
    UpdateScrollSteps();
    SetBarsFromOrigin();
    m_canZoomIn = m_zoom <= 0.5 ? 1 : 0;
    m_canZoomOut = 1;
    Invalidate(TRUE);
    RedrawRulers();
    ShowZoomInCombo();
}

void CTavixView::FitFullPage(BOOL bRestoreMode)
{
    if (!m_pCurrentPage)
        return;
    CPoint part;
    m_pCurrentPage->GetPartOffset(part);
    const CSize size = m_pCurrentPage->GetPageSize();
    CRect rc(part, size);
    // Outside full screen a tenth of the page is added on every side, so a page 20,000,000 wide is
    // fitted as 24,000,000.
    if (!IsMainFrameFullScreen())
        rc.InflateRect(size.cx / 10, size.cy / 10);
    rc.OffsetRect(m_pCurrentPage->m_ptPosition);
    PushMouseState();
    SetMouseState(MS_ZOOM_IDLE);
    ZoomToRect(rc, FALSE);
    PopMouseState();
    // Comes after ZoomToRect because that sets m_canZoomIn from the zoom reached, and here both
    // directions are to stay open.
    m_zoomMode = 0;
    m_canZoomOut = m_canZoomIn = 1;
    ShowZoomInCombo();
    if (bRestoreMode)
        LeaveZoomMode(m_prevMode);
}

BOOL CTavixView::SetZoomFactor(double factor)
{
    // Written as a negated range so that NaN is refused as well.
    if (!(factor >= 0.1 && factor <= 50))
        return FALSE;
    const double oldZoom = m_zoom;
    // A factor of 1.0 is real size, since 1000 document units are a hundredth of a millimetre.
    // Then come the steps, the origin and the bars, in that order, each using the one before.
    m_zoom = ScreenPixelsPerHundredthMm() * factor;
    m_zoomMode = 2;
    UpdateScrollSteps();
    CenterAfterZoom(oldZoom, TRUE, TRUE);
    SetBarsFromOrigin();
    RepaintAfterZoom();
    UpdateCanZoomOut();
    m_canZoomIn = m_zoom <= 0.5 ? 1 : 0;
    RedrawRulers();
    return TRUE;
}

void CTavixView::SelectZoomItem(int item)
{
    static const double factors[] = {0.5, 0.75, 1.0, 2.0, 4.0};
    // Items 0 to 4 pick a factor from the table, 5 fits the page and 6 its width; other numbers
    // are ignored.
    if (item >= 0 && item < 5)
        SetZoomFactor(factors[item]);
    else if (item == 5)
        FitFullPage(FALSE);
    else if (item == 6)
        ZoomPageWidth();
}

void CTavixView::ZoomPageWidth()
{
    if (!m_pCurrentPage)
        return;
    const CSize client = ClientSize();
    const CSize page = m_pCurrentPage->GetPageSize();
    if (page.cx <= 0 || client.cx <= 0)
        return;
    const double oldZoom = m_zoom;
    m_canZoomOut = m_canZoomIn = 1;
    m_zoomMode = 2;
    // The 1.02 leaves two percent of the page width free. For a page 21,000,000 wide in 1071
    // pixels the zoom is 1071 / 21420 = 0.05.
    m_zoom = client.cx / (page.cx / 1000.0 * 1.02);
    UpdateScrollSteps();
    // Half of the greatest origin puts the middle of the canvas in the middle of the window, so
    // CenterAfterZoom is asked for the vertical axis alone.
    m_scrollOrigin.x = RoundToInt(m_scrollStepX * kScrollPositions / 2);
    CenterAfterZoom(oldZoom, FALSE, TRUE);
    SetBarsFromOrigin();
    RepaintAfterZoom();
    RedrawRulers();
}

void CTavixView::OnZoomOut()
{
    if (!m_canZoomOut || !m_pCurrentPage)
        return;
    m_zoom /= 1.5;
    m_zoomMode = 2;
    UpdateScrollSteps();
    const CSize client = ClientSize();
    // Keeps the centre in place. The visible extent has grown by half, and a quarter of the old
    // extent, which is a sixth of the new one, must go to each side: from 12,000,000 to 18,000,000
    // the origin moves back 3,000,000.
    m_scrollOrigin.x -= DeviceToDoc(client.cx, 6 * m_zoom);
    m_scrollOrigin.y -= DeviceToDoc(client.cy, 6 * m_zoom);
    SetBarsFromOrigin();
    PushMouseState();
    SetMouseState(MS_ZOOM_IDLE);
    Invalidate(TRUE);
    UpdateNow();
    UpdateCanZoomOut();
    m_canZoomIn = 1;
    RedrawRulers();
    PopMouseState();
    ShowZoomInCombo();
    LeaveZoomMode(m_prevMode);
}

// Changes no magnification itself; it arms zoom mode, its cursor and its prompt for a later click.
void CTavixView::OnZoomIn()
{
    if (!m_canZoomIn)
        return;
    // Saving the mode again while already zooming would overwrite m_prevMode with Zoom, leaving no
    // mode to go back to, and would push a second mouse state.
    if (AppEditMode() != EditMode::Zoom) {
        m_prevMode = AppEditMode();
        SetAppMode(EditMode::Zoom);
        PushMouseState();
    }
    SetMouseState(MS_ZOOM_IDLE);
    m_zoomMode = 2;
    ShowAppCursor(kCursorZoom);
    SetPromptText(IDS_PROMPT_ZOOM_CLICK);
}

void CTavixView::OnZoomActualSize()
{
    SelectZoomItem(2);
    LeaveZoomMode(m_prevMode);
}

void CTavixView::ZoomAroundPoint(CPoint point)
{
    const CSize client = ClientSize();
    // A third of the window to each side makes a rectangle of two thirds, so the zoom grows by
    // 1.5, the same ratio OnZoomOut uses: 900 pixels over a 600 pixel rectangle.
    const CSize half(client.cx / 3, client.cy / 3);
    ZoomToDeviceRect(point - half, point + half);
}

// The corners may come in any order, because ZoomToRect takes the absolute size and the middle.
void CTavixView::ZoomToDeviceRect(CPoint start, CPoint end)
{
    CRect rc(DeviceToDoc(start.x, m_zoom), DeviceToDoc(start.y, m_zoom), DeviceToDoc(end.x, m_zoom),
             DeviceToDoc(end.y, m_zoom));
    rc.OffsetRect(m_scrollOrigin);
    ZoomToRect(rc, FALSE);
    m_zoomMode = 2;
}

namespace {
bool HasSelectedPoint(const CFigure& figure)
{
    for (int selected : figure.PointSelected())
        if (selected)
            return true;
    return false;
}
} // namespace

void CTavixView::ZoomByStep(BOOL bIn)
{
    if (!bIn) {
        // OnZoomOut ends by returning to m_prevMode; storing the current mode first makes that
        // return change nothing.
        m_prevMode = AppEditMode();
        OnZoomOut();
        return;
    }
    if (m_canZoomIn != 1)
        return;
    CRect device;
    if (!SelectionIsEmpty(m_pCurrentPage)) {
        CRect sel = m_pCurrentPage->GetSelectionRect();
        // While a figure is reshaped, zoom in on its selected points.
        CReshapeTool& reshape = Tool<CReshapeTool>();
        // The cast yields null when nothing is being reshaped or the object is no figure, and the
        // whole selection is used instead.
        auto* figure = dynamic_cast<CFigure*>(reshape.m_pReshapedFigure);
        if (figure && GetMouseState() == MS_RESHAPE_IDLE && figure->GetReshapeState() != 0 &&
            HasSelectedPoint(*figure)) {
            figure->GetSelectedPointsRect(&sel);
            // The points' rectangle lacks the page offset, which is added here before the scroll
            // origin is taken off below.
            sel.OffsetRect(reshape.CurrentPageOffset());
        }
        sel.OffsetRect(-m_scrollOrigin.x, -m_scrollOrigin.y);
        DocToDeviceRect(device, sel.left, sel.top, sel.right, sel.bottom, m_zoom);
    } else {
        GetClientRect(&device);
    }
    ZoomAroundPoint(device.CenterPoint());
}

void CTavixView::EndZoomMode() { LeaveZoomMode(m_prevMode); }

// --- Scroll bars, wheel and pan ------------------------------------------------------

void CTavixView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollAxis(true, nSBCode, nPos, pScrollBar);
}

void CTavixView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    ScrollAxis(false, nSBCode, nPos, pScrollBar);
}

// Moves one axis for both bars. It settles the new origin and the matching pixel shift first, then
// updates the bar, window and page together.
void CTavixView::ScrollAxis(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pBar)
{
    if (!pBar)
        return;
    const CSize client = ClientSize();
    const int clientLength = bHorz ? client.cx : client.cy;
    const double step = bHorz ? m_scrollStepX : m_scrollStepY;
    // A reference, so every change below lands in m_scrollOrigin at once; old keeps the starting
    // value for the shift.
    int& origin = bHorz ? m_scrollOrigin.x : m_scrollOrigin.y;
    const int old = origin;
    const int maxOrigin = int(step * kScrollPositions);
    int shift = 0; // content movement in pixels, positive right or down
    bool changed = false;
    auto stepBy = [&](int pixels, int sign) {
        const int docStep = DeviceToDoc(pixels, m_zoom);
        if (sign < 0 && origin > 0) {
            origin = std::max(0, origin - docStep);
            // When the step is cut short at a limit, the shift covers just the distance left. At
            // zoom 0.04 a 40 pixel step is 1,000,000 units; from origin 600,000 the content moves
            // 24 pixels.
            shift = origin == 0 ? DocToDevice(old, m_zoom) : pixels;
            changed = true;
        } else if (sign > 0 && origin < maxOrigin) {
            origin = std::min(maxOrigin, origin + docStep);
            shift = -(origin == maxOrigin ? DocToDevice(double(maxOrigin) - old, m_zoom) : pixels);
            changed = true;
        }
    };
    switch (nSBCode) {
    case SB_LINEUP: stepBy(DivideRound(clientLength, 20), -1); break;
    case SB_LINEDOWN: stepBy(DivideRound(clientLength, 20), +1); break;
    case SB_PAGEUP: stepBy(DivideRound(clientLength, 2), -1); break;
    case SB_PAGEDOWN: stepBy(DivideRound(clientLength, 2), +1); break;
    case SB_THUMBPOSITION: {
        const int barPos = pBar->GetScrollPos();
        if (barPos != int(nPos)) {
            // The bar's stored position is the old one and nPos the new. The shift is in whole
            // pixels and the origin is derived from it, so scrolled content and origin agree. With
            // step 1000 and zoom 0.04, going from 2000 to 2500 shifts by -20 pixels and gives
            // origin 2,500,000.
            shift = DocToDevice((double(barPos) - int(nPos)) * step, m_zoom);
            origin = RoundToInt(barPos * step - shift * 1000.0 / m_zoom);
            changed = true;
        }
        break;
    }
    // While the thumb is dragged the origin follows but changed stays false: the rulers move and
    // the window content waits. SB_THUMBPOSITION measures from the bar, so this interim origin
    // does not disturb it.
    case SB_THUMBTRACK: origin = RoundToInt(double(nPos) * step); break;
    default: break;
    }
    if (changed) {
        pBar->SetScrollPos(BarPosition(origin, step));
        // The existing picture is moved first and the page told of the new origin, so that
        // UpdateNow paints with matching values.
        ScrollWindow(bHorz ? shift : 0, bHorz ? 0 : shift);
        if (m_pCurrentPage)
            m_pCurrentPage->OnViewScrolled(0, 0, m_scrollOrigin.x, m_scrollOrigin.y, m_zoom);
        UpdateNow();
    }
    RedrawRulers();
}

BOOL CTavixView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // The order decides who gets the wheel: page stepping in full screen, then a deformation
    // control, then zooming with Ctrl, and scrolling last.
    if (IsMainFrameFullScreen()) {
        StepPageOrPart(zDelta > 0);
        return TRUE;
    }
    if (Tool<CDeformTool>().ChangeControlValue(zDelta))
        return TRUE;
    if (nFlags & MK_CONTROL) {
        ZoomByStep(zDelta > 0);
        return TRUE;
    }
    if (m_panning || m_scrollStepY <= 0)
        return TRUE; // nothing to scroll
    const int lines = GetWheelScrollLines();
    // Turning the wheel forward gives a positive delta but must lower the origin, hence the minus.
    // One notch is 120: a delta of -120 with three lines gives n = 3, a move of 1,269,999 units
    // down.
    const int n = RoundToInt(double(-zDelta) * lines / 120);
    int d = 0;
    if (n == -1 || lines == -1)
        d = zDelta > 0 ? -kWheelPage : kWheelPage;
    else
        d = std::min(n * kWheelLine, kWheelPage);
    const int old = m_scrollOrigin.y;
    const int maxOrigin = int(m_scrollStepY * kScrollPositions);
    m_scrollOrigin.y = std::clamp(old + d, 0, std::max(0, maxOrigin));
    if (m_scrollOrigin.y == old)
        return TRUE;
    if (CScrollBar* bar = FrameScrollBar(false))
        bar->SetScrollPos(BarPosition(m_scrollOrigin.y, m_scrollStepY));
    // Content moves against the origin, so the sign is reversed. Movement is vertical, which is
    // why one ruler is enough to repaint.
    ScrollWindow(0, -DocToDevice(double(m_scrollOrigin.y) - old, m_zoom));
    if (m_pCurrentPage)
        m_pCurrentPage->OnViewScrolled(0, 0, m_scrollOrigin.x, m_scrollOrigin.y, m_zoom);
    UpdateNow();
    if (CWndRuler* ruler = GetVertRuler(); ruler && ruler->m_hWnd)
        ruler->Invalidate(TRUE);
    return TRUE;
}

void CTavixView::OnMButtonDown(UINT nFlags, CPoint point)
{
    // Any other button, Shift or Ctrl held at the same time makes the flags differ and leaves the
    // press to default handling.
    if (nFlags != MK_MBUTTON) {
        Default();
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    m_panStartCursor = screen;
    // The start origin is the base for the whole drag, while the last origin records what the
    // window content currently shows.
    m_panStartOrigin = m_panLastOrigin = m_scrollOrigin;
    m_panning = 1;
    // Capture brings the button release here even when the pointer has left the window;
    // OnMButtonUp ends both capture and timer.
    SetCapture();
    ShowAppCursor(kCursorCrossGrid);
    SetTimer(kTimerPan, 20);
}

void CTavixView::OnPanTimer()
{
    if (!m_panning)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const CPoint before = m_scrollOrigin;
    // Worked out from the start of the drag each time, so rounding does not add up. Pulling 100
    // pixels left at zoom 0.04 raises the origin by 2,500,000. The test on the step keeps the
    // clamp's upper limit from falling below 0.
    if (m_scrollStepX > 0)
        m_scrollOrigin.x = std::clamp(m_panStartOrigin.x + DeviceToDoc(m_panStartCursor.x - cursor.x, m_zoom), 0,
                                      int(m_scrollStepX * kScrollPositions));
    if (m_scrollStepY > 0)
        m_scrollOrigin.y = std::clamp(m_panStartOrigin.y + DeviceToDoc(m_panStartCursor.y - cursor.y, m_zoom), 0,
                                      int(m_scrollStepY * kScrollPositions));
    if (m_scrollOrigin == before)
        return;
    RedrawRulers();
    SetBarsFromOrigin();
    CTavixDoc* doc = GetTavixDocument();
    // With this flag set the content follows the pointer on every tick. Otherwise the bars and
    // rulers move now and the content is scrolled once, in OnMButtonUp.
    if (doc && doc->m_bShowSkeleton) {
        ScrollWindow(DocToDevice(double(m_panLastOrigin.x) - m_scrollOrigin.x, m_zoom),
                     DocToDevice(double(m_panLastOrigin.y) - m_scrollOrigin.y, m_zoom));
        m_panLastOrigin = m_scrollOrigin;
        if (m_pCurrentPage)
            m_pCurrentPage->OnViewScrolled(0, 0, m_scrollOrigin.x, m_scrollOrigin.y, m_zoom);
        UpdateNow();
    }
}

void CTavixView::OnMButtonUp(UINT, CPoint)
{
    if (m_panning) {
        m_panning = 0;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        ReleaseCapture();
        KillTimer(kTimerPan);
        CTavixDoc* doc = GetTavixDocument();
        // The content still stands where the drag began, so it is scrolled by the full distance
        // from m_panStartOrigin.
        if (doc && !doc->m_bShowSkeleton && m_scrollOrigin != m_panStartOrigin) {
            SetBarsFromOrigin();
            ScrollWindow(DocToDevice(double(m_panStartOrigin.x) - m_scrollOrigin.x, m_zoom),
                         DocToDevice(double(m_panStartOrigin.y) - m_scrollOrigin.y, m_zoom));
            if (m_pCurrentPage)
                m_pCurrentPage->OnViewScrolled(0, 0, m_scrollOrigin.x, m_scrollOrigin.y, m_zoom);
            UpdateNow();
        }
    }
    Default();
}

// --- Page and part stepping ------------------------------------------------------------

void CTavixView::StepPageOrPart(BOOL bForward)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage)
        return;
    bool changed = false;
    int columns = 0, rows = 0;
    const int part = m_pCurrentPage->GetPartIndex();
    const int parts = m_pCurrentPage->GetPartCount(columns, rows);
    // Parts count from 1, and index 0 means the page is not being stepped by parts. At the first
    // or last part the step passes on to the neighbouring page.
    if (part != 0 && (bForward ? part < parts : part >= 2)) {
        m_pCurrentPage->SetPartIndex(bForward ? part + 1 : part - 1);
        changed = true;
    } else if (doc->GetPageCount() > 1) {
        const int count = doc->GetPageCount();
        // Wraps around at both ends: with 5 pages, forward from index 4 gives 0 and back from 0
        // gives (0 + 4) % 5 = 4. Adding count - 1 avoids a negative remainder. GoToPage is given a
        // number counted from 1.
        const int index = (doc->GetCurrentPageIndex() + (bForward ? 1 : count - 1)) % count;
        GoToPage(index + 1);
        // The current page is read afresh, as GoToPage may have changed it. Forward enters at the
        // first part and backward at the last; the maximum keeps the index from becoming 0.
        if (m_pCurrentPage && m_pCurrentPage->GetPartIndex() != 0)
            m_pCurrentPage->SetPartIndex(bForward ? 1 : std::max(1, m_pCurrentPage->GetPartCount(columns, rows)));
        changed = true;
    }
    // A single page with no further part leaves the selection, mouse state and zoom as they were.
    if (!changed || !m_pCurrentPage)
        return;
    m_pCurrentPage->GetSelectionGroup()->EmptyLists();
    SetMouseState(kMouseIdle);
    ZoomFullPage();
}
