// The picture's effect list entry point, resampling and alpha masks.
#include "pictures/CDIB.h"

#include "pictures/SEffet.h"
#include "platform/imaging/LeadRegion.h"

#include <algorithm>
#include <cmath>
#include <memory>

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
    if (bApply)
        ApplyEffects();
}

void CDIB::Scale(double factor, BOOL bResample)
{
    if (!m_bmpOriginal.Flags.Allocated || !(factor > 0) || !std::isfinite(factor))
        return;
    const unsigned flags = bResample ? SIZE_RESAMPLE : SIZE_NORMAL;
    const int w = std::max(1, int(m_bmpOriginal.Width * factor));
    const int h = std::max(1, int(m_bmpOriginal.Height * factor));
    if (L_SizeBitmap(&m_bmpOriginal, w, h, flags) != SUCCESS)
        return;
    ApplyEffects();
}

namespace {

// The grey levels of a bitmap as shown, whatever its depth or palette.
QImage GreyLevels(const struct_LEAD_Bitmap* pBitmap, int width, int height)
{
    QImage shown = L_BitmapToImage(pBitmap);
    if (shown.width() != width || shown.height() != height)
        shown = shown.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return shown.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

int CDIB::CreateAlphaBitmap(struct_LEAD_Bitmap* pAlpha, int width, int height)
{
    COLORREF greys[256];
    for (int i = 0; i < 256; ++i)
        greys[i] = RGB(i, i, i);
    return L_CreateBitmap(pAlpha, width, height, 8, ORDER_BGR, greys, 256);
}

void CDIB::SetAlphaMask(const struct_LEAD_Bitmap* pAlpha, BOOL bKeepLower)
{
    if (!m_bmpResult.Flags.Allocated || !pAlpha || !pAlpha->Flags.Allocated)
        return;
    const int w = m_bmpResult.Width, h = m_bmpResult.Height;
    QImage levels = GreyLevels(pAlpha, w, h);
    if (levels.isNull())
        return;
    if (bKeepLower && m_bmpResult.BitsPerPixel == 32) {
        struct_LEAD_Bitmap old;
        if (L_GetBitmapAlpha(&m_bmpResult, &old) == SUCCESS) {
            const QImage oldLevels = GreyLevels(&old, w, h);
            for (int y = 0; y < h && !oldLevels.isNull(); ++y) {
                uchar* a = levels.scanLine(y);
                const uchar* o = oldLevels.constScanLine(y);
                for (int x = 0; x < w; ++x)
                    a[x] = std::min(a[x], o[x]);
            }
        }
        L_FreeBitmap(&old);
    }
    struct_LEAD_Bitmap alpha;
    if (L_BitmapFromImage(&alpha, levels) != SUCCESS)
        return;
    m_bmpResult.Flags.Transparency = false;
    L_SetBitmapAlpha(&m_bmpResult, &alpha);
    L_FreeBitmap(&alpha);
    UpdateDisplayBitmap(0);
}

void CDIB::SetFadeTransparency(int value, int kind, int keep)
{
    if (!m_bmpResult.Flags.Allocated)
        return;
    const int w = m_bmpResult.Width, h = m_bmpResult.Height;
    struct_LEAD_Bitmap alpha;
    if (CreateAlphaBitmap(&alpha, w, h) != SUCCESS)
        return;
    BOOL keepLower = keep;
    if (m_bmpResult.Flags.Transparency) {
        // The key colour becomes alpha first.
        struct_LEAD_Bitmap key;
        if (L_CreateColorKeyMask(&m_bmpResult, m_bmpResult.Transparency, &key) == SUCCESS) {
            for (int y = 0; y < h; ++y) {
                uchar* a = alpha.image.scanLine(y);
                for (int x = 0; x < w; ++x)
                    a[x] = (L_GetPixelColor(&key, y, x) & 0xFFFFFF) == 0xFFFFFF ? 0 : 255;
            }
            m_bmpResult.Flags.Transparency = false;
            L_SetBitmapAlpha(&m_bmpResult, &alpha);
            keepLower = TRUE;
        }
        L_FreeBitmap(&key);
    }
    value = std::clamp(value, 0, 255);
    const double band = double(value) * std::min(w, h) / 200.0;
    for (int y = 0; y < h; ++y) {
        uchar* a = alpha.image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            double level = 255.0;
            if (kind == 2) {
                level = 255 - value;
            } else if (band >= 1.0) {
                double distance;
                if (kind == 1) {
                    // Distance to the inscribed ellipse, along its radius.
                    const double rx = w / 2.0, ry = h / 2.0;
                    const double u = (x + 0.5 - rx) / rx, v = (y + 0.5 - ry) / ry;
                    distance = (1.0 - std::sqrt(u * u + v * v)) * std::min(rx, ry);
                } else {
                    distance = std::min({x + 0.5, w - x - 0.5, y + 0.5, h - y - 0.5});
                }
                level = std::clamp(distance / band, 0.0, 1.0) * 255.0;
            }
            a[x] = uchar(level + 0.5);
        }
    }
    SetAlphaMask(&alpha, keepLower);
    L_FreeBitmap(&alpha);
}
