// "Imprimer sur &plusieurs feuilles...": the poster dialog and its preview,
// and the page printed over several A4 sheets of a PDF printer.
#include "data/export/PosterLayout.h"
#include "drawing/CRectangle.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MergePrintJob.h"
#include "tests/view/PrintUtil.h"
#include "tests/view/ViewCommands.h"
#include "view/CTavixView.h"
#include "view/print/CDlgPrintPoster.h"
#include "view/print/CPrintCommands.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using print_test::PageCount;
using view_test::Command;
using view_test::ViewScene;

namespace {

constexpr int kMm = 100000;

// A red rectangle over most of the current page.
void Design(ViewScene& s)
{
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(220, 30, 30);
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 150 * kMm, 200 * kMm, 1.0, style, FALSE);
    view_test::Put(s, p, 30 * kMm, 40 * kMm);
}

// The red lines across the middle row and down the middle column of a
// picture: (vertical lines, horizontal lines).
std::pair<int, int> RedLines(const QImage& image)
{
    const auto red = [&](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
    };
    int vertical = 0, horizontal = 0;
    for (int x = 1; x < image.width(); ++x)
        vertical += red(x, 2) && !red(x - 1, 2);
    for (int y = 1; y < image.height(); ++y)
        horizontal += red(2, y) && !red(2, y - 1);
    return {vertical, horizontal};
}

QString PageSizes(const QString& pdf, int pages)
{
    const QString info = pavo_test::RunTool("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf});
    QStringList sizes;
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Page ") && line.contains(" size:")) {
            const QStringList parts = line.section(':', 1).simplified().split(' ');
            sizes << QString("%1x%2").arg(qRound(parts[0].toDouble())).arg(qRound(parts[2].toDouble()));
        }
    return sizes.join(' ');
}

// The application's printer made an A4 PDF printer at 150 dpi writing pdf.
void PrintToPdf(QPrinter& printer, const QString& pdf, QPageLayout::Orientation orientation)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(150);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF()));
}

} // namespace

// The preview: 3 x 2 sheets under a landscape page show two vertical and
// one horizontal border; a portrait page lies across a poster of 2 x 1
// sheets, drawn along the page and turned: the poster's one vertical border.
TEST(PosterPrint, ThePreviewShowsTheSheetsBorders)
{
    const struct {
        bool landscape;
        UINT across, down;
        std::pair<int, int> lines;
    } cases[] = {{true, 3, 2, {2, 1}}, {false, 2, 1, {1, 0}}, {false, 1, 1, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.across * 10 + c.down);
        ViewScene s;
        if (c.landscape)
            s.Page()->m_pageSize = CSize(297 * kMm, 210 * kMm);
        Design(s);
        QPrinter printer;
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        CDlgPrintPoster dialog(*s.Page(), printer);
        dialog.m_nSource = 0;
        dialog.m_nNbrX = c.across;
        dialog.m_nNbrY = c.down;
        const QImage picture = dialog.PosterPicture(240, 240);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(RedLines(picture), c.lines);
    }
}

// The page over 1 x 1 and 2 x 1 A4 sheets: one portrait sheet, then the
// poster lying across two landscape sheets; the document keeps its pages and
// its current page. Cancel prints nothing and leaves the printer's
// orientation; OK turns it portrait.
TEST(PosterPrint, ThePagePrintsOverTheSheetsAndGoesAway)
{
    const struct {
        int across, down;
        const char* sizes;
    } cases[] = {{1, 1, "595x842"}, {2, 1, "842x595 842x595"}, {0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.across);
        ViewScene s(2);
        s.doc.GetPage(1)->InsertObject(0, 0, new CRectangle, FALSE);
        s.view.GoToPage(1);
        Design(s);
        CPage* shown = s.Page();
        pavo_test::ScratchDir dir;
        const QString pdf = dir.file("poster.pdf");
        QPrinter& printer = s.app.Printer();
        PrintToPdf(printer, pdf, QPageLayout::Landscape);
        bool selectionOn = true;
        pavo_test::WhenModal([&] {
            selectionOn = pavo_test::ModalControl(CDlgPrintPoster::IDC_SELECTION)->isEnabled();
            if (const char* shot = std::getenv("PAVO_E2E_SHOT"))
                QApplication::activeModalWidget()->grab().save(QString::fromLocal8Bit(shot));
            if (c.across == 0) {
                pavo_test::ClickModal(IDCANCEL);
                return;
            }
            pavo_test::TypeAndLeave(CDlgPrintPoster::IDC_ACROSS, std::to_string(c.across).c_str());
            pavo_test::TypeAndLeave(CDlgPrintPoster::IDC_DOWN, std::to_string(c.down).c_str());
            pavo_test::ClickModal(IDOK);
        });
        CMessageBoxScript boxes;
        Command(s, ID_PRINT_POSTER);
        EXPECT_FALSE(selectionOn); // nothing selected
        EXPECT_EQ(boxes.Count(), 0);
        if (c.across == 0) {
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        } else {
            const int sheets = c.across * c.down;
            EXPECT_EQ(PageCount(pdf), sheets);
            EXPECT_EQ(PageSizes(pdf, sheets), c.sizes);
            // The design's middle, at the middle of the one sheet or on the
            // first of two.
            pavo_test::RunTool("pdftoppm", {"-r", "20", "-png", "-f", "1", "-l", "1", "-singlefile", pdf,
                                            dir.file("p1")});
            const QImage page(dir.file("p1.png"));
            const QRgb middle = sheets == 1 ? page.pixel(page.width() / 2, page.height() / 2)
                                            : page.pixel(page.width() * 3 / 4, page.height() / 2);
            EXPECT_GT(qRed(middle), 180);
            EXPECT_LT(qGreen(middle), 80);
        }
        EXPECT_EQ(s.doc.GetPageCount(), 2);
        EXPECT_EQ(s.Page(), shown);
        EXPECT_EQ(s.doc.GetPage(0), shown);
    }
}

// The golden label document's text frame over 2 x 1 sheets: its characters
// grow with the poster, by the scale of 2 x 1 over that of 1 x 1 (the A4
// page's height on two sheets' widths, against its own width on one sheet).
TEST(PosterPrint, TextGrowsWithThePoster)
{
    auto doc = qvs_tool::ReadDocument(CString::FromQString(QDir::cleanPath(pavo_test::DataFile("../print/etiquettes.qvs"))));
    ASSERT_TRUE(doc);
    ViewScene s;
    CTavixView view;
    doc->AddView(&view);
    CPage* page = merge_print::FirstPrintedPage(*doc);
    doc->m_pCurrentPage = page;
    view.m_pCurrentPage = page;
    pavo_test::ScratchDir dir;
    double heights[2] = {};
    for (int across : {1, 2}) {
        const QString pdf = dir.file(QString("poster%1.pdf").arg(across));
        QPrinter& printer = s.app.Printer();
        PrintToPdf(printer, pdf, QPageLayout::Portrait);
        pavo_test::WhenModal([across] {
            pavo_test::TypeAndLeave(CDlgPrintPoster::IDC_ACROSS, std::to_string(across).c_str());
            pavo_test::ClickModal(IDOK);
        });
        view.Commands<CPrintCommands>().OnPrintPoster();
        ASSERT_EQ(PageCount(pdf), across);
        static const QRegularExpression word(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">)re");
        const auto m = word.match(pavo_test::RunTool("pdftotext", {"-bbox", pdf, "-"}));
        ASSERT_TRUE(m.hasMatch());
        heights[across - 1] = m.captured(2).toDouble() - m.captured(1).toDouble();
    }
    EXPECT_EQ(doc->GetPageCount(), 1);
    EXPECT_EQ(doc->m_pCurrentPage, page);
    doc->RemoveView(&view);
    // Sheets of 1240 x 1754 pixels at 150 dpi: 20997 x 29701 hundredths of
    // a millimetre. The scaled sizes are whole points (11 points become 15).
    const double expected = (41994.0 / 29700) / (20997.0 / 21000);
    EXPECT_NEAR(heights[1] / heights[0], expected, 0.1) << heights[0] << " " << heights[1];
}

// "Objets sélectionnés": a small selected rectangle beside another object
// fills the one sheet alone, and the page shown meanwhile is the poster.
TEST(PosterPrint, TheSelectedObjectsFillThePoster)
{
    ViewScene s;
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(220, 30, 30);
    auto* small = new CRectangle;
    BuildRectangleObject(small, 0, 0, 30 * kMm, 40 * kMm, 1.0, style, FALSE);
    view_test::Put(s, small, 20 * kMm, 20 * kMm);
    style.m_fillColor = style.m_lineColor = RGB(30, 30, 220);
    auto* other = new CRectangle;
    BuildRectangleObject(other, 0, 0, 100 * kMm, 20 * kMm, 1.0, style, FALSE);
    view_test::Put(s, other, 80 * kMm, 200 * kMm);
    s.Page()->SelectObject(small, FALSE);
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("poster.pdf");
    QPrinter& printer = s.app.Printer();
    PrintToPdf(printer, pdf, QPageLayout::Portrait);
    pavo_test::WhenModal([] {
        auto* selection = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgPrintPoster::IDC_SELECTION));
        ASSERT_TRUE(selection && selection->isEnabled());
        selection->click();
        pavo_test::ClickModal(IDOK);
    });
    Command(s, ID_PRINT_POSTER);
    ASSERT_EQ(PageCount(pdf), 1);
    pavo_test::RunTool("pdftoppm", {"-r", "20", "-png", "-singlefile", pdf, dir.file("p")});
    const QImage page(dir.file("p.png"));
    int red = 0, blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y);
            red += qRed(c) > 180 && qBlue(c) < 80;
            blue += qBlue(c) > 180 && qRed(c) < 80;
        }
    // 30 x 40 scaled to the sheet's height: three quarters of its width.
    EXPECT_GT(red, page.width() * page.height() * 6 / 10);
    EXPECT_EQ(blue, 0);
}

// The copies are selected one by one to be scaled; none stays flagged, which
// would keep the screen from drawing it while the poster page is shown.
TEST(PosterPrint, ThePosterPageKeepsNoCopySelected)
{
    ViewScene s;
    Design(s);
    const PosterLayout layout = ComputePosterLayout(21000000, 29700000, 20000, 28000, 2, 1);
    std::unique_ptr<CPage> poster(s.Page()->MakePosterPage(layout, FALSE));
    ASSERT_TRUE(poster);
    int copies = 0;
    for (POSITION pos = poster->GetFirstChildPosition(nullptr); pos; ++copies)
        EXPECT_FALSE(poster->GetNextChild(&pos)->IsSelected());
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(poster->GetSelectionGroup()->GetChildCount(), 0);
}
