// The picture's shadows: the soft shadow (type 6), a blurred and tinted
// copy of its silhouette held by a foreground picture, and the polygon
// shadows and extrusions (types 0 to 5) built from its four corners.
#include "pictures/CTvxBmp.h"

#include "drawing/CSurface.h"
#include "drawing/Extrusion.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadRegion.h"
#include "platform/imaging/LeadShadow.h"

#include <cmath>
#include <memory>
#include <utility>

void CTvxBmp::BuildExtrusion(const CExtrusionParams* pParams)
{
    m_extrusion.Set(*pParams);
    delete std::exchange(m_pExtrusion, nullptr);
    if (m_extrusion.type == 6)
        BuildSoftShadow();
    else if (m_extrusion.type >= 0 && m_extrusion.type <= 5)
        BuildPolygonShadow();
    if (m_pExtrusion)
        m_pExtrusion->SetParent(m_pParent);
    RecalcBounds(0, 0, 0);
}

void CTvxBmp::BuildSoftShadow()
{
    // 1. The silhouette, black where the picture shows.
    struct_LEAD_Bitmap silhouette;
    const CDIB& d = m_dib;
    const bool turned = d.m_nGeomState != 0 && !IsRightAngleTurn(d.m_dAngle);
    if (d.m_nTransparency == CDIB::kAlphaMask || (turned && d.m_bmpMask.Flags.Allocated)) {
        L_CopyBitmap(&silhouette, &d.m_bmpMask);
    } else if (d.m_nTransparency == CDIB::kColorKey) {
        L_CreateColorKeyMask(&d.m_bmpDisplay, d.m_bmpDisplay.Transparency, &silhouette);
    } else if (d.m_bmpDisplay.Flags.Allocated) {
        L_CopyBitmap(&silhouette, &d.m_bmpDisplay);
        L_FillBitmap(&silhouette, RGB(0, 0, 0));
    }
    // A picture with nothing to show casts no shadow.
    if (!silhouette.Flags.Allocated || silhouette.Width <= 0 || silhouette.Height <= 0)
        return;
    // 2. The blur grows with the resolution, so the softness stays the same
    // on paper.
    const int n = std::max(0, m_extrusion.fixedPoint);
    long long blur = std::max(1LL, (long long)ComputeDPI(FALSE) * n / 250);
    // 3 and 4. The canvas, larger by the blur in the proportions of the
    // silhouette.
    struct_LEAD_Bitmap canvas;
    if (L_ColorResBitmap(&silhouette, &canvas, 24, CRF_BYTEORDERBGR) != SUCCESS) {
        L_FreeBitmap(&silhouette);
        return;
    }
    L_FreeBitmap(&silhouette);
    const int w = canvas.Width, h = canvas.Height;
    // A blur beyond the picture's smaller side adds only blank canvas: a
    // damaged strength must not size a huge one (the canvas stays within
    // twice the picture each way).
    const int k = int(std::min<long long>(blur, std::min(w, h)));
    const double r = double(w) / h;
    int nw, nh;
    double g;
    if (r > 1) {
        nw = w + int(std::floor(k * r + 0.5));
        nh = h + k;
        g = double(h + k) / h;
    } else {
        nw = w + k;
        nh = h + int(std::trunc(k / r));
        g = double(w + k) / w;
    }
    if (L_ResizeBitmapCanvas(&canvas, nw, nh, k / 2, k / 2, RGB(255, 255, 255)) != SUCCESS ||
        L_AverageBlurBitmap(&canvas, k) != SUCCESS) {
        L_FreeBitmap(&canvas);
        return;
    }
    // 5. Alpha: dark where the shadow is dense.
    struct_LEAD_Bitmap alpha;
    if (L_CopyBitmap(&alpha, &canvas) != SUCCESS || L_GrayScaleBitmap(&alpha) != SUCCESS ||
        L_InvertBitmap(&alpha) != SUCCESS) {
        L_FreeBitmap(&canvas);
        L_FreeBitmap(&alpha);
        return;
    }
    // 6. The shadow object.
    if (m_settings.m_shadowColor != 0)
        L_TintBitmap(&canvas, m_settings.m_shadowColor);
    auto pShadow = std::make_unique<CForeBmp>();
    const BOOL loaded = pShadow->LoadFromBitmap(0, 0, canvas);
    L_FreeBitmap(&canvas);
    if (loaded)
        pShadow->m_dib.SetAlphaMask(&alpha, FALSE);
    L_FreeBitmap(&alpha);
    if (!loaded)
        return;
    // 7. Its frame: the corner bounds grown by the canvas's growth.
    CRect frame = GetCornerBounds();
    const int gx = int(std::floor(frame.Width() * (g - 1) + 0.5));
    const int gy = int(std::floor(frame.Height() * (g - 1) + 0.5));
    frame.InflateRect(gx, gy);
    pShadow->SetCropRect(frame.left, frame.top, frame.right, frame.bottom);
    m_pExtrusion = pShadow.release();
}

void CTvxBmp::BuildPolygonShadow()
{
    using namespace extrusion;
    const CExtrusionParams& p = m_extrusion;
    CPoint lowest = m_corners[0];
    for (int i = 1; i < 4; ++i) {
        if (m_corners[i].y > lowest.y)
            lowest = m_corners[i];
    }
    const POINT front[4] = {m_corners[3], m_corners[2], m_corners[1], m_corners[0]};
    POINT back[4] = {front[0], front[1], front[2], front[3]};
    ScaleOutline(back, 4, p, FixedPoint(m_rcBase, p.fixedPoint), lowest);
    if (p.type == 2)
        Slant(back, 4, p, lowest, TRUE);
    else
        Offset(back, 4, p);
    CSettings style = FaceStyle(m_settings.m_shadowColor);
    if (p.type == 3) {
        style.m_dashStyle = 6;
        style.m_gradientPoint = extrusion::OffsetOf(p);
    }
    m_pExtrusion = IsFaces(p.type) ? BuildFaces(front, back, 4, TRUE, style, 0) : BuildShadow(back, 4, style);
}
