// "Exporter en PDF": the proposed name, the current page without the print
// dialog, the pages the dialog chooses, cancelled dialogs, and the pictures
// at the export's resolution.
#include "drawing/CRectangle.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "view/print/CPrintCommands.h"

#include <QFileDialog>
#include <QPrinter>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using print_test::AnswerSave;
using print_test::PageCount;
using print_test::WhenOnTop;
using view_test::Command;
using view_test::ViewScene;

namespace {

// The images of a PDF as pdfimages lists them: x-ppi and y-ppi.
std::vector<std::pair<int, int>> ImageResolutions(const QString& pdf)
{
    std::vector<std::pair<int, int>> out;
    for (const QString& line : pavo_test::RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cols = line.simplified().split(' ');
        if (cols.size() >= 14 && cols[2] == "image")
            out.emplace_back(cols[12].toInt(), cols[13].toInt());
    }
    return out;
}

} // namespace

TEST(PdfExport, CurrentPageWithoutThePrintDialog)
{
    ViewScene s(3);
    pavo_test::ScratchDir dir;
    s.doc.SetCurrentPage(s.doc.GetPage(1), 0);
    s.view.m_pCurrentPage = s.doc.GetPage(1);
    // Like a print, an export of a document with nothing on it beeps and writes nothing.
    const int beeps = MessageBeepCount();
    AnswerSave(dir.file("empty.pdf"));
    Command(s, ID_EXPORT_PDF_CURRENT);
    EXPECT_EQ(MessageBeepCount(), beeps + 1);
    EXPECT_FALSE(QFile::exists(dir.file("empty.pdf")));
    EXPECT_FALSE(QFile::exists(dir.file("empty.pdf.part")));

    auto* r = new CRectangle;
    BuildRectangleObject(r, 0, 0, 2000000, 2000000, 1.0, CSettings(), FALSE);
    view_test::InsertAt(s, r, s.Page()->m_ptPosition.x + 1000000, s.Page()->m_ptPosition.y + 1000000);
    const QString pdf = dir.file("page.pdf");
    QString proposed;
    AnswerSave(pdf, &proposed);
    Command(s, ID_EXPORT_PDF_CURRENT); // a print dialog would wait here
    EXPECT_EQ(proposed, "pavonel.pdf");
    ASSERT_EQ(PageCount(pdf), 1);
    EXPECT_TRUE(pavo_test::RunTool("pdfinfo", {pdf}).contains("595 x 842"));
    EXPECT_FALSE(QFile::exists(pdf + ".part"));

    // Cancelling the save dialog writes nothing.
    const QString none = dir.file("cancelled.pdf");
    AnswerSave(QString());
    Command(s, ID_EXPORT_PDF_CURRENT);
    EXPECT_FALSE(QFile::exists(none));
}

// A 300-dpi picture on the PDF device at 150 dpi with pictures at 75 comes
// out at 75 ppi; without the setting it keeps the device's resolution.
TEST(PdfExport, PicturesResampledToThePictureResolution)
{
    pavo_test::ScratchDir dir;
    QImage image(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    struct_LEAD_Bitmap bitmap;
    ASSERT_EQ(L_BitmapFromImage(&bitmap, image), SUCCESS);
    for (const int pictureDpi : {75, 0}) {
        const QString pdf = dir.file(QString("p%1.pdf").arg(pictureDpi));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(CPrintCommands::kPdfResolution);
        CDC dc;
        ASSERT_TRUE(dc.AttachPrinter(&printer));
        dc.SetPictureResolution(pictureDpi);
        ASSERT_GT(dc.StartDoc("x"), 0);
        ASSERT_GT(dc.StartPage(), 0);
        const RECT dst{150, 150, 450, 450}; // two inches
        ASSERT_EQ(L_PaintDC(&dc, &bitmap, nullptr, nullptr, &dst, &dst, SRCCOPY), SUCCESS);
        dc.EndPage();
        dc.EndDoc();
        const auto found = ImageResolutions(pdf);
        ASSERT_EQ(found.size(), 1u) << pictureDpi;
        if (pictureDpi) {
            EXPECT_LE(found[0].first, 75);
            EXPECT_LE(found[0].second, 75);
        } else {
            EXPECT_GT(found[0].first, 75);
        }
    }
    L_FreeBitmap(&bitmap);
}

TEST(PdfExport, PagesFromThePrintDialogAndCancelWritesNothing)
{
    ViewScene s(3);
    pavo_test::ScratchDir dir;
    for (int i = 0; i < 3; ++i) {
        CPage* page = s.doc.GetPage(i);
        s.doc.SetCurrentPage(page, 0);
        s.view.m_pCurrentPage = page;
        auto* r = new CRectangle;
        BuildRectangleObject(r, 0, 0, 2000000, 2000000, 1.0, CSettings(), FALSE);
        view_test::InsertAt(s, r, page->m_ptPosition.x + 1000000, page->m_ptPosition.y + 1000000);
    }
    s.doc.SetTitle("Cartes.QVS");
    const QString pdf = dir.file("two.pdf");
    QString proposed;
    // The save dialog first, then the print dialog with pages 2 to 3.
    WhenOnTop<QFileDialog>([&](QFileDialog* dialog) {
        proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(pdf);
        WhenOnTop<QPrintDialog>([](QPrintDialog* print) {
            if (auto* range = print->findChild<QRadioButton*>("printRange"))
                range->setChecked(true);
            if (auto* from = print->findChild<QSpinBox*>("from"))
                from->setValue(2);
            if (auto* to = print->findChild<QSpinBox*>("to"))
                to->setValue(3);
            print->accept();
        });
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Command(s, ID_EXPORT_PDF_PAGES);
    EXPECT_EQ(proposed, "Cartes.pdf");
    EXPECT_EQ(PageCount(pdf), 2);

    // A cancelled print dialog: no file, nothing printed.
    const QString none = dir.file("none.pdf");
    WhenOnTop<QFileDialog>([&](QFileDialog* dialog) {
        dialog->selectFile(none);
        WhenOnTop<QPrintDialog>([](QPrintDialog* print) { print->reject(); });
        QMetaObject::invokeMethod(dialog, "accept");
    });
    Command(s, ID_EXPORT_PDF_PAGES);
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_FALSE(QFile::exists(none + ".part"));
}
