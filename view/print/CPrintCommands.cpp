#include "view/print/CPrintCommands.h"

#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CPrintInfo.h"
#include "platform/win/CWinApp.h"
#include "platform/win/PrintDialog.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"
#include "view/print/CDlgImpressionRep.h"

#include <QPageLayout>
#include <QPrinter>

#include <algorithm>

BEGIN_MESSAGE_MAP(CPrintCommands, CViewCommands)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
END_MESSAGE_MAP()

void CPrintCommands::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.GetTavixDocument() && m_view.m_pCurrentPage);
}

void CPrintCommands::OnFilePrint()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    CWinApp* pApp = AfxGetApp();
    if (!pDoc || !pCurrent || !pApp)
        return;

    // A design in the first label only: how to repeat it over the sheet.
    MergeOptions options = MergeOptions::Plain();
    CPage* pRepeated = nullptr;
    if (pCurrent->DesignFitsFirstLabel()) {
        int columns = 1, rows = 1;
        const int labels = pCurrent->GetPartCount(columns, rows);
        CDlgImpressionRep::SheetLayout layout;
        layout.origin = pCurrent->m_grid.m_origin;
        layout.step = pCurrent->m_grid.m_step;
        layout.size = pCurrent->m_grid.m_size;
        layout.sheet = pCurrent->GetPageSize();
        layout.columns = columns;
        layout.rows = rows;
        layout.bElliptic = pCurrent->m_grid.m_nOptionB < 0;
        CDlgImpressionRep dialog(labels, layout, &m_view);
        CTavixApp* pTavix = GetTavixApp();
        if (pTavix) {
            dialog.m_nOutlines = pTavix->m_nPrintOutlines != 0;
            dialog.m_nMarks = pTavix->m_nPrintMarks != 0;
        }
        if (dialog.DoModal() != IDOK)
            return;
        if (pTavix) {
            pTavix->m_nPrintOutlines = dialog.m_nOutlines;
            pTavix->m_nPrintMarks = dialog.m_nMarks;
        }
        dialog.GetPrintChoice(options.copies, options.skipBefore, options.order);
        pRepeated = pCurrent;
    }

    // The current page alone, or from the first page to the last used one.
    const int count = pDoc->GetPageCount();
    const int current = std::max(pDoc->GetPageNumber(pCurrent), 1);
    int from = current, to = current;
    if (current == 1)
        to = std::clamp(pDoc->GetUsedPageCount(), 1, count);

    // The paper is the page's, the sheet's corner the printer's origin.
    QPrinter& printer = pApp->Printer();
    const CSize size = pCurrent->GetPageSize();
    const double widthMm = size.cx / 100000.0, heightMm = size.cy / 100000.0;
    if (widthMm > 0 && heightMm > 0) {
        const bool portrait = heightMm >= widthMm;
        const QSizeF mm = portrait ? QSizeF(widthMm, heightMm) : QSizeF(heightMm, widthMm);
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                                          portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                          QMarginsF(0, 0, 0, 0)));
    }
    if (!RunPrintDialog(printer, m_view.m_hWnd, 1, count, from, to))
        return;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = std::max(printer.toPage(), from);
    } else {
        from = 1;
        to = count;
    }
    if (!PrintPages(printer, from, to, pRepeated, options)) {
        CString text;
        const CString where = CString::FromQString(printer.outputFileName().isEmpty() ? printer.printerName()
                                                                                      : printer.outputFileName());
        AfxFormatString1(text, IDS_PRINT_FAILED, where);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

BOOL CPrintCommands::PrintPages(QPrinter& printer, int from, int to, CPage* pRepeated, const MergeOptions& options)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc)
        return FALSE;
    CPage* pCurrent = m_view.m_pCurrentPage;
    CPage* pMaster = pDoc->m_pMasterPage;
    CDC dc;
    if (!dc.AttachPrinter(&printer) || dc.StartDoc(pDoc->GetTitle()) <= 0)
        return FALSE;
    const double zoom = printer.resolution() / 2540.0; // device pixels per 1/100 mm
    const RECT area{-100000000, -100000000, 100000000, 100000000};
    MergeOptions repeat = options, plain = MergeOptions::Plain();
    CPrintInfo info;
    info.m_strDeviceName = CString::FromQString(printer.printerName());
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    bool ok = true;
    for (int n = std::max(from, 1); n <= to && info.m_bContinuePrinting; ++n) {
        CPage* pPage = pDoc->GetPage(n - 1);
        if (!pPage || pPage == pMaster)
            continue;
        if (dc.StartPage() <= 0) {
            ok = false;
            break;
        }
        info.m_nCurPage = UINT(n);
        const CPoint at = pPage->m_ptPosition;
        if (pMaster) {
            CPrintInfo masterInfo = info;
            masterInfo.m_lpUserData = &plain;
            pMaster->PrintPage(&dc, zoom, at.x, at.y, area, &masterInfo);
        }
        info.m_lpUserData = pPage == pRepeated ? &repeat : &plain;
        pPage->PrintPage(&dc, zoom, at.x, at.y, area, &info);
        if (dc.EndPage() <= 0) {
            ok = false;
            break;
        }
    }
    if (pCurrent)
        pDoc->SetCurrentPage(pCurrent, 0);
    if (!ok) {
        dc.AbortDoc();
        return FALSE;
    }
    return dc.EndDoc() > 0;
}
