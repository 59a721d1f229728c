// Reading a glyph's native outline into points with kinds, and flattening
// it into polygons in document units.
#include "graphictext/CTTChar.h"

#include "document/CUserServices.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "graphictext/GtMath.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/win/AfxMessageBox.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

// Kind 0 is the one the flattener and the deformation code test for. Any other kind lies on the
// outline.
constexpr int kKindControl = 0;
constexpr int kKindOn = 1;
// Marks a point on the outline where a straight segment, written as a cubic, begins.
constexpr int kKindLineStart = 3;
// Outlines are requested at this em height whatever the letter's size, and FlattenOutline scales
// them to m_dEmHeight. The height gives the integer points their precision.
constexpr int kOutlineEm = 6000;

// Holds the fixed-point values unrounded, so that the midpoints between spline controls are
// computed before rounding to int.
struct GlyphFixedPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GlyphFixedPoint&) const = default;
};

// Copied out byte by byte, since the records in the buffer need not be aligned.
GlyphFixedPoint ReadFixedPoint(const BYTE* p)
{
    POINTFX fx;
    std::memcpy(&fx, p, sizeof fx);
    return {FixedValue(fx.x), FixedValue(fx.y)};
}

POINT ToPoint(GlyphFixedPoint f) { return POINT{FixedToInt(f.x), FixedToInt(f.y)}; }

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// One polygon's points as they are converted; `count` alone when counting.
class PolygonSink {
public:
    PolygonSink(bool store, bool deformable) : m_store(store), m_deformable(deformable) {}

    bool Empty() const { return m_count == 0; }
    DWORD Count() const { return m_count; }
    POINT First() const { return m_first; }
    POINT Last() const { return m_last; }

    // Counts and end points are kept even when nothing is stored, so the counting pass and the
    // storing pass take the same decisions.
    void Add(POINT p, int kind)
    {
        if (m_count == 0)
            m_first = p;
        m_last = p;
        ++m_count;
        if (m_store) {
            m_points.push_back(p);
            m_kinds.push_back(kind);
        }
    }
    // A straight segment from the last point, as a cubic when deformable.
    void LineTo(POINT p)
    {
        // The first point has no segment leading to it and is simply added.
        if (!m_deformable || m_count == 0) {
            Add(p, m_deformable ? kKindLineStart : kKindOn);
            return;
        }
        // Copied first, because each Add below changes m_last.
        const POINT s = m_last;
        // The starting point was added as an ordinary one and is marked now that a line leaves it.
        // While counting, m_kinds is empty and must not be touched.
        if (m_store)
            m_kinds.back() = kKindLineStart;
        // Controls at one and two thirds keep the cubic straight: from (0, 0) to (300, 90) they
        // are (100, 30) and (200, 60).
        Add(POINT{(2 * s.x + p.x) / 3, (2 * s.y + p.y) / 3}, kKindControl);
        Add(POINT{(s.x + 2 * p.x) / 3, (s.y + 2 * p.y) / 3}, kKindControl);
        Add(p, kKindOn);
    }

    bool m_store;
    bool m_deformable;
    DWORD m_count = 0;
    POINT m_first{};
    POINT m_last{};
    std::vector<POINT> m_points;
    std::vector<int> m_kinds;
};

// Walks the polygon records; calls `polygon` with each finished polygon.
template <typename OnPolygon>
void WalkNativeOutline(const BYTE* buffer, DWORD size, bool store, bool deformable,
                       OnPolygon&& polygon)
{
    if (!buffer)
        return;
    DWORD at = 0;
    // The offset stays at or below size, as each record is checked against the remaining bytes.
    // The unsigned difference therefore cannot wrap.
    while (size - at >= sizeof(TTPOLYGONHEADER)) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer + at, sizeof header);
        if (header.cb < sizeof header || header.cb > size - at)
            return; // truncated or damaged: read nothing past it
        const DWORD end = at + header.cb;
        if (header.dwType != TT_POLYGON_TYPE) {
            at = end;
            continue;
        }
        PolygonSink sink(store, deformable);
        // The current position in fixed-point form; the next record continues from it.
        GlyphFixedPoint last{FixedValue(header.pfxStart.x), FixedValue(header.pfxStart.y)};
        const POINT start = ToPoint(last);
        DWORD rec = at + sizeof header;
        constexpr DWORD kRecordHead = 2 * sizeof(WORD);
        while (end - rec >= kRecordHead) {
            WORD type = 0, count = 0;
            std::memcpy(&type, buffer + rec, sizeof type);
            std::memcpy(&count, buffer + rec + sizeof type, sizeof count);
            const DWORD bytes = DWORD(count) * sizeof(POINTFX);
            // A record claiming more points than the polygon has left ends the reading, and what
            // was gathered so far is still closed below.
            if (bytes > end - rec - kRecordHead)
                break;
            const BYTE* pts = buffer + rec + kRecordHead;
            rec += kRecordHead + bytes;
            // An empty record has no last point to continue from.
            if (count == 0)
                continue;
            if (type == TT_PRIM_LINE) {
                // In a polygon that opens with a line, the first line's end becomes the first
                // point, and the start comes in only on closing. A start A with lines to B, C and
                // D gives B, C, D, A, B.
                for (WORD i = 0; i < count; ++i)
                    sink.LineTo(ToPoint(ReadFixedPoint(pts + i * sizeof(POINTFX))));
            } else if (type == TT_PRIM_QSPLINE) {
                // A curve needs its start on the outline, so an empty polygon gets it first.
                if (sink.Empty())
                    sink.Add(ToPoint(last), kKindOn);
                GlyphFixedPoint s = last;
                // Each control but the last pair's ends its curve halfway to the next control.
                // Three points make two curves: the first ends at the midpoint of points 0 and 1,
                // the second at point 2.
                for (WORD i = 0; i + 1 < count; ++i) {
                    const GlyphFixedPoint b = ReadFixedPoint(pts + i * sizeof(POINTFX));
                    const GlyphFixedPoint next = ReadFixedPoint(pts + (i + 1) * sizeof(POINTFX));
                    const GlyphFixedPoint e = i + 2 < count
                                             ? GlyphFixedPoint{FixedMidpoint(b.x, next.x), FixedMidpoint(b.y, next.y)}
                                             : next;
                    const POINT S = ToPoint(s), B = ToPoint(b), E = ToPoint(e);
                    // The quadratic as an equal cubic: each control lies two thirds of the way
                    // from its end to B. For S = 0, B = 30 and E = 60 the controls are 20 and 40.
                    sink.Add(POINT{(S.x + 2 * B.x) / 3, (S.y + 2 * B.y) / 3}, kKindControl);
                    sink.Add(POINT{(E.x + 2 * B.x) / 3, (E.y + 2 * B.y) / 3}, kKindControl);
                    sink.Add(E, kKindOn);
                    // The unrounded end is carried on, so rounding does not build up along the
                    // spline.
                    s = e;
                }
            }
            // Other records (cubic splines) are skipped; the next one starts
            // where this one ended.
            last = ReadFixedPoint(pts + (count - 1) * sizeof(POINTFX));
        }
        // Closing goes to the polygon's start and from there to the first stored point, and each
        // step is left out when already there.
        if (sink.Count() >= 2 && !SamePoint(sink.Last(), sink.First())) {
            if (!SamePoint(start, sink.Last()))
                sink.LineTo(start);
            if (!SamePoint(sink.Last(), sink.First()))
                sink.LineTo(sink.First());
        }
        // A single point makes no contour.
        if (sink.Count() >= 2)
            polygon(sink);
        at = end;
    }
}

// "GetGlyphOutline Error ..." once per face, shown after the current event
// (a paint, say) has ended.
void ReportOutlineError(const LOGFONT& font)
{
    // The set lasts as long as the program, and insertion fails for a face already reported, which
    // keeps it to one message.
    static std::set<std::string> reported;
    if (!reported.insert(std::string(font.lfFaceName)).second)
        return;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [] { UserServices().ShowMessage(CString("GetGlyphOutline Error ..."), MB_OK); });
}

// The flattening scratch area: characters are flattened one at a time.
std::vector<POINT>& FlatScratch()
{
    // The contents last only until the next flattening. FlattenOutline copies them into the record
    // before it returns, and the shared area must not be used from two threads at once.
    static std::vector<POINT> scratch;
    return scratch;
}

} // namespace

// Runs the same walk as the reading, only without storing, so the counts match what is stored
// later.
CTTChar::OutlineCounts CTTChar::CountOutline(const BYTE* buffer, DWORD size, BOOL deformable)
{
    OutlineCounts counts;
    WalkNativeOutline(buffer, size, false, deformable != FALSE, [&](const PolygonSink& sink) {
        counts.points += sink.Count();
        ++counts.contours;
    });
    return counts;
}

// On success the three vectors agree: contourSizes adds up to the number of points, with one kind
// for each point. An outline at or above a limit returns FALSE with the vectors empty. A null
// buffer gives TRUE and no contours.
BOOL CTTChar::ReadGlyphOutline(const BYTE* buffer, DWORD size, BOOL deformable,
                               std::vector<POINT>& points, std::vector<int>& kinds,
                               std::vector<int>& contourSizes)
{
    points.clear();
    kinds.clear();
    contourSizes.clear();
    const OutlineCounts counts = CountOutline(buffer, size, deformable);
    if (counts.points >= CChar::kMaxPoints || counts.contours >= CChar::kMaxContours)
        return FALSE;
    points.reserve(counts.points + 1);
    kinds.reserve(counts.points + 1);
    contourSizes.reserve(counts.contours + 1);
    WalkNativeOutline(buffer, size, true, deformable != FALSE, [&](const PolygonSink& sink) {
        points.insert(points.end(), sink.m_points.begin(), sink.m_points.end());
        kinds.insert(kinds.end(), sink.m_kinds.begin(), sink.m_kinds.end());
        contourSizes.push_back(int(sink.m_points.size()));
    });
    return TRUE;
}

void CTTChar::SubdivideBezier(POINT p0, POINT p1, POINT p2, POINT p3, double zoom,
                              std::vector<POINT>& out, int depth)
{
    // Added in 64 bits and shifted, so two large coordinates do not overflow.
    const auto mid = [](POINT a, POINT b) {
        return POINT{int((int64_t(a.x) + b.x) >> 1), int((int64_t(a.y) + b.y) >> 1)};
    };
    // Halving the sides repeatedly yields m, the curve's point at the middle, and the controls of
    // both halves. The distance from m to the chord's middle tells how far the curve is from
    // straight.
    const POINT m01 = mid(p0, p1), m12 = mid(p1, p2), m23 = mid(p2, p3);
    const POINT a = mid(m01, m12), b = mid(m12, m23), m = mid(a, b), c = mid(p0, p3);
    const double dist = std::hypot(double(c.x) - m.x, double(c.y) - m.y);
    // The depth bound only matters for absurd coordinates.
    if (depth < 24 && zoom > 0.0 && dist > 5000.0 / (32.0 * zoom)) {
        // First half, then second, so the points come out in the curve's order. Splitting stops at
        // a distance of 5000 / (32 * zoom): 156.25 units at zoom 1, half that at zoom 2.
        SubdivideBezier(p0, m01, a, m, zoom, out, depth + 1);
        SubdivideBezier(m, b, m23, p3, zoom, out, depth + 1);
    } else {
        // Only the end is written; the start is already in the list from the caller or the half
        // before. With a zoom of 0 or less the curve becomes its chord.
        out.push_back(p3);
    }
}

void CTTChar::FlattenContours(const std::vector<POINT>& points, const std::vector<int>& kinds,
                              const std::vector<int>& contourSizes, int contours, double zoom,
                              std::vector<POINT>& flat, std::vector<int>& flatSizes)
{
    flat.clear();
    flatSizes.clear();
    size_t at = 0;
    bool any = false;
    POINT previous{};
    for (int k = 0; k < contours && k < int(contourSizes.size()); ++k) {
        // Held to both vectors, so sizes that promise too much do not read past either.
        const size_t end = std::min(points.size(), std::min(kinds.size(), at + size_t(std::max(contourSizes[k], 0))));
        const size_t before = flat.size();
        POINT on{};
        bool haveOn = false;
        for (size_t i = at; i < end; ++i) {
            if (kinds[i] != kKindControl) {
                // A point repeating the one before it would give a segment without length.
                if (!any || !SamePoint(points[i], previous))
                    flat.push_back(points[i]);
                on = previous = points[i];
                haveOn = any = true;
            } else if (haveOn && i + 2 < end && kinds[i + 1] == kKindControl) {
                const size_t from = flat.size();
                SubdivideBezier(on, points[i], points[i + 1], points[i + 2], zoom, flat);
                any = any || flat.size() > from;
                on = previous = points[i + 2];
                i += 2;
            }
        }
        // Written even when it is 0, so the flat sizes keep the same index as the contours.
        flatSizes.push_back(int(flat.size() - before));
        at = end;
    }
}

// Reads the letter upright at the fixed em height, leaving points in glyph units. FlattenOutline
// must follow to convert them and to make the underline bar. A failure in the font or outline
// calls leaves the outline empty.
void CTTChar::BuildOutline(int curved)
{
    CChar& g = *m_pGlyph;
    g.FreeOutline();
    g.m_bOutlineInDocUnits = 0;
    const BOOL underline = g.m_LogFont.lfUnderline != 0;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    g.m_nRequestHeight = kOutlineEm;
    LOGFONT lf = g.m_LogFont;
    lf.lfEscapement = lf.lfOrientation = 0;
    // A negative height asks GDI for the em height rather than the cell height.
    lf.lfHeight = -kOutlineEm;
    // A letter a hundred times wider than high is damage: the outline stays
    // within what the font engine's integer boxes hold.
    lf.lfWidth = g.m_dScaleY != 0.0 ? GtClampInt(kOutlineEm * g.m_dScaleX / g.m_dScaleY) : 0;
    // A width of 0 leaves the font its natural proportions.
    lf.lfWidth = std::clamp(int(lf.lfWidth), 0, 100 * kOutlineEm);
    // The underline is made as a contour of its own by AppendUnderlineBar.
    lf.lfUnderline = lf.lfStrikeOut = 0;
    CFont font;
    std::vector<BYTE> buffer;
    if (!font.CreateFontIndirect(&lf)) {
        ReportOutlineError(g.m_LogFont);
    } else {
        CFont* old = dc.SelectObject(&font);
        const MAT2 identity{FixedFromInt(1), FixedFromInt(0), FixedFromInt(0), FixedFromInt(1)};
        GLYPHMETRICS gm;
        // Without a buffer the call returns the size needed. A result of 0, as for a space, is no
        // error and leaves the outline empty.
        const DWORD need = dc.GetGlyphOutline(g.m_cCode, GGO_NATIVE, &gm, 0, nullptr, &identity);
        if (need == GDI_ERROR || need > (64u << 20)) {
            ReportOutlineError(g.m_LogFont);
        } else if (need > 0) {
            buffer.assign(need, 0);
            if (dc.GetGlyphOutline(g.m_cCode, GGO_NATIVE, &gm, need, buffer.data(), &identity) == GDI_ERROR) {
                ReportOutlineError(g.m_LogFont);
                buffer.clear();
            }
        }
        // The font must be out of the device context before it is destroyed at the end of the
        // method.
        dc.SelectObject(old);
    }
    const BOOL deformable = curved >= 0 ? BOOL(curved != 0) : BOOL(FindDeformation() != nullptr);
    ReadGlyphOutline(buffer.data(), DWORD(buffer.size()), deformable, g.m_pPoints, g.m_pKinds,
                     g.m_pContourSizes);
    g.m_nContours = int(g.m_pContourSizes.size());
    if (underline && g.m_nContours + 1 < int(CChar::kMaxContours)) {
        g.m_pContourSizes.push_back(0); // the bar, made when flattening
        ++g.m_nContours;
    }
    // The bar's contour is still empty, so the point count covers the glyph alone.
    g.m_nPoints = int(g.m_pPoints.size());
    g.m_ppContourLines.clear();
    g.m_ppContourLines.resize(size_t(g.m_nContours));
}

// Lays the bar anew at each flattening, from m_Transform2 and m_ptOffset rather than from its
// earlier points. Both must be up to date before an underlined letter is flattened, as Transform
// sees to.
void CTTChar::AppendUnderlineBar(std::vector<POINT>& flat, std::vector<int>& flatSizes)
{
    CChar& g = *m_pGlyph;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LOGFONT lf = g.m_LogFont;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfHeight = -g.m_nRequestHeight;
    lf.lfWidth = 0;
    CFont font;
    // Zeroed, so that without a font the bar has no width instead of random measures.
    TEXTMETRIC tm{};
    ABC abc{};
    if (font.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&font);
        dc.GetTextMetrics(&tm);
        dc.GetCharABCWidths(g.m_cCode, g.m_cCode, &abc);
        dc.SelectObject(old);
    }
    const double k = g.m_nRequestHeight != 0 ? g.m_dEmHeight / g.m_nRequestHeight : 0.0;
    // Measures at the requested height are scaled to the letter's: an em height of 3000 against
    // 6000 gives k = 0.5, and a descent of 1200 becomes 600.
    const int d = int(tm.tmDescent * k), h = int(tm.tmHeight * k);
    const int w = int((abc.abcA + int(abc.abcB) + abc.abcC) * k);
    POINT cell[4] = {{0, d}, {0, d - h}, {w, d - h}, {w, d}};
    g.m_Transform2.TransformPoints(cell, 4, FALSE);
    POINT t[2] = {{0, 0}, {0, DeviceToDoc(g.m_dBaseSize, 28.0 / 45.0)}};
    g.m_Transform2.TransformPoints(t, 2, FALSE);
    // The difference of two mapped points, so only the linear part of the transformation affects
    // the thickness.
    const POINT tv{t[1].x - t[0].x, t[1].y - t[0].y};
    const POINT o = g.m_ptOffset;
    const POINT bar[5] = {{o.x + cell[0].x, o.y + cell[0].y},
                          {o.x + cell[0].x - tv.x, o.y + cell[0].y - tv.y},
                          {o.x + cell[3].x - tv.x, o.y + cell[3].y - tv.y},
                          {o.x + cell[3].x, o.y + cell[3].y},
                          {o.x + cell[0].x, o.y + cell[0].y}};
    // The bar replaces the outline's last contour.
    const int glyphPoints = g.m_nPoints - g.m_pContourSizes.back();
    // Cuts off the previous bar. Its size is 0 after BuildOutline and 5 later, so 25 points go
    // back to 20 before the new 5 are added.
    g.m_pPoints.resize(size_t(std::max(glyphPoints, 0)));
    g.m_pKinds.resize(g.m_pPoints.size());
    for (const POINT& p : bar) {
        g.m_pPoints.push_back(p);
        g.m_pKinds.push_back(kKindOn);
        flat.push_back(p);
    }
    g.m_pContourSizes.back() = 5;
    g.m_nPoints = int(g.m_pPoints.size());
    flatSizes.push_back(5);
}

// Turns the outline points into closed polygons and fills the surface. It runs again after each
// mapping, so what it does to the points themselves must happen only once.
void CTTChar::FlattenOutline()
{
    CChar& g = *m_pGlyph;
    ++m_nFlattenCount;
    // The last contour of an underlined letter is the bar, which is made separately and left out
    // of the conversion and flattening.
    const bool underline = g.m_LogFont.lfUnderline != 0 && g.m_nContours > 0;
    const int glyphContours = underline ? g.m_nContours - 1 : g.m_nContours;
    if (!g.m_bOutlineInDocUnits) {
        // Glyph units (y up) to document units, once per outline read.
        const double k = g.m_nRequestHeight != 0 ? g.m_dEmHeight / g.m_nRequestHeight : 0.0;
        int glyphPoints = 0;
        for (int c = 0; c < glyphContours; ++c)
            glyphPoints += g.m_pContourSizes[size_t(c)];
        for (int i = 0; i < glyphPoints && i < int(g.m_pPoints.size()); ++i) {
            POINT& p = g.m_pPoints[size_t(i)];
            // Glyph y points up and document y down: with k = 0.5, (100, 600) becomes (50, -300).
            p = POINT{int(p.x * k), int(-p.y * k)};
        }
        g.m_pKinds.resize(g.m_pPoints.size());
        // Without this the next flattening would scale and flip the points again.
        g.m_bOutlineInDocUnits = 1;
    }
    std::vector<POINT>& flat = FlatScratch();
    FlattenContours(g.m_pPoints, g.m_pKinds, g.m_pContourSizes, glyphContours, g.m_dFlatZoom,
                    flat, g.m_pFlatSizes);
    if (underline)
        AppendUnderlineBar(flat, g.m_pFlatSizes);
    g.m_nFlatPoints = int(flat.size());
    g.m_pFlatPoints.assign(flat.begin(), flat.end());
    size_t at = 0;
    for (int size : g.m_pFlatSizes) {
        // Makes the last point equal the first, so that every contour closes exactly.
        // BuildExtrusion counts on this when it makes n - 1 faces from n points.
        if (size > 0)
            g.m_pFlatPoints[at + size_t(size) - 1] = g.m_pFlatPoints[at];
        at += size_t(size);
    }
    // Nothing to draw: the surface goes, and the flag has the next flattening start a new one.
    if (g.m_nFlatPoints == 0) {
        g.m_pSurface.reset();
        g.m_bSurfaceStale = 1;
        g.m_pPoints.clear();
        g.m_pKinds.clear();
        return;
    }
    // A stale surface is replaced; one still valid is filled again with the new polygons.
    if (g.m_bSurfaceStale || !g.m_pSurface) {
        g.m_pSurface = std::make_unique<CSurface>();
    }
    g.m_pSurface->BuildPolygons(g.m_pFlatPoints.data(), g.m_pFlatSizes.data(),
                                int(g.m_pFlatSizes.size()), &g.m_Settings, CSurface::kLayoutPolygons, -1);
    g.m_bSurfaceStale = 0;
}
