// Where a printed page goes on the printer's sheet: fitted to the paper, at
// true size with the printer's calibration (aligned when narrower than the
// paper, in tiles when larger), or two pages to a side of a booklet.
#include "document/CTavixDoc.h"

#include "data/PrinterCalibration.h"
#include "document/CPage.h"
#include "document/MergeOptions.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CPrintInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The print job travels in the print info's user data. The cast is unchecked, so that pointer must
// be a PrintJob or null; callers must handle a null result.
PrintJob* JobOf(CPrintInfo* pInfo)
{
    return pInfo ? static_cast<PrintJob*>(pInfo->m_lpUserData) : nullptr;
}

// Device lengths in document units at a zoom (device pixels per 1/100 mm).
int ToDoc(int device, double zoom) { return DeviceToDoc(device, zoom); }

// Counts the tiles needed to cover a length: 450 over tiles of 200 gives 3. A tile without size
// counts as one instead of dividing by zero.
int CeilDiv(double a, double b) { return b > 0 ? int(std::ceil(a / b)) : 1; }

} // namespace

// The master page under the page, then the page, at one origin and zoom.
BOOL CTavixDoc::PrintAtOrigin(CPage* pPage, CDC* pDC, CPrintInfo* pInfo, double zoom, CPoint origin,
                              const CRect& area)
{
    if (m_pMasterPage && m_pMasterPage != pPage) {
        PrintJob* pJob = JobOf(pInfo);
        // The master prints as a single copy without merge records, whatever the job asks. The
        // whole job is put back before the page itself prints, so the page sees its own options
        // and nothing the master's printing changed in the job.
        const PrintJob kept = pJob ? *pJob : PrintJob();
        if (pJob) {
            pJob->options.copies = 1;
            pJob->options.mergeRecords = 0;
        }
        m_pMasterPage->PrintPage(pDC, zoom, origin.x, origin.y, area, pInfo);
        if (pJob)
            *pJob = kept;
    }
    // Only the page is reduced to its selection; the master has already been printed whole beneath
    // it.
    if (pInfo && pInfo->m_bSelectionOnly)
        return pPage->PrintSelection(pDC, zoom, origin.x, origin.y, area, pInfo);
    return pPage->PrintPage(pDC, zoom, origin.x, origin.y, area, pInfo);
}

BOOL CTavixDoc::PrintPageOnSheet(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo)
        return FALSE;
    CPage* pKept = m_pCurrentPage;
    CPage* pPage = GetPage(int(pInfo->m_nCurPage) - 1);
    if (!pPage)
        return FALSE;
    const PrintJob* pJob = JobOf(pInfo);
    // The master page has no sheet of its own in a merge. It counts as printed, so the job goes
    // on.
    if (pJob && pJob->mergePrinting && pPage == m_pMasterPage)
        return TRUE;
    if (pInfo->m_bPreview)
        m_pCurrentPage = pPage;
    m_pPrintingPage = pPage;
    if (pJob && pJob->mergePrinting && pJob->rectoVerso)
        pPage->UpdateFields();

    const CSize size = pPage->GetPageSize();
    // Sides of at least 1 keep the divisions below valid.
    const int w = std::max<LONG>(size.cx, 1), h = std::max<LONG>(size.cy, 1);
    const CPoint corner = pPage->m_ptPosition;
    const CRect area(corner, CSize(w, h));
    CPoint origin = corner;
    const int physicalW = pDC->GetDeviceCaps(PHYSICALWIDTH), physicalH = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    const int offsetX = pDC->GetDeviceCaps(PHYSICALOFFSETX), offsetY = pDC->GetDeviceCaps(PHYSICALOFFSETY);
    const int dpiX = std::max(pDC->GetDeviceCaps(LOGPIXELSX), 1), dpiY = std::max(pDC->GetDeviceCaps(LOGPIXELSY), 1);
    BOOL result = TRUE;
    if (pPage->m_bFit) {
        // The smaller ratio lets the whole page fit. The factor 1000 is there because 1/100 mm is
        // 1000 document units.
        const double zoom = std::min(physicalW * 1000.0 / w, physicalH * 1000.0 / h);
        // The device's origin is the corner of the printable area, not of the paper. Adding the
        // unprintable margin to the document point shown there puts the page's corner on the
        // paper's corner.
        origin += CPoint(ToDoc(offsetX, zoom), ToDoc(offsetY, zoom));
        result = PrintAtOrigin(pPage, pDC, pInfo, zoom, origin, area);
    } else {
        // For example, 4960 pixels at 600 dpi give 20997, or 209.97 mm.
        const int paperW = physicalW * 2540 / dpiX, paperH = physicalH * 2540 / dpiY; // 1/100 mm
        double percent = 100.0;
        int alignment = 1;
        GetPrinterCalibrationScale(pInfo->GetDeviceName(), pPage->m_bPortrait, percent, alignment);
        const double zoom = std::min(dpiX, dpiY) / 2540.0 * percent / 100.0;
        origin += CPoint(ToDoc(offsetX, zoom), ToDoc(offsetY, zoom));
        // A page up to 5% larger than the paper still goes on one sheet: paper 21000 wide takes a
        // page of up to 22050.
        if (w / 1000.0 <= paperW * 1.05 && h / 1000.0 <= paperH * 1.05) {
            const int pw = ToDoc(physicalW, zoom), ph = ToDoc(physicalH, zoom);
            if (pPage->m_bPortrait) {
                // Alignment applies only when the page is clearly narrower than the paper.
                // Lowering the origin moves the page right: 1 centres it, 2 puts it at the far
                // edge, and other values leave it at the near edge. With pw 21,000,000 and w
                // 10,000,000, centring takes off 5,500,000.
                if (w / 1000.0 * 1.05 < paperW) {
                    if (alignment == 1)
                        origin.x -= RoundToInt((pw - w) / 2.0);
                    else if (alignment == 2)
                        origin.x -= pw - w;
                }
            } else {
                // A landscape page is set against the paper's right edge whatever the alignment,
                // which then acts on the height.
                origin.x -= pw - w;
                if (h / 1000.0 * 1.05 < paperH) {
                    if (alignment == 1)
                        origin.y -= RoundToInt((ph - h) / 2.0);
                    else if (alignment == 2)
                        origin.y -= ph - h;
                }
            }
            result = PrintAtOrigin(pPage, pDC, pInfo, zoom, origin, area);
        } else {
            // Tiles the size of the printable area, rows from the top.
            const int horz = pDC->GetDeviceCaps(HORZRES), vert = pDC->GetDeviceCaps(VERTRES);
            const double tileW = horz * 2540.0 / dpiX, tileH = vert * 2540.0 / dpiY;
            const int nx = CeilDiv(w / 1000.0, tileW), ny = CeilDiv(h / 1000.0, tileH);
            const int rowStart = origin.x;
            for (int row = 0; row < ny && result; ++row) {
                for (int col = 0; col < nx; ++col) {
                    if (!PrintAtOrigin(pPage, pDC, pInfo, zoom, origin, area)) {
                        result = FALSE;
                        break;
                    }
                    // The device page is changed between tiles only. The first start and the last
                    // end are left to the caller, so a break after the last tile would add an
                    // empty sheet.
                    if (row < ny - 1 || col < nx - 1) {
                        pDC->EndPage();
                        pDC->StartPage();
                    }
                    origin.x += ToDoc(horz, zoom);
                }
                // Each row starts again at the left edge, one printable height further down.
                origin.x = rowStart;
                origin.y += ToDoc(vert, zoom);
            }
        }
    }
    m_pPrintingPage = nullptr;
    m_pCurrentPage = pKept;
    return result;
}

// Prints two pages side by side, both placed and scaled by the current page's size. The page
// number in the print info counts booklet sides, not pages.
BOOL CTavixDoc::PrintBookletSide(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || !m_pCurrentPage)
        return FALSE;
    CPage* pKept = m_pCurrentPage;
    const CSize size = pKept->GetPageSize();
    const int w = std::max<LONG>(size.cx, 1), h = std::max<LONG>(size.cy, 1);
    const CPoint corner = pKept->m_ptPosition;
    // The printed pages, the master page left out.
    std::vector<CPage*> printed;
    for (POSITION pos = m_pages.GetHeadPosition(); pos;)
        if (CPage* p = m_pages.GetNext(pos); p != m_pMasterPage)
            printed.push_back(p);
    const int count = int(printed.size());
    const int k = int(pInfo->m_nCurPage) - 1;
    if (k < 0 || k >= count)
        return FALSE;
    CPage* pFirst = printed[size_t(k)];
    CPage* pLast = printed[size_t(count - 1 - k)];
    // Pages are paired from both ends, and the order swaps on every other side so that front and
    // back match. With 8 pages, side 1 holds 8 and 1, and side 2 holds 2 and 7.
    CPage* sides[2] = {k % 2 == 0 ? pLast : pFirst, k % 2 == 0 ? pFirst : pLast};
    // Two page widths must fit across the paper, but only one height.
    const double zoom = std::min(pDC->GetDeviceCaps(PHYSICALWIDTH) * 1000.0 / (2.0 * w),
                                 pDC->GetDeviceCaps(PHYSICALHEIGHT) * 1000.0 / h);
    const CPoint origin = corner + CPoint(ToDoc(pDC->GetDeviceCaps(PHYSICALOFFSETX), zoom),
                                          ToDoc(pDC->GetDeviceCaps(PHYSICALOFFSETY), zoom));
    BOOL result = TRUE;
    for (int s = 0; s < 2; ++s) {
        CPage* pPage = sides[s];
        // Each page of the side prints where its half lies: the page and the
        // master under it, their page numbers its own.
        m_pPrintingPage = pPage;
        // For the right half the origin is one page width lower, which moves that page one width
        // to the right. The difference from `corner` allows for pages that lie elsewhere in the
        // document.
        const CPoint at(origin.x + pPage->m_ptPosition.x - corner.x - s * w,
                        origin.y + pPage->m_ptPosition.y - corner.y);
        const CRect area(pPage->m_ptPosition, CSize(w, h));
        // The call stands before the &&, so the second page prints even when the first has failed,
        // and the failure is still returned.
        result = PrintAtOrigin(pPage, pDC, pInfo, zoom, at, area) && result;
    }
    m_pPrintingPage = nullptr;
    m_pCurrentPage = pKept;
    return result;
}
