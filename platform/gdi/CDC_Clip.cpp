// Paths and clipping of CDC. The clip is kept as our own region (Qt's painter
// cannot unite clip regions) and handed to the painter before each figure.
#include "platform/gdi/CDC.h"

#include <QPainter>

// Records figures as a path and keeps the region that limits drawing. BeginPath opens the point
// and type lists, drawing calls append to them, EndPath freezes them, and then a fill, a stroke or
// SelectClipPath turns them into a painter path and discards them. Clip changes by mode meet in
// CombineClip, which updates the selected clip in m_state. GetClipRegion intersects that clip with
// the separate device clip, and painting and visibility tests use the result.
BOOL CDC::BeginPath()
{
    if (!m_hDC)
        return FALSE;
    m_pathPoints.clear();
    m_pathTypes.clear();
    m_pathOpen = true;
    m_pathClosed = false;
    m_pathMovePending = true;
    return TRUE;
}

BOOL CDC::EndPath()
{
    if (!m_pathOpen)
        return FALSE;
    m_pathOpen = false;
    m_pathClosed = true;
    return TRUE;
}

BOOL CDC::AbortPath()
{
    // Also serves the calls that consume a finished path: with m_pathClosed reset, a second fill
    // or stroke fails until a new path is recorded.
    m_pathPoints.clear();
    m_pathTypes.clear();
    m_pathOpen = false;
    m_pathClosed = false;
    m_pathMovePending = false;
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    if (!m_pathOpen || m_pathTypes.empty())
        return FALSE;
    // The closing mark is a flag on the last point's type, so no point is added. The pending move
    // makes a following LineTo start a new figure at the current position.
    m_pathTypes.back() |= PT_CLOSEFIGURE;
    m_pathMovePending = true;
    return TRUE;
}

int CDC::GetPath(POINT* points, BYTE* types, int count) const
{
    if (!m_pathClosed)
        return -1;
    const int n = int(m_pathPoints.size());
    // A count of 0 asks for the number of points, so a caller can size its arrays and call again.
    // Reading does not consume the path.
    if (count == 0)
        return n;
    if (count < n || !points || !types)
        return -1;
    std::copy(m_pathPoints.begin(), m_pathPoints.end(), points);
    std::copy(m_pathTypes.begin(), m_pathTypes.end(), types);
    return n;
}

BOOL CDC::FillPath()
{
    if (!m_pathClosed)
        return FALSE;
    Record("FillPath", {});
    Figure f;
    f.fill = PathFromPoints(m_pathPoints.data(), m_pathTypes.data(), int(m_pathPoints.size()), m_state.polyFillMode);
    f.usePen = false;
    // Must follow PathFromPoints, which reads the lists that this clears.
    AbortPath();
    Paint(f);
    return TRUE;
}

BOOL CDC::StrokePath()
{
    if (!m_pathClosed)
        return FALSE;
    Record("StrokePath", {});
    const QPainterPath path =
        PathFromPoints(m_pathPoints.data(), m_pathTypes.data(), int(m_pathPoints.size()), m_state.polyFillMode);
    AbortPath();
    StrokeFigure(path);
    return TRUE;
}

BOOL CDC::StrokeAndFillPath()
{
    if (!m_pathClosed)
        return FALSE;
    Record("StrokeAndFillPath", {});
    Figure f;
    f.fill = PathFromPoints(m_pathPoints.data(), m_pathTypes.data(), int(m_pathPoints.size()), m_state.polyFillMode);
    // The outline closes only figures marked as closed, while the fill treats open ones as closed.
    // Passing both in one figure lets Paint apply the raster operation once where they meet.
    f.stroke = f.fill;
    AbortPath();
    Paint(f);
    return TRUE;
}

BOOL CDC::SelectClipPath(int mode)
{
    if (!m_pathClosed)
        return FALSE;
    Record("SelectClipPath", {mode});
    const QPainterPath path =
        PathFromPoints(m_pathPoints.data(), m_pathTypes.data(), int(m_pathPoints.size()), m_state.polyFillMode);
    // The path is used up even when CombineClip then rejects the mode.
    AbortPath();
    return CombineClip(CRgn::RegionFromPath(path), mode) != ERROR;
}

// Without a clip region the clip is the whole device, so "or" gives the
// whole device and "and" the region.
int CDC::CombineClip(const QRegion& region, int mode)
{
    const QRegion current = m_state.clip ? *m_state.clip : QRegion(DeviceRect());
    QRegion result;
    switch (mode) {
    case RGN_COPY: result = region; break;
    case RGN_AND: result = current & region; break;
    case RGN_OR: result = current | region; break;
    case RGN_XOR: result = current ^ region; break;
    case RGN_DIFF: result = current - region; break;
    // Leaves before the assignment, so an unknown mode keeps the old clip.
    default: return ERROR;
    }
    // An empty result is stored as a clip that hides everything, unlike an unset clip, which
    // limits nothing.
    m_state.clip = result;
    return CRgn::RegionType(result);
}

// Asked before every figure: the usual nested rectangles are answered
// without building a new region.
std::optional<QRegion> CDC::GetClipRegion() const
{
    if (!m_state.clip || !m_deviceClip)
        return m_state.clip ? m_state.clip : m_deviceClip;
    const QRegion& selected = *m_state.clip;
    const QRegion& device = *m_deviceClip;
    // A region of one rectangle equals its bounding box, so containing the other's box proves that
    // the intersection is the other region. With several rectangles the box could cover gaps.
    if (device.rectCount() == 1 && device.boundingRect().contains(selected.boundingRect()))
        return selected;
    if (selected.rectCount() == 1 && selected.boundingRect().contains(device.boundingRect()))
        return device;
    return selected & device;
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    Record("SelectClipRgn", {region ? 1 : 0, mode});
    // Copying no region removes the selected clip; the device clip stays in force. The other modes
    // need a region.
    if (!region || !region->m_hObject) {
        if (mode != RGN_COPY)
            return ERROR;
        m_state.clip.reset();
        return SIMPLEREGION;
    }
    return CombineClip(region->GetRegion(), mode);
}

namespace {

// Huge rectangles (callers use +-1e9 for "no limit") are cut to what a
// region can hold.
QRect BoxOf(int x1, int y1, int x2, int y2)
{
    // Limits of 1 << 29 keep r - l within 1 << 30, which fits an int: -1e9 to 1e9 becomes
    // -536870912 to 536870912. Corners may come in either order, and right and bottom are
    // exclusive.
    auto clamp = [](qint64 v) { return int(std::clamp<qint64>(v, -(1 << 29), 1 << 29)); };
    const int l = clamp(std::min(x1, x2)), r = clamp(std::max(x1, x2));
    const int t = clamp(std::min(y1, y2)), b = clamp(std::max(y1, y2));
    return r > l && b > t ? QRect(l, t, r - l, b - t) : QRect();
}

QRegion RegionOfBox(int x1, int y1, int x2, int y2)
{
    const QRect box = BoxOf(x1, y1, x2, y2);
    return box.isEmpty() ? QRegion() : QRegion(box);
}

} // namespace

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    Record("IntersectClipRect", {x1, y1, x2, y2});
    // A box without area leaves an empty clip, so nothing shows afterwards.
    return CombineClip(RegionOfBox(x1, y1, x2, y2), RGN_AND);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    // Without a selected clip this cuts from the whole device: excluding columns 0 to 19 of a 100
    // wide device leaves 20 to 99. A box without area removes nothing.
    return CombineClip(RegionOfBox(x1, y1, x2, y2), RGN_DIFF);
}

int CDC::OffsetClipRgn(int x, int y)
{
    if (!m_state.clip)
        return SIMPLEREGION;
    // Only the selected clip moves; the device clip keeps its place.
    m_state.clip->translate(x, y);
    return CRgn::RegionType(*m_state.clip);
}

int CDC::GetClipBox(LPRECT rect) const
{
    if (!m_hDC)
        return ERROR;
    const auto clip = GetClipRegion();
    const QRegion visible = clip ? (*clip & DeviceRect()) : QRegion(DeviceRect());
    const QRect b = visible.boundingRect();
    // QRect's inclusive edges become exclusive ones, so columns 0 to 99 give right = 100; when
    // nothing is visible the rectangle is all zero.
    if (rect)
        *rect = visible.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return CRgn::RegionType(visible);
}

// Asked for every pixel of an antialiased edge: the two clips are tested in
// turn, no intersection is built.
BOOL CDC::PtVisible(int x, int y) const
{
    const QPoint p(x, y);
    return DeviceRect().contains(p) && (!m_state.clip || m_state.clip->contains(p)) &&
           (!m_deviceClip || m_deviceClip->contains(p));
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    if (!rect)
        return FALSE;
    // Asked for every edge of a figure: no region is built for the box.
    const QRect box = BoxOf(rect->left, rect->top, rect->right, rect->bottom) & DeviceRect();
    if (box.isEmpty())
        return FALSE;
    const auto clip = GetClipRegion();
    // Partial overlap is enough, and without a clip the part inside the device already proves it.
    return clip ? clip->intersects(box) : TRUE;
}
