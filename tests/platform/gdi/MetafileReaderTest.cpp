// Metafile files and bytes: headers believed only when they hold, sizes
// refused before anything is allocated.
#include "platform/gdi/Metafile.h"

#include "tests/platform/gdi/MetafileTestUtil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using metafile_test::Emf;
using metafile_test::Wmf;

namespace {

// The file is closed when f goes out of scope on return, so the bytes are on disk before a caller
// opens the path. The directory object must outlive every use of that path, since its destructor
// removes the files.
QString WriteFile(const QTemporaryDir& dir, const char* name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// The smallest useful picture: make a red brush in slot 0, select it, draw a rectangle. Its
// records take 7, 4 and 7 words; with the 3-word end record and the 9-word header, Bytes() gives
// 30 words, or 60 bytes. The tests below rely on that stated size being exact.
Wmf Square()
{
    Wmf w;
    w.objects = 1;
    w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
    return w;
}

} // namespace

TEST(MetafileReaderTest, PlaceableAndPlainFilesAndTheirFaults)
{
    QTemporaryDir dir;
    std::vector<unsigned char> badType = Square().Bytes(3);
    std::vector<unsigned char> badVersion = Square().Bytes(1, 0x0200);
    // The header's size field starts at byte 6, low byte first. The two bytes set here turn 30
    // words into 0x7FFF, or 65534 bytes.
    std::vector<unsigned char> pastEnd = Square().Bytes();
    pastEnd[6] = 0xFF; // size in words far beyond the file
    pastEnd[7] = 0x7F;
    std::vector<unsigned char> noInch = Square().Placeable(0, 0, 100, 100, 0);
    // Some writers count the placeable header's 22 bytes in the stated size.
    std::vector<unsigned char> countsPlaceable = Square().Placeable(0, 0, 2000, 1000, 1440);
    // 22 + 60 = 82 bytes, so the header will state 41 words where only 30 follow the placeable
    // part.
    const uint32_t words = uint32_t(countsPlaceable.size() / 2);
    // 22 skips the placeable header and 6 reaches the size field, written low byte first.
    for (int i = 0; i < 4; ++i)
        countsPlaceable[22 + 6 + size_t(i)] = uint8_t(words >> (8 * i));
    // The sizes count only where ok is true. A placeable box gives its extent, so -100 to 1900 is
    // 2000 wide; a plain file has no box and is expected to report 1000 for all three.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool ok;
        int width, height, inch;
        UINT message;
    } cases[] = {
        {"placeable", Square().Placeable(-100, 50, 1900, 1050, 1440), true, 2000, 1000, 1440, 0},
        {"plain", Square().Bytes(), true, 1000, 1000, 1000, 0},
        {"short", std::vector<unsigned char>(10, 1), false, 0, 0, 0, METAFILE_BAD_PLACEABLE},
        {"type3", badType, false, 0, 0, 0, METAFILE_BAD_HEADER},
        {"version", badVersion, false, 0, 0, 0, METAFILE_BAD_HEADER},
        {"pastend", pastEnd, false, 0, 0, 0, METAFILE_NO_MEMORY},
        {"noinch", noInch, false, 0, 0, 0, METAFILE_BAD_PLACEABLE},
        {"countsplaceable", countsPlaceable, true, 2000, 1000, 1440, 0},
    };
    for (const Case& c : cases) {
        const QString path = WriteFile(dir, c.name, c.bytes);
        // These starting values match no expected result, so an output the reader leaves unwritten
        // fails its check.
        int w = -1, h = -1, inch = -1;
        POINT origin{7, 7};
        UINT message = 99;
        HMETAFILE hmf = ReadPlaceableMetafile(path.toUtf8().constData(), &w, &h, &inch, &origin, &message);
        EXPECT_EQ(hmf != nullptr, c.ok) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        if (hmf) {
            EXPECT_EQ(w, c.width) << c.name;
            EXPECT_EQ(h, c.height) << c.name;
            EXPECT_EQ(inch, c.inch) << c.name;
            // The origin is zero even for the box whose corner is at (-100, 50).
            EXPECT_EQ(origin.x, 0);
            EXPECT_EQ(origin.y, 0);
            // The handle holds the metafile without the placeable header,
            // its stated size what it holds.
            const std::vector<unsigned char> plain = Square().Bytes();
            // Two bytes more than needed, so the returned count must be the metafile's own 60 and
            // not the buffer's 62.
            std::vector<unsigned char> held(plain.size() + 2, 0);
            EXPECT_EQ(GetMetaFileBitsEx(hmf, UINT(held.size()), held.data()), UINT(plain.size())) << c.name;
            held.resize(plain.size());
            EXPECT_EQ(held, plain) << c.name;
        }
        DeleteMetaFile(hmf);
    }
    UINT message = 99;
    // The other outputs are passed as null here, so the reader has to accept callers that want
    // only the message.
    EXPECT_EQ(ReadPlaceableMetafile(dir.filePath("missing").toUtf8().constData(), nullptr, nullptr, nullptr,
                                    nullptr, &message),
              nullptr);
    EXPECT_EQ(message, 0u); // nothing to show: the caller says the file is not there
}

TEST(MetafileReaderTest, BitsRoundTripAndHeadersThatDoNotHold)
{
    const std::vector<unsigned char> wmf = Square().Bytes();
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(wmf.size()), wmf.data());
    ASSERT_NE(hmf, nullptr);
    EXPECT_EQ(hmf->header.mtNoObjects, 1);
    HMETAFILE copy = CopyMetaFile(hmf);
    // A call with no buffer returns the size needed; the second call fills it.
    std::vector<unsigned char> back(GetMetaFileBitsEx(copy, 0, nullptr));
    GetMetaFileBitsEx(copy, UINT(back.size()), back.data());
    EXPECT_EQ(back, wmf);
    DeleteMetaFile(hmf);
    DeleteMetaFile(copy);
    // The header still states 60 bytes while 58 are offered.
    EXPECT_EQ(SetMetaFileBitsEx(UINT(wmf.size() - 2), wmf.data()), nullptr); // stated size past the bytes

    Emf e;
    e.Rec(43, {0, 0, 10, 10}); // rectangle
    const std::vector<unsigned char> emf = e.Bytes(0, 0, 10000, 5000);
    HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(emf.size()), emf.data());
    ASSERT_NE(hemf, nullptr);
    ENHMETAHEADER header;
    // The return value is the number of bytes copied, here the whole header structure.
    EXPECT_EQ(GetEnhMetaFileHeader(hemf, sizeof header, &header), sizeof header);
    EXPECT_EQ(header.rclFrame.right, 10000);
    EXPECT_EQ(header.rclFrame.bottom, 5000);
    // 88 bytes of header, 24 of rectangle and 20 of end record make 132.
    EXPECT_EQ(header.nBytes, emf.size());
    HENHMETAFILE ecopy = CopyEnhMetaFile(hemf);
    std::vector<unsigned char> eback(GetEnhMetaFileBits(ecopy, 0, nullptr));
    GetEnhMetaFileBits(ecopy, UINT(eback.size()), eback.data());
    EXPECT_EQ(eback, emf);
    DeleteEnhMetaFile(hemf);
    DeleteEnhMetaFile(ecopy);

    // Each copy breaks one thing: the signature at byte 40, the total size at byte 48 (132 becomes
    // 255, past the end), or the length, cut to 60 when the header alone takes 88.
    std::vector<unsigned char> badSignature = emf, pastEnd = emf, tiny = emf;
    badSignature[40] = 'X';
    pastEnd[48] = 0xFF; // nBytes
    tiny.resize(60);
    for (const auto* bytes : {&badSignature, &pastEnd, &tiny})
        EXPECT_EQ(SetEnhMetaFileBits(UINT(bytes->size()), bytes->data()), nullptr);

    QTemporaryDir dir;
    HENHMETAFILE fromFile = OpenEnhancedMetafile(WriteFile(dir, "a.emf", emf).toUtf8().constData());
    ASSERT_NE(fromFile, nullptr);
    // The handle keeps the file's bytes unchanged, header included.
    EXPECT_EQ(fromFile->bytes, emf);
    DeleteEnhMetaFile(fromFile);
    // A file goes through the same refusal as bytes in memory; the result is null, so there is
    // nothing to delete.
    EXPECT_EQ(OpenEnhancedMetafile(WriteFile(dir, "b.emf", badSignature).toUtf8().constData()), nullptr);
}
