// The picture object's geometry: transformations and their replay, the
// inverse mapping, the quadrilateral hit test, bounds and outline.
#include "pictures/CTvxBmp.h"

#include "document/CPageViewLink.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "drawing/Extrusion.h"
#include "resources/StringIds.h"

#include <utility>

namespace {

// A recorded transformation as replayed: with its third value, which an
// axis scale (kind 9) needs for its axis.
COperation ReplayOf(const CTransfItem& item)
{
    // COperation takes the centre between the first and second values, while the CTransfItem
    // constructor takes it first.
    return COperation(item.m_kind, item.m_a, item.m_center.x, item.m_center.y, item.m_b, item.m_c);
}

} // namespace

// Applies one operation to the corners and to the bitmap, then derives m_rect from the corners.
// Replay passes bRecord as FALSE, or the list would grow while it is being walked.
void CTvxBmp::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    const CTransformator t(op);
    if (bRecord) {
        // New records go to the head, so the list runs from newest to oldest and replay starts at
        // the tail.
        m_transforms.AddHead(
            new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    }
    t.TransformPoints(m_corners, 4, bAboutCentre);
    switch (op.m_kind) {
    case kTransformRotate:
        m_dib.Rotate(op.m_a);
        break;
    case kTransformSlantX:
        m_dib.Slant(op.m_a, 0.0);
        break;
    case kTransformSlantY:
        m_dib.Slant(0.0, op.m_a);
        break;
    case kTransformScaleX:
        m_dib.ScaleGeometry(op.m_a, 0.0);
        break;
    case kTransformScaleX + 1: // vertical scale
        m_dib.ScaleGeometry(0.0, op.m_a);
        break;
    case kTransformScale:
        m_dib.ScaleGeometry(op.m_a, op.m_b);
        break;
    case kTransformReflect:
        // Two reflections cancel out, so the flag toggles rather than being set.
        m_bMirrored = m_bMirrored ? 0 : 1;
        m_dib.Reflect(op.m_a);
        break;
    case kTransformAxisScale: {
        // Corner 0 stays the visual top left.
        double a = op.m_a, b = op.m_b;
        // A negative factor has already exchanged left and right in the corners. With x values 0
        // and 100 mirrored about the middle, corner 0 lands on 100; the swap puts it back on 0.
        // The bitmap receives only the magnitude, so its content is not mirrored.
        if (a < 0) {
            a = -a;
            std::swap(m_corners[0], m_corners[1]);
            std::swap(m_corners[2], m_corners[3]);
        }
        // The same for top and bottom: corners 0 and 3, and 1 and 2, change places.
        if (b < 0) {
            b = -b;
            std::swap(m_corners[0], m_corners[3]);
            std::swap(m_corners[1], m_corners[2]);
        }
        m_dib.ScaleGeometry(a, b);
        break;
    }
    default:
        break;
    }
    m_rect = GetCornerBounds();
    // Skipped during replay, where TransformGeometry rebuilds the extrusion once after the last
    // record.
    if (bRecord && m_pExtrusion)
        BuildExtrusion(&m_extrusion);
}

// Rebuilds everything from the untransformed base and the recorded list. Starting afresh keeps the
// rounding of integer corners from piling up over repeated changes. Run it after changing the
// picture, the base or the list.
void CTvxBmp::TransformGeometry(BOOL, BOOL)
{
    m_dib.ResetGeometry();
    m_dib.UpdateDisplayBitmap(0);
    const CRect base = m_rcBase;
    SetFrameRect(base);
    // From tail to head, that is from the oldest record to the newest.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        Transform(ReplayOf(*pItem), pItem->m_bAboutCenter, FALSE, FALSE);
    }
    if (m_pExtrusion)
        BuildExtrusion(&m_extrusion);
}

// Maps points back into the untransformed frame by undoing the newest record first. After a scale
// and then a rotation, the rotation must be undone before the scale.
void CTvxBmp::UntransformPoints(POINT* points, int count) const
{
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetNext(pos);
        CTransformator t(ReplayOf(*pItem));
        t.Invert();
        t.TransformPoints(points, count, pItem->m_bAboutCenter);
    }
}

// Counts the edges crossed to the right of the point; an odd count means inside. In a square from
// 0 to 10, the point (5,5) crosses only the right edge. Points on its left and top edges count as
// inside, those on the right and bottom do not.
BOOL CTvxBmp::PointInCorners(int x, int y) const
{
    BOOL inside = FALSE;
    for (int i = 0, j = 3; i < 4; j = i++) {
        const CPoint& pi = m_corners[i];
        const CPoint& pj = m_corners[j];
        // The half-open range counts a corner shared by two edges once and leaves out horizontal
        // edges, so dy is never zero below.
        const bool spans = (pi.y <= y && y < pj.y) || (pj.y <= y && y < pi.y);
        if (!spans)
            continue;
        const double dy = double(pj.y) - pi.y;
        const double lhs = (double(pj.x) - pi.x) * (double(y) - pi.y);
        const double rhs = (double(x) - pi.x) * dy;
        // Compares the crossing's x with the point without dividing; multiplying by a negative dy
        // turns the comparison round.
        if (dy > 0 ? lhs > rhs : lhs < rhs)
            inside = !inside;
    }
    return inside;
}

// Tests the turned quadrilateral, not m_rect, so the empty corners of the bounds do not select the
// picture. A locked picture is never hit.
int CTvxBmp::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL, POINT*, CDC* pDC, double zoom,
                           int xOrigin, int yOrigin)
{
    if (m_nLockLevel != kLockFree || !PointInCorners(x, y))
        return FALSE;
    Select(1, pOrigin ? pOrigin->x : 0, pOrigin ? pOrigin->y : 0, pDC, zoom, xOrigin, yOrigin, TRUE);
    *ppFound = this;
    return TRUE;
}

void CTvxBmp::RecalcBounds(int, int, int)
{
    m_rect = GetCornerBounds();
    if (!m_pExtrusion)
        return;
    CRect r;
    m_pExtrusion->GetRect(&r);
    // The soft shadow's frame is built around the corners without its offset, so it is added here;
    // the polygon types carry their displacement in their points.
    if (m_extrusion.type == 6)
        r.OffsetRect(extrusion::OffsetOf(m_extrusion));
    m_rect |= r;
}

BOOL CTvxBmp::GetBoundRect(RECT* pRect, BOOL bBase)
{
    *pRect = bBase ? m_rcBase : m_rect;
    return TRUE;
}

// Yields the number of points and of polygons that GetPolyPoints writes; the two must agree, type
// by type. A frame takes five points because its first corner is repeated to close it. For type 0
// the extrusion's outline stands alone, so the frame is not added.
int* CTvxBmp::GetPolyCounts(int* counts, BOOL bWithExtrusion)
{
    counts[0] = 0;
    counts[1] = 0;
    if (m_pExtrusion && bWithExtrusion) {
        int own[2] = {0, 0};
        m_pExtrusion->GetPolyCounts(own, bWithExtrusion);
        counts[0] += own[0];
        counts[1] += own[1];
        if (m_extrusion.type != 0) {
            counts[0] += 5;
            counts[1] += 1;
        }
        return counts;
    }
    counts[0] = 5;
    counts[1] = 1;
    return counts;
}

// The cursors hold the next free point and polygon, and both advance past what is written. Returns
// the index of the first point.
int CTvxBmp::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset, int bWithExtrusion)
{
    const int first = cursors[0];
    if (bWithExtrusion && m_pExtrusion && m_extrusion.type == 0)
        return m_pExtrusion->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
    const ViewMapping m = ActiveViewMapping(offset, FALSE);
    // Closed, and in the same direction as the front outline of BuildPolygonShadow.
    static constexpr int kOrder[5] = {0, 3, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        const CPoint& c = m_corners[kOrder[i]];
        CPoint device;
        points[first + i] = DocToDevicePoint(device, c.x + m.shift.x, c.y + m.shift.y, m.zoom);
    }
    polyCounts[cursors[1]] = 5;
    cursors[0] += 5;
    cursors[1] += 1;
    if (bWithExtrusion && m_pExtrusion)
        m_pExtrusion->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
    return first;
}

CRect CTvxBmp::GetCornerBounds() const
{
    CRect r(m_corners[0].x, m_corners[0].y, m_corners[0].x, m_corners[0].y);
    for (const CPoint& p : m_corners) {
        r.left = std::min<LONG>(r.left, p.x);
        r.top = std::min<LONG>(r.top, p.y);
        r.right = std::max<LONG>(r.right, p.x);
        r.bottom = std::max<LONG>(r.bottom, p.y);
    }
    return r;
}

// Replaces only the base; the recorded transformations are replayed on it.
void CTvxBmp::SetCropRect(int left, int top, int right, int bottom)
{
    m_rcBase.SetRect(left, top, right, bottom);
    TransformGeometry(FALSE, FALSE);
}

// Divides the pixels by the edge lengths, so a turned picture is measured correctly. A width of
// 1000 pixels over 5,080,000 units gives 500 dpi. The lower axis is returned.
int CTvxBmp::ComputeDPI(BOOL bScalings) const
{
    auto length = [](const CPoint& a, const CPoint& b) {
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        return std::trunc(std::sqrt(dx * dx + dy * dy));
    };
    const double w = length(m_corners[0], m_corners[1]);
    const double h = length(m_corners[1], m_corners[2]);
    auto dpi = [](int pixels, double size) {
        // An edge of no length gives 0, and the upper limit keeps the conversion to int in range.
        return size > 0 ? int(std::clamp(std::trunc(pixels * 2540000.0 / size), 0.0, 1e9)) : 0;
    };
    POINT res{dpi(m_dib.m_bmpOriginal.Width, w), dpi(m_dib.m_bmpOriginal.Height, h)};
    if (bScalings) {
        for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
            const CTransfItem* pItem = m_transforms.GetNext(pos);
            if (pItem->m_kind == kTransformScale)
                CTransformator(ReplayOf(*pItem)).TransformPoints(&res, 1, TRUE);
        }
    }
    return std::min<int>(res.x, res.y);
}

void CTvxBmp::GetTypeName(CString& name) { name.LoadString(IDS_PICTURE); }

void CTvxBmp::CollectPictures(CObList* pList) { pList->AddTail(this); }

// The empty test comes first because the first character is read next.
int CTvxBmp::HasFields() { return !m_strName.IsEmpty() && BYTE(m_strName[0]) == kFieldMark ? 1 : 0; }

BOOL CTvxBmp::LoadFile(const CString&, int, int) { return TRUE; }
