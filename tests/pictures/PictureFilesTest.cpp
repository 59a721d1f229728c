/*
 * Checks how CDIB and the free functions around it bring pictures in and out: export by file
 * extension, relative link paths, packed DIBs, the legacy picture record, GDI bitmaps and the list
 * of scanners. Saved pictures are read back by GraphicsMagick instead of the kit itself, so an
 * error shared by the kit's own writer and reader cannot hide. Packed DIBs are assembled byte by
 * byte with Rec, and the expected pixels follow from those bytes. Message boxes are captured by a
 * CMessageBoxScript that stands in scope while the calls run. Bitmaps made through the L_
 * functions are released by hand.
 */
#include "pictures/CDIB.h"

#include "document/CTavixDoc.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadFile.h"
#include "platform/imaging/LeadScan.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/imaging/SaneTestBackend.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// The picture is created at 24 bits whatever depth is asked for, so that exact colours can be put
// into it first. The diagonals repeat red, blue, white: x + y = 0 gives red, 1 blue, 2 white, 3
// red again. The caller releases the result with L_FreeBitmap.
struct_LEAD_Bitmap Sample(int w, int h, int bits)
{
    struct_LEAD_Bitmap b;
    EXPECT_EQ(L_CreateBitmap(&b, w, h, 24), SUCCESS);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            L_PutPixelColor(&b, y, x, (x + y) % 3 == 0 ? RGB(255, 0, 0) : (x + y) % 3 == 1 ? RGB(0, 0, 255) : RGB(255, 255, 255));
    // The reduction works in place, with the same bitmap as source and target.
    if (bits != 24) {
        EXPECT_EQ(L_ColorResBitmap(&b, &b, bits, CRF_OPTIMIZEDPALETTE), SUCCESS);
    }
    return b;
}

// The picture as GraphicsMagick reads it back, for the formats the kit
// only writes.
QImage ReadWithGm(const QString& path)
{
    // "[0]" takes the first frame of a file that may hold several, and "png:-" sends the result to
    // standard output. A gm that cannot be started, runs over 20 seconds or reports an error gives
    // a null image, which callers must test before reading pixels.
    QProcess gm;
    gm.start(QStringLiteral("gm"), {QStringLiteral("convert"), path + QStringLiteral("[0]"), QStringLiteral("png:-")});
    if (!gm.waitForFinished(20000) || gm.exitCode() != 0)
        return {};
    return QImage::fromData(gm.readAllStandardOutput(), "png");
}

// A packed DIB written by hand: 40-byte header, colour table, rows.
Bytes Dib(int w, int h, int bits, const std::vector<DWORD>& colours, const Bytes& rows, DWORD sizeImage = 0)
{
    // The fields add up to the 40 bytes of a BITMAPINFOHEADER, and a positive height means that
    // the bottom row comes first. Colours are given as 0x00RRGGBB, which little-endian storage
    // turns into the blue, green, red, zero order of a colour table. The rows are appended as they
    // are, so the caller pads them to multiples of 4 bytes.
    Rec r;
    r.dw(40).l(w).l(h).w(1).w(WORD(bits)).dw(0).dw(sizeImage).l(2835).l(2835).dw(DWORD(colours.size())).dw(0);
    for (DWORD c : colours)
        r.dw(c);
    return r.append(rows).bytes;
}

// QByteArray copies the bytes here, so the argument may be a temporary.
QByteArray Block(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }

// A memory file that records the size of every read.
class RecordingFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    UINT Read(void* buf, UINT n) override
    {
        // The size asked for is noted before the read, so a request that runs past the end is
        // recorded in full and not by what it delivered.
        reads.push_back(n);
        return CMemFile::Read(buf, n);
    }
    std::vector<UINT> reads;
};

} // namespace

// Extensions are matched without regard to case but must be spelled as listed: "tif" gives 3 while
// "tiff" gives -1. SaveImageFile builds on this, returning 1 for a written file and 0 for a
// refusal.
TEST(PictureFiles, ExportFormatsAndSaving)
{
    const struct {
        const char* ext;
        int format;
    } formats[] = {{"jpeg", 10}, {"JPG", 10}, {"Png", 75}, {"DCX", 1}, {"pcx", 1}, {"tiff", -1}, {"", -1},
                   {"PCT", 56}, {"wpg", 54}, {"tif", 3}};
    for (const auto& f : formats)
        EXPECT_EQ(GetExportFormat(f.ext), f.format) << f.ext;

    pavo_test::ScratchDir dir;
    struct_LEAD_Bitmap picture = Sample(7, 5, 24);
    {
        CMessageBoxScript boxes;
        EXPECT_EQ(CDIB::SaveImageFile(CString::FromUtf8(dir.fileUtf8("photo.tiff")), &picture, 0), 0);
        EXPECT_EQ(CDIB::SaveImageFile(CString::FromUtf8(dir.fileUtf8("photo")), &picture, 0), 0);
        // One message for each of the two refused names. The count is asserted as fatal because
        // the next line indexes the list.
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QStringLiteral("Export : Extension de fichier non reconnue !"));
        EXPECT_FALSE(QFile::exists(dir.file("photo.tiff")));
    }
    // Every writable format keeps the size and (lossless ones) the pixels.
    const QImage expected = L_BitmapToImage(&picture);
    // The sample has three colours, so even a palette format such as gif can hold it without loss.
    for (const char* ext : {"bmp", "png", "tif", "gif", "pcx", "tga", "dcx", "ras", "pct", "jpg"}) {
        const QString path = dir.file(QStringLiteral("out.") + QLatin1String(ext));
        ASSERT_EQ(CDIB::SaveImageFile(CString::FromQString(path), &picture, 2), 1) << ext;
        QImage back = ReadWithGm(path);
        ASSERT_FALSE(back.isNull()) << ext;
        EXPECT_EQ(back.size(), expected.size()) << ext;
        // JPEG is lossy, so its check ends with the size.
        if (QLatin1String(ext) == QLatin1String("jpg"))
            continue;
        // The pixels are compared without their top byte, because the alpha a format brings back
        // is of no interest here.
        back = back.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF) << ext << x << y;
    }
    // Photo CD holds its own fixed 3:2 sizes and YCC colours: the library
    // centres a smaller picture on a grey field; its colour comes back close.
    struct_LEAD_Bitmap plain;
    // 192 x 128 is itself 3:2 (192 x 2 = 128 x 3 = 384), and a single flat colour makes the centre
    // pixel easy to predict.
    ASSERT_EQ(L_CreateBitmap(&plain, 192, 128, 24), SUCCESS);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x)
            L_PutPixelColor(&plain, y, x, RGB(200, 40, 40));
    const QString pcd = dir.file(QStringLiteral("out.pcd"));
    ASSERT_EQ(CDIB::SaveImageFile(CString::FromQString(pcd), &plain, 2), 1);
    L_FreeBitmap(&plain);
    const QImage photoCd = ReadWithGm(pcd).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(photoCd.isNull());
    EXPECT_EQ(photoCd.width() * 2, photoCd.height() * 3);
    const QRgb inside = photoCd.pixel(photoCd.width() / 2, photoCd.height() / 2);
    // The three channel differences are added up and may reach 40 in all. A pixel of (190, 50, 45)
    // would give 10 + 10 + 5 = 25 and pass.
    EXPECT_LE(std::abs(qRed(inside) - 200) + std::abs(qGreen(inside) - 40) + std::abs(qBlue(inside) - 40), 40)
        << std::hex << inside;
    // Two pixels in from the corner lies the field around the picture. Equal red and blue tell it
    // from the picture's colour, where they are 200 and 40.
    const QRgb field = photoCd.pixel(2, 2);
    EXPECT_EQ(qRed(field), qBlue(field)) << std::hex << field;
    // No writer here: the save fails without a message.
    CMessageBoxScript boxes;
    // An extension can be known and still have no writer: GetExportFormat gives 54 for "wpg", yet
    // the save returns 0. Unlike "tiff" above, this must not raise the message about an unknown
    // extension.
    for (const char* ext : {"cmp", "fpx", "wpg", "psd"})
        EXPECT_EQ(CDIB::SaveImageFile(CString::FromQString(dir.file(QStringLiteral("x.") + QLatin1String(ext))), &picture, 0), 0)
            << ext;
    EXPECT_EQ(boxes.Count(), 0);
    L_FreeBitmap(&picture);
}

TEST(PictureFiles, RelativeLinkPaths)
{
    EXPECT_EQ(MakeRelativePath("C:\\a\\b\\pic.png", "C:\\a\\c\\"), CString("..\\b\\pic.png"));
    EXPECT_EQ(MakeRelativePath("C:\\a\\b\\pic.png", "C:\\a\\"), CString("b\\pic.png"));
    EXPECT_EQ(MakeRelativePath("C:\\a\\b\\pic.png", ""), CString("C:\\a\\b\\pic.png"));
    EXPECT_EQ(MakeRelativePath("/home/u/a/b/pic.png", "/home/u/a/c/"), CString("..\\b\\pic.png"));
    // For paths with forward slashes the folders A and a are different, so the result steps out of
    // a and into A. The stored form uses backslashes for both kinds of path.
    EXPECT_EQ(MakeRelativePath("/home/u/A/pic.png", "/home/u/a/"), CString("..\\A\\pic.png"));
    EXPECT_EQ(ResolveRelativePath("..\\b\\pic.png", "C:\\a\\c"), CString("C:\\a\\b\\pic.png"));
    // The separators of the result follow the base folder, so a stored link with backslashes
    // becomes a usable path under /home. The base may come without a closing separator.
    EXPECT_EQ(ResolveRelativePath("..\\b\\pic.png", "/home/u/a/c"), CString("/home/u/a/b/pic.png"));
    EXPECT_EQ(ResolveRelativePath("b\\pic.png", "/home/u/a"), CString("/home/u/a/b/pic.png"));

    pavo_test::ScratchDir dir;
    const QString fifo = dir.file(QStringLiteral("pipe.png"));
    // Opening a pipe for reading waits until somebody writes to it. The file type must therefore
    // be tested before the open, or this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(IsLoadablePictureFile(CString::FromQString(fifo)));
    EXPECT_FALSE(IsLoadablePictureFile("/dev/zero"));
    EXPECT_FALSE(IsLoadablePictureFile(CString::FromQString(dir.path())));
    const QString real = dir.file(QStringLiteral("pic.png"));
    struct_LEAD_Bitmap picture = Sample(3, 3, 24);
    ASSERT_EQ(L_SaveBitmap(real, &picture, FILE_PNG), SUCCESS);
    EXPECT_TRUE(IsLoadablePictureFile(CString::FromQString(real)));
    // The loader refuses what is not a regular file.
    CDIB dib;
    EXPECT_NE(dib.LoadImageFile(CString::FromQString(fifo)), SUCCESS);
    EXPECT_EQ(dib.LoadImageFile(CString::FromQString(real)), SUCCESS);
    // A successful load also builds the display picture, not just the original.
    EXPECT_EQ(dib.m_bmpDisplay.Width, 3);
    EXPECT_EQ(dib.m_nFileFormat, FILE_PNG);
    L_FreeBitmap(&picture);

    char buffer[256];
    const std::string fits(255, 'a'), tooLong(256, 'a');
    // The buffer holds 255 characters and the closing zero, so 255 is the longest text that fits.
    // One more returns null, and the 'z' put there beforehand shows that a refusal writes nothing
    // at all.
    EXPECT_EQ(CopyString256(buffer, fits.c_str()), buffer);
    EXPECT_EQ(std::strlen(buffer), 255u);
    buffer[0] = 'z';
    EXPECT_EQ(CopyString256(buffer, tooLong.c_str()), nullptr);
    EXPECT_EQ(buffer[0], 'z');
}

TEST(PictureFiles, PackedBitmaps)
{
    // 24 bits bottom-up: the first stored row is the bottom one.
    {
        // Pixels are stored blue, green, red, so 0, 0, 255 is red. Two pixels take 6 bytes, and
        // two zero bytes pad the row to 8.
        const Bytes rows = Rec().b(0).b(0).b(255).b(0).b(0).b(0).b(0).b(0) // bottom: red, black
                               .b(255).b(0).b(0).b(0).b(255).b(0).b(0).b(0).bytes; // top: blue, green
        CDIB dib;
        ASSERT_EQ(dib.LoadFromGlobal(Block(Dib(2, 2, 24, {}, rows))), SUCCESS);
        EXPECT_EQ(dib.m_bmpOriginal.ViewPerspective, TOP_LEFT);
        // L_GetPixelColor takes the row before the column. Row 0 is the top one, although its
        // bytes come last in the block.
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 0), RGB(0, 0, 255));
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 1, 0), RGB(255, 0, 0));
        EXPECT_EQ(dib.m_bmpOriginal.image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu); // stored top row first
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpDisplay, 0, 1), RGB(0, 255, 0));
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpResult, 1, 1), RGB(0, 0, 0));
    }
    // 8 bits with a palette, and 1 bit.
    {
        // Three palette indexes, 1, 0 and 2, and one byte of padding. Index 1 picks 0x00FF8000,
        // which must come out as red 255, green 128, blue 0.
        const Bytes rows = Rec().b(1).b(0).b(2).b(0).bytes;
        CDIB dib;
        ASSERT_EQ(dib.LoadFromGlobal(Block(Dib(3, 1, 8, {0x000000, 0x00FF8000, 0x000080FF}, rows))), SUCCESS);
        EXPECT_EQ(dib.m_bmpOriginal.BitsPerPixel, 8);
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 0), RGB(255, 128, 0));
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 2), RGB(0, 128, 255));
        // The count is the 3 entries in the table, not the 256 that 8 bits could address.
        EXPECT_EQ(dib.GetColorCount(), 3);
    }
    {
        // 0xA0 is 1010 0000 in binary and the highest bit is the leftmost pixel: 1, 0, 1 gives
        // white, black, white.
        const Bytes rows = Rec().b(0xA0).b(0).b(0).b(0).bytes;
        CDIB dib;
        ASSERT_EQ(dib.LoadFromGlobal(Block(Dib(3, 1, 1, {0x000000, 0xFFFFFF}, rows))), SUCCESS);
        EXPECT_EQ(dib.m_bmpOriginal.BitsPerPixel, 1);
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 0), RGB(255, 255, 255));
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 1), RGB(0, 0, 0));
        EXPECT_EQ(L_GetPixelColor(&dib.m_bmpOriginal, 0, 2), RGB(255, 255, 255));
    }
    // A header that claims more rows than the block holds.
    const Bytes lying = Dib(100, 100, 24, {}, Bytes(16, 0));
    {
        // 100 pixels of 24 bits make rows of 300 bytes, 30000 in all, while the block carries 16.
        // Reading by the header alone would run far past its end.
        CMessageBoxScript boxes;
        CDIB dib;
        EXPECT_NE(dib.LoadFromGlobal(Block(lying), TRUE), SUCCESS);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text.ToQString(), QStringLiteral("Erreur inconnue."));
        // A refused block must leave no half-built original behind.
        EXPECT_FALSE(dib.m_bmpOriginal.Flags.Allocated);
    }
    {
        CDIB dib;
        // The length in front of the record is true and the DIB header inside it lies, so the
        // failure comes from decoding the picture and not from a short archive. It has to surface
        // as a CArchiveException.
        const Bytes record = Rec().dw(DWORD(lying.size())).append(lying).bytes;
        try {
            pavo_test::Load(record, [&](CArchive& ar) { dib.ReadOldImage(ar); });
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    }
}

// The legacy picture record: read in pieces of 32768 bytes.
TEST(PictureFiles, LegacyPictureRecord)
{
    // A 24-bit DIB of exactly 70000 bytes: 40 header + 69960 of rows.
    const int w = 777; // 2331 bytes a row, padded to 2332
    // 30 rows of 2332 bytes make the 69960 bytes that the header expects.
    const Bytes rows(2332 * 30, 0x40);
    Bytes dib = Dib(w, 30, 24, {}, rows);
    ASSERT_EQ(dib.size(), 40u + 69960u);
    // 60 bytes before the record, so that the archive's first buffer of 64
    // ends with the count and the pieces reach the file as they are.
    Bytes record = Rec().append(Bytes(60, 0)).dw(DWORD(dib.size())).append(dib).bytes;
    RecordingFile file(record.data(), UINT(record.size()));
    CArchive ar(&file, CArchive::load, 64);
    BYTE before[60];
    ASSERT_EQ(ar.Read(before, 60), 60u);
    CDIB dib2;
    dib2.ReadOldImage(ar);
    // The 64 bytes are the archive filling its buffer. The picture then comes as 32768 + 32768 +
    // 4464 = 70000, the last piece being what remains.
    EXPECT_EQ(file.reads, (std::vector<UINT>{64, 32768, 32768, 4464}));
    EXPECT_EQ(dib2.m_strFileName, CString("Old Image"));
    EXPECT_EQ(dib2.m_nMemSize, 70000);
    EXPECT_EQ(dib2.m_nDiskSize, 70000);
    EXPECT_EQ(dib2.m_bmpDisplay.Width, w);
    EXPECT_EQ(L_GetPixelColor(&dib2.m_bmpOriginal, 3, 3), RGB(0x40, 0x40, 0x40));
}

TEST(PictureFiles, PaletteAndClipboardBitmaps)
{
    const std::vector<COLORREF>& table = CDIB::GetSysPaletteColors();
    ASSERT_EQ(table.size(), 256u);
    EXPECT_EQ(table[0], RGB(0, 0, 0));
    EXPECT_EQ(table[215], RGB(255, 255, 255));
    ASSERT_NE(CDIB::GetSysPalette(), nullptr);
    EXPECT_EQ(CDIB::GetSysPalette()->GetEntryCount(), 256u);
    CDIB empty;
    // A picture with nothing loaded must still get through this call.
    EXPECT_EQ(empty.PreparePalette(), 1);

    CBitmap bitmap;
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    ASSERT_TRUE(bitmap.CreateFromImage(image));
    // The bitmap goes from its GDI handle to a packed DIB and back into a CDIB. The 32-bit image
    // returns as 24 bits with its colour intact, read at row 3, column 4, the last pixel of the 5
    // x 4 image.
    const QByteArray dib = BitmapToDib(bitmap.m_hObject, nullptr);
    ASSERT_FALSE(dib.isEmpty());
    EXPECT_TRUE(IsInfoHeaderDib(dib));
    CDIB back;
    ASSERT_EQ(back.LoadFromGlobal(dib), SUCCESS);
    EXPECT_EQ(back.m_bmpOriginal.BitsPerPixel, 24);
    EXPECT_EQ(L_GetPixelColor(&back.m_bmpOriginal, 3, 4), RGB(10, 20, 30));

    CMessageBoxScript boxes;
    // A null handle yields an empty block and exactly one message.
    EXPECT_TRUE(BitmapToDib(nullptr, nullptr).isEmpty());
    EXPECT_EQ(boxes.Count(), 1);
}

// SANE's test backend, enabled by a configuration folder of our own.
TEST(PictureFiles, ScannerChooserListsSaneDevices)
{
    // The configuration must be in place before the sources are listed, since that is what makes
    // SANE offer its test devices.
    scan_test::UseTestBackend();
    const std::vector<ScanSource> sources = L_GetScanSources();
    bool found = false;
    // SANE device names begin with their backend's name and a colon. Searching for the prefix lets
    // real scanners on the machine appear in the list too.
    for (const ScanSource& s : sources)
        found = found || s.name.startsWith(QStringLiteral("test:"));
    EXPECT_TRUE(found);
}
