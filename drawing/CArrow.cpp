/*
 * Builds an arrow head from a fixed template and a line's end segment, then draws, hit-tests,
 * recolours and stores it. Create picks the template, turns its points into m_head[0] and builds
 * from them the filled head surface and, for a line with a width, the bands and joins that become
 * children. The head surface is not a child, so the methods handle it apart from the base class's
 * work on the children. m_nShape ties these steps together: it selects the template and its
 * mirroring, and with them the fill colour and whether the outline closes.
 */
#include "drawing/CArrow.h"

#include "drawing/DocUnits.h"
#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <cmath>
#include <numbers>
#include <utility>

IMPLEMENT_SERIAL(CArrow, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// The template of a head style (1-5, shapes 0-4), 1/100 mm, towards +x.
struct Template {
    int count;
    POINT points[4];
    bool lineColorFill; // else the second colour
    bool closed;        // the edge back to the first point is stroked
};

constexpr Template kTemplates[5] = {
    {3, {{300, -120}, {0, 0}, {300, 120}}, false, false},
    {3, {{300, -120}, {0, 0}, {300, 120}}, false, true},
    {3, {{300, -120}, {0, 0}, {300, 120}}, true, true},
    {4, {{300, -120}, {0, 0}, {300, 120}, {180, 0}}, false, true},
    {4, {{300, -120}, {0, 0}, {300, 120}, {180, 0}}, true, true},
};

// Shapes 6-10 share the templates of 0-4: shape 8 gives 8 % 6 = 2, then 2 % 5 = 2. The second
// remainder keeps a 5 inside the table as well, at entry 0.
const Template& TemplateOf(int shape) { return kTemplates[shape % 6 % 5]; }

// The slope of an edge (1000 for a vertical one) and its normal of half
// the line width, in document units.
struct ArrowEdge {
    double slope;
    CPoint normal;
};

ArrowEdge EdgeOf(CPoint e, int width)
{
    // A vertical edge takes the slope 1000 in place of an infinite one, so that its border can
    // still be written as y = slope * x + b.
    const double m = e.x != 0 ? double(e.y) / e.x : 1000.0;
    const double alpha = std::fabs(std::atan(m));
    const double s = m <= 0 ? -1.0 : 1.0;
    return ArrowEdge{m, CPoint(DeviceToDoc(s * std::sin(alpha) * width, 2.0),
                          DeviceToDoc(-std::cos(alpha) * width, 2.0))};
}

double Cross(CPoint e, CPoint n) { return double(e.y) * n.x - double(e.x) * n.y; }

} // namespace

CArrow::~CArrow() { delete m_pHead; }

bool CArrow::IsValidShape(long long shape) { return shape >= 0 && shape <= 10 && shape != 5; }

int CArrow::GetHeadPointCount() const { return TemplateOf(m_nShape).count; }

void CArrow::Create(const POINT* linePoints, int count, int kind, int width, COLORREF lineColor,
                    COLORREF secondColor, int rop)
{
    m_settings.m_fillColor = lineColor;
    m_settings.m_secondColor = secondColor;
    m_settings.m_rop = rop;
    m_nKind = kind;
    m_nWidth = width;
    // Start kinds 1-5 become shapes 0-4, end kinds 6-10 keep their number, and an unknown kind
    // gets shape 0.
    m_nShape = kind >= 1 && kind <= 5 ? kind - 1 : (kind >= 6 && kind <= 10 ? kind : 0);
    if (!linePoints || count < 2)
        return;
    const bool start = m_nShape < 6;
    const POINT a = start ? linePoints[0] : linePoints[count - 2];
    const POINT b = start ? linePoints[1] : linePoints[count - 1];
    // atan covers only directions with dx >= 0, so a segment running to the left takes the
    // mirrored template: start shape 1 becomes 7, end shape 7 becomes 1. The end of the line was
    // chosen above, before this changes the shape.
    if (b.x < a.x)
        m_nShape += start ? 6 : -6;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double theta = dx != 0 ? std::atan(dy / dx) : (dy > 0 ? 1 : -1) * std::numbers::pi / 2;
    const double c = std::cos(theta), s = std::sin(theta);
    const Template& t = TemplateOf(m_nShape);
    const double mirror = m_nShape >= 6 ? -1.0 : 1.0;
    for (int i = 0; i < t.count; ++i) {
        const double tx = mirror * t.points[i].x, ty = t.points[i].y;
        m_head[0][i] = POINT{DeviceToDoc(tx * c - ty * s, 1.0), DeviceToDoc(ty * c + tx * s, 1.0)};
    }
    // BuildBands looks up to two points ahead and a closed outline ends on its first point, so the
    // first two entries are repeated. With four points they fill entries 4 and 5 of the seven.
    m_head[0][t.count] = m_head[0][0];
    m_head[0][t.count + 1] = m_head[0][1];
    if (width > 0)
        BuildBands();
    delete std::exchange(m_pHead, new CSurface);
    CSettings fill;
    fill.m_fillColor = t.lineColorFill ? lineColor : secondColor;
    m_pHead->BuildPolygons(m_head[0], &t.count, 1, &fill, CSurface::kLayoutPolygons, -1);
    m_pHead->SetParent(this);
}

void CArrow::AddPart(const POINT* relative, POINT at)
{
    auto* pPart = new CSurface;
    const int four = 4;
    pPart->BuildPolygons(relative, &four, 1, &m_settings, CSurface::kLayoutPolygons, -1);
    pPart->SetParent(this);
    AddOffsetsHead(&at);
    AddChildHead(at.x, at.y, pPart);
}

void CArrow::BuildBands()
{
    const Template& t = TemplateOf(m_nShape);
    const int n = t.count;
    const bool mirrored = m_nShape >= 6;
    const POINT* p = m_head[0];
    // Each band lies on the outer side of the polygon.
    auto orient = [mirrored](CPoint e, CPoint& normal, bool negateOnZero) {
        const double c = Cross(e, normal);
        if (mirrored ? c < 0 : (c > 0 || (negateOnZero && c == 0)))
            normal = ClampedDiff(CPoint(0, 0), normal);
    };
    const int edges = t.closed ? n : n - 1;
    for (int k = 0; k < edges; ++k) {
        const CPoint pk(p[k]), q(p[k + 1]);
        const CPoint e = ClampedDiff(q, pk);
        ArrowEdge edge = EdgeOf(e, m_nWidth);
        orient(e, edge.normal, false);
        const CPoint w = ClampedSum(edge.normal, edge.normal);
        const POINT band[4] = {w, ClampedSum(e, w), e, {0, 0}};
        AddPart(band, pk);
        // A join needs a following edge. On a closed outline the last edge finds it in the
        // repeated entries: with n = 3 and k = 2, q is p[3] and r is p[4].
        if (!(k < n - 2 || t.closed))
            continue;
        const CPoint r(p[k + 2]);
        const CPoint f = ClampedDiff(r, q);
        ArrowEdge next = EdgeOf(f, m_nWidth);
        orient(f, next.normal, true);
        // Parallel borders do not meet, and the division below would be by zero or nearly so.
        if (std::fabs(edge.slope - next.slope) <= 1e-6)
            continue;
        const CPoint o1 = Cross(e, edge.normal) == 0 ? ClampedDiff(q, w) : ClampedSum(q, w);
        const CPoint w2 = ClampedSum(next.normal, next.normal);
        const CPoint o2 = ClampedSum(q, w2), r2 = ClampedSum(r, w2);
        // The outer borders of the two bands, written as y = slope * x + b, meet at the mitre's
        // tip. For edges of slope -0.4 and 0.4 around (0, 0) and a band of width W, b1 is about
        // -1.08 W and b2 1.08 W, so the tip lies at x = 2.15 W / -0.8, about -2.69 W.
        const double b1 = o1.y - edge.slope * o1.x;
        const double b2 = r2.y - next.slope * r2.x;
        const double u = (b2 - b1) / (edge.slope - next.slope);
        const CPoint x(TruncLength(u), TruncLength(edge.slope * u + b1));
        const POINT join[4] = {{0, 0}, ClampedDiff(o1, q), ClampedDiff(x, q), ClampedDiff(o2, q)};
        AddPart(join, q);
    }
}

void CArrow::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                  UINT mode, COLORREF, INT_PTR)
{
    mode &= ~0x100u;
    if (m_pHead) {
        CSettings style;
        // The head keeps its own colours but takes the arrow's raster operation, through a copy of
        // its settings.
        m_pHead->GetSettings(&style);
        style.m_rop = m_settings.m_rop;
        m_pHead->DrawWithStyle(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0x2000000, 0,
                               &style, 1);
    }
    CComplexDraw::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
    // Without a width there are no bands, so the outline is drawn with a pen of width 0, one
    // device pixel at any zoom. A closed outline adds the repeated first point, which makes five
    // points at most.
    if (m_nWidth != 0 || !m_pHead)
        return;
    const Template& t = TemplateOf(m_nShape);
    POINT device[5];
    const int count = t.closed ? t.count + 1 : t.count;
    for (int i = 0; i < count; ++i) {
        CPoint d;
        DocToDevicePoint(d, m_head[0][i].x + x - xOrigin, m_head[0][i].y + y - yOrigin, zoom);
        device[i] = d;
    }
    CPen pen(PS_SOLID, 0, m_settings.m_fillColor);
    CPen* pOld = pDC->SelectObject(&pen);
    pDC->SetROP2(m_settings.m_rop);
    pDC->Polyline(device, count);
    pDC->SelectObject(pOld);
}

int CArrow::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL, POINT* pChildOffset,
                          CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    POINT position = *pOrigin;
    if (m_pHead && m_pHead->HitTestSelect(x, y, ppFound, &position, FALSE, pChildOffset, pDC,
                                          zoom, xOrigin, yOrigin) == 1)
        return 1;
    return CComplexDraw::HitTestSelect(x, y, ppFound, &position, FALSE, pChildOffset, pDC, zoom,
                                       xOrigin, yOrigin);
}

void CArrow::SetColors(COLORREF fill, COLORREF second)
{
    CComplexDraw::SetColors(fill, second);
    if (m_pHead) {
        const COLORREF c = TemplateOf(m_nShape).lineColorFill ? fill : second;
        m_pHead->SetColors(c, c);
    }
}

BOOL CArrow::HasSeveralChildren() { return FALSE; }

// Style number, width, shape, head surface and the points of two polygons.
// End heads go as 7-11: readers take 1-5 as start heads and 7-11 as end
// heads.
void CArrow::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring()) {
        const int style = m_nKind > 5 ? m_nKind + 1 : m_nKind;
        ar << DWORD(style) << DWORD(m_nWidth) << DWORD(m_nShape);
        // A head not built goes as an empty surface, so the record always
        // holds one.
        CSurface empty;
        ar.WriteUnsharedObject(m_pHead ? m_pHead : &empty);
        for (const auto& polygon : m_head)
            for (const POINT& p : polygon)
                ar << LONG(p.x) << LONG(p.y);
        return;
    }
    DWORD style, width, shape;
    ar >> style >> width >> shape;
    if (!IsValidShape(shape))
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nWidth = int(width);
    m_nShape = int(shape);
    // The pointer is cleared before the read: if that throws, the destructor must not delete the
    // old head again.
    delete std::exchange(m_pHead, nullptr);
    m_pHead = static_cast<CSurface*>(ar.ReadUnsharedObject(RUNTIME_CLASS(CSurface)));
    m_pHead->SetParent(this);
    for (auto& polygon : m_head)
        for (POINT& p : polygon) {
            LONG x, y;
            ar >> x >> y;
            p = POINT{x, y};
        }
    // Styles 7-11 go back to kinds 6-10; a 6 or a number above 11 leaves the kind unchanged.
    if (style <= 5)
        m_nKind = int(style);
    else if (style >= 7 && style <= 11)
        m_nKind = int(style) - 1;
}
