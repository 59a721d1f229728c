// Pages placed on printed sheets: fitted, at true size and aligned, in tiles,
// and the sides of a booklet, read from the PDF the printer writes.
#include "document/CTavixDoc.h"

#include "data/PrinterCalibration.h"
#include "document/CPage.h"
#include "document/MergeOptions.h"
#include "drawing/CRectangle.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CPrintInfo.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace document_test;
using pavo_test::RunTool;

namespace {

constexpr int kSheetDpi = 50;
constexpr int kMillimetres = 100000;

CRectangle* BlackBox(int width, int height)
{
    CSettings style;
    style.m_fillColor = style.m_lineColor = RGB(0, 0, 0);
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, width, height, 1.0, style, FALSE);
    return p;
}

struct SheetScene {
    SheetScene() { app.app.SetRegistryKey("Tavix"); }
    NoPrinterApp app;
    pavo_test::ScratchDir dir;
    CTavixDoc doc;
    CPage* Page(int widthMm, int heightMm, BOOL fit)
    {
        CPage* p = doc.InsertPage(-2, nullptr);
        p->m_pageSize = CSize(widthMm * kMillimetres, heightMm * kMillimetres);
        p->m_bPortrait = widthMm < heightMm;
        p->m_bFit = fit;
        return p;
    }
    // A black box on the page, from its corner (millimetres).
    void Box(CPage* p, int x, int y, int w, int h)
    {
        Place(*p, BlackBox(w * kMillimetres, h * kMillimetres), p->m_ptPosition.x + x * kMillimetres,
              p->m_ptPosition.y + y * kMillimetres);
    }
    // Prints page numbers (or booklet sides) onto paper of the size given;
    // the sheets written.
    int Print(double paperW, double paperH, std::vector<int> numbers, bool booklet = false)
    {
        const QString pdf = dir.file("sheets.pdf");
        CDC dc;
        EXPECT_TRUE(dc.CreatePdf(pdf, paperW, paperH, kSheetDpi));
        dc.StartDoc("Feuilles");
        CPrintInfo info;
        info.m_strDeviceName = "Imprimante de test";
        PrintJob job;
        job.options = MergeOptions::Plain();
        info.m_lpUserData = &job;
        for (int n : numbers) {
            dc.StartPage();
            info.m_nCurPage = UINT(n);
            if (booklet) {
                doc.m_pCurrentPage = doc.GetPage(0);
                EXPECT_TRUE(doc.PrintBookletSide(&dc, &info));
            } else {
                EXPECT_TRUE(doc.PrintPageOnSheet(&dc, &info));
            }
            dc.EndPage();
        }
        dc.EndDoc();
        const QString out = RunTool("pdfinfo", {pdf});
        const int at = out.indexOf("Pages:");
        return at < 0 ? 0 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
    }
    QImage Sheet(int n)
    {
        const QString prefix = dir.file(QString("sheet%1").arg(n));
        RunTool("pdftoppm", {"-r", QString::number(kSheetDpi), "-png", "-f", QString::number(n), "-l",
                             QString::number(n), "-singlefile", dir.file("sheets.pdf"), prefix});
        return QImage(prefix + ".png");
    }
};

bool Dark(const QImage& image, double xMm, double yMm)
{
    const QRgb c = image.pixel(int(xMm * kSheetDpi / 25.4), int(yMm * kSheetDpi / 25.4));
    return qGray(c) < 80;
}

// The dark runs of a row of the sheet, in millimetres from its left edge.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, double yMm)
{
    std::vector<std::pair<int, int>> runs;
    const int y = int(yMm * kSheetDpi / 25.4);
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 80;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            runs.emplace_back(int(start * 25.4 / kSheetDpi + 0.5), int(x * 25.4 / kSheetDpi + 0.5));
            start = -1;
        }
    }
    return runs;
}

} // namespace

TEST(PrintSheet, AFittedPageLiesCornerOnCornerAndLargePagesGoInTiles)
{
    SheetScene s;
    CPage* a4 = s.Page(210, 297, TRUE);
    s.Box(a4, 0, 0, 20, 20);
    ASSERT_EQ(s.Print(210, 297, {1}), 1);
    EXPECT_TRUE(Dark(s.Sheet(1), 1, 1));
    EXPECT_FALSE(Dark(s.Sheet(1), 25, 25));

    // At true size: at most 5 % larger than the paper goes on one sheet;
    // beyond, tiles of the printable area.
    const struct {
        int w, h, sheets;
    } cases[] = {{297, 420, 4}, {218, 297, 1}, {223, 297, 2}};
    for (const auto& c : cases) {
        SheetScene t;
        CPage* p = t.Page(c.w, c.h, FALSE);
        t.Box(p, 0, 0, 10, 10);
        t.Box(p, c.w - 10, c.h - 10, 10, 10);
        EXPECT_EQ(t.Print(210, 297, {1}), c.sheets) << c.w << " x " << c.h;
        // The first tile starts with the page's corner.
        EXPECT_TRUE(Dark(t.Sheet(1), 2, 2)) << c.w;
    }
}

TEST(PrintSheet, ACardNarrowerThanThePaperFollowsTheCalibrationsAlignment)
{
    // alignment, portrait card: its left and right edges on the sheet (mm).
    const struct {
        int alignment;
        bool portrait;
        std::pair<int, int> run;
        double y; // a row through the card
    } cases[] = {
        {0, true, {0, 55}, 40},
        {1, true, {78, 133}, 40},
        {2, true, {155, 210}, 40},
        // A landscape card lies against the right edge; the alignment moves
        // it down: centred, or against the bottom.
        {0, false, {125, 210}, 20},
        {1, false, {125, 210}, 148},
        {2, false, {125, 210}, 270},
    };
    for (const auto& c : cases) {
        SheetScene s;
        PrinterCalibration calibration;
        calibration.alignment = c.alignment;
        ASSERT_TRUE(WritePrinterCalibration("Imprimante de test", calibration));
        CPage* p = c.portrait ? s.Page(55, 85, FALSE) : s.Page(85, 55, FALSE);
        s.Box(p, 0, 0, c.portrait ? 55 : 85, c.portrait ? 85 : 55);
        ASSERT_EQ(s.Print(210, 297, {1}), 1);
        const auto runs = DarkRuns(s.Sheet(1), c.y);
        ASSERT_EQ(runs.size(), 1u) << c.alignment << (c.portrait ? " portrait" : " landscape");
        EXPECT_NEAR(runs[0].first, c.run.first, 1) << c.alignment;
        EXPECT_NEAR(runs[0].second, c.run.second, 1) << c.alignment;
    }
}

TEST(PrintSheet, BookletSidesPairTheFirstAndLastPages)
{
    // Each page carries a bar as many centimetres wide as its number.
    for (int count : {8, 6}) {
        SheetScene s;
        for (int i = 1; i <= count; ++i)
            s.Box(s.Page(210, 297, TRUE), 10, 20, 10 * i, 10);
        std::vector<int> sides;
        for (int k = 1; k <= count / 2; ++k)
            sides.push_back(k);
        ASSERT_EQ(s.Print(297, 210, sides, true), count / 2);
        std::vector<std::string> seen;
        for (int k = 1; k <= count / 2; ++k) {
            // Pages at 0.707 of their size: a bar of n cm is 7.07 x n mm.
            const auto runs = DarkRuns(s.Sheet(k), 20 * 0.707 + 3);
            std::string side;
            for (const auto& r : runs)
                side += (side.empty() ? "" : ",") + std::to_string(int((r.second - r.first) / 7.07 + 0.5));
            seen.push_back(side);
        }
        const std::vector<std::string> expected =
            count == 8 ? std::vector<std::string>{"8,1", "2,7", "6,3", "4,5"}
                       : std::vector<std::string>{"6,1", "2,5", "4,3"};
        EXPECT_EQ(seen, expected) << count << " pages";
    }
}
