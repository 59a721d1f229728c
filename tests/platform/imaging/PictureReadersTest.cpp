// Pictures made by other programs read as those programs meant them: photos
// upright by their EXIF orientation, PNG transparency kept, pixels a file
// skips transparent rather than stray memory, TGA rows in their stated
// order. Every fixture is made here, by hand or by ImageMagick.
#include "platform/imaging/LeadFile.h"

#include "tests/common/TestUtil.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

void le16(QByteArray* b, int v) { b->append(char(v)).append(char(v >> 8)); }
void le32(QByteArray* b, std::uint32_t v)
{
    le16(b, int(v & 0xFFFF));
    le16(b, int(v >> 16));
}
void be32(QByteArray* b, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b->append(char(v >> (8 * i)));
}

// A 40 x 20 JPEG, a red block in its stored top-left corner, with an EXIF
// segment holding only the orientation tag.
QByteArray ExifJpeg(int orientation)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image));
    QByteArray exif("Exif\0\0II*\0", 10);
    le32(&exif, 8);                // the first directory
    le16(&exif, 1);                // one entry
    le16(&exif, 0x0112);           // orientation
    le16(&exif, 3);                // a short
    le32(&exif, 1);
    le16(&exif, orientation);
    le16(&exif, 0);
    le32(&exif, 0);                // no next directory
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((exif.size() + 2) >> 8)).append(char(exif.size() + 2));
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray body = QByteArray(type, 4) + data;
    QByteArray out;
    be32(&out, std::uint32_t(data.size()));
    out += body;
    be32(&out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

// A one-row PNG: depth, colour type, the row's bytes, then PLTE and tRNS.
QByteArray Png(int width, int depth, int colourType, const QByteArray& row, const QByteArray& palette,
               const QByteArray& transparency)
{
    QByteArray ihdr;
    be32(&ihdr, std::uint32_t(width));
    be32(&ihdr, 1);
    ihdr.append(char(depth)).append(char(colourType)).append('\0').append('\0').append('\0');
    const QByteArray raw = QByteArray(1, '\0') + row; // filter: none
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(int(packedSize), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.constData()),
             uLong(raw.size()));
    packed.resize(int(packedSize));
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out += PngChunk("IHDR", ihdr);
    if (!palette.isEmpty())
        out += PngChunk("PLTE", palette);
    out += PngChunk("tRNS", transparency);
    out += PngChunk("IDAT", packed);
    out += PngChunk("IEND", {});
    return out;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A BMP file around a run-length DIB of the given rows, two colours:
// index 0 red, 1 green.
QByteArray RleBmp(int width, int height, int bpp, const QByteArray& rows)
{
    QByteArray dib;
    le32(&dib, 40);
    le32(&dib, std::uint32_t(width));
    le32(&dib, std::uint32_t(height));
    le16(&dib, 1);
    le16(&dib, bpp);
    le32(&dib, bpp == 8 ? 1 : 2);
    le32(&dib, std::uint32_t(rows.size()));
    le32(&dib, 0);
    le32(&dib, 0);
    le32(&dib, 2);
    le32(&dib, 0);
    dib += Bytes({0, 0, 255, 0, 0, 255, 0, 0});
    QByteArray file("BM", 2);
    le32(&file, std::uint32_t(14 + dib.size() + rows.size()));
    le32(&file, 0);
    le32(&file, std::uint32_t(14 + dib.size()));
    return file + dib + rows;
}

// Rows of 4 pixels, bottom row first: G G . . / . . . R / G R G . (top).
QByteArray SkippingRle8()
{
    return Bytes({2, 1,          // two green
                  0, 2, 1, 1,    // skip right 1, up 1
                  1, 0,          // one red at the end of the middle row
                  0, 0,          // end of line
                  0, 3, 1, 0, 1, 0, // three literal pixels, padded
                  0, 1});        // end of picture
}

QByteArray SkippingRle4()
{
    return Bytes({2, 0x11, 0, 2, 1, 1, 1, 0x00, 0, 0, 0, 3, 0x10, 0x10, 0, 1});
}

// A TGA header, then the given bytes.
QByteArray Tga(int type, int depth, int descriptor, int width, int height, const QByteArray& pixels)
{
    QByteArray b = Bytes({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    le16(&b, width);
    le16(&b, height);
    b.append(char(depth)).append(char(descriptor));
    return b + pixels;
}

// A grey TIFF of size x size pixels stored as one tile of side x side.
QByteArray TiledTiff(int size, std::uint32_t side)
{
    QByteArray b("II*\0", 4);
    le32(&b, 8);
    const std::uint32_t entries = 10, data = 8 + 2 + entries * 12 + 4;
    const std::uint32_t tileBytes = side <= 256 ? side * side : 1;
    le16(&b, int(entries));
    const auto entry = [&](int tag, int type, std::uint32_t value) {
        le16(&b, tag);
        le16(&b, type);
        le32(&b, 1);
        le32(&b, value);
    };
    entry(256, 3, std::uint32_t(size)); // width
    entry(257, 3, std::uint32_t(size)); // height
    entry(258, 3, 8);         // bits per sample
    entry(259, 3, 1);         // no compression
    entry(262, 3, 1);         // black is zero
    entry(277, 3, 1);         // one sample
    entry(322, 4, side);      // tile width
    entry(323, 4, side);      // tile length
    entry(324, 4, data);      // tile offset
    entry(325, 4, tileBytes); // tile byte count
    le32(&b, 0);
    return b + QByteArray(int(tileBytes), char(0x80));
}

// ImageMagick's convert, writing out from the arguments; empty on failure.
QByteArray Convert(const QStringList& args, const QString& out)
{
    QProcess p;
    p.start(QStringLiteral("convert"), args + QStringList{out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage Loaded(const QByteArray& bytes, int* result = nullptr)
{
    struct_LEAD_Bitmap b;
    const int r = L_LoadBitmapMemory(bytes.constData(), bytes.size(), &b);
    if (result)
        *result = r;
    if (r != SUCCESS)
        return {};
    QImage image = L_BitmapToImage(&b).convertToFormat(QImage::Format_ARGB32);
    L_FreeBitmap(&b);
    return image;
}

bool Reddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

struct Fixture {
    QString name;
    QByteArray bytes;
};

// Every fixture of this file, for the check that reads them all with two
// different heap fillings.
std::vector<Fixture> AllFixtures(const pavo_test::ScratchDir& dir)
{
    std::vector<Fixture> all;
    for (int o = 1; o <= 8; ++o)
        all.push_back({QString("exif-%1.jpg").arg(o), ExifJpeg(o)});
    all.push_back({"skipping-rle8.bmp", RleBmp(4, 3, 8, SkippingRle8())});
    all.push_back({"skipping-rle4.bmp", RleBmp(4, 3, 4, SkippingRle4())});
    all.push_back({"planar16.tif", Convert({"-size", "7x5", "gradient:red-blue", "-depth", "16", "-interlace",
                                            "plane", "-compress", "none"},
                                           dir.file("planar16.tif"))});
    all.push_back({"palette-alpha.png",
                   Png(2, 8, 3, Bytes({0, 1}), Bytes({255, 0, 0, 0, 0, 255}), Bytes({128}))});
    all.push_back({"grey-key.png", Png(2, 8, 0, Bytes({0, 200}), {}, Bytes({0, 0}))});
    all.push_back({"grey16-key.png", Png(2, 16, 0, Bytes({0x12, 0x34, 0xFF, 0xFF}), {}, Bytes({0x12, 0x34}))});
    all.push_back({"rgb16-key.png", Png(2, 16, 2, Bytes({0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF}), {},
                                        Bytes({0xFF, 0xFF, 0, 0, 0, 0}))});
    return all;
}

// Where the stored top-left block of a 40 x 20 photo shows once its
// orientation is applied, and whether the photo turns a quarter.
enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };

void checkUpright(const QByteArray& jpeg, Corner corner, bool turned)
{
    FILEINFO info;
    ASSERT_EQ(SUCCESS, L_FileInfoMemory(jpeg.constData(), jpeg.size(), &info));
    const QImage image = Loaded(jpeg);
    ASSERT_FALSE(image.isNull());
    const QSize expected = turned ? QSize(20, 40) : QSize(40, 20);
    EXPECT_EQ(image.size(), expected);
    EXPECT_EQ(QSize(info.Width, info.Height), expected);
    const int w = image.width(), h = image.height();
    const QPoint corners[4] = {{4, 4}, {w - 5, 4}, {w - 5, h - 5}, {4, h - 5}};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Reddish(image.pixel(corners[k])), k == corner) << "corner " << k;
}

} // namespace

TEST(PictureReaders, PhotosAreUprightByTheirExifOrientation)
{
    const struct {
        int orientation;
        Corner corner;
        bool turned;
    } cases[] = {{1, TopLeft, false},    {2, TopRight, false}, {3, BottomRight, false}, {4, BottomLeft, false},
                 {5, TopLeft, true},     {6, TopRight, true},  {7, BottomRight, true},  {8, BottomLeft, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        checkUpright(ExifJpeg(c.orientation), c.corner, c.turned);
    }
}

TEST(PictureReaders, PngTransparencyOfPaletteGreyAndDeepPicturesIsKept)
{
    pavo_test::ScratchDir dir;
    const std::vector<Fixture> all = AllFixtures(dir);
    const auto bytes = [&](const char* name) {
        for (const Fixture& f : all)
            if (f.name == name)
                return f.bytes;
        return QByteArray();
    };
    // Each picture's first pixel is the transparent one, its second opaque.
    const struct {
        const char* name;
        int firstAlpha;
        QRgb second;
    } cases[] = {{"palette-alpha.png", 128, qRgb(0, 0, 255)},
                 {"grey-key.png", 0, qRgb(200, 200, 200)},
                 {"grey16-key.png", 0, qRgb(255, 255, 255)},
                 {"rgb16-key.png", 0, qRgb(0, 0, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Loaded(bytes(c.name));
        ASSERT_EQ(image.size(), QSize(2, 1));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), c.firstAlpha) << std::hex << image.pixel(0, 0);
        EXPECT_EQ(image.pixel(1, 0), c.second) << std::hex << image.pixel(1, 0);
    }
    // Half-transparent red stays red.
    const QRgb half = Loaded(bytes("palette-alpha.png")).pixel(0, 0);
    EXPECT_GT(qRed(half), 240);
    EXPECT_LT(qGreen(half), 10);
}

TEST(PictureReaders, PixelsARunLengthBmpSkipsAreTransparent)
{
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), none = 0;
    const QRgb expected[3][4] = {{green, red, green, none}, {none, none, none, red}, {green, green, none, none}};
    for (const auto& [name, rows, bpp] : {std::tuple{"8 bits", SkippingRle8(), 8}, {"4 bits", SkippingRle4(), 4}}) {
        SCOPED_TRACE(name);
        const QImage image = Loaded(RleBmp(4, 3, bpp, rows));
        ASSERT_EQ(image.size(), QSize(4, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.pixel(x, y), expected[y][x]) << x << "," << y;
    }
    // A picture every pixel of which is written stays a palette picture.
    const QByteArray whole = RleBmp(2, 1, 8, Bytes({1, 0, 1, 1, 0, 1}));
    struct_LEAD_Bitmap b;
    ASSERT_EQ(SUCCESS, L_LoadBitmapMemory(whole.constData(), whole.size(), &b));
    EXPECT_EQ(b.BitsPerPixel, 8);
    EXPECT_EQ(L_GetPixelColor(&b, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(L_GetPixelColor(&b, 0, 1), RGB(0, 255, 0));
}

TEST(PictureReaders, SixteenBitPlanarTiffReadsItsOwnPixels)
{
    pavo_test::ScratchDir dir;
    const QByteArray tiff = Convert({"-size", "7x5", "gradient:red-blue", "-depth", "16", "-interlace", "plane",
                                     "-compress", "none"},
                                    dir.file("planar16.tif"));
    const QByteArray png = Convert({dir.file("planar16.tif"), "-depth", "8"}, dir.file("planar16.png"));
    ASSERT_FALSE(tiff.isEmpty());
    ASSERT_FALSE(png.isEmpty());
    const QImage image = Loaded(tiff), reference = Loaded(png);
    ASSERT_EQ(image.size(), QSize(7, 5));
    ASSERT_EQ(reference.size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const QRgb a = image.pixel(x, y), b = reference.pixel(x, y);
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) +
                          std::abs(qAlpha(a) - qAlpha(b)),
                      6)
                << x << "," << y << ": " << std::hex << a << " against " << b;
        }
}

TEST(PictureReaders, TgaRowsInTheirStatedOrderAndGreyWithAlpha)
{
    // 2 x 2 pixels: red, green on the top row; blue, white below.
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const QByteArray topRowBgra = Bytes({0, 0, 255, 255, 0, 255, 0, 255});
    const QByteArray bottomRowBgra = Bytes({255, 0, 0, 255, 255, 255, 255, 255});
    const QByteArray raw = Bytes({0x01}); // a raw packet of two pixels
    const struct {
        const char* name;
        QByteArray file;
        QRgb expected[2][2];
    } cases[] = {
        {"32-bit, bottom-up", Tga(2, 32, 8, 2, 2, bottomRowBgra + topRowBgra), {{red, green}, {blue, white}}},
        {"32-bit, top-down", Tga(2, 32, 8 | 0x20, 2, 2, topRowBgra + bottomRowBgra), {{red, green}, {blue, white}}},
        {"32-bit run-length, bottom-up",
         Tga(10, 32, 8, 2, 2, raw + bottomRowBgra + raw + topRowBgra),
         {{red, green}, {blue, white}}},
        {"32-bit run-length, right to left",
         Tga(10, 32, 8 | 0x20 | 0x10, 2, 2, raw + topRowBgra + raw + bottomRowBgra),
         {{green, red}, {white, blue}}},
        {"grey and alpha, run-length",
         Tga(11, 16, 8 | 0x20, 2, 2, Bytes({0x81, 200, 255, 0x81, 50, 0})),
         {{qRgb(200, 200, 200), qRgb(200, 200, 200)}, {0, 0}}},
        {"grey", Tga(3, 8, 0x20, 2, 2, Bytes({0, 255, 128, 64})),
         {{qRgb(0, 0, 0), white}, {qRgb(128, 128, 128), qRgb(64, 64, 64)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From memory, with no file name to tell the format.
        int result = 0;
        const QImage image = Loaded(c.file, &result);
        ASSERT_EQ(result, SUCCESS);
        ASSERT_EQ(image.size(), QSize(2, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const QRgb want = c.expected[y][x];
                const QRgb got = image.pixel(x, y);
                if (qAlpha(want) == 0)
                    EXPECT_EQ(qAlpha(got), 0) << x << "," << y;
                else
                    EXPECT_EQ(got, want) << x << "," << y;
            }
        FILEINFO info;
        ASSERT_EQ(SUCCESS, L_FileInfoMemory(c.file.constData(), c.file.size(), &info));
        EXPECT_EQ(info.Format, FILE_TGA);
    }
    // A cut file is refused, not drawn from memory.
    const QByteArray cut = Tga(2, 32, 8, 2, 2, topRowBgra);
    int result = 0;
    EXPECT_TRUE(Loaded(cut, &result).isNull());
    EXPECT_EQ(result, ERROR_FILE_FORMAT);
}

TEST(PictureReaders, ATiffWhoseTileIsBeyondTheLimitsIsRefusedBeforeDecoding)
{
    // A 262-byte file may ask libtiff for a tile of a terabyte.
    int result = 0;
    EXPECT_TRUE(Loaded(TiledTiff(1, 1u << 20), &result).isNull());
    EXPECT_EQ(result, ERROR_NO_MEMORY);
    // A tile of a reasonable size reads.
    const QImage image = Loaded(TiledTiff(16, 16), &result);
    EXPECT_EQ(result, SUCCESS);
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 128, 128));
}

// Run twice by the test list with different MALLOC_PERTURB_ values (the
// heap's fresh and freed bytes): each run writes a digest of every
// fixture's pixels to PAVO_PICTURE_DIGEST, and the two must match.
TEST(PictureReaders, EveryFixtureReadsTheSameWhateverTheHeapHeld)
{
    pavo_test::ScratchDir dir;
    QByteArray digests;
    for (const Fixture& f : AllFixtures(dir)) {
        SCOPED_TRACE(f.name.toStdString());
        ASSERT_FALSE(f.bytes.isEmpty());
        int result = 0;
        const QImage image = Loaded(f.bytes, &result);
        ASSERT_EQ(result, SUCCESS);
        const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
        digests += f.name.toUtf8() + ' ' + QCryptographicHash::hash(pixels, QCryptographicHash::Sha1).toHex() + '\n';
    }
    if (const char* out = std::getenv("PAVO_PICTURE_DIGEST")) {
        QFile file(QString::fromLocal8Bit(out));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(digests);
    }
}
