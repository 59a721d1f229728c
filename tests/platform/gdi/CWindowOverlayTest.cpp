// The window overlay: XOR figures drawn outside painting go into the mask and
// vanish when drawn again; invalidation and scrolling keep image and mask
// in step.
#include "platform/gdi/CWindowDC.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window whose content is a grey ramp, so inverted pixels are easy to tell.
class RampWindow : public COverlayWidget {
public:
    int paints = 0;
    std::function<void(CDC&)> beforeFill; // what the painting does to the clip first

protected:
    void PaintImage(CDC& dc) override
    {
        ++paints;
        if (beforeFill)
            beforeFill(dc);
        for (int x = 0; x < width(); x += 10)
            dc.FillSolidRect(x, 0, 10, height(), RGB(x % 256, 128, 200));
    }
};

struct OverlayFixture : ::testing::Test {
    RampWindow window;
    void SetUp() override
    {
        window.resize(160, 120);
        window.UpdateWindow();
    }
    QImage Screen() { return window.Overlay().Compose(QRect(0, 0, 160, 120)); }
    // The image blackened, then (10, 10)-(20, 20) invalidated and repainted.
    const QImage& RepaintSquareOnBlack()
    {
        window.Overlay().Image().fill(0xFF000000);
        RECT r{10, 10, 20, 20};
        window.InvalidateRect(&r);
        window.UpdateWindow();
        return window.Overlay().Image();
    }
};

void DrawRubberBand(COverlayWidget& w, CPoint a, CPoint b)
{
    CClientDC dc(&w);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectStockObject(NULL_BRUSH);
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.Rectangle(a.x, a.y, b.x, b.y);
    RECT focus{a.x + 2, a.y + 2, b.x - 2, b.y - 2};
    dc.DrawFocusRect(&focus);
}

TEST_F(OverlayFixture, ACompleteDragGestureLeavesTheMaskZero)
{
    ASSERT_EQ(window.paints, 1);
    const QImage image = window.Overlay().Image().copy();
    CPoint start(10, 10), previous;
    bool shown = false;
    for (int step = 1; step <= 12; ++step) {
        const CPoint pointer(20 + step * 9, 15 + step * 7);
        if (shown)
            DrawRubberBand(window, start, previous); // erase
        DrawRubberBand(window, start, pointer);
        previous = pointer;
        shown = true;
        EXPECT_FALSE(window.Overlay().IsMaskZero());
    }
    // The screen shows the band: the outline's corner is inverted.
    EXPECT_NE(Screen().pixel(10, 10), image.pixel(10, 10));
    DrawRubberBand(window, start, previous);
    EXPECT_TRUE(window.Overlay().IsMaskZero());
    EXPECT_EQ(window.Overlay().Image(), image);
    EXPECT_EQ(Screen(), image);
    EXPECT_EQ(window.paints, 1); // a drag never repaints the window
}

TEST_F(OverlayFixture, EveryXorLikeFigureDrawnTwiceVanishes)
{
    for (int rop : {R2_NOTXORPEN, R2_XORPEN, R2_NOT}) {
        for (int pass = 0; pass < 2; ++pass) {
            CClientDC dc(&window);
            dc.SetROP2(rop);
            CPen pen(PS_SOLID, 2, RGB(200, 30, 60));
            CBrush brush(RGB(10, 200, 30));
            dc.SelectObject(&pen);
            dc.SelectObject(&brush);
            dc.Ellipse(20, 20, 120, 90);
            const POINT line[] = {{0, 0}, {150, 100}, {10, 110}};
            dc.Polyline(line, 3);
        }
        EXPECT_TRUE(window.Overlay().IsMaskZero()) << rop;
    }
}

TEST_F(OverlayFixture, CopyDrawingOutsidePaintingShowsUntilInvalidated)
{
    {
        CClientDC dc(&window);
        dc.FillSolidRect(30, 30, 20, 20, RGB(255, 0, 0));
        CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
        dc.SelectObject(&pen);
        dc.MoveTo(0, 100);
        dc.LineTo(100, 100);
    }
    EXPECT_EQ(Screen().pixel(35, 35) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Screen().pixel(50, 100) & 0xFFFFFF, 0x0000FFu);
    RECT r{0, 0, 160, 120};
    window.InvalidateRect(&r);
    EXPECT_TRUE(window.Overlay().IsMaskZero());
    window.UpdateWindow();
    EXPECT_EQ(window.paints, 2);
    EXPECT_EQ(Screen(), window.Overlay().Image());
}

TEST_F(OverlayFixture, InvalidationRepaintsOnlyItsRectangleAndScrollingShiftsBoth)
{
    {
        CClientDC dc(&window);
        dc.SetROP2(R2_NOT);
        dc.Rectangle(0, 0, 100, 100);
    }
    RECT part{0, 0, 40, 40};
    CClientDC open(&window); // a context still drawing does not keep the mask
    open.SetROP2(R2_NOT);
    open.Rectangle(0, 0, 100, 100);
    open.Rectangle(0, 0, 100, 100);
    window.InvalidateRect(&part);
    EXPECT_TRUE(window.Overlay().IsMaskZero(QRect(0, 0, 40, 40)));
    EXPECT_FALSE(window.Overlay().IsMaskZero());

    const QImage before = Screen();
    window.ScrollWindow(-10, 5);
    const QImage after = Screen();
    EXPECT_EQ(after.pixel(50, 60), before.pixel(60, 55));
    // The strip the scroll uncovered waits for painting with a clear mask.
    EXPECT_TRUE(window.Overlay().DirtyRegion().contains(QPoint(155, 60)));
    EXPECT_TRUE(window.Overlay().IsMaskZero(QRect(150, 0, 10, 120)));
    window.UpdateWindow();
    EXPECT_EQ(window.paints, 2);

    // A scroll by more than the window keeps nothing and writes nowhere else.
    window.ScrollWindow(0, -300);
    EXPECT_TRUE(window.Overlay().DirtyRegion().contains(QPoint(80, 60)));
    EXPECT_TRUE(window.Overlay().IsMaskZero());
}

TEST_F(OverlayFixture, PaintingDrawsTheImageWithinTheInvalidRegionOnly)
{
    const QImage& img = RepaintSquareOnBlack();
    EXPECT_NE(img.pixel(15, 15), 0xFF000000u);
    EXPECT_EQ(img.pixel(25, 15), 0xFF000000u);
}

// The invalid region bounds the painting whatever clip the painting code
// selects, widens or removes; its own clip still narrows it further.
TEST_F(OverlayFixture, PaintingCannotLiftTheInvalidRegion)
{
    CRgn wide;
    wide.CreateRectRgn(0, 0, 160, 120);
    const std::vector<std::pair<const char*, std::function<void(CDC&)>>> cases = {
        {"removed", [](CDC& dc) { dc.SelectClipRgn(nullptr); }},
        {"replaced", [&wide](CDC& dc) { dc.SelectClipRgn(&wide); }},
        {"united", [&wide](CDC& dc) { dc.SelectClipRgn(&wide, RGN_OR); }},
        {"saved and restored", [](CDC& dc) {
             const int saved = dc.SaveDC();
             dc.SelectClipRgn(nullptr);
             dc.RestoreDC(saved);
             dc.SelectClipRgn(nullptr);
         }},
    };
    for (const auto& [name, lift] : cases) {
        SCOPED_TRACE(name);
        window.beforeFill = lift;
        const QImage& img = RepaintSquareOnBlack();
        EXPECT_NE(img.pixel(15, 15), 0xFF000000u);
        EXPECT_EQ(img.pixel(25, 15), 0xFF000000u);
        EXPECT_EQ(img.pixel(15, 5), 0xFF000000u);
    }
    window.beforeFill = [](CDC& dc) { dc.IntersectClipRect(0, 0, 15, 120); };
    const QImage& img = RepaintSquareOnBlack();
    EXPECT_NE(img.pixel(12, 15), 0xFF000000u);
    EXPECT_EQ(img.pixel(17, 15), 0xFF000000u);
}


// The frame may lay its bars out again, and so resize the window, while a
// tracker's context is still drawing: the context ends safely and the
// window then shows the new size, repainted whole.
TEST_F(OverlayFixture, AResizeWhileAContextDrawsWaitsForItsEnd)
{
    {
        CClientDC dc(&window);
        dc.SetROP2(R2_NOT);
        dc.Rectangle(0, 0, 50, 50);
        window.resize(200, 90);
        dc.Rectangle(10, 10, 60, 60);
    }
    EXPECT_EQ(window.Overlay().Size(), QSize(200, 90));
    EXPECT_TRUE(window.Overlay().IsMaskZero());
    window.UpdateWindow();
    EXPECT_TRUE(window.Overlay().DirtyRegion().isEmpty());
}

} // namespace

// Outside painting, XOR-like figures go straight into the mask and the others
// through a scratch layer: the context's clip holds on both, one after the
// other in either order.
TEST_F(OverlayFixture, TheClipHoldsOnTheMaskAndTheScratchLayerAlike)
{
    const QImage before = Screen();
    {
        CClientDC dc(&window);
        dc.IntersectClipRect(0, 0, 40, 120);
        dc.SelectStockObject(NULL_PEN);
        dc.SelectStockObject(BLACK_BRUSH);
        dc.SetROP2(R2_NOT);
        dc.Rectangle(5, 5, 30, 30);
        CBrush red(RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.SetROP2(R2_COPYPEN);
        dc.Rectangle(0, 60, 160, 90);
        dc.SetROP2(R2_NOT);
        dc.Rectangle(0, 95, 160, 110);
        dc.SelectStockObject(BLACK_BRUSH);
    }
    const QImage after = Screen();
    EXPECT_NE(after.pixel(20, 20), before.pixel(20, 20)); // inverted within the clip
    EXPECT_EQ(after.pixel(20, 75) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(after.pixel(100, 75), before.pixel(100, 75)) << "the copy fill went past the clip";
    EXPECT_NE(after.pixel(20, 100), before.pixel(20, 100));
    EXPECT_EQ(after.pixel(100, 100), before.pixel(100, 100)) << "the inversion went past the clip";
}
