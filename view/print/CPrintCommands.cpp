/*
 * Runs a view's print, merged print, preview, poster and PDF export commands. PrintDocument
 * settles the paper, has OnPreparePrinting build a PrintJob and ask the dialogs, then passes a
 * page range to RunJob; the preview calls RunJob itself each time it is painted. RunJob drives the
 * print loop over a ViewPrintTarget, whose callbacks come back to OnPrepareDC and OnPrint for each
 * sheet. The PrintJob travels in the CPrintInfo's m_lpUserData, and a job that was prepared must
 * be closed by OnEndPrinting, which frees it. While m_pPdfDevice is set, PrintDocument prints to
 * that device instead of the application's printer.
 */
#include "view/print/CPrintCommands.h"

#include "view/CViewServices.h"
#include "view/dialogs/color/CDlgColor.h"
#include "document/CAppState.h"
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CPaperSizeTable.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "data/export/PosterLayout.h"
#include "view/dialogs/merge/CDlgFusion.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PrinterDevMode.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/afx/StringTable.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CPrintInfo.h"
#include "platform/win/CWinApp.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"
#include "view/commands/CColorCommands.h"
#include "view/commands/CPropertyCommands.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/dialogs/CDlgZorder.h"
#include "view/print/CDlgImpressionRep.h"
#include "view/print/CDlgPrintPoster.h"
#include "view/print/CPrintDlgWithBackground.h"
#include "view/print/CPrintingDialog.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <optional>

// The range entry sends both PDF commands to OnExportPdf, which tells them apart by their id.
BEGIN_MESSAGE_MAP(CPrintCommands, CViewCommands)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(ID_FILE_PRINT_MERGED, OnFilePrintMerged)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, OnUpdateFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrint)
    ON_COMMAND_RANGE(ID_EXPORT_PDF_CURRENT, ID_EXPORT_PDF_PAGES, OnExportPdf)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EXPORT_PDF_CURRENT, ID_EXPORT_PDF_PAGES, OnUpdateFilePrint)
    ON_COMMAND(ID_EXPORT_OBJECT_IMAGE, OnExportObjectImage)
    ON_COMMAND(ID_PRINT_POSTER, OnPrintPoster)
    ON_UPDATE_COMMAND_UI(ID_PRINT_POSTER, OnUpdateFilePrint)
END_MESSAGE_MAP()

namespace {

// A print sets the whole sheet as its page; the printer gets its margins back
// when the print ends, so that a preview or the next job measures as before.
struct FullPageKept {
    explicit FullPageKept(QPrinter& p) : printer(p), fullPage(p.fullPage()) {}
    ~FullPageKept() { printer.setFullPage(fullPage); }
    // A copy would put the full-page setting back a second time, at the end of its own scope.
    FullPageKept(const FullPageKept&) = delete;
    FullPageKept& operator=(const FullPageKept&) = delete;
    QPrinter& printer;
    const bool fullPage;
};

// Set in the state even when no window was hidden, so a state made by HideModelessWindows is never
// 0. The window flags start at 4 and do not overlap it.
constexpr int kStateBase = 2;

// The modeless windows a preview hides, by their flag in the view's state word.
struct ModelessWindow {
    int flag;
    CWnd* pWnd;
};

// The list is built anew at each call, because the windows may have been made or destroyed since
// the last one. An entry's pWnd may be null, so callers test it, and its m_hWnd, before use.
std::vector<ModelessWindow> ModelessWindows(CTavixView& view)
{
    std::vector<ModelessWindow> windows;
    if (CViewServices* app = ViewServices()) {
        // The flags are or-ed into one state word, so each must stay a separate bit.
        const std::pair<int, CViewServices::TransformDialog> dialogs[] = {
            {4, CViewServices::kDlgRotation},
            {8, CViewServices::kDlgSlant},
            {16, CViewServices::kDlgReflection},
            {32, CViewServices::kDlgScaling},
        };
        for (const auto& [flag, which] : dialogs)
            windows.push_back({flag, app->MadeTransformDialog(which)});
    }
    windows.push_back({64, view.Commands<CPropertyCommands>().GetObjectManager()});
    windows.push_back({256, view.Commands<CColorCommands>().GetColorDialog()});
    return windows;
}

// The cast holds only once OnPreparePrinting or PrintPages has stored a PrintJob. Before that,
// PrintDocument puts the bare value 1 there as its merge mark, which must not be followed as a
// pointer.
PrintJob* JobOf(CPrintInfo* pInfo) { return pInfo ? static_cast<PrintJob*>(pInfo->m_lpUserData) : nullptr; }

// The device takes the page's paper and orientation: a booklet prints
// landscape; a custom page at true size turns the sheet when that takes
// fewer sheets; any other page keeps its own orientation.
void TakeLayout(QPagedPaintDevice& device, const CPage& page, BOOL bBooklet, BOOL bDirect)
{
    // Null for a PDF writer, which is a paged device but no QPrinter; its resolution is then read
    // from the logical dpi and it has no copy count to reset.
    auto* printer = dynamic_cast<QPrinter*>(&device);
    BOOL bPortrait = page.m_bPortrait;
    if (bBooklet) {
        bPortrait = FALSE;
    } else if (page.m_nPaperIndex == CPaperSizeTable::kCount - 1 && !page.m_bFit) {
        // The printable area as the device measures it, in 1/100 mm.
        const int dpi = std::max(printer ? printer->resolution() : device.logicalDpiX(), 1);
        const QRect printable = device.pageLayout().paintRectPixels(dpi);
        // At 600 dpi a printable width of 4960 pixels gives 4960 * 2540 / 600 = 20997, that is
        // 209.97 mm.
        const int w = printable.width() * 2540 / dpi, h = printable.height() * 2540 / dpi;
        // Page sizes count 100000 units to the millimetre, so dividing by 1000 brings them to the
        // 1/100 mm of w and h: 21000000 becomes 21000, or 210 mm.
        const CSize size = page.GetPageSize();
        const BOOL bDevicePortrait = w < h;
        // The answer is relative to the sheet as the device now holds it: a turn gives the
        // opposite of the device's orientation, not of the page's.
        bPortrait = TurnSheetForPage(size.cx / 1000, size.cy / 1000, w, h) ? !bDevicePortrait : bDevicePortrait;
    }
    // A direct print makes one copy; the count is the job's, set before it starts.
    const BOOL bResetCopies = bDirect && printer && printer->printerState() != QPrinter::Active;
    SetDevModeForPage(device, page.m_nPaperIndex, bPortrait, bResetCopies, page.m_bFit);
}

// The pages of the view's document on a device context, through the view's
// printing operations.
class ViewPrintTarget : public PrintTarget {
public:
    // Keeps references only, so the device context, the run and the print info must outlive the
    // target.
    ViewPrintTarget(CDC& dc, CPrintCommands& commands, CTavixDoc& doc, const PrintRun& run, CPrintInfo& info)
        : m_dc(dc), m_commands(commands), m_doc(doc), m_run(run), m_info(info)
    {
    }

    // In a booklet n counts sides of two pages each: with 8 printed pages, sides 1 to 4 print and
    // 5 onwards are skipped. Otherwise n is a page number from 1, and a number past the last page
    // or the master page itself is skipped.
    bool Skip(int n) override
    {
        if (m_run.booklet)
            return n > PrintedPages() / 2;
        CPage* pPage = m_doc.GetPage(n - 1);
        return !pPage || pPage == m_doc.m_pMasterPage;
    }

    // The order matters: OnPrepareDC sets the paper, which must be done before the sheet begins,
    // and the drawing rectangle is read after StartPage so that it measures the sheet just begun.
    // FALSE from here means the sheet could not start.
    bool StartPage(int n) override
    {
        m_info.m_nCurPage = UINT(n);
        m_commands.OnPrepareDC(&m_dc, &m_info);
        if (m_pProgress)
            m_pProgress->ShowPage(UINT(n));
        if (m_dc.StartPage() <= 0)
            return false;
        m_info.m_rectDraw.SetRect(0, 0, m_dc.GetDeviceCaps(HORZRES), m_dc.GetDeviceCaps(VERTRES));
        return true;
    }

    // Returns nothing to the loop: when OnPrint fails it sets the job's stop mark, which Continue
    // reads.
    void PrintPage(int n) override
    {
        m_info.m_nCurPage = UINT(n);
        m_commands.OnPrint(&m_dc, &m_info);
    }

    bool EndPage() override { return m_dc.EndPage() > 0; }

    // Null until RunJob has made the progress box; StartPage then shows no page number.
    CPrintingDialog* m_pProgress = nullptr;

    // Three things end the run: the print info's own flag, a page that failed to print, and the
    // abort handler.
    bool Continue() override
    {
        const PrintJob* pJob = JobOf(&m_info);
        return m_info.m_bContinuePrinting && !(pJob && pJob->stop) && PrintAbortProc(&m_dc, 0);
    }

private:
    // The pages a booklet holds: the master page is printed under each.
    int PrintedPages() const { return m_doc.GetPageCount() - (m_doc.m_pMasterPage ? 1 : 0); }

    CDC& m_dc;
    CPrintCommands& m_commands;
    CTavixDoc& m_doc;
    const PrintRun& m_run;
    CPrintInfo& m_info;
};

// The pages the print dialog chose: a range, the current page or all.
void TakeDialogRange(const QPrinter& printer, int current, int count, PrintRun& run)
{
    // QPrinter gives 0 for a first page that was not set, and the choice then falls through to all
    // pages. A last page below the first is raised to it, so 5 to 3 prints page 5 alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        run.from = printer.fromPage();
        run.to = std::max(printer.toPage(), run.from);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        run.from = run.to = current;
    } else {
        // A print of the selection also lands here; PreparePrintDialog narrows it to the current
        // page afterwards.
        run.from = 1;
        run.to = count;
    }
}

// The PDF file's proposed name: the document's title (without its modified
// mark) without its ".QVS", or "pavonel".
CString PdfFileName(CString title)
{
    QString name = title.ToQString();
    if (name.endsWith(QStringLiteral(".qvs"), Qt::CaseInsensitive))
        name.chop(4);
    // Trimmed after the suffix is cut, so "Carte .qvs" gives "Carte.pdf", and a title of blanks or
    // of ".qvs" alone falls back to the default name.
    name = name.trimmed();
    return CString::FromQString((name.isEmpty() ? QStringLiteral("pavonel") : name) + QStringLiteral(".pdf"));
}

} // namespace

// Shared by the print, direct print, preview, poster and PDF entries: they need a document with a
// current page and are greyed during a free deformation.
void CPrintCommands::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.GetTavixDocument() && m_view.m_pCurrentPage &&
                   AppEditMode() != EditMode::FreeDeformation);
}

// The second argument is the merge choice: -1 lets PrintDocument ask if the document has a merge
// source, 0 prints without merging, 1 merges without asking.
void CPrintCommands::OnFilePrint() { PrintDocument(FALSE, -1); }

void CPrintCommands::OnFilePrintDirect() { PrintDocument(TRUE, -1); }

void CPrintCommands::OnFilePrintMerged() { PrintDocument(FALSE, 1); }

// One of printer and pdf must be set; the printer wins if both are.
QPagedPaintDevice& PrintDevice::Paged() const
{
    if (printer)
        return *printer;
    return *pdf;
}

QString PrintDevice::PrinterName() const { return printer ? printer->printerName() : QString(); }

// A PDF writer has no printer name, so this file name is what lets it pass PreparePrintDialog's
// test for a usable device.
QString PrintDevice::FileName() const { return printer ? printer->outputFileName() : pdfFile; }

// PrintOn sets m_pPdfDevice for the length of one export; at any other time the output is the
// application's printer.
PrintDevice CPrintCommands::OutputDevice(CWinApp& app) const
{
    return m_pPdfDevice ? *m_pPdfDevice : PrintDevice{&app.Printer()};
}

// Gives kNone when there was nothing to print, when a dialog was refused or the preparation
// failed, and when the run was cancelled; kPrinted only for a run that reached its end; kFailed
// for the rest.
CPrintCommands::PrintOutcome CPrintCommands::PrintDocument(BOOL bDirect, int merge)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    CWinApp* pApp = AfxGetApp();
    if (!pDoc || !pCurrent || !pApp)
        return PrintOutcome::kNone;
    if (pDoc->GetUsedPageCount() == 0) {
        MessageBeep(MB_ICONINFORMATION);
        return PrintOutcome::kNone;
    }
    // The tests run in order, so a document without a merge link or source gets no question and
    // prints unmerged.
    if (merge < 0)
        merge = pDoc->HasMergeLink() && pDoc->GetMergeSource() &&
                AfxMessageBox(IDS_MERGE_TO_PRINTER, MB_YESNO | MB_ICONQUESTION) == IDYES;
    const BOOL bMerged = merge > 0;
    // May be null even when bMerged is set, as the merged print command does not check for a
    // source; the steps below test pSource itself.
    CMergeDataSource* pSource = bMerged ? pDoc->GetMergeSource() : nullptr;
    // An open text edit is ended before the page is measured and drawn.
    if (m_view.GetEditedText())
        m_view.EndCurrentEdits(AppEditMode(), TRUE);
    // Mirror and booklet are chosen anew for each print; the background box
    // keeps its last choice.
    if (CViewServices* pTavix = ViewServices())
        pTavix->PrintMirror() = pTavix->PrintBooklet() = 0;

    // A merge asks first how the records repeat over the labels and fit
    // their paragraphs.
    MergeOptions fusion;
    if (pSource && !bDirect) {
        CDlgFusion dialog(&m_view);
        dialog.showFitGroup = pCurrent->HoldsMergedTextFrame() ? 1 : 0;
        int columns = 1, rows = 1;
        dialog.options.copies = pCurrent->GetMergeParts(columns, rows);
        if (dialog.DoModal() != IDOK)
            return PrintOutcome::kNone;
        dialog.GetOptions(fusion);
    }

    // The paper is the page's, the sheet's corner the printer's origin; the
    // printer goes back to its own margins for whatever uses it next.
    const PrintDevice device = OutputDevice(*pApp);
    // Filled only for a printer. It is declared at this level so that each return below puts the
    // margins back, and it must read the setting before setFullPage changes it.
    std::optional<FullPageKept> keptMargins;
    if (device.printer) {
        keptMargins.emplace(*device.printer);
        device.printer->setFullPage(true);
    }
    const CSize size = pCurrent->GetPageSize();
    // From the page's units to millimetres: 21000000 / 100000 = 210.
    const double widthMm = size.cx / 100000.0, heightMm = size.cy / 100000.0;
    QPageSize paper;
    if (PaperOfIndex(pCurrent->m_nPaperIndex, paper) || !pCurrent->m_bFit) {
        // A page at true size keeps the printer's paper.
        TakeLayout(device.Paged(), *pCurrent, FALSE, bDirect);
    } else if (widthMm > 0 && heightMm > 0) {
        // The size goes in with its short side first and the orientation does the turning: a page
        // 100 mm wide and 60 mm high becomes a 60 by 100 paper in landscape.
        const bool portrait = heightMm >= widthMm;
        const QSizeF mm = portrait ? QSizeF(widthMm, heightMm) : QSizeF(heightMm, widthMm);
        device.Paged().setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                                                 portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                                                 QMarginsF(0, 0, 0, 0)));
    }

    CPrintInfo info;
    info.m_bDirect = bDirect;
    // Only a mark that the print is merged. OnPreparePrinting tests it for null and then replaces
    // it with the real job.
    info.m_lpUserData = bMerged ? reinterpret_cast<void*>(1) : nullptr;
    // On FALSE no job is left to free: either none was made or the failing step has already called
    // OnEndPrinting.
    if (!OnPreparePrinting(&info))
        return PrintOutcome::kNone;
    PrintJob* pJob = JobOf(&info);
    if (pSource) {
        // A page of labels takes one record a label; any other page prints
        // once a record.
        if (!bDirect)
            pJob->options = fusion;
        // Set after the copy of the dialog's options, which replaces them whole. A sheet of 3 by 8
        // labels has 24 parts and so takes 24 records a sheet; a page of one part leaves this 0
        // and repeats by run.records instead.
        int columns = 1, rows = 1;
        pJob->options.mergeRecords = pCurrent->GetPartCount(columns, rows) > 1 ? 1 : 0;
    }
    PrintRun run;
    run.from = int(info.m_nFromPage);
    run.to = int(info.m_nToPage);
    // Read only now: the choice was cleared at the start of this print, so it can only come from
    // the dialogs just shown.
    run.booklet = ViewServices() && ViewServices()->PrintBooklet();
    if (run.booklet) {
        // A booklet ignores the chosen range, since its sides combine pages from the whole
        // document; the target's Skip drops the sides past half the pages.
        run.from = 1;
        run.to = pDoc->GetPageCount();
    }
    // Both values were left by PreparePrintDialog, which OnPreparePrinting calls last.
    run.copies = m_printCopies;
    run.collate = m_printCollate != 0;
    if (pSource && !pJob->options.mergeRecords)
        run.records = std::max(pSource->m_nSelected, 0);
    // The print dialog may have sent the job elsewhere: an export stays a PDF.
    if (m_pPdfDevice && m_pPdfDevice->printer)
        TakePdfDevice(*m_pPdfDevice->printer, m_pPdfDevice->pdfFile, run);
    else if (m_pPdfDevice)
        run.pictureDpi = kPdfPictureResolution;
    const BOOL bPrinted = RunJob(device, run, info);
    // Frees the job, so nothing below may use pJob.
    OnEndPrinting(nullptr, &info);
    // An export says nothing here, as ExportPdf reports the failure itself under the name the user
    // chose.
    if (!bPrinted && !m_pPdfDevice) {
        CString text;
        const CString where =
            CString::FromQString(device.FileName().isEmpty() ? device.PrinterName() : device.FileName());
        AfxFormatString1(text, IDS_PRINT_FAILED, where);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    // Tested before bPrinted, because RunJob returns TRUE for a cancelled run too.
    if (m_lastEnd == PrintEnd::Cancelled)
        return PrintOutcome::kNone;
    // RunJob also returns TRUE when a sheet could not start, having shown its own message, so
    // m_lastEnd is needed to tell that from a finished print.
    return bPrinted && m_lastEnd == PrintEnd::Done ? PrintOutcome::kPrinted : PrintOutcome::kFailed;
}

// Turns the merge mark in m_lpUserData into a PrintJob that pInfo then owns, and fills in the page
// range. On TRUE the caller must end with OnEndPrinting; each FALSE after the job is made has
// already freed it.
BOOL CPrintCommands::OnPreparePrinting(CPrintInfo* pInfo)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    if (!pInfo || !pDoc || !pCurrent)
        return FALSE;
    const BOOL bMerged = pInfo->m_lpUserData != nullptr;
    auto* pJob = new PrintJob;
    pJob->options.mergeRecords = 0;
    pJob->options.fitIndependently = 1;
    pInfo->m_lpUserData = pJob;
    // OnPrint applies the job's repetition or records to this page alone.
    m_pJobPage = pCurrent;

    int columns = 1, rows = 1;
    const int parts = pCurrent->GetPartCount(columns, rows);
    const BOOL bFirstLabel = pCurrent->DesignFitsFirstLabel();
    const UINT current = UINT(std::max(pDoc->GetPageNumber(pCurrent), 1));
    pInfo->m_nMinPage = 1;
    pInfo->m_nMaxPage = UINT(std::max(pDoc->GetPageCount(), 1));
    if (pInfo->m_bDirect) {
        // The design of the first label fills the whole sheet.
        pJob->mergePrinting = bMerged;
        // Repeats without asking when the design sits in the first of several labels: a sheet of
        // 24 parts gets 24 copies, any other page one. A merge fills the labels with records
        // instead.
        pJob->repeatOnSheet = !bMerged && bFirstLabel && parts > 1;
        pJob->options.copies = pJob->repeatOnSheet ? parts : 1;
        // A direct print is the current page alone, so the range shrinks to it and the narrowing
        // further down leaves it be.
        pInfo->m_nMinPage = pInfo->m_nMaxPage = current;
    } else if (bFirstLabel && !bMerged) {
        // A design in the first label only: how to repeat it over the sheet.
        CDlgImpressionRep::SheetLayout layout;
        layout.origin = pCurrent->m_grid.m_origin;
        layout.step = pCurrent->m_grid.m_step;
        layout.size = pCurrent->m_grid.m_size;
        layout.sheet = pCurrent->GetPageSize();
        layout.columns = columns;
        layout.rows = rows;
        layout.bElliptic = pCurrent->m_grid.m_nOptionB < 0;
        CDlgImpressionRep dialog(parts, layout, &m_view);
        dialog.m_bPreview = pInfo->m_bPreview;
        CViewServices* pTavix = ViewServices();
        // The outline and mark choices are shown as last accepted and written back only after OK,
        // so a cancelled dialog changes nothing.
        if (pTavix) {
            dialog.m_nOutlines = pTavix->PrintOutlines() != 0;
            dialog.m_nMarks = pTavix->PrintMarks() != 0;
        }
        if (dialog.DoModal() != IDOK) {
            // The job already exists here and the caller will not free it after a FALSE.
            OnEndPrinting(nullptr, pInfo);
            return FALSE;
        }
        if (pTavix) {
            pTavix->PrintOutlines() = dialog.m_nOutlines;
            pTavix->PrintMarks() = dialog.m_nMarks;
        }
        dialog.GetPrintChoice(pJob->options.copies, pJob->options.skipBefore, pJob->options.order);
        pJob->repeatOnSheet = pJob->options.copies > 1;
    } else {
        pJob->mergePrinting = bMerged;
    }
    // Offers the used pages only: with 12 pages of which 3 are used the range is 1 to 3. The clamp
    // needs at least one page in the document, which the current page assures.
    if (!pInfo->m_bDirect)
        pInfo->m_nMaxPage = UINT(std::clamp(pDoc->GetUsedPageCount(), 1, pDoc->GetPageCount()));
    pInfo->m_nFromPage = pInfo->m_nMinPage;
    pInfo->m_nToPage = pInfo->m_nMaxPage;
    // A preview opens on the current page.
    pInfo->m_nCurPage = current;
    return PreparePrintDialog(pInfo);
}

// Settles the range, the copies and the collation, through the dialog where there is one. Each
// FALSE frees the job first, as OnPreparePrinting passes the result straight on.
BOOL CPrintCommands::PreparePrintDialog(CPrintInfo* pInfo)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    CWinApp* pApp = AfxGetApp();
    if (!pInfo || !pDoc || !pCurrent || !pApp) {
        OnEndPrinting(nullptr, pInfo);
        return FALSE;
    }
    const PrintDevice device = OutputDevice(*pApp);
    // No dialog for a preview, a direct print or a device that is not a QPrinter: the range stays
    // as prepared and one copy is made.
    if (pInfo->m_bPreview || pInfo->m_bDirect || !device.printer) {
        // The printer as it stands: neither a printer nor a file is no printer.
        if (!pInfo->m_bPreview && device.PrinterName().isEmpty() && device.FileName().isEmpty()) {
            AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT, MB_OK | MB_ICONEXCLAMATION);
            OnEndPrinting(nullptr, pInfo);
            return FALSE;
        }
        m_printCopies = 1;
        m_printCollate = FALSE;
        return TRUE;
    }
    // The current page past the first alone, or the whole range.
    const int current = int(pInfo->m_nCurPage);
    // On page 3 the dialog proposes 3 to 3; on page 1 it proposes the whole prepared range.
    const int from = current > 1 ? current : int(pInfo->m_nFromPage);
    const int to = current > 1 ? current : int(pInfo->m_nToPage);
    const int count = pDoc->GetPageCount();
    QPrinter& printer = *device.printer;
    CPrintDlgWithBackground dialog(pCurrent->m_pBackground != nullptr, TRUE,
                                   CPrintDlgWithBackground::OffersBooklet(*pDoc, *pCurrent));
    if (!dialog.Run(printer, m_view.m_hWnd, 1, count, from, to, !m_view.NothingSelected())) {
        OnEndPrinting(nullptr, pInfo);
        return FALSE;
    }
    PrintRun run;
    TakeDialogRange(printer, current, count, run);
    pInfo->m_nFromPage = UINT(run.from);
    pInfo->m_nToPage = UINT(run.to);
    pInfo->m_bSelectionOnly = printer.printRange() == QPrinter::Selection;
    // Must follow TakeDialogRange, which gives a selection all the pages; the selection lies on
    // the current page.
    if (pInfo->m_bSelectionOnly)
        pInfo->m_nFromPage = pInfo->m_nToPage = UINT(current);
    // A printer that makes its own copies gets the count with the job.
    m_printCopies = printer.supportsMultipleCopies() ? 1 : std::max(printer.copyCount(), 1);
    // The copy count above is 1 when the printer multiplies the sheets itself. Asked for 3 copies,
    // the print loop would otherwise send 3 and the printer print 9.
    m_printCollate = printer.collateCopies();
    return TRUE;
}

// Called before each sheet begins, so pages of different paper or orientation can follow one
// another in one job. A booklet's sides all take the layout of the first page.
void CPrintCommands::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDC || !pInfo || !pDoc)
        return;
    QPagedPaintDevice* pDevice = pDC->GetPagedDevice();
    CPage* pPage = m_bBookletRun ? pDoc->GetPage(0) : pDoc->GetPage(int(pInfo->m_nCurPage) - 1);
    if (pDevice && pPage)
        TakeLayout(*pDevice, *pPage, m_bBookletRun, pInfo->m_bDirect);
    pDC->SetMirrorMode(AppState().GetMirrorPrintMode());
}

void CPrintCommands::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    PrintJob* pJob = JobOf(pInfo);
    if (!pDoc || !pJob)
        return;
    // A booklet side has no single page, so pPage is null there and PrintBookletSide works from
    // the side's number.
    CPage* pPage = m_bBookletRun ? nullptr : pDoc->GetPage(int(pInfo->m_nCurPage) - 1);
    // The job's repetition or records fill the sheet of the page it was
    // prepared for; the other pages print as they stand.
    const PrintJob kept = *pJob;
    if (pPage != m_pJobPage) {
        pJob->options = MergeOptions::Plain();
        pJob->repeatOnSheet = 0;
    }
    // Counts the pages printed over the master page during a merge. RunJob sets it to 0 before the
    // loop, so it is 1 for the first page, and back to -1 when the run ends.
    if (pJob->mergePrinting && pDoc->m_pMasterPage && pPage != pDoc->m_pMasterPage)
        ++pDoc->m_pMasterPage->m_nConstructionKind;
    const BOOL printed = m_bBookletRun ? pDoc->PrintBookletSide(pDC, pInfo) : pDoc->PrintPageOnSheet(pDC, pInfo);
    *pJob = kept;
    // Must come after the job is restored, which would otherwise overwrite the stop mark. The
    // target's Continue reads it and ends the run.
    pJob->stop = printed ? 0 : 1;
}

// Accepts a null pInfo, and a second call finds a null pointer and does nothing. The job must come
// from OnPreparePrinting: the one in PrintPages lives on the stack and must not be passed here,
// nor the bare merge mark.
void CPrintCommands::OnEndPrinting(CDC*, CPrintInfo* pInfo)
{
    if (pInfo) {
        delete JobOf(pInfo);
        pInfo->m_lpUserData = nullptr;
    }
    m_pJobPage = nullptr;
}

// Prints without any dialog. The job is a local one, so OnEndPrinting has no part in it, and the
// previous m_pJobPage is put back so that a call inside another prepared job does not disturb it.
BOOL CPrintCommands::PrintPages(QPrinter& printer, const PrintRun& run, CPage* pRepeated,
                                const MergeOptions& options, BOOL bMerged)
{
    CPrintInfo info;
    PrintJob job;
    job.options = options;
    job.mergePrinting = bMerged;
    job.repeatOnSheet = pRepeated && options.copies > 1;
    info.m_lpUserData = &job;
    CPage* pKept = m_pJobPage;
    m_pJobPage = pRepeated;
    const BOOL bPrinted = RunJob(PrintDevice{&printer}, run, info);
    m_pJobPage = pKept;
    return bPrinted;
}

// Needs a PrintJob in info. FALSE means a failure the caller has still to report; a cancelled run
// or a sheet that could not start returns TRUE, and m_lastEnd tells which end it was.
BOOL CPrintCommands::RunJob(const PrintDevice& device, const PrintRun& run, CPrintInfo& info)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    PrintJob* pJob = JobOf(&info);
    if (!pDoc || !pJob)
        return FALSE;
    const BOOL bMerged = pJob->mergePrinting;
    CPage* pCurrent = m_view.m_pCurrentPage;
    CPage* pMaster = pDoc->m_pMasterPage;
    const int count = pDoc->GetPageCount();
    PrintRun clamped = run;
    // In a document of 5 pages a range of 0 to 9 becomes 1 to 5. The open end is passed through
    // untouched.
    clamped.from = std::clamp(run.from, 1, std::max(count, 1));
    clamped.to = run.to == kPrintOpenEnd ? kPrintOpenEnd : std::clamp(run.to, 1, std::max(count, 1));
    // OnPrepareDC and OnPrint read this flag, so it is cleared on each way out and the next job
    // starts as an ordinary one.
    struct Booklet {
        BOOL& flag;
        ~Booklet() { flag = FALSE; }
    } booklet{m_bBookletRun};
    m_bBookletRun = clamped.booklet;
    info.m_strDeviceName = CString::FromQString(device.PrinterName());
    CDC dc;
    ViewPrintTarget target(dc, *this, *pDoc, clamped, info);
    // The first sheet takes the paper of the first page printed: later pages
    // change it before they begin.
    const PrintSpan span = SpanOf(clamped);
    int first = span.first;
    // Passes over what the loop will skip, so that the paper comes from a page that really prints:
    // if page 1 is the master page and the step is 1, page 2 decides.
    while (first != span.end && first >= 1 && target.Skip(first))
        first += span.step;
    // Page numbers start at 1 but GetPage counts from 0.
    if (CPage* pFirst = pDoc->GetPage(clamped.booklet ? 0 : first - 1))
        TakeLayout(device.Paged(), *pFirst, clamped.booklet, info.m_bDirect);
    // Assumed until the loop says otherwise, so that a device that cannot be opened does not leave
    // the end of an earlier run here.
    m_lastEnd = PrintEnd::EndPageFailed;
    const BOOL attached = device.printer ? dc.AttachPrinter(device.printer) : dc.AttachPdf(device.pdf, device.pdfFile);
    if (!attached || dc.StartDoc(pDoc->GetTitleWithoutMark()) <= 0)
        return FALSE;
    // The progress box, whose "Annuler" the job's abort procedure answers
    // (a handler already installed, a test's, stays).
    CPrintingDialog progress(&m_view);
    progress.SetDlgItemText(CPrintingDialog::IDC_DOCUMENT, pDoc->GetTitle());
    progress.SetDlgItemText(CPrintingDialog::IDC_PRINTER, CString::FromQString(device.PrinterName()));
    progress.SetDlgItemText(CPrintingDialog::IDC_PORT, CString::FromQString(device.FileName()));
    target.m_pProgress = &progress;
    // The handler in place can only be learnt by setting another, so ours goes in first and gives
    // way again if there was one.
    const PrintAbortHandler previous = SetPrintAbortHandler(PrintingAbortProc);
    if (previous)
        SetPrintAbortHandler(previous);
    // Declared after the progress box and so destroyed before it: the handler is off by the time
    // the box goes.
    struct Handler {
        PrintAbortHandler kept;
        ~Handler() { SetPrintAbortHandler(kept); }
    } handler{previous};
    dc.SetPictureResolution(clamped.pictureDpi);
    // What a job changes is put back however it ends.
    struct End {
        CTavixDoc* pDoc;
        CPage* pCurrent;
        CPage* pMaster;
        // Runs on each exit from here on, a failed or cancelled run included. The master page is
        // passed in only for a merge, so its counter is otherwise left alone.
        ~End()
        {
            if (pMaster)
                pMaster->m_nConstructionKind = -1;
            for (int i = 0; i < pDoc->GetPageCount(); ++i)
                pDoc->GetPage(i)->m_nSide = 1;
            if (pCurrent)
                pDoc->SetCurrentPage(pCurrent, 0);
        }
    } end{pDoc, pCurrent, bMerged ? pMaster : nullptr};
    if (bMerged && pMaster)
        pMaster->m_nConstructionKind = 0;
    const PrintEnd how = RunPrintLoop(clamped, target, bMerged ? pDoc->GetMergeSource() : nullptr);
    m_lastEnd = how;
    if (how == PrintEnd::StartPageFailed)
        AfxMessageBox(IDS_PRINT_UNKNOWN_ERROR, MB_OK | MB_ICONEXCLAMATION);
    if (how != PrintEnd::Done) {
        dc.AbortDoc();
        // Only a failure at the end of a page comes back as FALSE. A cancelled run needs no
        // message, and a sheet that could not start has had its own just above.
        return how != PrintEnd::EndPageFailed;
    }
    if (dc.EndDoc() > 0)
        return TRUE;
    // The sheets all went through but the document could not be closed, which counts as a failed
    // print.
    m_lastEnd = PrintEnd::EndPageFailed;
    return FALSE;
}

// --- Preview and the modeless windows ------------------------------------------------

int CPrintCommands::HideModelessWindows()
{
    int state = kStateBase;
    for (const ModelessWindow& w : ModelessWindows(m_view)) {
        if (w.pWnd && w.pWnd->m_hWnd && w.pWnd->IsWindowVisible()) {
            w.pWnd->ShowWindow(SW_HIDE);
            state |= w.flag;
        }
    }
    return state;
}

// Shows only the windows whose flag is set, so one that was already hidden before the preview
// stays hidden.
void CPrintCommands::RestoreModelessWindows()
{
    for (const ModelessWindow& w : ModelessWindows(m_view))
        if ((m_view.m_viewState & w.flag) && w.pWnd && w.pWnd->m_hWnd)
            w.pWnd->ShowWindow(SW_SHOW);
}

void CPrintCommands::OnFilePrintPreview()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CWinApp* pApp = AfxGetApp();
    if (!pDoc || !m_view.m_pCurrentPage || !pApp)
        return;
    if (pDoc->GetUsedPageCount() == 0) {
        MessageBeep(MB_ICONINFORMATION);
        return;
    }
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    // Only after the preparation succeeded, so that a cancelled dialog leaves the windows as they
    // were.
    m_view.m_viewState = HideModelessWindows();
    {
        QPrintPreviewDialog preview(&pApp->Printer(), m_view.m_hWnd);
        preview.setWindowTitle(pDoc->GetTitle().ToQString());
        PrintRun run;
        run.to = pDoc->GetPageCount();
        // Copied because each run moves info.m_nCurPage as it prints.
        const int current = int(info.m_nCurPage);
        // The signal comes each time the preview has to be drawn again, so the one prepared job
        // serves several runs; run and info are captured by reference and the job is freed only
        // after the dialog has closed.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* printer) {
            RunJob(PrintDevice{printer}, run, info);
        });
        // The preview opens on the current page.
        if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
            // Connected for a single shot: a lasting connection would pull the user back to this
            // page at each later change. The page is set only if the preview has that many sheets.
            QObject::connect(pages, &QPrintPreviewWidget::previewChanged, pages, [pages, current] {
                if (pages->currentPage() != current && current <= pages->pageCount())
                    pages->setCurrentPage(current);
            }, Qt::SingleShotConnection);
        }
        preview.exec();
    }
    OnEndPrinting(nullptr, &info);
    RestoreModelessWindows();
    // Cleared after the restore, which reads it.
    m_view.m_viewState = 0;
}

// --- Poster --------------------------------------------------------------------------

void CPrintCommands::OnPrintPoster()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    CWinApp* pApp = AfxGetApp();
    if (!pDoc || !pCurrent || !pApp)
        return;
    QPrinter& printer = pApp->Printer();
    CDlgPrintPoster dialog(*pCurrent, printer, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // One sheet's printable area as the print measures it, in 1/100 mm.
    const FullPageKept keptMargins(printer);
    // The setting is saved just above, before this changes it. The tiles must be measured with the
    // same full page that PrintDocument will print with, or they would not fit the sheets.
    printer.setFullPage(true);
    const int dpi = std::max(printer.resolution(), 1);
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const int printW = printable.width() * 2540 / dpi, printH = printable.height() * 2540 / dpi;
    const CRect area = pCurrent->GetPosterArea(dialog.m_nSource == 1);
    // The sheet counts are unsigned in the dialog; capping each at 1000 keeps the conversion to
    // int in range and bounds the size of the poster.
    const PosterLayout layout = ComputePosterLayout(area.Width(), area.Height(), printW, printH,
                                                    int(std::min<UINT>(dialog.m_nNbrX, 1000)),
                                                    int(std::min<UINT>(dialog.m_nNbrY, 1000)));
    std::unique_ptr<CPage> pPoster(pCurrent->MakePosterPage(layout, dialog.m_nSource == 1));
    if (!pPoster)
        return;
    // The poster prints as the document's first page, and goes whatever the
    // print's end; the page shown before comes back.
    const int kept = pDoc->GetPageNumber(pCurrent);
    pDoc->InsertPage(-1, pPoster.get());
    // From here the document holds the page, and the guard below takes it out again and deletes
    // it.
    CPage* pPage = pPoster.release();
    struct Remove {
        CTavixDoc* pDoc;
        CPage* pPage;
        CTavixView& view;
        int kept;
        ~Remove()
        {
            // Searched by pointer, so the poster is found wherever it stands by then.
            for (int i = 0; i < pDoc->GetPageCount(); ++i)
                if (pDoc->GetPage(i) == pPage) {
                    delete pDoc->RemovePage(i);
                    break;
                }
            // Only right once the poster has been removed, since the number was taken without it.
            pDoc->GoToPage(kept - 1);
            view.m_pCurrentPage = pDoc->GetPage(kept - 1);
            view.RefreshPageTabs();
        }
    } remove{pDoc, pPage, m_view, kept};
    pDoc->GoToPage(0);
    m_view.m_pCurrentPage = pPage;
    // Direct and with no merge, so neither the print dialog nor the merge question appears; the
    // guards then undo the insertion and restore the margins.
    PrintDocument(TRUE, 0);
}

// --- Exports ---------------------------------------------------------------------------

// The object menus' picture export is the document's.
void CPrintCommands::OnExportObjectImage()
{
    if (CTavixDoc* pDoc = m_view.GetTavixDocument())
        pDoc->OnFileExportImage();
}

// Called once when the export's printer is made and again after the print dialog, which may have
// changed these settings. The format is set explicitly because Qt can deduce it only from a ".pdf"
// suffix, and the file being written ends in ".part".
void CPrintCommands::TakePdfDevice(QPrinter& printer, const QString& file, PrintRun& run)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(kPdfResolution);
    printer.setColorMode(QPrinter::Color);
    printer.setCopyCount(1);
    printer.setFullPage(true);
    run.pictureDpi = kPdfPictureResolution;
}

void CPrintCommands::OnExportPdf(UINT nID) { ExportPdf(nID == ID_EXPORT_PDF_CURRENT); }

// m_pPdfDevice points at the caller's device, so it holds only during this call; the guard clears
// it before the device can go.
CPrintCommands::PrintOutcome CPrintCommands::PrintOn(const PrintDevice& device, BOOL bDirect, int merge)
{
    struct Device {
        CPrintCommands& commands;
        ~Device() { commands.m_pPdfDevice = nullptr; }
    } reset{*this};
    m_pPdfDevice = &device;
    return PrintDocument(bDirect, merge);
}

// Prints the current page alone, as a direct print. The writer is destroyed on return, which
// closes the file before the caller renames it.
CPrintCommands::PrintOutcome CPrintCommands::PrintPageToPdf(const QString& file, int dpi, int merge)
{
    QPdfWriter writer(file);
    writer.setResolution(dpi);
    // PrintDocument asks for the full page on a QPrinter only, so the writer's margins are removed
    // here to put the origin at the sheet's corner.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    return PrintOn(PrintDevice{nullptr, &writer, file}, TRUE, merge);
}

void CPrintCommands::ExportPdf(BOOL bCurrentPage)
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pCurrent = m_view.m_pCurrentPage;
    if (!pDoc || !pCurrent)
        return;
    if (m_view.GetEditedText())
        m_view.EndCurrentEdits(AppEditMode(), TRUE);
    CString filter;
    filter.LoadString(IDS_PDF_FILTER);
    CFileDialog dialog(FALSE, "pdf", PdfFileName(pDoc->GetTitleWithoutMark()), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                       &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // The export prints as the print commands do (the current page as a
    // direct print, repeated over a label sheet; the pages through the print
    // dialog; the merge question), onto a PDF device. The file is made beside
    // the target and takes its place only once complete.
    const QString target = dialog.GetPathName().ToQString();
    // In the same folder as the target, so the final rename stays within one file system.
    const QString part = target + QStringLiteral(".part");
    PrintOutcome outcome = PrintOutcome::kNone;
    if (bCurrentPage) {
        outcome = PrintPageToPdf(part, kPdfResolution, -1);
    } else {
        // The print dialog chooses the pages: it needs a printer, which stays a PDF.
        QPrinter printer(QPrinter::HighResolution);
        // Only fills the parameter: PrintDocument calls TakePdfDevice again with the run it really
        // prints.
        PrintRun unused;
        TakePdfDevice(printer, part, unused);
        outcome = PrintOn(PrintDevice{&printer, nullptr, part}, FALSE, -1);
    }
    // The target is touched only here, after a complete print. In any other case the partial file
    // is removed, which does no harm if it was never made.
    if (outcome == PrintOutcome::kPrinted && QFile::exists(part) &&
        std::rename(part.toLocal8Bit().constData(), target.toLocal8Bit().constData()) == 0)
        return;
    QFile::remove(part);
    // A cancelled export, or a sheet that could not start (already said), writes nothing more.
    if (outcome == PrintOutcome::kNone || m_lastEnd == PrintEnd::StartPageFailed)
        return;
    CString text;
    // Names the file the user chose, not the partial one; PrintDocument kept silent about this
    // failure because a PDF device was set.
    AfxFormatString1(text, IDS_PRINT_FAILED, dialog.GetPathName());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
