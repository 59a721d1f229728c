// Objects drawn into pictures of their own.
#include "PaintFixtures.h"

#include "drawing/CComplexDraw.h"
#include "platform/imaging/LeadBitmap.h"

#include <gtest/gtest.h>

using namespace drawing_test;

namespace {

constexpr COLORREF kWhiteRef = RGB(255, 255, 255);
constexpr COLORREF kBlueRef = RGB(0, 0, 255);

// Remembers the zoom and lock level it was drawn with.
class ZoomShape : public OutlineShape {
public:
    using OutlineShape::OutlineShape;
    // The level is read during the call, so it shows what the rendering set for the drawing and
    // not what the object has before or after.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override
    {
        m_zoom = zoom;
        m_levelWhenDrawn = GetLockLevel();
        OutlineShape::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
    }
    double m_zoom = 0;
    // Stays at -1 until the first Draw, which lets a test prove that an object was not drawn at
    // all.
    int m_levelWhenDrawn = -1;
};

// Owns the bitmap and frees it even when an assertion ends the test early. At takes the row first,
// the reverse of Canvas::At.
struct Picture {
    ~Picture() { L_FreeBitmap(&bitmap); }
    COLORREF At(int row, int col) const { return L_GetPixelColor(&bitmap, row, col); }
    struct_LEAD_Bitmap bitmap;
};

} // namespace

TEST(RenderToBitmap, WidthGivesTheZoomAndTheObjectFillsIt)
{
    ZoomShape shape("s", CRect(300000, 200000, 400000, 250000));
    Picture p;
    ASSERT_TRUE(shape.RenderToBitmap(&p.bitmap, 101, 80, kWhiteRef));
    // The zoom comes from the width less one pixel: (101 - 1) * 1000 / 100000 = 1. The object then
    // covers 100 by 50 pixels, so row 49, column 99 is its last corner and row 60 is background.
    EXPECT_DOUBLE_EQ(shape.m_zoom, 1.0);
    EXPECT_EQ(p.bitmap.Width, 101);
    EXPECT_EQ(p.bitmap.Height, 80);
    EXPECT_EQ(p.bitmap.BitsPerPixel, 24);
    EXPECT_EQ(p.At(0, 0), kBlueRef);   // the object's corner is the picture's
    EXPECT_EQ(p.At(49, 99), kBlueRef);
    EXPECT_EQ(p.At(60, 10), kWhiteRef); // lower proportions leave background below
}

TEST(RenderToBitmap, FlatObjectGivesOnePixelRowWhenScaled)
{
    ZoomShape line("line", CRect(0, 0, 100000, 0));
    Picture p;
    ASSERT_TRUE(line.RenderToBitmapScaled(&p.bitmap, 1.0, kWhiteRef));
    // The scaled call adds no extra pixel to the width, 100000 / 1000 = 100, but raises a height
    // of 0 to one row.
    EXPECT_EQ(p.bitmap.Width, 100);
    EXPECT_EQ(p.bitmap.Height, 1);

    // Of no width either way, RenderToBitmap still finds a zoom.
    ZoomShape dot("dot", CRect(5, 5, 5, 5));
    Picture q;
    ASSERT_TRUE(dot.RenderToBitmap(&q.bitmap, 11, 11, kWhiteRef));
    // A width of 0 counts as one unit, which avoids a division by zero: (11 - 1) * 1000 / 1 =
    // 10000.
    EXPECT_DOUBLE_EQ(dot.m_zoom, 10000.0);
}

TEST(RenderToBitmap, HiddenObjectRendersAndKeepsItsLevelAndItsChildrens)
{
    ZoomShape shape("s", CRect(0, 0, 10000, 10000));
    shape.SetLockLevel(kLockHidden);
    Picture p;
    ASSERT_TRUE(shape.RenderToBitmapScaled(&p.bitmap, 1.0, kWhiteRef));
    // The object is unlocked just for the drawing, and its own level must be back afterwards.
    EXPECT_EQ(shape.m_levelWhenDrawn, kLockFree);
    EXPECT_EQ(shape.GetLockLevel(), kLockHidden);
    EXPECT_EQ(p.At(5, 5), kBlueRef);

    // A hidden child of a hidden group stays hidden in the picture.
    CComplexDraw group;
    auto* shown = new ZoomShape("shown", CRect(0, 0, 10000, 10000));
    auto* hidden = new ZoomShape("hidden", CRect(0, 0, 10000, 10000));
    group.AddChildTail(0, 0, shown);
    group.AddChildTail(20000, 0, hidden);
    group.RecalcBounds(0, 0, 0);
    hidden->SetLockLevel(kLockHidden);
    // The qualified call bypasses any override in CComplexDraw, so the test addresses the group's
    // own level; it is read back the same way below.
    group.CDraw::SetLockLevel(kLockHidden);
    Picture g;
    ASSERT_TRUE(group.RenderToBitmapScaled(&g.bitmap, 1.0, kWhiteRef));
    EXPECT_EQ(shown->m_levelWhenDrawn, kLockFree);
    // Unlocking covers the rendered object itself, not its children: this one got no Draw call.
    EXPECT_EQ(hidden->m_levelWhenDrawn, -1);
    EXPECT_EQ(hidden->GetLockLevel(), kLockHidden);
    EXPECT_EQ(group.CDraw::GetLockLevel(), kLockHidden);
}

TEST(RenderToBitmap, ExtrusionIsDrawnFirst)
{
    std::vector<DrawCall> log;
    OutlineShape shape("s", CRect(0, 0, 10000, 10000), &log);
    shape.SetExtruded();
    Picture p;
    ASSERT_TRUE(shape.RenderToBitmapScaled(&p.bitmap, 1.0, kWhiteRef));
    // The whole log is compared, so a missing, additional or swapped pass fails: mode 0x20 has to
    // come before mode 1.
    EXPECT_EQ(log, (std::vector<DrawCall>{{"s", 0x20, 0, 0}, {"s", 1, 0, 0}}));
}

TEST(RenderToBitmap, PictureBeyondTheBudgetFailsWithNothingMade)
{
    ZoomShape shape("s", CRect(0, 0, 21000000, 29700000));
    shape.SetLockLevel(kLockLocked);
    Picture p;
    EXPECT_FALSE(shape.RenderToBitmapScaled(&p.bitmap, 10.0, kWhiteRef)); // 210000 x 297000 pixels
    EXPECT_FALSE(p.bitmap.Flags.Allocated);
    // The limit holds for a size given directly too, and a width of 0 is refused. After all three
    // failures the object has not been drawn and its lock level is unchanged.
    EXPECT_FALSE(shape.RenderToBitmap(&p.bitmap, 100000, 100000, kWhiteRef));
    EXPECT_FALSE(shape.RenderToBitmap(&p.bitmap, 0, 10, kWhiteRef));
    EXPECT_EQ(shape.m_levelWhenDrawn, -1);
    EXPECT_EQ(shape.GetLockLevel(), kLockLocked);
}
