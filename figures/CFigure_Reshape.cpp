// The figure's node editing over its control polygon: hit tests in device
// pixels, the node selection, moves, the outline mark, the add and delete
// commands, the joining of figures and the reshape feedback.
#include "figures/CFigure.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHitPixels = 4;
constexpr int kFigureStateNone = 0, kFigureStateNodes = 1, kFigureStateOutline = 9;

bool NodeWithinPixels(CPoint a, CPoint b, double zoom)
{
    return DocToDevice(std::abs(double(a.x) - b.x), zoom) <= kHitPixels &&
           DocToDevice(std::abs(double(a.y) - b.y), zoom) <= kHitPixels;
}

// The point of segment AB nearest to Q.
CPoint Nearest(CPoint a, CPoint b, CPoint q)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(q.x) - a.x) * dx + (double(q.y) - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return CPoint(int(std::lround(a.x + t * dx)), int(std::lround(a.y + t * dy)));
}

CPoint ToDevice(CPoint pt, int x, int y, double zoom, int xOrigin, int yOrigin)
{
    CPoint d;
    DocToDevicePoint(d, pt.x + x - xOrigin, pt.y + y - yOrigin, zoom);
    return d;
}

} // namespace

int CFigure::GetReshapeState() { return m_nReshapeState; }
void CFigure::SetFigureMode(int mode) { m_nFigureMode = mode; }

void CFigure::EndReshape()
{
    m_nReshapeState = 0;
    m_nFigureMode = 0;
    m_selectedNodes.clear();
    m_nMarkedSegment = -1;
    m_nSelected = 1;
    if (m_pParent)
        m_pParent->RecalcBounds(0, 0, 0);
}

int CFigure::GetOutlinePartCount() { return m_nPartCount; }

CFigure* CFigure::ApplyReshape(CFigure* pFigure, int dx, int dy)
{
    if (pFigure && pFigure != this && pFigure->m_nPointCount > 0) {
        const int mode = m_nFigureMode;
        AppendFigure(*pFigure, dx, dy);
        m_nFigureMode = mode;
    }
    return this;
}

void CFigure::FindFigure(CFigure** ppFigure, CComplexDraw**, POINT*) { *ppFigure = this; }

int CFigure::PartStart(int part) const
{
    int start = 0;
    for (int p = 0; p < part; ++p)
        start += m_partPointCounts[p];
    return start;
}

// A closed part repeats its first point at its end; that copy is no node.
int CFigure::NodesInPart(int part) const
{
    const int n = m_partPointCounts[part];
    const int s = PartStart(part);
    return (m_partClosed[part] && n > 1 && m_points[size_t(s + n - 1)] == m_points[size_t(s)])
               ? n - 1
               : n;
}

int CFigure::GetNodeCount() const
{
    int count = 0;
    for (int p = 0; p < m_nPartCount; ++p)
        count += NodesInPart(p);
    return count;
}

BOOL CFigure::LocateNode(int index, int* pPart, int* pAt) const
{
    if (index < 0)
        return FALSE;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int n = NodesInPart(p);
        if (index < n) {
            *pPart = p;
            *pAt = index;
            return TRUE;
        }
        index -= n;
    }
    return FALSE;
}

CPoint CFigure::GetNode(int index) const
{
    int part = 0, at = 0;
    if (!LocateNode(index, &part, &at))
        return CPoint();
    return m_points[size_t(PartStart(part) + at)];
}

BOOL CFigure::IsNodeSelected(int index) const
{
    return std::binary_search(m_selectedNodes.begin(), m_selectedNodes.end(), index);
}

void CFigure::SetNode(int index, CPoint pt)
{
    int part = 0, at = 0;
    if (!LocateNode(index, &part, &at))
        return;
    const int s = PartStart(part), n = m_partPointCounts[part];
    const bool repeated = NodesInPart(part) != n;
    m_points[size_t(s + at)] = pt;
    if (repeated && at == 0)
        m_points[size_t(s + n - 1)] = pt;
}

void CFigure::UpdateReshapeState()
{
    if (m_nMarkedSegment >= 0)
        m_nReshapeState = kFigureStateOutline;
    else
        m_nReshapeState = m_selectedNodes.empty() ? kFigureStateNone : kFigureStateNodes;
}

void CFigure::CommitNodeEdit()
{
    m_basePoints = m_points;
    m_baseKinds = m_pointKinds;
    m_nBasePointCount = m_nPointCount;
    m_nBasePartCount = m_nPartCount;
    std::copy(std::begin(m_partPointCounts), std::end(m_partPointCounts), m_basePartPointCounts);
    std::copy(std::begin(m_partClosed), std::end(m_partClosed), m_basePartClosed);
    const int mode = m_nFigureMode;
    RebuildParts();
    m_nFigureMode = mode;
    UpdateReshapeState();
}

// Node marks are the view's feedback, not part of the figure: printing and
// exports never show them.
void CFigure::DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    if (!pDC || m_nFigureMode == 0)
        return;
    // In figure mode the page leaves the outline out: it is drawn here.
    constexpr LONG kFar = 1000000000;
    Draw(x, y, pDC, zoom, xOrigin, yOrigin, RECT{-kFar, -kFar, kFar, kFar}, 0, 0, 1);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush black(RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&white);
    for (int i = 0; i < GetNodeCount(); ++i) {
        const CPoint d = ToDevice(GetNode(i), x, y, zoom, xOrigin, yOrigin);
        pDC->SelectObject(IsNodeSelected(i) ? &black : &white);
        pDC->Rectangle(d.x - 3, d.y - 3, d.x + 4, d.y + 4);
    }
    if (m_nMarkedSegment >= 0) {
        // The point a click marked on the outline: where "+" adds a node.
        const CPoint d = ToDevice(m_markedPoint, x, y, zoom, xOrigin, yOrigin);
        pDC->SelectObject(&black);
        pDC->Ellipse(d.x - 3, d.y - 3, d.x + 4, d.y + 4);
    }
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

CRect CFigure::GetSelectedNodesRect() const
{
    CRect rc;
    bool first = true;
    for (int i : m_selectedNodes) {
        const CPoint pt = GetNode(i);
        if (first)
            rc.SetRect(pt.x, pt.y, pt.x, pt.y);
        first = false;
        rc.SetRect(std::min(rc.left, pt.x), std::min(rc.top, pt.y), std::max(rc.right, pt.x),
                   std::max(rc.bottom, pt.y));
    }
    return rc;
}

int CFigure::HitTestReshapePoint(int xPoint, int yPoint, int, int, double zoom, int, int)
{
    const CPoint q(xPoint, yPoint);
    for (int i = 0; i < GetNodeCount(); ++i) {
        if (NodeWithinPixels(GetNode(i), q, zoom))
            return i;
    }
    return -1;
}

void CFigure::PressReshapePoint(int node, int, int, CDC*, double, int, int, CPageViewLink*)
{
    if (node < 0 || node >= GetNodeCount())
        return;
    m_nMarkedSegment = -1;
    auto it = std::lower_bound(m_selectedNodes.begin(), m_selectedNodes.end(), node);
    if (it != m_selectedNodes.end() && *it == node)
        m_selectedNodes.erase(it);
    else
        m_selectedNodes.insert(it, node);
    UpdateReshapeState();
}

void CFigure::DragReshapePoints(POINT& delta, int, int, int, CDC*, double, int, int, BOOL)
{
    if (m_selectedNodes.empty())
        return;
    for (int node : m_selectedNodes)
        SetNode(node, GetNode(node) + CPoint(delta));
    CommitNodeEdit();
}

void CFigure::SelectPointsInRect(RECT rc, int, int, double, int, int, CPageViewLink*)
{
    const CRect r(rc);
    for (int i = 0; i < GetNodeCount(); ++i) {
        const CPoint pt = GetNode(i);
        if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom &&
            !IsNodeSelected(i))
            m_selectedNodes.insert(std::lower_bound(m_selectedNodes.begin(), m_selectedNodes.end(), i), i);
    }
    m_nMarkedSegment = -1;
    UpdateReshapeState();
}

void CFigure::SelectAllPoints(int, int, double, int, int, CPageViewLink*)
{
    m_selectedNodes.clear();
    for (int i = 0; i < GetNodeCount(); ++i)
        m_selectedNodes.push_back(i);
    m_nMarkedSegment = -1;
    UpdateReshapeState();
}

BOOL CFigure::HitTestReshapeOutline(int xPoint, int yPoint, int, int, double zoom, int, int, CDC*)
{
    const CPoint q(xPoint, yPoint);
    int first = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int s = PartStart(p), n = m_partPointCounts[p];
        for (int i = 0; i + 1 < n; ++i) {
            const CPoint on = Nearest(m_points[size_t(s + i)], m_points[size_t(s + i + 1)], q);
            if (NodeWithinPixels(on, q, zoom)) {
                m_nMarkedSegment = first + i;
                m_markedPoint = on;
                UpdateReshapeState();
                return TRUE;
            }
        }
        first += NodesInPart(p);
    }
    return FALSE;
}

void CFigure::ClearPointSelection(CDC*)
{
    m_selectedNodes.clear();
    m_nMarkedSegment = -1;
    UpdateReshapeState();
}

void CFigure::ReshapeCommand(int code, CDC*)
{
    if (code == 0 && m_nMarkedSegment >= 0) {
        int part = 0, at = 0;
        const int marked = std::exchange(m_nMarkedSegment, -1);
        if (LocateNode(marked, &part, &at)) {
            const size_t i = size_t(PartStart(part) + at + 1);
            m_points.insert(m_points.begin() + std::ptrdiff_t(i), m_markedPoint);
            m_pointKinds.insert(m_pointKinds.begin() + std::ptrdiff_t(i), 1);
            ++m_partPointCounts[part];
            ++m_nPointCount;
            m_selectedNodes.assign(1, marked + 1);
            CommitNodeEdit();
        }
    } else if (code == 1 && !m_selectedNodes.empty()) {
        DeleteSelectedNodes();
        CommitNodeEdit();
    }
    UpdateReshapeState();
}

// Each part keeps its unselected nodes; a part left with fewer than two
// nodes has no outline and goes.
void CFigure::DeleteSelectedNodes()
{
    std::vector<CPoint> points;
    std::vector<int> kinds, counts, closed;
    int first = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        const int s = PartStart(p), n = NodesInPart(p);
        std::vector<size_t> kept;
        for (int i = 0; i < n; ++i)
            if (!IsNodeSelected(first + i))
                kept.push_back(size_t(s + i));
        first += n;
        if (kept.size() < 2)
            continue;
        for (size_t i : kept) {
            points.push_back(m_points[i]);
            kinds.push_back(m_pointKinds[i]);
        }
        if (n != m_partPointCounts[p]) {
            points.push_back(m_points[kept.front()]);
            kinds.push_back(m_pointKinds[kept.front()]);
        }
        counts.push_back(int(kept.size()) + (n != m_partPointCounts[p] ? 1 : 0));
        closed.push_back(m_partClosed[p]);
    }
    m_points = std::move(points);
    m_pointKinds = std::move(kinds);
    m_nPointCount = int(m_points.size());
    m_nPartCount = int(counts.size());
    std::fill(std::begin(m_partPointCounts), std::end(m_partPointCounts), 0);
    std::fill(std::begin(m_partClosed), std::end(m_partClosed), 0);
    for (size_t p = 0; p < counts.size(); ++p) {
        m_partPointCounts[p] = counts[p];
        m_partClosed[p] = closed[p];
    }
    m_selectedNodes.clear();
}
