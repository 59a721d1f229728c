// The metafile context: well-formed records, and a file that another
// program's reader draws with the shapes where our raster context puts them.
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CFont.h"

#include "tests/common/TestOutput.h"
#include "tests/platform/gdi/GdiTestUtil.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Draws the shared scene and returns the metafile's bytes, for the record walk and the reader test
// alike. The window of 200 x 100 gives one unit per scene coordinate. GetMetaFileBitsEx is called
// twice, first without a buffer for the size and then to fill one of that size. The handle is the
// caller's after Close, so it is deleted here once the bytes are copied out. The checks are EXPECT
// because ASSERT cannot be used in a function that returns a value.
std::vector<unsigned char> Record()
{
    CMetaFileDC dc;
    EXPECT_TRUE(dc.Create());
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(200, 100);
    dc.SetWindowOrg(0, 0);
    gdi_test::DrawScene(dc);
    HMETAFILE hmf = dc.Close();
    std::vector<unsigned char> bits(GetMetaFileBitsEx(hmf, 0, nullptr));
    EXPECT_EQ(GetMetaFileBitsEx(hmf, UINT(bits.size()), bits.data()), bits.size());
    EXPECT_TRUE(DeleteMetaFile(hmf));
    return bits;
}

// Low byte first and unsigned: 0x2C, 0x01 reads as 0x012C, and a stored -1 would read as 65535.
// The caller must make sure that at + 1 is inside the vector.
int Word(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
// Low word first; the high word is widened to long before the shift. Words 0x0000 and 0x00FF give
// 0xFF0000.
long Dword(const std::vector<unsigned char>& b, size_t at) { return Word(b, at) | (long(Word(b, at + 2)) << 16); }

} // namespace

TEST(CMetaFileDCTest, RecordsAreWellFormed)
{
    const std::vector<unsigned char> bits = Record();
    // The header of 18 bytes plus an end record of 6 is the least there can be. This is an
    // assertion because the reads below index without a check.
    ASSERT_GE(bits.size(), 24u);
    EXPECT_EQ(Word(bits, 0), 1);        // memory metafile
    EXPECT_EQ(Word(bits, 2), 9);        // header words
    EXPECT_EQ(Word(bits, 4), 0x0300);
    // The header gives the file's size in 16-bit words, hence the doubling to compare it with
    // bytes.
    EXPECT_EQ(Dword(bits, 6) * 2, long(bits.size()));
    // Walk the records: their sizes add up, the largest is in the header,
    // the last one is the end record, objects stay within the table.
    std::map<int, int> functions;
    long largest = 0;
    // Records start right after the header's 9 words, which are 18 bytes.
    size_t at = 18;
    int last = -1;
    while (at < bits.size()) {
        const long size = Dword(bits, at);
        // A record is at least 3 words, two for its size and one for its function. Stopping here
        // also keeps a size of 0 from making the loop run forever.
        ASSERT_GE(size, 3);
        last = Word(bits, at + 4);
        ++functions[last];
        // Both kinds of record carry an object index as their first parameter. Indices count from
        // 0, so each must be less than the object count in the header.
        if (last == 0x012D || last == 0x01F0) {
            EXPECT_LT(Word(bits, at + 6), Word(bits, 10));
        }
        largest = std::max(largest, size);
        at += size_t(size) * 2;
    }
    // Equality matters: a last record whose size runs past the data leaves the position beyond the
    // end.
    EXPECT_EQ(at, bits.size());
    EXPECT_EQ(last, 0);
    EXPECT_EQ(largest, Dword(bits, 12));
    // Looking up a function that was not recorded gives 0, so a missing record fails its count
    // here.
    EXPECT_EQ(functions[0x0103], 1); // map mode
    EXPECT_EQ(functions[0x020C], 1); // window extent
    // The scene has a rectangle, an ellipse and a triangle. The three counts are added so that it
    // does not matter which of these records each shape becomes.
    EXPECT_GE(functions[0x0324] + functions[0x041B] + functions[0x0418], 3); // shapes
    EXPECT_GE(functions[0x0325], 1);  // the dotted line
    EXPECT_GE(functions[0x02FA], 2);  // pens
    EXPECT_GE(functions[0x02FC], 2);  // brushes
}

// Text drawn on the metafile context stays text: one EXTTEXTOUT with the bytes, the advances and the alignment, in
// the font the context had selected, and no glyph outlines; played back, it draws where it was written.
TEST(CMetaFileDCTest, TextIsRecordedAsTextInItsFont)
{
    CMetaFileDC dc;
    ASSERT_TRUE(dc.Create());
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    // Five bytes, three of them above 0x7F, so that a conversion on the way into the record would
    // show. Each hex escape ends at the next character because neither "t" nor a space is a hex
    // digit.
    const char text[] = "\xC9t\xE9 \x9C";
    const int dx[] = {14, 7, 12, 6, 18};
    dc.ExtTextOut(10, 40, 0, nullptr, text, 5, dx);
    dc.SelectObject(old);
    HMETAFILE hmf = dc.Close();
    std::vector<unsigned char> bits(GetMetaFileBitsEx(hmf, 0, nullptr));
    GetMetaFileBitsEx(hmf, UINT(bits.size()), bits.data());

    std::map<int, int> functions;
    std::string face;
    int weight = 0, align = -1;
    long colour = -1;
    // The condition leaves room for a record's size and function, 6 bytes, before they are read.
    // Colour, alignment, weight and face keep the value of the last matching record, and the
    // starting -1 means that none was seen.
    for (size_t at = 18; at + 6 <= bits.size();) {
        const long size = Dword(bits, at);
        const int function = Word(bits, at + 4);
        ++functions[function];
        if (function == 0x02FB) {
            // Parameters begin 6 bytes into the record. In the font record the weight is at byte 8
            // of them and the zero-terminated face name at byte 18.
            weight = Word(bits, at + 6 + 8);
            face = reinterpret_cast<const char*>(bits.data() + at + 6 + 18);
        } else if (function == 0x0209) {
            colour = Dword(bits, at + 6);
        } else if (function == 0x012E) {
            align = Word(bits, at + 6);
        } else if (function == 0x0A32) {
            EXPECT_EQ(Word(bits, at + 6), 40); // y, then x
            EXPECT_EQ(Word(bits, at + 8), 10);
            // An assertion, since the offsets below hold only for 5 characters.
            ASSERT_EQ(Word(bits, at + 10), 5);
            EXPECT_EQ(Word(bits, at + 12), 0); // no rectangle
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(bits.data() + at + 14), 5), std::string(text, 5));
            // The 5 text bytes are padded to 6 to keep the words aligned, so the advances start at
            // 14 + 6. The one for i = 2 is at byte 24 of the record.
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(Word(bits, at + 14 + 6 + 2 * size_t(i)), dx[i]) << i;
        }
        at += size_t(size) * 2;
    }
    EXPECT_EQ(functions[0x0A32], 1);
    EXPECT_EQ(functions[0x0324] + functions[0x0538] + functions[0x0325], 0) << "no glyph outlines";
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(weight, 700);
    // A COLORREF keeps blue in its third byte, so RGB(0, 0, 255) is 0xFF0000.
    EXPECT_EQ(colour, 0xFF0000L);
    EXPECT_EQ(align, TA_LEFT | TA_BASELINE);

    gdi_test::Canvas canvas(100, 60);
    RECT rect{0, 0, 100, 60};
    EXPECT_TRUE(PlayMetaFile(canvas.dc, hmf, &rect, SIZE{100, 60}));
    DeleteMetaFile(hmf);
    int ink = 0, above = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (canvas.At(x, y) != RGB(255, 255, 255)) {
                ++ink;
                // Counts ink below the baseline at y = 40 or left of the start at x = 10, with one
                // pixel of slack each way. Less than a tenth of all ink may lie there, which
                // leaves room for parts of letters that overhang.
                above += y > 41 || x < 9 ? 1 : 0;
            }
    EXPECT_GT(ink, 50) << "the text plays back";
    EXPECT_LT(above, ink / 10) << "on its baseline, from its point";
}

TEST(CMetaFileDCTest, ReaderDrawsTheShapesWhereTheRasterContextDoes)
{
    const QString reader = QStandardPaths::findExecutable("wmf2gd");
    if (reader.isEmpty())
        GTEST_SKIP() << "wmf2gd (libwmf-bin) is not installed";
    const std::vector<unsigned char> bits = Record();
    // A placeable header: 200 x 100 units at 96 units per inch.
    std::vector<unsigned char> file = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 200, 0, 100, 0,
                                       96, 0, 0, 0, 0, 0};
    // The header ends with the XOR of its ten preceding words, stored low byte first. For these
    // bytes it comes to 0x57DD, so 0xDD is appended and then 0x57.
    int checksum = 0;
    for (size_t i = 0; i < file.size(); i += 2)
        checksum ^= file[i] | (file[i + 1] << 8);
    file.push_back(uint8_t(checksum & 0xFF));
    file.push_back(uint8_t(checksum >> 8));
    file.insert(file.end(), bits.begin(), bits.end());
    QTemporaryDir dir;
    const QString wmf = dir.filePath("scene.wmf");
    const QString png = pavo_test::OutputFile("metafile-scene.png");
    QFile out(wmf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size()));
    out.close();
    // Waits for the reader to finish, which needs the file closed above so that its bytes are on
    // disk. A failed run shows as a null image below.
    QProcess::execute(reader, {"--maxwidth=400", "--maxheight=200", "--maxsize", "-o", png, wmf});
    QImage rendered(png);
    ASSERT_FALSE(rendered.isNull());
    // The reader chooses the final size within the limits given, so the scale is taken from the
    // picture. At 400 pixels wide sx is 2, and scene x = 50 is looked up through its pixel centre
    // at int(50.5 * 2) = 101.
    const double sx = rendered.width() / 200.0, sy = rendered.height() / 100.0;

    gdi_test::Canvas canvas(200, 100);
    gdi_test::DrawScene(canvas.dc);
    canvas.Image().save(pavo_test::OutputFile("metafile-scene-raster.png"));
    struct Probe {
        int x, y;
    };
    // The first three points lie well inside the rectangle, the ellipse and the triangle, the
    // other three on bare background. Keeping away from edges makes the result independent of how
    // each side smooths them.
    for (const Probe& p : {Probe{50, 35}, Probe{145, 50}, Probe{50, 78}, Probe{95, 40},
                           Probe{15, 90}, Probe{100, 95}}) {
        const QRgb want = canvas.Image().pixel(p.x, p.y);
        const QRgb got = rendered.pixel(int((p.x + 0.5) * sx), int((p.y + 0.5) * sy));
        EXPECT_EQ(qRed(got) > 128, qRed(want) > 128) << p.x << "," << p.y;
        // Channels are compared as on or off, since the two renderers need not agree exactly. The
        // limit for green is 80, half of the scene's 160.
        EXPECT_EQ(qGreen(got) > 80, qGreen(want) > 80) << p.x << "," << p.y;
        EXPECT_EQ(qBlue(got) > 128, qBlue(want) > 128) << p.x << "," << p.y;
    }
}
