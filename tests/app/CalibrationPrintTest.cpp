// "Im&primer calibrage paysage" of the printer calibration dialog: the
// landscape calibration page printed directly on the application's printer
// (a PDF file here), and the printer given back as it was, also when the
// print fails.
#include "app/CDlgPrinterCalibration.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

TEST(CalibrationPrint, TheLandscapePagePrintsAndThePrinterComesBackWhateverTheEnd)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    CMessageBoxScript boxes;
    CTavixApp app;
    app.m_lpCmdLine = "/N 1 1";
    ASSERT_TRUE(app.InitInstance());
    // cleanPath resolves the ".." steps and drops a trailing slash, so the slash is added back
    // afterwards.
    app.m_content.m_installFolder =
        CString::FromQString(QDir::cleanPath(pavo_test::DataFile("../../../resources")) + "/");
    // The "absent" folder is never created, so the second PDF cannot be opened for writing and the
    // print fails.
    const struct {
        QString pdf;
        bool printed;
    } cases[] = {{dir.file("calibrage.pdf"), true}, {dir.file("absent/calibrage.pdf"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // A reference, so the checks after the dialog read the application's own printer.
        QPrinter& printer = app.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.pdf);
        // Four different margins make a swapped or reset one show up in the final comparison.
        const QPageLayout portrait(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 6, 7, 8));
        printer.setPageLayout(portrait);
        // The box count carries over from one case to the next, so each pass measures from its own
        // start.
        const int messages = boxes.Count();
        CDlgPrinterCalibration dialog({"Atelier"}, "", 0.01, "mm");
        // Set up before DoModal, which blocks until the dialog closes; the cancel click after
        // printing is what ends it.
        pavo_test::WhenModal([] {
            pavo_test::ClickModal(CDlgPrinterCalibration::IDC_PRINT_LANDSCAPE);
            pavo_test::ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(QFile::exists(c.pdf), c.printed);
        if (c.printed) {
            const QString info = pavo_test::RunTool("pdfinfo", {c.pdf});
            EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\n"))) << info.toStdString();
            // A4 is about 595 by 842 points, so 842 as the width shows landscape although the
            // printer was set to portrait. The pattern lets decimals follow.
            EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+842\\S* x 595"))) << info.toStdString();
        }
        EXPECT_EQ(boxes.Count(), messages + (c.printed ? 0 : 1)); // the failed print says so
        // Checked in both cases: file name and portrait layout must match what was set before the
        // dialog, even after the failed print.
        EXPECT_EQ(printer.outputFileName(), c.pdf);
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(portrait));
    }
    app.CloseAllDocuments(TRUE);
    app.ExitInstance();
}
