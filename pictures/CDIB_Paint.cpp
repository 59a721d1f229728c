// Painting a picture on screens, printers, PDF files and memory images.
// Screens paint from a device image: the part of the display bitmap (and
// mask) scaled to the destination, kept while the view repaints the same
// place at the same size.
#include "pictures/CDIB.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "pictures/PictureQuality.h"
#include "pictures/SEffet.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadRegion.h"

#include <cmath>

namespace {

int g_rescaleCount = 0;

// The kit's darkening of the picture outside a selection (-1000 to 1000).
constexpr int kSelectionDarkening = -200;

QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// Paints pSource scaled to the destination, limited to area (relative to
// the destination's origin), into a new 24-bit bitmap of the area's size.
BOOL ScaleInto(const struct_LEAD_Bitmap* pSource, const QSize& destination, const QRect& area, int stretch,
               struct_LEAD_Bitmap* pOut)
{
    if (L_CreateBitmap(pOut, area.width(), area.height(), 24) != SUCCESS)
        return FALSE;
    struct_LEAD_Bitmap plain = *pSource; // the key colour too is copied
    plain.Flags.Transparency = false;
    CDC* pDC = L_CreateLeadDC(pOut);
    if (!pDC)
        return FALSE;
    const RECT dst{-area.left(), -area.top(), destination.width() - area.left(), destination.height() - area.top()};
    const int result = L_PaintDC(pDC, &plain, nullptr, nullptr, &dst, nullptr, SRCCOPY, stretch);
    L_DeleteLeadDC(pDC);
    return result == SUCCESS ? TRUE : FALSE;
}

} // namespace

int CDIB::GetRescaleCount() { return g_rescaleCount; }

void CDIB::FreeDeviceCache()
{
    L_FreeBitmap(&m_cache.image);
    L_FreeBitmap(&m_cache.mask);
    m_cache.generation = 0;
    m_cache.destination = QSize();
    m_cache.area = QRect();
}

BOOL CDIB::BuildDeviceCache(const QSize& destination, const QRect& area, bool grey)
{
    FreeDeviceCache();
    ++g_rescaleCount;
    struct_LEAD_Bitmap source = m_bmpDisplay;
    if (grey && (L_CopyBitmap(&source, &m_bmpDisplay) != SUCCESS || L_GrayScaleBitmap(&source) != SUCCESS))
        return FALSE;
    // Pictures are scaled smoothly, except a colour key, which must keep
    // its exact colour.
    const bool keyed = m_nTransparency == kColorKey && m_bmpDisplay.Flags.Transparency;
    const int stretch = keyed ? PAINT_NEAREST : PAINT_SMOOTH;
    BOOL ok = ScaleInto(&source, destination, area, stretch, &m_cache.image);
    if (grey)
        L_FreeBitmap(&source);
    if (ok && m_bmpMask.Flags.Allocated)
        ok = ScaleInto(&m_bmpMask, destination, area, stretch, &m_cache.mask);
    if (!ok) {
        FreeDeviceCache();
        return FALSE;
    }
    m_cache.image.Flags.Transparency = keyed;
    m_cache.image.Transparency = m_bmpDisplay.Transparency;
    m_cache.generation = m_nDisplayGeneration;
    m_cache.destination = destination;
    m_cache.area = area;
    m_cache.grey = grey;
    return TRUE;
}

void CDIB::Paint(CDC* pDC, const RECT* destination, const RECT* clip, int flags)
{
    if (!pDC || !destination || !m_bmpDisplay.Flags.Allocated)
        return;
    CRect dest(*destination);
    dest.NormalizeRect();
    CRect visible;
    if (dest.IsRectEmpty() || !visible.IntersectRect(dest, clip ? *clip : *destination))
        return;
    const int quality = PictureDisplayQuality();
    if (pDC->IsPrinting() || !pDC->IsRasterDevice()) {
        const bool deep = m_bmpOriginal.BitsPerPixel > 8;
        if (quality == kQualityOutline || (quality == kQualityMedium && deep))
            UpdateDisplayBitmap(1);
        if (m_bmpMask.Flags.Allocated)
            L_PaintDCMask(pDC, &m_bmpDisplay, &m_bmpMask, nullptr, nullptr, &dest, &visible);
        else
            L_PaintDC(pDC, &m_bmpDisplay, nullptr, nullptr, &dest, &visible, SRCCOPY);
        if (quality == kQualityMedium && deep)
            UpdateDisplayBitmap(0);
        return; // no selection overlay on paper
    }
    // Keep the display in step with the quality.
    if ((quality == kQualityHigh && m_bmpDisplay.BitsPerPixel <= 8 && m_bmpOriginal.BitsPerPixel != m_bmpDisplay.BitsPerPixel) ||
        (quality == kQualityMedium && m_bmpDisplay.BitsPerPixel > 8 && m_bmpOriginal.BitsPerPixel > 8))
        UpdateDisplayBitmap(0);

    // The paint area: the visible part, a picture pixel wider each side.
    const int kx = std::max(1, DivideRound(dest.Width(), m_bmpDisplay.Width));
    const int ky = std::max(1, DivideRound(dest.Height(), m_bmpDisplay.Height));
    const QRect destQ = ToQRect(dest);
    QRect area = ToQRect(visible).adjusted(-kx, -ky, kx, ky) & destQ;
    // Nothing beyond the device is ever scaled.
    RECT box{};
    if (pDC->GetClipBox(&box) != ERROR && box.right > box.left)
        area &= ToQRect(box);
    if (area.isEmpty())
        return;
    const QRect relative = area.translated(-destQ.topLeft());
    const bool grey = (flags & kPaintGrey) != 0;
    const bool cached = m_cache.image.Flags.Allocated && m_cache.generation == m_nDisplayGeneration &&
                        m_cache.destination == destQ.size() && m_cache.grey == grey &&
                        m_cache.area.contains(relative) && m_cache.mask.Flags.Allocated == m_bmpMask.Flags.Allocated;
    if (!cached && !BuildDeviceCache(destQ.size(), relative, grey))
        return;
    const RECT at = ToRect(m_cache.area.translated(destQ.topLeft()));
    if (m_cache.mask.Flags.Allocated)
        CompositeOverScreen(pDC, &at, &visible);
    else
        L_PaintDC(pDC, &m_cache.image, nullptr, nullptr, &at, &visible, SRCCOPY);

    // The part outside a selection is shown darkened.
    if (!m_rcSelection.IsRectEmpty()) {
        struct_LEAD_Bitmap dark, outside;
        const COLORREF palette[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
        if (L_CopyBitmap(&dark, &m_cache.image) == SUCCESS &&
            L_ChangeBitmapIntensity(&dark, kSelectionDarkening) == SUCCESS &&
            L_CreateBitmap(&outside, dark.Width, dark.Height, 1, ORDER_BGR, palette, 2) == SUCCESS) {
            dark.Flags.Transparency = false;
            L_FillBitmap(&outside, RGB(255, 255, 255));
            const double sx = double(dest.Width()) / m_bmpDisplay.Width, sy = double(dest.Height()) / m_bmpDisplay.Height;
            const auto x = [&](int v) { return int(std::lround(v * sx)) - m_cache.area.left(); };
            const auto y = [&](int v) { return int(std::lround(v * sy)) - m_cache.area.top(); };
            const POINT corners[4] = {{x(m_rcSelection.left), y(m_rcSelection.top)},
                                      {x(m_rcSelection.right), y(m_rcSelection.top)},
                                      {x(m_rcSelection.right), y(m_rcSelection.bottom)},
                                      {x(m_rcSelection.left), y(m_rcSelection.bottom)}};
            L_FillBitmapOutsidePolygon(&outside, corners, 4, RGB(0, 0, 0));
            L_PaintDCMask(pDC, &dark, &outside, nullptr, nullptr, &at, &visible);
        }
        L_FreeBitmap(&dark);
        L_FreeBitmap(&outside);
    }
}

// The device image blended through its mask over what the device shows:
// the same pixels on screens, printers and PDF files, nothing read back.
void CDIB::CompositeOverScreen(CDC* pDC, const RECT* area, const RECT* visible)
{
    L_PaintDCMask(pDC, &m_cache.image, &m_cache.mask, nullptr, nullptr, area, visible);
}

void CDIB::PaintAlpha(CDC* pDC, const struct_LEAD_Bitmap* pBackground, const RECT* destination)
{
    if (!pDC || !destination || !m_bmpDisplay.Flags.Allocated)
        return;
    const bool deep = m_bmpOriginal.BitsPerPixel > 8;
    if (PictureDisplayQuality() == kQualityMedium && deep)
        UpdateDisplayBitmap(1);
    struct_LEAD_Bitmap composite;
    int result = ERROR_NO_BITMAP;
    if (pBackground && pBackground->Flags.Allocated)
        result = L_CopyBitmap(&composite, pBackground);
    if (result != SUCCESS) {
        // Over white, at the display's own size.
        result = L_CreateBitmap(&composite, m_bmpDisplay.Width, m_bmpDisplay.Height, 24);
        if (result == SUCCESS)
            L_FillBitmap(&composite, RGB(255, 255, 255));
    }
    if (result == SUCCESS) {
        if (CDC* pMemDC = L_CreateLeadDC(&composite)) {
            const RECT all{0, 0, composite.Width, composite.Height};
            if (m_bmpMask.Flags.Allocated)
                L_PaintDCMask(pMemDC, &m_bmpDisplay, &m_bmpMask, nullptr, nullptr, &all, nullptr);
            else
                L_PaintDC(pMemDC, &m_bmpDisplay, nullptr, nullptr, &all, nullptr, SRCCOPY);
            L_DeleteLeadDC(pMemDC);
            composite.Flags.Transparency = false;
            L_PaintDC(pDC, &composite, nullptr, nullptr, destination, nullptr, SRCCOPY);
        }
    }
    L_FreeBitmap(&composite);
    if (PictureDisplayQuality() == kQualityMedium && deep)
        UpdateDisplayBitmap(0);
}
