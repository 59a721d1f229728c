// The picture's text-wrap contour: the stretch of a text line that its
// corner quadrilateral takes, or for a transparent picture the opaque
// pixels of the line's rows.
#include "pictures/CTvxBmp.h"

#include "drawing/WrapSpans.h"
#include "platform/imaging/LeadRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// Sentinel far below real y values, so the first piece that ends above the line's bottom replaces
// it; WrapInsideOutline also tests for it to learn that no such piece was found.
constexpr int kNoLowest = -1000000000;

} // namespace

// One scan of the mask (or key colour) per display rebuild: the first and
// last opaque column of every row.
void CTvxBmp::UpdateRowExtents()
{
    const std::uint64_t generation = m_dib.GetDisplayGeneration();
    const void* bits = m_dib.m_bmpDisplay.image.constBits();
    // The cache key is the display generation together with the pixel address; if either changes,
    // the rows are scanned again.
    if (m_rows.generation == generation && m_rows.bits == bits)
        return;
    // The key is stored before the scan, so a picture that yields no mask is remembered too: its
    // lists stay empty and later lines don't retry until the display changes.
    m_rows.generation = generation;
    m_rows.bits = bits;
    m_rows.left.clear();
    m_rows.right.clear();
    struct_LEAD_Bitmap keyMask;
    const struct_LEAD_Bitmap* pMask = nullptr;
    if (m_dib.m_nTransparency == CDIB::kColorKey) {
        if (L_CreateColorKeyMask(&m_dib.m_bmpDisplay, m_dib.m_bmpDisplay.Transparency, &keyMask) == SUCCESS)
            pMask = &keyMask;
    } else if (m_dib.m_nTransparency == CDIB::kAlphaMask) {
        pMask = &m_dib.m_bmpMask;
    }
    if (!pMask || !pMask->Flags.Allocated)
        return;
    // Rows as shown; white is transparent, any other level opaque. The
    // masks are 1 or 8 bits a pixel: read through their colour table.
    const QImage& img = pMask->image;
    const int w = img.width(), h = img.height();
    const QList<QRgb> table = img.colorTable();
    bool opaque[256];
    // Turns the 256 possible pixel values into yes or no once, so the loops below need no colour
    // comparison. A value beyond the end of the colour table counts as opaque.
    for (int i = 0; i < 256; ++i)
        opaque[i] = i >= table.size() || (table[i] & 0xFFFFFF) != 0xFFFFFF;
    const int depth = img.depth();
    // At 1 bit per pixel the leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right
    // by 5. Other depths go through L_GetPixelColor, which gets the shown row y and not the stored
    // one.
    auto isOpaque = [&](const uchar* row, int x, int y) {
        if (depth == 8)
            return opaque[row[x]];
        if (depth == 1)
            return opaque[(row[x >> 3] >> (7 - (x & 7))) & 1];
        return (L_GetPixelColor(pMask, y, x) & 0xFFFFFF) != 0xFFFFFF;
    };
    // A row without an opaque pixel keeps left = w and right = 0, an inverted pair that
    // WrapBySilhouette skips because its start is not below its end.
    m_rows.left.assign(size_t(h), w);
    m_rows.right.assign(size_t(h), 0);
    const bool flip = pMask->ViewPerspective == BOTTOM_LEFT;
    for (int y = 0; y < h; ++y) {
        // The lists are indexed by shown row. In a bottom-up mask of 10 rows, shown row 0 is
        // therefore read from stored row 9.
        const int stored = flip ? h - 1 - y : y;
        const uchar* row = img.constScanLine(stored);
        int x = 0;
        while (x < w && !isOpaque(row, x, y))
            ++x;
        if (x == w)
            continue;
        // The right end is exclusive, one past the last opaque column. The scan from the right
        // stops at x at the latest, since column x is known to be opaque.
        int r = w;
        while (r > x && !isOpaque(row, r - 1, y))
            --r;
        m_rows.left[size_t(y)] = x;
        m_rows.right[size_t(y)] = r;
    }
    L_FreeBitmap(&keyMask);
}

// Adds at most one span: the hull of the opaque pixels in the picture rows that the line covers.
// Gaps between opaque parts inside that hull count as taken. Returns 1 when a span was added,
// otherwise 0.
int CTvxBmp::WrapBySilhouette(const CRect& line, CArray<CRect, CRect&>& spans)
{
    const CRect& rc = m_rect;
    const int d = m_nWrapDistance;
    const CRect band(std::max(line.left, rc.left), std::max(line.top, rc.top), std::min(line.right, rc.right),
                     std::min(line.bottom, rc.bottom));
    const double w = rc.Width(), h = rc.Height();
    const int W = m_dib.m_bmpDisplay.Width, H = m_dib.m_bmpDisplay.Height;
    // A picture without width or height, or without pixels, takes nothing.
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return 0;
    UpdateRowExtents();
    if (m_rows.left.empty())
        return 0;
    // Maps document coordinates to pixels, rounding to the nearest. With the picture's left edge
    // at 100, width 200 and 50 pixels across, x = 140 gives 40 / 200 * 50 = column 10.
    auto column = [&](int x) { return int(std::trunc((x - rc.left) / w * W + 0.5)); };
    auto row = [&](int y) { return int(std::trunc((y - rc.top) / h * H + 0.5)); };
    const int rows = int(m_rows.left.size());
    // Clamping keeps the row indexes inside the lists. A line that misses the picture vertically
    // gives r0 >= r1, so the loop doesn't run and the result is 0.
    const int c0 = std::clamp(column(band.left), 0, W), c1 = std::clamp(column(band.right), 0, W);
    const int r0 = std::clamp(row(band.top), 0, rows), r1 = std::clamp(row(band.bottom), 0, rows);
    int l = W, r = 0;
    bool any = false;
    for (int y = r0; y < r1; ++y) {
        // Row extents are cut to the columns of the line, so opaque pixels to the left or right of
        // it don't widen the span.
        const int a = std::max(m_rows.left[size_t(y)], c0), b = std::min(m_rows.right[size_t(y)], c1);
        if (a >= b)
            continue;
        any = true;
        l = std::min(l, a);
        r = std::max(r, b);
    }
    if (!any)
        return 0;
    const int xl = rc.left + int(std::trunc(double(l) / W * w + 0.5));
    const int xr = rc.left + int(std::trunc(double(r) / W * w + 0.5));
    // The distance d is added on both sides but cut at the band, which itself lies within the
    // picture rectangle; the span therefore never reaches past the picture.
    CRect span(std::max(xl - d, band.left), band.top, std::min(xr + d, band.right), band.bottom);
    if (span.Width() <= 0 || span.Height() <= 0)
        return 0;
    spans.Add(span);
    return 1;
}

int CTvxBmp::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    const int mode = m_nWrapMode, d = m_nWrapDistance;
    // Damaged modes wrap nothing.
    if (mode < 1 || mode > 6)
        return 0;
    const CRect line(band);
    const int L = line.left, T = line.top, R = line.right, B = line.bottom;
    // The wrap distance widens the rectangle sideways only, so a line just above or below the
    // picture is not affected by it.
    const CRect widened(m_rect.left - d, m_rect.top, m_rect.right + d, m_rect.bottom);
    CRect common;
    if (!common.IntersectRect(widened, line))
        return 0;
    if (m_nWrapStyle == 1 || mode == 5)
        return CDraw::GetWrapSpan(band, pSpans);
    CArray<CRect, CRect&>& spans = *pSpans;
    spans.RemoveAll();
    int lowest = kNoLowest;
    CRect last;
    if (m_dib.m_nTransparency != CDIB::kOpaque) {
        if (WrapBySilhouette(line, spans))
            last = spans[0];
    } else {
        // Edge i runs from corner i to the next one, with corner 3 closing back to corner 0. The
        // ends are ordered by y so that the range test below can compare them with the line.
        for (int i = 0; i < 4; ++i) {
            CPoint upper = m_corners[(i + 1) % 4], lower = m_corners[i];
            if (lower.y < upper.y)
                std::swap(upper, lower);
            if (upper.y > B || lower.y < T)
                continue;
            CRect r;
            if (!wrapspan::Crossing(line, upper, lower, r))
                continue;
            // An edge that is flat or upright within the line may give a piece without area; one
            // unit is added before it is recorded and inserted.
            if (r.Height() == 0)
                ++r.bottom;
            if (r.Width() == 0)
                ++r.right;
            // Keeps the greatest bottom among the pieces that do not end exactly at the line's
            // bottom. Mode 6 uses it as the height from which text is free.
            if (r.bottom != B && r.bottom >= lowest)
                lowest = r.bottom;
            wrapspan::Insert(spans, r);
            last = r;
        }
    }
    const INT_PTR n = spans.GetSize();
    if (n == 0)
        return 0;
    const int top = last.top, bottom = last.bottom;
    // Both limits read the spans as they stand, so they must be evaluated before only() empties
    // the array. With L = 0 and d = 10, a first span starting at 8 gives 0, and one starting at 50
    // gives 40.
    auto leftLimit = [&] { return spans[0].left <= L + d ? L : std::max(spans[0].left - d, L); };
    auto rightLimit = [&] { return spans[n - 1].right >= R - d ? R : std::min(spans[n - 1].right + d, R); };
    auto only = [&](CRect r) {
        spans.RemoveAll();
        spans.Add(r);
    };
    switch (mode) {
    // Takes everything from the picture's left side to the end of the line, which leaves the text
    // on the left; mode 2 mirrors this.
    case 1: {
        const int X = leftLimit();
        if (X > R)
            return 0;
        only(CRect(X, top, R, bottom));
        return 3;
    }
    case 2: {
        const int Rb = rightLimit();
        if (Rb < L)
            return 0;
        only(CRect(L, top, Rb, bottom));
        return 3;
    }
    case 3:
    case 4: {
        const int X = leftLimit(), Rb = rightLimit();
        if (X > R || Rb < L)
            return 0;
        // Mode 3 leaves both sides free, mode 4 the wider one. With a line from 0 to 100 and
        // limits 60 and 80, the left side has 60 and the right 20, so 60 to 100 is taken. Equal
        // sides leave the right one free.
        if (mode == 3)
            only(CRect(X, top, Rb, bottom));
        else if (X - L > R - Rb)
            only(CRect(X, top, R, bottom));
        else
            only(CRect(L, top, Rb, bottom));
        return 3;
    }
    default:
        return WrapInsideOutline(line, lowest, spans);
    }
}

// Mode 6: the free stretch inside the outline, between its two sides.
int CTvxBmp::WrapInsideOutline(const CRect& line, int lowest, CArray<CRect, CRect&>& spans) const
{
    const int L = line.left, T = line.top, R = line.right, B = line.bottom, d = m_nWrapDistance;
    // A piece of the outline that reaches the bottom of the line leaves
    // text below the lowest obstacle only.
    auto bottomRule = [&](CRect r) {
        if (r.bottom == B)
            r.top = lowest != kNoLowest ? lowest : r.top + 500;
        return r;
    };
    auto whole = [&](const CRect& s) { return s.top <= T && s.bottom >= B; };
    // Two spans come from the outline's edges, never from the silhouette, which adds a single
    // span.
    if (spans.GetSize() == 2) {
        const CRect s0 = spans[0], s1 = spans[1];
        spans.RemoveAll();
        if (whole(s0) || whole(s1)) {
            // The free stretch lies between the two sides less the distance on each. Sides ending
            // at 40 and starting at 100 with d = 10 leave 50 to 90. If the second starts at 50
            // instead, a = 50 passes b = 40, nothing fits, and the whole line is returned with 3.
            const int a = s0.right + d, b = s1.left - d;
            if (std::min(a, b) >= R || std::max(a, b) <= L)
                return 0;
            CRect r = a > b ? line : CRect(std::max(a, L), T, std::min(b, R), B);
            spans.Add(r);
            return a > b ? 3 : 6;
        }
        // Neither side covers the full height of the line here. The first span is used unless it
        // ends left of the line, in which case the second is.
        const CRect& c = s0.right < L ? s1 : s0;
        CRect r = bottomRule(CRect(std::max(L, c.left), c.top, std::min(R, c.right), c.bottom));
        spans.Add(r);
        return 6;
    }
    const CRect s0 = spans[0];
    // A single span counts only if its right end falls strictly inside the line; otherwise the
    // array is emptied and 0 is returned.
    if (L < s0.right && s0.right < R) {
        spans[0] = bottomRule(CRect(std::max(L, s0.left), s0.top, std::min(R, s0.right), s0.bottom));
        return 6;
    }
    spans.RemoveAll();
    return 0;
}
