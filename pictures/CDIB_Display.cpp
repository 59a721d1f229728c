// The display pipeline: the display bitmap and mask rebuilt from the
// effect result, with the page background's quarter turns, the frame and
// the geometry.
#include "pictures/CDIB.h"

#include "drawing/DocUnits.h"
#include "pictures/CCadre.h"
#include "pictures/PictureQuality.h"
#include "platform/imaging/LeadFrame.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

namespace {

// A turn of the kit's rotation in hundredths of a degree.
int Hundredths(double degrees) { return RoundToInt(degrees * 100); }

// Adds half a tenth before truncating, then drops the tenths by integer division: 89.97 gives
// 900.2, then 900, then 90, and -89.97 gives -90. The callers pass angles that IsRightAngleTurn
// has accepted, so their size is bounded and the cast to int cannot overflow.
double SnapToDegrees(double degrees)
{
    const double sign = degrees > 0 ? 1.0 : -1.0;
    return sign * double(int(std::trunc(std::fabs(degrees) * 10 + 0.5)) / 10);
}

bool Allocated(const struct_LEAD_Bitmap& b) { return b.Flags.Allocated; }

} // namespace

bool IsRightAngleTurn(double degrees)
{
    // Taken to tenths of a degree; a turn beyond any real one is none.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 1e6)
        return false;
    return (long long)std::trunc(std::fabs(degrees) * 10 + 0.5) % 900 == 0;
}

// Starts over from m_bmpResult, so the turns, frame and scale below are applied once to a fresh
// copy and do not pile up from one call to the next. The order matters: colours and mask come
// first, then the flip, the frame, and last the rotation and scale, which carry the frame along.
void CDIB::UpdateDisplayBitmap(int bFullColour)
{
    // Counted before the early return, because the old display is dropped even when there is no
    // result to replace it.
    ++m_nDisplayGeneration;
    L_FreeBitmap(&m_bmpDisplay);
    L_FreeBitmap(&m_bmpMask);
    if (!Allocated(m_bmpResult))
        return;
    const int quality = PictureDisplayQuality();
    if (!bFullColour && quality == kQualityMedium && m_bmpResult.BitsPerPixel > 8)
        L_ColorResBitmap(&m_bmpResult, &m_bmpDisplay, 8, CRF_OPTIMIZEDPALETTE);
    // Serves both the case where no reduction was wanted and the one where the reduction left no
    // bitmap.
    if (!Allocated(m_bmpDisplay))
        L_CopyBitmap(&m_bmpDisplay, &m_bmpResult);

    // QuarterTurn adds to m_nTurn, so the stored count is taken out and zeroed first and the call
    // restores it: 3 becomes 0, and QuarterTurn(1) adds 3 again. Without the reset, a count of 1
    // would grow to 2 at the next rebuild. A background takes none of the later steps.
    if (m_bBackground) {
        const int turns = m_nTurn;
        m_nGeomState = 0;
        m_nTurn = 0;
        if (turns == 1)
            QuarterTurn(0);
        else if (turns == 2)
            QuarterTurn(2);
        else if (turns == 3)
            QuarterTurn(1);
        return;
    }

    // Adjustments on the scales of the colour dialog: x10 onto the kit's
    // -1000 to 1000 (hue in degrees as it is), held first so that a value
    // from a document cannot overflow.
    if (!m_properties.IsIdentity())
        L_AdjustBitmapColours(&m_bmpDisplay, std::clamp(m_properties.m_nBrightness, -100, 100) * 10,
                              std::clamp(m_properties.m_nContrast, -100, 100) * 10,
                              std::clamp(m_properties.m_nSaturation, -100, 100) * 10,
                              std::clamp(m_properties.m_nHue, -360, 360));

    if ((m_bmpResult.BitsPerPixel == 16 || m_bmpResult.BitsPerPixel == 32) && !m_bmpResult.Flags.Transparency) {
        // The display loses the 8 bits counted for alpha, 32 to 24 or 16 to 8. A display already
        // reduced to 8 bits is left as it is.
        if (m_bmpDisplay.BitsPerPixel > m_bmpResult.BitsPerPixel - 8)
            L_ColorResBitmap(&m_bmpDisplay, &m_bmpDisplay, m_bmpResult.BitsPerPixel - 8, CRF_BYTEORDERBGR);
        if (L_GetBitmapAlpha(&m_bmpResult, &m_bmpMask) == SUCCESS && L_InvertBitmap(&m_bmpMask) == SUCCESS) {
            unsigned colours = 0;
            L_GetBitmapColorCount(&m_bmpMask, &colours);
            // After the inversion white marks the transparent part. A mask that is white all over
            // means alpha 0 everywhere, which is taken as an unused alpha channel: the picture is
            // shown opaque instead of vanishing.
            if (colours == 1 && L_GetPixelColor(&m_bmpMask, 0, 0) == RGB(255, 255, 255)) {
                L_FreeBitmap(&m_bmpMask);
                m_nTransparency = kOpaque;
            } else {
                m_nTransparency = kAlphaMask;
            }
        } else {
            MessageBeep(MB_ICONEXCLAMATION);
            L_FreeBitmap(&m_bmpMask);
            m_nTransparency = kOpaque;
        }
    }
    // For a picture that is not a background, any nonzero m_nTurn means one flip, not a number of
    // quarter turns. The mask has to follow or it would cover the wrong pixels.
    if (m_nTurn) {
        L_FlipBitmap(&m_bmpDisplay);
        if (m_nTransparency == kAlphaMask)
            L_FlipBitmap(&m_bmpMask);
    }
    // Excludes the alpha branch above, which requires this flag to be off. The key must be set
    // before ApplyGeometry, which fills the added corners with it.
    if (m_bmpResult.Flags.Transparency) {
        m_bmpDisplay.Flags.Transparency = true;
        m_bmpDisplay.Transparency = m_bmpResult.Transparency;
        ApplyColorKeyRegion();
    }
    if (m_pFrame)
        ApplyFrame();
    // State 2 skips the rotation, keeps the angles and still scales below. Otherwise one angle
    // above 0.01 hands over to ApplyGeometry, which does the scaling itself, so the return
    // prevents scaling twice.
    if (m_nGeomState != 2) {
        if (std::fabs(m_dAngle) > 0.01 || std::fabs(m_dAngle2) > 0.01 || std::fabs(m_dAngle3) > 0.01) {
            ApplyGeometry();
            return;
        }
        m_dAngle = m_dAngle2 = m_dAngle3 = 0.0;
    }
    // Factors this close to 1 are made exactly 1.0 because ApplyGeometry compares with ==. The
    // sign is ignored, so -1 becomes 1.0 as well.
    if (std::fabs(std::fabs(m_dScaleX) - 1) <= 1e-6 && std::fabs(std::fabs(m_dScaleY) - 1) <= 1e-6) {
        m_dScaleX = m_dScaleY = 1.0;
    } else {
        L_SizeBitmap(&m_bmpDisplay, std::max(1, RoundToInt(m_bmpDisplay.Width * m_dScaleX)),
                     std::max(1, RoundToInt(m_bmpDisplay.Height * m_dScaleY)), SIZE_NORMAL);
        // The mask is sized to the display's final dimensions, not by the factors, so rounding
        // cannot make the two differ.
        if (m_nTransparency != kOpaque && Allocated(m_bmpMask))
            L_SizeBitmap(&m_bmpMask, m_bmpDisplay.Width, m_bmpDisplay.Height, SIZE_NORMAL);
    }
    if (m_nGeomState != 2)
        m_nGeomState = 0;
}

void CDIB::ApplyColorKeyRegion()
{
    // The display's transparent colour is what painting leaves out.
    m_nTransparency = kColorKey;
}

// Turns the existing display and mask in place, without a rebuild: 0 is 90 degrees, 1 is -90,
// anything else 180. Only the odd turns toggle m_nGeomState.
void CDIB::QuarterTurn(int direction)
{
    int angle = 0;
    if (direction == 0) {
        m_nTurn += 1;
        m_nGeomState = m_nGeomState ? 0 : 1;
        angle = 90;
    } else if (direction == 1) {
        // Three turns forward equal one back modulo 4: from 1 the sum is 4, which becomes 0.
        m_nTurn += 3;
        m_nGeomState = m_nGeomState ? 0 : 1;
        angle = -90;
    } else {
        m_nTurn += 2;
        angle = 180;
    }
    // The second modulo keeps the count in 0 to 3 even from a negative start: -2 gives -2, then 2.
    m_nTurn = ((m_nTurn % 4) + 4) % 4;
    if (Allocated(m_bmpMask))
        L_RotateBitmap(&m_bmpMask, angle * 100, ROTATE_RESIZE, RGB(0, 0, 0));
    L_RotateBitmap(&m_bmpDisplay, angle * 100, ROTATE_RESIZE, RGB(0, 0, 0));
}

// Rotates and scales the display and mask in place, so it expects a freshly built, unrotated
// display.
void CDIB::ApplyGeometry()
{
    if (std::fabs(m_dAngle) <= 0.01 && std::fabs(m_dAngle2) <= 0.01 && std::fabs(m_dAngle3) <= 0.01) {
        m_nGeomState = 0;
        m_dAngle = m_dAngle2 = m_dAngle3 = 0.0;
        return;
    }
    const bool right = IsRightAngleTurn(m_dAngle) && IsRightAngleTurn(m_dAngle2) && IsRightAngleTurn(m_dAngle3);
    if (right) {
        m_nGeomState = 0;
        // Without snapping, 89.97 would be rotated as 8997 hundredths and leave slivers of corner
        // along the edges, with no mask to hide them.
        m_dAngle = SnapToDegrees(m_dAngle);
        m_dAngle2 = SnapToDegrees(m_dAngle2);
        m_dAngle3 = SnapToDegrees(m_dAngle3);
    } else {
        m_nGeomState = 1;
        if (m_nTransparency == kOpaque) {
            // An all-opaque mask whose rotation marks the added corners.
            L_FreeBitmap(&m_bmpMask);
            const COLORREF palette[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
            // Black stands for opaque here and white for transparent. m_nTransparency stays
            // kOpaque, so the later steps test whether m_bmpMask is allocated.
            L_CreateBitmap(&m_bmpMask, m_bmpDisplay.Width, m_bmpDisplay.Height, 1, ORDER_BGR, palette, 2,
                           m_bmpDisplay.ViewPerspective);
        }
        // The rotation fills with black: it must be exact in a palette.
        if (m_bmpDisplay.BitsPerPixel <= 8 && L_GetPixelColor(&m_bmpDisplay, 0, 0) != RGB(0, 0, 0)) {
            COLORREF entries[256] = {};
            // Bounds the count to the array. The palette is only searched when the first pixel is
            // not black, since a black pixel already proves the entry exists.
            const int count = std::clamp(m_bmpDisplay.nColors, 1, 256);
            L_GetBitmapColors(&m_bmpDisplay, 0, count, entries);
            if (std::none_of(entries, entries + count, [](COLORREF c) { return c == RGB(0, 0, 0); }))
                L_ColorResBitmap(&m_bmpDisplay, &m_bmpDisplay, 24, CRF_BYTEORDERBGR);
        }
    }
    const bool withMask = !right || m_nTransparency == kAlphaMask;
    // A colour-keyed picture fills the added corners with its key, so they
    // stay unpainted like the rest of its transparent part.
    const bool keyed = m_nTransparency == kColorKey && m_bmpDisplay.Flags.Transparency;
    const COLORREF fill = keyed ? m_bmpDisplay.Transparency : RGB(0, 0, 0);
    // Display and mask get the same angle so that they keep the same size. White in the mask makes
    // the added corners transparent.
    const auto rotate = [&](double degrees) {
        L_RotateBitmap(&m_bmpDisplay, Hundredths(degrees), ROTATE_RESIZE, fill);
        if (withMask && Allocated(m_bmpMask))
            L_RotateBitmap(&m_bmpMask, Hundredths(degrees), ROTATE_RESIZE, RGB(255, 255, 255));
    };
    if (m_dScaleX == 1.0 && m_dScaleY == 1.0) {
        rotate(m_dAngle);
    } else {
        // The size before any rotation, needed for the outline below because each rotation
        // enlarges the bitmap.
        const int w0 = m_bmpDisplay.Width, h0 = m_bmpDisplay.Height;
        rotate(m_dAngle2);
        L_SizeBitmap(&m_bmpDisplay, std::max(1, RoundToInt(m_bmpDisplay.Width * m_dScaleX)),
                     std::max(1, RoundToInt(m_bmpDisplay.Height * m_dScaleY)), SIZE_NORMAL);
        if (withMask && Allocated(m_bmpMask))
            L_SizeBitmap(&m_bmpMask, m_bmpDisplay.Width, m_bmpDisplay.Height, SIZE_NORMAL);
        // The scale acts between two rotations that add up to m_dAngle: with 30 and 10, it turns
        // by 10, scales, then turns by 20.
        rotate(m_dAngle - m_dAngle2);
        double m[4];
        GetGeometryMatrix(m);
        // The four corners of the original rectangle under the matrix; their extent is the size
        // the finished picture really needs.
        const double xs[4] = {0, w0 * m[0], h0 * m[1], w0 * m[0] + h0 * m[1]};
        const double ys[4] = {0, w0 * m[2], h0 * m[3], w0 * m[2] + h0 * m[3]};
        const double ew = RoundToInt(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4));
        const double eh = RoundToInt(*std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4));
        // Two resizing rotations leave a wider margin than one, so the surplus is cropped. An
        // outline of 600 in a bitmap 800 wide keeps 0.75. The cap at 1 means the crop never
        // enlarges.
        const double fx = std::min(1.0, ew / std::max(1, m_bmpDisplay.Width));
        const double fy = std::min(1.0, eh / std::max(1, m_bmpDisplay.Height));
        if (fx < 1 || fy < 1)
            CropDisplayCentred(fx, fy);
    }
    if (right && m_nTransparency != kAlphaMask) {
        // A right-angle turn of an opaque picture needs no mask.
        if (m_nTransparency == kOpaque)
            L_FreeBitmap(&m_bmpMask);
    }
}

void CDIB::CropDisplayCentred(double fx, double fy)
{
    // A zero fraction leaves the bitmap whole instead of cutting it down to a single pixel.
    if (fx * fy == 0)
        return;
    const int W = m_bmpDisplay.Width, H = m_bmpDisplay.Height;
    const int w = std::max(1, RoundToInt(W * fx)), h = std::max(1, RoundToInt(H * fy));
    // At 0.75 of 800 the kept width is 600 and the left edge 100. The mask is trimmed with the
    // same rectangle.
    const int left = DivideRound((1 - fx) * W, 2), top = DivideRound((1 - fy) * H, 2);
    L_TrimBitmap(&m_bmpDisplay, left, top, w, h);
    if (Allocated(m_bmpMask))
        L_TrimBitmap(&m_bmpMask, left, top, w, h);
}

void CDIB::ApplyFrame()
{
    // The thickness is a percentage of half the shorter side: 10 on 400 by 300 gives 10 * 300 /
    // 200 = 15. The product is taken in 64 bits so that a large picture cannot overflow it.
    const int W = m_bmpDisplay.Width, H = m_bmpDisplay.Height;
    // A frame read from a document is held to the dialog's ranges here.
    const int t = int(std::int64_t(std::clamp(m_pFrame->m_nThickness, 0, 100)) * std::min(W, H) / 200);
    // A frame thinner than one pixel is deleted for good, not just for this display: 5 on a 30
    // pixel side gives 0. The object owns m_pFrame, so the pointer is cleared with it.
    if (t == 0) {
        delete m_pFrame;
        m_pFrame = nullptr;
        return;
    }
    FRAMEOPTIONS o;
    o.thickness[0] = o.thickness[1] = o.thickness[2] = o.thickness[3] = t;
    o.outside = m_pFrame->m_bInside == 0;
    o.effect3D = m_pFrame->m_n3DEffect;
    o.color1 = m_pFrame->m_crColor1;
    o.color2 = m_pFrame->m_crColor2;
    // Beyond 12000 every relief is at full strength already.
    const int depth = std::clamp(m_pFrame->m_n3DDepth, 0, 12000);
    o.depth = m_pFrame->m_n3DEffect == 3 ? depth / 12 : depth;
    o.innerShadow = m_pFrame->m_bInnerShadow != 0;
    o.shadowSize = std::clamp(m_pFrame->m_nShadowSize, 0, 100);
    // Declared outside the switch because o.image points to it until L_DrawFrame has run.
    struct_LEAD_Bitmap image;
    switch (m_pFrame->m_nStyle) {
    case CCadre::kTransparent: o.style = FRAME_TRANSPARENT; break;
    case CCadre::kPattern1:
    case CCadre::kPattern2:
    case CCadre::kPattern3:
        o.style = FRAME_PATTERN;
        // Relies on the three pattern constants being consecutive.
        o.pattern = m_pFrame->m_nStyle - CCadre::kPattern1;
        break;
    case CCadre::kImage:
        o.style = FRAME_IMAGE;
        // Works on a copy, so the resizing below leaves the frame's own image untouched for the
        // next rebuild.
        if (Allocated(m_pFrame->m_bmpImage) && L_CopyBitmap(&image, &m_pFrame->m_bmpImage) == SUCCESS) {
            if (m_pFrame->m_bRepeat) {
                int tw = 0, th = 0, nx = 0, ny = 0;
                FrameTileLayout(W, H, t, image.Width, image.Height, &tw, &th, &nx, &ny);
                L_SizeBitmap(&image, tw, th, SIZE_RESAMPLE);
                o.thickness[0] = tw;
                o.thickness[1] = th;
                // Makes up for the remainder of the whole-number division. With W 400 and 26 tiles
                // of 15 this is 27 * 15 - 400 = 5, and 15 + 400 + 5 is exactly 28 tiles.
                o.thickness[2] = (nx + 1) * tw - W;
                o.thickness[3] = (ny + 1) * th - H;
                o.repeat = true;
            } else {
                L_SizeBitmap(&image, o.outside ? W + t : W, o.outside ? H + t : H, SIZE_RESAMPLE);
            }
            o.image = &image;
        }
        break;
    default: o.style = FRAME_OPAQUE; break;
    }
    L_DrawFrame(&m_bmpDisplay, Allocated(m_bmpMask) ? &m_bmpMask : nullptr, o);
    L_FreeBitmap(&image);
}

// Repeated frame images: tiles of whole numbers across the picture, each
// count and size at least 1.
void FrameTileLayout(int W, int H, int t, int fw, int fh, int* tw, int* th, int* nx, int* ny)
{
    // The thickness sets the tile's shorter-run count first: across for a wide image, down
    // otherwise. The other side follows the image's proportions and is then stretched to fit whole
    // tiles. For 400 by 300, t 15 and a 40 by 20 image, nx is 26, tw 15, th 7 and ny 42. The lower
    // limit of 1 also keeps every divisor from being zero.
    const auto atLeast1 = [](int v) { return std::max(v, 1); };
    t = atLeast1(t);
    fw = atLeast1(fw);
    fh = atLeast1(fh);
    if (fh < fw) {
        *nx = atLeast1(W / t);
        *tw = atLeast1(W / *nx);
        *th = atLeast1(fh * *tw / fw);
        *ny = atLeast1(H / *th);
        *th = atLeast1(H / *ny);
    } else {
        *ny = atLeast1(H / t);
        *th = atLeast1(H / *ny);
        *nx = atLeast1(W / atLeast1(fw * *th / fh));
        *tw = atLeast1(W / *nx);
    }
}
