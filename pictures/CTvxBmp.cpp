/*
 * Keeps the four-corner frame of a raster picture and paints the picture on screen, on paper or
 * into memory. Draw hands a shadow-only request to the shadow object, sends an alpha picture that
 * is being printed to PrintAlpha, and paints straight through m_dib on other devices that are not
 * the screen. The screen path compares zoom, rectangle, scroll and clip with the state of the last
 * paint before it calls m_dib. PrintAlpha has the page draw what lies beneath into a bitmap, over
 * which m_dib blends the picture.
 */
#include "pictures/CTvxBmp.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "drawing/Extrusion.h"
#include "pictures/PictureQuality.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CRgn.h"
#include "platform/imaging/LeadDisplay.h"

#include <cmath>

// Schema 10 must stay in step with the record version that Serialize passes to the picture.
// VERSIONABLE_SCHEMA lets older records load, and Serialize tells them apart by their version.
IMPLEMENT_SERIAL(CTvxBmp, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

CTvxBmp::CTvxBmp()
{
    m_dib.m_pOwner = this;
    m_nHandleMask = 15;
}

CTvxBmp::~CTvxBmp() = default;

CDIB* GetObjectDIB(CDraw* pObject)
{
    // IsPicture alone does not prove the class, so the runtime class is checked before the cast.
    // The result points into the object and lives only as long as it does.
    if (!pObject || !pObject->IsPicture() || !pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp)))
        return nullptr;
    return &static_cast<CTvxBmp*>(pObject)->m_dib;
}

// Rectangle, base rectangle and corners are set together because replaying the transformations
// starts from the base and must reach the corners. It leaves the transformation list alone, so
// recorded items would apply to the new base.
void CTvxBmp::SetFrameRect(const RECT& rc)
{
    m_rect = rc;
    m_rcBase = rc;
    m_corners[0] = CPoint(rc.left, rc.top);
    m_corners[1] = CPoint(rc.right, rc.top);
    m_corners[2] = CPoint(rc.right, rc.bottom);
    m_corners[3] = CPoint(rc.left, rc.bottom);
}

void CTvxBmp::DeviceCorners(int dx, int dy, double zoom, POINT* out) const
{
    for (int i = 0; i < 4; ++i) {
        CPoint p;
        DocToDevicePoint(p, m_corners[i].x + dx, m_corners[i].y + dy, zoom);
        out[i] = p;
    }
}

// A white quadrilateral with a dotted outline and both diagonals.
void CTvxBmp::DrawOutlineBox(CDC* pDC, const POINT* c)
{
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->SetPolyFillMode(WINDING);
    pDC->Polygon(c, 4);
    pDC->SetPolyFillMode(ALTERNATE);
    pDC->SelectObject(pOldBrush);
    pDC->MoveTo(c[0]);
    pDC->LineTo(c[1]);
    pDC->LineTo(c[2]);
    pDC->LineTo(c[3]);
    pDC->MoveTo(c[0]);
    pDC->LineTo(c[2]);
    pDC->MoveTo(c[1]);
    pDC->LineTo(c[3]);
    // The old pen goes back before the local pen is destroyed at the end of the scope, since a GDI
    // object must not be deleted while selected.
    pDC->SelectObject(pOldPen);
}

void CTvxBmp::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                   COLORREF color, INT_PTR flag)
{
    if (m_dCacheZoom == -2.0 || !pDC)
        return;
    // Only the exact mode value takes this path, not the bit combined with others. A soft shadow
    // (type 6) is drawn shifted by its own offset, the other types at no offset.
    if (CDraw* pShadow = GetExtrusionObject(); pShadow && mode == kDrawShadowOnly) {
        const bool soft = m_extrusion.type == 6;
        const CPoint d = soft ? extrusion::OffsetOf(m_extrusion) : CPoint();
        pShadow->Draw(x + d.x, y + d.y, pDC, zoom, xOrigin,
                      yOrigin, clip, 1, color, flag);
        return;
    }
    const int dx = x - xOrigin, dy = y - yOrigin;
    const CRect bounds = GetCornerBounds();
    CRect device, clipDevice;
    DocToDeviceRect(device, bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy, zoom);
    DocToDeviceRect(clipDevice, clip.left - xOrigin, clip.top - yOrigin, clip.right - xOrigin, clip.bottom - yOrigin,
                    zoom);
    device.NormalizeRect();
    clipDevice.NormalizeRect();
    auto* pStop = reinterpret_cast<CDraw*>(flag);

    if (pDC->IsPrinting() && m_dib.m_nTransparency == CDIB::kAlphaMask) {
        PrintAlpha(x, y, pDC, zoom, clip, device, pStop);
        return;
    }
    // Memory and printer output leave before the cache fields are touched, so they cannot disturb
    // what the next screen paint compares against.
    const bool screen = !(mode & kDrawToMemory) && !pDC->IsPrinting() && pDC->IsWindowDC();
    if (!screen) {
        m_dib.Paint(pDC, &device, &device, (mode & kDrawClipRegion) ? CDIB::kPaintClipRegion : 0);
        return;
    }
    if (const QImage* pWindow = pDC->GetImage())
        clipDevice &= CRect(0, 0, pWindow->width(), pWindow->height());
    const CPoint scroll(xOrigin, yOrigin);
    int rebuild = 1;
    CRect united;
    united.UnionRect(m_rcCacheClip, clipDevice);
    // The union equals the cached clip only when the new clip lies inside it, so the last image
    // still covers the area.
    if (zoom == m_dCacheZoom && device == m_rcCacheDevice && scroll == m_ptCacheScroll && united == m_rcCacheClip) {
        rebuild = 0;
    } else {
        // If only the clip differs, the painted area grows to the union. With 0 to 100 cached and
        // 50 to 150 asked for, it becomes 0 to 150 and the old part stays covered.
        if (zoom == m_dCacheZoom && device == m_rcCacheDevice && scroll == m_ptCacheScroll)
            clipDevice = united;
        m_dCacheZoom = zoom;
        m_rcCacheClip = clipDevice;
        m_rcCacheDevice = device;
        m_ptCacheScroll = scroll;
        ++m_nRebuilds;
    }
    POINT corners[4];
    DeviceCorners(dx, dy, zoom, corners);
    if (!IsBackground() && GetParent()) {
        const CPage* pPage = GetPage();
        // A picture without a page or document counts as shown.
        const BOOL shown = pPage && pPage->m_pDocument ? pPage->m_pDocument->m_bShowPictures : TRUE;
        if (PictureDisplayQuality() == kQualityOutline || !shown) {
            DrawOutlineBox(pDC, corners);
            return;
        }
    }
    const int saved = pDC->SaveDC();
    if (!IsBackground() && m_dib.m_nGeomState != 0) {
        // Clipped to the turned frame.
        const POINT quad[4] = {corners[0], corners[3], corners[2], corners[1]};
        CRgn region;
        region.CreatePolygonRgn(quad, 4, ALTERNATE);
        RECT box{};
        // An empty clip is replaced by the frame because an intersection with it would stay empty.
        // SaveDC above and RestoreDC below give the caller its own clip back.
        pDC->SelectClipRgn(&region, pDC->GetClipBox(&box) == NULLREGION ? RGN_COPY : RGN_AND);
    }
    pDC->IntersectClipRect(&clipDevice);
    int paintMode = 0;
    if (rebuild)
        paintMode = (mode & kDrawGrey) ? CDIB::kPaintGrey : (mode & kDrawClipRegion) ? CDIB::kPaintClipRegion : 0;
    m_dib.Paint(pDC, &device, &clipDevice, paintMode);
    pDC->RestoreDC(saved);
}

// The picture blended over what is printed beneath it: the page drawn into
// a bitmap of the picture's size at the print zoom (within the render
// budget), or white when nothing lies beneath.
void CTvxBmp::PrintAlpha(int x, int y, CDC* pDC, double zoom, RECT clip, const CRect& device, CDraw* pStop)
{
    CPage* pPage = GetPage();
    // A visible background already settles the question, so the objects are searched only without
    // one.
    bool beneath = pPage && pPage->m_pBackground && pPage->m_bShowBackground;
    if (pPage && !beneath) {
        CRect mine = m_rect;
        POSITION pos = pPage->GetLastChildPosition(nullptr);
        while (pos && !beneath) {
            CDraw* pObject = pPage->GetPrevChild(&pos);
            // Objects met before the stop object count as beneath. Without a stop object, the walk
            // ends at this picture or at the object held in its user data.
            if (pObject == pStop || (!pStop && (pObject == this || pObject == reinterpret_cast<CDraw*>(INT_PTR(GetUserData())))))
                break;
            POINT offset{};
            pPage->GetDirectChildOffset(&offset, pObject);
            CRect r = pObject->Rect();
            // Moves the other object's rectangle into this picture's coordinates, where m_rect
            // lies. With an offset of 500 and x at 300, a left edge of 100 becomes 300.
            r.OffsetRect(offset.x - x, offset.y - y);
            CRect common;
            beneath = common.IntersectRect(r, mine);
        }
    }
    if (!beneath) {
        m_dib.PaintAlpha(pDC, nullptr, &device);
        return;
    }
    const CRect bounds = GetCornerBounds();
    const bool preview = pDC->IsPrintPreview();
    int width = m_dib.m_bmpDisplay.Width, height = m_dib.m_bmpDisplay.Height;
    double renderZoom = zoom;
    if (!preview) {
        width = int(bounds.Width() * zoom / 1000);
        height = int(bounds.Height() * zoom / 1000);
        // Beyond the budget the composite is made at a lower resolution.
        const double pixels = double(width) * height;
        if (pixels > double(kRenderPixelBudget)) {
            // The root spreads the cut over both sides: four times the budget gives f = 0.5,
            // halving width, height and zoom, so the page still fills the bitmap exactly.
            const double f = std::sqrt(double(kRenderPixelBudget) / pixels);
            width = int(width * f);
            height = int(height * f);
            renderZoom = zoom * f;
        }
    } else if (bounds.Width() > 0) {
        // Preview takes the display bitmap's size and derives the zoom from it: 600 pixels for
        // 3000 units give 200.
        renderZoom = width * 1000.0 / bounds.Width();
    }
    struct_LEAD_Bitmap below;
    CDC* pMemDC = nullptr;
    if (width > 0 && height > 0 && L_CreateBitmap(&below, width, height, 24) == SUCCESS &&
        L_FillBitmap(&below, RGB(255, 255, 255)) == SUCCESS)
        pMemDC = L_CreateLeadDC(&below);
    if (!pMemDC) {
        // No memory for the composite: the picture over white.
        L_FreeBitmap(&below);
        m_dib.PaintAlpha(pDC, nullptr, &device);
        return;
    }
    // The page origin is put at the frame's top left, so that corner falls on pixel (0, 0).
    // Drawing stops at this picture or the given object, which keeps the picture out of its own
    // backdrop.
    pPage->Draw(pMemDC, renderZoom, x + bounds.left, y + bounds.top, clip, pStop ? pStop : this, 1);
    L_DeleteLeadDC(pMemDC);
    m_dib.PaintAlpha(pDC, &below, &device);
    L_FreeBitmap(&below);
}
