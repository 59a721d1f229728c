/*
 * Runs the zoom gesture from press to release. The press stores the start and captures the mouse,
 * moves redraw a NOT-XOR band, and the release zooms, frees the mouse, ends the zoom mode and pops
 * the mouse state. The mouse state tells whether a band is on screen.
 */
#include "view/tools/CZoomTool.h"

#include "document/CPage.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <cstdlib>

namespace {

constexpr UINT kZoomToolClickPrompt = 51315, kZoomToolReleasePrompt = 51316, kZoomToolSelectPrompt = 51303;
constexpr int kZoomToolCursor = 238;

void ShowZoomCursor()
{
    if (HCURSOR cursor = LoadCursor(HINSTANCE(1), MAKEINTRESOURCE(kZoomToolCursor)))
        SetCursor(cursor);
}

// Drawing the same corners again erases the band. It uses whatever pen the DC has selected.
void DrawZoomRubber(CDC* pDC, CPoint a, CPoint b)
{
    if (!pDC)
        return;
    const int old = pDC->SetROP2(R2_NOTXORPEN);
    const POINT pts[5] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}, {a.x, a.y}};
    pDC->Polyline(pts, 5);
    pDC->SetROP2(old);
}

} // namespace

ToolReply CZoomTool::OnButtonDown(UINT, CPoint point)
{
    ZoomModeButtonDown(point);
    return ToolReply::Taken;
}

ToolReply CZoomTool::OnMouseMove(UINT nFlags, CPoint point)
{
    ZoomModeMouseMove(nFlags, point);
    return ToolReply::Taken;
}

ToolReply CZoomTool::OnButtonUp(UINT, CPoint point)
{
    ZoomModeButtonUp(point);
    return ToolReply::Taken;
}

void CZoomTool::ZoomModeButtonDown(CPoint point)
{
    // A second button pressed during the gesture must not move its start.
    if (State() != MS_ZOOM_IDLE)
        return;
    SetState(MS_ZOOM_PRESSED);
    m_zoomDragStart = m_zoomDragEnd = point;
    View().SetCapture();
}

void CZoomTool::ZoomModeMouseMove(UINT nFlags, CPoint point)
{
    if (!(nFlags & (MK_LBUTTON | MK_RBUTTON))) {
        ShowZoomCursor();
        SetPrompt(kZoomToolClickPrompt);
        return;
    }
    const int state = State();
    if (state != MS_ZOOM_PRESSED && state != MS_ZOOM_DRAGGING)
        return;
    std::unique_ptr<CDC> dc = ClientDC();
    // The first move has no earlier band to erase. Any move starts the drag; whether it was large
    // enough is decided at the release.
    if (state == MS_ZOOM_PRESSED) {
        SetPrompt(kZoomToolReleasePrompt);
        SetState(MS_ZOOM_DRAGGING);
    } else {
        DrawZoomRubber(dc.get(), m_zoomDragStart, m_zoomDragEnd);
    }
    m_zoomDragEnd = point;
    DrawZoomRubber(dc.get(), m_zoomDragStart, m_zoomDragEnd);
    ShowZoomCursor();
}

void CZoomTool::ZoomModeButtonUp(CPoint point)
{
    CTavixView& view = View();
    const int state = State();
    if (state == MS_ZOOM_PRESSED) {
        view.ZoomAroundPoint(point);
        view.m_canZoomOut = 1;
    } else if (state == MS_ZOOM_DRAGGING) {
        m_zoomDragEnd = point;
        // Both sides must be within 5 pixels to count as a click: 4 by 5 zooms around the point, 4
        // by 6 onto the rectangle.
        if (std::abs(m_zoomDragStart.x - point.x) <= 5 && std::abs(m_zoomDragStart.y - point.y) <= 5)
            view.ZoomAroundPoint(point);
        else
            view.ZoomToDeviceRect(m_zoomDragStart, m_zoomDragEnd);
        // Comes after the zoom so that the page receives the new scroll origin and factor.
        if (CPage* page = Page())
            page->OnViewScrolled(0, 0, ScrollOrigin().x, ScrollOrigin().y, Zoom());
        view.m_canZoomOut = 1;
    }
    // From here on the steps run in any state, so a release without a press also leaves the mode.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    SetPrompt(kZoomToolSelectPrompt);
    ReleaseCapture();
    view.EndZoomMode();
    view.PopMouseState();
}
