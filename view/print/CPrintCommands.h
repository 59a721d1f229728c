#pragma once
// CPrintCommands: "&Imprimer..." and the direct print of the document: the
// merge question, the repetition dialog for a first-label design, the
// system's print dialog, then the view's print loop (PrintLoop.h) over the
// chosen pages, copies, merge records and booklet sides; the preview, with
// the modeless windows hidden while it runs; the PDF export commands; the object menus' picture export.
#include "view/commands/CViewCommands.h"
#include "view/print/PrintLoop.h"

#include <QString>

class CCmdUI;
class CWinApp;
class CDC;
class CPrintInfo;
class CPage;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;
struct MergeOptions;

// Where a print goes: a printer (the application's, or one a dialog set
// up), or a PDF file written straight. A PDF needs no printer: the system's
// print support would bring in its client of the print service with TLS,
// Kerberos and service discovery, several MB for nothing.
struct PrintDevice {
    QPrinter* printer = nullptr;
    QPdfWriter* pdf = nullptr; // when no printer
    QString pdfFile;           // the file pdf writes
    QPagedPaintDevice& Paged() const;
    QString PrinterName() const;
    // The file the job goes to; empty for a printer's paper.
    QString FileName() const;
};

class CPrintCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnFilePrintMerged();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnUpdateFilePrint(CCmdUI* pCmdUI);
    afx_msg void OnExportPdf(UINT nID);
    afx_msg void OnExportObjectImage();
    // "Imprimer sur &plusieurs feuilles...": the poster dialog, then a page as
    // large as the chosen sheets holding the page or the selection scaled to
    // fill it, printed directly and taken away again.
    afx_msg void OnPrintPoster();

    // "Exporter en PDF": the save dialog (the title without ".QVS", or
    // "pavonel.pdf"), then the current page, or the pages the print dialog
    // chooses, printed to that PDF file at kPdfResolution with the pictures
    // at kPdfPictureResolution.
    void ExportPdf(BOOL bCurrentPage);
    static constexpr int kPdfResolution = 150, kPdfPictureResolution = 75;
    // The current page printed directly to the PDF file at dpi, without the
    // system's print support (the export of the current page at
    // kPdfResolution); merge as PrintDocument takes it.
    enum class PrintOutcome { kNone, kPrinted, kFailed };
    PrintOutcome PrintPageToPdf(const QString& file, int dpi, int merge);
    // The PDF export's device: the file at kPdfResolution in colour, one
    // copy, the whole sheet; the run's pictures at kPdfPictureResolution.
    static void TakePdfDevice(QPrinter& printer, const QString& file, PrintRun& run);

    // The whole command: bDirect prints the current page on the application's
    // printer without the dialog; merge 1 prints with the document's merge
    // source, 0 without, -1 asks when the document has a merge link.
    PrintOutcome PrintDocument(BOOL bDirect, int merge);

    // The view's side of a print run, in the order a run calls them.
    // OnPreparePrinting: the job record on the print information (its user
    // data, non-null on entry for a merge), the repetition of a first-label
    // design, the pages offered; then PreparePrintDialog: the print dialog,
    // or the printer as it stands for a preview or a direct print. FALSE
    // when the user cancelled; the job is then gone.
    BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL PreparePrintDialog(CPrintInfo* pInfo);
    // Before each device page: the page's paper and orientation, the mirror mode.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    // The page (or booklet side) m_nCurPage on its sheet; the job's stop set when it failed.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    // The job deleted.
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    // The run on the printer: FALSE when the printer refused the job (nothing
    // is left of it). pRepeated prints with options, the others unchanged;
    // a merged run leaves the master page out and gives it the print counter.
    BOOL PrintPages(QPrinter& printer, const PrintRun& run, CPage* pRepeated, const MergeOptions& options,
                    BOOL bMerged);
    // The same with a prepared job on the print information.
    BOOL RunJob(const PrintDevice& device, const PrintRun& run, CPrintInfo& info);

    // Hides the shown modeless windows (the four transformation dialogs, the
    // object manager and the colour window) and returns 2 plus their flags:
    // 4 rotation, 8 slant, 16 reflection, 32 scaling, 64 object manager, 256
    // colour window. RestoreModelessWindows shows again those of the view's
    // state word.
    int HideModelessWindows();
    void RestoreModelessWindows();

    // The print dialog's copies and collation, kept for the next job.
    int m_printCopies = 1;
    BOOL m_printCollate = FALSE;

private:
    // Set for the time of a PDF export: its device replaces the application's
    // printer, so that the export prints as the print commands do.
    const PrintDevice* m_pPdfDevice = nullptr;
    PrintDevice OutputDevice(CWinApp& app) const;
    // PrintDocument on that device instead of the application's printer.
    PrintOutcome PrintOn(const PrintDevice& device, BOOL bDirect, int merge);
    // The page whose sheet the job's options fill; the other pages print plain.
    CPage* m_pJobPage = nullptr;
    // The run prints booklet sides.
    BOOL m_bBookletRun = FALSE;
    // How the last job ended: a cancelled or broken one is no finished file.
    PrintEnd m_lastEnd = PrintEnd::Done;

    DECLARE_MESSAGE_MAP()
};
