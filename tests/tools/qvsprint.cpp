// Prints a document to a PDF file through the program's own print pipeline,
// without a window, merged with the records of a CSV file when one is given:
//   qvsprint DOC.qvs [--merge DATA.csv [--separator C]] --pdf OUT.pdf
// The file's fields are split by C ("tab" for a tab), else by the separator
// the document's link to its text file names, else by ';', as the program
// reads them.
// and prints the wall time, the pages written and the peak memory, so that
// the whole process can be timed against other programs on the same data.
// A message on the way (a missing texture...) goes to the error output and
// the exit status is 4, the PDF written all the same.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/MergeOptions.h"
#include "platform/gdi/DefaultPrinter.h"
#include "tests/tools/DocumentTool.h"
#include "tests/view/MergePrintJob.h"
#include "view/CTavixView.h"
#include "view/print/CPrintCommands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>

#include <cstdio>
#include <cstring>

#include <sys/resource.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: qvsprint DOC.qvs [--merge DATA.csv [--separator C]] --pdf OUT.pdf\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* doc = nullptr;
    const char* merge = nullptr;
    const char* pdf = nullptr;
    const char* separator = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--merge") == 0 && i + 1 < argc)
            merge = argv[++i];
        else if (std::strcmp(argv[i], "--separator") == 0 && i + 1 < argc)
            separator = argv[++i];
        else if (std::strcmp(argv[i], "--pdf") == 0 && i + 1 < argc)
            pdf = argv[++i];
        else if (!doc && argv[i][0] != '-')
            doc = argv[i];
        else
            return Usage();
    }
    if (!doc || !pdf || (separator && !merge))
        return Usage();
    // One character, as a link names it; never the quote or a line's end.
    char split = 0;
    if (separator) {
        split = std::strcmp(separator, "tab") == 0 ? '\t' : separator[0];
        if ((split != '\t' && std::strlen(separator) != 1) || split == '"' || split == '\r' || split == '\n') {
            std::fprintf(stderr, "qvsprint: the separator must be one character other than '\"' (or \"tab\")\n");
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    qvs_tool::NoWindows();
    CFakePrinter noPrinter;
    QElapsedTimer clock;
    clock.start();

    std::unique_ptr<CTavixDoc> pDoc = qvs_tool::ReadDocument(CString::FromUtf8(doc));
    if (!pDoc)
        return 1;
    CPage* pPage = merge_print::FirstPrintedPage(*pDoc);
    if (!pPage) {
        std::fprintf(stderr, "qvsprint: the document has no page to print\n");
        return 1;
    }
    if (merge && !merge_print::OpenCsv(*pDoc, QString::fromLocal8Bit(merge),
                                       split ? split : merge_print::LinkSeparator(*pDoc))) {
        std::fprintf(stderr, "qvsprint: %s cannot be read as a data source\n", merge);
        return 1;
    }

    CTavixView view;
    pDoc->AddView(&view);
    pDoc->m_pCurrentPage = pPage;
    view.m_pCurrentPage = pPage;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(pdf));
    printer.setResolution(600);
    printer.setFullPage(true);
    PrintRun run;
    run.from = 1;
    run.to = std::max(pDoc->GetUsedPageCount(), 1);
    MergeOptions options = MergeOptions::Plain();
    if (merge) {
        // A page of labels takes one record a label; any other page prints
        // once a record.
        int columns = 1, rows = 1;
        options = MergeOptions();
        options.mergeRecords = pPage->GetPartCount(columns, rows) > 1 ? 1 : 0;
        if (!options.mergeRecords)
            run.records = std::max(pDoc->m_pMergeSource->m_nSelected, 0);
    }
    const BOOL printed =
        view.Commands<CPrintCommands>().PrintPages(printer, run, merge ? pPage : nullptr, options, merge != nullptr);
    pDoc->RemoveView(&view);
    if (!printed) {
        std::fprintf(stderr, "qvsprint: the document could not be printed to %s\n", pdf);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("time: %.0f ms\n", double(clock.nsecsElapsed()) / 1e6);
    if (merge)
        std::printf("fields: %d\n", pDoc->m_pMergeSource->GetFieldCount());
    std::printf("pages: %d\npeak memory: %ld MB\n",
                merge_print::PdfPageCount(QString::fromLocal8Bit(pdf)), long(usage.ru_maxrss / 1024));
    return qvs_tool::FinishedStatus();
}
