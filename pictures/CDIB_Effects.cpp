// The effect list and the engine that rebuilds the effect result from the
// original through it. Records come from documents: every field a kind
// reads is held to its effect page's range first (negative values read as
// unsigned, so they end at the top), so that no record divides by zero,
// allocates beyond a multiple of the picture or runs long.
#include "pictures/CDIB.h"

#include "pictures/PictureQuality.h"
#include "pictures/SEffet.h"
#include "platform/afx/CException.h"
#include "platform/imaging/LeadRegion.h"
#include "platform/imaging/effects/LeadEffects.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kLastKind = 43;

// A field held to [lo, hi] as an unsigned value.
int Held(DWORD value, DWORD lo, DWORD hi) { return int(std::clamp(value, lo, hi)); }
// Directions in hundredths of a degree.
int Direction(DWORD value) { return Held(value, 0, 35999); }

// The record and the picture's size, nothing else: the same record on the
// same picture draws the same random numbers.
std::uint32_t SeedOf(const SEffet& e, const struct_LEAD_Bitmap& picture)
{
    std::uint32_t seed = 2166136261u;
    for (DWORD v : {DWORD(e.m_nType), e.m_nParam1, e.m_nParam2, e.m_nParam3, e.m_nParam4, e.m_nParam5, e.m_nParam6,
                    e.m_nParam7, e.m_nParam8, DWORD(picture.Width), DWORD(picture.Height)})
        seed = (seed ^ v) * 16777619u;
    return seed;
}

// The contour styles' first control: the range each style gives it.
constexpr DWORD kContourRange[4][2] = {{1, 100}, {5, 20}, {2, 35}, {1, 50}};

void RunContours(const SEffet& e, struct_LEAD_Bitmap* result)
{
    if (e.m_nParam1 < 4) {
        const int style = int(e.m_nParam1);
        const int value = Held(e.m_nParam3, kContourRange[style][0], kContourRange[style][1]);
        switch (style) {
        case 0: L_EdgeDetectBitmap(result, value, 0, 0); break;
        case 1: L_WeightedFilterBitmap(result, value, 0x103); break;
        case 2: L_NeonBitmap(result, 2, value, 0); break;
        default: L_EdgeLinesBitmap(result, 1, value, kWhite, 0); break;
        }
    }
    L_InvertBitmap(result);
    if (e.m_nParam2 != 0)
        L_GrayScaleBitmap(result);
}

} // namespace

// What one run of the engine carries from record to record.
struct CDIB::EffectRun {
    int mode = CDIB::kOpaque;
    struct_LEAD_Bitmap alpha;           // mode 2: the alpha kept to be put back
    struct_LEAD_Bitmap* mask = nullptr; // set pixels are transparent
};

void CDIB::RemoveEffect(int index)
{
    if (m_effects.empty())
        return;
    if (index == -2) {
        FreeEffects();
        return;
    }
    if (index == -1)
        index = int(m_effects.size()) - 1;
    if (index < 0 || index >= int(m_effects.size()))
        AfxThrowInvalidArgException();
    delete m_effects[size_t(index)];
    m_effects.erase(m_effects.begin() + index);
}

void CDIB::GetEffects(std::vector<SEffet>& out) const
{
    out.clear();
    out.reserve(m_effects.size());
    for (const SEffet* p : m_effects)
        out.push_back(*p);
}

void CDIB::SetCombinePicture(struct_LEAD_Bitmap picture)
{
    auto it = std::find_if(m_effects.rbegin(), m_effects.rend(),
                           [](const SEffet* p) { return p->m_nType == SEffet::kCombine; });
    if (it == m_effects.rend() || !picture.Flags.Allocated)
        return;
    SEffet* pEffect = *it;
    if (!pEffect->m_pBitmap)
        pEffect->m_pBitmap = new struct_LEAD_Bitmap;
    if (L_CopyBitmap(pEffect->m_pBitmap, &picture) != SUCCESS) {
        delete pEffect->m_pBitmap;
        pEffect->m_pBitmap = nullptr;
    }
    if (PictureDisplayQuality() != kQualityOutline)
        UpdateDisplayBitmap(1);
}

void CDIB::ApplyEffects()
{
    if (m_bmpOriginal.Flags.Allocated && m_bmpOriginal.ViewPerspective == BOTTOM_LEFT) {
        L_FlipBitmap(&m_bmpOriginal);
        m_bmpOriginal.ViewPerspective = TOP_LEFT;
    }
    EffectRun run;
    run.mode = m_nTransparency;
    COLORREF key = kWhite;
    if (run.mode == kAlphaMask) {
        const bool resultAlpha = m_bmpResult.Flags.Allocated &&
                                 (m_bmpResult.BitsPerPixel == 16 || m_bmpResult.BitsPerPixel == 32);
        L_GetBitmapAlpha(resultAlpha ? &m_bmpResult : &m_bmpOriginal, &run.alpha);
    } else if (run.mode == kColorKey) {
        if (m_bmpOriginal.Flags.Transparency)
            key = m_bmpOriginal.Transparency;
        else if (m_bmpResult.Flags.Transparency)
            key = m_bmpResult.Transparency;
    }
    L_FreeBitmap(&m_bmpMask);
    L_FreeBitmap(&m_bmpResult);
    if (!m_bmpOriginal.Flags.Allocated) {
        L_FreeBitmap(&run.alpha);
        UpdateDisplayBitmap(0);
        return;
    }
    L_CopyBitmap(&m_bmpResult, &m_bmpOriginal);
    if (run.mode == kColorKey)
        L_CreateColorKeyMask(&m_bmpResult, key, &m_bmpMask);
    else
        L_CreateBitmap(&m_bmpMask, m_bmpResult.Width, m_bmpResult.Height, 1, ORDER_BGR, nullptr, 0,
                       m_bmpResult.ViewPerspective);
    run.mask = &m_bmpMask;

    for (const SEffet* p : m_effects)
        if (p->m_nType >= 1 && p->m_nType <= kLastKind)
            ApplyEffectRecord(*p, &run);

    unsigned colours = 0;
    if (m_bmpMask.Flags.Allocated)
        L_GetBitmapColorCount(&m_bmpMask, &colours);
    if (colours == 2 && run.mode != kAlphaMask) {
        // The transparent pixels take the key colour, which the display
        // then leaves out.
        run.mode = kColorKey;
        L_FillBitmapMask(&m_bmpResult, &m_bmpMask, key);
        m_bmpResult.Flags.Transparency = true;
        m_bmpResult.Transparency = key;
    } else if (run.mode == kAlphaMask && run.alpha.Flags.Allocated) {
        if (colours == 2) {
            L_InvertBitmap(&run.alpha);
            L_CombineBitmap(&run.alpha, &m_bmpMask, CB_LIGHTER);
            L_InvertBitmap(&run.alpha);
        }
        L_SetBitmapAlpha(&m_bmpResult, &run.alpha);
        m_bmpResult.Flags.Transparency = false;
    }
    L_FreeBitmap(&run.alpha);
    m_nTransparency = run.mode;
    UpdateDisplayBitmap(0);
}

void CDIB::ApplyEffectRecord(const SEffet& e, EffectRun* run)
{
    struct_LEAD_Bitmap* result = &m_bmpResult;
    const int w = result->Width, h = result->Height;
    switch (e.m_nType) {
    case 1: L_AddBitmapNoise(result, Held(e.m_nParam3, 1, 100), 0, SeedOf(e, *result)); break;
    case 2: L_AverageBitmap(result, Held(e.m_nParam3, 1, 100)); break;
    case 3: L_EmbossBitmap(result, Direction(e.m_nParam4), Held(e.m_nParam3, 0, 1000)); break;
    case 4: L_MosaicBitmap(result, Held(e.m_nParam3, 1, 100)); break;
    case 5: L_SolarizeBitmap(result, Held(e.m_nParam3, 0, 255)); break;
    case 6: L_PosterizeBitmap(result, Held(e.m_nParam3, 2, 64)); break;
    case 7: L_GrayScaleBitmap(result); break;
    case SEffet::kCombine:
        if (e.m_pBitmap)
            L_MixBitmapPicture(result, e.m_pBitmap, Held(e.m_nParam3, 0, 1));
        break;
    case 12: L_WindBitmap(result, Held(e.m_nParam3, 1, 100), Direction(e.m_nParam4), 50); break;
    case 13: L_MotionBlurBitmap(result, Held(e.m_nParam3, 1, 100), Direction(e.m_nParam4), 1); break;
    case 14: {
        const int cell = Held(e.m_nParam3, 1, 100);
        L_PixelateBitmap(result, cell, cell, 50, POINT{w / 2, h / 2}, PIX_SOLID);
        break;
    }
    case 33:
        L_ReliefBitmap(result, Direction(e.m_nParam5), Held(e.m_nParam3, 1, 1000), Held(e.m_nParam4, 3, 16),
                       Held(e.m_nParam1, 0, 3));
        break;
    case 36: RunContours(e, result); break;
    case 37:
    case 38: break; // the page curls are not computed yet
    default: ApplyComputedEffect(e); break;
    }
    (void)run;
}
