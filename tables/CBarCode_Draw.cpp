// Painting a barcode: the modules at their exact place along the rectangle,
// on a bitmap each edge rounded to the pixel on its own, so the symbol keeps
// its frame's size at every resolution; turned by the rotation, with the
// digits or the text under them. On a bitmap too coarse for a pixel a module,
// a hatched box over the bars, the digits or the text still under it.
#include "tables/CBarCode.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <QBrush>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The published EAN digit patterns, bit 6 the first module: number set A
// (odd parity), B (even parity) and C (right half).
constexpr BYTE kEanSetA[10] = {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};
constexpr BYTE kEanSetB[10] = {0x27, 0x33, 0x1B, 0x21, 0x1D, 0x39, 0x05, 0x11, 0x09, 0x17};
constexpr BYTE kEanSetC[10] = {0x72, 0x66, 0x6C, 0x42, 0x5C, 0x4E, 0x50, 0x44, 0x48, 0x74};
// EAN-13: the parities of the six left-hand digits by the first digit, bit 5
// the first of them; 1 is set B.
constexpr BYTE kParity[10] = {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};

// The bars laid out along the sequence from a start point, a step a module.
// On paper (PDF, printer, metafile) every edge stays where the modules put
// it; on a bitmap each edge is rounded to its pixel on its own, never the
// step: a whole number of pixels a module would shrink the symbol by up to a
// module a module, while edge rounding keeps every bar of n modules n
// modules wide within a pixel.
struct BarFrame {
    CDC* pDC;
    bool snapped;
    double startX, startY, stepX, stepY;
    CPoint across;  // one pixel along the bar direction
    double full;    // L, the full bar length in pixels
    double text;    // pixels kept under the data bars for the digits
    QPainterPath bars;

    double Snap(double v) const { return snapped ? std::round(v) : v; }
    QPointF Exact(double module, double along) const
    {
        return QPointF(Snap(startX + module * stepX) + Snap(along) * across.x,
                       Snap(startY + module * stepY) + Snap(along) * across.y);
    }
    CPoint At(double module, double along = 0) const
    {
        const QPointF p = Exact(module, along);
        return CPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    // One bar over modules [first, end), one rectangle whatever its width.
    void Bar(int first, int end, double length)
    {
        bars.addRect(QRectF(Exact(first, 0), Exact(end, length)).normalized());
    }
    // A digit in the 7-module slot beginning at the module, below its bars.
    void Digit(int module, int value) const
    {
        const CPoint p = At(module + 1, full - text);
        pDC->TextOut(p.x, p.y, CString(char('0' + value)));
    }
    void Pattern(int module, BYTE bits, double length)
    {
        for (int i = 0; i < 7;) {
            int end = i;
            while (end < 7 && (bits & (0x40 >> end)))
                ++end;
            if (end > i)
                Bar(module + i, module + end, length);
            i = std::max(end, i + 1);
        }
    }
};

bool AllZero(const std::vector<BYTE>& digits)
{
    return std::all_of(digits.begin(), digits.end(), [](BYTE d) { return d == 0; });
}

} // namespace

void CBarCode::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT, UINT, COLORREF,
                    INT_PTR)
{
    if (!pDC)
        return;
    const bool ean = m_nType == kEan13 || m_nType == kEan8;
    // A damaged EAN value (never one this object makes) draws as zeros.
    std::vector<BYTE> digits = m_elements;
    if (ean) {
        digits.resize(size_t(m_nType == kEan13 ? 13 : 8), 0);
        for (BYTE& d : digits)
            d = d > 9 ? 0 : d;
    }
    const int symbols = m_nSymbols >= 3 && !m_elements.empty() ? m_nSymbols : m_strReadable.GetLength() + 3;
    const int n = m_nType == kEan13 ? 102 : m_nType == kEan8 ? 67 : 11 * symbols + 2;
    const bool upright = m_nRotation % 2 == 0;
    const int length = std::abs(upright ? m_rect.right - m_rect.left : m_rect.bottom - m_rect.top);
    // Device pixels a module, unrounded (a thousand units are zoom pixels).
    const double m = double(length) / 1000 * zoom / n;
    const int dx = x - xOrigin, dy = y - yOrigin;
    CRect r;
    DocToDeviceRect(r, m_rect.left + dx, m_rect.top + dy, m_rect.right + dx, m_rect.bottom + dy, zoom);
    r.NormalizeRect();
    // Paper takes the edges where they fall; a bitmap has its pixels, and
    // under one a module it can only show a box over the bars, the digits
    // or the text under it all the same.
    const bool raster = pDC->IsRasterDevice();
    const bool box = raster && m < 1;
    if (!(m > 0)) {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CBrush hatch(upright ? HS_VERTICAL : HS_HORIZONTAL, RGB(0, 0, 0));
        CPen* pOldPen = pDC->SelectObject(&pen);
        CBrush* pOldBrush = pDC->SelectObject(&hatch);
        pDC->Rectangle(&r);
        pDC->SelectObject(pOldBrush);
        pDC->SelectObject(pOldPen);
        return;
    }
    // The rectangle in device pixels, unrounded on paper.
    double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    if (!raster) {
        const double k = zoom / 1000;
        left = (m_rect.left + dx) * k, right = (m_rect.right + dx) * k;
        top = (m_rect.top + dy) * k, bottom = (m_rect.bottom + dy) * k;
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CFont font;
    // Eleven modules unrounded: the digits keep their size in points at
    // every resolution (and never fall to 0, the font's own size).
    const int textHeight = std::max(1, int(std::lround(11 * m)));
    font.CreateFont(textHeight, 0, 900 * m_nRotation, 900 * m_nRotation, 400, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_TT_PRECIS, CLIP_CHARACTER_PRECIS, PROOF_QUALITY, FF_MODERN | DEFAULT_PITCH, "Arial");
    CPen* pOldPen = pDC->SelectObject(&pen);
    CFont* pOldFont = pDC->SelectObject(&font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);

    BarFrame f{pDC, raster, 0, 0, 0, 0, {}, 0, raster ? std::round(12 * m) : 12 * m, {}};
    const double slack = ((upright ? right - left : bottom - top) - m * n) / 2;
    switch (m_nRotation) {
    case 1:
        f.startX = left, f.startY = bottom - slack, f.stepY = -m, f.across = CPoint(1, 0);
        f.full = right - left;
        break;
    case 2:
        f.startX = right - slack, f.startY = bottom, f.stepX = -m, f.across = CPoint(0, -1);
        f.full = bottom - top;
        break;
    case 3:
        f.startX = right, f.startY = top + slack, f.stepY = m, f.across = CPoint(-1, 0);
        f.full = right - left;
        break;
    default:
        f.startX = left + slack, f.startY = top, f.stepX = m, f.across = CPoint(0, 1);
        f.full = bottom - top;
        break;
    }
    const double data = f.full - f.text, guard = f.full - (raster ? std::round(6 * m) : 6 * m);
    const bool shown = m_bShowNumber != 0;

    if (ean) {
        const COLORREF oldColor = pDC->SetTextColor(AllZero(digits) ? RGB(255, 0, 0) : RGB(0, 0, 0));
        if (m_nType == kEan13) {
            if (shown)
                f.Digit(0, digits[0]);
            for (int g : {7, 9, 53, 55, 99, 101})
                f.Bar(g, g + 1, guard);
            const BYTE parity = kParity[digits[0]];
            for (int i = 1; i <= 6; ++i) {
                const int slot = 10 + 7 * (i - 1);
                if (shown)
                    f.Digit(slot, digits[size_t(i)]);
                const bool even = parity & (0x20 >> (i - 1));
                f.Pattern(slot, even ? kEanSetB[digits[size_t(i)]] : kEanSetA[digits[size_t(i)]], data);
            }
            for (int i = 7; i <= 12; ++i) {
                const int slot = 57 + 7 * (i - 7);
                if (shown)
                    f.Digit(slot, digits[size_t(i)]);
                f.Pattern(slot, kEanSetC[digits[size_t(i)]], data);
            }
        } else {
            for (int g : {0, 2, 32, 34, 64, 66})
                f.Bar(g, g + 1, guard);
            for (int i = 0; i < 8; ++i) {
                const int slot = i < 4 ? 3 + 7 * i : 36 + 7 * (i - 4);
                if (shown)
                    f.Digit(slot, digits[size_t(i)]);
                f.Pattern(slot, i < 4 ? kEanSetA[digits[size_t(i)]] : kEanSetC[digits[size_t(i)]], data);
            }
        }
        pDC->SetTextColor(oldColor);
    } else {
        const double bar = shown ? data : f.full;
        const bool encoded = m_nSymbols >= 3 && !m_elements.empty();
        if (encoded) {
            int module = 0;
            for (int s = 0; s < m_nSymbols; ++s) {
                const char* widths = Code128Widths(m_elements[size_t(s)]);
                for (int k = 0; widths[k]; ++k) {
                    const int w = widths[k] - '0';
                    if (k % 2 == 0)
                        f.Bar(module, module + w, bar);
                    module += w;
                }
            }
        } else {
            // Not encodable: a cross over the bar area.
            pDC->MoveTo(f.At(n));
            pDC->LineTo(f.At(1, bar));
            pDC->MoveTo(f.At(0));
            pDC->LineTo(f.At(n + 1, bar));
        }
        if (shown) {
            const COLORREF oldColor = pDC->SetTextColor(encoded ? RGB(0, 0, 0) : RGB(255, 0, 0));
            const UINT oldAlign = pDC->SetTextAlign(TA_TOP | TA_CENTER);
            // Centred on the bar area, a module on.
            const CPoint p = f.At(n / 2.0 + 1, bar);
            pDC->TextOut(p.x, p.y, m_strReadable);
            pDC->SetTextAlign(oldAlign);
            pDC->SetTextColor(oldColor);
        }
    }
    if (!box) {
        pDC->FillAlpha(f.bars, QBrush(Qt::black));
    } else if (!f.bars.isEmpty()) {
        // Above the digits: EAN guard bars reach into them.
        const double barLength = shown || ean ? data : f.full;
        const QRectF bars = QRectF(f.Exact(0, 0), f.Exact(n, barLength)).normalized();
        const QRect area = (f.bars.boundingRect() & bars).toRect();
        CBrush hatch(upright ? HS_VERTICAL : HS_HORIZONTAL, RGB(0, 0, 0));
        CBrush* pOldBrush = pDC->SelectObject(&hatch);
        pDC->Rectangle(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
        pDC->SelectObject(pOldBrush);
    }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(pOldFont);
    pDC->SelectObject(pOldPen);
}
