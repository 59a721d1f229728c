// The selection feedback drawn round an object, its handles and the base
// hit tests.
#include "tests/drawing/DrawFixtures.h"
#include "tests/drawing/PaintFixtures.h"
#include "platform/gdi/CRgn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace drawing_test;

namespace {

// A plain object that opens the settings and the handle mask to the tests and can pose as a text
// frame. In the mask, 1 stands for the eight square handles, 2 for the round one and 8 for the
// alternative codes.
class SelectablePlain : public CSimpleDraw {
public:
    explicit SelectablePlain(CRect rc, int mask = 1)
    {
        m_rect = rc;
        m_nHandleMask = mask;
    }
    CSettings& Settings() { return m_settings; }
    BOOL IsTextRect() override { return m_bText; }
    void HandleMaskForTest(int mask) { m_nHandleMask = mask; }
    BOOL m_bText = FALSE;
};

const QRgb kBlack = Rgb(0, 0, 0);

// Rectangle (20, 20)-(60, 50) pixels at zoom 1: the outline runs one pixel
// outside it, L = 19, T = 19, R = 61, B = 51.
const CRect kRect(20000, 20000, 60000, 50000);

} // namespace

TEST(Tracker, OutlineHandlesAndColours)
{
    struct Case {
        const char* name;
        int lock;
        BOOL text;
        int handlesMode;
        QRgb outline, handle;
    };
    // The mode picks what is drawn: 0 the outline, 1 outline and handles, 2 the handles. A lock
    // turns the outline red and drops the handles even in mode 1.
    const Case cases[] = {
        {"free", 0, FALSE, 1, kBlack, kBlack},
        {"text frame", 0, TRUE, 1, Rgb(0xC4, 0xC4, 0xC4), Rgb(0xC4, 0xC4, 0xC4)},
        {"locked: red, no handles", 1, FALSE, 1, kRed, kWhite},
        {"outline only", 0, FALSE, 0, kBlack, kWhite},
        {"handles only", 0, FALSE, 2, kWhite, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new canvas, as colours left by the case before would hide a missing
        // handle.
        Canvas canvas;
        SelectablePlain object(kRect);
        object.SetLockLevel(c.lock);
        object.m_bText = c.text;
        object.DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, FALSE, c.handlesMode);
        // These points lie on the outline but clear of the handle squares, which is why they must
        // be white in the case with handles alone.
        EXPECT_EQ(canvas.At(19, 35), c.outline);
        EXPECT_EQ(canvas.At(61, 35), c.outline);
        EXPECT_EQ(canvas.At(40, 51), c.outline);
        EXPECT_EQ(canvas.At(20, 20), kWhite) << "the inside is left alone";
        // Corner squares at (L-7, T-7) and (R+2, B+2), middles at mx, my.
        EXPECT_EQ(canvas.At(14, 14), c.handle);
        EXPECT_EQ(canvas.At(65, 55), c.handle);
        // The squares are 5 pixels wide and the tests look at their centres: the corner one starts
        // at 19 - 7 = 12, so its centre is 14. The middle one starts at (19 + 61 - 5) / 2 = 37, so
        // its centre is 39.
        EXPECT_EQ(canvas.At((19 + 61 - 5) / 2 + 2, 14), c.handle);
        EXPECT_EQ(canvas.At(65, (19 + 51 - 5) / 2 + 2), c.handle);
        EXPECT_EQ(canvas.At(8, 8), kWhite);
    }
}

TEST(Tracker, RoundHandleAndGradientMarker)
{
    Canvas canvas;
    SelectablePlain object(kRect, 3);
    object.Settings().m_fillKind = kFillRays;
    object.Settings().m_gradientPoint = CPoint(40000, 35000);
    object.DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, FALSE, 1);
    // Round handle: ex = 19 + 3 * 42 / 4 - 3 = 47, box (47, 53)-(54, 60).
    EXPECT_EQ(canvas.At(50, 56), kRed);
    // The marker: a red dot with four bars round it, outlined in white.
    EXPECT_EQ(canvas.At(40, 35), kRed);
    // The marker's centre is the gradient point, pixel (40, 35). The bars are probed 7 pixels from
    // it, at x 47 and 33 and at y 42, while 4 pixels away lies the white edge between dot and bar.
    EXPECT_EQ(canvas.At(47, 35), kRed);
    EXPECT_EQ(canvas.At(40, 42), kRed);
    EXPECT_EQ(canvas.At(44, 35), kWhite) << "bar outline";
    EXPECT_EQ(canvas.At(33, 35), kRed);

    Canvas without;
    // The gradient point stays set, so the fill kind alone decides whether the marker appears.
    object.Settings().m_fillKind = kFillSolid;
    object.DrawTracker(0, 0, &without.dc, 1.0, 0, 0, FALSE, 1);
    EXPECT_EQ(without.At(47, 35), kWhite) << "no marker without a centred fill";
}

TEST(Tracker, XorTwiceRestoresAndBatchUpdateDrawsNothing)
{
    Canvas canvas;
    // A varied background exposes a wrong pixel that a plain one might hide.
    for (int y = 0; y < canvas.image.height(); ++y)
        for (int x = 0; x < canvas.image.width(); ++x)
            canvas.image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x ^ y) % 256));
    const QImage before = canvas.image.copy();
    SelectablePlain object(kRect, 3);
    object.Settings().m_fillKind = kFillRays;
    object.DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, TRUE, 1);
    // Called for its effect and not its result: At brings the pending drawing into the image
    // before the comparison.
    canvas.At(0, 0);
    EXPECT_NE(canvas.image, before);
    object.DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, TRUE, 1);
    canvas.At(0, 0);
    // XOR undoes itself, but just where the second pass covers exactly the same pixels with the
    // same values as the first.
    EXPECT_EQ(canvas.image, before);
    // The raster operation must be put back, or whatever is drawn next on this context would be
    // inverted too.
    EXPECT_EQ(canvas.dc.GetROP2(), R2_COPYPEN);

    CTavixApp app;
    // A non-zero count suppresses the tracker even in the plain mode without XOR, so the pattern
    // stays intact.
    app.m_nBatchUpdate = 1;
    object.DrawTracker(0, 0, &canvas.dc, 1.0, 0, 0, FALSE, 1);
    canvas.At(0, 0);
    EXPECT_EQ(canvas.image, before);
}

// Trackers drawn over a page's filled shapes one after the other, each
// right after its shape as a selected surface draws it, overlapping each
// other and the bitmap's edges, free, locked, text frames, with a round
// handle and a gradient marker: the same pixels as the painter draws them,
// as it does on a bitmap with an alpha channel (which the context's direct
// XOR fills leave to it).
TEST(Tracker, OverlappingTrackersDrawTheSamePixelsAsThroughThePainter)
{
    std::vector<std::unique_ptr<SelectablePlain>> objects;
    // Ten columns 17 pixels apart hold shapes at least 30 wide, so neighbours overlap. The first
    // starts at (-8, -6) and the last ends beyond 170 by 180, which covers all four edges. Widths
    // grow by half a pixel to vary the rounding.
    for (int i = 0; i < 60; ++i) {
        const int x = (i % 10) * 17000 - 8000, y = (i / 10) * 31000 - 6000;
        auto object = std::make_unique<SelectablePlain>(CRect(x, y, x + 30000 + i * 500, y + 40000), i % 7 ? 3 : 1);
        object->SetLockLevel(i % 11 == 5 ? 1 : 0);
        object->m_bText = i % 13 == 4;
        if (i % 9 == 2) {
            object->Settings().m_fillKind = kFillRays;
            object->Settings().m_gradientPoint = CPoint(x + 9000, y + 12000);
        }
        objects.push_back(std::move(object));
    }
    QImage direct(170, 180, QImage::Format_RGB32), painted(170, 180, QImage::Format_ARGB32_Premultiplied);
    for (QImage* image : {&direct, &painted}) {
        // The fill is opaque, so its colour is the same in the premultiplied format.
        image->fill(0xFF3080C0);
        CDC dc;
        dc.AttachImage(image);
        CRgn clip;
        // The clip is smaller than the bitmap, so both ways of drawing also have to cut at edges
        // inside it.
        clip.CreateRectRgn(4, 6, 150, 170);
        dc.SelectClipRgn(&clip);
        for (size_t i = 0; i < objects.size(); ++i) {
            // The shape's fill, then its tracker over it and the trackers before.
            CBrush fill(RGB(i * 37 % 256, i * 91 % 256, 200));
            CBrush* old = dc.SelectObject(&fill);
            dc.SelectStockObject(NULL_PEN);
            CRect rc;
            objects[i]->GetRect(&rc);
            dc.Rectangle(rc.left / 1000, rc.top / 1000, rc.right / 1000, rc.bottom / 1000);
            // The old brush goes back before the local one is destroyed at the end of this pass.
            dc.SelectObject(old);
            objects[i]->DrawTracker(0, 0, &dc, 1.0, 0, 0, TRUE, i % 5 ? 1 : 2);
        }
        // Flushes the drawing while the context still exists; the images are read after it is
        // gone.
        dc.GetImage();
    }
    int differing = 0, flipped = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) {
            // The alpha byte is masked out because the two formats treat it differently.
            differing += (direct.pixel(x, y) & 0xFFFFFF) != (painted.pixel(x, y) & 0xFFFFFF);
            flipped += (direct.pixel(x, y) & 0xFFFFFF) != 0x3080C0;
        }
    EXPECT_EQ(differing, 0);
    // Guards against an empty success: two images left untouched would also agree. The count
    // covers the shapes' fills as well as the trackers.
    EXPECT_GT(flipped, 10000);
    EXPECT_EQ(direct.pixel(2, 2) & 0xFFFFFF, 0x3080C0u) << "outside the clip";
}

TEST(HitTestHandle, Boxes)
{
    // At zoom 1: H = 10000, h = 1000, S = 5000.
    SelectablePlain object(CRect(0, 0, 100000, 60000), 1 | 2 | 8);
    struct Case {
        int x, y;
        BOOL alternative;
        int mask;
        int code;
    };
    // The boxes include their near edge and exclude the far one. The corner box runs from -10000
    // up to but not including -1000, so -1001 hits and -1000 gives 19, the code for no handle. The
    // middle box spans 5000 either side of 50000: 45000 hits, 44999 and 55000 miss. The round
    // handle is centred at three quarters of the width, 75000, so 70000 hits and 80000 misses.
    const Case cases[] = {
        {-10000, -10000, FALSE, 1, 3}, {-1001, -1001, FALSE, 1, 3}, {-1000, -1000, FALSE, 1, 19},
        {0, 0, FALSE, 1, 19},          {101000, -5000, FALSE, 1, 0}, {-5000, 65000, FALSE, 1, 7},
        {105000, 65000, FALSE, 1, 4},  {50000, -5000, FALSE, 1, 1},  {50000, -5000, TRUE, 9, 2},
        {50000, -5000, TRUE, 1, 1},    {50000, 65000, TRUE, 9, 6},   {-5000, 30000, FALSE, 1, 8},
        {-5000, 30000, TRUE, 9, 9},    {105000, 30000, FALSE, 1, 10}, {105000, 30000, TRUE, 9, 11},
        {45000, -5000, FALSE, 1, 1},   {44999, -5000, FALSE, 1, 19}, {55000, -5000, FALSE, 1, 19},
        {75000, 60000, FALSE, 2, 12},  {70000, 69999, FALSE, 2, 12}, {80000, 65000, FALSE, 2, 19},
        {75000, 65000, FALSE, 0, 19},  {-5000, -5000, FALSE, 0, 19},
    };
    for (const Case& c : cases) {
        // Replaces the mask given to the constructor. The alternative codes need both the argument
        // and bit 8: with mask 1 the top middle still answers 1, with mask 9 it answers 2.
        object.HandleMaskForTest(c.mask);
        EXPECT_EQ(object.HitTestHandle(c.x, c.y, 1.0, c.alternative), c.code)
            << c.x << "," << c.y << " mask " << c.mask << " alt " << c.alternative;
    }
}

TEST(HitTest, WideningEdgesAndLockLevels)
{
    SelectablePlain object(CRect(0, 0, 100000, 100000));
    EXPECT_TRUE(object.HitTest(CPoint(0, 0), 0));
    EXPECT_FALSE(object.HitTest(CPoint(100000, 50000), 0)) << "right edge outside";
    EXPECT_FALSE(object.HitTest(CPoint(50000, 100000), 0)) << "bottom edge outside";

    SelectablePlain line(CRect(0, 20000, 100000, 20000));
    // At zoom 0 nothing is widened, so a flat line cannot be hit. At zoom 1 it grows to 10000
    // units about y = 20000, which takes in 15000 to 24999.
    EXPECT_FALSE(line.HitTest(CPoint(50000, 20000), 0));
    EXPECT_TRUE(line.HitTest(CPoint(50000, 15000), 1.0));
    EXPECT_TRUE(line.HitTest(CPoint(50000, 24999), 1.0));
    EXPECT_FALSE(line.HitTest(CPoint(50000, 25000), 1.0));
    EXPECT_FALSE(line.HitTest(CPoint(50000, 14999), 1.0));

    for (int lock : {0, 1, 2}) {
        SCOPED_TRACE(lock);
        object.SetLockLevel(lock);
        // The pass before may have selected the object, so the state is cleared first.
        object.SetSelected(0);
        CDraw* pFound = nullptr;
        EXPECT_EQ(object.HitTestSelect(50000, 50000, &pFound, nullptr, TRUE, nullptr, nullptr, 1.0, 0, 0),
                  lock == 0 ? TRUE : FALSE);
        EXPECT_EQ(pFound, lock == 0 ? &object : nullptr);
        EXPECT_EQ(object.IsSelected(), lock == 0 ? 1 : 0);
        // A click selects at level 0 alone, but this search still finds the object at level 1 and
        // passes over it at level 2.
        EXPECT_EQ(object.HitTestAt(60000, 60000, 10000, 10000, 0), lock < 2 ? &object : nullptr);
    }
}
