/*
 * Paints text frames into images and checks single pixels, pixel counts and the box around the
 * ink. Paint sets up a window, bitmap or printer context, calls the frame's Draw and returns the
 * image, which At, Count and InkBox then read. The Frames fixture installs a TestState, so a test
 * must set what painting reads, such as displayBB or mirror, before it calls Paint. Frames from
 * MakeChain are raw pointers that the test deletes itself.
 */
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowOverlay.h"
#include "platform/gdi/SysColors.h"
#include "tests/text/FrameChain.h"
#include "tests/text/TestAppState.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace text_test;

namespace {

// A 10 x 5 cm frame drawn 1 cm from the canvas corner at 400 pixels for
// 10 cm: its device rectangle is (40, 40)-(440, 240).
constexpr double kPaintZoom = 0.04;
// Pixels are units times zoom over 1000: 1000000 * 0.04 / 1000 = 40 for the offset, and a width of
// 10000000 gives 400.
constexpr int kPaintedAt = 1000000;
const CRect kPaintedFrame(0, 0, 10000000, 5000000);
const QSize kPaintCanvas(500, 300);

enum class Target { Window, Bitmap, Printer };

// flags 1: the page's ordinary painting.
QImage Paint(CTextRect& frame, Target target, UINT flags = 1, COLORREF paper = RGB(255, 255, 255))
{
    CWindowOverlay window(kPaintCanvas);
    QImage bitmap(kPaintCanvas, QImage::Format_RGB32);
    const QColor fill(GetRValue(paper), GetGValue(paper), GetBValue(paper));
    CDC dc;
    if (target == Target::Window) {
        window.Image().fill(fill);
        dc.AttachOverlay(&window, true);
    } else {
        bitmap.fill(fill);
        dc.AttachImage(&bitmap);
        // A printer is the same bitmap with the printing flag set, so a difference between the two
        // targets comes from that flag.
        dc.m_bPrinting = target == Target::Printer;
    }
    // The rectangle given here reaches 800 pixels each way, past the canvas of 500 x 300.
    frame.Draw(kPaintedAt, kPaintedAt, &dc, kPaintZoom, 0, 0, CRect(0, 0, 20000000, 20000000), flags, 0, 0);
    dc.DeleteDC();
    return target == Target::Window ? window.Image() : bitmap;
}

COLORREF At(const QImage& image, int x, int y)
{
    // QRgb keeps red in its highest colour byte and COLORREF in its lowest, so the channels are
    // repacked; comparing raw values would swap red and blue.
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

int Count(const QImage& image, COLORREF color, QRect area = QRect())
{
    if (area.isNull())
        area = image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += At(image, x, y) == color;
    return n;
}

// Pixels of neither colour in the area: the ink of text.
QRect InkBox(const QImage& image, QRect area, COLORREF a, COLORREF b)
{
    // Uniting a null QRect with a pixel gives that pixel, so the box grows from nothing and stays
    // null when there is no ink. Blended pixels at the edges of glyphs count as ink too.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(image, x, y) != a && At(image, x, y) != b)
                box |= QRect(x, y, 1, 1);
    return box;
}

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kGrey = RGB(0xC4, 0xC4, 0xC4);

class Frames : public ::testing::Test {
protected:
    // The order of the members matters: state is built before it is installed, and the
    // installation is undone before state is destroyed. AppState() is read before that, so the
    // base which TestState forwards to is not the test state itself.
    Frames() : state(AppState()), installed(state) {}
    TestState state;
    ScopedState installed;
};

void Edit(CTextRect& frame)
{
    RECT rc;
    frame.SetEditMode(&rc, 1);
}

CSettings RedBorder()
{
    CSettings s;
    s.m_lineWidth = 2;
    s.m_lineColor = RGB(255, 0, 0);
    return s;
}


TEST_F(Frames, OutlineBorderAndDecorations)
{
    CTextRect plain;
    plain.SetRect(kPaintedFrame);
    // The point (40, 140) lies on the frame's left edge, half way down.
    EXPECT_EQ(At(Paint(plain, Target::Window), 40, 140), kGrey);
    plain.SetSelected(1);
    EXPECT_EQ(At(Paint(plain, Target::Window), 40, 140), kBlack) << "a selected frame's outline";
    plain.SetSelected(0);
    EXPECT_EQ(Count(Paint(plain, Target::Bitmap), kGrey), 0) << "only on a window";
    state.displayBB = 0;
    EXPECT_EQ(Count(Paint(plain, Target::Window), kGrey), 0) << "only with \"Afficher les limites\"";
    state.displayBB = 1;

    CTextRect bordered;
    bordered.SetRect(kPaintedFrame);
    const CSettings red = RedBorder();
    bordered.ApplyBorder(&red);
    QImage image = Paint(bordered, Target::Window);
    EXPECT_EQ(At(image, 38, 140), RGB(255, 0, 0)) << "the border, outside the frame";
    EXPECT_EQ(Count(image, kGrey), 0) << "a bordered frame has no grey outline";

    Edit(bordered);
    image = Paint(bordered, Target::Window);
    EXPECT_EQ(Count(image, RGB(255, 0, 0)), 0) << "an edited frame shows no border";
    EXPECT_EQ(At(image, 38, 140), kBlack) << "but its decorations";
    // RGB rebuilds the system colour from its three channels, the form in which At returns a
    // pixel.
    EXPECT_EQ(At(image, 39, 140), RGB(GetRValue(GetSysColor(COLOR_BTNSHADOW)), GetGValue(GetSysColor(COLOR_BTNSHADOW)),
                                      GetBValue(GetSysColor(COLOR_BTNSHADOW))));
}

TEST_F(Frames, LinkButtonsBadgeAndOverflowDots)
{
    std::vector<CTextRect*> chain = MakeChain("a\r", 3, kPaintedFrame);
    // Overflow button at (294, 243), next at (322, 243), previous at
    // (134, 23), badge at (322, 23).
    const QRect badge(325, 24, 20, 14);
    for (CTextRect* f : chain)
        Edit(*f);
    const QImage first = Paint(*chain[0], Target::Window);
    const QImage middle = Paint(*chain[1], Target::Window);
    const QImage last = Paint(*chain[2], Target::Window);
    EXPECT_EQ(At(middle, 322, 243), kBlack) << "next button";
    EXPECT_EQ(At(middle, 134, 23), kBlack) << "previous button";
    EXPECT_EQ(At(middle, 294 + 5, 243 + 4), kBlack) << "the overflow button is crossed";
    EXPECT_GT(Count(middle, kBlack, badge), 5) << "the badge's text";
    EXPECT_NE(middle.copy(badge), last.copy(badge)) << "2/3 and 3/3 differ";
    EXPECT_EQ(At(first, 134, 23), kWhite) << "no previous button on the first frame";
    EXPECT_EQ(At(last, 322, 243), kWhite) << "no next button on the last frame";
    EXPECT_NE(At(last, 294 + 5, 243 + 4), kBlack) << "nor a cross";

    // One dot, three while the text runs over.
    EXPECT_NE(At(last, 294 + 6, 243 + 7), kBlack);
    // The flag is set by hand while the text is still a single "a", so the dots must follow the
    // flag.
    chain[2]->SetOverflow(TRUE);
    EXPECT_EQ(At(Paint(*chain[2], Target::Window), 294 + 6, 243 + 7), kBlack);

    CTextRect alone;
    alone.SetRect(kPaintedFrame);
    Edit(alone);
    const QImage single = Paint(alone, Target::Window);
    EXPECT_EQ(Count(single, kBlack, badge), 0) << "a story of one frame has no badge";
    EXPECT_EQ(At(single, 322, 243), kWhite);
    for (CTextRect* f : chain)
        delete f;
}

TEST_F(Frames, ShadowPassDrawsTheBackgroundAndDisplacesTheText)
{
    std::vector<CTextRect*> chain = MakeChain("HHHH\r", 1, kPaintedFrame);
    ScaleForDrawing(*chain[0]->GetBlock(), kBlack);
    CTextRect& frame = *chain[0];
    CSettings green;
    green.m_fillKind = kFillSolid;
    green.m_fillColor = RGB(0, 200, 0);
    frame.ApplySettings(green, 14, 0);
    const CExtrusionParams shadow(500000.0, 250000.0, 1.0, 4, 5); // 20 and 10 pixels
    frame.BuildExtrusion(&shadow);
    CSettings blue;
    // Blue is neither of the colours that InkBox leaves out, so text painted in the shadow's
    // colour still counts as ink.
    blue.m_shadowColor = RGB(0, 0, 255);
    frame.ApplySettings(blue, 15, 0);
    const QImage plain = Paint(frame, Target::Bitmap);
    const QImage pass = Paint(frame, Target::Bitmap, 0x20);
    EXPECT_EQ(Count(plain, RGB(0, 200, 0)), 0) << "a shadowed frame's fill waits for the shadow pass";
    // This point is clear of the text: the line is 40 pixels high, from 40 to 80, and ends at 90
    // once displaced.
    EXPECT_EQ(At(pass, 240, 200), RGB(0, 200, 0));
    const QRect area(42, 42, 396, 196); // inside the frame's edges
    const QRect inkPlain = InkBox(plain, area, kWhite, RGB(0, 200, 0));
    const QRect inkPass = InkBox(pass, area, kWhite, RGB(0, 200, 0));
    ASSERT_FALSE(inkPlain.isEmpty());
    EXPECT_EQ(inkPass.topLeft() - inkPlain.topLeft(), QPoint(20, 10)) << "the text at the shadow's offset";
    delete chain[0];
}

TEST_F(Frames, WhiteTextSurvivesMirrorPrinting)
{
    std::vector<CTextRect*> chain = MakeChain("HHHH\r", 1, kPaintedFrame);
    ScaleForDrawing(*chain[0]->GetBlock(), kWhite);
    // The paper is neither white nor black, so the text and a leftover key colour can both be told
    // from it.
    const COLORREF paper = RGB(0, 0, 128);
    const QRect area(40, 40, 400, 200);
    const int direct = Count(Paint(*chain[0], Target::Printer, 1, paper), kWhite, area);
    // Without this, a frame that painted no white at all would pass the comparison below with 0
    // equal to 0.
    ASSERT_GT(direct, 0);
    state.mirror = 1;
    const QImage keyed = Paint(*chain[0], Target::Printer, 1, paper);
    EXPECT_EQ(Count(keyed, kWhite, area), direct);
    EXPECT_EQ(Count(keyed, kBlack, area), 0) << "no key colour left around the text";
    delete chain[0];
}

} // namespace
