/*
 * Draws a text frame as a sheet whose two opposite ends are rolled up, and works out the room left
 * for the text between the rolls. The roll and curl percentages are shares of m_rect, so the
 * frame, hit-test and drawing methods each derive their sizes from them and have to agree. Draw
 * paints the figure first and the text over it. DrawFigure builds one figure in a frame of its
 * own, and ScrollFigure maps it to the page, which puts the rolls left and right for orientation 0
 * and at top and bottom otherwise.
 */
#include "text/CParchemin.h"

#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/CWaitCursor.h"

#include <cmath>
#include <cstdlib>
#include <vector>

IMPLEMENT_SERIAL(CParchemin, CTextRect, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr UINT kScrollBitmapPass = 0x20;
constexpr double kScrollPi = 3.14159265358979323846;
constexpr int kArcSteps = 24; // segments of a quarter of an ellipse

// Edges in the figure's own frame. The centres are rounded down to whole units, so a box from 0 to
// 25 has its centre at 12, while Arc works with the exact centre.
struct Box {
    double l, t, r, b;
    double cx() const { return std::floor((l + r) / 2); }
    double cy() const { return std::floor((t + b) / 2); }
};

struct Pt {
    double x, y;
};

// The figure of orientation 0 is built in a frame of its own (y down, its
// top-left corner at (0, 0)) and mapped onto the page: as it is, or mirrored
// across the diagonal from the bottom-left to the top-right corner.
class ScrollFigure {
public:
    ScrollFigure(CDC* pDC, const CRect& rect, bool mirrored, int dx, int dy, double zoom)
        : m_pDC(pDC), m_rect(rect), m_mirrored(mirrored), m_dx(dx), m_dy(dy), m_zoom(zoom)
    {
    }

    // Maps figure to page, then page to pixels. With a rect of left 100, top 50, right 300 and
    // bottom 150, the point (10, 20) lands on (110, 70), or mirrored on (280, 140). The page
    // offset is added after truncation, so moving the scroll does not change its rounding.
    CPoint Device(Pt p) const
    {
        const double x = m_mirrored ? m_rect.right - p.y : m_rect.left + p.x;
        const double y = m_mirrored ? m_rect.bottom - p.x : m_rect.top + p.y;
        CPoint d;
        DocToDevicePoint(d, TruncLength(x) + m_dx, TruncLength(y) + m_dy, m_zoom);
        return d;
    }

    // Counterclockwise along the ellipse inscribed in the box, from the
    // place of `from` to the place of `to`.
    static void Arc(std::vector<Pt>& path, const Box& box, Pt from, Pt to)
    {
        const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
        const double rx = (box.r - box.l) / 2, ry = (box.b - box.t) / 2;
        // A roll or curl of zero gives boxes without width or height; the path then goes straight
        // to the end point and the divisions below are avoided.
        if (rx <= 0 || ry <= 0) {
            path.push_back(to);
            return;
        }
        // Dividing by the radii turns the ellipse into a circle, and y is negated because it grows
        // downwards here. Only the direction of the two points counts, so they need not lie
        // exactly on the ellipse.
        const double a0 = std::atan2(-(from.y - cy) / ry, (from.x - cx) / rx);
        double a1 = std::atan2(-(to.y - cy) / ry, (to.x - cx) / rx);
        // Whole turns are added until the end lies beyond the start, which keeps the sweep
        // counterclockwise. From the top at pi/2 to the left at -pi, the end becomes pi: a
        // quarter, drawn in 24 steps.
        while (a1 <= a0)
            a1 += 2 * kScrollPi;
        const int steps = std::max(2, int(std::ceil((a1 - a0) / (kScrollPi / 2) * kArcSteps)));
        // Both ends are included, so 24 steps give 25 points and neighbouring arcs meet without a
        // gap.
        for (int i = 0; i <= steps; ++i) {
            const double a = a0 + (a1 - a0) * i / steps;
            path.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
        }
    }

    // The figures as the clip within the caller's, the fill drawn, then the
    // strokes in the selected pen.
    template <class Fill>
    void Piece(const std::vector<std::vector<Pt>>& figures, const std::vector<std::vector<Pt>>& strokes, Fill fill)
    {
        // The saved state brings the caller's clip back after the fill. Without it each piece
        // would narrow the clip of the next, and the strokes would be cut along their own outline.
        const int saved = m_pDC->SaveDC();
        m_pDC->BeginPath();
        for (const auto& figure : figures) {
            std::vector<POINT> points = DevicePoints(figure);
            if (points.size() < 2)
                continue;
            m_pDC->MoveTo(points.front());
            m_pDC->PolylineTo(points.data() + 1, int(points.size()) - 1);
            m_pDC->CloseFigure();
        }
        m_pDC->EndPath();
        m_pDC->SelectClipPath(RGN_AND);
        fill();
        m_pDC->RestoreDC(saved);
        for (const auto& stroke : strokes) {
            std::vector<POINT> points = DevicePoints(stroke);
            if (points.size() >= 2)
                m_pDC->Polyline(points.data(), int(points.size()));
        }
    }

    void FillBox(const Box& box, COLORREF colour)
    {
        // Mirroring exchanges the corners, so they are sorted again before the rectangle is built.
        const CPoint a = Device({box.l, box.t}), b = Device({box.r, box.b});
        CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        // A strip narrower than a pixel paints nothing.
        if (!rc.IsRectEmpty())
            m_pDC->FillSolidRect(&rc, colour);
    }

private:
    std::vector<POINT> DevicePoints(const std::vector<Pt>& path) const
    {
        std::vector<POINT> points;
        points.reserve(path.size());
        for (const Pt& p : path)
            points.push_back(Device(p));
        return points;
    }

    CDC* m_pDC;
    CRect m_rect;
    bool m_mirrored;
    int m_dx, m_dy;
    double m_zoom;
};

// 64 bands, each inside the last, from l to r shrinking by step on both
// sides: what shows of each is its two edges, and the last whole.
template <class Colour>
void FrontBands(ScrollFigure& fig, double l, double r, double step, double t, double b, Colour colour)
{
    for (int i = 0; i < 63; ++i) {
        // The right edge of strip i and the left edge of strip i + 1 come from the same
        // expression, so truncation leaves no gap between them and no overlap.
        fig.FillBox({std::trunc(l + i * step), t, std::trunc(l + (i + 1) * step), b}, colour(i));
        fig.FillBox({std::trunc(r - (i + 1) * step), t, std::trunc(r - i * step), b}, colour(i));
    }
    fig.FillBox({std::trunc(l + 63 * step), t, std::trunc(r - 63 * step), b}, colour(63));
}

// Each channel is scaled and truncated by itself: 200 at 32/64 gives 100. The numerator must not
// exceed the denominator, or a channel could pass 255.
COLORREF Scaled(COLORREF c, double numerator, double denominator)
{
    return RGB(TruncLength(GetRValue(c) * numerator / denominator), TruncLength(GetGValue(c) * numerator / denominator),
               TruncLength(GetBValue(c) * numerator / denominator));
}

} // namespace

CParchemin::CParchemin() = default;

CParchemin::CParchemin(int x, int y, double zoom, int scrollX, int scrollY, const RECT& rect, int orientation)
    : CTextRect(x, y, zoom, scrollX, scrollY), m_nOrientation(orientation)
{
    SetCreationRect(CRect(rect));
}

// The four unnamed numbers are ignored; the rectangle handed to the base class is the m_rect
// already set.
void CParchemin::Create(HWND hWnd, int, int, int, int, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
                        int alignment, CDraw* pParent, int language, int flag2)
{
    const CRect rc = m_rect;
    CTextRect::Create(hWnd, rc.left, rc.top, rc.right, rc.bottom, textColor, highlight, font, alignment, pParent,
                      language, flag2);
    LeaveCreatedUnedited(0, 200000);
}

// Values out of range are pulled to 0 or kMaxRollPercent, and the story is refitted at once
// because the room between the rolls depends on the roll.
void CParchemin::SetRollPercent(int percent)
{
    m_nRollPercent = std::clamp(percent, 0, kMaxRollPercent);
    FitStoryToFrameRect(TRUE);
}

// The extent between the rolls is given symmetrically about 0, the other one from m_rect. For 400
// by 200, a roll of 10 and a curl of 20 in orientation 0, e is 200 - 40 = 160 and the top moves
// down by 20.
void CParchemin::GetFrameRect(CRect& rc) const
{
    const int w = m_rect.Width(), h = m_rect.Height(), p1 = Roll(), p2 = m_nCurlPercent;
    if (m_nOrientation == 0) {
        const int e = TruncLength(w / 2 - p1 * double(w) / 100);
        rc.SetRect(-e, m_rect.top + TruncLength(p2 * double(h) / 200), e, m_rect.bottom);
    } else {
        const int e = TruncLength(h / 2 - p1 * double(h) / 100);
        rc.SetRect(m_rect.left, -e, m_rect.right - TruncLength(p2 * double(w) / 200), e);
    }
}

// Must agree with GetFrameRect: the same 400 by 200 gives 400 - 80 = 320, twice its e of 160, and
// 200 - 20 = 180.
void CParchemin::GetFrameSize(int* pWidth, int* pHeight)
{
    const double w = m_rect.Width(), h = m_rect.Height(), p1 = Roll(), p2 = m_nCurlPercent;
    if (m_nOrientation == 0) {
        *pWidth = TruncLength(w - p1 * w / 50);
        *pHeight = TruncLength(h - p2 * h / 200);
    } else {
        *pWidth = TruncLength(w - p2 * w / 200);
        *pHeight = TruncLength(h - p1 * h / 50);
    }
}

// With rolls at the sides the width is the same at each y: 320 of 400, starting at 40.
void CParchemin::GetTextWidth(int y, int& left, int& width) const
{
    const int w = m_rect.Width(), h = m_rect.Height(), p1 = Roll(), p2 = m_nCurlPercent;
    if (m_nOrientation == 0) {
        width = TruncLength(w - p1 * double(w) / 50);
        left = (w - width) / 2;
        return;
    }
    // With rolls at top and bottom, the height less both rolls is the limit: for a height of 200
    // and a roll of 10, a y beyond 160 gets no width, and left is set to the far edge.
    if (y > h - TruncLength(p1 * double(h) / 50)) {
        width = 0;
        left = w;
        return;
    }
    width = TruncLength(w - p2 * double(w) / 200);
    left = 0;
}

// Refines the base class's answer only when it is 19 and the point is inside m_rect; other handles
// pass through unchanged.
int CParchemin::HitTestHandle(int x, int y, double zoom, BOOL bAlternative)
{
    const int handle = CDraw::HitTestHandle(x, y, zoom, bAlternative);
    if (handle != 19 || !m_rect.PtInRect(CPoint(x, y)))
        return handle;
    const int t = DeviceToDoc(5, zoom) / 2;
    const int extent = m_nOrientation == 0 ? m_rect.Width() : m_rect.Height();
    const int m = TruncLength(double(extent) * Roll() / 100);
    // The inner edge of the roll's front, as DrawFigure places it: an extent of 400, a roll of 10
    // and a divisor of 4 give m = 40 and m2 = 40 - 5 = 35, the right side of B1.
    const int m2 = m + m / (-2 * Divisor());
    if (m_nOrientation == 0) {
        const bool near = std::abs(x - (m_rect.left + m2)) < t || std::abs(x - (m_rect.right - m2)) < t;
        return near ? kRollHandle : 19;
    }
    const bool near = std::abs(y - (m_rect.top + m2)) < t || std::abs(y - (m_rect.bottom - m2)) < t;
    return near ? kRollHandle : 19;
}

// Operations of a kind other than scaling leave the scroll as it is.
void CParchemin::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    if (op.m_kind == kTransformScale)
        ScaleShapedFrame(op, bAboutCentre, bRecord, bRelayout, nullptr, 0);
}

// CopyShapedFrameTo does not know the four fields of this class, so they are copied one by one; a
// new field has to be added here and in Serialize.
CDraw* CParchemin::Clone()
{
    CWaitCursor wait;
    auto* pCopy = new CParchemin;
    CopyShapedFrameTo(pCopy);
    pCopy->m_nOrientation = m_nOrientation;
    pCopy->m_nRollPercent = m_nRollPercent;
    pCopy->m_nCurlPercent = m_nCurlPercent;
    pCopy->m_nCurlDivisor = m_nCurlDivisor;
    return pCopy;
}

void CParchemin::Serialize(CArchive& ar)
{
    CTextRect::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nOrientation) << DWORD(m_nRollPercent) << DWORD(m_nCurlPercent) << DWORD(m_nCurlDivisor);
        return;
    }
    // Read into locals in the order they are stored. The members are assigned only after the
    // check, so a refused record leaves these four untouched.
    DWORD orientation, roll, curl, divisor;
    ar >> orientation >> roll >> curl >> divisor;
    // Negative values (as the record's signed fields) are no scroll the
    // program draws.
    if (LONG(roll) < 0 || LONG(curl) < 0 || LONG(divisor) < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nOrientation = int(LONG(orientation));
    m_nRollPercent = std::min(int(roll), kMaxRollPercent);
    m_nCurlPercent = int(curl);
    // Drawing and hit testing divide by Divisor(), so a stored 0 is replaced by 4.
    m_nCurlDivisor = divisor == 0 ? 4 : int(divisor);
}

void CParchemin::Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT mode,
                      COLORREF extra, INT_PTR purpose)
{
    if (!pDC)
        return;
    // Bit 0x100 is cleared before the comparison, so 0x120 also counts as kScrollBitmapPass, and
    // DrawShapedText does not receive that bit.
    const UINT flags = mode & ~0x100u;
    const int w = m_rect.Width(), h = m_rect.Height(), p1 = Roll(), p2 = m_nCurlPercent;
    const double s = m_nOrientation == 0 ? p2 * double(h) / 200 : p1 * double(h) / 100;
    // x and y are the centre of the scroll. The origin is moved down past the curl or the upper
    // roll: a height of 200 with s = 20 gives y - 80. It is not moved sideways for the rolls,
    // since GetTextWidth already counts them in left.
    CPoint textOrigin(x - w / 2, y + TruncLength(s - h / 2));
    // In an extrusion pass a scroll draws its text alone.
    if (flags != kScrollBitmapPass)
        DrawFigure(x, y, pDC, zoom, scrollX, scrollY);
    DrawShapedText(textOrigin, pDC, zoom, scrollX, scrollY, clip, flags, extra, purpose);
}

// The pieces are painted from back to front: body, outer halves, inner curls, fronts. Each covers
// part of those before it, so the order must be kept.
void CParchemin::DrawFigure(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY)
{
    const bool mirrored = m_nOrientation != 0;
    const double W = m_rect.Width(), H = m_rect.Height();
    const double p1 = Roll(), p2 = m_nCurlPercent, d = Divisor();
    // The figure's own frame: orientation 0 as it is; the other one built
    // across the diagonal, its extents exchanged.
    const double fw = mirrored ? H : W, fh = mirrored ? W : H;
    const double R = mirrored ? p1 * H / 100 : p1 * W / 100;
    const double S = mirrored ? p2 * W / 100 : p2 * H / 200;
    ScrollFigure fig(pDC, m_rect, mirrored, x - scrollX, y - scrollY, zoom);

    CPen grey(PS_SOLID, 1, RGB(0x7F, 0x7F, 0x7F));
    CPen* pOldPen = pDC->SelectObject(&grey);
    const COLORREF c = m_settings.m_fillColor & 0x00FFFFFF;

    // The body, and the two edges that run from roll to roll.
    const Box body{std::trunc(R / 2), std::trunc(S / 2), fw - std::trunc(R / 2), fh};
    fig.FillBox(body, c);
    for (double edge : {body.b, body.t}) {
        const POINT line[2] = {fig.Device({body.r, edge}), fig.Device({body.l, edge})};
        pDC->Polyline(line, 2);
    }

    // The corner boxes: A0 bottom-left, A1 top-left, A2 top-right, A3
    // bottom-right; B inside A, C inside B.
    const Box A0{0, std::trunc(fh - S), std::trunc(R), fh};
    const double wA = A0.r - A0.l, hA = A0.b - A0.t;
    // fh - hA is the top of A0, so A1 lands at 0. With fw 400, fh 200, R 40 and S 20, A0 is (0,
    // 180, 40, 200), A1 (0, 0, 40, 20) and A2 (360, 0, 400, 20).
    const Box A1{A0.l, A0.t - (fh - hA), A0.r, A0.b - (fh - hA)};
    const Box A2{A1.l + (fw - wA), A1.t, A1.r + (fw - wA), A1.b};
    const Box A3{A0.l + (fw - wA), A0.t, A0.r + (fw - wA), A0.b};
    // Narrows both sides equally and raises the bottom but keeps the top, so the ellipses of A and
    // B touch at their highest point, where the front's arcs join. With d = 4, B0 is (5, 180, 35,
    // 195).
    auto inner = [&](const Box& a) {
        return Box{a.l + std::trunc(wA / (2 * d)), a.t, a.r - std::trunc(wA / (2 * d)), a.b - std::trunc(hA / d)};
    };
    const Box B0 = inner(A0), B1 = inner(A1), B2 = inner(A2), B3 = inner(A3);
    const double wB = B0.r - B0.l, hB = B0.b - B0.t;
    // Trims only the outer side, so the curl still reaches the inner edge of its B box: C0 is (12,
    // 181, 35, 194).
    auto curl = [&](const Box& b, bool left) {
        Box c2{b.l, b.t + std::trunc(hB / (2 * d)), b.r, b.b - std::trunc(hB / (2 * d))};
        if (left)
            c2.l += std::trunc(wB / d);
        else
            c2.r -= std::trunc(wB / d);
        return c2;
    };
    const Box C0 = curl(B0, true), C1 = curl(B1, true), C2 = curl(B2, false), C3 = curl(B3, false);
    using Path = std::vector<Pt>;
    auto arc = [](Path& path, const Box& box, Pt from, Pt to) { ScrollFigure::Arc(path, box, from, to); };

    // Outer halves of the rolls: 64 strips from black to the fill colour.
    {
        Path outline{{A0.l, A1.cy()}, {A0.l, A0.cy()}};
        arc(outline, A0, {A0.l, A0.cy()}, {A0.cx(), A0.b});
        outline.push_back({A0.cx(), A1.b});
        Path stroke;
        arc(stroke, A0, {A0.l, A0.cy()}, {A0.cx(), A0.b});
        // With wA = 40 a strip is 0.3125 wide, so most truncate to nothing and are skipped. Strip
        // 3, from 0.94 to 1.25, becomes the column from 0 to 1.
        fig.Piece({outline}, {stroke}, [&] {
            for (int i = 0; i < 64; ++i)
                fig.FillBox({std::trunc(A1.l + i * wA / 128), A1.t, std::trunc(A1.l + (i + 1) * wA / 128), A0.b},
                            Scaled(c, i, 64));
        });
    }
    {
        const double w3 = A3.r - A3.l;
        Path outline{{A3.cx(), A1.b}, {A3.cx(), A0.b}};
        arc(outline, A3, {A3.cx(), A0.b}, {A3.r, A0.cy()});
        outline.push_back({A3.r, A1.cy()});
        Path stroke;
        arc(stroke, A3, {A3.cx(), A0.b}, {A3.r, A0.cy()});
        // The strips are counted from the right edge, so the dark side is again the outer one.
        fig.Piece({outline}, {stroke}, [&] {
            for (int i = 0; i < 64; ++i)
                fig.FillBox({std::trunc(A2.r - (i + 1) * w3 / 128), A2.t, std::trunc(A2.r - i * w3 / 128), A3.b},
                            Scaled(c, i, 64));
        });
    }
    // The inner curls, a quarter of the fill colour.
    const COLORREF quarter = RGB(GetRValue(c) / 4, GetGValue(c) / 4, GetBValue(c) / 4);
    {
        Path outline{{C0.l, C1.cy()}, {C0.l, C0.cy()}};
        // Runs from the left through the bottom to the right, the lower half of the ellipse. B1.r
        // equals C0.r, because the curl was not trimmed on that side.
        arc(outline, C0, {C0.l, C0.cy()}, {B1.r, C0.cy()});
        outline.push_back({B1.r, C1.cy()});
        Path stroke;
        arc(stroke, C0, {C0.l, C0.cy()}, {B1.r, C0.cy()});
        fig.Piece({outline}, {stroke}, [&] { fig.FillBox({C0.l, C1.cy(), B1.r, A0.b}, quarter); });
    }
    {
        Path outline{{B2.l, C2.cy()}, {B2.l, C3.cy()}};
        arc(outline, C3, {B2.l, C3.cy()}, {C3.r, C3.cy()});
        outline.push_back({C3.r, C2.cy()});
        Path stroke;
        arc(stroke, C3, {B2.l, C3.cy()}, {C3.r, C3.cy()});
        fig.Piece({outline}, {stroke}, [&] { fig.FillBox({B2.l, C2.cy(), C3.r, A0.b}, quarter); });
    }
    // The fronts: bands from half the fill colour at the edges to nearly all
    // of it in the middle.
    auto band = [&](int i) {
        // Two truncated parts are added: a channel of 200 gives 100 for band 0 and 100 + 98 = 198
        // for band 63, so the sum cannot pass the channel's own value.
        return RGB(GetRValue(c) / 2 + TruncLength(GetRValue(c) * i / 128.0), GetGValue(c) / 2 + TruncLength(GetGValue(c) * i / 128.0),
                   GetBValue(c) / 2 + TruncLength(GetBValue(c) * i / 128.0));
    };
    {
        Path top{{B1.r, C0.cy()}, {B1.r, C1.cy()}};
        arc(top, B1, {B1.r, C1.cy()}, {A0.cx(), A1.t});
        arc(top, A1, {A0.cx(), A1.t}, {A0.l, A1.cy()});
        top.push_back({A0.l, A0.cy()});
        // Overlaps the lower end of the first figure. Under the alternate fill mode, a DC's
        // default, the overlap falls outside the clip, so the front ends along these arcs and the
        // curl and the outer half stay visible below.
        Path bottom{{B1.r, C0.cy()}};
        arc(bottom, B0, {B1.r, C0.cy()}, {A0.cx(), A0.t});
        arc(bottom, A0, {A0.cx(), A0.t}, {A0.l, A0.cy()});
        Path strokeTop;
        arc(strokeTop, B1, {B1.r, C1.cy()}, {A0.cx(), A1.t});
        arc(strokeTop, A1, {A0.cx(), A1.t}, {A0.l, A1.cy()});
        // The bands cover (wA + wB) / 2, so the step is 1/128 of that width and 64 bands from each
        // side meet in the middle. With 40 and 30 the front is 35 wide.
        fig.Piece({top, bottom}, {strokeTop, bottom}, [&] {
            FrontBands(fig, A1.l, B1.r, (wA + wB) / 256, A1.t, A0.b, band);
        });
    }
    {
        // The right front runs the other way, from the outer edge to the inner one, because Arc
        // only turns counterclockwise.
        const double w3 = A3.r - A3.l, wB3 = B3.r - B3.l;
        Path top{{A3.r, A0.cy()}, {A3.r, A1.cy()}};
        arc(top, A2, {A3.r, A1.cy()}, {A3.cx(), A1.t});
        arc(top, B2, {A3.cx(), A1.t}, {B2.l, C2.cy()});
        top.push_back({B2.l, C3.cy()});
        Path bottom{{A3.r, A0.cy()}};
        arc(bottom, A3, {A3.r, A0.cy()}, {A3.cx(), A0.t});
        arc(bottom, B3, {A3.cx(), A0.t}, {B2.l, C3.cy()});
        Path strokeTop;
        arc(strokeTop, A2, {A3.r, A1.cy()}, {A3.cx(), A1.t});
        arc(strokeTop, B2, {A3.cx(), A1.t}, {B2.l, C2.cy()});
        fig.Piece({top, bottom}, {strokeTop, bottom}, [&] {
            FrontBands(fig, B2.l, A2.r, (w3 + wB3) / 256, A2.t, A3.b, band);
        });
    }
    // The old pen must be selected again before grey is destroyed at the end of the method.
    pDC->SelectObject(pOldPen);
}
