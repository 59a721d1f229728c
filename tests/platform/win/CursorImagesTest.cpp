/*
 * Checks the program's cursors in two ways. The first test walks the list of cursor ids, loading
 * each picture and comparing its size, hot spot and drawn pixels, and gathers the pictures to
 * prove that no two are alike. The second builds a small two-colour cursor from an AND and an XOR
 * picture and reads back the bitmap and mask Qt holds for it.
 */
#include "platform/win/CursorImages.h"

#include "platform/win/WinInput.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>
#include <set>

TEST(CursorImages, EveryToolCursorIsDrawnWithItsHotSpotOnInk)
{
    // Holds the raw pixels of each picture. Two identical cursors would collapse into one entry
    // and make the set smaller than the id list, which the size check below catches.
    std::set<QByteArray> images;
    for (UINT id : ProgramCursorIds()) {
        HCURSOR cursor = LoadProgramCursor(id);
        ASSERT_NE(cursor, nullptr) << id;
        // Compares handles, not pictures: both loading functions must return the same object for
        // an id.
        EXPECT_EQ(cursor, LoadCursor(HINSTANCE(1), MAKEINTRESOURCE(int(id)))) << id; // loaded once
        const QImage image = cursor->pixmap().toImage();
        ASSERT_EQ(image.size(), QSize(32, 32)) << id;
        const QPoint hot = cursor->hotSpot();
        EXPECT_EQ(hot, ProgramCursorHotSpot(id));
        // The point that acts is drawn: some ink within a pixel of it.
        int ink = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                ink += qAlpha(image.pixel(hot + QPoint(dx, dy))) > 0;
        EXPECT_GT(ink, 0) << id;
        images.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    // The view's tools: 227 to 619, all different pictures.
    for (UINT id : {227u, 229u, 230u, 232u, 233u, 235u, 236u, 238u, 240u, 243u, 246u, 247u, 248u, 249u, 250u, 251u,
                    253u, 255u, 258u, 261u, 264u, 266u, 323u, 325u, 326u, 574u, 602u, 603u, 605u, 611u, 612u, 619u})
        EXPECT_NE(LoadProgramCursor(id), nullptr) << id;
    EXPECT_EQ(images.size(), ProgramCursorIds().size());
    EXPECT_EQ(LoadProgramCursor(1), nullptr);
}

TEST(MonochromeCursor, CombinesTheTwoPicturesAsTheSystemDoes)
{
    // Four columns: AND black / XOR black, AND black / XOR white, AND white
    // (the screen) with either XOR.
    QImage andMask(4, 1, QImage::Format_RGB32), xorMask(4, 1, QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    // A black AND pixel makes the column opaque, and XOR then picks black or white. Under a white
    // AND pixel both results are light, so column 3 (white, white) must come out transparent like
    // column 2, not inverting the screen.
    const struct {
        QRgb andPixel, xorPixel;
        bool opaque, dark;
    } cases[] = {{black, black, true, true}, {black, white, true, false}, {white, black, false, false},
                 {white, white, false, false}};
    for (int x = 0; x < 4; ++x) {
        andMask.setPixel(x, 0, cases[x].andPixel);
        xorMask.setPixel(x, 0, cases[x].xorPixel);
    }
    HCURSOR cursor = CreateMonochromeCursor(andMask, xorMask, QPoint(2, 0));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->hotSpot(), QPoint(2, 0));
    const QImage colour = cursor->bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage opaque = cursor->mask().toImage().convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x) {
        // A set bit of a QBitmap converts to black, so a dark pixel in the mask means "opaque" and
        // a dark pixel in the bitmap means "drawn black".
        EXPECT_EQ(qGray(opaque.pixel(x, 0)) < 128, cases[x].opaque) << x;
        EXPECT_EQ(qGray(colour.pixel(x, 0)) < 128, cases[x].dark) << x;
    }
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_FALSE(DestroyCursor(nullptr));
    // The pictures are 4 and 3 pixels wide; sizes that differ give no cursor.
    EXPECT_EQ(CreateMonochromeCursor(andMask, QImage(3, 1, QImage::Format_RGB32), QPoint()), nullptr);
}
