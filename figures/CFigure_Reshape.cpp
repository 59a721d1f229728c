// Reshaping a figure point by point: the XOR feedback, the hit tests on
// points and segments, the per-point selection with tangent partners, the
// moves with angle snapping, the reshaping state that enables the view's
// commands, and the end of reshaping that bakes the current geometry.
#include "figures/CFigure.h"

#include "document/CPageViewLink.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/WinInput.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the side of a point handle in device pixels. DrawPointHandle and the hit test in
// FindPointAt share it, so what can be clicked follows what is drawn.
constexpr int kHandle = 4;
// Large enough to lie outside the figure, yet the width from -kFar to kFar, 2000000000, still fits
// in 32 bits.
constexpr LONG kFar = 1000000000;

double PointDistance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Thousandths of a pixel back to pixels, halves away from zero.
CPoint FromMilli(long long x, long long y)
{
    // Integer division cuts toward zero, so negative values are rounded through their absolute
    // value: 1499 gives 1, 1500 gives 2 and -1500 gives -2.
    auto one = [](long long v) {
        return int(v >= 0 ? (v + 500) / 1000 : -((-v + 500) / 1000));
    };
    return CPoint(one(x), one(y));
}

// A device position in thousandths of a pixel. The 64-bit fields leave room for the scaling by
// 1000 and for the sums taken when halving.
struct Milli {
    long long x, y;
};

Milli MilliHalf(Milli a, Milli b) { return Milli{(a.x + b.x) >> 1, (a.y + b.y) >> 1}; }

// True when the points are at most 2000 thousandths, that is 2 pixels, apart. The comparison is
// made on squares, hence 4000000, and saves a square root.
bool MilliNear(Milli a, Milli b)
{
    const double dx = double(a.x - b.x), dy = double(a.y - b.y);
    return dx * dx + dy * dy <= 4000000.0;
}

// GDI's LineTo leaves out the end pixel. Pieces that follow one another therefore do not paint
// their common pixel twice, which in the XOR mode would leave a hole there.
void FeedbackLine(CDC* pDC, Milli a, Milli b)
{
    pDC->MoveTo(FromMilli(a.x, a.y));
    const CPoint to = FromMilli(b.x, b.y);
    pDC->LineTo(to.x, to.y);
}

// Cuts the segment in halves at its midpoint. The left half is drawn or handed to a recursive
// call, while the right half is taken by the next round of the loop, so pieces come out in order
// from p0 to p3. The test looks at the length of a piece, not its flatness, so a straight segment
// is cut up as well.
void BezierMilli(Milli p0, Milli p1, Milli p2, Milli p3, int depth, CDC* pDC)
{
    Milli mid{};
    for (;;) {
        const Milli m01 = MilliHalf(p0, p1), m12 = MilliHalf(p1, p2), m23 = MilliHalf(p2, p3);
        const Milli m012 = MilliHalf(m01, m12), m123 = MilliHalf(m12, m23);
        mid = MilliHalf(m012, m123);
        // Halving converges; the depth bound only guards against a damaged
        // control polygon far beyond the device.
        if (MilliNear(p0, mid) || depth > 40)
            FeedbackLine(pDC, p0, mid);
        else
            BezierMilli(p0, m01, m012, mid, depth + 1, pDC);
        if (MilliNear(mid, p3) || depth > 40)
            break;
        // The right half becomes the current segment: mid, m123, m23 and the unchanged p3.
        p0 = mid;
        p1 = m123;
        p2 = m23;
        ++depth;
    }
    FeedbackLine(pDC, mid, p3);
}

// Restores the raster mode, pen and brush the drawing found.
struct DcState {
    CDC* pDC;
    int rop;
    CPen* pPen;
    CBrush* pBrush;
    // Switches to R2_NOTXORPEN, in which drawing the same shape a second time restores the pixels
    // below it. Create one before any feedback drawing and keep it alive until the last stroke.
    // The drawing functions leave stock objects selected and rely on the destructor to bring back
    // the caller's pen and brush.
    explicit DcState(CDC* dc)
        : pDC(dc), rop(dc->SetROP2(R2_NOTXORPEN)), pPen(dc->GetCurrentPen()),
          pBrush(dc->GetCurrentBrush())
    {
    }
    ~DcState()
    {
        pDC->SelectObject(pPen);
        pDC->SelectObject(pBrush);
        pDC->SetROP2(rop);
    }
};

// The feedback lists must hold no duplicates, because a handle drawn twice in XOR mode vanishes.
void AddUniqueIndex(std::vector<int>& set, int index)
{
    if (std::find(set.begin(), set.end(), index) == set.end())
        set.push_back(index);
}

// The pair counts as unordered: the segment ahead of one selected point is the segment behind its
// neighbour and may arrive as (a, b) or (b, a).
void AddUniquePair(std::vector<std::pair<int, int>>& set, int a, int b)
{
    for (const auto& [x, y] : set)
        if ((x == a && y == b) || (x == b && y == a))
            return;
    set.emplace_back(a, b);
}

} // namespace

// -- Small queries --

bool CFigure::IsOnCurve(int i) const
{
    // Out-of-range indexes answer false here and in IsControl, so callers may probe i - 1 or i + 1
    // without a check. For the same reason "not on the curve" does not imply "control point".
    return i >= 0 && i < m_nPointCount && m_pointKinds[size_t(i)] != 0;
}

bool CFigure::IsControl(int i) const
{
    return i >= 0 && i < m_nPointCount && m_pointKinds[size_t(i)] == 0;
}

bool CFigure::IsSelectedPoint(int i) const
{
    // The flag array can be shorter than the point array until EnsureSelectionSize has run; points
    // without a flag count as not selected.
    return i >= 0 && i < m_nPointCount && size_t(i) < m_pointSelected.size() &&
           m_pointSelected[size_t(i)] != 0;
}

// Parts lie one after another in the point arrays, so the part is found by adding up counts. With
// counts 4 and 3, point 5 gives part 1, start 4 and count 3. If no part holds the index, the
// result is -1 and both outputs are 0.
int CFigure::PartOfPoint(int i, int* pStart, int* pCount) const
{
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p];
        if (i >= s && i < s + c) {
            *pStart = s;
            *pCount = c;
            return p;
        }
        s += c;
    }
    *pStart = *pCount = 0;
    return -1;
}

int CFigure::PartStart(int part) const
{
    int start = 0;
    for (int p = 0; p < part; ++p)
        start += m_partPointCounts[p];
    return start;
}

// Precondition of the index arithmetic in the walks over parts: the arrays have equal length and
// the part counts add up to the point count. The number of parts is checked before the loop reads
// the fixed-size count array.
bool CFigure::PointsConsistent() const
{
    if (m_nPointCount < 0 || size_t(m_nPointCount) != m_points.size() ||
        m_pointKinds.size() != m_points.size() || m_nPartCount < 0 || m_nPartCount > kMaxParts)
        return false;
    int sum = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        if (m_partPointCounts[p] < 0)
            return false;
        sum += m_partPointCounts[p];
    }
    return sum == m_nPointCount;
}

// Growing keeps the existing flags and adds cleared ones.
void CFigure::EnsureSelectionSize() { m_pointSelected.resize(size_t(m_nPointCount), 0); }

int CFigure::FirstSelectedOnCurve() const
{
    for (int i = 0; i < m_nPointCount; ++i)
        if (IsSelectedPoint(i) && IsOnCurve(i))
            return i;
    return -1;
}

CPoint CFigure::FeedbackPosition(CPoint pt, double zoom) const
{
    // The figure's offset and the scroll origin are applied in document units, before the zoom
    // turns the sum into device pixels.
    CPoint d;
    DocToDevicePoint(d, pt.x + m_reshapeOffset.x - m_reshapeScroll.x,
                     pt.y + m_reshapeOffset.y - m_reshapeScroll.y, zoom);
    return d;
}

// Uses the view last stored by StoreReshapeView, so that must hold the current zoom and offsets.
// The index is not checked.
CPoint CFigure::FeedbackOf(int i) const { return FeedbackPosition(m_points[size_t(i)], m_reshapeZoom); }

void CFigure::StoreReshapeView(int x, int y, double zoom, int xOrigin, int yOrigin)
{
    m_reshapeOffset = CPoint(x, y);
    m_reshapeScroll = CPoint(xOrigin, yOrigin);
    m_reshapeZoom = zoom;
}

// -- Operations the view calls --

int CFigure::GetReshapeState() { return m_nReshapeState; }
void CFigure::SetFigureMode(int mode) { m_nFigureMode = mode; }
int CFigure::GetOutlinePartCount() { return m_nPartCount; }

BOOL CFigure::IsTangentPointSelected()
{
    // The order of the tests matters: IsOnCurve rejects an active index of -1 before the kind is
    // read. Kind 2 is the one whose two tangents are kept symmetric.
    return m_nReshapeState == kReshapeOneCurve && IsOnCurve(m_nActivePoint) &&
           m_pointKinds[size_t(m_nActivePoint)] == 2;
}

void CFigure::FindFigure(CFigure** ppFigure, CComplexDraw**, POINT*) { *ppFigure = this; }

// Draws segments, tangent handles, point handles and the insertion mark in XOR mode. Each step of
// the walk paints one segment and the handle of its start point only, so a point shared by two
// segments gets its handle once.
void CFigure::DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    StoreReshapeView(x, y, zoom, xOrigin, yOrigin);
    if (!pDC || !PointsConsistent())
        return;
    DcState keep(pDC);
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p], e = s + c;
        if (c > 0)
            pDC->MoveTo(FeedbackOf(s));
        for (int g = s + 1; g < e;) {
            // A control point with two more points after it in the part opens a cubic from g - 1
            // to g + 2, and the walk moves on by three. Otherwise g - 1 to g is a line.
            if (IsControl(g) && g + 2 < e) {
                DrawBezierFeedback(FeedbackOf(g - 1), FeedbackOf(g), FeedbackOf(g + 1),
                                   FeedbackOf(g + 2), 0, pDC);
                DrawTangentHandle(pDC, FeedbackOf(g - 1), FeedbackOf(g));
                DrawTangentHandle(pDC, FeedbackOf(g + 2), FeedbackOf(g + 1));
                DrawPointHandle(pDC, FeedbackOf(g - 1), IsSelectedPoint(g - 1));
                g += 3;
            } else {
                DrawLineFeedback(pDC, g - 1, g);
                DrawPointHandle(pDC, FeedbackOf(g - 1), IsSelectedPoint(g - 1));
                g += 1;
            }
        }
        // No segment starts at the last point, so an open part still needs that handle. In a
        // closed part whose last point repeats the first, a second handle at the same place would
        // erase the first one.
        if (c > 0 && !m_partClosed[p])
            DrawPointHandle(pDC, FeedbackOf(e - 1), IsSelectedPoint(e - 1));
        s = e;
    }
    if (m_nReshapeState == kReshapeInsertion)
        DrawInsertionMark(pDC, FeedbackPosition(m_insertionPoint, zoom));
}

int CFigure::FindPointAt(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                         int yOrigin)
{
    // FeedbackPosition reads the offsets from the members, so they are replaced for the test and
    // put back before returning. The view stored for the feedback stays as it was.
    const CPoint keepOffset = m_reshapeOffset, keepScroll = m_reshapeScroll;
    m_reshapeOffset = CPoint(x, y);
    m_reshapeScroll = CPoint(xOrigin, yOrigin);
    const CPoint at = FeedbackPosition(CPoint(xPoint, yPoint), zoom);
    int found = -1;
    // The lowest index wins. Where a closed part repeats its first point at the end, a click there
    // yields the first one.
    for (int i = 0; i < int(m_points.size()) && found < 0; ++i) {
        const CPoint d = FeedbackPosition(m_points[size_t(i)], zoom);
        // The comparison is made in device pixels, so a handle is equally easy to hit at any zoom.
        if (CRect(d.x - kHandle, d.y - kHandle, d.x + kHandle, d.y + kHandle).PtInRect(at))
            found = i;
    }
    m_reshapeOffset = keepOffset;
    m_reshapeScroll = keepScroll;
    return found;
}

BOOL CFigure::PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                                 int yOrigin, CDC* pDC)
{
    m_reshapeOffset = CPoint(x, y);
    m_reshapeScroll = CPoint(xOrigin, yOrigin);
    // The previous mark is erased by drawing it again. The state must be reset before
    // DeselectAllPoints runs below, because that also draws the mark while the state is
    // kReshapeInsertion and would bring it back.
    if (m_nReshapeState == kReshapeInsertion) {
        if (pDC) {
            DcState keep(pDC);
            DrawInsertionMark(pDC, FeedbackPosition(m_insertionPoint, zoom));
        }
        m_nReshapeState = kReshapeNone;
    }
    double t = -1.0;
    const int segment = FindSegmentAt(xPoint, yPoint, &t, zoom);
    if (segment < 0) {
        m_nActivePoint = -1;
        m_insertionParam = -1.0;
        return FALSE;
    }
    DeselectAllPoints(pDC);
    m_insertionParam = t;
    // While an insertion is pending, this index names the start point of the hit segment, not a
    // selected point. m_insertionParam gives the place along that segment, from 0 to 1.
    m_nActivePoint = segment;
    m_insertionPoint = CPoint(xPoint, yPoint);
    if (pDC) {
        DcState keep(pDC);
        DrawInsertionMark(pDC, FeedbackPosition(m_insertionPoint, zoom));
    }
    m_nReshapeState = kReshapeInsertion;
    return TRUE;
}

// The tangent partners of on-curve point g; a closed part's first and last
// points look across the closing segment.
void CFigure::TangentPartners(int g, int* pIn, int* pOut) const
{
    *pIn = *pOut = -1;
    // Example: a closed part of points 0 to 6 in which 6 repeats 0 and 1, 2, 4 and 5 are controls.
    // Point 0 gets 5 as incoming and 1 as outgoing partner, and so does point 6. A side that is a
    // straight line stays -1.
    int s = 0, c = 0;
    const int part = PartOfPoint(g, &s, &c);
    if (part < 0)
        return;
    const int e = s + c;
    const bool closed = m_partClosed[part] != 0;
    if (g > s && IsControl(g - 1))
        *pIn = g - 1;
    else if (g == s && closed && c > 2) {
        // If the last point is a copy of the first, the incoming control point sits before that
        // copy; otherwise it is the last point itself.
        const int in = m_points[size_t(e - 1)] == m_points[size_t(s)] ? e - 2 : e - 1;
        if (in > s && IsControl(in))
            *pIn = in;
    }
    if (g < e - 1 && IsControl(g + 1))
        *pOut = g + 1;
    else if (g == e - 1 && closed && c > 2 && IsControl(s + 1))
        *pOut = s + 1;
}

// The control point across a symmetric on-curve neighbour of control point
// i, or -1.
int CFigure::SymmetricPartner(int i) const
{
    // Looks for a neighbour of kind 2 after i, then before i, and steps over it to the control
    // point beyond. With points 0 to 6, 6 repeating 0 and 0 symmetric, control 5 finds 1 and
    // control 1 finds 5. Around a symmetric point 3 inside the part, 2 and 4 find each other.
    int s = 0, c = 0;
    const int part = PartOfPoint(i, &s, &c);
    if (part < 0)
        return -1;
    const int l = i - s;
    const bool closed = m_partClosed[part] != 0;
    auto symmetric = [&](int k) { return k >= 0 && k < m_nPointCount && m_pointKinds[size_t(k)] == 2; };
    const bool nextIsFirst = l == c - 2 && m_points[size_t(i + 1)] == m_points[size_t(s)];
    // A neighbour at an open part's end has a tangent on one side only.
    auto openEnd = [&](int k) { return !closed && (k == s || k == s + c - 1); };
    int partner = -1;
    if ((l < c - 1 && symmetric(i + 1)) || (l == c - 1 && symmetric(s)) ||
        (nextIsFirst && symmetric(s))) {
        // Past the last point of the part the neighbour is the part's first point, as seen across
        // the closing segment.
        const int neighbour = l < c - 1 ? i + 1 : s;
        if (openEnd(neighbour))
            return -1;
        partner = nextIsFirst || l >= c - 1 ? s + 1 : i + 2;
    } else if (l > 0 && symmetric(i - 1)) {
        if (openEnd(i - 1))
            return -1;
        if (l == 1)
            partner = m_points[size_t(s)] == m_points[size_t(s + c - 1)] ? s + c - 2 : s + c - 1;
        else
            partner = i - 2;
    }
    // The step over the neighbour can land on an on-curve point, when that side is a straight
    // line, or outside the arrays. Neither has a tangent to keep in step.
    return partner >= 0 && partner < m_nPointCount && IsControl(partner) ? partner : -1;
}

// Toggles one point: a selected point is deselected, any other is selected together with the
// control points that must move with it, and becomes the active point. MoveSelectedPoints later
// uses the active point to tell which tangent leads. Without a DC only the flags and the state
// change.
void CFigure::SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin,
                          int yOrigin, CPageViewLink* pView)
{
    if (index < 0 || index >= m_nPointCount || !PointsConsistent())
        return;
    EnsureSelectionSize();
    if (IsSelectedPoint(index)) {
        if (IsOnCurve(index) && pDC) {
            m_reshapeOffset = CPoint(x, y);
            m_reshapeScroll = CPoint(xOrigin, yOrigin);
            DcState keep(pDC);
            const CPoint d = FeedbackPosition(m_points[size_t(index)], zoom);
            // The first call erases the filled handle, the second draws the hollow one in its
            // place.
            DrawPointHandle(pDC, d, true);
            DrawPointHandle(pDC, d, false);
        }
        m_pointSelected[size_t(index)] = 0;
        UpdateReshapeState();
        return;
    }
    StoreReshapeView(x, y, zoom, xOrigin, yOrigin);
    m_pReshapeHint = pView;
    // Held by pointer because the DC is optional and because its state is given back before the
    // function ends.
    std::unique_ptr<DcState> keep(pDC ? new DcState(pDC) : nullptr);
    // The hollow handle is erased before the flag changes. Right after RebuildParts, which sets
    // m_nFreshParts to 1, no handle is touched; the figure's whole rectangle is invalidated below
    // instead.
    if (pDC && m_nFreshParts == 0 && IsOnCurve(index))
        DrawPointHandle(pDC, FeedbackOf(index), false);
    m_pointSelected[size_t(index)] = 1;
    m_nActivePoint = index;
    if (IsOnCurve(index)) {
        int in = -1, out = -1;
        TangentPartners(index, &in, &out);
        if (in >= 0)
            m_pointSelected[size_t(in)] = 1;
        if (out >= 0)
            m_pointSelected[size_t(out)] = 1;
    } else if (const int partner = SymmetricPartner(index); partner >= 0) {
        // A control point takes the one opposite along, so that the tangent through the symmetric
        // point stays straight.
        m_pointSelected[size_t(partner)] = 1;
    }
    if (m_nFreshParts == 1) {
        m_nFreshParts = 0;
        CRect rc;
        GetBoundRect(&rc, FALSE);
        rc.OffsetRect(x, y);
        if (pView)
            pView->InvalidateDocRect(rc, TRUE, 1);
    } else if (pDC && IsOnCurve(index)) {
        DrawPointHandle(pDC, FeedbackOf(index), true);
    }
    keep.reset();
    UpdateReshapeState();
}

// Replaces the selection by the points inside the rectangle, which is compared with the stored
// coordinates directly, without offset or zoom. The active point becomes the last one found and
// keeps its old value if none is inside.
void CFigure::SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                                 CPageViewLink* pView)
{
    StoreReshapeView(x, y, zoom, xOrigin, yOrigin);
    m_pReshapeHint = pView;
    if (!PointsConsistent())
        return;
    EnsureSelectionSize();
    const CRect band(rc);
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p];
        // The last point of a closed part is left out of the selection. MoveSelectedPoints carries
        // it along with the first point when the two coincide.
        const int last = m_partClosed[p] ? s + c - 1 : s + c;
        for (int i = s; i < last; ++i) {
            m_pointSelected[size_t(i)] = band.PtInRect(m_points[size_t(i)]) ? 1 : 0;
            if (m_pointSelected[size_t(i)])
                m_nActivePoint = i;
        }
        if (last < s + c)
            m_pointSelected[size_t(last)] = 0;
        s += c;
    }
    UpdateReshapeState();
}

void CFigure::SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                              CPageViewLink* pView)
{
    StoreReshapeView(x, y, zoom, xOrigin, yOrigin);
    m_pReshapeHint = pView;
    if (!PointsConsistent())
        return;
    EnsureSelectionSize();
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p];
        // Control points are selected too, so that curves move whole; only the end point of a
        // closed part is left out.
        for (int i = s; i < s + c; ++i)
            m_pointSelected[size_t(i)] = (m_partClosed[p] && i == s + c - 1) ? 0 : 1;
        s += c;
    }
    m_nActivePoint = 0;
    UpdateReshapeState();
}

void CFigure::DeselectAllPoints(CDC* pDC)
{
    EnsureSelectionSize();
    // Without a DC only the flags are cleared; the reshaping state is left as it is. FinishReshape
    // can use this path because RebuildParts has already reset the state.
    if (!pDC) {
        std::fill(m_pointSelected.begin(), m_pointSelected.end(), 0);
        return;
    }
    DcState keep(pDC);
    // The mark has to be erased while the state still tells that it is on the screen.
    if (m_nReshapeState == kReshapeInsertion)
        DrawInsertionMark(pDC, FeedbackPosition(m_insertionPoint, m_reshapeZoom));
    m_nReshapeState = kReshapeNone;
    for (int i = 0; i < m_nPointCount; ++i) {
        if (!m_pointSelected[size_t(i)])
            continue;
        if (IsOnCurve(i)) {
            DrawPointHandle(pDC, FeedbackOf(i), true);
            DrawPointHandle(pDC, FeedbackOf(i), false);
        }
        m_pointSelected[size_t(i)] = 0;
    }
}

void CFigure::GetSelectedPointsRect(RECT* pRect) const
{
    // Starts inside out, so the first selected point sets all four sides, each one unit outward: a
    // lone point (100, 200) gives 99, 199, 101, 201. With nothing selected, NormalizeRect turns
    // the start value into a huge rectangle and the intersection yields the figure's whole m_rect.
    CRect rc(kFar, kFar, -kFar, -kFar);
    for (int i = 0; i < m_nPointCount; ++i) {
        if (!IsSelectedPoint(i))
            continue;
        const CPoint pt = m_points[size_t(i)];
        if (rc.left > pt.x)
            rc.left = pt.x - 1;
        if (rc.top > pt.y)
            rc.top = pt.y - 1;
        if (rc.right < pt.x)
            rc.right = pt.x + 1;
        if (rc.bottom < pt.y)
            rc.bottom = pt.y + 1;
    }
    rc.NormalizeRect();
    CRect result;
    result.IntersectRect(rc, m_rect);
    *pRect = result;
}

// Classifies the selection by its on-curve points. Control points do not count, so selecting only
// those gives kReshapeNone. A pending insertion takes precedence and must be ended elsewhere
// before the selection matters again.
void CFigure::UpdateReshapeState()
{
    if (m_nReshapeState == kReshapeInsertion)
        return;
    // The points are visited in ascending order, so i1 < i2 holds wherever two are found; the
    // tests on index distances below depend on it.
    int found = 0, i1 = -1, i2 = -1;
    for (int i = 0; i < m_nPointCount; ++i) {
        if (!IsSelectedPoint(i) || !IsOnCurve(i))
            continue;
        if (found == 0)
            i1 = i;
        else if (found == 1)
            i2 = i;
        ++found;
    }
    // The whole figure is a single segment: two points for a line, or four with a control point
    // second for a cubic.
    const bool single = m_nPointCount == 2 || (m_nPointCount == 4 && IsControl(1));
    if (found == 0) {
        m_nReshapeState = kReshapeNone;
        return;
    }
    int s1 = 0, c1 = 0;
    const int p1 = PartOfPoint(i1, &s1, &c1);
    if (p1 < 0) {
        m_nReshapeState = kReshapeNone;
        return;
    }
    const bool closed1 = m_partClosed[p1] != 0;
    if (found == 1) {
        // Only a point with curves on both sides counts as kReshapeOneCurve; one straight side is
        // enough for kReshapeOneLine.
        auto inner = [&] {
            if (IsOnCurve(i1 + 1))
                return kReshapeOneLine;
            return IsControl(i1 - 1) ? kReshapeOneCurve : kReshapeOneLine;
        };
        if (single)
            m_nReshapeState = kReshapeOneSegment;
        else if (!closed1)
            m_nReshapeState = (i1 == s1 || i1 == s1 + c1 - 1) ? kReshapeOpenEnd : inner();
        else if (i1 == s1) {
            const int e = s1 + c1;
            // The first point has no predecessor in the arrays, so the incoming side is read at
            // the part's end, before the repeated point if there is one.
            const bool curveIn =
                (IsControl(e - 2) && m_points[size_t(e - 1)] == m_points[size_t(s1)]) ||
                IsControl(e - 1);
            m_nReshapeState = IsControl(s1 + 1) && curveIn ? kReshapeOneCurve : kReshapeOneLine;
        } else
            m_nReshapeState = inner();
        return;
    }
    if (found > 2) {
        m_nReshapeState = kReshapeMany;
        return;
    }
    if (single) {
        m_nReshapeState = kReshapeTwoSegment;
        return;
    }
    int s2 = 0, c2 = 0;
    const int p2 = PartOfPoint(i2, &s2, &c2);
    const bool same = p1 == p2;
    // The four cases are a line between neighbours, a closing line, a curve, and a closing curve,
    // the closing ones ending in a repeated first point. A square stored as 0 to 4 has its closing
    // line between 0 and 3, since 3 = 0 + 5 - 2. Three curves stored as 0 to 9 have the closing
    // one between 0 and 6, since 6 = 0 + 10 - 4.
    const bool segmentEnds =
        (same && IsSelectedPoint(i2 - 1) && IsOnCurve(i2 - 1)) ||
        (same && i2 == i1 + c2 - 2 && IsOnCurve(i2 + 1)) ||
        (i2 - 3 >= s2 && IsSelectedPoint(i2 - 3) && IsControl(i2 - 1)) ||
        (same && i2 == i1 + c2 - 4 && IsControl(i2 + 1));
    if (segmentEnds)
        m_nReshapeState = kReshapeSegmentEnds;
    else if (!same) {
        // Points of two different parts qualify only if both parts are open and both points are
        // ends.
        const bool ends = (i1 == s1 || i1 == s1 + c1 - 1) && (i2 == s2 || i2 == s2 + c2 - 1);
        m_nReshapeState =
            !m_partClosed[p1] && !m_partClosed[p2] && ends ? kReshapePathEnds : kReshapeMany;
    } else {
        m_nReshapeState =
            i1 == s1 && i2 == s1 + c1 - 1 && !closed1 ? kReshapePathEnds : kReshapeMany;
    }
}

// Moves the selected points in one walk in index order, erasing the feedback before and drawing it
// after. On return delta holds the move as applied, which differs from the request when a tangent
// was snapped to an angle.
void CFigure::MoveSelectedPoints(POINT& delta, int, int x, int y, CDC* pDC, double zoom,
                                 int xOrigin, int yOrigin, BOOL bConstrain)
{
    StoreReshapeView(x, y, zoom, xOrigin, yOrigin);
    if (!PointsConsistent())
        return;
    EnsureSelectionSize();
    std::unique_ptr<DcState> keep(pDC ? new DcState(pDC) : nullptr);
    // Has to come before any point moves: the old feedback can only be erased at the coordinates
    // where it was drawn.
    if (pDC)
        DrawSelectionFeedback(TRUE, pDC);
    CPoint d(delta);
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p], e = s + c;
        const bool closed = m_partClosed[p] != 0;
        for (int g = s; g < e; ++g) {
            const int l = g - s;
            CPoint& pt = m_points[size_t(g)];
            if (m_pointSelected[size_t(g)]) {
                // The repeated end point follows the first one. The comparison works only while
                // the first point is still at its old place, so this precedes the move.
                if (l == 0 && closed && c > 1 && m_points[size_t(e - 1)] == pt)
                    m_points[size_t(e - 1)] += d;
                if (IsControl(g) && bConstrain) {
                    // The tangent turns about its on-curve neighbour, the next point if that is on
                    // the curve, else the previous one. If that neighbour is selected as well, it
                    // moves along and there is nothing to turn about.
                    const int a = IsOnCurve(g + 1) && g + 1 < e ? g + 1 : g - 1;
                    if (a >= s && !IsSelectedPoint(a)) {
                        const CPoint on = m_points[size_t(a)];
                        const CPoint snapped = SnapAbout(on, pt + d, RoundedDistance(on, pt));
                        // The snapped move replaces d, so points later in the walk and the caller
                        // get the corrected value.
                        d = CPoint(snapped.x - pt.x, snapped.y - pt.y);
                        pt = snapped;
                    }
                } else {
                    pt += d;
                }
            }
            if (m_pointKinds[size_t(g)] == 2 && m_nActivePoint >= 0) {
                int a = -1, b = -1; // sides of g
                if (l == 0 && closed && c > 2) {
                    a = m_points[size_t(e - 1)] == pt ? e - 2 : e - 1;
                    b = g + 1;
                } else if (l >= 1 && l <= c - 2) {
                    a = g - 1;
                    b = g + 1;
                }
                int other = -1;
                if (m_nActivePoint == a)
                    other = b;
                else if (m_nActivePoint == b)
                    other = a;
                if (other >= 0 && other != m_nActivePoint && IsControl(other) &&
                    IsControl(m_nActivePoint)) {
                    const CPoint act = m_points[size_t(m_nActivePoint)];
                    // Mirrors the active control point about pt. For a symmetric point inside the
                    // part and both controls selected, subtracting d makes up for the walk order.
                    // Take pt (0, 0), d (0, 5) and an active control before pt, already moved from
                    // (-10, 0) to (-10, 5): the other is set to (10, -10) and its own move brings
                    // it to (10, -5). If the active control comes after pt, it has yet to move by
                    // d, and the subtraction allows for that.
                    m_points[size_t(other)] = ClampedDiff(ClampedDiff(ClampedSum(pt, pt), act), d);
                }
            }
        }
        s = e;
    }
    delta = d;
    // The moved points become the new base before the derived objects are built from them.
    LevelBase();
    // The figure is drawn as it stands while it is reshaped.
    RebuildDerivedKeepingSelection();
    if (pDC)
        DrawSelectionFeedback(FALSE, pDC);
}

// Drawing and wrapped text follow the drag: outline, fill and parts anew,
// the selection and the reshaping state left alone.
void CFigure::RebuildDerivedKeepingSelection()
{
    // RefreshForZoom deletes the part lines and makes only outline and fill anew, so the lines
    // have to be made here. The offset advances by the counts that the flattening has just set.
    // Unlike RebuildParts, this path leaves m_pointSelected alone.
    RefreshForZoom(m_flatnessZoom > 0.0 ? m_flatnessZoom : 1.0);
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        MakePart(p, offset);
        offset += m_partOutlineCounts[p];
    }
}

void CFigure::EndReshape()
{
    // The parent is recalculated last, when this figure's own bounds are settled.
    FinishReshape();
    m_nSelected = 1;
    if (m_pParent)
        m_pParent->RecalcBounds(0, 0, 0);
}

void CFigure::FinishReshape()
{
    // RebuildParts sets the figure mode to 1, so the mode can only be cleared after it. The bounds
    // are taken again at the end because BakeReshape may build the extrusion anew.
    RebuildParts();
    DeselectAllPoints(nullptr);
    m_nFigureMode = 0;
    BakeReshape();
    RecalcBounds(0, 0, 1);
}

// Every reshaping step ends here, so that a figure saved while it is
// reshaped reads back as it is shown.
void CFigure::LevelBase()
{
    // The transforms are removed before the current points are copied to the base. The part rows
    // are copied here as well, and rows beyond the part count are zeroed so that no old values
    // remain.
    RemoveAllTransforms();
    SyncBase();
    m_nBasePartCount = m_nPartCount;
    for (int p = 0; p < kPartRows; ++p) {
        m_basePartPointCounts[p] = p < m_nPartCount ? m_partPointCounts[p] : 0;
        m_basePartClosed[p] = p < m_nPartCount ? m_partClosed[p] : 0;
    }
}

void CFigure::BakeReshape()
{
    LevelBase();
    // Finds the point with the largest y; among equals the first one stays. The start value lies
    // below any expected y, so the first point replaces it.
    m_bottomPoint = CPoint(0, -kFar);
    for (const CPoint& pt : m_points)
        if (pt.y > m_bottomPoint.y)
            m_bottomPoint = pt;
    m_trackedBottomPoint = m_bottomPoint;
    if (m_extrusion.type != -1) {
        // A copy is passed, so that the argument does not refer to the member that describes the
        // current extrusion.
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
}

void CFigure::SyncBase()
{
    m_basePoints = m_points;
    m_baseKinds = m_pointKinds;
    m_nBasePointCount = m_nPointCount;
}

// Joins the parts of another figure to this one. Null or the figure itself changes nothing and
// returns this; too many parts or inconsistent points give a beep and null. The function does not
// delete pFigure itself.
CFigure* CFigure::ApplyReshape(CFigure* pFigure, int dx, int dy)
{
    if (!pFigure || pFigure == this)
        return this;
    if (m_nPartCount + pFigure->m_nPartCount > kMaxParts || !PointsConsistent() ||
        !pFigure->PointsConsistent()) {
        MessageBeep(0);
        return nullptr;
    }
    // The first selected point of each figure is noted now, because RebuildParts clears the
    // selection. The second index is shifted by this figure's point count, as the other figure's
    // points are expected after ours.
    int a = -1, b = -1;
    for (int i = 0; i < m_nPointCount && a < 0; ++i)
        if (IsSelectedPoint(i))
            a = i;
    for (int i = 0; i < pFigure->m_nPointCount && b < 0; ++i)
        if (pFigure->IsSelectedPoint(i))
            b = i + m_nPointCount;
    const int first = m_nPartCount;
    const int mode = m_nFigureMode;
    if (!AppendFigure(*pFigure, dx, dy))
        return nullptr;
    // The closed flags go into the current and the base rows alike, ahead of RebuildParts, which
    // needs them for the lines and the fill.
    for (int q = 0; q < pFigure->m_nPartCount; ++q)
        m_partClosed[first + q] = m_basePartClosed[first + q] = pFigure->m_partClosed[q];
    SyncBase();
    RebuildParts();
    m_nFigureMode = mode;
    if (a >= 0)
        m_pointSelected[size_t(a)] = 1;
    if (b >= 0 && b < m_nPointCount)
        m_pointSelected[size_t(b)] = 1;
    return this;
}

// -- Segment hit tests --

int CFigure::FindSegmentAt(int x, int y, double* pParam, double zoom) const
{
    // Written as a negation so that a zoom that is not a number is rejected too.
    if (!(zoom > 0.0) || !PointsConsistent())
        return -1;
    // The reach is 10 device pixels in document units, for instance 5000 at zoom 2. Each hit
    // lowers it to its own distance, so a later segment must be at least as near to take over. The
    // result is the index of the segment's start point.
    double best = 10.0 / zoom * 1000.0;
    const CPoint at(x, y);
    int found = -1;
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int e = s + m_partPointCounts[p];
        for (int g = s + 1; g < e;) {
            double t = -1.0;
            if (IsControl(g) && g + 2 < e) {
                t = FindBezierParam(m_points[size_t(g - 1)], m_points[size_t(g)],
                                    m_points[size_t(g + 1)], m_points[size_t(g + 2)], at, &best);
                if (t != -1.0) {
                    found = g - 1;
                    *pParam = t;
                }
                g += 3;
            } else {
                t = ProjectOnSegment(m_points[size_t(g - 1)], m_points[size_t(g)], at, &best);
                if (t != -1.0) {
                    found = g - 1;
                    *pParam = t;
                }
                g += 1;
            }
        }
        s = e;
    }
    return found;
}

double CFigure::ProjectOnSegment(CPoint a, CPoint b, CPoint p, double* pBest)
{
    const double d1 = PointDistance(a, b), d2 = PointDistance(a, p);
    // Lengths that round to less than 10000 units are no hit, be it the segment itself or the
    // distance of p from its start. This also keeps d1 away from zero for the divisions below.
    if (std::lround(d1) < 10000 || std::lround(d2) < 10000)
        return -1.0;
    const double q = ((double(p.x) - a.x) * (double(b.x) - a.x) +
                      (double(p.y) - a.y) * (double(b.y) - a.y)) /
                     d1;
    // q is the distance along the line and h the distance from it. For a (0, 0), b (30000, 0) and
    // p (12000, 500), q is 12000, h is 500 and t is 0.4. The max guards against a slightly
    // negative difference from rounding.
    const double h = std::sqrt(std::max(0.0, d2 * d2 - q * q));
    if (h > *pBest)
        return -1.0;
    const double t = q / d1;
    if (t > 1.0 || t < 0.0)
        return -1.0;
    *pBest = h;
    return t;
}

double CFigure::FindBezierParam(CPoint p0, CPoint p1, CPoint p2, CPoint p3, CPoint p,
                                double* pBest)
{
    double answer = -1.0;
    // Cheap rejection: no sample can come nearer than the control polygon's box.
    const double left = std::min({p0.x, p1.x, p2.x, p3.x}) - *pBest,
                 right = std::max({p0.x, p1.x, p2.x, p3.x}) + *pBest,
                 top = std::min({p0.y, p1.y, p2.y, p3.y}) - *pBest,
                 bottom = std::max({p0.y, p1.y, p2.y, p3.y}) + *pBest;
    if (p.x < left || p.x > right || p.y < top || p.y > bottom)
        return answer;
    // Tries about a thousand samples and keeps the nearest, so the parameter is exact to a step of
    // 0.001 only. If no sample beats *pBest, the answer stays -1 and *pBest is unchanged.
    for (double t = 0.0; t < 1.0; t += 0.001) {
        const double d = PointDistance(BezierPointAt(p0, p1, p2, p3, t), p);
        if (d < *pBest) {
            *pBest = d;
            answer = t;
        }
    }
    return answer;
}

int CFigure::RoundedDistance(CPoint a, CPoint b)
{
    return int(std::lround(PointDistance(a, b)));
}

// Puts the point at the given distance from on, in the quadrant of target, at 0, 30, 45, 60 or 90
// degrees. With on (0, 0), target (100, -100) and distance 100 the slope is 1, so 45 degrees apply
// and the result is (70, -70).
CPoint CFigure::SnapAbout(CPoint on, CPoint target, int distance)
{
    const int sx = target.x > on.x ? 1 : -1, sy = target.y > on.y ? 1 : -1;
    // A target straight above or below is handled first, since the slope would divide by zero.
    if (target.x == on.x)
        return CPoint(on.x, TruncLength(double(on.y) + double(sy) * distance));
    const double slope = std::fabs((double(target.y) - on.y) / (double(target.x) - on.x));
    double theta = 1.5707963267948966; // 90 degrees
    if (slope <= 0.3)
        theta = 0.0;
    else if (slope <= 0.8)
        theta = 0.5235987755982988;
    else if (slope <= 1.4)
        theta = 0.7853981633974483;
    else if (slope <= 2.0)
        theta = 1.0471975511965976;
    return CPoint(TruncLength(on.x + std::trunc(std::cos(theta) * sx * distance)),
                  TruncLength(on.y + std::trunc(std::sin(theta) * sy * distance)));
}

CPoint CFigure::BezierPointAt(CPoint p0, CPoint p1, CPoint p2, CPoint p3, double t)
{
    const double u = 1.0 - t;
    auto at = [&](double a, double b, double c, double d) {
        // The cubic's polynomial form, cut toward zero. At t = 0.5 the points (0, 0), (0, 100),
        // (100, 100), (100, 0) give (50, 75).
        return int(std::trunc(u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d));
    };
    return CPoint(at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y));
}

// -- Feedback drawing --

void CFigure::DrawPointHandle(CDC* pDC, CPoint d, bool selected)
{
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    // In the XOR mode a white brush leaves the pixels as they are, so an unselected handle shows
    // only its frame. To erase a handle, pass the same selected value it was drawn with.
    CBrush brush(selected ? RGB(0, 0, 255) : RGB(255, 255, 255));
    pDC->SelectObject(&pen);
    pDC->SelectObject(&brush);
    pDC->Rectangle(d.x - kHandle, d.y - kHandle, d.x + kHandle, d.y + kHandle);
    // The local pen and brush must be out of the DC before they are destroyed, because GDI does
    // not delete an object that is still selected. The other drawing functions here follow the
    // same rule.
    pDC->SelectStockObject(NULL_PEN);
    pDC->SelectStockObject(NULL_BRUSH);
}

void CFigure::DrawTangentHandle(CDC* pDC, CPoint on, CPoint control)
{
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    pDC->SelectObject(&dotted);
    pDC->MoveTo(on);
    pDC->LineTo(control.x, control.y);
    CBrush red(RGB(255, 0, 0));
    pDC->SelectStockObject(NULL_PEN);
    pDC->SelectObject(&red);
    const int x = control.x, y = control.y;
    // Without a pen Rectangle fills one pixel less at the right and bottom. The four arms
    // therefore do not overlap, which in XOR mode would cancel pixels, and the middle stays open.
    pDC->Rectangle(x - 4, y - 1, x, y + 2);
    pDC->Rectangle(x + 1, y - 1, x + 5, y + 2);
    pDC->Rectangle(x - 1, y - 4, x + 2, y);
    pDC->Rectangle(x - 1, y + 1, x + 2, y + 5);
    pDC->SelectStockObject(NULL_BRUSH);
}

void CFigure::DrawInsertionMark(CDC* pDC, CPoint d)
{
    CPen green(PS_SOLID, 0, RGB(0, 255, 0));
    CBrush red(RGB(255, 0, 0));
    pDC->SelectObject(&green);
    pDC->SelectObject(&red);
    const int x = d.x, y = d.y;
    // Here the pen draws the edge, so the rectangles are one smaller than in DrawTangentHandle and
    // cover the same pixels.
    pDC->Rectangle(x - 4, y - 1, x - 1, y + 1);
    pDC->Rectangle(x + 1, y - 1, x + 4, y + 1);
    pDC->Rectangle(x - 1, y - 4, x + 1, y - 1);
    pDC->Rectangle(x - 1, y + 1, x + 1, y + 4);
    pDC->SelectStockObject(NULL_PEN);
    pDC->SelectStockObject(NULL_BRUSH);
}

void CFigure::DrawBezierFeedback(CPoint p0, CPoint p1, CPoint p2, CPoint p3, int, CDC* pDC)
{
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    pDC->SelectObject(&pen);
    // The LL factor makes the product 64 bits wide before it is stored. Working in thousandths
    // puts off rounding to pixels until a piece is drawn.
    auto milli = [](CPoint p) { return Milli{p.x * 1000LL, p.y * 1000LL}; };
    BezierMilli(milli(p0), milli(p1), milli(p2), milli(p3), 0, pDC);
    pDC->SelectStockObject(NULL_PEN);
}

void CFigure::DrawLineFeedback(CDC* pDC, int i, int k)
{
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    pDC->SelectObject(&pen);
    pDC->MoveTo(FeedbackOf(i));
    const CPoint to = FeedbackOf(k);
    pDC->LineTo(to.x, to.y);
    pDC->SelectStockObject(NULL_PEN);
}

// Draws the segment between two on-curve points given in either order: a cubic, a line, or the
// segment that closes a part. Pairs that bound no segment draw nothing.
void CFigure::DrawSegmentFeedback(int i, int k, CDC* pDC)
{
    if (i > k)
        std::swap(i, k);
    if (i == k || i < 0 || k >= m_nPointCount)
        return;
    if (k - i == 3 && IsControl(i + 1)) {
        DrawBezierFeedback(FeedbackOf(i), FeedbackOf(i + 1), FeedbackOf(i + 2), FeedbackOf(k), 0, pDC);
        return;
    }
    if (k == i + 1) {
        DrawLineFeedback(pDC, i, k);
        return;
    }
    int s = 0, c = 0;
    const int part = PartOfPoint(i, &s, &c);
    if (part < 0 || i != s || !m_partClosed[part] || k >= s + c)
        return;
    // A repeated end point is dropped from the count. In a closed part of points 0 to 6 with 6
    // repeating 0, e becomes 6, and the pair (0, 3) would close through controls 4 and 5.
    int e = s + c;
    if (m_points[size_t(e - 1)] == m_points[size_t(i)])
        --e;
    if (e - k == 3 && IsControl(k + 1))
        DrawBezierFeedback(FeedbackOf(k), FeedbackOf(k + 1), FeedbackOf(k + 2), FeedbackOf(i), 0, pDC);
    else if (k == e - 1)
        DrawLineFeedback(pDC, i, k);
}

// The handles and segments round the selected points: erased before they
// move and drawn again after, so that a drag repaints nothing else.
void CFigure::DrawSelectionFeedback(BOOL bErase, CDC* pDC)
{
    if (!pDC)
        return;
    // Everything is collected before anything is drawn, since neighbouring selected points share
    // handles and segments that must be painted once only.
    std::vector<int> points;
    std::vector<std::pair<int, int>> segments;
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p], e = s + c;
        const bool closed = m_partClosed[p] != 0;
        for (int g = s; g < e; ++g) {
            if (!IsSelectedPoint(g))
                continue;
            AddUniqueIndex(points, g);
            // Walk back to the previous on-curve point and forward to the next.
            int back = -1, fwd = -1;
            if (g > s) {
                back = g - 1;
                while (back > s && IsControl(back)) {
                    AddUniqueIndex(points, back);
                    --back;
                }
                AddUniqueIndex(points, back);
            } else if (closed && c > 1) {
                int last = e - 1;
                // From a closed part's first point the walk back starts before the repeated end
                // point. With points 0 to 6 it gathers controls 5 and 4, stops at 3 and notes the
                // segment (3, 6).
                if (m_points[size_t(last)] == m_points[size_t(g)]) {
                    int k = last - 1;
                    while (k > s && IsControl(k)) {
                        AddUniqueIndex(points, k);
                        --k;
                    }
                    AddUniqueIndex(points, k);
                    if (k != last)
                        AddUniquePair(segments, k, last);
                } else {
                    AddUniqueIndex(points, last);
                    AddUniquePair(segments, g, last);
                }
            }
            if (g < e - 1) {
                fwd = g + 1;
                while (fwd < e - 1 && IsControl(fwd)) {
                    AddUniqueIndex(points, fwd);
                    ++fwd;
                }
                AddUniqueIndex(points, fwd);
            }
            // An on-curve point affects the segments on both of its sides, a control point only
            // the one it shapes.
            if (IsOnCurve(g)) {
                if (back >= 0)
                    AddUniquePair(segments, back, g);
                if (fwd >= 0)
                    AddUniquePair(segments, g, fwd);
            } else if (back >= 0 && fwd >= 0) {
                AddUniquePair(segments, back, fwd);
            }
        }
        s = e;
    }
    auto handles = [&] {
        for (int i : points) {
            // A control point is joined to whichever direct neighbour lies on the curve, so the
            // tangent line starts at the right end of the segment.
            if (IsOnCurve(i))
                DrawPointHandle(pDC, FeedbackOf(i), IsSelectedPoint(i));
            else if (IsOnCurve(i - 1))
                DrawTangentHandle(pDC, FeedbackOf(i - 1), FeedbackOf(i));
            else if (IsOnCurve(i + 1))
                DrawTangentHandle(pDC, FeedbackOf(i + 1), FeedbackOf(i));
        }
    };
    auto lines = [&] {
        for (const auto& [a, b] : segments)
            DrawSegmentFeedback(a, b, pDC);
    };
    // Both calls of a drag must find the same points and flags. MoveSelectedPoints fulfils this,
    // since it changes coordinates between them but not the selection.
    if (bErase) {
        handles();
        lines();
    } else {
        lines();
        handles();
    }
}
