// The figure's node editing over straight segments: hit tests in device
// pixels, the node selection, moves, the outline mark and the add and
// delete commands, and the plain drawing of the outline with its nodes.
#include "figures/CFigure.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHitPixels = 4;
constexpr int kFigureStateNone = 0, kFigureStateNodes = 1, kFigureStateOutline = 9;

// A closed part repeats its first point at its end; that copy is no node.
int NodesIn(const std::vector<CPoint>& part, BOOL bClosed)
{
    const int n = int(part.size());
    return (bClosed && n > 1 && part.back() == part.front()) ? n - 1 : n;
}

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

std::vector<std::vector<CPoint>*> CFigure::AllParts()
{
    std::vector<std::vector<CPoint>*> parts{&m_points};
    for (auto& part : m_moreParts)
        parts.push_back(&part);
    return parts;
}

int CFigure::GetNodeCount() const
{
    int count = NodesIn(m_points, m_bClosed);
    for (const auto& part : m_moreParts)
        count += NodesIn(part, m_bClosed);
    return count;
}

BOOL CFigure::LocateNode(int index, int* pPart, int* pAt)
{
    if (index < 0)
        return FALSE;
    const auto parts = AllParts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const int n = NodesIn(*parts[i], m_bClosed);
        if (index < n) {
            *pPart = int(i);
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
    if (!const_cast<CFigure*>(this)->LocateNode(index, &part, &at))
        return CPoint();
    return (*const_cast<CFigure*>(this)->AllParts()[size_t(part)])[size_t(at)];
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
    std::vector<CPoint>& points = *AllParts()[size_t(part)];
    const bool repeated = NodesIn(points, m_bClosed) != int(points.size());
    points[size_t(at)] = pt;
    if (repeated && at == 0)
        points.back() = pt;
}

void CFigure::UpdateReshapeState()
{
    if (m_nMarkedSegment >= 0)
        m_nReshapeState = kFigureStateOutline;
    else
        m_nReshapeState = m_selectedNodes.empty() ? kFigureStateNone : kFigureStateNodes;
}

void CFigure::RecalcBounds(int, int, int)
{
    m_rect.SetRectEmpty();
    bool first = true;
    for (auto* part : AllParts()) {
        for (const CPoint& pt : *part) {
            if (first)
                m_rect.SetRect(pt.x, pt.y, pt.x, pt.y);
            first = false;
            m_rect.SetRect(std::min(m_rect.left, pt.x), std::min(m_rect.top, pt.y),
                           std::max(m_rect.right, pt.x), std::max(m_rect.bottom, pt.y));
        }
    }
}

void CFigure::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT, UINT,
                   COLORREF, INT_PTR)
{
    if (!pDC)
        return;
    CPen pen(PS_SOLID, 0, m_settings.m_lineColor);
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (auto* part : AllParts()) {
        std::vector<POINT> points;
        for (const CPoint& pt : *part)
            points.push_back(ToDevice(pt, x, y, zoom, xOrigin, yOrigin));
        if (points.size() > 1)
            pDC->Polyline(points.data(), int(points.size()));
    }
    pDC->SelectObject(pOldPen);
}

// Node marks are the view's feedback, not part of the figure: printing and
// exports never show them.
void CFigure::DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    if (!pDC || m_nFigureMode == 0)
        return;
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
    for (int node : m_selectedNodes)
        SetNode(node, GetNode(node) + CPoint(delta));
    RecalcBounds(0, 0, 2);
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
    for (auto* part : AllParts()) {
        const std::vector<CPoint>& points = *part;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const CPoint on = Nearest(points[i], points[i + 1], q);
            if (NodeWithinPixels(on, q, zoom)) {
                m_nMarkedSegment = first + int(i);
                m_markedPoint = on;
                UpdateReshapeState();
                return TRUE;
            }
        }
        first += NodesIn(points, m_bClosed);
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
        if (LocateNode(m_nMarkedSegment, &part, &at)) {
            std::vector<CPoint>& points = *AllParts()[size_t(part)];
            points.insert(points.begin() + at + 1, m_markedPoint);
            m_selectedNodes.assign(1, m_nMarkedSegment + 1);
        }
        m_nMarkedSegment = -1;
    } else if (code == 1 && !m_selectedNodes.empty()) {
        DeleteSelectedNodes();
    }
    UpdateReshapeState();
    RecalcBounds(0, 0, 2);
}

// Each part keeps its unselected nodes; a part left with fewer than two
// nodes has no outline and goes.
void CFigure::DeleteSelectedNodes()
{
    std::vector<std::vector<CPoint>> kept;
    int first = 0;
    for (auto* part : AllParts()) {
        const int n = NodesIn(*part, m_bClosed);
        std::vector<CPoint> nodes;
        for (int i = 0; i < n; ++i) {
            if (!IsNodeSelected(first + i))
                nodes.push_back((*part)[size_t(i)]);
        }
        first += n;
        if (nodes.size() < 2)
            continue;
        if (n != int(part->size()))
            nodes.push_back(nodes.front());
        kept.push_back(std::move(nodes));
    }
    m_points.clear();
    m_moreParts.clear();
    for (auto& part : kept) {
        if (m_points.empty())
            m_points = std::move(part);
        else
            m_moreParts.push_back(std::move(part));
    }
    m_selectedNodes.clear();
}
