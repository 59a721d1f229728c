// The picture in an exported HTML page: a picture with an alpha mask is
// blended over what lies beneath it in its parent, so its opaque PNG shows
// what the page shows there; any other picture exports like every object.
#include "pictures/CTvxBmp.h"

#include "drawing/CComplexDraw.h"
#include "drawing/DocUnits.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"

#include <algorithm>

namespace {

constexpr int kPictureNotExported = 2;

int PixelLength(double length, double scale) { return TruncLength(length * scale + 0.5); }

} // namespace

BOOL CTvxBmp::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                         CStringArray* pFiles, int options, BOOL bSmooth)
{
    if (options & kPictureNotExported)
        return TRUE;
    if (m_dib.m_nTransparency != CDIB::kAlphaMask)
        return CDraw::ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth);
    const double s = bSmooth ? scale * 3 : scale;
    const int width = PixelLength(double(m_rect.right) - m_rect.left, s);
    const int height = PixelLength(double(m_rect.bottom) - m_rect.top, s);
    if (width <= 0 || height <= 0 || (long long)width * height > kRenderPixelBudget)
        return FALSE;
    struct_LEAD_Bitmap bitmap;
    if (L_CreateBitmap(&bitmap, width, height, 24, ORDER_BGR, nullptr, 0, TOP_LEFT) != SUCCESS)
        return FALSE;
    L_FillBitmap(&bitmap, RGB(255, 255, 255));
    CDC* pDC = L_CreateLeadDC(&bitmap);
    if (!pDC) {
        L_FreeBitmap(&bitmap);
        return FALSE;
    }
    const double zoom = s * 1000;
    // What lies beneath in the parent, bottom-most first, up to the picture.
    if (CComplexDraw* pParent = CComplexDraw::AsComplex(GetParent())) {
        POINT mine{};
        pParent->GetDirectChildOffset(&mine, this);
        POSITION pos = pParent->GetLastChildPosition(nullptr);
        while (pos) {
            CDraw* pChild = pParent->GetPrevChild(&pos);
            if (!pChild || pChild == this)
                break;
            POINT at{};
            pParent->GetDirectChildOffset(&at, pChild);
            CRect view = m_rect;
            view.OffsetRect(mine.x - at.x, mine.y - at.y);
            pChild->DrawForPicture(pDC, view, zoom);
        }
    }
    // The drawing is in the bitmap only once its device context is gone.
    L_DeleteLeadDC(pDC);
    pDC = L_CreateLeadDC(&bitmap);
    if (!pDC) {
        L_FreeBitmap(&bitmap);
        return FALSE;
    }
    const CRect corners = GetCornerBounds();
    CRect destination;
    DocToDeviceRect(destination, corners.left - m_rect.left, corners.top - m_rect.top,
                    corners.right - m_rect.left, corners.bottom - m_rect.top, zoom);
    destination.NormalizeRect();
    m_dib.PaintAlpha(pDC, &bitmap, &destination);
    L_DeleteLeadDC(pDC);
    if (bSmooth)
        L_SizeBitmap(&bitmap, std::max(1, PixelLength(double(m_rect.right) - m_rect.left, scale)),
                     std::max(1, PixelLength(double(m_rect.bottom) - m_rect.top, scale)), SIZE_RESAMPLE);
    // The z-index the picture takes names its file, map and DIV.
    const int identity = *pZIndex;
    CString source;
    if (!SaveHtmlPicture(&bitmap, identity, folder, bForMail, pFiles, &source))
        return FALSE;
    AppendHtmlDiv(pHtml, scale, pZIndex, identity, source, options);
    return TRUE;
}

// The frame's four corners, so the link follows a turned picture.
void CTvxBmp::GetHtmlAreaCoords(CString* pCoords, double scale)
{
    for (int i = 0; i < 4; ++i)
        pCoords->AppendFormat(i == 0 ? "%d,%d" : ",%d,%d",
                              PixelLength(double(m_corners[i].x) - m_rect.left, scale),
                              PixelLength(double(m_corners[i].y) - m_rect.top, scale));
}
