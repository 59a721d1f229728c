#include "pictures/CCadre.h"
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadScan.h"
#include "tests/pictures/PictureTestState.h"
#include "tests/platform/imaging/SaneTestBackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <sys/stat.h>

namespace {

QImage FlatOperand(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void GiveOperand(CDIB& dib, const QImage& image)
{
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    dib.ApplyEffects();
}

// The effect result's alpha as grey levels (255 opaque).
QImage OperandAlpha(const CDIB& dib)
{
    struct_LEAD_Bitmap alpha;
    L_GetBitmapAlpha(&dib.m_bmpResult, &alpha);
    QImage levels = L_BitmapToImage(&alpha).convertToFormat(QImage::Format_Grayscale8);
    L_FreeBitmap(&alpha);
    return levels;
}

int LevelAt(const QImage& levels, int x, int y) { return levels.constScanLine(y)[x]; }

bool AllLevels(const QImage& levels, int value)
{
    for (int y = 0; y < levels.height(); ++y)
        for (int x = 0; x < levels.width(); ++x)
            if (LevelAt(levels, x, y) != value)
                return false;
    return true;
}

} // namespace

class PictureEdits : public ::testing::Test {
protected:
    picture_test::PictureState state;
    text_test::ScopedState scope{state};
};

TEST_F(PictureEdits, ShapeTransparencies)
{
    // A rectangle of 10 on 400 x 200: a border of 10 five-pixel rings in
    // rising greys, the last one drawn over each pixel winning: the edge
    // pixel lies under rings 0 to 2 and shows ring 2's grey (51), opaque
    // from the 13th pixel in.
    CDIB rect;
    GiveOperand(rect, FlatOperand(400, 200, qRgb(10, 120, 200)));
    rect.SetShapeTransparency(10, 0, FALSE);
    EXPECT_EQ(rect.m_nTransparency, CDIB::kAlphaMask);
    QImage a = OperandAlpha(rect);
    EXPECT_EQ(LevelAt(a, 0, 100), 51);
    EXPECT_EQ(LevelAt(a, 200, 0), 51);
    EXPECT_EQ(LevelAt(a, 399, 100), 51);
    EXPECT_EQ(LevelAt(a, 200, 199), 51);
    for (int x = 1; x < 13; ++x)
        EXPECT_GE(LevelAt(a, x, 100), LevelAt(a, x - 1, 100)) << x;
    EXPECT_LT(LevelAt(a, 11, 100), 255);
    EXPECT_EQ(LevelAt(a, 12, 100), 255);
    EXPECT_EQ(LevelAt(a, 200, 100), 255);
    // The alpha stays through new runs of the engine, an effect added too.
    rect.ApplyEffects();
    EXPECT_EQ(OperandAlpha(rect), a);
    SEffet grey;
    grey.m_nType = 7;
    rect.AddEffect(grey, TRUE);
    EXPECT_EQ(rect.m_nTransparency, CDIB::kAlphaMask);
    EXPECT_EQ(OperandAlpha(rect), a);
    rect.RemoveEffect(-2);
    rect.ApplyEffects();

    // Amount 0 without keep removes the transparency and adds none.
    rect.SetShapeTransparency(0, 0, FALSE);
    EXPECT_EQ(rect.m_nTransparency, CDIB::kOpaque);
    EXPECT_NE(rect.m_bmpResult.BitsPerPixel, 32);
    EXPECT_TRUE(AllLevels(OperandAlpha(rect), 255));

    // Shape 2 gives every pixel 255 - amount; a second shape with keep
    // keeps the lower alpha everywhere.
    CDIB uniform;
    GiveOperand(uniform, FlatOperand(60, 40, qRgb(0, 0, 0)));
    uniform.SetShapeTransparency(128, 2, FALSE);
    EXPECT_TRUE(AllLevels(OperandAlpha(uniform), 127));
    CDIB ring;
    GiveOperand(ring, FlatOperand(60, 40, qRgb(0, 0, 0)));
    ring.SetShapeTransparency(50, 1, FALSE);
    const QImage ellipse = OperandAlpha(ring);
    ring.SetShapeTransparency(128, 2, TRUE);
    const QImage both = OperandAlpha(ring);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(LevelAt(both, x, y), std::min(LevelAt(ellipse, x, y), 127)) << x << "," << y;

    // A colour key given a shape stays transparent in the new alpha.
    CDIB keyed;
    QImage picture = FlatOperand(40, 40, qRgb(90, 90, 90));
    picture.setPixel(20, 20, qRgb(255, 0, 255));
    GiveOperand(keyed, picture);
    keyed.m_nTransparency = CDIB::kColorKey;
    keyed.SetTransparentColor(RGB(255, 0, 255));
    keyed.ApplyEffects();
    keyed.SetShapeTransparency(55, 2, FALSE);
    a = OperandAlpha(keyed);
    EXPECT_EQ(LevelAt(a, 20, 20), 0);
    EXPECT_EQ(LevelAt(a, 5, 5), 200);

    // RemoveAlpha leaves modes 0 and 1 alone.
    for (int mode : {CDIB::kOpaque, CDIB::kColorKey}) {
        CDIB dib;
        GiveOperand(dib, picture);
        if (mode == CDIB::kColorKey) {
            dib.m_nTransparency = mode;
            dib.SetTransparentColor(RGB(255, 0, 255));
        }
        const QImage before = L_BitmapToImage(&dib.m_bmpResult);
        dib.RemoveAlpha();
        EXPECT_EQ(dib.m_nTransparency, mode);
        EXPECT_EQ(L_BitmapToImage(&dib.m_bmpResult), before);
    }
}

TEST_F(PictureEdits, ColourMadeTransparent)
{
    // Two separate red squares on grey, one pixel of a near red.
    QImage picture = FlatOperand(30, 20, qRgb(128, 128, 128));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) {
            picture.setPixel(x, y, qRgb(200, 0, 0));
            picture.setPixel(x + 20, y + 10, qRgb(200, 0, 0));
        }
    picture.setPixel(10, 10, qRgb(201, 0, 0));
    struct Case {
        int row, column, contiguous, tolerance;
        int transparent; // pixels
    };
    const Case cases[] = {
        {3, 3, 0, 0, 32}, // the picked colour exactly, everywhere
        {3, 3, 1, 0, 16}, // only the square picked
        {3, 3, 0, 1, 33}, // the near red too
        {-1, -1, 0, 0, 0}, {0, 30, 0, 0, 0}, {20, 0, 0, 0, 0}, {-1, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row << "," << c.column << " " << c.contiguous << " " << c.tolerance);
        CDIB dib;
        GiveOperand(dib, picture);
        dib.MakeColorTransparent(c.row, c.column, c.contiguous, c.tolerance, FALSE);
        EXPECT_EQ(dib.m_nTransparency, c.transparent ? CDIB::kAlphaMask : CDIB::kOpaque);
        const QImage a = OperandAlpha(dib);
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                n += LevelAt(a, x, y) == 0;
        EXPECT_EQ(n, c.transparent);
    }
    // With keep, a second colour adds to the first.
    CDIB dib;
    GiveOperand(dib, picture);
    dib.MakeColorTransparent(3, 3, 1, 0, FALSE);
    dib.MakeColorTransparent(10, 10, 0, 0, TRUE);
    const QImage a = OperandAlpha(dib);
    EXPECT_EQ(LevelAt(a, 3, 3), 0);
    EXPECT_EQ(LevelAt(a, 10, 10), 0);
    EXPECT_EQ(LevelAt(a, 23, 13), 255);
}

TEST_F(PictureEdits, CropScaleAndCopies)
{
    // Crop (0, 0, 1, 1) keeping the original keeps the size; cut from what
    // is shown, a quarter-turned picture becomes turned pixels.
    CDIB turned;
    GiveOperand(turned, FlatOperand(40, 20, qRgb(1, 2, 3)));
    turned.Rotate(std::acos(-1.0) / 2);
    turned.UpdateDisplayBitmap(0);
    turned.Crop(0, 0, 1, 1, TRUE);
    EXPECT_EQ(turned.m_bmpOriginal.Width, 40);
    EXPECT_EQ(turned.m_bmpOriginal.Height, 20);
    EXPECT_NE(turned.m_dAngle, 0.0);
    turned.Crop(0, 0, 1, 1, FALSE);
    EXPECT_EQ(turned.m_bmpOriginal.Width, 20);
    EXPECT_EQ(turned.m_bmpOriginal.Height, 40);
    EXPECT_EQ(turned.m_dAngle, 0.0);
    // Never a side of 0 pixels.
    turned.Crop(0.5, 0.5, 0.001, 0.0, TRUE);
    EXPECT_EQ(turned.m_bmpOriginal.Width, 1);
    EXPECT_EQ(turned.m_bmpOriginal.Height, 1);

    CDIB scaled;
    GiveOperand(scaled, FlatOperand(101, 51, qRgb(1, 2, 3)));
    scaled.Scale(0.5, TRUE);
    EXPECT_EQ(scaled.m_bmpOriginal.Width, 50);
    EXPECT_EQ(scaled.m_bmpOriginal.Height, 25);
    scaled.Scale(0.001, FALSE);
    EXPECT_EQ(scaled.m_bmpOriginal.Width, 1);

    // A copy from a picture without a frame keeps the destination's.
    CDIB framed, plain;
    GiveOperand(framed, FlatOperand(50, 50, qRgb(0, 0, 200)));
    CCadre frame;
    frame.m_nThickness = 20;
    framed.SetFrame(frame);
    ASSERT_NE(framed.GetFrame(), nullptr);
    GiveOperand(plain, FlatOperand(30, 30, qRgb(200, 0, 0)));
    plain.CopyTo(&framed);
    ASSERT_NE(framed.GetFrame(), nullptr);
    EXPECT_EQ(framed.m_bmpOriginal.Width, 30);
    EXPECT_NE(L_GetPixelColor(&framed.m_bmpDisplay, 15, 1), RGB(200, 0, 0));
    EXPECT_EQ(L_GetPixelColor(&framed.m_bmpDisplay, 15, 15), RGB(200, 0, 0));
}

TEST_F(PictureEdits, LoadingAFileOrNothing)
{
    // Format codes: 1 to 116, any in the older-format mode.
    for (int format : {0, 1, 116, 117}) {
        state.advanced = FALSE;
        EXPECT_EQ(IsAcceptedPictureFormat(format), format >= 1 && format <= 116) << format;
        state.advanced = TRUE;
        EXPECT_TRUE(IsAcceptedPictureFormat(format)) << format;
    }
    state.advanced = FALSE;

    QTemporaryDir dir;
    const QString good = dir.filePath("green.png"), cut = dir.filePath("cut.png");
    const QString fifo = dir.filePath("pipe.png"), missing = dir.filePath("none.png");
    ASSERT_TRUE(FlatOperand(24, 12, qRgb(0, 200, 0)).save(good));
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb(x * 37 % 256, y * 53 % 256, (x ^ y) * 11 % 256));
    ASSERT_TRUE(noisy.save(cut));
    QFile truncated(cut);
    ASSERT_TRUE(truncated.resize(truncated.size() / 2));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // A picture with an effect and a frame loads a new file with both.
    CDIB dib;
    GiveOperand(dib, FlatOperand(40, 40, qRgb(200, 0, 0)));
    SEffet grey;
    grey.m_nType = 7;
    dib.AddEffect(grey, TRUE);
    CCadre frame;
    frame.m_nThickness = 20;
    dib.SetFrame(frame);
    ASSERT_TRUE(dib.LoadImageFile(CString::FromQString(good)));
    EXPECT_EQ(dib.m_bmpOriginal.Width, 24);
    EXPECT_EQ(dib.m_effects.size(), 1u);
    EXPECT_NE(dib.GetFrame(), nullptr);
    const COLORREF shown = L_GetPixelColor(&dib.m_bmpResult, 6, 12);
    EXPECT_EQ(GetRValue(shown), GetGValue(shown));
    EXPECT_EQ(dib.m_strFileName, CString::FromQString(good));
    EXPECT_GT(dib.m_timeFile, 0);

    // A damaged file, a pipe, a missing file: FALSE, the picture as it was.
    const QImage before = L_BitmapToImage(&dib.m_bmpOriginal);
    for (const QString& bad : {cut, fifo, missing}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(dib.LoadImageFile(CString::FromQString(bad)));
        EXPECT_FALSE(dib.LoadFromPath(CString::FromQString(bad)));
        EXPECT_EQ(L_BitmapToImage(&dib.m_bmpOriginal), before);
        EXPECT_EQ(dib.m_strFileName, CString::FromQString(good));
        EXPECT_NE(dib.GetFrame(), nullptr);
    }

    // Reloading a linked file: 1 and linked; once deleted 0, nothing changed.
    dib.m_bLinked = 0;
    EXPECT_EQ(dib.ReloadLinked(), 1);
    EXPECT_EQ(dib.m_bLinked, 1);
    dib.m_bLinked = 2;
    ASSERT_TRUE(QFile::remove(good));
    EXPECT_EQ(dib.ReloadLinked(), 0);
    EXPECT_EQ(dib.m_bLinked, 2);
    EXPECT_EQ(L_BitmapToImage(&dib.m_bmpOriginal), before);
}

TEST_F(PictureEdits, AScanReplacesThePictureOrLeavesItEmpty)
{
    scan_test::UseTestBackend();
    L_SetSelectedScanSource("test:0");
    CDIB dib;
    GiveOperand(dib, FlatOperand(20, 20, qRgb(200, 0, 0)));
    SEffet invert;
    invert.m_nType = 7;
    dib.AddEffect(invert, TRUE);
    dib.m_strFileName = "old.png";
    dib.m_bLinked = 1;
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                ok ? dialog->accept() : dialog->reject();
        });
    };
    answer(true);
    ASSERT_TRUE(dib.AcquireFromTwain(nullptr));
    EXPECT_GT(dib.m_bmpOriginal.Width, 20);
    EXPECT_EQ(dib.m_bmpResult.Width, dib.m_bmpOriginal.Width);
    EXPECT_EQ(dib.m_effects.size(), 1u);
    EXPECT_EQ(dib.m_bmpResult.BitsPerPixel, 8); // the grey effect ran on it
    EXPECT_TRUE(dib.m_strFileName.IsEmpty());
    EXPECT_EQ(dib.m_bLinked, 0);
    answer(false);
    EXPECT_FALSE(dib.AcquireFromTwain(nullptr));
    EXPECT_FALSE(dib.m_bmpOriginal.Flags.Allocated);
    EXPECT_EQ(dib.m_effects.size(), 1u);
    L_SetSelectedScanSource({});
}
