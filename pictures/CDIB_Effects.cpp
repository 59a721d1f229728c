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

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

constexpr COLORREF kEffectWhite = RGB(255, 255, 255);
constexpr int kLastKind = 43;

// A field held to [lo, hi] as an unsigned value.
int Held(DWORD value, DWORD lo, DWORD hi) { return int(std::clamp(value, lo, hi)); }
// Directions in hundredths of a degree.
int Direction(DWORD value) { return Held(value, 0, 35999); }

// A blur's strength is the side of the square of pixels it averages; the
// kit's blur takes the distance from the centre to its edge.
int BlurRadius(int strength) { return strength / 2; }

// A noise's strength counts tenths of a per cent of the full scale (1000
// moves a channel up to 255 levels each way): word-art style 17 asks up to
// 1000, the effects dialog 1 to 100.
int NoiseLevels(DWORD strength) { return (Held(strength, 0, 1000) * 255 + 500) / 1000; }

std::uint32_t SeedOf(const SEffet& e, const struct_LEAD_Bitmap& picture)
{
    return EffectSeed({DWORD(e.m_nType), e.m_nParam1, e.m_nParam2, e.m_nParam3, e.m_nParam4, e.m_nParam5,
                       e.m_nParam6, e.m_nParam7, e.m_nParam8, DWORD(picture.Width), DWORD(picture.Height)});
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
        default: L_EdgeLinesBitmap(result, 1, value, kEffectWhite, 0); break;
        }
    }
    L_InvertBitmap(result);
    if (e.m_nParam2 != 0)
        L_GrayScaleBitmap(result);
}

int Percent255(DWORD value) { return Held(value, 0, 100) * 255 / 100; }

// The older filter effect's first pass and its passes over the original
// for the codes after it, combined (the darker of each).
int FilterPasses(const SEffet& e, struct_LEAD_Bitmap* result, const struct_LEAD_Bitmap* original, int first,
                 int end, const std::function<int(struct_LEAD_Bitmap*, int)>& filter)
{
    const bool greyEach = e.m_nParam1 != 0 && e.m_nParam2 == 0;
    auto pass = [&](struct_LEAD_Bitmap* b, int code) {
        const int r = filter(b, code);
        L_InvertBitmap(b);
        if (greyEach)
            L_GrayScaleBitmap(b);
        return r;
    };
    const int firstResult = pass(result, first);
    for (int code = first + 1; code < end; ++code) {
        struct_LEAD_Bitmap kept;
        L_CopyBitmap(&kept, result);
        L_FreeBitmap(result);
        L_CopyBitmap(result, original);
        pass(result, code);
        L_CombineBitmap(result, &kept, CB_DARKER);
        L_FreeBitmap(&kept);
    }
    if (e.m_nParam1 != 0 && e.m_nParam2 != 0)
        L_GrayScaleBitmap(result);
    return firstResult;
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
    COLORREF key = kEffectWhite;
    if (run.mode == kAlphaMask) {
        const bool ownKept = m_bmpOwnAlpha.Flags.Allocated && m_nOwnAlphaKey == m_bmpResult.image.cacheKey() &&
                             m_bmpOwnAlpha.Width == m_bmpOriginal.Width &&
                             m_bmpOwnAlpha.Height == m_bmpOriginal.Height;
        const bool resultAlpha = m_bmpResult.Flags.Allocated &&
                                 (m_bmpResult.BitsPerPixel == 16 || m_bmpResult.BitsPerPixel == 32);
        if (ownKept)
            L_CopyBitmap(&run.alpha, &m_bmpOwnAlpha);
        else
            L_GetBitmapAlpha(resultAlpha ? &m_bmpResult : &m_bmpOriginal, &run.alpha);
    } else if (run.mode == kColorKey) {
        if (m_bmpOriginal.Flags.Transparency)
            key = m_bmpOriginal.Transparency;
        else if (m_bmpResult.Flags.Transparency)
            key = m_bmpResult.Transparency;
    }
    L_FreeBitmap(&m_bmpMask);
    L_FreeBitmap(&m_bmpResult);
    L_FreeBitmap(&m_bmpOwnAlpha);
    if (run.mode == kAlphaMask)
        L_CopyBitmap(&m_bmpOwnAlpha, &run.alpha);
    if (!m_bmpOriginal.Flags.Allocated) {
        L_FreeBitmap(&run.alpha);
        UpdateDisplayBitmap(0);
        return;
    }
    L_CopyBitmap(&m_bmpResult, &m_bmpOriginal);
    // The scratch starts as the key's pixels; in the other modes it starts
    // empty, and stays unallocated until a kind writes it.
    if (run.mode == kColorKey)
        L_CreateColorKeyMask(&m_bmpResult, key, &m_bmpMask);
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
        // Pixels the effects made transparent stay so.
        struct_LEAD_Bitmap made;
        if (m_bmpResult.BitsPerPixel == 32 && L_GetBitmapAlpha(&m_bmpResult, &made) == SUCCESS)
            L_CombineBitmap(&run.alpha, &made, CB_DARKER);
        L_FreeBitmap(&made);
        L_SetBitmapAlpha(&m_bmpResult, &run.alpha);
        m_bmpResult.Flags.Transparency = false;
    }
    L_FreeBitmap(&run.alpha);
    // Effects that leave alpha (distortions, ocean) make the picture's mode
    // 2 at the display rebuild; its own alpha is then the original's.
    if (!m_bmpOwnAlpha.Flags.Allocated && m_bmpResult.BitsPerPixel == 32)
        L_GetBitmapAlpha(&m_bmpOriginal, &m_bmpOwnAlpha);
    m_nOwnAlphaKey = m_bmpResult.image.cacheKey();
    m_nTransparency = run.mode;
    UpdateDisplayBitmap(0);
}

void CDIB::ApplyEffectRecord(const SEffet& e, EffectRun* run)
{
    struct_LEAD_Bitmap* result = &m_bmpResult;
    const int w = result->Width, h = result->Height;
    switch (e.m_nType) {
    case 1: L_AddBitmapNoise(result, NoiseLevels(e.m_nParam3), 0, SeedOf(e, *result)); break;
    case 2: L_AverageBitmap(result, BlurRadius(Held(e.m_nParam3, 1, 100))); break;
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
    case 9: ApplyOlderFilter(e, run); break;
    case 10: L_OilPaintBitmap(result, Held(e.m_nParam3, 1, 32)); break;
    case 15: {
        const bool mortar = e.m_nParam1 != 0xFFFFFFFFu;
        L_BricksBitmap(result, Held(e.m_nParam3, 2, 100), Held(e.m_nParam4, 2, 75), Held(e.m_nParam5, 0, 32),
                       Held(e.m_nParam4, 2, 75) >> 1, Held(e.m_nParam8, 0, 7), Held(e.m_nParam6, 0, 300),
                       Held(e.m_nParam7, 0, 10), mortar ? e.m_nParam1 & 0xFFFFFF : 0,
                       (mortar ? 0u : BRICK_NO_MORTAR) | (e.m_nParam2 != 0 ? BRICK_SOFT : 0u), SeedOf(e, *result));
        break;
    }
    case 16:
        // A fixed seed: the clouds stay where they are while the page's
        // sliders move.
        L_CloudsBitmap(result, 1000, Held(e.m_nParam3, 1, 16), Held(e.m_nParam4, 0, 16), Held(e.m_nParam5, 0, 100),
                       e.m_nParam6 & 0xFFFFFF, e.m_nParam7 & 0xFFFFFF);
        break;
    case 17:
    case 24: {
        LeadTiles t;
        t.width = Held(e.m_nParam3, 2, 50);
        t.height = Held(e.m_nParam4, 2, 50);
        t.spacing = Held(e.m_nParam5, 1, 15);
        t.centre = POINT{w / 2, h / 2};
        t.flags = (e.m_nParam1 != 0 ? TILE_POLAR : 0u) | (e.m_nParam2 != 0 ? TILE_SHADOW : 0u);
        if (e.m_nType == 17) {
            t.opacity = Held(e.m_nParam6, 0, 100);
            t.direction = Held(e.m_nParam7, 0, 7);
            t.joint = kEffectWhite;
        } else {
            t.flags |= TILE_FLAT;
            t.direction = Held(e.m_nParam6, 0, 7);
            t.joint = e.m_nParam7 & 0xFFFFFF;
        }
        L_TilesBitmap(result, &t);
        if (e.m_nType == 24 && e.m_nParam8 != 0)
            L_CreateColorKeyMask(result, e.m_nParam7 & 0xFFFFFF, run->mask);
        break;
    }
    case 18: {
        LeadLight light;
        light.strength = Held(e.m_nParam3, 0, 100);
        light.centre = POINT{int(Held(e.m_nParam9, 0, 100) * w / 100.0), int(Held(e.m_nParam10, 0, 100) * h / 100.0)};
        light.falloff = e.m_nParam1 == 0 ? LIGHT_LINEAR : LIGHT_QUADRATIC;
        L_LightBitmap(result, &light);
        break;
    }
    case 19:
        L_LensFlareBitmap(result, POINT{Held(e.m_nParam9, 0, 100) * w / 100, Held(e.m_nParam10, 0, 100) * h / 100},
                          Held(e.m_nParam3, 100, 400), Held(e.m_nParam1, 0, 2), e.m_nParam4 & 0xFFFFFF);
        break;
    case 20:
        L_GlowBitmap(result, (e.m_nParam1 != 0 ? -1 : 1) * Held(e.m_nParam3, 0, 1000), e.m_nParam4 & 0xFFFFFF);
        break;
    case 21: L_ImpressionistBitmap(result, Held(e.m_nParam3, 1, 50), Held(e.m_nParam4, 1, 50), SeedOf(e, *result)); break;
    case 22:
        L_PointillistBitmap(result, Held(e.m_nParam3, 1, 16), e.m_nParam1 == 0 ? PNT_WHITE : PNT_SMOOTH, SeedOf(e, *result));
        break;
    case 23: L_WatercolourBitmap(result, Held(e.m_nParam3, 1, 100)); break;
    case 32: L_ShadowBitmap(result, Held(e.m_nParam4, 0, 7), Held(e.m_nParam3, 0, 255), e.m_nParam1 != 0); break;
    case 34: L_NeonBitmap(result, Held(e.m_nParam3, 1, 100), Held(e.m_nParam4, 1, 35), Held(e.m_nParam5, 0, 255)); break;
    case 43: L_OceanBitmap(result, Held(e.m_nParam3, 1, 100), Held(e.m_nParam4, 1, 100), e.m_nParam1 != 0); break;
    case 33:
        L_ReliefBitmap(result, Direction(e.m_nParam5), Held(e.m_nParam3, 1, 1000), Held(e.m_nParam4, 3, 16),
                       Held(e.m_nParam1, 0, 3));
        break;
    case 36: RunContours(e, result); break;
    case 37:
    case 38: {
        const auto at = std::find(m_effects.begin(), m_effects.end(), &e);
        const int index = int(at - m_effects.begin());
        if (e.m_nType == 37)
            CurlPageCylinder(index);
        else
            CurlPageCone(index);
        break;
    }
    default: ApplyComputedEffect(e); break;
    }
}

void CDIB::ApplyOlderFilter(const SEffet& e, EffectRun* run)
{
    struct_LEAD_Bitmap* result = &m_bmpResult;
    const DWORD sub = e.m_nParam3;
    if (sub > 11 || (sub == 11 && run->mode != kAlphaMask))
        return;
    const int preset = Held(e.m_nParam8, 0, 6);
    const int p4 = Held(e.m_nParam4, 0, 100), p5 = Held(e.m_nParam5, 0, 100);
    const int p6 = Held(e.m_nParam6, 0, 100), p7 = Held(e.m_nParam7, 0, 100);
    int outcome = SUCCESS;
    bool finish = true; // invert and grey by the two switches
    switch (sub) {
    case 0:
    case 2: {
        static constexpr int kPairsA[7][2] = {{8, 16}, {22, 24}, {24, 26}, {22, 26}, {26, 33}, {19, 22}, {16, 22}};
        static constexpr int kPairsB[7][2] = {{0x304, 0x307}, {0x401, 0x409}, {0x304, 0x304}, {22, 26},
                                              {26, 33},       {19, 22},       {16, 22}};
        const auto& pair = sub == 0 ? kPairsA[preset] : kPairsB[preset];
        outcome = FilterPasses(e, result, &m_bmpOriginal, pair[0], pair[1], [&](struct_LEAD_Bitmap* b, int code) {
            return sub == 0 ? L_FilterBitmap(b, code) : L_WeightedFilterBitmap(b, p4, code);
        });
        finish = false;
        break;
    }
    case 1: {
        static constexpr int kCodes[7] = {9, 16, 19, 22, 24, 26, 31};
        outcome = L_FilterBitmap(result, kCodes[preset]);
        break;
    }
    case 3: {
        static constexpr int kCodes[7] = {0x103, 0x203, 0x302, 0x303, 0x304, 0x402, 0x406};
        outcome = L_WeightedFilterBitmap(result, p4, kCodes[preset]);
        break;
    }
    case 4: outcome = L_EdgeDetectBitmap(result, p4 == 0 ? 1 : p4, Percent255(e.m_nParam5), preset >= 4 ? 1 : 0); break;
    case 5: outcome = L_EdgeLinesBitmap(result, p4 + 1, Percent255(e.m_nParam5), kEffectWhite, 0); break;
    case 6: outcome = L_NeonBitmap(result, p4, p5, p6); break;
    case 7: outcome = L_MinMaxBitmap(result, p4, p5); break;
    case 8:
        outcome = L_LevelRangeBitmap(result, Percent255(e.m_nParam4), Percent255(e.m_nParam5), 0, kEffectWhite, preset);
        finish = false;
        break;
    case 9: {
        LeadSwirl swirl;
        swirl.type = preset;
        swirl.radius = p4 * 10 + 3;
        outcome = L_SwirlBitmap(result, &swirl, 1, p5 * 180, (p6 - 50) * 20, (p7 - 50) * 20);
        finish = false;
        break;
    }
    case 10: {
        const int levels[4] = {16, Percent255(e.m_nParam4), Percent255(e.m_nParam5), 16};
        outcome = L_StretchLevelsBitmap(result, p6 * 8 / 100, levels);
        finish = false;
        break;
    }
    default: // 11: the kept alpha blurred, put back at the end of the run
        outcome = L_AverageBitmap(&run->alpha, BlurRadius(Held(e.m_nParam4, 0, 90) + 10));
        finish = false;
        break;
    }
    if (finish) {
        if (e.m_nParam1 != 0)
            L_InvertBitmap(result);
        if (e.m_nParam2 != 0)
            L_GrayScaleBitmap(result);
    }
    // Logged, not shown: the record runs again at every rebuild.
    if (outcome < SUCCESS)
        qWarning("older filter effect %u failed: %d", unsigned(sub), outcome);
}
