// Pages and selections drawn into pictures: previews, thumbnails and the
// picture export; the view's background erase.
#include "document/CPage.h"

#include "drawing/DocUnits.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CDIB.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"

#include <cmath>

namespace {

// Bounds wide enough to clip nothing, while each still fits a 32-bit LONG.
constexpr RECT kNoClip{-2000000000, -2000000000, 2000000000, 2000000000};

// A selected picture with an alpha mask gives the rendering its mask (black
// opaque), which the final inversion turns into the alpha channel.
void UsePictureMaskAsAlpha(CTmpGroup* pGroup, struct_LEAD_Bitmap* pBitmap)
{
    if (!pGroup->IsPicture())
        return;
    // Only the group's first member is looked at.
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    CDIB* pDib = pos ? GetObjectDIB(pGroup->GetNextChild(&pos)) : nullptr;
    if (!pDib || pDib->m_nTransparency != CDIB::kAlphaMask)
        return;
    struct_LEAD_Bitmap shared, mask;
    pDib->GetBitmap(&shared, CDIB::kMask);
    // The mask is resized as a copy, so the picture keeps its own at its original size.
    if (L_CopyBitmap(&mask, &shared) == SUCCESS &&
        L_SizeBitmap(&mask, pBitmap->Width, pBitmap->Height, SIZE_NORMAL) == SUCCESS)
        L_SetBitmapAlpha(pBitmap, &mask);
    L_FreeBitmap(&mask);
}

} // namespace

// Creates the bitmap and draws either the selection or the whole page into it; an empty selection
// also gives the page. If creation fails, nothing is drawn, so callers should check that the
// bitmap is allocated. The alpha channel is settled last, after the device context is gone.
void CPage::RenderToBitmap(struct_LEAD_Bitmap* pBitmap, int width, int height, int bWholePage,
                           int bBackground, int bPageDrawing, int flags, int resolution)
{
    if (L_CreateBitmap(pBitmap, width, height, 32) != SUCCESS)
        return;
    // White, fully opaque: the drawing clears the alpha of what it touches,
    // and inverting the alpha at the end leaves only that opaque.
    L_FillBitmap(pBitmap, RGB(255, 255, 255));
    // The all-white bitmap serves as its own alpha, which makes each pixel start at full value.
    L_SetBitmapAlpha(pBitmap, pBitmap);
    CDC* pDC = L_CreateLeadDC(pBitmap);
    if (!pDC)
        return;
    const UINT mode = UINT(flags);
    bool selectionDrawn = false;
    CTmpGroup* pGroup = GetSelectionGroup();
    const CPoint& sel = m_ptSelectionOffset;
    if (!bWholePage && pGroup->GetChildCount() > 0) {
        CRect r;
        pGroup->GetRect(&r);
        // A selection of no width has no scale: it renders as nothing.
        if (r.Width() > 0) {
            // Zoom is in thousandths of a pixel per document unit: 501 pixels for a selection 1000
            // wide give 500. The width alone sets it, so the height should come from the same
            // proportions.
            const double zoom = (width - 1) * 1000.0 / r.Width();
            const CPoint at(sel.x + r.left, sel.y + r.top);
            if (bBackground)
                DrawPaper(pDC, zoom, at.x, at.y, m_ptPosition.x, m_ptPosition.y, kNoClip, 0);
            if (bPageDrawing)
                Draw(pDC, zoom, at.x, at.y, kNoClip, nullptr, mode);
            else {
                pGroup->SortByStackingOrder(1); // back-most first, as drawn
                pGroup->Draw(sel.x, sel.y, pDC, zoom, at.x, at.y, kNoClip, mode, 0, 0);
                selectionDrawn = true;
            }
        }
    } else {
        const double zoom = width * 1000.0 / GetPageSize().cx + 0.000001;
        CPoint partOffset, partOrigin;
        GetPartOffset(partOffset);
        GetPartOrigin(partOrigin);
        const CPoint at(m_ptPosition.x + partOffset.x, m_ptPosition.y + partOffset.y);
        if (bBackground) {
            DrawPaper(pDC, zoom, partOrigin.x, partOrigin.y, m_ptPosition.x, m_ptPosition.y,
                      kNoClip, 0);
            CPage* pMaster = m_pDocument ? m_pDocument->m_pMasterPage : nullptr;
            // The master goes between the paper and the page's own objects.
            if (pMaster && pMaster != this)
                pMaster->Draw(pDC, zoom, at.x, at.y, kNoClip, nullptr, mode);
        }
        if (bPageDrawing)
            Draw(pDC, zoom, at.x, at.y, kNoClip, nullptr, mode);
        else
            pGroup->Draw(sel.x, sel.y, pDC, zoom, at.x, at.y, kNoClip, mode, 0, 0);
    }
    // Drawing has to be finished and the context released before the alpha is read and replaced.
    L_DeleteLeadDC(pDC);
    // Only a selection drawn by itself may use its picture's mask; page drawing or paper would be
    // cut by it.
    if (selectionDrawn)
        UsePictureMaskAsAlpha(pGroup, pBitmap);
    struct_LEAD_Bitmap alpha;
    if (L_GetBitmapAlpha(pBitmap, &alpha) == SUCCESS) {
        L_InvertBitmap(&alpha);
        L_SetBitmapAlpha(pBitmap, &alpha);
        L_FreeBitmap(&alpha);
    }
    if (resolution) {
        pBitmap->XResolution = resolution;
        pBitmap->YResolution = resolution;
    }
}

// The longer side becomes side pixels: a page of 2100 by 2970 with side 100 gives 71 by 100. It is
// drawn at three times that, 213 by 300, and resampled down for smoother edges.
void CPage::RenderThumbnail(struct_LEAD_Bitmap* pBitmap, int side)
{
    const CSize size = GetPageSize();
    if (size.cx <= 0 || size.cy <= 0 || side <= 0)
        return;
    int width = side, height = side;
    if (size.cx > size.cy)
        height = int(double(size.cy) * side / size.cx + 0.5);
    else
        width = int(double(size.cx) * side / size.cy + 0.5);
    // On a very narrow page the short side could round to 0, which makes no bitmap.
    width = std::max(width, 1);
    height = std::max(height, 1);
    RenderToBitmap(pBitmap, width * 3, height * 3, 1, 1, 1, 1, 0);
    if (pBitmap->Flags.Allocated)
        L_SizeBitmap(pBitmap, width, height, SIZE_RESAMPLE);
}

double CPage::GetAspectRatio(int bPage)
{
    if (!bPage && GetSelectionGroup()->GetChildCount() > 0) {
        CRect r;
        GetSelectionGroup()->GetRect(&r);
        return r.Height() != 0 ? double(r.Width()) / r.Height() : 0.0;
    }
    const CSize size = GetPageSize();
    return size.cy != 0 ? double(size.cx) / size.cy : 0.0;
}

void CPage::EraseBackground(CDC* pDC, double zoom, int xScroll, int yScroll, RECT rect)
{
    if (m_bPrinting || !pDC)
        return;
    // Removes the clip region so that the paper is limited by rect alone.
    pDC->SelectClipRgn(nullptr);
    DrawPaper(pDC, zoom, xScroll, yScroll, m_ptPosition.x, m_ptPosition.y, rect, 1);
}
