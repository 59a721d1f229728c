// Editing a picture's pixels from the picture commands: cropping, a colour
// made transparent, and one picture's look given to another.
#include "pictures/CDIB.h"

#include "drawing/FloodFill.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

int Fraction(double f, int size) { return int(std::clamp(std::trunc(f * size + 0.5), -1e9, 1e9)); }

} // namespace

void CDIB::Crop(double left, double top, double width, double height, BOOL bBase)
{
    if (!m_bmpOriginal.Flags.Allocated)
        return;
    if (!bBase && m_bmpDisplay.Flags.Allocated) {
        // What is shown (turned, slanted) becomes the picture to cut.
        struct_LEAD_Bitmap shown;
        // Copying before the original is freed leaves the picture untouched if the copy fails.
        if (L_CopyBitmap(&shown, &m_bmpDisplay) != SUCCESS)
            return;
        L_FreeBitmap(&m_bmpOriginal);
        m_bmpOriginal = shown;
        // The turn and slant are already in the copied pixels; left in place they would be applied
        // a second time.
        ResetGeometry();
    }
    const int w = m_bmpOriginal.Width, h = m_bmpOriginal.Height;
    int x = Fraction(left, w), y = Fraction(top, h);
    int cw = Fraction(width, w), ch = Fraction(height, h);
    // The corner is held inside the picture first, so that at least one pixel remains for the
    // size. With w = 200, left 0.9 and width 0.5 give x = 180 and cw = 100, which is then cut to
    // 20.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    cw = std::clamp(cw, 1, w - x);
    ch = std::clamp(ch, 1, h - y);
    // Nothing to trim, but the result is still rebuilt, since the original may just have been
    // replaced by the shown picture.
    if (x == 0 && y == 0 && cw == w && ch == h) {
        ApplyEffects();
        return;
    }
    if (L_TrimBitmap(&m_bmpOriginal, x, y, cw, ch) != SUCCESS)
        return;
    ApplyEffects();
}

void CDIB::MakeColorTransparent(int row, int column, int contiguous, int tolerance, BOOL bKeep)
{
    // (-1, -1) is no point; a point outside the picture changes nothing
    // either.
    if (!m_bmpResult.Flags.Allocated || column < 0 || column >= m_bmpResult.Width || row < 0 ||
        row >= m_bmpResult.Height)
        return;
    if (!bKeep)
        RemoveAlpha();
    const QImage old = StartingAlpha(bKeep);
    const int w = m_bmpResult.Width, h = m_bmpResult.Height;
    // 255 opaque, 0 transparent; a distance equal to the tolerance matches.
    struct_LEAD_Bitmap alpha;
    if (L_CreateBitmap(&alpha, w, h, 8) != SUCCESS)
        return;
    L_FillBitmap(&alpha, RGB(255, 255, 255));
    // The upper bound keeps the square below within int. The largest RGB distance is about 441.7,
    // so from 442 up every colour matches.
    tolerance = std::clamp(tolerance, 0, 1000);
    if (contiguous) {
        FloodFillMask(&m_bmpResult, &alpha, column, row, 0, tolerance + 1);
    } else {
        const QImage shown = L_BitmapToImage(&m_bmpResult);
        const QRgb seed = shown.pixel(column, row);
        // Squares are compared, which saves a root per pixel. With tolerance 10, differences of 6,
        // 8 and 0 sum to 100 and match; 6, 8 and 1 sum to 101 and do not.
        const int limit = tolerance * tolerance;
        for (int y = 0; y < h; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
            uchar* a = alpha.image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int dr = qRed(in[x]) - qRed(seed), dg = qGreen(in[x]) - qGreen(seed);
                const int db = qBlue(in[x]) - qBlue(seed);
                if (dr * dr + dg * dg + db * db <= limit)
                    a[x] = 0;
            }
        }
    }
    const QImage levels = L_BitmapToImage(&alpha).convertToFormat(QImage::Format_Grayscale8);
    L_FreeBitmap(&alpha);
    SetResultAlpha(levels, old);
}

void CDIB::CopyAdjustmentsTo(CDIB& destination) const
{
    // Without this test FreeEffects would empty the very list that the loop then copies from.
    if (&destination == this)
        return;
    destination.m_properties = m_properties;
    destination.m_nTransparency = m_nTransparency;
    destination.m_nTurn = m_nTurn;
    destination.m_nGeomState = m_nGeomState;
    destination.m_dAngle = m_dAngle;
    destination.m_dAngle2 = m_dAngle2;
    destination.m_dAngle3 = m_dAngle3;
    destination.m_dScaleX = m_dScaleX;
    destination.m_dScaleY = m_dScaleY;
    destination.FreeEffects();
    // A new record is made for the destination because a CDIB deletes the records in its own list;
    // shared pointers would be deleted twice.
    for (const SEffet* p : m_effects)
        destination.m_effects.push_back(new SEffet(*p));
    destination.ApplyEffects();
}

int CDIB::LoadDecoded(const struct_LEAD_Bitmap& original, const CString& path)
{
    struct_LEAD_Bitmap copy;
    // The copy is made before Clear, so a failure leaves the present picture alone, and original
    // may even be one of this object's own bitmaps.
    const int result = L_CopyBitmap(&copy, &original);
    if (result != SUCCESS)
        return result;
    Clear();
    m_bmpOriginal = copy;
    m_strFileName = path;
    ApplyEffects();
    return SUCCESS;
}
