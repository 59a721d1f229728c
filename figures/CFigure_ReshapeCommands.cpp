// The reshaping commands: insert and delete points, lines to curves and
// back, tangent modes, join, cut, align and mirror. Each works on the
// current geometry and keeps the base arrays level with it; the undo record
// is the replacement made before reshaping began.
#include "figures/CFigure.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"

#include <algorithm>
#include <cmath>

namespace {

// These are the values ReshapeCommand receives as its code. Symmetric and snap share
// SmoothTangents, and each align or mirror pair shares one method that takes the axis as a bool.
constexpr int kOpInsert = 0, kOpDelete = 1, kOpToCurve = 2, kOpToLine = 3, kOpIndependent = 4,
              kOpSymmetric = 5, kOpJoin = 6, kOpCut = 7, kOpSnap = 8, kOpAlignY = 9,
              kOpAlignX = 10, kOpMirrorY = 11, kOpMirrorX = 12;

bool InStates(int state, std::initializer_list<int> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

} // namespace

// Snapshots the geometry, runs one command chosen by code and the current reshape state, then
// compares. Handlers return silently when the selection does not suit them, so the comparison, not
// a return value, decides whether anything has to be rebuilt.
void CFigure::ReshapeCommand(int code, CDC* pDC)
{
    // The handlers index the point, kind and selection arrays by part counts without further
    // checks, so arrays that disagree must be turned away here.
    if (!PointsConsistent())
        return;
    EnsureSelectionSize();
    // Selection flags are left out of the snapshot: a command that merely clears flags does not
    // trigger a refresh.
    const std::vector<CPoint> before = m_points;
    const std::vector<int> kindsBefore = m_pointKinds;
    const std::vector<int> closedBefore(m_partClosed, m_partClosed + kPartRows);
    // Every loop step clears a selection flag; the bound only guards it.
    const int bound = m_nPointCount + 2;
    switch (code) {
    case kOpInsert:
        if (m_nReshapeState == kReshapeInsertion)
            InsertPoint(pDC);
        break;
    case kOpDelete:
        // Deletes one point per pass. Indices shift after each deletion, so the state and the
        // first selected point are worked out afresh instead of being carried over. The bound was
        // taken before the loop and does not shrink with the point count.
        for (int n = 0; n < bound && !InStates(m_nReshapeState, {kReshapeNone, kReshapeOneSegment, kReshapeTwoSegment});
             ++n) {
            DeleteFirstSelectedPoint(pDC);
            UpdateReshapeState();
        }
        break;
    case kOpToCurve:
    case kOpToLine:
        // Each pass treats the first selected on-curve point as the start of a segment and clears
        // its flag but leaves the segment's end selected. With points A, B and C selected, the
        // first pass converts A-B and the next one B-C.
        for (int n = 0; n < bound && InStates(m_nReshapeState, {kReshapeSegmentEnds, kReshapeTwoSegment,
                                                         kReshapeMany, kReshapeAllCurves});
             ++n) {
            if (code == kOpToCurve)
                ConvertSegmentToCurve(pDC);
            else
                ConvertSegmentToLine(pDC);
            UpdateReshapeState();
        }
        // The end of the last converted segment is still flagged after the loop, so the selection
        // is cleared as a whole.
        DeselectAllPoints(pDC);
        m_nReshapeState = 0;
        break;
    case kOpIndependent:
        MakeTangentsIndependent();
        break;
    case kOpSymmetric:
    case kOpSnap:
        SmoothTangents(code, pDC);
        break;
    case kOpJoin:
        JoinEndPoints(pDC);
        break;
    case kOpCut:
        if (InStates(m_nReshapeState, {kReshapeOneLine, kReshapeOneCurve}))
            CutAtPoint(pDC);
        break;
    case kOpAlignY:
    case kOpAlignX:
        if (!InStates(m_nReshapeState, {kReshapeNone, kReshapeInsertion}))
            AlignPoints(code == kOpAlignY, pDC);
        break;
    case kOpMirrorY:
    case kOpMirrorX:
        if (InStates(m_nReshapeState, {kReshapeOneLine, kReshapeOneCurve, kReshapeOpenEnd}))
            MirrorFigure(code == kOpMirrorY);
        break;
    default:
        break;
    }
    // The closed flags need their own test: cutting a closed part at its start point can leave
    // points and kinds exactly as they were and change nothing but the flag.
    if (m_points != before || m_pointKinds != kindsBefore ||
        !std::equal(closedBefore.begin(), closedBefore.end(), m_partClosed)) {
        LevelBase();
        RefreshAfterCommand();
    }
}

// -- Array editing --

void CFigure::ReplacePart(int part, const std::vector<CPoint>& pts, const std::vector<int>& kinds,
                          const std::vector<int>& selected)
{
    // Swaps the points of one part for new ones; the three vectors must have equal length. Points
    // of later parts move by the difference in size, so replacing 4 points with 7 raises their
    // indices by 3 and makes indices saved earlier stale. Empty vectors leave a row with count
    // zero, which callers then take out with RemovePartRow.
    const int s = PartStart(part), c = m_partPointCounts[part];
    const auto at = std::ptrdiff_t(s);
    m_points.erase(m_points.begin() + at, m_points.begin() + at + c);
    m_pointKinds.erase(m_pointKinds.begin() + at, m_pointKinds.begin() + at + c);
    m_pointSelected.erase(m_pointSelected.begin() + at, m_pointSelected.begin() + at + c);
    m_points.insert(m_points.begin() + at, pts.begin(), pts.end());
    m_pointKinds.insert(m_pointKinds.begin() + at, kinds.begin(), kinds.end());
    m_pointSelected.insert(m_pointSelected.begin() + at, selected.begin(), selected.end());
    m_partPointCounts[part] = int(pts.size());
    m_basePartPointCounts[part] = int(pts.size());
    // The total must match the arrays before SyncBase runs.
    m_nPointCount = int(m_points.size());
    SyncBase();
}

// Closes the gap in the part tables and touches no points. The part's points have to be removed
// first through ReplacePart, because afterwards this row number belongs to the next part.
void CFigure::RemovePartRow(int part)
{
    for (int p = part; p + 1 < kPartRows; ++p) {
        m_partPointCounts[p] = m_partPointCounts[p + 1];
        m_partClosed[p] = m_partClosed[p + 1];
    }
    m_partPointCounts[kPartRows - 1] = m_partClosed[kPartRows - 1] = 0;
    --m_nPartCount;
    DeleteParts();
}

// Opens a row behind the given part. It touches no points: the caller has already placed them in
// m_points and shortened the preceding row to match. The content of the last row is overwritten,
// so room must be checked beforehand, as CutAtPoint does.
void CFigure::InsertPartRow(int after, int count, int closed)
{
    // Runs from the top down so that each row is copied before it is overwritten; running upward
    // would spread one row over all that follow.
    for (int p = kPartRows - 1; p > after + 1; --p) {
        m_partPointCounts[p] = m_partPointCounts[p - 1];
        m_partClosed[p] = m_partClosed[p - 1];
    }
    m_partPointCounts[after + 1] = count;
    m_partClosed[after + 1] = closed;
    ++m_nPartCount;
    DeleteParts();
}

// The parts are built anew when reshaping ends; meanwhile outline and fill
// follow the points so that nothing derived counts points that are gone.
void CFigure::RefreshAfterCommand()
{
    // Keeps the zoom of the last flattening; a value that is not positive falls back to 1.0.
    RefreshForZoom(m_flatnessZoom > 0.0 ? m_flatnessZoom : 1.0);
}

// -- The commands --

void CFigure::InsertPoint(CDC*)
{
    // The active point is the start of the segment to split, and the insertion parameter is the
    // position along it, from 0 at the start to 1 at the end.
    const int s0 = m_nActivePoint;
    const double t = m_insertionParam;
    // Cleared before the checks, so a rejected insertion also ends the insertion state.
    m_nReshapeState = 0;
    int s = 0, c = 0;
    const int part = PartOfPoint(s0, &s, &c);
    // Written as a negated range test so that NaN is rejected too, along with the -1.0 that marks
    // no pending insertion.
    if (part < 0 || !(t >= 0.0 && t <= 1.0))
        return;
    const int e = s + c;
    const double u = 1.0 - t;
    std::vector<CPoint> pts(m_points.begin() + s, m_points.begin() + e);
    std::vector<int> kinds(m_pointKinds.begin() + s, m_pointKinds.begin() + e);
    const size_t l = size_t(s0 - s);
    // A control after the start, with the segment's far end still inside the part, means a cubic
    // curve: on-curve point, two controls, on-curve point.
    if (IsControl(s0 + 1) && s0 + 3 < e) {
        const CPoint p0 = pts[l], p1 = pts[l + 1], p2 = pts[l + 2], p3 = pts[l + 3];
        // Every new point is a weighted sum of the four original points, so each coordinate is cut
        // to a whole number once instead of building on values already cut.
        auto mix = [](double a, double b, double c2, double d, double wa, double wb, double wc,
                      double wd) { return TruncLength(wa * a + wb * b + wc * c2 + wd * d); };
        auto point = [&](double wa, double wb, double wc, double wd) {
            return CPoint(mix(p0.x, p1.x, p2.x, p3.x, wa, wb, wc, wd),
                          mix(p0.y, p1.y, p2.y, p3.y, wa, wb, wc, wd));
        };
        // De Casteljau's split written out as weights. At t = 0.5, p01 is the middle of p0 and p1,
        // p012 weighs the first three points 1/4, 1/2, 1/4, and b, the point on the curve, weighs
        // all four 1/8, 3/8, 3/8, 1/8. Both halves together trace the old curve apart from
        // rounding.
        const CPoint p01 = point(u, t, 0, 0), p012 = point(u * u, 2 * t * u, t * t, 0),
                     b = point(u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t),
                     p123 = point(0, u * u, 2 * t * u, t * t), p23 = point(0, 0, u, t);
        // The two old controls give way to five points, so the part grows by three while the
        // segment's end points stay as they are.
        pts.erase(pts.begin() + std::ptrdiff_t(l + 1), pts.begin() + std::ptrdiff_t(l + 3));
        kinds.erase(kinds.begin() + std::ptrdiff_t(l + 1), kinds.begin() + std::ptrdiff_t(l + 3));
        pts.insert(pts.begin() + std::ptrdiff_t(l + 1), {p01, p012, b, p123, p23});
        kinds.insert(kinds.begin() + std::ptrdiff_t(l + 1), {0, 0, 1, 0, 0});
    } else if (s0 + 1 < e) {
        const CPoint a = pts[l], b = pts[l + 1];
        pts.insert(pts.begin() + std::ptrdiff_t(l + 1),
                   CPoint(TruncLength(u * a.x + t * b.x), TruncLength(u * a.y + t * b.y)));
        kinds.insert(kinds.begin() + std::ptrdiff_t(l + 1), 1);
    } else {
        return;
    }
    ReplacePart(part, pts, kinds, std::vector<int>(pts.size(), 0));
    std::fill(m_pointSelected.begin(), m_pointSelected.end(), 0);
    // Fails the range test above, so repeating the command cannot insert again at a position that
    // no longer applies.
    m_insertionParam = -1.0;
}

// Removes one on-curve point and mends the part around it: two neighbouring curves merge into one,
// while a curve next to a line gives way to a line. ReshapeCommand calls it until the state says
// to stop.
void CFigure::DeleteFirstSelectedPoint(CDC*)
{
    int g = FirstSelectedOnCurve();
    if (g < 0) {
        m_nReshapeState = 0;
        return;
    }
    int s = 0, c = 0;
    const int part = PartOfPoint(g, &s, &c);
    m_nActivePoint = g;
    int e = s + c;
    int onCurve = 0;
    // The count starts after the first point and so gives the number of stored segments. A closed
    // triangle held as A B C A counts 3.
    for (int i = s + 1; i < e; ++i)
        onCurve += IsOnCurve(i) ? 1 : 0;
    if (onCurve < 2) {
        // A single segment goes as a whole, unless it is the whole figure.
        if (m_nPartCount <= 1) {
            // The last part is kept. Clearing the flag lets the calling loop move on to another
            // point.
            m_pointSelected[size_t(g)] = 0;
            return;
        }
        // The points go first, while the row still names this part; then the row itself.
        ReplacePart(part, {}, {}, {});
        RemovePartRow(part);
        m_nActivePoint = -1;
        return;
    }
    std::vector<CPoint> pts(m_points.begin() + s, m_points.begin() + e);
    std::vector<int> kinds(m_pointKinds.begin() + s, m_pointKinds.begin() + e);
    std::vector<int> sel(m_pointSelected.begin() + s, m_pointSelected.begin() + e);
    auto erase = [&](int from, int count) {
        const auto at = std::ptrdiff_t(from);
        pts.erase(pts.begin() + at, pts.begin() + at + count);
        kinds.erase(kinds.begin() + at, kinds.begin() + at + count);
        sel.erase(sel.begin() + at, sel.begin() + at + count);
    };
    // Out-of-range positions count as not control, so the tests below may look beyond either end
    // of the part.
    auto control = [&](int l) { return l >= 0 && l < int(pts.size()) && kinds[size_t(l)] == 0; };
    bool closed = m_partClosed[part] != 0;
    // A closed part may repeat its start point at the end, or leave the closing segment implied.
    // Both layouts are handled below.
    bool hasCopy = closed && pts.back() == pts.front();
    int l = g - s;
    if (onCurve == 3 && closed) {
        // Two segments would be left: the part opens without its closing one.
        closed = false;
        m_partClosed[part] = 0;
        const int n = int(pts.size());
        // With a copy, a closing curve loses its two controls and the copy, a closing line just
        // the copy. A B C A becomes the open part A B C, and deleting B from that leaves A C.
        if (hasCopy)
            erase(control(n - 2) ? n - 3 : n - 1, control(n - 2) ? 3 : 1);
        else if (control(n - 1))
            erase(n - 2, 2);
        hasCopy = false;
        // The selected point was the closing copy, which has just gone, so opening the part
        // completes the deletion.
        if (l >= int(pts.size())) {
            m_pointSelected[size_t(g)] = 0;
            ReplacePart(part, pts, kinds, sel);
            return;
        }
    }
    const int n = int(pts.size());
    // Deleting the start of a ring needs a new start and a new closing copy. For straight sides, A
    // B C D A without A becomes B C D B.
    if (closed && hasCopy && l == 0) {
        const bool outCurve = control(1) && n > 4, closeCurve = control(n - 2) && n > 4;
        std::vector<CPoint> p2;
        std::vector<int> k2, s2;
        auto take = [&](int from, int to) { // inclusive range of the old part
            for (int i = from; i <= to; ++i) {
                p2.push_back(pts[size_t(i)]);
                k2.push_back(kinds[size_t(i)]);
                s2.push_back(sel[size_t(i)]);
            }
        };
        // Curves on both sides merge into one that closes the ring: it keeps the first control of
        // the old closing curve (n - 3) and the second control of the old outgoing curve (2), then
        // ends at the new start, old point 3.
        if (outCurve && closeCurve) {
            take(3, n - 3);
            take(2, 2);
        } else if (outCurve) {
            take(3, n - 2);
            // A line now meets this point where a curve did, so it becomes a plain on-curve point
            // instead of keeping a symmetric kind.
            k2[0] = 1;
        } else if (closeCurve) {
            take(1, n - 4);
            k2.back() = 1;
        } else {
            take(1, n - 2);
        }
        p2.push_back(p2.front());
        k2.push_back(k2.front());
        s2.push_back(0);
        ReplacePart(part, p2, k2, s2);
        m_nActivePoint = -1;
        return;
    }
    if (!closed && l == 0) {
        // An open part loses its first point together with the two controls of its first curve, so
        // that it begins on an on-curve point again.
        erase(0, control(1) && n > 3 ? 3 : 1);
    } else if (l == n - 1) {
        erase(control(l - 1) && l >= 3 ? l - 2 : l, control(l - 1) && l >= 3 ? 3 : 1);
    } else {
        const bool curveIn = control(l - 1) && l >= 3, curveOut = control(l + 1) && l + 3 < n;
        if (curveIn && curveOut) {
            // Taking the point and the control on either side leaves the outer two controls, which
            // form one cubic between the neighbours at l - 3 and l + 3.
            erase(l - 1, 3);
        } else if (curveIn) {
            // The kind is set before erasing because the erase shifts positions. The curve goes
            // with both its controls, and the neighbour that loses a tangent becomes plain.
            kinds[size_t(l - 3)] = 1;
            erase(l - 2, 3);
        } else if (curveOut) {
            kinds[size_t(l + 3)] = 1;
            erase(l, 3);
        } else {
            erase(l, 1);
        }
    }
    ReplacePart(part, pts, kinds, sel);
    m_nActivePoint = -1;
}

// Turns the line from the first selected on-curve point to the next point into a curve of the same
// shape. If the next point does not qualify, the pass has merely cleared a flag and the calling
// loop goes on.
void CFigure::ConvertSegmentToCurve(CDC*)
{
    const int g = FirstSelectedOnCurve();
    m_nActivePoint = g;
    if (g < 0)
        return;
    m_pointSelected[size_t(g)] = 0;
    int s = 0, c = 0;
    const int part = PartOfPoint(g, &s, &c);
    const int e = s + c;
    // The start of a closed part also ends its closing segment. Flagging the last point now,
    // before the start's flag is forgotten, lets a later pass convert that segment as well.
    if (g == s && m_partClosed[part] && c > 2 && IsSelectedPoint(e - 2) && IsOnCurve(e - 2))
        m_pointSelected[size_t(e - 1)] = 1;
    if (g == e - 1 || !IsSelectedPoint(g + 1) || !IsOnCurve(g + 1))
        return;
    const CPoint a = m_points[size_t(g)], b = m_points[size_t(g + 1)];
    // Controls at one and two thirds of the line keep it looking straight: from x = 0 to 300 they
    // lie near 100 and 200.
    const CPoint c1(TruncLength(0.666666 * a.x + 0.333333 * b.x), TruncLength(0.666666 * a.y + 0.333333 * b.y));
    const CPoint c2(TruncLength(0.333333 * a.x + 0.666666 * b.x), TruncLength(0.333333 * a.y + 0.666666 * b.y));
    std::vector<CPoint> pts(m_points.begin() + s, m_points.begin() + e);
    std::vector<int> kinds(m_pointKinds.begin() + s, m_pointKinds.begin() + e);
    std::vector<int> sel(m_pointSelected.begin() + s, m_pointSelected.begin() + e);
    const auto at = std::ptrdiff_t(g - s + 1);
    pts.insert(pts.begin() + at, {c1, c2});
    kinds.insert(kinds.begin() + at, {0, 0});
    sel.insert(sel.begin() + at, {0, 0});
    ReplacePart(part, pts, kinds, sel);
    m_nActivePoint = -1;
}

// The reverse of ConvertSegmentToCurve: drops the two controls between the first selected point
// and the next on-curve point, provided that one is selected too.
void CFigure::ConvertSegmentToLine(CDC*)
{
    const int g = FirstSelectedOnCurve();
    m_nActivePoint = g;
    if (g < 0 || g == m_nPointCount - 1)
        return;
    m_pointSelected[size_t(g)] = 0;
    int s = 0, c = 0;
    const int part = PartOfPoint(g, &s, &c);
    const int e = s + c;
    // Passes the start's selection on to its closing copy, so the closing curve is converted when
    // the loop reaches the point at e - 4.
    if (g == s && m_partClosed[part] && c > 4 && m_points[size_t(e - 1)] == m_points[size_t(g)] &&
        IsControl(e - 2) && IsSelectedPoint(e - 4))
        m_pointSelected[size_t(e - 1)] = 1;
    if (g + 3 >= e || IsOnCurve(g + 1) || !IsControl(g + 2) || !IsSelectedPoint(g + 3))
        return;
    std::vector<CPoint> pts(m_points.begin() + s, m_points.begin() + e);
    std::vector<int> kinds(m_pointKinds.begin() + s, m_pointKinds.begin() + e);
    std::vector<int> sel(m_pointSelected.begin() + s, m_pointSelected.begin() + e);
    const int l = g - s;
    pts.erase(pts.begin() + l + 1, pts.begin() + l + 3);
    kinds.erase(kinds.begin() + l + 1, kinds.begin() + l + 3);
    sel.erase(sel.begin() + l + 1, sel.begin() + l + 3);
    // A straight side has no tangent to keep in line, so both ends become plain points.
    kinds[size_t(l)] = kinds[size_t(l + 1)] = 1;
    // Flags are cleared in both places: ReplacePart overwrites this part's flags from sel, while
    // those of earlier parts exist just in the member array.
    std::fill(m_pointSelected.begin(), m_pointSelected.begin() + g + 1, 0);
    std::fill(sel.begin(), sel.begin() + l + 1, 0);
    ReplacePart(part, pts, kinds, sel);
    m_nActivePoint = -1;
}

// Changes kinds alone; the tangents stay where they are until something moves them.
void CFigure::MakeTangentsIndependent()
{
    for (int i = 0; i < m_nPointCount; ++i)
        if (IsSelectedPoint(i) && IsOnCurve(i))
            m_pointKinds[size_t(i)] = 1;
    SyncBase();
}

// Works on selected on-curve points that have a curve on both sides. Symmetric sets both tangents
// to one line and length and marks the point as kind 2; snap passes each tangent through SnapAbout
// and leaves the kind alone.
void CFigure::SmoothTangents(int operation, CDC*)
{
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p], e = s + c;
        const bool closed = m_partClosed[p] != 0;
        for (int g = s; g < e; ++g) {
            const int kind = m_pointKinds[size_t(g)];
            // Points already symmetric are skipped by the symmetric command but still accepted for
            // snapping.
            if (!IsSelectedPoint(g) || !(kind == 1 || (operation == kOpSnap && kind == 2)))
                continue;
            // cIn and cOut are the controls next to the point, aPrev and aNext the on-curve points
            // at the far ends of the two curves. A cIn still at -1 means there is no such pair.
            int cIn = -1, aPrev = -1, cOut = -1, aNext = -1;
            if (g > s && g < e - 1) {
                if (IsControl(g - 1) && IsControl(g + 1) && g - 3 >= s && g + 3 < e)
                    cIn = g - 1, aPrev = g - 3, cOut = g + 1, aNext = g + 3;
            } else if (g == s && closed && c > 4 && IsControl(g + 1) && g + 3 < e) {
                // Across the seam of a closed part the incoming control lies at e - 2 when the
                // start is repeated at the end, and at e - 1 when it is not.
                if (m_points[size_t(e - 1)] == m_points[size_t(g)]) {
                    if (IsControl(e - 2))
                        cIn = e - 2, aPrev = e - 4, cOut = g + 1, aNext = g + 3;
                } else if (IsControl(e - 1)) {
                    cIn = e - 1, aPrev = e - 3, cOut = g + 1, aNext = g + 3;
                }
            } else if (g == e - 1 && closed && c > 4 && m_points[size_t(s)] == m_points[size_t(g)] &&
                       IsControl(g - 1) && IsControl(s + 1)) {
                cIn = g - 1, aPrev = g - 3, cOut = s + 1, aNext = s + 3;
            }
            if (cIn < 0)
                continue;
            m_nActivePoint = g;
            const CPoint pg = m_points[size_t(g)];
            if (operation == kOpSymmetric) {
                const CPoint in = m_points[size_t(cIn)], prev = m_points[size_t(aPrev)],
                             next = m_points[size_t(aNext)];
                const int length = RoundedDistance(pg, in), chord = RoundedDistance(next, prev);
                // Fallback for neighbours that coincide and give no direction: the incoming
                // tangent stays and the outgoing one becomes its reflection.
                CPoint d = ClampedDiff(pg, in);
                if (chord > 0.001) {
                    // The tangent runs parallel to the line between the neighbours and takes the
                    // incoming tangent's length. With prev (0,0), next (300,400) and length 250,
                    // chord is 500, f is 0.5 and d is (150,200): the controls land at pg minus d
                    // and pg plus d.
                    const double f = double(length) / chord;
                    d = CPoint(TruncLength((double(next.x) - prev.x) * f),
                               TruncLength((double(next.y) - prev.y) * f));
                    m_points[size_t(cIn)] = ClampedDiff(pg, d);
                }
                // Damaged files can hold points near the int range: clamp, never wrap.
                m_points[size_t(cOut)] = ClampedSum(pg, d);
                m_pointKinds[size_t(g)] = 2;
            } else {
                for (int k : {cIn, cOut}) {
                    const CPoint cp = m_points[size_t(k)];
                    m_points[size_t(k)] = SnapAbout(pg, cp, RoundedDistance(pg, cp));
                }
            }
        }
        s = e;
    }
    SyncBase();
}

// Connects the first two selected on-curve points. The two ends of one open part close it; ends of
// two open parts merge them into one, with a straight segment between a and b.
void CFigure::JoinEndPoints(CDC* pDC)
{
    const int a = FirstSelectedOnCurve();
    int b = -1;
    // The search starts behind a, so b is the larger index and, across two parts, q comes after p.
    for (int i = a + 1; a >= 0 && i < m_nPointCount && b < 0; ++i)
        if (IsSelectedPoint(i) && IsOnCurve(i))
            b = i;
    if (b < 0)
        return;
    int sp = 0, cp = 0, sq = 0, cq = 0;
    const int p = PartOfPoint(a, &sp, &cp), q = PartOfPoint(b, &sq, &cq);
    if (p < 0 || q < 0 || m_partClosed[p] || m_partClosed[q])
        return;
    const bool aEnd = a == sp || a == sp + cp - 1, bEnd = b == sq || b == sq + cq - 1;
    if (p == q && !(a == sp && b == sp + cp - 1))
        return;
    if (p != q && !(aEnd && bEnd))
        return;
    DeselectAllPoints(pDC);
    if (p == q) {
        std::vector<CPoint> pts(m_points.begin() + sp, m_points.begin() + sp + cp);
        std::vector<int> kinds(m_pointKinds.begin() + sp, m_pointKinds.begin() + sp + cp);
        // Closing repeats the start point at the end, the layout other commands recognise as a
        // closing copy.
        pts.push_back(m_points[size_t(a)]);
        kinds.push_back(m_pointKinds[size_t(a)]);
        ReplacePart(p, pts, kinds, std::vector<int>(pts.size(), 0));
        m_partClosed[p] = 1;
    } else {
        // p runs toward a, then q runs on from b: a and b become neighbours.
        std::vector<CPoint> pts(m_points.begin() + sp, m_points.begin() + sp + cp);
        std::vector<int> kinds(m_pointKinds.begin() + sp, m_pointKinds.begin() + sp + cp);
        // Reversal keeps curves valid, since a cubic reads point, control, control, point from
        // either side. Joining A B and C D at A and D gives B A D C.
        if (a == sp) {
            std::reverse(pts.begin(), pts.end());
            std::reverse(kinds.begin(), kinds.end());
        }
        std::vector<CPoint> qp(m_points.begin() + sq, m_points.begin() + sq + cq);
        std::vector<int> qk(m_pointKinds.begin() + sq, m_pointKinds.begin() + sq + cq);
        if (b == sq + cq - 1) {
            std::reverse(qp.begin(), qp.end());
            std::reverse(qk.begin(), qk.end());
        }
        pts.insert(pts.end(), qp.begin(), qp.end());
        kinds.insert(kinds.end(), qk.begin(), qk.end());
        // q lies behind p, so removing it first leaves p's row and start index valid for the
        // replacement that follows.
        ReplacePart(q, {}, {}, {});
        RemovePartRow(q);
        ReplacePart(p, pts, kinds, std::vector<int>(pts.size(), 0));
    }
    std::fill(m_pointSelected.begin(), m_pointSelected.end(), 0);
    m_nActivePoint = -1;
    m_nReshapeState = 0;
}

// Splits an open part in two at the active point, or opens a closed part there without adding a
// part.
void CFigure::CutAtPoint(CDC* pDC)
{
    const int g = m_nActivePoint;
    int s = 0, c = 0;
    const int part = PartOfPoint(g, &s, &c);
    if (part < 0 || !IsOnCurve(g))
        return;
    const int e = s + c;
    const bool closed = m_partClosed[part] != 0;
    if (!closed && (g == s || g == e - 1))
        return;
    // The limit matters for open parts alone, because cutting a closed one leaves the part count
    // unchanged.
    if (!closed && m_nPartCount + 1 > kMaxParts) {
        MessageBeep(0);
        return;
    }
    DeselectAllPoints(pDC);
    std::vector<CPoint> pts(m_points.begin() + s, m_points.begin() + e);
    std::vector<int> kinds(m_pointKinds.begin() + s, m_pointKinds.begin() + e);
    const int l = g - s;
    if (!closed) {
        // The second part starts on a copy set apart so both ends stay visible.
        pts.insert(pts.begin() + l + 1, pts[size_t(l)] + CPoint(10, 10));
        kinds.insert(kinds.begin() + l + 1, 1);
        kinds[size_t(l)] = 1;
        ReplacePart(part, pts, kinds, std::vector<int>(pts.size(), 0));
        // ReplacePart has given this row all c + 1 points. Cutting 5 points at l = 2 stores 6: the
        // first row keeps 3 and the new row takes c - l = 3.
        m_partPointCounts[part] = m_basePartPointCounts[part] = l + 1;
        InsertPartRow(part, c - l, 0);
    } else {
        // Rotates the ring so that it starts and ends at the cut. A B C D A cut at C becomes C D A
        // B C; with a copy present the old start is skipped when the front is appended, or A would
        // appear twice.
        if (l != 0) {
            const bool hasCopy = pts.back() == pts.front();
            std::vector<CPoint> p2(pts.begin() + l, pts.end());
            std::vector<int> k2(kinds.begin() + l, kinds.end());
            const int from = hasCopy ? 1 : 0;
            p2.insert(p2.end(), pts.begin() + from, pts.begin() + l + 1);
            k2.insert(k2.end(), kinds.begin() + from, kinds.begin() + l + 1);
            pts = std::move(p2);
            kinds = std::move(k2);
        }
        kinds.front() = kinds.back() = 1;
        ReplacePart(part, pts, kinds, std::vector<int>(pts.size(), 0));
        m_partClosed[part] = 0;
    }
    std::fill(m_pointSelected.begin(), m_pointSelected.end(), 0);
    m_nActivePoint = -1;
    if (m_nWrapMode == 6)
        ExchangeWrapMode(0);
}

// With a single point in question, flattens its tangents; otherwise moves the other selected
// on-curve points level with the active one along one axis.
void CFigure::AlignPoints(bool onY, CDC*)
{
    const int active = m_nActivePoint;
    if (active < 0 || active >= m_nPointCount)
        return;
    const CPoint ref = m_points[size_t(active)];
    auto shift = [&](int i, CPoint d) {
        if (i >= 0 && i < m_nPointCount)
            m_points[size_t(i)] = ClampedSum(m_points[size_t(i)], d);
    };
    if (InStates(m_nReshapeState, {kReshapeOneLine, kReshapeOneCurve, kReshapeOneSegment, kReshapeOpenEnd})) {
        // One point: its tangents become horizontal or vertical.
        int in = -1, out = -1;
        TangentPartners(active, &in, &out);
        // A partner of -1 means no tangent on that side. For onY, a point at (100,50) with a
        // control at (140,80) moves the control to (140,50).
        for (int k : {in, out}) {
            if (k < 0)
                continue;
            if (onY)
                m_points[size_t(k)].y = ref.y;
            else
                m_points[size_t(k)].x = ref.x;
        }
    } else {
        int s = 0;
        for (int p = 0; p < m_nPartCount; ++p) {
            const int c = m_partPointCounts[p], e = s + c;
            const bool closed = m_partClosed[p] != 0;
            for (int g = s; g < e; ++g) {
                if (g == active || !IsSelectedPoint(g) || !IsOnCurve(g))
                    continue;
                // The old position is kept because the seam tests below compare against it after
                // the point itself has moved.
                const CPoint pt = m_points[size_t(g)];
                const CPoint to = ClampedDiff(ref, pt);
                const CPoint d = onY ? CPoint(0, to.y) : CPoint(to.x, 0);
                // Adjacent controls move by the same offset, so the tangents keep their direction
                // and length.
                shift(g, d);
                if (g > s && IsControl(g - 1))
                    shift(g - 1, d);
                if (g == s && closed && c > 2) {
                    if (IsControl(e - 2))
                        shift(e - 2, d);
                    // The copy moves with the start to keep the ring shut. If it is selected as
                    // well, its own turn finds it level already and the offset is zero.
                    if (m_points[size_t(e - 1)] == pt)
                        shift(e - 1, d);
                }
                if (g < e - 1 && IsControl(g + 1))
                    shift(g + 1, d);
                if (g == e - 1 && closed && c > 2) {
                    if (IsControl(s + 1))
                        shift(s + 1, d);
                    if (m_points[size_t(s)] == pt)
                        shift(s, d);
                }
            }
            s = e;
        }
    }
    SyncBase();
}

// Adds a reflection of the whole figure about the line through the active point, horizontal for
// onY and vertical otherwise. A closed part gains a separate mirrored part; an open one is joined
// to its reflection and closed.
void CFigure::MirrorFigure(bool onY)
{
    const int active = m_nActivePoint;
    if (active < 0 || active >= m_nPointCount)
        return;
    int parts = 0;
    // Counted before anything is changed: one closed and one open part need 2 + 1 = 3 rows.
    for (int p = 0; p < m_nPartCount; ++p)
        parts += m_partClosed[p] ? 2 : 1;
    if (parts > kMaxParts) {
        MessageBeep(0);
        return;
    }
    const CPoint ref = m_points[size_t(active)];
    auto mirror = [&](CPoint pt) {
        // Computes twice ref minus pt, clamped: with ref.y = 100, a point at y = 130 lands at 70.
        const CPoint m = ClampedSum(ref, ClampedDiff(ref, pt));
        return onY ? CPoint(pt.x, m.y) : CPoint(m.x, pt.y);
    };
    std::vector<CPoint> pts;
    std::vector<int> kinds, counts;
    int s = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int c = m_partPointCounts[p];
        for (int i = s; i < s + c; ++i) {
            pts.push_back(m_points[size_t(i)]);
            kinds.push_back(m_pointKinds[size_t(i)]);
        }
        // Walks backwards so that an open part continues from its last point to that point's
        // reflection and returns to the reflected start. A closed part keeps a closing copy, since
        // equal ends stay equal when reversed.
        for (int i = s + c - 1; i >= s; --i) {
            pts.push_back(mirror(m_points[size_t(i)]));
            kinds.push_back(m_pointKinds[size_t(i)]);
        }
        if (m_partClosed[p]) {
            counts.push_back(c);
            counts.push_back(c);
        } else {
            counts.push_back(2 * c);
        }
        s += c;
    }
    m_points = std::move(pts);
    m_pointKinds = std::move(kinds);
    m_nPointCount = int(m_points.size());
    m_nPartCount = int(counts.size());
    for (int p = 0; p < kPartRows; ++p) {
        // Rows behind the new part count are zeroed so that no old counts remain, and each part of
        // the result is marked closed.
        m_partPointCounts[p] = m_basePartPointCounts[p] = p < m_nPartCount ? counts[size_t(p)] : 0;
        m_partClosed[p] = p < m_nPartCount ? 1 : 0;
    }
    // The old flags refer to the former indices and size, so the selection starts empty at the new
    // length.
    m_pointSelected.assign(size_t(m_nPointCount), 0);
    SyncBase();
    DeleteParts();
}
