// PDF and printer contexts: vector output with embedded fonts and text, the
// same page on both.
#include "platform/afx/CString.h"
#include "platform/gdi/CDC.h"

#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using pavo_test::RunTool;

// Takes the text's size and place from the device's resolution, while the frame is given in plain
// device pixels. The two outputs can therefore match only because both contexts run at 300 dots
// per inch.
void DrawPage(CDC& dc)
{
    LOGFONT lf;
    // A quarter of an inch, 75 pixels at 300 dots per inch. The minus sign asks for character
    // height rather than cell height.
    lf.lfHeight = -dc.GetDeviceCaps(LOGPIXELSY) / 4; // 18 points
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY), CString("Carte de visite \xe9t\xe9"));
    CPen pen(PS_SOLID, 3, RGB(200, 0, 0));
    dc.SelectObject(&pen);
    dc.SetROP2(R2_NOTXORPEN); // copy on paper
    dc.Rectangle(100, 400, 800, 900);
    dc.SelectObject(old);
}

// Rasterises the page at 30 dots per inch. With -singlefile the tool writes prefix.png without a
// page number. If that file is missing the returned image is null, which the callers must check.
QImage Render(const QString& pdf, const QString& prefix)
{
    RunTool("pdftoppm", {"-r", "30", "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

} // namespace

TEST(CDCPrint, PdfPagesAreVectorWithEmbeddedFontsAndTheSameOnThePrinter)
{
    pavo_test::ScratchDir dir;
    const QString pdfFile = dir.file("page.pdf"), printFile = dir.file("printed.pdf");
    {
        CDC dc;
        ASSERT_TRUE(dc.CreatePdf(pdfFile, 210, 297, 300));
        EXPECT_TRUE(dc.IsPrinting());
        // 210 mm is 210 / 25.4 * 300 = 2480.3 pixels and 297 mm is 3507.9, hence the tolerance of
        // one.
        EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 2480, 1);
        EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALHEIGHT), 3508, 1);
        EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
        ASSERT_GT(dc.StartDoc("Carte"), 0);
        ASSERT_GT(dc.StartPage(), 0);
        DrawPage(dc);
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        printer.setResolution(300);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        CDC dc;
        ASSERT_TRUE(dc.AttachPrinter(&printer));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        ASSERT_GT(dc.StartDoc("Carte"), 0);
        dc.StartPage();
        DrawPage(dc);
        dc.EndPage();
        dc.EndDoc();
    }
    const QString fonts = RunTool("pdffonts", {pdfFile});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(" yes ")) << fonts.toStdString(); // embedded
    const QString text = RunTool("pdftotext", {pdfFile, "-"});
    EXPECT_TRUE(text.contains(QString::fromUtf8("Carte de visite été"))) << text.toStdString();
    // The tool prints two heading lines even when it lists no picture, so exactly two newlines
    // mean none was found.
    EXPECT_EQ(RunTool("pdfimages", {"-list", pdfFile}).count('\n'), 2) << "no pictures, only vectors";
    EXPECT_EQ(RunTool("pdftotext", {printFile, "-"}), text);

    const QImage a = Render(pdfFile, dir.file("a")), b = Render(printFile, dir.file("b"));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    // Half a percent: the page is about 248 by 351 pixels here, so some 435 may differ.
    EXPECT_LT(differing, a.width() * a.height() / 200);
    // The frame is there in red, not inverted.
    EXPECT_EQ(qRed(a.pixel(100 * 30 / 300, 600 * 30 / 300)), 200);
}

// Walks the order the calls must keep. A call out of turn returns a negative value and leaves the
// context usable, as the successful calls after it show. Aborting is accepted while a page is
// still open.
TEST(CDCPrint, PagesNeedADocument)
{
    CDC dc;
    pavo_test::ScratchDir dir;
    ASSERT_TRUE(dc.CreatePdf(dir.file("x.pdf"), 100, 100, 72));
    EXPECT_LT(dc.StartPage(), 0);
    EXPECT_LT(dc.EndDoc(), 0);
    ASSERT_GT(dc.StartDoc("x"), 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_LT(dc.StartPage(), 0); // already started
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_GT(dc.AbortDoc(), 0);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf"))); // a cancelled file is not left behind
}

// A marker in the top-left corner of the page, printed in each mirror mode,
// lands in the corner the mode gives it.
TEST(CDCPrint, MirrorModesMoveTheMarkerToTheirCorner)
{
    pavo_test::ScratchDir dir;
    const struct {
        int mode;
        bool right, bottom;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}};
    for (const auto& c : cases) {
        const QString pdf = dir.file(QString("mirror%1.pdf").arg(c.mode));
        CDC dc;
        ASSERT_TRUE(dc.CreatePdf(pdf, 100, 100, 72));
        dc.StartDoc("miroir");
        dc.StartPage();
        dc.SetMirrorMode(c.mode);
        CBrush black(RGB(0, 0, 0));
        dc.SelectObject(&black);
        dc.Rectangle(0, 0, 40, 40);
        dc.EndPage();
        dc.EndDoc();
        const QImage page = Render(pdf, dir.file(QString("mirror%1").arg(c.mode)));
        ASSERT_FALSE(page.isNull());
        // The page is about 118 pixels wide here and the 40-unit marker about 16, so a point five
        // pixels in lies inside it. The diagonally opposite point must stay white, which shows
        // that the marker moved and was not drawn twice.
        const int x = c.right ? page.width() - 5 : 5, y = c.bottom ? page.height() - 5 : 5;
        EXPECT_LT(qGray(page.pixel(x, y)), 60) << "mode " << c.mode;
        EXPECT_GT(qGray(page.pixel(page.width() - 1 - x, page.height() - 1 - y)), 200) << "mode " << c.mode;
    }
}
