// Pages and selections drawn into pictures: previews, thumbnails and the
// picture export; the view's background erase.
#include "document/CPage.h"

#include "app/DocUnits.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"

#include <cmath>

namespace {

constexpr RECT kNoClip{-2000000000, -2000000000, 2000000000, 2000000000};

} // namespace

void CPage::RenderToBitmap(struct_LEAD_Bitmap* pBitmap, int width, int height, int bWholePage,
                           int bBackground, int bPageDrawing, int flags, int resolution)
{
    if (L_CreateBitmap(pBitmap, width, height, 32) != SUCCESS)
        return;
    // White, fully opaque: the drawing clears the alpha of what it touches,
    // and inverting the alpha at the end leaves only that opaque.
    L_FillBitmap(pBitmap, RGB(255, 255, 255));
    L_SetBitmapAlpha(pBitmap, pBitmap);
    CDC* pDC = L_CreateLeadDC(pBitmap);
    if (!pDC)
        return;
    const UINT mode = UINT(flags);
    // The selected objects, from the back to the front.
    const auto drawSelected = [&](double zoom, int xScroll, int yScroll) {
        for (POSITION pos = Seek(m_records.GetTailPosition(), false, Part::Child); pos;) {
            const ChildRecord& rec = Step(&pos, false, Part::Child);
            if (m_selection.Find(rec.pChild))
                rec.pChild->Draw(rec.current.x, rec.current.y, pDC, zoom, xScroll, yScroll,
                                 kNoClip, mode, 0, 0);
        }
    };
    if (!bWholePage && !m_selection.IsEmpty()) {
        const CRect r = GetSelectionRect();
        // A selection of no width has no scale: it renders as nothing.
        if (r.Width() > 0) {
            const double zoom = (width - 1) * 1000.0 / r.Width();
            if (bBackground)
                DrawPaperForRender(pDC, zoom, r.left, r.top, m_ptPosition, kNoClip);
            if (bPageDrawing) {
                DrawPageForRender(pDC, zoom, r.left, r.top, kNoClip, mode);
            } else {
                drawSelected(zoom, r.left, r.top);
            }
        }
    } else {
        const double zoom = width * 1000.0 / GetPageSize().cx + 0.000001;
        CPoint partOffset, partOrigin;
        GetPartOffset(partOffset);
        GetPartOrigin(partOrigin);
        const CPoint at(m_ptPosition.x + partOffset.x, m_ptPosition.y + partOffset.y);
        if (bBackground) {
            DrawPaperForRender(pDC, zoom, partOrigin.x, partOrigin.y, m_ptPosition, kNoClip);
            CPage* pMaster = m_pDocument ? m_pDocument->m_pMasterPage : nullptr;
            if (pMaster && pMaster != this)
                pMaster->DrawPageForRender(pDC, zoom, at.x, at.y, kNoClip, mode);
        }
        if (bPageDrawing) {
            DrawPageForRender(pDC, zoom, at.x, at.y, kNoClip, mode);
        } else {
            drawSelected(zoom, at.x, at.y);
        }
    }
    L_DeleteLeadDC(pDC);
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
    width = std::max(width, 1);
    height = std::max(height, 1);
    RenderToBitmap(pBitmap, width * 3, height * 3, 1, 1, 1, 1, 0);
    if (pBitmap->Flags.Allocated)
        L_SizeBitmap(pBitmap, width, height, SIZE_RESAMPLE);
}

double CPage::GetAspectRatio(int bPage)
{
    if (!bPage && !m_selection.IsEmpty()) {
        const CRect r = GetSelectionRect();
        return r.Height() != 0 ? double(r.Width()) / r.Height() : 0.0;
    }
    const CSize size = GetPageSize();
    return size.cy != 0 ? double(size.cx) / size.cy : 0.0;
}

void CPage::EraseBackground(CDC* pDC, double zoom, int xScroll, int yScroll, RECT rect)
{
    if (m_bPrinting || !pDC)
        return;
    pDC->SelectClipRgn(nullptr);
    DrawPaperForRender(pDC, zoom, xScroll, yScroll, m_ptPosition, rect);
}

// The paper under the page: the sheet in white, cut to the clip.
void CPage::DrawPaperForRender(CDC* pDC, double zoom, int xScroll, int yScroll, CPoint sheet,
                               RECT clip)
{
    const CSize size = GetPageSize();
    CRect paper(sheet.x, sheet.y, sheet.x + size.cx, sheet.y + size.cy);
    paper.IntersectRect(paper, CRect(clip));
    if (paper.IsRectEmpty())
        return;
    CRect device;
    DocToDeviceRect(device, paper.left - xScroll, paper.top - yScroll, paper.right - xScroll,
                    paper.bottom - yScroll, zoom);
    pDC->FillSolidRect(&device, RGB(255, 255, 255));
}

// The page's objects, from the back to the front.
void CPage::DrawPageForRender(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip,
                              UINT flags)
{
    CComplexDraw::Draw(0, 0, pDC, zoom, xScroll, yScroll, clip, flags, 0, 0);
}
