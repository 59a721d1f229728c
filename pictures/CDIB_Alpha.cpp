// The picture's effect list entry point, resampling and alpha masks.
#include "pictures/CDIB.h"

#include "pictures/PictureQuality.h"
#include "pictures/SEffet.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadRegion.h"

#include <algorithm>
#include <cmath>
#include <memory>

// A colorize effect overwrites the first one already in the list, so it keeps its place in the
// order; other types are appended and may occur several times. With bApply false this method
// changes the list alone, so a caller can queue several effects before one rebuild.
void CDIB::AddEffect(const SEffet& effect, BOOL bApply)
{
    auto it = effect.m_nType == SEffet::kColorize
                  ? std::find_if(m_effects.begin(), m_effects.end(),
                                 [](const SEffet* p) { return p->m_nType == SEffet::kColorize; })
                  : m_effects.end();
    if (it != m_effects.end())
        **it = effect;
    else
        m_effects.push_back(new SEffet(effect));
    if (!bApply)
        return;
    ApplyEffects();
    // The display is built again from the full-colour result, unless
    // pictures are only outlined.
    if (PictureDisplayQuality() != kQualityOutline)
        UpdateDisplayBitmap(1);
}

void CDIB::Scale(double factor, BOOL bResample)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors.
    if (!m_bmpOriginal.Flags.Allocated || !(factor > 0) || !std::isfinite(factor))
        return;
    const unsigned flags = bResample ? SIZE_RESAMPLE : SIZE_NORMAL;
    // Truncated, then held to one pixel: a width of 3 at factor 0.25 gives 0.75, then 0, then 1.
    const int w = std::max(1, int(m_bmpOriginal.Width * factor));
    const int h = std::max(1, int(m_bmpOriginal.Height * factor));
    if (L_SizeBitmap(&m_bmpOriginal, w, h, flags) != SUCCESS)
        return;
    // The original itself was resized, so the effects must run again, and successive calls
    // compound: 0.5 twice leaves a quarter of the width.
    ApplyEffects();
}

namespace {

// The grey levels of a bitmap as shown, whatever its depth or palette.
QImage GreyLevels(const struct_LEAD_Bitmap* pBitmap, int width, int height)
{
    QImage shown = L_BitmapToImage(pBitmap);
    // The aspect ratio is ignored because the levels must match the picture pixel for pixel. A
    // null image stays null, which SetResultAlpha takes as nothing to do.
    if (shown.width() != width || shown.height() != height)
        shown = shown.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return shown.convertToFormat(QImage::Format_Grayscale8);
}

// Each level of into becomes the lower of it and the one in kept.
void KeepLower(QImage& into, const QImage& kept)
{
    const int w = std::min(into.width(), kept.width()), h = std::min(into.height(), kept.height());
    for (int y = 0; y < h; ++y) {
        uchar* a = into.scanLine(y);
        const uchar* o = kept.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[x] = std::min(a[x], o[x]);
    }
}

} // namespace

// Returns the transparency in force as grey levels, for KeepLower to merge into a new mask. A
// colour key is turned into levels even when bKeep is false; a null image means there is nothing
// to merge.
QImage CDIB::StartingAlpha(BOOL bKeep)
{
    const int w = m_bmpResult.Width, h = m_bmpResult.Height;
    if (m_nTransparency == kColorKey) {
        const COLORREF key = m_bmpResult.Flags.Transparency ? m_bmpResult.Transparency : m_bmpOriginal.Transparency;
        QImage levels(w, h, QImage::Format_Grayscale8);
        if (levels.isNull())
            return {};
        const QImage shown = L_BitmapToImage(&m_bmpResult);
        // COLORREF keeps red in its low byte and QRgb keeps blue there, so the key is rebuilt.
        // Masking both sides keeps the alpha byte out of the comparison.
        const QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
        for (int y = 0; y < h; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            uchar* a = levels.scanLine(y);
            for (int x = 0; x < w; ++x)
                a[x] = (in[x] & 0xFFFFFF) == k ? 0 : 255;
        }
        // The returned levels now carry the key's transparency, so the key is switched off in both
        // bitmaps.
        m_bmpResult.Flags.Transparency = false;
        m_bmpOriginal.Flags.Transparency = false;
        return levels;
    }
    if (!bKeep)
        return {};
    struct_LEAD_Bitmap alpha;
    if (L_GetBitmapAlpha(&m_bmpResult, &alpha) != SUCCESS)
        return {};
    QImage levels = GreyLevels(&alpha, w, h);
    L_FreeBitmap(&alpha);
    return levels;
}

// Takes levels by value because KeepLower writes into it. A null kept leaves the new levels as
// they are; otherwise a pixel at 200 that was at 120 ends at 120.
void CDIB::SetResultAlpha(QImage levels, const QImage& kept)
{
    if (levels.isNull())
        return;
    if (!kept.isNull())
        KeepLower(levels, kept);
    struct_LEAD_Bitmap alpha;
    if (L_BitmapFromImage(&alpha, levels) != SUCCESS)
        return;
    m_bmpResult.Flags.Transparency = false;
    if (m_bmpResult.BitsPerPixel != 24)
        L_ColorResBitmap(&m_bmpResult, &m_bmpResult, 24, CRF_BYTEORDERBGR);
    L_SetBitmapAlpha(&m_bmpResult, &alpha);
    L_FreeBitmap(&alpha);
    m_nTransparency = kAlphaMask;
    UpdateDisplayBitmap(0);
}

// Acts on an alpha mask alone: a colour key survives this call, which is why StartingAlpha handles
// one separately.
void CDIB::RemoveAlpha()
{
    if (m_nTransparency != kAlphaMask)
        return;
    ApplyEffects();
    m_bmpResult.Flags.Transparency = false;
    // Freed after ApplyEffects, so whatever that call left in these masks goes too. CurlPage
    // allocates m_bmpMask again when it needs it.
    L_FreeBitmap(&m_bmpMask);
    L_FreeBitmap(&m_bmpOwnAlpha);
    // The alpha takes 8 bits of a pixel, so 32 becomes 24 and 16 becomes 8.
    for (struct_LEAD_Bitmap* b : {&m_bmpResult, &m_bmpOriginal})
        if (b->Flags.Allocated && (b->BitsPerPixel == 16 || b->BitsPerPixel == 32))
            L_ColorResBitmap(b, b, b->BitsPerPixel - 8, CRF_BYTEORDERBGR);
    m_nTransparency = kOpaque;
    UpdateDisplayBitmap(0);
}

void CDIB::SetAlphaMask(const struct_LEAD_Bitmap* pAlpha, BOOL bKeepLower)
{
    if (!pAlpha || !pAlpha->Flags.Allocated) {
        RemoveAlpha();
        return;
    }
    if (!m_bmpResult.Flags.Allocated)
        return;
    // Read before RemoveAlpha, which would discard the old mask that is to be merged.
    const QImage old = bKeepLower ? StartingAlpha(TRUE) : QImage();
    RemoveAlpha();
    SetResultAlpha(GreyLevels(pAlpha, m_bmpResult.Width, m_bmpResult.Height), old);
}

void CDIB::SetShapeTransparency(int amount, int shape, BOOL bKeep)
{
    // Comes before the test on amount, so an amount of 0 without bKeep simply removes an existing
    // mask.
    if (!bKeep)
        RemoveAlpha();
    if (amount == 0 || !m_bmpResult.Flags.Allocated)
        return;
    const int w = m_bmpResult.Width, h = m_bmpResult.Height;
    // For the rectangle and the ellipse, amount is a percentage of half the shorter side: 50 on a
    // 200 by 100 picture gives 25 rings, one pixel apart.
    if (shape == 0 || shape == 1)
        amount = int(std::trunc(std::min(w, h) * double(amount) / 200.0));
    const QImage old = StartingAlpha(bKeep);
    // Black (transparent) with the shape's rings drawn in rising greys
    // towards a white inside, on an 8-bit grey bitmap whose levels are the
    // alpha.
    struct_LEAD_Bitmap mask;
    if (L_CreateBitmap(&mask, w, h, 8) != SUCCESS)
        return;
    if (shape == 0 || shape == 1) {
        if (CDC* pDC = L_CreateLeadDC(&mask)) {
            // Each ring is drawn filled white inside. The rings overlap
            // (five pixels wide, one apart), so that every ring's white
            // inside is covered by the rings after it but the last: only
            // the last is drawn filled, which leaves the same pixels at a
            // fraction of the cost.
            CBrush white(RGB(255, 255, 255));
            CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
            for (int i = 0; i < amount; ++i) {
                // With 25 rings the first has level 0 and the last 24 * 255 / 25, rounded to 245;
                // the white brush fills the rest with 255.
                const int g = int(std::trunc(i * 255.0 / amount + 0.5));
                CPen pen(PS_SOLID, 5, RGB(g, g, g));
                CPen* pOldPen = pDC->SelectObject(&pen);
                if (i == amount - 1)
                    pDC->SelectObject(&white);
                if (shape == 0)
                    pDC->Rectangle(i, i, w - i, h - i);
                else
                    pDC->Ellipse(i, i, w - i, h - i);
                // The pen is destroyed at the end of this pass, so it must leave the device
                // context first.
                pDC->SelectObject(pOldPen);
            }
            if (pOldBrush)
                pDC->SelectObject(pOldBrush->GetSafeHandle());
            L_DeleteLeadDC(pDC);
        }
    } else if (shape == 2) {
        // One level for the whole picture: an amount of 55 gives 200, and 255 gives 0, fully
        // transparent.
        const int g = (255 - amount) & 0xFF;
        L_FillBitmap(&mask, RGB(g, g, g));
    }
    const QImage levels = mask.image.convertToFormat(QImage::Format_Grayscale8);
    L_FreeBitmap(&mask);
    SetResultAlpha(levels, old);
}
