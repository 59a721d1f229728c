/*
 * Saves, inspects and loads pictures through files and through memory, and compares the pixels
 * with a generated pattern. The round trips test writer and reader together, while the golden
 * files hold the reader to data fixed on disk. Other tests feed it cut, foreign or oversized data
 * and expect an error code. The size limits are shared settings, so a test that lowers them saves
 * the old values first and restores them before it ends.
 */
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadDib.h"

#include "tests/common/TestUtil.h"
#include "tests/platform/imaging/ImagingTestUtil.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <limits>

using imaging_test::makePattern;
using imaging_test::samePixels;

namespace {

// One row of the round-trip table. The tolerance and the alpha choice go straight to samePixels.
struct RoundTrip {
    int format;
    const char* suffix;
    int bpp;         // saved
    int loadedBpp;   // as the format gives it back
    int tolerance;   // 0: lossless
    bool withAlpha;
};

} // namespace

TEST(LeadFile, EachFormatRoundTripsSizeDepthAndPixels)
{
    const RoundTrip cases[] = {
        {FILE_BMP, "bmp", 1, 1, 0, true},   {FILE_BMP, "bmp", 8, 8, 0, true},
        {FILE_BMP, "bmp", 24, 24, 0, true}, {FILE_BMP, "bmp", 32, 32, 0, true},
        {FILE_PNG, "png", 1, 1, 0, true},   {FILE_PNG, "png", 8, 8, 0, true},
        {FILE_PNG, "png", 24, 24, 0, true}, {FILE_PNG, "png", 32, 32, 0, true},
        {FILE_TIF, "tif", 1, 1, 0, true},   {FILE_TIF, "tif", 8, 8, 0, true},
        {FILE_TIF, "tif", 24, 24, 0, true}, {FILE_GIF, "gif", 8, 8, 0, true},
        {FILE_WEBP, "webp", 24, 24, 0, true}, {FILE_PCX, "pcx", 24, 24, 0, true},
        {FILE_TGA, "tga", 24, 24, 0, true},  {FILE_JPEG, "jpg", 24, 24, 40, true},
    };
    pavo_test::ScratchDir dir;
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " " + std::to_string(c.bpp));
        // A smooth picture for JPEG, whose blocks blur sharp patterns.
        struct_LEAD_Bitmap original = makePattern(23, 17, c.bpp);
        // The values stay within a byte: x * 10 reaches 220 and y * 12 reaches 192. Neighbouring
        // pixels differ by little, so the loss stays within the tolerance of 40.
        if (c.format == FILE_JPEG)
            for (int y = 0; y < 17; ++y)
                for (int x = 0; x < 23; ++x)
                    L_PutPixelColor(&original, y, x, RGB(x * 10, y * 12, 128));
        // Depth and suffix together make the name unique, so no case can read a file left by
        // another.
        const QString path = dir.file(QString("p%1.%2").arg(c.bpp).arg(c.suffix));
        ASSERT_EQ(SUCCESS, L_SaveBitmap(path, &original, c.format, 0, c.format == FILE_WEBP ? 2 : 0));
        FILEINFO info;
        ASSERT_EQ(SUCCESS, L_FileInfo(path, &info));
        EXPECT_EQ(c.format, info.Format);
        EXPECT_EQ(23, info.Width);
        EXPECT_EQ(17, info.Height);
        EXPECT_EQ(QFile(path).size(), info.SizeDisk);
        struct_LEAD_Bitmap loaded;
        ASSERT_EQ(SUCCESS, L_LoadBitmap(path, &loaded));
        EXPECT_EQ(c.loadedBpp, loaded.BitsPerPixel);
        // Rows come back top-down whatever order the format stores them in; BMP, for one, usually
        // keeps the bottom row first.
        EXPECT_EQ(TOP_LEFT, loaded.ViewPerspective);
        EXPECT_TRUE(samePixels(original, loaded, c.tolerance, c.withAlpha));
    }
}

TEST(LeadFile, MemoryRoundTripOfPngEqualsTheFileRoundTrip)
{
    const struct_LEAD_Bitmap original = makePattern(31, 9, 32);
    pavo_test::ScratchDir dir;
    const QString path = dir.file("m.png");
    ASSERT_EQ(SUCCESS, L_SaveBitmap(path, &original, FILE_PNG));
    QByteArray bytes;
    ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&bytes, &original, FILE_PNG));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both ways of saving must give identical bytes, not just equal pixels.
    EXPECT_EQ(file.readAll(), bytes);
    struct_LEAD_Bitmap fromFile, fromMemory;
    FILEINFO info;
    ASSERT_EQ(SUCCESS, L_LoadBitmap(path, &fromFile));
    // The optional last argument fills in the file information during the load, so no second call
    // is needed.
    ASSERT_EQ(SUCCESS, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &fromMemory, 0, ORDER_BGR, &info));
    EXPECT_EQ(FILE_PNG, info.Format);
    EXPECT_EQ(fromFile.BitsPerPixel, fromMemory.BitsPerPixel);
    EXPECT_TRUE(samePixels(fromFile, fromMemory));
    EXPECT_TRUE(samePixels(original, fromMemory));
}

TEST(LeadFile, LoadConvertsToTheAskedDepthAndOrder)
{
    const struct_LEAD_Bitmap original = makePattern(6, 6, 24);
    QByteArray bytes;
    ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&bytes, &original, FILE_PNG));
    struct_LEAD_Bitmap b;
    ASSERT_EQ(SUCCESS, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &b, 32, ORDER_RGB));
    EXPECT_EQ(32, b.BitsPerPixel);
    EXPECT_EQ(ORDER_RGB, b.Order);
    // Alpha is left out of the comparison because the 24-bit original has none. The byte order
    // differs too, so colours have to be compared and not raw memory.
    EXPECT_TRUE(samePixels(original, b, 0, false));
    // Loads into a bitmap that still holds the 32-bit picture, so the loader must replace what is
    // there.
    ASSERT_EQ(SUCCESS, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &b, 8));
    EXPECT_EQ(8, b.BitsPerPixel);
    EXPECT_TRUE(samePixels(original, b)); // 36 colours fit a palette
}

TEST(LeadFile, JpegQualityFactorTradesSizeForFidelity)
{
    struct_LEAD_Bitmap b = makePattern(64, 64, 24);
    QByteArray best, small;
    ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&best, &b, FILE_JPEG, 0, 2));
    ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&small, &b, FILE_JPEG, 0, 200));
    // A higher factor means stronger compression, so 200 must give the smaller file.
    EXPECT_LT(small.size(), best.size());
}

TEST(LeadFile, DamagedAndUnknownDataGiveErrorsNotCrashes)
{
    const struct_LEAD_Bitmap original = makePattern(40, 30, 24);
    struct_LEAD_Bitmap b;
    for (int format : {FILE_PNG, FILE_JPEG, FILE_BMP, FILE_TIF, FILE_GIF, FILE_WEBP, FILE_PCX}) {
        SCOPED_TRACE(format);
        QByteArray bytes;
        ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&bytes, &original, format));
        // Four bytes cut into or just past the signature, 20 stop early in the file, and half
        // keeps the headers but loses picture data. The cast gives the list the single type it
        // needs.
        for (int keep : {4, 20, int(bytes.size() / 2)}) {
            const int result = L_LoadBitmapMemory(bytes.constData(), keep, &b);
            // Some decoders return what they could read of a cut file; any
            // result is fine as long as a failure leaves nothing allocated.
            if (result != SUCCESS)
                EXPECT_FALSE(b.Flags.Allocated);
            else
                EXPECT_EQ(40, b.Width);
        }
    }
    const char junk[] = "not a picture at all";
    EXPECT_EQ(ERROR_FILE_FORMAT, L_LoadBitmapMemory(junk, sizeof junk, &b));
    EXPECT_EQ(ERROR_FILENOTFOUND, L_LoadBitmap("/nonexistent/picture.png", &b));
    EXPECT_EQ(ERROR_FEATURE_NOT_SUPPORTED, L_SaveBitmap("/tmp/x.psd", &original, FILE_PSD));
    // b is empty here because the two failed loads above left nothing allocated in it. A change to
    // their order or outcome would change this result.
    EXPECT_EQ(ERROR_NO_BITMAP, L_SaveBitmap("/tmp/x.png", &b, FILE_PNG));
}

TEST(LeadFile, HugeDeclaredSizesAreRefusedBeforeDecoding)
{
    // A PNG whose header claims 100000 x 100000 pixels.
    const struct_LEAD_Bitmap small = makePattern(2, 2, 24);
    QByteArray bytes;
    ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&bytes, &small, FILE_PNG));
    QByteArray huge = bytes;
    // Width and height as a PNG stores them, high byte first: 00 01 86 A0 is 100000. They sit at
    // offset 16, after the 8-byte signature and the length and type of the first chunk.
    const char size[8] = {0, 1, (char)0x86, (char)0xA0, 0, 1, (char)0x86, (char)0xA0};
    huge.replace(16, 8, size, 8);
    // The checksum covers the 4-byte chunk type and the 13 bytes of header data, 17 from offset
    // 12, and is stored at 29. Left stale, it could get the file refused for damage before its
    // size is looked at.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.constData() + 12), 17);
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    huge.replace(29, 4, crcBytes, 4);
    struct_LEAD_Bitmap b;
    EXPECT_EQ(ERROR_IMAGE_TOO_LARGE, L_LoadBitmapMemory(huge.constData(), huge.size(), &b));
    FILEINFO info;
    // Reading the information is not bound by the limits, so a caller can still learn how large
    // the refused picture claims to be.
    ASSERT_EQ(SUCCESS, L_FileInfoMemory(huge.constData(), huge.size(), &info));
    EXPECT_EQ(100000, info.Width);
    // The limits are settings: a lower pixel limit refuses a real picture.
    const LeadLimits saved = L_GetLimits();
    // The picture has 2 x 2 = 4 pixels, one more than allowed. Only EXPECT stands between here and
    // the restore, since a failed ASSERT would leave the test with the limit still lowered.
    L_SetLimits({3, saved.maxBytes});
    EXPECT_EQ(ERROR_IMAGE_TOO_LARGE, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &b));
    L_SetLimits(saved);
    EXPECT_EQ(SUCCESS, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &b));
}

// A bare BMP header (file header and 40-byte info header, no rows) whose
// sizes multiply past 64 bits: the information saturates instead of
// wrapping to a small or negative size.
TEST(LeadFile, BmpHeaderSizesSaturateTheMemorySize)
{
    struct Case {
        std::uint32_t width, height; // as stored
        int depth;
        std::int64_t memory;
    };
    // The first row shows why this is needed: a line takes 2147483647 * 4 bytes, and that many
    // lines come to about 1.8e19, twice what a signed 64-bit number holds. The last row is the
    // plain case: 72 bits round up to 12 bytes, times 2 rows is 24.
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {0x7FFFFFFF, 0x7FFFFFFF, 32, most},
        {0x7FFFFFFF, 0x80000000, 32, most}, // -2^31: top-down, the tallest
        {0x7FFFFFFF, 0xFFFFFFFF, 24, (std::int64_t(0x7FFFFFFF) * 24 + 31) / 32 * 4}, // one row, top-down
        {3, 2, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        QByteArray bmp("BM", 2);
        // Appends the lowest bytes of v, low byte first, so one helper writes both the 2-byte and
        // the 4-byte fields.
        const auto put = [&bmp](std::uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i)
                bmp.append(char(v >> (8 * i)));
        };
        // With the two letters already there, these fields complete the 14-byte file header. File
        // size and offset of the rows are both 14 + 40 = 54, as nothing follows the headers.
        put(54, 4), put(0, 4), put(54, 4);                          // file header
        put(40, 4), put(c.width, 4), put(c.height, 4), put(1, 2); // info header
        put(std::uint32_t(c.depth), 2), put(0, 4), put(0, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
        ASSERT_EQ(bmp.size(), 54);
        FILEINFO info;
        ASSERT_EQ(SUCCESS, L_FileInfoMemory(bmp.constData(), bmp.size(), &info));
        // A stored height of 80000000 hex is -2^31, whose positive value does not fit a signed
        // 32-bit number. A plain negation there could stay negative.
        EXPECT_GT(info.Height, 0);
        EXPECT_EQ(info.SizeMem, c.memory);
        struct_LEAD_Bitmap b;
        EXPECT_NE(SUCCESS, L_LoadBitmapMemory(bmp.constData(), bmp.size(), &b)) << "no rows to read";
    }
}

TEST(LeadFile, AGifLogicalScreenBeyondTheLimitsIsRefused)
{
    // A fuzzer finding: a 16 x 12 frame on a declared 4108 x 4096 screen,
    // which Qt's reader would allocate whole.
    QFile file(pavo_test::DataFile("../../fuzz/imaging/oom-gif-logical-screen.gif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray gif = file.readAll();
    const LeadLimits saved = L_GetLimits();
    // The screen has 4108 * 4096 = 16826368 pixels against a limit of 4194304, but the frame has
    // only 192. The refusal therefore shows that the screen is measured, not just the frame.
    L_SetLimits({4 * 1024 * 1024, 64 * 1024 * 1024});
    struct_LEAD_Bitmap b;
    EXPECT_EQ(ERROR_IMAGE_TOO_LARGE, L_LoadBitmapMemory(gif.constData(), gif.size(), &b));
    L_SetLimits(saved);
}

TEST(LeadFile, ResolutionTravelsWithThePicture)
{
    struct_LEAD_Bitmap b = makePattern(4, 4, 24);
    // Different values for the two axes would reveal a swap. PNG and BMP store pixels per metre:
    // 300 dpi becomes 11811, which converts back to 299.9994, so the loader has to round and not
    // truncate.
    b.XResolution = 300;
    b.YResolution = 150;
    for (int format : {FILE_PNG, FILE_BMP, FILE_TIF}) {
        QByteArray bytes;
        ASSERT_EQ(SUCCESS, L_SaveBitmapMemory(&bytes, &b, format));
        struct_LEAD_Bitmap loaded;
        ASSERT_EQ(SUCCESS, L_LoadBitmapMemory(bytes.constData(), bytes.size(), &loaded));
        EXPECT_EQ(300, loaded.XResolution) << format;
        EXPECT_EQ(150, loaded.YResolution) << format;
    }
}

TEST(LeadFile, GoldenFilesLoadWithTheirFormatAndPixels)
{
    struct Golden {
        const char* name;
        int format, bpp, tolerance; // JPEG blurs this sharp pattern: no pixel test
    };
    // A tolerance of 255 accepts any colour difference, which is how the JPEG row gets past the
    // pixel comparison.
    const Golden files[] = {{"pattern32.png", FILE_PNG, 32, 0}, {"pattern24.jpg", FILE_JPEG, 24, 255},
                            {"pattern8.gif", FILE_GIF, 8, 0},   {"pattern8.bmp", FILE_BMP, 8, 0},
                            {"pattern1.tif", FILE_TIF, 1, 0},   {"pattern24.webp", FILE_WEBP, 24, 0},
                            {"pattern24.pcx", FILE_PCX, 24, 0}, {"pattern24.tga", FILE_TGA, 24, 0}};
    for (const Golden& g : files) {
        SCOPED_TRACE(g.name);
        const QString path = pavo_test::DataFile(g.name);
        FILEINFO info;
        ASSERT_EQ(SUCCESS, L_FileInfo(path, &info));
        EXPECT_EQ(g.format, info.Format);
        EXPECT_EQ(16, info.Width);
        EXPECT_EQ(12, info.Height);
        struct_LEAD_Bitmap b;
        ASSERT_EQ(SUCCESS, L_LoadBitmap(path, &b));
        EXPECT_EQ(g.bpp, b.BitsPerPixel);
        // The files must match what makePattern draws at 16 x 12, so a change to the pattern means
        // making them anew.
        EXPECT_TRUE(samePixels(makePattern(16, 12, g.bpp), b, g.tolerance));
    }
    // The packed DIB of the clipboard and of old documents, bottom-up.
    QFile file(pavo_test::DataFile("pattern24.dib"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray dib = file.readAll();
    struct_LEAD_Bitmap b;
    // A packed DIB has no file header, so it goes to the DIB reader directly and not through
    // L_LoadBitmap.
    ASSERT_EQ(SUCCESS, L_ConvertFromDIB(&b, dib.constData(), dib.size()));
    EXPECT_EQ(BOTTOM_LEFT, b.ViewPerspective);
    EXPECT_TRUE(samePixels(makePattern(16, 12, 24), b));
}
