// Any page object drawn into a picture of its own, as it paints on screen.
#include "drawing/CDraw.h"

#include "drawing/DocUnits.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"

#include <utility>

namespace {

// Hidden and locked objects render like free ones: only the object's own
// level is cleared (hidden children stay hidden, clones keep theirs), and
// it comes back however the rendering ends.
class LockLevelReset {
public:
    explicit LockLevelReset(int& level) : m_level(level), m_saved(std::exchange(level, kLockFree)) {}
    ~LockLevelReset() { m_level = m_saved; }
    LockLevelReset(const LockLevelReset&) = delete;
    LockLevelReset& operator=(const LockLevelReset&) = delete;

private:
    int& m_level;
    int m_saved;
};

// A 24-bit picture filled with the background, after the size check.
BOOL CreatePicture(struct_LEAD_Bitmap* pBitmap, int width, int height, COLORREF background)
{
    if (width <= 0 || height <= 0 || (long long)width * height > kRenderPixelBudget)
        return FALSE;
    if (L_CreateBitmap(pBitmap, width, height, 24, ORDER_BGR, nullptr, 0, TOP_LEFT) != SUCCESS)
        return FALSE;
    if (L_FillBitmap(pBitmap, background) != SUCCESS) {
        L_FreeBitmap(pBitmap);
        return FALSE;
    }
    return TRUE;
}

// Device edges far outside any picture stay plain integers.
int PictureSide(double length) { return length < 1.0 ? 1 : length > 2e9 ? 2000000000 : int(length); }

} // namespace

// A blank picture is no rendering: without a device context it is freed.
BOOL CDraw::DrawIntoPicture(struct_LEAD_Bitmap* pBitmap, const CRect& r, double zoom)
{
    CDC* pDC = L_CreateLeadDC(pBitmap);
    if (!pDC) {
        L_FreeBitmap(pBitmap);
        return FALSE;
    }
    DrawForPicture(pDC, r, zoom);
    L_DeleteLeadDC(pDC);
    return TRUE;
}

void CDraw::DrawForPicture(CDC* pDC, const CRect& r, double zoom)
{
    if (HasExtrusion()) {
        if (CTTChar* pChar = IsTTChar() ? CTTChar::AsTTChar(this) : nullptr)
            pChar->DrawGlyph(0, 0, pDC, zoom, r.left, r.top, r, 1, 1, 0x02000000, 0);
        else
            Draw(0, 0, pDC, zoom, r.left, r.top, r, 0x20, 0, 0);
    }
    Draw(0, 0, pDC, zoom, r.left, r.top, r, 1, 0, 0);
}

BOOL CDraw::RenderToBitmapScaled(struct_LEAD_Bitmap* pBitmap, double zoom, COLORREF background)
{
    LockLevelReset reset(m_nLockLevel);
    CRect r;
    GetRect(&r);
    CRect device;
    DocToDeviceRect(device, r.left, r.top, r.right, r.bottom, zoom);
    if (!CreatePicture(pBitmap, PictureSide(device.Width()), PictureSide(device.Height()), background))
        return FALSE;
    return DrawIntoPicture(pBitmap, r, zoom);
}

BOOL CDraw::RenderToBitmap(struct_LEAD_Bitmap* pBitmap, int width, int height, COLORREF background)
{
    LockLevelReset reset(m_nLockLevel);
    CRect r;
    GetRect(&r);
    if (r.right == r.left)
        ++r.right;
    if (r.bottom == r.top)
        ++r.bottom;
    // The left edge on pixel 0 and the right edge on the last pixel.
    const double zoom = (width - 1) * 1000.0 / (double(r.right) - r.left);
    if (!CreatePicture(pBitmap, width, height, background))
        return FALSE;
    return DrawIntoPicture(pBitmap, r, zoom);
}
