/*
 * Checks how a CDIB turns its loaded bitmap into the one it shows, and how that one is painted. A
 * test loads an image, changes the picture and then either reads the display bitmap and the mask
 * directly or paints onto a red raster and looks at the pixels. Setters such as Rotate and
 * SetFrame bring the display up to date themselves, while fields written directly need a call of
 * UpdateDisplayBitmap before anything is read. Painted pixels may be read only once drawing has
 * ended, so the shot comes last.
 */
#include "pictures/CCadre.h"
#include "pictures/CDIB.h"

#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadDisplay.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A quarter turn in radians, the unit Rotate takes.
constexpr double kQuarterTurn = 1.5707963267948966;

// ApplyEffects has to follow the new original, since the tests read the transparency, the mask and
// the display straight after loading. A failed ASSERT leaves only this helper, not the test that
// called it.
void Load(CDIB& dib, const QImage& image)
{
    ASSERT_EQ(L_BitmapFromImage(&dib.m_bmpOriginal, image), SUCCESS);
    dib.ApplyEffects();
}

QImage Solid(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

// A screen-like raster target: a kit bitmap filled with red.
struct Screen {
    struct_LEAD_Bitmap bitmap;
    CDC* dc = nullptr;
    Screen(int w, int h)
    {
        // EXPECT is used because a constructor can't hold GoogleTest's ASSERT macros, which return
        // from the function.
        EXPECT_EQ(L_CreateBitmap(&bitmap, w, h, 24), SUCCESS);
        // None of the painted pictures contains this red, so a red pixel in the shot was left
        // unpainted.
        L_FillBitmap(&bitmap, RGB(255, 0, 0));
        dc = L_CreateLeadDC(&bitmap);
    }
    ~Screen()
    {
        // The device context draws into the bitmap, so it goes first. After Shot it is null and is
        // not deleted a second time.
        if (dc)
            L_DeleteLeadDC(dc);
        L_FreeBitmap(&bitmap);
    }
    // The pixels, once drawing ended.
    QImage Shot()
    {
        // Ends the drawing for good: dc is null afterwards, so a Screen gives one shot and can't
        // be painted on again.
        L_DeleteLeadDC(dc);
        dc = nullptr;
        return L_BitmapToImage(&bitmap);
    }
};

// Drops the alpha byte, so results compare with plain 0xRRGGBB values: 0x0000C8 is blue 200.
// COLORREF has red in the low byte instead, so the two kinds must not be mixed.
QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

} // namespace

TEST(DisplayPipeline, AlphaChannelsGiveTheTransparencyMode)
{
    CDIB clear;
    Load(clear, Solid(6, 4, qRgba(10, 20, 30, 0), QImage::Format_ARGB32));
    // An alpha channel that is 0 everywhere counts as no transparency: the picture is opaque and
    // gets no mask.
    EXPECT_EQ(clear.m_nTransparency, CDIB::kOpaque);
    EXPECT_FALSE(clear.m_bmpMask.Flags.Allocated);

    CDIB opaque;
    Load(opaque, Solid(6, 4, qRgba(10, 20, 30, 255), QImage::Format_ARGB32));
    EXPECT_EQ(opaque.m_nTransparency, CDIB::kAlphaMask);
    ASSERT_TRUE(opaque.m_bmpMask.Flags.Allocated);
    unsigned colours = 0;
    L_GetBitmapColorCount(&opaque.m_bmpMask, &colours);
    EXPECT_EQ(colours, 1u);
    // L_GetPixelColor takes the row before the column, so this is the last pixel of the 6 x 4
    // mask. Black stands for full alpha.
    EXPECT_EQ(L_GetPixelColor(&opaque.m_bmpMask, 3, 5), RGB(0, 0, 0));
}

TEST(DisplayPipeline, BackgroundGetsOnlyItsQuarterTurns)
{
    CDIB dib;
    dib.m_bBackground = TRUE;
    QImage image = Solid(6, 4, qRgb(0, 0, 200));
    // One marked pixel is enough to tell the direction of the turn, which the swapped sides alone
    // would not.
    image.setPixel(0, 0, qRgb(0, 255, 0));
    Load(dib, image);
    dib.m_nTurn = 3;
    // The adjustment, the frame and the angle would each alter an ordinary picture. Here the
    // display must still be 4 x 6 with the blue unchanged, and only the three quarter turns
    // applied.
    dib.m_properties.Set(50, 0, 0, 0);
    dib.m_pFrame = new CCadre;
    dib.m_dAngle = 30;
    dib.UpdateDisplayBitmap(0);
    EXPECT_EQ(dib.m_nTurn, 3);
    EXPECT_EQ(dib.m_bmpDisplay.Width, 4);
    EXPECT_EQ(dib.m_bmpDisplay.Height, 6);
    // -90 degrees: the top-left corner goes to the bottom left.
    EXPECT_EQ(L_GetPixelColor(&dib.m_bmpDisplay, 5, 0), RGB(0, 255, 0));
    EXPECT_EQ(L_GetPixelColor(&dib.m_bmpDisplay, 2, 2), RGB(0, 0, 200));
}

TEST(DisplayPipeline, RotationsAndTheirMasks)
{
    CDIB right;
    Load(right, Solid(20, 10, qRgb(0, 0, 200)));
    right.Rotate(kQuarterTurn);
    // An exact quarter turn only swaps the sides, 20 x 10 to 10 x 20. It adds no corners, so no
    // mask is needed.
    EXPECT_EQ(right.m_nGeomState, 0);
    EXPECT_FALSE(right.m_bmpMask.Flags.Allocated);
    EXPECT_EQ(right.m_bmpDisplay.Width, 10);
    EXPECT_EQ(right.m_bmpDisplay.Height, 20);

    CDIB turned;
    Load(turned, Solid(40, 40, qRgb(0, 0, 200)));
    turned.Rotate(kQuarterTurn / 2);
    EXPECT_EQ(turned.m_nGeomState, 1);
    ASSERT_TRUE(turned.m_bmpMask.Flags.Allocated);
    EXPECT_EQ(turned.m_bmpMask.BitsPerPixel, 1);
    // At 45 degrees the square needs 40 x 1.414, about 56 pixels a side. The one-bit mask marks
    // off the four corners this adds.
    EXPECT_GT(turned.m_bmpDisplay.Width, 50);
    const int w = turned.m_bmpDisplay.Width, h = turned.m_bmpDisplay.Height;
    Screen screen(w, h);
    const RECT dst{0, 0, w, h};
    turned.Paint(screen.dc, &dst, &dst, 0);
    const QImage shot = screen.Shot();
    EXPECT_EQ(Rgb(shot, 1, 1), 0xFF0000u) << "corner not painted";
    EXPECT_EQ(Rgb(shot, w / 2, h / 2), 0x0000C8u);

    // Factors within 1e-6 of 1 are reset and nothing is resized.
    CDIB near1;
    Load(near1, Solid(50, 50, qRgb(1, 2, 3)));
    near1.m_dScaleX = 1 + 5e-7;
    near1.m_dScaleY = 1 - 5e-7;
    near1.UpdateDisplayBitmap(0);
    EXPECT_EQ(near1.m_dScaleX, 1.0);
    EXPECT_EQ(near1.m_dScaleY, 1.0);
    EXPECT_EQ(near1.m_bmpDisplay.Width, 50);
    // A 1% frame on 50 x 50 is too thin: removed.
    CCadre thin;
    // By the thickness rule in the frame test below this gives 1 x 50 / 200 = 0.25, less than a
    // pixel.
    thin.m_nThickness = 1;
    near1.SetFrame(thin);
    EXPECT_EQ(near1.GetFrame(), nullptr);
}

TEST(DisplayPipeline, ColourKeyAndSelectionOnScreenAndPaper)
{
    CDIB keyed;
    QImage image = Solid(10, 10, qRgb(0, 0, 200));
    for (int y = 0; y < 10; ++y)
        image.setPixel(2, y, qRgb(0, 255, 0));
    Load(keyed, image);
    keyed.SetTransparentColor(RGB(0, 255, 0));
    EXPECT_EQ(keyed.m_nTransparency, CDIB::kColorKey);
    {
        Screen screen(100, 100);
        const RECT dst{0, 0, 100, 100};
        keyed.Paint(screen.dc, &dst, &dst, 0);
        const QImage shot = screen.Shot();
        // The 10 x 10 picture is painted ten times larger, so the keyed column 2 covers x 20 to 29
        // and x = 55 falls in the blue column 5.
        EXPECT_EQ(Rgb(shot, 25, 50), 0xFF0000u) << "red through the key";
        EXPECT_EQ(Rgb(shot, 55, 50), 0x0000C8u);
    }

    CDIB selected;
    Load(selected, Solid(10, 10, qRgb(200, 200, 200)));
    // In pixels of the picture: the left half, which covers x 0 to 49 once painted at 100 x 100.
    // So x = 20 below lies inside and x = 80 outside.
    const RECT selection{0, 0, 5, 10};
    selected.SetSelectionRect(&selection);
    {
        Screen screen(100, 100);
        const RECT dst{0, 0, 100, 100};
        selected.Paint(screen.dc, &dst, &dst, 0);
        const QImage shot = screen.Shot();
        EXPECT_EQ(Rgb(shot, 20, 50), 0xC8C8C8u);
        EXPECT_LT(qRed(shot.pixel(80, 50)), 200) << "darkened outside";
    }
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("picture.pdf");
    {
        // The block ends the life of the device context before the tool reads the file.
        CDC dc;
        ASSERT_TRUE(dc.CreatePdf(pdf, 50, 50, 72));
        ASSERT_GT(dc.StartDoc("Image"), 0);
        dc.StartPage();
        const RECT dst{0, 0, 100, 100};
        selected.Paint(&dc, &dst, &dst, 0);
        dc.EndPage();
        dc.EndDoc();
    }
    // With -singlefile the tool adds no page number, so the output is exactly picture.png. If the
    // conversion fails, the null check below catches it.
    pavo_test::RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir.file("picture")});
    const QImage printed(dir.file("picture.png"));
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(qRed(printed.pixel(80, 50)), 200, 3) << "paper shows no selection";
}

// Repaints of the same place at the same size reuse the device image.
TEST(DisplayPipeline, RepaintsUseTheDeviceImage)
{
    CDIB dib;
    Load(dib, Solid(30, 20, qRgb(5, 100, 5)));
    Screen screen(300, 200);
    const RECT dst{0, 0, 300, 200};
    // The counter is static and shared by all CDIBs, so only differences from this value mean
    // anything.
    const int before = CDIB::GetRescaleCount();
    dib.Paint(screen.dc, &dst, &dst, 0);
    EXPECT_EQ(CDIB::GetRescaleCount(), before + 1);
    // Only the clip changes, not the destination, so the scaled image still fits and the count
    // stays.
    const RECT inside{10, 10, 100, 100};
    dib.Paint(screen.dc, &dst, &inside, 0);
    EXPECT_EQ(CDIB::GetRescaleCount(), before + 1);
    dib.Paint(screen.dc, &dst, &dst, CDIB::kPaintGrey);
    EXPECT_EQ(CDIB::GetRescaleCount(), before + 2);
    // New adjustments change the pixels, so the stored image is stale and the same grey paint has
    // to scale again.
    dib.SetColorAdjustments(10, 0, 0, 0);
    dib.Paint(screen.dc, &dst, &dst, CDIB::kPaintGrey);
    EXPECT_EQ(CDIB::GetRescaleCount(), before + 3);
}

TEST(DisplayPipeline, AdjustmentsAreMonotoneAndZeroIsIdentity)
{
    const QImage image = Solid(2, 2, qRgb(100, 150, 50));
    // A new CDIB for each call keeps one adjustment from adding to the last.
    const auto adjusted = [&](int b, int c, int s, int h) {
        CDIB dib;
        Load(dib, image);
        dib.SetColorAdjustments(b, c, s, h);
        return L_GetPixelColor(&dib.m_bmpDisplay, 0, 0);
    };
    EXPECT_EQ(adjusted(0, 0, 0, 0), RGB(100, 150, 50));
    EXPECT_LT(GetRValue(adjusted(-20, 0, 0, 0)), GetRValue(adjusted(20, 0, 0, 0)));
    EXPECT_LT(GetGValue(adjusted(0, -50, 0, 0)), GetGValue(adjusted(0, 50, 0, 0)));
    EXPECT_EQ(adjusted(100, 0, 0, 0), RGB(255, 255, 255));
    const COLORREF grey = adjusted(0, 0, -100, 0);
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_NE(adjusted(0, 0, 0, 120), RGB(100, 150, 50));
}

TEST(DisplayPipeline, FrameStylesAndTiles)
{
    // Tiles of a repeated image on 200 x 120 with a frame 12 thick.
    const struct {
        int fw, fh, tw, th, nx, ny;
    } tiles[] = {
        {40, 20, 12, 6, 16, 20},   // wide: nx = 200/12 = 16, tw = 12, th = 20*12/40 = 6, ny = 20, th = 6
        {20, 40, 6, 12, 33, 10},   // tall: ny = 120/12 = 10, th = 12, nx = 200/(20*12/40 = 6) = 33, tw = 6
        {1000, 1, 12, 1, 16, 120}, // a sliver: sizes of 0 become 1
    };
    for (const auto& t : tiles) {
        int tw = 0, th = 0, nx = 0, ny = 0;
        // The sliver traced: nx = 200 / 12 = 16 and tw = 12, then th = 1 x 12 / 1000 = 0, raised
        // to 1, so ny = 120 / 1 = 120. Without the raise the last step would divide by zero.
        FrameTileLayout(200, 120, 12, t.fw, t.fh, &tw, &th, &nx, &ny);
        EXPECT_EQ(tw, t.tw) << t.fw;
        EXPECT_EQ(th, t.th) << t.fw;
        EXPECT_EQ(nx, t.nx) << t.fw;
        EXPECT_EQ(ny, t.ny) << t.fw;
    }

    // Each style on 200 x 120: t = 20 x 120 / 200 = 12.
    for (int style = 0; style <= 5; ++style) {
        CDIB dib;
        Load(dib, Solid(200, 120, qRgb(0, 0, 200)));
        CCadre frame;
        frame.m_nThickness = 20;
        frame.m_nStyle = style;
        // Relief and shadow are off, so the border shows the plain colour of its style.
        frame.m_n3DEffect = 0;
        frame.m_bInnerShadow = 0;
        frame.m_crColor1 = RGB(255, 255, 0);
        if (style == 5)
            L_CreateBitmap(&frame.m_bmpImage, 8, 8, 24), L_FillBitmap(&frame.m_bmpImage, RGB(0, 255, 255));
        dib.SetFrame(frame);
        ASSERT_NE(dib.GetFrame(), nullptr) << style;
        EXPECT_EQ(dib.m_bmpDisplay.Width, 200);
        const COLORREF edge = L_GetPixelColor(&dib.m_bmpDisplay, 60, 3);
        // The zeros for styles 2 to 4 are never compared; those patterns need only differ from the
        // picture. Style 0 draws nothing, yet the frame object is kept.
        const COLORREF expected[] = {RGB(0, 0, 200), RGB(255, 255, 0), 0, 0, 0, RGB(0, 255, 255)};
        if (style == 0 || style == 1 || style == 5)
            EXPECT_EQ(edge, expected[style]) << style;
        else
            EXPECT_NE(edge, RGB(0, 0, 200)) << style;
        // Column 3 above lies within the 12 pixels of border, column 100 well inside the picture.
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpDisplay, 60, 100), RGB(0, 0, 200)) << style;
    }
    // Outside: the picture grows by the border.
    CDIB outside;
    Load(outside, Solid(200, 120, qRgb(0, 0, 200)));
    CCadre frame;
    frame.m_bInside = 0;
    frame.m_nThickness = 20;
    outside.SetFrame(frame);
    // The border adds 12 on both sides: 200 + 24 = 224 and 120 + 24 = 144.
    EXPECT_EQ(outside.m_bmpDisplay.Width, 224);
    EXPECT_EQ(outside.m_bmpDisplay.Height, 144);
}

// Patterns and relief effects against small pictures checked by eye once
// (tests/data/pictures/frame-*.png; PAVO_WRITE_GOLDEN=1 writes them anew).
TEST(DisplayPipeline, FramePatternsAndReliefMatchTheirGoldenPictures)
{
    const struct {
        const char* name;
        int style, effect, shadow;
    } frames[] = {{"pattern1", 2, 0, 0}, {"pattern2", 3, 0, 0}, {"pattern3", 4, 0, 0},
                  {"raised", 1, 1, 0},   {"sunken", 1, 2, 0},   {"rounded", 1, 3, 1}};
    for (const auto& f : frames) {
        CDIB dib;
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(qRgb(240, 200, 80));
        Load(dib, image);
        CCadre frame;
        frame.m_nThickness = 30;
        frame.m_nStyle = f.style;
        frame.m_n3DEffect = f.effect;
        frame.m_n3DDepth = f.effect == 3 ? 1200 : 100;
        frame.m_bInnerShadow = f.shadow;
        frame.m_crColor1 = RGB(30, 60, 160);
        frame.m_crColor2 = RGB(255, 255, 255);
        dib.SetFrame(frame);
        const QImage shown = L_BitmapToImage(&dib.m_bmpDisplay).convertToFormat(QImage::Format_RGB32);
        const QString path = pavo_test::DataFile(QStringLiteral("frame-%1.png").arg(QLatin1String(f.name)));
        // With the variable set, the comparison below reads back the picture just written, so such
        // a run doesn't test the drawing.
        if (qEnvironmentVariableIsSet("PAVO_WRITE_GOLDEN"))
            shown.save(path);
        const QImage golden = QImage(path).convertToFormat(QImage::Format_RGB32);
        // A missing file gives a null image of size 0 x 0 and stops here, before any pixel is
        // read.
        ASSERT_EQ(golden.size(), shown.size()) << f.name;
        int far = 0;
        for (int y = 0; y < golden.height(); ++y)
            for (int x = 0; x < golden.width(); ++x) {
                const QRgb a = golden.pixel(x, y), b = shown.pixel(x, y);
                // Adds 1 for a pixel whose three channel differences sum to more than 24: 8 + 8 +
                // 8 still passes, 9 + 8 + 8 counts.
                far += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 24;
            }
        // One pixel in a hundred may be off, here 48 of 80 x 60 = 4800.
        EXPECT_LE(far, golden.width() * golden.height() / 100) << f.name;
    }
}

// A turned colour-keyed picture leaves its added corners unpainted too.
TEST(DisplayPipeline, TurnedColourKeyLeavesTheCornersUnpainted)
{
    CDIB keyed;
    QImage image = Solid(40, 40, qRgb(0, 0, 200));
    image.setPixel(20, 20, qRgb(0, 255, 0));
    Load(keyed, image);
    keyed.SetTransparentColor(RGB(0, 255, 0));
    // Half a radian, about 29 degrees, is no quarter turn, so the display grows and gains corners.
    keyed.Rotate(0.5);
    const int w = keyed.m_bmpDisplay.Width, h = keyed.m_bmpDisplay.Height;
    Screen screen(w, h);
    const RECT dst{0, 0, w, h};
    keyed.Paint(screen.dc, &dst, &dst, 0);
    const QImage shot = screen.Shot();
    EXPECT_EQ(Rgb(shot, 1, 1), 0xFF0000u);
    // Five pixels off the centre, because the keyed green pixel sits near the centre and is left
    // unpainted itself.
    EXPECT_EQ(Rgb(shot, w / 2 + 5, h / 2 + 5), 0x0000C8u);
}
