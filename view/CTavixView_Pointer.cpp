// CTavixView: what the tools ask of the pointer: canvas and selection-frame
// points, scrolling while a drag leaves the window, and Alt snapping onto a
// guide crossing or a page object's points.
#include "view/CTavixView.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/WinInput.h"
#include "view/tools/SelectToolHandles.h"

#include <cstdlib>
#include <vector>

// Converts pointer positions from window pixels to document units and back, for tools that drag or
// snap. Going in, a point is scaled by m_zoom and then moved by m_scrollOrigin; coming out, the
// two steps run in reverse. Snapping tries the guides first and then the points of the page's
// objects, collecting the best candidate in a NearestPoint. Scrolling during a drag goes through
// the ordinary scroll handlers, so the bars and the origin stay in step.
CPoint CTavixView::CanvasPoint(CPoint device) const
{
    CPoint p;
    DeviceToDocPoint(p, device.x, device.y, m_zoom);
    return p + m_scrollOrigin;
}

CPoint CTavixView::FramePoint(CPoint device) const
{
    // Without a current page there is no selection offset and the canvas point is returned as it
    // is.
    CPoint p = CanvasPoint(device);
    return m_pCurrentPage ? Minus(p, m_pCurrentPage->m_ptSelectionOffset) : p;
}

// Returns TRUE when the origin has really moved, so a caller can tell that its drag point now lies
// elsewhere on the canvas.
BOOL CTavixView::AutoScrollOutside(UINT nFlags, CPoint point)
{
    if (!m_hWnd || !(nFlags & MK_LBUTTON))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const CPoint before = m_scrollOrigin;
    if (point.x < 0)
        OnHScroll(SB_LINELEFT, 0, FrameScrollBar(true));
    else if (point.x > client.right)
        OnHScroll(SB_LINERIGHT, 0, FrameScrollBar(true));
    if (point.y < 0)
        OnVScroll(SB_LINEUP, 0, FrameScrollBar(false));
    else if (point.y > client.bottom)
        OnVScroll(SB_LINEDOWN, 0, FrameScrollBar(false));
    // PtInRect leaves out the right and bottom edges, yet the tests above do not scroll there. In
    // a window 800 wide, x = 800 must count as inside, or the message would be posted again and
    // again with no scrolling.
    if (client.PtInRect(point) || (point.x >= 0 && point.y >= 0 && point.x <= client.right && point.y <= client.bottom))
        return FALSE;
    // Scrolling repeats while the pointer stays outside.
    PostMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    return m_scrollOrigin != before;
}

// --- Alt snapping -----------------------------------------------------------------------

namespace {

// The nearest candidate below the tolerance, which shrinks to it.
struct NearestPoint {
    NearestPoint(CPoint at, long long within) : target(at), tolerance(within) {}
    CPoint target;
    long long tolerance;
    bool found = false;
    void Offer(CPoint candidate)
    {
        // Distance is the sum of both axes, not the straight line: 30 across and 40 down count as
        // 70. The comparison is strict, so among equal candidates the first offered stays.
        const long long d = std::llabs(candidate.x - target.x) + std::llabs(candidate.y - target.y);
        if (d < tolerance) {
            tolerance = d;
            best = candidate;
            found = true;
        }
    }
    CPoint best;
};

void OfferObjectPoints(CDraw* object, CPoint offset, NearestPoint& nearest)
{
    if (object->IsEllipse()) {
        auto* ellipse = static_cast<CEllipse*>(object);
        POINT centre{};
        ellipse->GetRectCenter(&centre);
        nearest.Offer(offset + CPoint(centre));
        POINT ends[4] = {};
        ellipse->GetAnchorPoints(ends);
        for (const POINT& p : ends)
            nearest.Offer(offset + CPoint(p));
        // A circle's foci fall on its centre, which has been offered already.
        if (!ellipse->IsCircle()) {
            POINT foci[2] = {};
            ellipse->GetFoci(foci);
            for (const POINT& p : foci)
                nearest.Offer(offset + CPoint(p));
        }
        return;
    }
    if (!object->IsLine() && !object->IsFigure())
        return;
    auto* complex = static_cast<CComplexDraw*>(object);
    const int parts = complex->GetOutlinePartCount();
    if (parts <= 0)
        return;
    // Both arrays start out null and zero, so a part left unfilled by GetPoints is skipped by the
    // tests below.
    std::vector<POINT*> points(size_t(parts), nullptr);
    std::vector<int> counts(size_t(parts), 0);
    complex->GetPoints(points.data(), counts.data());
    // A single segment also offers its midpoint: ends (10, 20) and (30, 60) give (20, 40).
    if (parts == 1 && counts[0] == 2 && points[0])
        nearest.Offer(offset + CPoint((points[0][0].x + points[0][1].x) / 2, (points[0][0].y + points[0][1].y) / 2));
    for (int k = 0; k < parts; ++k)
        for (int i = 0; points[size_t(k)] && i < counts[size_t(k)]; ++i)
            nearest.Offer(offset + CPoint(points[size_t(k)][i]));
}

} // namespace

// Takes and returns window pixels in the same point, which is left untouched when nothing is near
// enough.
void CTavixView::SnapToAlignmentTargets(POINT& point)
{
    if (!m_pCurrentPage)
        return;
    CPoint at;
    DeviceToDocPoint(at, point.x, point.y, m_zoom);
    at += m_scrollOrigin;
    CViewServices* app = ViewServices();
    // The setting is in pixels; converting it at the current zoom keeps the catching distance the
    // same on screen at any magnification.
    const int tolerance = DeviceToDoc(app ? app->Defaults().m_deltaGuideLine : 20, m_zoom);
    bool snapX = false, snapY = false;
    if (m_alignTargets & 4) {
        for (POSITION pos = m_pCurrentPage->GetFirstVertGuidePosition(); pos && !snapX;) {
            const CGuideLine* guide = m_pCurrentPage->GetNextVertGuide(pos);
            // The first guide within reach wins, even if a later one is nearer. Each axis is
            // settled on its own.
            if (std::abs(at.x - guide->m_nPosition) < tolerance) {
                at.x = guide->m_nPosition;
                snapX = true;
            }
        }
        for (POSITION pos = m_pCurrentPage->GetFirstHorzGuidePosition(); pos && !snapY;) {
            const CGuideLine* guide = m_pCurrentPage->GetNextHorzGuide(pos);
            if (std::abs(at.y - guide->m_nPosition) < tolerance) {
                at.y = guide->m_nPosition;
                snapY = true;
            }
        }
    }
    // Two caught guides fix the point completely. Otherwise object points are measured from the
    // position already moved onto one guide, if any.
    if (!(snapX && snapY)) {
        NearestPoint nearest(at, tolerance);
        for (POSITION pos = m_pCurrentPage->GetFirstChildPosition(nullptr); pos;) {
            CDraw* object = m_pCurrentPage->GetNextChild(&pos);
            POINT offset{};
            m_pCurrentPage->GetChildOffset(&offset, object);
            OfferObjectPoints(object, CPoint(offset), nearest);
        }
        if (nearest.found) {
            // An object point replaces both coordinates, including one a guide had set. snapX then
            // just records that something was caught.
            at = nearest.best;
            snapX = true;
        }
    }
    if (!snapX && !snapY)
        return;
    CPoint device;
    DocToDevicePoint(device, at.x - m_scrollOrigin.x, at.y - m_scrollOrigin.y, m_zoom);
    point = device;
}

