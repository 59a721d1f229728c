// What the drawing tools share: the point buffer's units and room, the
// creation of the finished shape, the click that selects instead of
// drawing, Alt snapping and the XOR marks.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "undo/CCreateObjectTask.h"
#include "view/input/MouseStates.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Measured in screen pixels; tests made in document units convert it with the zoom first, so the
// catch area keeps its size on screen at every zoom.
constexpr int kNearFirstPixels = 5;

} // namespace

// One function-local static, built at the first call, serves every caller. The returned reference
// lets a change made by one caller reach all later reads.
DrawToolOptions& CurrentDrawToolOptions()
{
    static DrawToolOptions options;
    return options;
}

// The tool is kept in the document, so views on the same document share it. With no document the
// answer is freehand.
int CTavixView::CurrentDrawTool() const
{
    const CTavixDoc* doc = GetTavixDocument();
    return doc ? doc->m_nTool : kToolFreehand;
}

// -1 stands for no current page; SetShapeKind then ignores the call.
int CTavixView::ShapeKind() const { return m_pCurrentPage ? m_pCurrentPage->m_nConstructionKind : -1; }

void CTavixView::SetShapeKind(int kind)
{
    if (m_pCurrentPage)
        m_pCurrentPage->m_nConstructionKind = kind;
}

// count is the index of the last point to store, not a number of points, and closing reserves
// slots after it. The strict comparison keeps the highest index inside the array: MoveFreehand
// asks with m_drawPointCount + 3 before it writes there. A refusal beeps and leaves the buffer
// unchanged.
BOOL CTavixView::DrawPointFits(int count, int closing)
{
    if (count >= 0 && count + closing < kDrawPointCapacity)
        return TRUE;
    MessageBeep(MB_ICONEXCLAMATION);
    return FALSE;
}

// --- Units of the buffer ---------------------------------------------------------------

void CTavixView::DrawPointsToDevice()
{
    // The flag records which units the buffer holds now. Without this test a second call would
    // shift and scale the points twice.
    if (m_drawPointsInDevice)
        return;
    // The last valid point sits at index m_drawPointCount itself, hence <=; the second test keeps
    // the loop inside the array.
    for (int i = 0; i <= m_drawPointCount && i < kDrawPointCapacity; ++i) {
        CPoint d;
        // The scroll origin is in document units, so it comes off before the scaling; the way back
        // adds it after the scaling.
        DocToDevicePoint(d, m_drawPoints[i].x - m_scrollOrigin.x, m_drawPoints[i].y - m_scrollOrigin.y, m_zoom);
        m_drawPoints[i] = d;
    }
    m_drawPointsInDevice = TRUE;
}

void CTavixView::DrawPointsToDocument()
{
    if (!m_drawPointsInDevice)
        return;
    for (int i = 0; i <= m_drawPointCount && i < kDrawPointCapacity; ++i) {
        CPoint d;
        DeviceToDocPoint(d, m_drawPoints[i].x, m_drawPoints[i].y, m_zoom);
        m_drawPoints[i] = d + m_scrollOrigin;
    }
    m_drawPointsInDevice = FALSE;
}

// point comes in device pixels whichever units the buffer holds. Either it is compared directly,
// or both the point and the tolerance are taken to document units.
BOOL CTavixView::IsNearFirstDrawPoint(CPoint point) const
{
    if (m_drawPointsInDevice)
        return InSquareAround(point, m_drawPoints[0], kNearFirstPixels);
    CPoint doc;
    DeviceToDocPoint(doc, point.x, point.y, m_zoom);
    return InSquareAround(doc + m_scrollOrigin, m_drawPoints[0], DeviceToDoc(kNearFirstPixels, m_zoom));
}

// Whether the last point (document units) closes the curve on point 0.
BOOL CTavixView::CloseSquareHolds() const
{
    return InSquareAround(m_drawPoints[m_drawPointCount], m_drawPoints[0], DeviceToDoc(kNearFirstPixels, m_zoom));
}

// --- Building ---------------------------------------------------------------------------

CSettings CTavixView::NewShapeStyle()
{
    // The second slot is refilled from the first for each new shape, so anything left there by an
    // earlier shape does not carry over.
    m_defaultStyles[0][1] = m_defaultStyles[0][0];
    return m_defaultStyles[0][1];
}

// Takes over pObject: without a document it is deleted here, otherwise it goes to the creation
// task. Callers must not use or delete it afterwards. Adding the task makes each shape one undo
// step.
void CTavixView::PushNewShape(CDraw* pObject, POINT anchor)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc) {
        delete pObject;
        return;
    }
    doc->m_taskStack.AddTask(
        new CCreateObjectTask(doc, pObject, anchor.x, anchor.y, 0, TRUE, CCreateObjectTask::kInteractive));
}

// Turns the point buffer into one object and queues it, anchored at point 0. The objects get
// m_drawPointCount + 1 points, because the count is the index of the last one.
void CTavixView::BuildCurve(int kind, BOOL bClosed)
{
    const CSettings style = NewShapeStyle();
    if (kind == kToolPolyline) {
        auto* line = new CLine;
        line->Create(m_drawPoints, m_drawPointCount + 1, m_zoom, style, bClosed, 1, TRUE);
        PushNewShape(line, m_drawPoints[0]);
        return;
    }
    CBezier* curve = kind == kToolSpline ? new CSpline : kind == kToolFreehand ? new CFreeHand : new CBezier;
    curve->Create(m_drawPoints, m_drawPointCount + 1, m_zoom, style, bClosed, 1);
    PushNewShape(curve, m_drawPoints[0]);
}

// --- Selection instead of drawing -------------------------------------------------------

void CTavixView::ClickSelectWithTool(CPoint point)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!m_pCurrentPage || !doc)
        return;
    CPoint at;
    DeviceToDocPoint(at, point.x, point.y, m_zoom);
    at += m_scrollOrigin;
    CDraw* hit = m_pCurrentPage->HitTestObjects(at.x, at.y);
    // A miss or a locked object ends the click before the mode changes, so the drawing tool stays
    // active.
    if (!hit || hit->GetLockLevel() != 0)
        return;
    doc->OnModeSelection(ID_MODE_SELECTION);
    if (GetSingleSelection() != hit)
        SelectObjectWithFeedback(hit, 1, FALSE);
}

// Selects pObject and repaints what changed. Unless feedback is 2 or bAdd is set, the old
// selection is emptied first, so a null pObject just clears it. Feedback 0 skips the repaint of
// the new selection but not that of the old one.
void CTavixView::SelectObjectWithFeedback(CDraw* pObject, int feedback, BOOL bAdd)
{
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    CRect old;
    // The old rectangle is read before EmptyLists, since the emptied group could no longer tell
    // which area to repaint.
    group->GetRect(&old);
    old.OffsetRect(m_pCurrentPage->m_ptSelectionOffset);
    if (group->GetChildCount() > 0 && feedback != 2 && !bAdd) {
        group->UpdateUI(0);
        group->EmptyLists();
        InvalidateDocRect(old, FALSE, 1);
    }
    if (pObject) {
        m_pCurrentPage->SelectObject(pObject, bAdd);
        if (feedback) {
            CRect now;
            group->GetRect(&now);
            now.OffsetRect(m_pCurrentPage->m_ptSelectionOffset);
            InvalidateDocRect(now, FALSE, 1);
        }
    }
    group->UpdateStyleBar();
}

// --- Alt snapping -----------------------------------------------------------------------

namespace {

// The nearest candidate below the tolerance, which shrinks to it.
struct NearestPoint {
    NearestPoint(CPoint at, long long within) : target(at), tolerance(within) {}
    CPoint target;
    long long tolerance;
    bool found = false;
    // Distance is |dx| + |dy|. With target (100,100) and tolerance 20, candidate (108,105) lies at
    // 13 and is taken, and the tolerance drops to 13. A later one at exactly 13 fails the strict
    // test, so the first of equals wins.
    void Offer(CPoint candidate)
    {
        const long long d = std::llabs(candidate.x - target.x) + std::llabs(candidate.y - target.y);
        if (d < tolerance) {
            tolerance = d;
            best = candidate;
            found = true;
        }
    }
    CPoint best;
};

// Offers the points of one object that Alt can catch, each shifted by offset, the position of the
// object's coordinates on the page. Objects that are neither ellipse, line nor figure offer
// nothing, and that test must stay ahead of the cast to CComplexDraw.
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
        // The foci of a circle coincide with its centre, which has already been offered.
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
    std::vector<POINT*> points(size_t(parts), nullptr);
    std::vector<int> counts(size_t(parts), 0);
    complex->GetPoints(points.data(), counts.data());
    // A single segment also offers its middle: ends (0,0) and (10,4) give (5,2).
    if (parts == 1 && counts[0] == 2 && points[0])
        nearest.Offer(offset + CPoint((points[0][0].x + points[0][1].x) / 2, (points[0][0].y + points[0][1].y) / 2));
    for (int k = 0; k < parts; ++k)
        for (int i = 0; points[size_t(k)] && i < counts[size_t(k)]; ++i)
            nearest.Offer(offset + CPoint(points[size_t(k)][i]));
}

} // namespace

// Takes and returns device pixels but searches in document units. Guides are tried first, one axis
// each; object points follow unless both axes are already caught.
void CTavixView::SnapToAlignmentTargets(POINT& point)
{
    if (!m_pCurrentPage)
        return;
    CPoint at;
    DeviceToDocPoint(at, point.x, point.y, m_zoom);
    at += m_scrollOrigin;
    const CTavixApp* app = GetTavixApp();
    const int tolerance = DeviceToDoc(app ? app->m_defaults.m_deltaGuideLine : 20, m_zoom);
    bool snapX = false, snapY = false;
    if (m_alignTargets & 4) {
        // The search stops at the first guide within the tolerance in list order, which need not
        // be the nearest one.
        for (POSITION pos = m_pCurrentPage->GetFirstVertGuidePosition(); pos && !snapX;) {
            const CGuideLine* guide = m_pCurrentPage->GetNextVertGuide(pos);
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
    if (!(snapX && snapY)) {
        // The search starts from the position the guides may already have moved on one axis.
        NearestPoint nearest(at, tolerance);
        for (POSITION pos = m_pCurrentPage->GetFirstChildPosition(nullptr); pos;) {
            CDraw* object = m_pCurrentPage->GetNextChild(&pos);
            POINT offset{};
            m_pCurrentPage->GetChildOffset(&offset, object);
            OfferObjectPoints(object, CPoint(offset), nearest);
        }
        if (nearest.found) {
            // An object point sets both coordinates, replacing one set by a guide. snapX alone is
            // then enough to pass the test below.
            at = nearest.best;
            snapX = true;
        }
    }
    // With no catch, point stays untouched and is spared the rounding of a trip to document units
    // and back.
    if (!snapX && !snapY)
        return;
    CPoint device;
    DocToDevicePoint(device, at.x - m_scrollOrigin.x, at.y - m_scrollOrigin.y, m_zoom);
    point = device;
}

// --- XOR marks --------------------------------------------------------------------------

void CTavixView::XorLine(CDC* pDC, POINT a, POINT b)
{
    if (!pDC)
        return;
    // This mode inverts with a black pen, so drawing the same line again restores the pixels. The
    // mode stays set on the DC afterwards.
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT pts[2] = {a, b};
    pDC->Polyline(pts, 2);
    // The local pen is destroyed on return, so it must leave the DC first.
    pDC->SelectObject(old);
}

void CTavixView::XorAnchorMark(CDC* pDC, POINT p)
{
    if (!pDC)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush brush(RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // GDI leaves out the right and bottom edges: for p.x = 50 the mark covers 46 to 53.
    pDC->Rectangle(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CTavixView::XorPointMark(CDC* pDC, POINT p)
{
    if (pDC)
        DrawFeedbackCrosses(&p, 0, 1, pDC);
}

void CTavixView::XorTangentMarks(CDC* pDC)
{
    const int c = m_drawPointCount;
    if (!pDC || c < 1)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    const POINT handle = m_drawPoints[c - 1], anchor = m_drawPoints[c];
    // The mirror lies as far beyond the anchor as the handle lies before it: handle (10,20) and
    // anchor (30,25) give (50,30). It is computed from the buffer at each call, so a mark must be
    // erased before its points change.
    const POINT mirror{2 * anchor.x - handle.x, 2 * anchor.y - handle.y};
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&dotted);
    pDC->MoveTo(handle);
    pDC->LineTo(anchor);
    if (c > 1)
        pDC->LineTo(mirror);
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CBrush red(RGB(255, 0, 0));
    pDC->SelectObject(&none);
    CBrush* oldBrush = pDC->SelectObject(&red);
    // With the null pen, GDI fills one pixel less in width and height, so the four arms do not
    // overlap; a shared pixel would be inverted twice and vanish. Around (0,0) the left arm fills
    // x -5 to -2, the top arm y -5 to -2.
    auto cross = [pDC](POINT q) {
        pDC->Rectangle(q.x - 5, q.y - 1, q.x, q.y + 2);
        pDC->Rectangle(q.x + 1, q.y - 1, q.x + 6, q.y + 2);
        pDC->Rectangle(q.x - 1, q.y - 5, q.x + 2, q.y);
        pDC->Rectangle(q.x - 1, q.y + 1, q.x + 2, q.y + 6);
    };
    // With only points 0 and 1 there is no mirrored side yet, so point 1 alone gets a cross.
    if (c == 1) {
        cross(m_drawPoints[1]);
    } else {
        cross(handle);
        cross(mirror);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// end is the index of the segment's last point, and the three before it complete the cubic: end 6
// draws points 3 to 6. Below 3 there is no whole segment.
void CTavixView::XorSegment(CDC* pDC, int end)
{
    if (!pDC || end < 3)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT* p = m_drawPoints + end - 3;
    DrawBezierSegment(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 0, pDC);
    pDC->SelectObject(old);
}
