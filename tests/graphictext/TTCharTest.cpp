// Graphic-text characters made from real faces: metrics, outlines, the
// shared records, drawing and hit tests.
#include "drawing/CComplexDraw.h"
#include "drawing/CSurface.h"
#include "figures/CFigure.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "tests/text/TestAppState.h"
#include "text/CGlyphPool.h"

#include <QTemporaryDir>

#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Far larger on every side than the 300 and 400 pixel images drawn on here, so a missing stroke in
// a test is not put down to this rectangle.
const RECT kEverywhere{-100000, -100000, 100000, 100000};

LOGFONT Face(const char* name)
{
    // Zeroing the structure first matters: strncpy copies at most LF_FACESIZE - 1 characters, so
    // the last one stays zero and ends a long name.
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    lf.lfWeight = 400;
    return lf;
}

// Equal fill and line colours let an upright letter be drawn as text, while different ones force
// polygons and lines. Callers choose the two colours with that in mind.
CSettings Style(COLORREF fill, COLORREF line, int dash = 0)
{
    CSettings s;
    s.m_fillColor = fill;
    s.m_lineColor = line;
    s.m_dashStyle = dash;
    s.m_fillKind = kFillSolid;
    return s;
}

// The sine is negative in m_m12 and positive in m_m21. Rotation(30.0) gives about 0.866, -0.5,
// 0.5, 0.866, and Rotation(0.0, 2.0) is a pure doubling.
CTransformator Rotation(double degrees, double scale = 1.0)
{
    CTransformator t;
    const double a = degrees * M_PI / 180.0;
    t.m_m11 = scale * std::cos(a);
    t.m_m12 = -scale * std::sin(a);
    t.m_m21 = scale * std::sin(a);
    t.m_m22 = scale * std::cos(a);
    return t;
}

// A character with its outline built (not deferred).
std::unique_ptr<CTTChar> Make(BYTE code, double size = 36.0, LOGFONT lf = Face("Liberation Sans"),
                              CSettings s = Style(0, 0), CTransformator t = CTransformator(),
                              double zoom = 0.1)
{
    auto c = std::make_unique<CTTChar>();
    // The closing 0 asks for the outline at once. The deferred-letter test passes 1 in that place
    // and finds m_bDeferred set.
    c->Create(code, lf, size, s, t, zoom, 0);
    return c;
}

// The pool is installed before a test body makes its characters. Those are locals of the body, so
// they are gone before TearDown takes the pool away.
class TTCharTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(TTCharTest, ControlCharactersAndSizes)
{
    for (BYTE code : {BYTE(0), BYTE(9), BYTE(10), BYTE(13)}) {
        auto c = Make(code, 12.0);
        EXPECT_EQ(c->Glyph().m_nContours, 0) << int(code);
        // A control character has no contours but still has a width: 17857 is the 12 point em
        // height checked below divided by 24 (428571.43 / 24 = 17857.14).
        EXPECT_EQ(c->Glyph().m_ptInkRef[2].x - c->Glyph().m_ptInkRef[0].x, 17857) << int(code);
        EXPECT_EQ(c->Glyph().m_ptCellRef[2].x - c->Glyph().m_ptCellRef[0].x, 17857) << int(code);
    }
    LOGFONT styled = Face("Liberation Sans");
    styled.lfWeight = 700;
    styled.lfItalic = styled.lfUnderline = 1;
    // The flags start as TRUE so that reading FALSE proves the call wrote them. The tab drops the
    // styles it was created with, while the letter made from the same font keeps them.
    BOOL bold = TRUE, italic = TRUE, underline = TRUE;
    auto tab = Make('\t', 12.0, styled);
    tab->GetCharFormat(nullptr, nullptr, &bold, &italic, &underline, nullptr);
    EXPECT_FALSE(bold || italic || underline);
    auto boldA = Make('A', 12.0, styled);
    boldA->GetCharFormat(nullptr, nullptr, &bold, &italic, &underline, nullptr);
    EXPECT_TRUE(bold && italic && underline);

    auto a = Make('A', 12.0);
    EXPECT_EQ(a->GetCellHeight(TRUE), a->GetCellHeight(FALSE));
    EXPECT_NEAR(a->Glyph().m_dEmHeight, 428571.43, 0.01);
    EXPECT_NEAR(a->Glyph().m_dSize, 12.0, 1e-9);

    auto scaled = Make('A', 10.0, Face("Liberation Sans"), Style(0, 0), Rotation(0.0, 2.0));
    EXPECT_NEAR(scaled->Glyph().m_dSize, 20.0, 1e-6);
    // The size asked for is the visible one, after the transformation. With the scaling by 2 kept,
    // 24 points on the page need a font size of 24 / 2 = 12.
    scaled->SetCharFormat(FALSE, 0, 0, nullptr, 24.0);
    EXPECT_NEAR(scaled->Glyph().m_dSize, 24.0, 1e-3);
    EXPECT_NEAR(scaled->Glyph().m_dFontSize, 12.0, 1e-9);
}

TEST_F(TTCharTest, UnderlineAddsOneBarContour)
{
    LOGFONT under = Face("Liberation Sans");
    under.lfUnderline = 1;
    auto plain = Make('A');
    auto barred = Make('A', 36.0, under);
    ASSERT_GT(plain->Glyph().m_nContours, 0);
    EXPECT_EQ(barred->Glyph().m_nContours, plain->Glyph().m_nContours + 1);
    // The bar is the last contour, and its 5 points are the four corners plus the first one
    // repeated to close it. A space has no outline of its own, so underlined it consists of the
    // bar alone.
    EXPECT_EQ(barred->Glyph().m_pFlatSizes.back(), 5);

    EXPECT_EQ(Make(' ')->Glyph().m_nContours, 0);
    auto space = Make(' ', 36.0, under);
    EXPECT_EQ(space->Glyph().m_nContours, 1);
    EXPECT_EQ(space->Glyph().m_nFlatPoints, 5);
}

TEST_F(TTCharTest, EqualCharactersShareOneRecord)
{
    auto a = Make('A');
    auto b = Make('A');
    ASSERT_EQ(&a->Glyph(), &b->Glyph());
    EXPECT_EQ(a->Glyph().m_nRefCount, 2);
    // Changing one sharer must not alter the other. The second letter moves to a record of its
    // own, so the first keeps weight 400 and its count falls from 2 to 1.
    b->SetCharFormat(TRUE, 0, 0, nullptr, 0.0);
    EXPECT_NE(&a->Glyph(), &b->Glyph());
    EXPECT_EQ(a->Glyph().m_LogFont.lfWeight, 400);
    EXPECT_EQ(b->Glyph().m_LogFont.lfWeight, 700);
    EXPECT_EQ(a->Glyph().m_nRefCount, 1);
}

// Every flattened point lies within `tolerance` of the face's own outline.
void ExpectMatchesRawFont(CTTChar& c, const QString& file, double zoom)
{
    QRawFont raw(file, 1.0);
    ASSERT_TRUE(raw.isValid()) << file.toStdString();
    const CChar& g = c.Glyph();
    // Coordinates are thousandths of a pixel at zoom 1, so the reference face gets the same scale.
    // At 36 points and zoom 0.1 the em is 1285714 * 0.1 / 1000, about 128.6 pixels.
    raw.setPixelSize(g.m_dEmHeight * zoom / 1000.0);
    const quint32 index = raw.glyphIndexesForString(QString(QChar(c.GetCode()))).value(0);
    const QPainterPath path = raw.pathForGlyph(index);
    const double r = 1.0; // one pixel
    ASSERT_GT(g.m_nFlatPoints, 8);
    for (const POINT& p : g.m_pFlatPoints) {
        const QPointF d(p.x / 1000.0 * zoom, p.y / 1000.0 * zoom);
        const QRectF box(d.x() - r, d.y() - r, 2 * r, 2 * r);
        // A two-pixel square around the point must touch the glyph without lying wholly in it, so
        // an edge passes through the square. A point too far out fails the first half, one too
        // deep in the ink fails the second.
        EXPECT_TRUE(path.intersects(box) && !path.contains(box))
            << char(c.GetCode()) << " at " << d.x() << "," << d.y();
    }
}

TEST_F(TTCharTest, FlattenedOutlinesFollowTheFace)
{
    const double zoom = 0.1;
    for (BYTE code : {BYTE('A'), BYTE('o'), BYTE('g')}) {
        auto c = Make(code, 36.0, Face("Liberation Sans"), Style(0, 0), CTransformator(), zoom);
        ExpectMatchesRawFont(*c, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", zoom);
    }
    // The second face is an OpenType .otf with cubic curves, whereas the TrueType one uses
    // quadratic curves, so both kinds of flattening are compared.
    auto o = Make('O', 36.0, Face("Nimbus Sans"), Style(0, 0), CTransformator(), zoom);
    ExpectMatchesRawFont(*o, "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", zoom);
}

// The device calls of one DrawGlyph at (0, 0).
std::vector<std::string> Record(CTTChar& c, CDC& dc, double zoom, UINT mode = 0, INT_PTR clip = 0)
{
    // The record is emptied first so that calls from an earlier drawing on the same device cannot
    // satisfy a check. At zoom 0.1 the offsets place the glyph's origin at pixel (60, 200).
    dc.ClearRecord();
    dc.SetRecording(true);
    c.DrawGlyph(0, 0, &dc, zoom, -600000, -2000000, kEverywhere, mode, 0, 0, clip);
    dc.SetRecording(false);
    return dc.GetRecord();
}

bool Has(const std::vector<std::string>& calls, const std::string& what)
{
    // Only the start of each entry is compared, so a bare call name matches whatever arguments
    // follow it, and "SelectClipPath 2" also pins the first argument.
    for (const auto& call : calls)
        if (call.rfind(what, 0) == 0)
            return true;
    return false;
}

TEST_F(TTCharTest, DrawingChoosesTextOrPolygons)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const COLORREF red = RGB(200, 0, 0);

    // This is the one case that qualifies for text output: upright, with fill and line in one
    // colour. The next two each break a single condition, first by rotating, then by colouring the
    // line differently.
    auto plain = Make('A', 36.0, Face("Liberation Sans"), Style(red, red));
    auto calls = Record(*plain, dc, 0.1);
    EXPECT_TRUE(Has(calls, "TextOut"));
    EXPECT_FALSE(Has(calls, "PolyPolygon"));

    auto rotated = Make('A', 36.0, Face("Liberation Sans"), Style(red, red), Rotation(30.0));
    calls = Record(*rotated, dc, 0.1);
    EXPECT_FALSE(Has(calls, "TextOut"));

    auto outlined = Make('A', 36.0, Face("Liberation Sans"), Style(red, RGB(0, 0, 200)));
    calls = Record(*outlined, dc, 0.1);
    EXPECT_FALSE(Has(calls, "TextOut"));
    EXPECT_TRUE(Has(calls, "Polyline"));

    // A wide outline is stroked by one line a contour, inside the bounds.
    CSettings wideStyle = Style(red, RGB(0, 0, 200));
    wideStyle.m_lineWidth = 50;
    auto wide = Make('o', 36.0, Face("Liberation Sans"), wideStyle);
    // The letter has an outer and an inner contour, hence two lines. The character's own rectangle
    // has to take in the stroke's width, or the corner of a line would fall outside it.
    ASSERT_EQ(wide->Glyph().m_ppContourLines.size(), 2u);
    for (const auto& line : wide->Glyph().m_ppContourLines) {
        ASSERT_TRUE(line);
        EXPECT_TRUE(wide->Rect().PtInRect(line->Rect().TopLeft()));
    }
    calls = Record(*wide, dc, 0.1);
    EXPECT_FALSE(Has(calls, "TextOut"));
    EXPECT_FALSE(calls.empty());
}

TEST_F(TTCharTest, ThePrinterOptionKeepsTextOutputAway)
{
    QTemporaryDir dir;
    CDC pdf;
    ASSERT_TRUE(pdf.CreatePdf(dir.filePath("a.pdf"), 210, 297, 72));
    auto c = Make('A', 36.0, Face("Liberation Sans"), Style(RGB(1, 2, 3), RGB(1, 2, 3)));
    text_test::TestState state(AppState());
    // The state is a local object, so it must be unregistered before the test returns. The only
    // ASSERT, which could leave early, therefore comes before this line.
    SetAppState(&state);
    EXPECT_TRUE(Has(Record(*c, pdf, 0.1), "TextOut"));
    state.noPrinterText = TRUE;
    EXPECT_FALSE(Has(Record(*c, pdf, 0.1), "TextOut"));
    SetAppState(nullptr);
}

TEST_F(TTCharTest, AZoomChangeFlattensAgain)
{
    QImage image(400, 400, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    auto c = Make('A', 36.0, Face("Liberation Sans"), Style(RGB(1, 2, 3), RGB(1, 2, 3)));
    const int start = c->FlattenCount();
    Record(*c, dc, 0.1);
    Record(*c, dc, 0.1);
    EXPECT_EQ(c->FlattenCount(), start);
    // Only the latest zoom's flattening is kept. Drawing at 0.1 twice reuses the one made at
    // creation, then 0.2, 0.1 and 0.2 each differ from the zoom before them, which makes three
    // more.
    Record(*c, dc, 0.2);
    Record(*c, dc, 0.1);
    Record(*c, dc, 0.2);
    EXPECT_EQ(c->FlattenCount(), start + 3);
}

TEST_F(TTCharTest, ClipPathUnitesOrIntersects)
{
    QImage image(400, 400, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    auto c = Make('A');
    EXPECT_TRUE(Has(Record(*c, dc, 0.1, 8, 0), "SelectClipPath 2")); // RGN_OR
    EXPECT_TRUE(Has(Record(*c, dc, 0.1, 8, 1), "SelectClipPath 1")); // RGN_AND
    CRgn empty;
    empty.CreateRectRgn(0, 0, 0, 0);
    // Intersecting with an empty clip region would leave nothing, so in that case the glyph's path
    // replaces the region instead, even though the intersecting argument is passed.
    dc.SelectClipRgn(&empty);
    EXPECT_TRUE(Has(Record(*c, dc, 0.1, 8, 1), "SelectClipPath 5")); // RGN_COPY
}

TEST_F(TTCharTest, InkInsideItsInkBox)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    auto c = Make('A', 36.0, Face("Liberation Sans"), Style(0, 0));
    const double zoom = 0.1;
    const int ox = -600000, oy = -2000000;
    c->DrawGlyph(0, 0, &dc, zoom, ox, oy, kEverywhere, 0, 0, 0, 0);
    const POINT* ink = c->Glyph().m_ptInk;
    // Corner 0 supplies the left and bottom edges, corner 1 the top and corner 2 the right. This
    // works only because the letter is not rotated. Subtracting the offset and scaling gives
    // pixels, as in the drawing.
    const QRectF box(QPointF((ink[0].x - ox) / 1000.0 * zoom, (ink[1].y - oy) / 1000.0 * zoom),
                     QPointF((ink[2].x - ox) / 1000.0 * zoom, (ink[0].y - oy) / 1000.0 * zoom));
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                ++inked;
                // The pixel's centre is tested, with a margin of 1.5 pixels for rounding and
                // smoothed edges.
                EXPECT_TRUE(box.adjusted(-1.5, -1.5, 1.5, 1.5).contains(QPointF(x + 0.5, y + 0.5)))
                    << x << "," << y;
            }
    // Without this a blank image would pass, since the loop would find no pixel to check.
    EXPECT_GT(inked, 100);
}

TEST_F(TTCharTest, HitTestUsesTheRotatedInkBox)
{
    CComplexDraw block;
    auto* c = new CTTChar;
    c->Create('H', Face("Liberation Sans"), 36.0, Style(0, 0), Rotation(30.0), 0.1, 0);
    block.AddChildTail(0, 0, c);
    const POINT* q = c->Glyph().m_ptInk;
    // The midpoint of two opposite corners is the box's centre at any rotation.
    const POINT centre{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
    CDraw* found = nullptr;
    EXPECT_EQ(c->HitTestSelect(centre.x, centre.y, &found, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 1);
    EXPECT_EQ(found, c);
    // A point 200000 units left of and below the first corner misses. After that, locking the
    // character makes the centre that was just hit miss too.
    EXPECT_EQ(c->HitTestSelect(q[0].x - 200000, q[0].y + 200000, &found, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 0);
    c->SetLockLevel(1);
    EXPECT_EQ(c->HitTestSelect(centre.x, centre.y, &found, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 0);
    CTTChar tab('\t');
    EXPECT_EQ(tab.HitTestSelect(0, 0, &found, nullptr, FALSE, nullptr, nullptr, 1.0, 0, 0), 0);
}

QImage Ink(CTTChar& c)
{
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    c.DrawGlyph(0, 0, &dc, 0.1, -600000, -2000000, kEverywhere, 0, 0, 0, 0);
    dc.AttachImage(nullptr);
    // The mask keeps only whether a pixel differs from white, so two drawings in different colours
    // compare equal when they cover the same pixels.
    QImage mask(image.size(), QImage::Format_Mono);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            mask.setPixel(x, y, image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0);
    return mask;
}

TEST_F(TTCharTest, AColourChangeLeavesTheGlyphInPlace)
{
    // Rotated, so that it is painted by its polygons.
    auto c = Make('g', 36.0, Face("Liberation Sans"), Style(RGB(0, 0, 0), RGB(0, 0, 0)), Rotation(10.0));
    const QImage before = Ink(*c);
    QImage blank(before.size(), QImage::Format_Mono);
    blank.fill(0);
    // An empty drawing would equal another empty one, so the first must show some ink for the
    // comparison at the end to mean anything.
    ASSERT_NE(before, blank);
    CSettings s = c->Glyph().m_Settings;
    // Both colours change together, so fill and line stay equal and the colour is the only
    // difference between the two drawings.
    s.m_fillColor = s.m_lineColor = RGB(0, 120, 0);
    c->ApplySettings(s, 0, FALSE);
    EXPECT_EQ(c->Glyph().m_Settings.m_fillColor, RGB(0, 120, 0));
    EXPECT_EQ(Ink(*c), before);
}

TEST_F(TTCharTest, TheFigureOfOHasTwoParts)
{
    auto o = Make('O');
    std::unique_ptr<CDraw> figure(o->ConvertToFigure());
    auto* f = dynamic_cast<CFigure*>(figure.get());
    ASSERT_TRUE(f);
    // The outer ring and the hole each become a part of the figure, matching the record's two
    // contours.
    EXPECT_EQ(f->GetPartCount(), 2);
    EXPECT_EQ(o->Glyph().m_nContours, 2);
}

// Two equal letters whose outline waits until it is needed share one
// record: each one's figure has the letter's outline, however the first
// one's building left the pool.
TEST_F(TTCharTest, EqualDeferredLettersEachGiveTheirFigure)
{
    auto first = std::make_unique<CTTChar>();
    auto second = std::make_unique<CTTChar>();
    first->Create('O', Face("Liberation Sans"), 36.0, Style(0, 0), CTransformator(), 0.1, 1);
    second->Create('O', Face("Liberation Sans"), 36.0, Style(0, 0), CTransformator(), 0.1, 1);
    ASSERT_EQ(&first->Glyph(), &second->Glyph());
    // The outline must still be unbuilt here, so that the first conversion in the loop is what
    // triggers the building and the second meets the record afterwards.
    ASSERT_TRUE(first->Glyph().m_bDeferred);
    for (CTTChar* o : {first.get(), second.get()}) {
        std::unique_ptr<CDraw> figure(o->ConvertToFigure());
        auto* f = dynamic_cast<CFigure*>(figure.get());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetPartCount(), 2) << (o == first.get() ? "first" : "second");
    }
}

} // namespace
