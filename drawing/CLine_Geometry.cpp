// Lines: picking, containment, bounds, transformation and its replay, style
// changes, the outline in device points and the conversion into a figure.
#include "drawing/CLine.h"

#include "drawing/DocUnits.h"
#include "drawing/Geometry.h"
#include "drawing/CArrow.h"
#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "figures/CFigure.h"
#include "document/CPageViewLink.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

// Answers geometric questions about a line and keeps the parts derived from its points in step
// with them. Picking asks the stroke pieces, fill, heads and extrusion, and also measures the
// distance to the segments. A transformation maps its centre, may record itself, moves the points
// and rebuilds the derived parts; the replay sends the recorded items down the same path from the
// untransformed points. A style change either rebuilds those parts or recolours them in place. The
// device outline takes two passes, counts and then points, which must agree on the parts they
// include.
BOOL IsNearSegment(POINT a, POINT b, POINT q)
{
    const double d1x = double(b.x) - a.x, d1y = double(b.y) - a.y;
    const double d2x = double(q.x) - b.x, d2y = double(q.y) - b.y;
    const double len2 = d1x * d1x + d1y * d1y;
    // Coinciding ends give no direction to project on, so the test becomes a circle of radius 7
    // about b.
    if (len2 < 1)
        return d2x * d2x + d2y * d2y <= 49;
    const double len = std::sqrt(len2);
    const double dot = d1x * d2x + d1y * d2y;
    // dot / len is how far q lies beyond b along the segment, and (dot + len2) / len how far it
    // lies from a. With a = (0,0) and b = (100,0), q = (108,0) gives 800 > 700 and misses.
    if (dot > 7 * len || dot + len2 < -7 * len)
        return FALSE;
    // The cross product is the distance from the line times len; comparing squares spares a
    // division. For the same segment, q = (105,6) gives 360000 <= 490000 and hits.
    const double cross = d2x * d1y - d2y * d1x;
    return cross * cross <= 49 * len2;
}

CRect CLine::PointsBox(const std::vector<CPoint>& points) const
{
    // The smaller of the two counts keeps the box from reading past the end of a shorter list.
    const int n = std::min(m_nPoints, int(points.size()));
    return n > 0 ? BoundingBox(points.data(), size_t(n)) : CRect();
}

// -- Hit tests --

int CLine::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL, POINT* pChildOffset,
                         CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    if (m_nLockLevel != kLockFree)
        return 0;
    int answer = 0;
    auto ask = [&](CDraw* p, int px, int py) {
        // Each part gets its own copy of the origin, so a part that changes it cannot disturb the
        // next one or the Select call below.
        POINT position = *pOrigin;
        CDraw* pFound = nullptr;
        answer = p->HitTestSelect(px, py, &pFound, &position, FALSE, pChildOffset, pDC, zoom,
                                  xOrigin, yOrigin);
        return answer == 1;
    };
    bool hit = false;
    for (POSITION pos = m_records.GetTailPosition(); pos && !hit;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        if (r.pChild)
            hit = ask(r.pChild, x - r.current.x, y - r.current.y);
    }
    // The segments are compared in device points, so the tolerance of 7 stays the same on screen
    // at every zoom. Each index below SegmentCount() also reads the point after it, which must be
    // stored.
    if (!hit && SegmentCount() > 0) {
        CPoint q, a, b;
        DocToDevicePoint(q, x, y, zoom);
        for (int i = 0; i < SegmentCount() && !hit; ++i) {
            DocToDevicePoint(a, m_points[i].x, m_points[i].y, zoom);
            DocToDevicePoint(b, m_points[i + 1].x, m_points[i + 1].y, zoom);
            hit = IsNearSegment(a, b, q);
        }
    }
    if (!hit && m_bClosed && m_pFill)
        hit = ask(m_pFill, x, y);
    if (!hit && !m_bClosed && m_nPoints > 0) {
        const CPoint& first = m_points[0];
        const CPoint& last = m_points[m_nPoints - 1];
        if (m_settings.m_startArrow != 0 && m_pStartArrow)
            hit = ask(m_pStartArrow, x - first.x, y - first.y);
        if (!hit && m_settings.m_endArrow != 0 && m_pEndArrow)
            hit = ask(m_pEndArrow, x - last.x, y - last.y);
    }
    if (!hit && m_pExtrusion)
        hit = ask(m_pExtrusion, x, y);
    // Without a hit this passes on the answer of the last part asked, or 0 if none was.
    if (!hit)
        return answer;
    // Whichever part was hit, the line itself is selected and reported, not the part.
    Select(1, pOrigin->x, pOrigin->y, pDC, zoom, xOrigin, yOrigin, TRUE);
    *ppFound = this;
    return 1;
}

CDraw* CLine::HitTestAt(int x, int y, int xOrigin, int yOrigin, int value)
{
    x -= xOrigin;
    y -= yOrigin;
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        if (r.pChild && r.pChild->HitTestAt(x, y, r.current.x, r.current.y, 0))
            return this;
    }
    // For a closed line that is filled, or asked with value 2, the fill surface alone decides once
    // the pieces have missed. Value 2 thus makes the inside of an unfilled outline count.
    if (m_bClosed && (m_settings.m_fillKind != 0 || value == 2))
        return m_pFill && m_pFill->HitTestAt(x, y, 0, 0, 0) ? this : nullptr;
    const CPoint q(x, y);
    for (int i = 0; i < SegmentCount(); ++i) {
        if (IsNearSegment(m_points[i], m_points[i + 1], q))
            return this;
    }
    return nullptr;
}

// Asks pOther about each point of this line, with (dx, dy) as pOther's origin in this line's
// frame. The first point outside settles it; a line without points counts as within.
BOOL CLine::IsWithin(CDraw* pOther, int dx, int dy)
{
    for (int i = 0; i < m_nPoints; ++i) {
        if (pOther->HitTestAt(m_points[i].x, m_points[i].y, dx, dy, 2) != pOther)
            return FALSE;
    }
    return TRUE;
}

// The counterpart of IsWithin: one point inside is enough, and a line without points overlaps
// nothing.
BOOL CLine::Overlaps(CDraw* pOther, int dx, int dy)
{
    for (int i = 0; i < m_nPoints; ++i) {
        if (pOther->HitTestAt(m_points[i].x, m_points[i].y, dx, dy, 2) == pOther)
            return TRUE;
    }
    return FALSE;
}

// -- Bounds --

void CLine::RecalcBounds(int dx, int dy, int mode)
{
    if (m_settings.m_lineWidth == 0) {
        if (m_nPoints > 0) {
            m_rect = PointsBox(m_points);
            // A hairline is at least 0.1 mm wide and high. Damaged files can
            // hold any coordinates: widths in 64 bits, edges kept in range.
            auto widen = [](LONG& low, LONG& high) {
                // A horizontal hairline has height 0, so its bottom becomes top + 10000.
                if (std::llabs(LONGLONG(high) - low) < 10000)
                    high = LONG(std::min<LONGLONG>(LONGLONG(high) + 10000, INT_MAX));
            };
            widen(m_rect.left, m_rect.right);
            widen(m_rect.top, m_rect.bottom);
        }
    } else {
        CComplexDraw::RecalcBounds(dx, dy, mode);
        // Round joins and the caps are drawn about the points rather than
        // made as pieces: half the width about every point holds them.
        const CSettings& s = m_settings;
        if (m_nPoints > 0 && s.m_lineWidth > 0 &&
            (s.m_lineJoin == 1 || (!m_bClosed && (s.m_lineCap == 1 || s.m_lineCap == 2)))) {
            const CRect points = PointsBox(m_points);
            // A width of 50 gives 25001 units: half the width plus one.
            const int h = int(std::min(500.0 * s.m_lineWidth + 1, double(INT_MAX)));
            const CPoint half(h, h);
            const CRect round(ClampedDiff(points.TopLeft(), half), ClampedSum(points.BottomRight(), half));
            m_rect = m_rect.IsRectEmpty() ? round : (m_rect | round);
        }
    }
    // The extrusion's rectangle is already in the line's frame, whereas a head's is relative to
    // its end point and has to be shifted there first.
    if (m_pExtrusion) {
        CRect rc;
        m_pExtrusion->GetRect(&rc);
        m_rect |= rc;
    }
    if (m_bClosed || m_nPoints == 0)
        return;
    auto addHead = [this](CArrow* pHead, const CPoint& at) {
        if (!pHead)
            return;
        CRect rc;
        pHead->GetRect(&rc);
        rc.OffsetRect(at);
        m_rect |= rc;
    };
    if (m_settings.m_startArrow != 0)
        addHead(m_pStartArrow, m_points[0]);
    if (m_settings.m_endArrow != 0)
        addHead(m_pEndArrow, m_points[m_nPoints - 1]);
}

// Boxes the points without stroke width, heads or extrusion. An extent of zero becomes 1, so that
// a horizontal or vertical line still has a width and a height to divide by.
BOOL CLine::GetBoundRect(RECT* pRect, BOOL bUntransformed)
{
    const bool kept = bUntransformed && !m_untransformed.empty();
    CRect box = PointsBox(kept ? m_untransformed : m_points);
    if (box.right == box.left)
        ++box.right;
    if (box.bottom == box.top)
        ++box.bottom;
    *pRect = box;
    return TRUE;
}

// -- Transformation --

// The centre, given in the frame of the line's rectangle, in the frame of
// the points. A rectangle without width or height keeps the scale.
void CLine::MapCentre(COperation& op, const CRect& r) const
{
    // Keeps the centre at the same relative place. From a rectangle 0..200 to one 10..110 the
    // scale is 0.5, so x = 150 becomes trunc(0.5 * 50) + 60 = 85, three quarters across in both.
    const CRect& R = m_rect;
    const double sx = R.right != R.left ? double(r.right - r.left) / (R.right - R.left) : 1.0;
    const double sy = R.bottom != R.top ? double(r.bottom - r.top) / (R.bottom - R.top) : 1.0;
    const CPoint c = op.m_center;
    op.m_center.x = int(std::trunc(sx * (c.x - (R.left + R.right) / 2))) + (r.left + r.right) / 2;
    op.m_center.y = int(std::trunc(sy * (c.y - (R.top + R.bottom) / 2))) + (r.top + r.bottom) / 2;
}

void CLine::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    CRect r = PointsBox(m_points);
    if (m_pExtrusion) {
        CRect rc;
        m_pExtrusion->GetRect(&rc);
        r |= rc;
    }
    auto& operation = const_cast<COperation&>(op); // callers get the centre back
    // This must run before the points move, because m_rect and r have to describe the same state
    // of the line.
    MapCentre(operation, r);
    const CTransformator t(operation);
    if (bRecord) {
        // The mapped centre is recorded, not the one passed in. New items go to the head, so the
        // list runs from newest to oldest.
        m_transforms.AddHead(new CTransfItem(operation.m_center.x, operation.m_center.y,
                                             operation.m_a, operation.m_b, operation.m_c,
                                             operation.m_kind, bAboutCentre));
    }
    t.TransformPoints(&m_anchor, 1, bAboutCentre);
    m_groupTransform = t.LinearProduct(m_groupTransform);
    // Strokes and heads are made from the points, so the old ones go before the points change and
    // new ones are made after.
    DeleteDecorations();
    t.TransformPoints(m_points.data(), StoredCount(), bAboutCentre);
    t.TransformPoints(&m_settings.m_gradientPoint, 1, bAboutCentre);
    RebuildDecorations();
}

namespace {

} // namespace

// Starts again from the untransformed points and replays the list, oldest
// first.
void CLine::TransformGeometry(BOOL, BOOL)
{
    // m_untransformed, when used, must hold at least StoredCount() points.
    if (!m_untransformed.empty())
        m_points.assign(m_untransformed.begin(), m_untransformed.begin() + StoredCount());
    m_anchor = m_untransformedAnchor;
    m_groupTransform.SetIdentity();
    DeleteDecorations();
    // The gradient point is not restored from a copy: the items are taken back from it, newest
    // first, and the replay below then moves it forward again.
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        m_transforms.GetNext(pos)->UndoOnPoint(m_settings.m_gradientPoint);
    }
    RebuildDecorations();
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        // Recording is off, since a new item at the head would lengthen the very list this walk is
        // following towards its head.
        Transform(OperationOf(*pItem), pItem->m_bAboutCenter, FALSE, TRUE);
    }
}

// -- Style --

void CLine::ApplySettings(CSettings s, int group, BOOL bToChildren)
{
    // After the merge, s is compared with the current settings field by field and finally replaces
    // them whole.
    s.MergeGroup(m_settings, group);
    CSettings& own = m_settings;
    // Group 15 changes the shadow colour alone, which concerns the extrusion and leaves strokes,
    // fill and heads as they are.
    if (group == 15) {
        own.m_shadowColor = s.m_shadowColor;
        if (m_pExtrusion)
            m_pExtrusion->ApplySettings(s, group, bToChildren);
        return;
    }
    if (s.m_lineJoin != own.m_lineJoin || s.m_lineCap != own.m_lineCap ||
        s.m_endArrow != own.m_endArrow || s.m_startArrow != own.m_startArrow ||
        s.m_dashStyle != own.m_dashStyle || s.m_lineWidth != own.m_lineWidth) {
        DeleteDecorations();
        // The new settings must be in place before the rebuild, because the stroke geometry reads
        // width, joins and dashes from m_settings.
        own = std::move(s);
        RebuildDecorations();
        return;
    }
    if (s.m_fillColor != own.m_fillColor || s.m_secondColor != own.m_secondColor ||
        s.m_lineColor != own.m_lineColor) {
        if (m_bClosed && own.m_fillKind != 0 && m_pFill)
            m_pFill->SetColors(s.m_fillColor, s.m_secondColor);
        for (CArrow* pHead : {m_pStartArrow, m_pEndArrow}) {
            if (pHead)
                pHead->SetColors(s.m_lineColor, s.m_secondColor);
        }
        SetColors(s.m_lineColor, s.m_secondColor);
    }
    // Draw sets the line's own raster operation from m_settings; the heads are told separately.
    if (s.m_rop != own.m_rop && !m_bClosed) {
        if (own.m_startArrow != 0 && m_pStartArrow)
            m_pStartArrow->SetRasterOp(s.m_rop);
        if (own.m_endArrow != 0 && m_pEndArrow)
            m_pEndArrow->SetRasterOp(s.m_rop);
    }
    if (m_bClosed &&
        (group == 14 || group == 18 || s.m_fillKind != own.m_fillKind ||
         s.m_fillStyle != own.m_fillStyle || s.m_fillParam != own.m_fillParam ||
         s.m_secondOpacity != own.m_secondOpacity || s.m_fillOpacity != own.m_fillOpacity ||
         s.m_rop != own.m_rop)) {
        // The new settings are passed in because m_settings still holds the old ones, which the
        // comparison below needs.
        MakeFill(s);
        const bool kindToOrFromNone = (own.m_fillKind == 0) != (s.m_fillKind == 0);
        // A shadow of type 1 or 2 is a copy of the line when there is no fill and a polygon when
        // there is one, so crossing that border needs a new extrusion. BuildExtrusion reads the
        // fill kind from m_settings, hence the early assignment.
        if ((m_extrusion.type == 1 || m_extrusion.type == 2) && kindToOrFromNone) {
            own.m_fillKind = s.m_fillKind;
            BuildExtrusion(&m_extrusion);
        }
    }
    own = std::move(s);
}

// -- Outline in device points --

int* CLine::GetPolyCounts(int* counts, BOOL bWithExtrusion)
{
    // counts[0] sums points and counts[1] polygons. A closed triangle without extrusion gives 4
    // and 1, the first point being repeated at the end.
    counts[0] = counts[1] = 0;
    if (bWithExtrusion && m_pExtrusion) {
        int c[2] = {0, 0};
        m_pExtrusion->GetPolyCounts(c, bWithExtrusion);
        counts[0] += c[0];
        counts[1] += c[1];
    }
    // An extrusion of type 0 stands in for the outline; GetPolyPoints makes the same choice.
    if (!(bWithExtrusion && m_pExtrusion && m_extrusion.type == 0)) {
        counts[0] += m_bClosed ? m_nPoints + 1 : m_nPoints;
        counts[1] += 1;
    }
    return counts;
}

// cursors[0] is the next free point and cursors[1] the next free polygon, both carried from call
// to call. A closed triangle starting at 0, 0 writes 4 points and leaves 4, 1.
int CLine::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                         int bWithExtrusion)
{
    if (bWithExtrusion && m_pExtrusion && m_extrusion.type == 0)
        return m_pExtrusion->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
    // The outline as the active view shows it.
    const ViewMapping m = ActiveViewMapping(offset, FALSE);
    const int first = cursors[0];
    int at = first;
    for (int i = 0; i < m_nPoints; ++i) {
        CPoint p;
        points[at++] = DocToDevicePoint(p, m_points[i].x + m.shift.x, m_points[i].y + m.shift.y, m.zoom);
    }
    if (m_bClosed && m_nPoints > 0)
        points[at++] = points[first];
    const int added = at - first;
    polyCounts[cursors[1]] = added;
    cursors[0] = at;
    cursors[1] += 1;
    // The extrusion continues at the advanced cursors, and the result is then its return value,
    // not the outline's count.
    if (bWithExtrusion && m_pExtrusion)
        return m_pExtrusion->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
    return added;
}

// -- Conversion --

CDraw* CLine::ConvertToFigure()
{
    auto* pFigure = new CFigure;
    // The points go over without a repeated closing point, as m_bClosed carries that fact. The
    // line stays unchanged and the caller receives the new figure.
    pFigure->BuildFromPolyline(m_points.data(), m_nPoints, m_settings, m_extrusion.dx,
                               m_extrusion.dy, m_extrusion.scale, m_extrusion.fixedPoint,
                               m_extrusion.type, POINT{0, 0}, m_bClosed, 1.0, m_nWrapMode,
                               m_nWrapStyle, m_nWrapDistance);
    if (m_extrusion.type != -1)
        pFigure->BuildExtrusion(&m_extrusion);
    return pFigure;
}
