// Page drawing: the objects' walk with its stop object, the paper and its
// decorations by pixels, the margin lines, printing and HTML export of a page.
#include "document/CPage.h"

#include "drawing/CEllipse.h"
#include "drawing/DocUnits.h"
#include "drawing/CRectangle.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/CDC.h"
#include "tests/common/TestOutput.h"
#include "tests/document/DocumentFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace document_test;

namespace {

using Log = std::vector<std::string>;

// An object that writes its name and drawing mode into a log when drawn.
class Recorder : public CDraw {
public:
    Recorder(Log* pLog, std::string name, CRect rc = CRect(0, 0, 1000, 1000))
        : m_pLog(pLog), m_name(std::move(name))
    {
        m_rect = rc;
    }
    void Draw(int x, int y, CDC*, double, int, int, RECT, UINT mode, COLORREF, INT_PTR) override
    {
        m_pLog->push_back(m_name + (mode == 0x20 ? ":relief" : ":" + std::to_string(mode)) +
                          (x || y ? "@" + std::to_string(x) + "," + std::to_string(y) : ""));
    }
    BOOL HasExtrusion() override { return m_extrusionType >= 0; }
    int GetExtrusionType() override { return m_extrusionType; }
    int GetTextKind() override { return m_textKind; }
    BOOL ExportHtml(CString*, double, int*, CString, BOOL, CStringArray*, int pass,
                    BOOL) override
    {
        m_pLog->push_back(m_name + ":html" + std::to_string(pass));
        return TRUE;
    }
    void SetLock(int level) { m_nLockLevel = level; }
    void OwnExtrusion(CDraw* pExtrusion) { m_pExtrusion = pExtrusion; }

    Log* m_pLog;
    std::string m_name;
    int m_extrusionType = -1; // none
    int m_textKind = 0;
};

// A background picture that logs where it is drawn.
class RecordingBack : public CBackBmp {
public:
    explicit RecordingBack(Log* pLog) : m_pLog(pLog) {}
    void Draw(int x, int y, CDC*, double, int, int, RECT, UINT mode, COLORREF, INT_PTR) override
    {
        m_pLog->push_back("back:" + std::to_string(mode) + "@" + std::to_string(x) + "," +
                          std::to_string(y));
    }
    BOOL ExportHtml(CString*, double, int*, CString, BOOL, CStringArray*, int pass,
                    BOOL) override
    {
        m_pLog->push_back("back:html" + std::to_string(pass));
        return TRUE;
    }
    Log* m_pLog;
};

struct DrawPage : NoPrinterApp {
    Recorder* Add(const std::string& name, CRect rc = CRect(0, 0, 1000, 1000), int x = 0,
                  int y = 0)
    {
        auto* p = new Recorder(&log, name, rc);
        Place(page, p, x, y);
        return p;
    }
    Log Draw(CDraw* pStop = nullptr, RECT clip = RECT{-100000, -100000, 100000, 100000})
    {
        log.clear();
        page.Draw(&dc, 1.0, 0, 0, clip, pStop, 1);
        return log;
    }
    CDC dc;
    CPage page;
    Log log;
};

} // namespace

TEST(PageDrawTest, WalkFromBackToFrontStopsAtTheStopObject)
{
    DrawPage p;
    Recorder* a = p.Add("A"); // back-most
    Recorder* b = p.Add("B");
    p.Add("C");
    EXPECT_EQ(p.Draw(), (Log{"A:1", "B:1", "C:1"}));
    // Behind the back-most object there is nothing.
    EXPECT_EQ(p.Draw(a), Log{});
    EXPECT_EQ(p.Draw(b), Log{"A:1"});
    // An extrusion object as stop: its relief, nothing in front of it.
    b->m_extrusionType = 6;
    EXPECT_EQ(p.Draw(b), (Log{"A:1", "B:relief"}));
    // Reliefs come before their objects.
    b->m_extrusionType = 2;
    EXPECT_EQ(p.Draw(), (Log{"A:1", "B:relief", "B:1", "C:1"}));
}

TEST(PageDrawTest, WalkEndsAtTheOwnerOfAStopExtrusion)
{
    DrawPage p;
    p.Add("A");
    Recorder* b = p.Add("B");
    p.Add("C");
    auto* relief = new Recorder(&p.log, "relief");
    relief->m_extrusionType = 6;
    b->OwnExtrusion(relief); // B owns it
    EXPECT_EQ(p.Draw(relief), Log{"A:1"});
}

TEST(PageDrawTest, LockLevelsAndClipEdges)
{
    DrawPage p;
    for (int level : {0, 1, 2, 3})
        p.Add("L" + std::to_string(level))->SetLock(level);
    EXPECT_EQ(p.Draw(), (Log{"L0:1", "L1:1", "L3:1"}));

    DrawPage q;
    q.Add("moved", CRect(0, 0, 100, 100), 50, 0); // covers x 50..150
    struct Case {
        RECT clip;
        bool drawn;
    };
    const Case cases[] = {
        {{150, 0, 300, 100}, false}, // touches the right edge
        {{0, 100, 300, 200}, false}, // touches the bottom edge
        {{-100, 0, 50, 100}, false}, // touches the left edge
        {{149, 0, 300, 100}, true},
        {{0, 99, 300, 200}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!q.Draw(nullptr, c.clip).empty(), c.drawn) << c.clip.left << "," << c.clip.top;
}

TEST(PageDrawTest, BackgroundDrawnBehindAStopOnlyWhenPrintedBackgroundIsOn)
{
    DrawPage p;
    Recorder* a = p.Add("A");
    p.page.m_pBackground = new RecordingBack(&p.log);
    const std::string at = "back:1@" + std::to_string(p.page.m_ptPosition.x) + "," +
                           std::to_string(p.page.m_ptPosition.y);
    EXPECT_EQ(p.Draw(a), Log{});
    p.app.m_nPrintBackground = 1;
    EXPECT_EQ(p.Draw(a), Log{at});
    EXPECT_EQ(p.Draw(), Log{"A:1"}); // no stop: the view paints the paper itself
}

// --- Paper --------------------------------------------------------------

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A 20 x 10 mm sheet at 10 pixels a millimetre, scrolled so that the
// sheet's corner lands at (50, 50) of a 300 x 200 image filled grey.
struct PaperCanvas : NoPrinterApp {
    PaperCanvas()
    {
        image.fill(kGrey);
        dc.AttachImage(&image);
        page.m_pageSize = CSize(2000000, 1000000);
    }
    QImage& Paint(int bDecorate, RECT clip = RECT{-10000000, -10000000, 30000000, 30000000})
    {
        const CPoint o = page.m_ptPosition;
        page.DrawPaper(&dc, kZoom, o.x - 500000, o.y - 500000, o.x, o.y, clip, bDecorate);
        return *dc.GetImage();
    }
    // The page's device pixel of a sheet point given in tenths of a mm.
    QRgb At(int x, int y) { return dc.GetImage()->pixel(50 + x, 50 + y); }

    static constexpr double kZoom = 0.1;
    QImage image{300, 200, QImage::Format_RGB32};
    CDC dc;
    CPage page;
};

} // namespace

TEST(PageDrawTest, PaperWithAndWithoutDecorations)
{
    {
        PaperCanvas c;
        c.Paint(0);
        EXPECT_EQ(c.At(100, 50), kWhite);
        EXPECT_EQ(c.At(-20, 50), kGrey); // no surround
        EXPECT_EQ(c.At(210, 50), kGrey); // no shadow
        EXPECT_EQ(c.At(100, 105), kGrey);
    }
    struct Case {
        int fullScreen;
        QRgb surround;
    };
    for (const Case& k : {Case{0, kWhite}, Case{1, kBlack}}) {
        PaperCanvas c;
        c.app.m_nViewSuspended = k.fullScreen;
        QImage& image = c.Paint(1);
        EXPECT_EQ(c.At(100, 50), kWhite);
        EXPECT_EQ(c.At(-20, 50), k.surround);
        EXPECT_EQ(c.At(100, -20), k.surround);
        EXPECT_EQ(c.At(0, 50), kBlack);   // left border
        EXPECT_EQ(c.At(100, 0), kBlack);  // top border
        EXPECT_EQ(c.At(203, 50), kBlack); // shadow, 5 pixels right
        EXPECT_EQ(c.At(100, 103), kBlack); // and below
        EXPECT_EQ(c.At(207, 50), k.surround); // no wider
        EXPECT_EQ(c.At(203, 3), k.surround); // the shadow starts 5 pixels down
        if (!k.fullScreen)
            image.save(pavo_test::OutputFile("paper-sheet.png"));
    }
}

// The sheet's shadow keeps its width in pixels at every zoom.
TEST(PageDrawTest, SheetShadowIsTheSameWidthAtEveryZoom)
{
    for (double zoom : {0.02, 0.1, 0.12}) {
        PaperCanvas c;
        const CPoint o = c.page.m_ptPosition;
        c.page.DrawPaper(&c.dc, zoom, o.x - 100000, o.y - 100000, o.x, o.y,
                         RECT{-10000000, -10000000, 30000000, 30000000}, 1);
        const QImage& image = *c.dc.GetImage();
        const int right = DocToDevice(2100000.0, zoom); // the sheet's right edge in the window
        const int y = DocToDevice(600000.0, zoom);
        ASSERT_LT(right + 10, image.width());
        int black = 0;
        for (int x = right; x < right + 10; ++x)
            black += image.pixel(x, y) == kBlack ? 1 : 0;
        EXPECT_EQ(black, 5) << "at zoom " << zoom;
    }
}

namespace {

// Labels of 8 x 4 mm at (1, 1) mm, a step of 10 x 5 mm; the first one shown.
struct CardCanvas : PaperCanvas {
    explicit CardCanvas(int shape)
    {
        page.m_grid.SetValues(CPoint(1000000, 500000), CSize(800000, 400000), CPoint(100000, 100000),
                              shape, 0, 2, 2);
        page.m_nCurrentPart = 1;
    }
};

} // namespace

TEST(PageDrawTest, OneLabelShownAsACardWithItsShadow)
{
    CardCanvas c(0);
    c.Paint(1).save(pavo_test::OutputFile("paper-card.png"));
    // The card lies at (1, 1) mm of the sheet, 8 x 4 mm: pixels 10..90, 10..50.
    EXPECT_EQ(c.At(50, 30), kWhite);
    EXPECT_EQ(c.At(10, 30), kBlack);  // outline
    EXPECT_EQ(c.At(92, 30), kBlack); // shadow right and below, 5 pixels
    EXPECT_EQ(c.At(50, 53), kBlack);
    EXPECT_EQ(c.At(97, 30), kWhite); // no wider
    EXPECT_EQ(c.At(92, 12), kWhite); // right of the card, above the shadow
    EXPECT_EQ(c.At(12, 53), kWhite); // below the card, left of the shadow
    EXPECT_EQ(c.At(150, 30), kWhite); // the rest of the clip
    EXPECT_EQ(c.At(-40, -40), kWhite);
    // The shadow is only outside the card.
    EXPECT_EQ(c.At(85, 45), kWhite);
}

TEST(PageDrawTest, ShapeCodesBelowTheDiscAreRectangles)
{
    CardCanvas rect(0), odd(-9);
    EXPECT_EQ(rect.Paint(1), odd.Paint(1));
}

TEST(PageDrawTest, DiscLabelShowsTheDottedBlueHole)
{
    CardCanvas c(-5);
    c.page.m_grid.m_size = CSize(800000, 800000);
    c.page.m_grid.m_step = CPoint(1000000, 1000000);
    QImage& image = c.Paint(1);
    image.save(pavo_test::OutputFile("paper-disc.png"));
    // The hole of 17 mm is wider than this disc: its dots show on the card's
    // clip edges; look for blue anywhere near the centre instead.
    CardCanvas big(-5);
    big.page.m_pageSize = CSize(15000000, 15000000);
    big.page.m_grid.SetValues(CPoint(12000000, 12000000), CSize(12000000, 12000000),
                              CPoint(0, 0), -5, 0, 1, 1);
    QImage large(1400, 1400, QImage::Format_RGB32);
    large.fill(kGrey);
    CDC dc;
    dc.AttachImage(&large);
    const CPoint o = big.page.m_ptPosition;
    big.page.DrawPaper(&dc, 0.1, o.x - 100000, o.y - 100000, o.x, o.y,
                       RECT{-10000000, -10000000, 40000000, 40000000}, 1);
    QImage& out = *dc.GetImage();
    out.save(pavo_test::OutputFile("paper-disc-large.png"));
    // Card 1200 px at (10, 10): centre (610, 610); the hole's radius 85 px.
    int blue = 0, blueFar = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (out.pixel(x, y) == 0xFF0000FF)
                (std::abs(std::hypot(x - 610, y - 610) - 85) < 3 ? blue : blueFar)++;
    EXPECT_GT(blue, 100);
    EXPECT_LT(blue, 534); // dotted: fewer than the whole circle
    EXPECT_EQ(blueFar, 0);
    EXPECT_EQ(out.pixel(610, 610), kWhite);
    EXPECT_EQ(out.pixel(20, 20), kWhite); // a corner of the square, outside the disc
    EXPECT_EQ(out.pixel(1212, 640), kBlack); // shadow right of the disc, outside it
}

TEST(PageDrawTest, LabelFittedBackgroundIsDrawnOncePerLabelColumnByColumn)
{
    PaperCanvas c;
    c.page.m_grid.SetValues(CPoint(1000000, 200000), CSize(900000, 150000), CPoint(50000, 0), 0, 0,
                            2, 5);
    Log log;
    auto* back = new RecordingBack(&log);
    back->m_bFitToLabel = TRUE;
    c.page.m_pBackground = back;
    c.page.m_bShowBackground = 1;
    c.Paint(0);
    const CPoint o = c.page.m_ptPosition;
    Log expected;
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 5; ++row)
            expected.push_back("back:1@" + std::to_string(o.x + 50000 + col * 1000000) + "," +
                               std::to_string(o.y + row * 200000));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(c.At(100, 50), kWhite); // the sheet under a fitted picture is painted
}

// --- Margins ------------------------------------------------------------

TEST(PageDrawTest, MarginLinesOfOneLabel)
{
    NoPrinterApp app;
    CPage page;
    page.m_ptPosition = CPoint(0, 0);
    page.m_pageSize = CSize(21000000, 29700000);
    page.m_nTopMargin = page.m_nBottomMargin = page.m_nLeftMargin = page.m_nRightMargin = 1000000;
    // First label inside the left and top margins; the remainders (1,000,000
    // and 1,200,000 units) at least the right and bottom margins.
    page.m_grid.SetValues(CPoint(9500000, 5500000), CSize(9000000, 5000000), CPoint(500000, 500000),
                          0, 0, 2, 5);
    page.m_nCurrentPart = 3;
    CDC dc;
    dc.CreateScreenIC();
    CPen* pBefore = dc.GetCurrentPen();
    dc.SetRecording(true);
    page.DrawMargins(&dc, 1.0, 0, 0);
    // rx = (21,000,000 - 500,000 - 9,000,000) mod 9,500,000 = 2,000,000;
    // ry = (29,700,000 - 500,000 - 5,000,000) mod 5,500,000 = 2,200,000.
    const std::vector<std::string> expected = {
        "MoveTo 1000 1000", "LineTo 1000 5500", "MoveTo 1000 1000", "LineTo 9500 1000"};
    std::vector<std::string> lines;
    for (const std::string& r : dc.GetRecord())
        if (r.rfind("MoveTo", 0) == 0 || r.rfind("LineTo", 0) == 0)
            lines.push_back(r);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(dc.GetCurrentPen(), pBefore);

    dc.ClearRecord();
    page.m_grid.m_step = CPoint(0, 5500000);
    page.DrawMargins(&dc, 1.0, 0, 0);
    for (const std::string& r : dc.GetRecord())
        EXPECT_NE(r.rfind("LineTo", 0), 0u) << r;
    EXPECT_EQ(dc.GetCurrentPen(), pBefore);
}

TEST(PageDrawTest, PrintSelectionWithNothingInTheClip)
{
    DrawPage p;
    p.Add("A");
    EXPECT_TRUE(p.page.PrintSelection(&p.dc, 1.0, 0, 0, RECT{0, 0, 10, 10}, nullptr));
    EXPECT_EQ(p.page.m_bPrinting, 0);
    EXPECT_EQ(p.log, Log{});
}

// --- HTML -----------------------------------------------------------------

TEST(PageDrawTest, HtmlPassTwoExportsTextsTopDownBackToFrontAtEqualHeights)
{
    DrawPage p;
    auto text = [&](const std::string& name, int y) {
        Recorder* r = p.Add(name, CRect(0, 0, 10, 10), 0, y);
        r->m_textKind = 1;
        return r;
    };
    text("low", 30);
    text("first", 10); // behind "second"
    p.Add("picture", CRect(0, 0, 10, 10), 0, 0);
    text("second", 10);
    text("top", 5);
    CString html;
    int z = 0;
    EXPECT_EQ(p.page.ExportHtml(&html, 1.0, &z, "", FALSE, nullptr, 2, FALSE), 1);
    EXPECT_EQ(p.log, (Log{"top:html2", "first:html2", "second:html2", "low:html2"}));

    // Other passes: the background, then every visible child from the bottom.
    p.log.clear();
    p.page.m_pBackground = new RecordingBack(&p.log);
    p.Add("hidden")->SetLock(2);
    EXPECT_TRUE(p.page.ExportHtml(&html, 1.0, &z, "", FALSE, nullptr, 1, FALSE));
    EXPECT_EQ(p.log, (Log{"back:html1", "low:html1", "first:html1", "picture:html1", "second:html1",
                          "top:html1"}));
}

// --- What the user sees ---------------------------------------------------

TEST(PageDrawTest, GalleryOfAPageWithObjects)
{
    NoPrinterApp app;
    CPage page; // A4 portrait
    constexpr double kZoom = 0.02; // 2 pixels a millimetre
    const CPoint o = page.m_ptPosition;
    CSettings red, blue;
    red.m_fillColor = RGB(220, 30, 30);
    red.m_lineColor = RGB(0, 0, 0);
    blue.m_fillColor = RGB(30, 60, 220);
    auto* rect = new CRectangle;
    BuildRectangleObject(rect, 0, 0, 8000000, 5000000, kZoom, red, FALSE);
    Place(page, rect, o.x + 2000000, o.y + 3000000);
    auto* ellipse = new CEllipse;
    ellipse->BuildOutline(POINT{4000000, 0}, POINT{0, 2500000}, kZoom, blue, 0.0, 6.2831853, FALSE);
    CRect er;
    ellipse->GetRect(&er);
    Place(page, ellipse, o.x + 10500000 - er.left, o.y + 6000000 - er.top);

    QImage image(500, 660, QImage::Format_RGB32);
    image.fill(0xFF808080);
    CDC dc;
    dc.AttachImage(&image);
    // The sheet's corner at (20, 20) of the window.
    const CPoint scroll(o.x - 1000000, o.y - 1000000);
    const RECT clip{scroll.x, scroll.y, scroll.x + 25000000, scroll.y + 33000000};
    page.DrawPaper(&dc, kZoom, scroll.x, scroll.y, o.x, o.y, clip, 1);
    page.Draw(&dc, kZoom, scroll.x, scroll.y, clip, nullptr, 1);
    dc.SetROP2(R2_NOTXORPEN);
    page.DrawMargins(&dc, kZoom, scroll.x, scroll.y);
    QImage& out = *dc.GetImage();
    out.save(pavo_test::OutputFile("page-gallery.png"));
    EXPECT_EQ(out.pixel(20 + 60, 20 + 110), qRgb(220, 30, 30)); // inside the rectangle
    EXPECT_EQ(out.pixel(20 + 210 + er.Width() / 100000, 20 + 120 + er.Height() / 100000),
              qRgb(30, 60, 220)); // the ellipse's centre
    EXPECT_EQ(out.pixel(20 + 150, 20 + 400), kWhite); // empty paper
    EXPECT_EQ(out.pixel(10, 300), kWhite);            // the surround
    EXPECT_EQ(out.pixel(20 + 422, 300), kBlack);      // shadow right of the sheet
}
