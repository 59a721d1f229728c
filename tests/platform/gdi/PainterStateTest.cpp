// The painter keeps the pen, brush and clip a figure left behind; each
// drawing call must still draw with its own state. A sequence of state
// changes is drawn, then black text (or a black fill) at a known place, on a
// bitmap and on a PDF page, and the ink there is looked for.
#include "platform/afx/CString.h"
#include "platform/gdi/CDC.h"

#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// 60 / 25.4 * 300 = 708.66 and 30 / 25.4 * 300 = 354.33, cut to whole pixels. The bitmap so
// matches the PDF page rasterised at 300 dpi, and one probe rectangle serves both.
constexpr int kStateW = 708, kStateH = 354; // 60 x 30 mm at 300 dpi
// Where the last drawing of every sequence goes; the figures before it stay
// left of x = 260.
const CRect kProbe(300, 100, 700, 220);

// The value picks both what DrawProbe draws and, through ExpectsInk, whether ink must appear. Fill
// goes through a selected pen and brush, FilledPolygon through FillPolygon with the colour as an
// argument, so the two routes are tested apart. A value DrawProbe does not test for is drawn as
// black text.
enum class Last { Text, ClippedAwayText, Fill, RedText, ClippedAwayFill, FilledPolygon, ClippedAwayFilledPolygon };

struct StateCase {
    const char* name;
    // Runs first and leaves its state behind for DrawProbe. Its own ink must stay out of kProbe,
    // or InkInProbe would count it as the probe's.
    std::function<void(CDC&)> before;
    Last last;
};

// A triangle left of the probe as the clip, within the clip there was.
void ClipToTriangle(CDC& dc)
{
    // Between BeginPath and EndPath the figure is recorded, not drawn. RGN_AND then intersects it
    // with the present clip; its rightmost point is x = 240, so nothing from kProbe.left = 300
    // onwards may show.
    dc.BeginPath();
    dc.MoveTo(20, 20);
    dc.LineTo(240, 150);
    dc.LineTo(20, 300);
    dc.CloseFigure();
    dc.EndPath();
    dc.SelectClipPath(RGN_AND);
}

// A picture drawn on the painter within the context's clip, as the
// picture display does, then the context's clip removed.
void PictureWithinTheClip(CDC& dc)
{
    QPainter* p = dc.GetPainter();
    p->save();
    // The region is dereferenced, so a context clip must be in place on entry; both callers set
    // one with IntersectClipRect just before.
    p->setClipRegion(*dc.GetClipRegion());
    // Narrows the clip to x and y 20 to 39, so the 100 x 100 fill below leaves only a 20 x 20
    // square.
    p->setClipRect(QRect(20, 20, 20, 20), Qt::IntersectClip);
    p->fillRect(QRect(0, 0, 100, 100), Qt::black);
    p->restore();
    // The restore above gives the painter back the clip it had at save, which may still be the
    // context's. Removing that clip now means the next drawing must not run under the restored
    // one.
    dc.SelectClipRgn(nullptr);
}

// Draws in kProbe by the route that last names, setting everything it depends on itself. A clip it
// sets stays on the context afterwards; the callers drop the canvas or restore the saved state.
void DrawProbe(CDC& dc, Last last)
{
    // The path clip is set after the case's own steps and right before the fill, so a painter
    // still holding the earlier clip would let the fill through.
    if (last == Last::ClippedAwayFill || last == Last::ClippedAwayFilledPolygon)
        ClipToTriangle(dc);
    if (last == Last::FilledPolygon || last == Last::ClippedAwayFilledPolygon) {
        // The same corners as the rectangle fill below. No pen or brush is selected here, so
        // whatever the case left selected must not affect the result.
        const POINT probe[] = {{kProbe.left, kProbe.top}, {kProbe.right, kProbe.top},
                               {kProbe.right, kProbe.bottom}, {kProbe.left, kProbe.bottom}};
        dc.FillPolygon(probe, 4, RGB(0, 0, 0), WINDING);
        return;
    }
    if (last == Last::Fill || last == Last::ClippedAwayFill) {
        // The null pen leaves the brush alone to make the ink. Both objects are local, so the old
        // ones are selected back before the return destroys these.
        CPen none(PS_NULL, 0, 0);
        CBrush black(RGB(0, 0, 0));
        CPen* oldPen = dc.SelectObject(&none);
        CBrush* oldBrush = dc.SelectObject(&black);
        dc.Rectangle(kProbe.left, kProbe.top, kProbe.right, kProbe.bottom);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
        return;
    }
    LOGFONT lf;
    // A negative height asks for the character height, here 90 pixels. Starting 10 below the
    // probe's top, the text fits its 120 rows, and bold strokes give plenty of dark pixels.
    lf.lfHeight = -90;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    // Without a background box, only the glyphs themselves can count as ink.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(last == Last::RedText ? RGB(255, 0, 0) : RGB(0, 0, 0));
    // This clip ends at x = 250 and the text starts at 310, so no part of it may appear.
    if (last == Last::ClippedAwayText)
        dc.IntersectClipRect(0, 0, 250, kStateH);
    // The PDF test searches the extracted text for this same word, so the two must change
    // together.
    dc.TextOut(kProbe.left + 10, kProbe.top + 10, CString("Suite1"));
    dc.SelectObject(old);
}

// Black pixels (or red ones) inside the probe rectangle.
int InkInProbe(const QImage& image, Last last)
{
    int n = 0;
    // The image bounds are checked too, since a rasterised page need not have exactly the canvas
    // size. The probe holds 400 x 120 = 48000 pixels, against which the callers' threshold of 500
    // is low.
    for (int y = kProbe.top; y < kProbe.bottom && y < image.height(); ++y)
        for (int x = kProbe.left; x < kProbe.right && x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // Adds 0 or 1 per pixel. Pure red has a qGray of 255 * 11 / 32 = 87, so it does not
            // pass as black, and black fails the red test; text in a stale colour therefore counts
            // as no ink. Pale edge pixels are left out as well.
            n += last == Last::RedText ? (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) : qGray(c) < 60;
        }
    return n;
}

CBrush& BlackBrush()
{
    // Static because the cases return with this brush still selected; a local one would be
    // destroyed while the context was using it.
    static CBrush brush(RGB(0, 0, 0));
    return brush;
}

// Both full-sequence tests walk this one list. In the PDF test the index gives the page, entry 0
// being page 1.
const std::vector<StateCase>& StateCases()
{
    static const std::vector<StateCase> cases = {
        {"black fill without outline, then black text",
         [](CDC& dc) {
             // The local pen is selected out before it is destroyed, while the black brush stays
             // selected for the text to meet.
             CPen none(PS_NULL, 0, 0);
             CPen* old = dc.SelectObject(&none);
             dc.SelectObject(&BlackBrush());
             dc.Rectangle(20, 20, 240, 300);
             dc.SelectObject(old);
         },
         Last::Text},
        {"black ellipse without outline, then black text",
         [](CDC& dc) {
             dc.SelectStockObject(NULL_PEN);
             dc.SelectObject(&BlackBrush());
             dc.Ellipse(20, 20, 240, 300);
             dc.SelectStockObject(BLACK_PEN);
         },
         Last::Text},
        {"path filled without outline, then black text",
         [](CDC& dc) {
             // Unlike the ellipse case, this one leaves the null pen selected too, so the text
             // must draw without relying on the context's pen.
             dc.SelectStockObject(NULL_PEN);
             dc.SelectObject(&BlackBrush());
             dc.BeginPath();
             dc.MoveTo(20, 20);
             dc.LineTo(240, 150);
             dc.LineTo(20, 300);
             dc.CloseFigure();
             dc.EndPath();
             dc.FillPath();
         },
         Last::Text},
        {"thick black outline, then black text",
         [](CDC& dc) {
             // A 25 pixel pen reaches about 12 beyond the rectangle's edge, to roughly x = 242,
             // still clear of the probe at 300. The null brush remains selected afterwards.
             CPen thick(PS_SOLID, 25, RGB(0, 0, 0));
             CPen* old = dc.SelectObject(&thick);
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(30, 30, 230, 290);
             dc.SelectObject(old);
         },
         Last::Text},
        {"dashed black line, then black text",
         [](CDC& dc) {
             CPen dashes(PS_DASH, 1, RGB(0, 0, 0));
             CPen* old = dc.SelectObject(&dashes);
             dc.MoveTo(20, 20);
             dc.LineTo(240, 300);
             dc.SelectObject(old);
         },
         Last::Text},
        {"black text, then red text",
         [](CDC& dc) {
             dc.SetBkMode(TRANSPARENT);
             dc.SetTextColor(RGB(0, 0, 0));
             dc.TextOut(20, 20, CString("Noir"));
         },
         Last::RedText},
        {"outline with a null brush, then a fill without outline",
         [](CDC& dc) {
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(20, 20, 240, 300);
         },
         Last::Fill},
        {"text clipped to a small rectangle, then unclipped text",
         [](CDC& dc) {
             // ETO_CLIPPED limits this one call to the 20 x 20 rectangle. Were that clip to stay,
             // the probe text would vanish.
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         },
         Last::Text},
        {"a clip removed, then black text",
         [](CDC& dc) {
             dc.IntersectClipRect(20, 20, 240, 300);
             dc.SelectObject(&BlackBrush());
             dc.Rectangle(0, 0, 100, 100);
             dc.SelectClipRgn(nullptr);
         },
         Last::Text},
        {"a clip path removed, an unclipped line, then a fill clipped away by another path",
         [](CDC& dc) {
             // The clip path is undone by RestoreDC rather than SelectClipRgn, and the line at y =
             // 320 is drawn without it. DrawProbe then sets the same triangle again: a painter
             // taken to have it already would leave the fill visible.
             const int saved = dc.SaveDC();
             ClipToTriangle(dc);
             dc.SelectObject(&BlackBrush());
             dc.Rectangle(0, 0, 100, 100);
             dc.RestoreDC(saved);
             dc.MoveTo(20, 320);
             dc.LineTo(240, 320);
         },
         Last::ClippedAwayFill},
        // A fill made without selected objects keeps the painter's clip
        // from one to the next while nothing else changes it.
        {"a polygon filled under a clip, the clip removed, then another",
         [](CDC& dc) {
             dc.IntersectClipRect(20, 20, 240, 300);
             const POINT left[] = {{0, 0}, {100, 0}, {100, 100}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             dc.SelectClipRgn(nullptr);
         },
         Last::FilledPolygon},
        {"an unclipped polygon filled, then one clipped away by a path",
         [](CDC& dc) {
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
         },
         Last::ClippedAwayFilledPolygon},
        // A clip set for one drawing (clipped text, or by a caller straight
        // on the painter) must not be left on the next.
        {"unclipped text, then a fill",
         [](CDC& dc) {
             dc.TextOut(20, 20, CString("Texte"));
         },
         Last::Fill},
        {"text clipped to a small empty rectangle, then a fill",
         [](CDC& dc) {
             // The string is empty, so no glyph is drawn, yet the clip rectangle is still passed
             // and must not outlast the call.
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString(""), nullptr);
         },
         Last::Fill},
        {"text clipped to a small rectangle, then a fill",
         [](CDC& dc) {
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         },
         Last::Fill},
        {"text clipped to a small rectangle, then a filled polygon",
         [](CDC& dc) {
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         },
         Last::FilledPolygon},
        {"an unclipped polygon, clipped text, then a filled polygon",
         [](CDC& dc) {
             // The first polygon leaves the painter unclipped; the clipped text then comes
             // between. The second polygon fails if it assumes the painter is still as the first
             // left it.
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         },
         Last::FilledPolygon},
        {"text clipped within a clip, the clip removed, then a fill",
         [](CDC& dc) {
             // Two clips are nested, the context's and the text's smaller one. With the context's
             // removed, neither may hold back the fill.
             dc.IntersectClipRect(10, 10, 250, 310);
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
             dc.SelectClipRgn(nullptr);
         },
         Last::Fill},
        {"a clip set on the painter, then a fill",
         [](CDC& dc) {
             // Sets the clip on the painter directly, not through the context's own clip calls.
             // The context has no clip, so the fill must appear in full.
             dc.GetPainter()->setClipRect(QRect(20, 20, 20, 20));
         },
         Last::Fill},
        {"an unclipped polygon, a clip set on the painter, then a filled polygon",
         [](CDC& dc) {
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             dc.GetPainter()->setClipRect(QRect(20, 20, 20, 20));
         },
         Last::FilledPolygon},
        {"a picture clipped on the painter between save and restore, then a fill",
         [](CDC& dc) {
             QPainter* p = dc.GetPainter();
             p->save();
             p->setClipRect(QRect(20, 20, 20, 20));
             p->fillRect(QRect(0, 0, 100, 100), Qt::black);
             p->restore();
         },
         Last::Fill},
        {"a picture clipped on the painter between save and restore, then a filled polygon",
         [](CDC& dc) {
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             QPainter* p = dc.GetPainter();
             p->save();
             p->setClipRect(QRect(20, 20, 20, 20));
             p->fillRect(QRect(0, 0, 100, 100), Qt::black);
             p->restore();
         },
         Last::FilledPolygon},
        {"a picture clipped within the context's clip, the clip removed, then a filled polygon",
         [](CDC& dc) {
             dc.IntersectClipRect(10, 10, 250, 310);
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             PictureWithinTheClip(dc);
         },
         Last::FilledPolygon},
        {"a picture clipped within the context's clip, then black text",
         [](CDC& dc) {
             dc.IntersectClipRect(10, 10, 250, 310);
             PictureWithinTheClip(dc);
         },
         Last::Text},
        // The painter kept from before a drawing of the context, a clip set
        // on it after.
        {"a painter kept over an unclipped polygon, a clip set on it, then a filled polygon",
         [](CDC& dc) {
             // The pointer is fetched before the polygon and used after it, so no call on the
             // context comes between the clip change and the next fill. A check made only in
             // GetPainter would miss it.
             QPainter* p = dc.GetPainter();
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             p->setClipRect(QRect(20, 20, 20, 20));
         },
         Last::FilledPolygon},
        {"a painter kept over a polygon under a clip, the painter's clip changed, then a filled polygon",
         [](CDC& dc) {
             // This clip, x 10 to 710 and y 10 to 340, contains the whole probe. Ink is thus
             // expected with the context's clip in force, but not with the painter's 20 x 20 one.
             dc.IntersectClipRect(10, 10, 710, 340);
             QPainter* p = dc.GetPainter();
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             p->setClipRect(QRect(20, 20, 20, 20));
         },
         Last::FilledPolygon},
        {"a painter given back after its clip was changed, then a filled polygon",
         [](CDC& dc) {
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
             dc.GetPainter()->setClipRect(QRect(20, 20, 20, 20));
             dc.ReleasePainter();
         },
         Last::FilledPolygon},
        {"a clip set on the painter, then black text",
         [](CDC& dc) {
             dc.GetPainter()->setClipRect(QRect(20, 20, 20, 20));
         },
         Last::Text},
        {"unclipped fill, then text clipped away from its place",
         [](CDC& dc) {
             dc.SelectObject(&BlackBrush());
             dc.Rectangle(20, 20, 240, 300);
         },
         Last::ClippedAwayText},
    };
    return cases;
}

// Only the clipped-away values expect an empty probe; a value not listed here counts as expecting
// ink.
bool ExpectsInk(Last last)
{
    return last != Last::ClippedAwayText && last != Last::ClippedAwayFill && last != Last::ClippedAwayFilledPolygon;
}

} // namespace

TEST(PainterState, EachDrawingUsesItsOwnStateOnABitmap)
{
    for (const StateCase& c : StateCases()) {
        // A new canvas per case keeps one sequence's state from reaching the next. The checks are
        // EXPECT, so a failing case does not stop the rest.
        gdi_test::Canvas canvas(kStateW, kStateH);
        c.before(canvas.dc);
        DrawProbe(canvas.dc, c.last);
        const int ink = InkInProbe(canvas.Image(), c.last);
        if (ExpectsInk(c.last))
            EXPECT_GT(ink, 500) << c.name;
        else
            EXPECT_EQ(ink, 0) << c.name;
    }
}

TEST(PainterState, EachDrawingUsesItsOwnStateOnAPdfPage)
{
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("state.pdf");
    const auto& cases = StateCases();
    {
        // The inner block ends the context's life before the tools read the file.
        CDC dc;
        ASSERT_TRUE(dc.CreatePdf(pdf, 60, 30, 300));
        ASSERT_GT(dc.StartDoc("etat"), 0);
        // Attributes carry from page to page: each case starts from the same
        // state, as each bitmap case starts on a new canvas.
        for (const StateCase& c : cases) {
            dc.StartPage();
            // Saved after the page starts and restored before it ends, so the clip, brush and text
            // colour a case leaves do not carry into the next page.
            const int saved = dc.SaveDC();
            c.before(dc);
            DrawProbe(dc, c.last);
            dc.RestoreDC(saved);
            dc.EndPage();
        }
        ASSERT_GT(dc.EndDoc(), 0);
    }
    // The same 300 dpi as CreatePdf was given, so device coordinates and image pixels agree and
    // kProbe applies unscaled.
    pavo_test::RunTool("pdftoppm", {"-r", "300", "-png", pdf, dir.file("p")});
    // pdftoppm pads page numbers to the width of the last one: with 10 to 99 pages the first file
    // is p-01.png, with fewer than 10 it is p-1.png.
    const int digits = cases.size() >= 10 ? 2 : 1;
    for (size_t i = 0; i < cases.size(); ++i) {
        const StateCase& c = cases[i];
        const int page = int(i) + 1;
        const QImage image(dir.file(QString("p-%1.png").arg(page, digits, 10, QChar('0'))));
        ASSERT_FALSE(image.isNull()) << c.name;
        const int ink = InkInProbe(image, c.last);
        if (ExpectsInk(c.last))
            EXPECT_GT(ink, 500) << c.name;
        else
            EXPECT_EQ(ink, 0) << c.name;
        // Dark pixels alone would not tell text from mere shapes, so visible text must also be
        // extractable from its own page.
        if (c.last == Last::Text || c.last == Last::RedText) {
            const QString text = pavo_test::RunTool(
                "pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
            EXPECT_TRUE(text.contains("Suite1")) << c.name << ": " << text.toStdString();
        }
    }
}

// A clip set for one drawing only (clipped text, or a caller's own on the
// painter) ends with the page it was set on; the context's clip carries on
// to the next page, as its other attributes do.
TEST(PainterState, OnlyTheContextsClipCarriesToTheNextPage)
{
    const struct {
        const char* name;
        std::function<void(CDC&)> lastOnPage;
        // True where the clip belonged to one drawing and must end with the page, false where it
        // is the context's and must still hide the probe.
        bool inkOnNext;
    } cases[] = {
        {"clipped text",
         [](CDC& dc) {
             const RECT r{20, 20, 40, 40};
             dc.ExtTextOut(20, 20, ETO_CLIPPED, &r, CString("Coupe"), nullptr);
         },
         true},
        {"a clip set on the painter", [](CDC& dc) { dc.GetPainter()->setClipRect(QRect(20, 20, 20, 20)); }, true},
        {"a polygon filled under the context's clip",
         [](CDC& dc) {
             // Ends at x = 250, left of the probe. Nothing restores it, so it must still apply on
             // page two, even to a polygon filled by the same route.
             dc.IntersectClipRect(0, 0, 250, kStateH);
             const POINT left[] = {{20, 20}, {240, 20}, {240, 300}};
             dc.FillPolygon(left, 3, RGB(0, 0, 0), WINDING);
         },
         false},
        {"a fill under the context's clip",
         [](CDC& dc) {
             dc.IntersectClipRect(0, 0, 250, kStateH);
             dc.SelectObject(&BlackBrush());
             dc.Rectangle(20, 20, 240, 300);
         },
         false},
    };
    pavo_test::ScratchDir dir;
    for (const auto& c : cases) {
        // Each page ending is followed by all three drawing routes, each in a document of its own,
        // since they may pick up the clip differently.
        for (const Last last : {Last::Fill, Last::FilledPolygon, Last::Text}) {
            const QString pdf = dir.file("pages.pdf");
            {
                CDC dc;
                ASSERT_TRUE(dc.CreatePdf(pdf, 60, 30, 300));
                ASSERT_GT(dc.StartDoc("pages"), 0);
                dc.StartPage();
                c.lastOnPage(dc);
                dc.EndPage();
                // No SaveDC and RestoreDC surround the first page here, unlike the test above:
                // what carries over to this page is the thing tested.
                dc.StartPage();
                DrawProbe(dc, last);
                dc.EndPage();
                ASSERT_GT(dc.EndDoc(), 0);
            }
            // Renders page two alone; -singlefile leaves the page number out of the name, giving
            // next.png.
            pavo_test::RunTool("pdftoppm", {"-r", "300", "-png", "-f", "2", "-l", "2", "-singlefile", pdf,
                                            dir.file("next")});
            const QImage image(dir.file("next.png"));
            ASSERT_FALSE(image.isNull()) << c.name;
            const int ink = InkInProbe(image, last);
            if (c.inkOnNext)
                EXPECT_GT(ink, 500) << c.name << ", then " << int(last);
            else
                EXPECT_EQ(ink, 0) << c.name << ", then " << int(last);
        }
    }
}
