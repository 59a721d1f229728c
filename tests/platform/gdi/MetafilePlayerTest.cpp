// Metafile playback into bitmaps: what the writer records plays back as it
// was drawn, hand-written records draw where they say, enumeration visits
// each record once, damaged records stop playback without harm.
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/Metafile.h"

#include "tests/common/TestOutput.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/platform/gdi/MetafileTestUtil.h"

#include <gtest/gtest.h>

#include <functional>

using gdi_test::Canvas;
using metafile_test::Emf;
using metafile_test::Wmf;

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);

// Pixels of a (outside `ignore`) that have no pixel of the same colour
// within one pixel in b.
int FarPixels(const QImage& a, const QImage& b, const QRect& ignore)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool near = ignore.contains(x, y);
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = b.rect().contains(u, v) && b.pixel(u, v) == a.pixel(x, y);
                }
            n += !near;
        }
    return n;
}

void PlayWmf(Canvas& canvas, const std::vector<unsigned char>& bytes, RECT rect, SIZE window)
{
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(hmf, nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc, hmf, &rect, window));
    DeleteMetaFile(hmf);
}

void PlayEmf(Canvas& canvas, const std::vector<unsigned char>& bytes, RECT rect)
{
    HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(hemf, nullptr);
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc, hemf, &rect));
    DeleteEnhMetaFile(hemf);
}

std::vector<unsigned char> Dib2x2()
{
    // Bottom-up rows of BGR: blue, yellow below; red, green above.
    std::vector<unsigned char> dib;
    for (uint32_t v : {40u, 2u, 2u})
        metafile_test::Put32(dib, v);
    metafile_test::Put16(dib, 1);
    metafile_test::Put16(dib, 24);
    for (int i = 0; i < 6; ++i)
        metafile_test::Put32(dib, 0);
    for (unsigned char b : {255, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})
        dib.push_back(b);
    return dib;
}

// The same 2 x 2 picture in 32 bits whose fourth byte is no alpha (0 or
// noise): plain, or with red, green and blue bit fields and no alpha mask.
std::vector<unsigned char> Dib2x2Of32(bool bitFields)
{
    std::vector<unsigned char> dib;
    for (uint32_t v : {40u, 2u, 2u})
        metafile_test::Put32(dib, v);
    metafile_test::Put16(dib, 1);
    metafile_test::Put16(dib, 32);
    metafile_test::Put32(dib, bitFields ? 3 : 0);
    for (int i = 0; i < 5; ++i)
        metafile_test::Put32(dib, 0);
    if (bitFields)
        for (uint32_t mask : {0xFF0000u, 0xFF00u, 0xFFu})
            metafile_test::Put32(dib, mask);
    for (unsigned char b : {255, 0, 0, 0, 0, 255, 255, 0x40, 0, 0, 255, 0, 0, 255, 0, 0x80})
        dib.push_back(b);
    return dib;
}

std::string Bytes(const std::vector<unsigned char>& v) { return std::string(v.begin(), v.end()); }

std::vector<unsigned char> FaceBytes(const char* face)
{
    std::vector<unsigned char> f(32, 0);
    std::memcpy(f.data(), face, std::strlen(face));
    return f;
}

} // namespace

TEST(MetafilePlayerTest, WriterScenePlaysBackWithinAPixelOfTheSceneDrawnDirectly)
{
    CMetaFileDC recorder;
    ASSERT_TRUE(recorder.Create());
    recorder.SetMapMode(MM_ANISOTROPIC);
    recorder.SetWindowExt(200, 100);
    recorder.SetWindowOrg(0, 0);
    gdi_test::DrawScene(recorder);
    HMETAFILE hmf = recorder.Close();
    ASSERT_NE(hmf, nullptr);

    Canvas direct(200, 100), played(200, 100);
    gdi_test::DrawScene(direct.dc);
    const RECT rect{0, 0, 200, 100};
    EXPECT_TRUE(PlayMetaFile(played.dc, hmf, &rect, SIZE{200, 100}));
    played.Image().save(pavo_test::OutputFile("metafile-played.png"));
    // The text is recorded by its face name, which the player realises
    // through the font mapper: its own test checks where it lands.
    const QRect text(115, 90, 45, 10);
    EXPECT_EQ(FarPixels(played.Image(), direct.Image(), text), 0);
    EXPECT_EQ(FarPixels(direct.Image(), played.Image(), text), 0);

    // Twice the size: the same drawing, scaled.
    Canvas big(400, 200);
    const RECT twice{0, 0, 400, 200};
    EXPECT_TRUE(PlayMetaFile(big.dc, hmf, &twice, SIZE{200, 100}));
    EXPECT_EQ(big.At(100, 70), RGB(255, 0, 0));
    EXPECT_EQ(big.At(290, 100), RGB(0, 0, 255));
    DeleteMetaFile(hmf);
}

TEST(MetafilePlayerTest, WindowsMetafileRecordsDrawWhereTheySay)
{
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        std::function<void(Wmf&)> records;
        RECT rect;
        SIZE window;
        std::vector<Probe> probes;
    } cases[] = {
        {"filled polygon",
         [](Wmf& w) {
             w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x0324, {3, 10, 10, 90, 10, 50, 90});
         },
         {0, 0, 100, 100}, {100, 100}, {{50, 30, RGB(255, 0, 0)}, {5, 90, kPaper}, {88, 80, kPaper}}},
        {"ellipse",
         [](Wmf& w) { w.Rec(0x02FC, {0, 0xFF00, 0, 0}).Rec(0x012D, {0}).Rec(0x0418, {90, 90, 10, 10}); },
         {0, 0, 100, 100}, {100, 100}, {{50, 50, RGB(0, 255, 0)}, {14, 14, kPaper}, {50, 12, RGB(0, 255, 0)}}},
        {"anisotropic window",
         [](Wmf& w) {
             w.Rec(0x020B, {1000, 1000}).Rec(0x020C, {1000, 2000});
             w.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {1500, 2000, 1000, 1000});
         },
         {0, 0, 100, 50}, {100, 50}, {{25, 12, RGB(0, 0, 0)}, {75, 12, kPaper}, {25, 40, kPaper}}},
        {"clip rectangle",
         [](Wmf& w) {
             w.Rec(0x0416, {50, 50, 0, 0});
             w.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
         },
         {0, 0, 100, 100}, {100, 100}, {{25, 25, RGB(0, 0, 0)}, {75, 75, kPaper}, {25, 75, kPaper}}},
        {"24-bit bitmap",
         [](Wmf& w) {
             w.Rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, Bytes(Dib2x2()));
         },
         {0, 0, 100, 100}, {100, 100},
         {{25, 25, RGB(255, 0, 0)}, {75, 25, RGB(0, 255, 0)}, {25, 75, RGB(0, 0, 255)}, {75, 75, RGB(255, 255, 0)}}},
        {"old-form bitmap",
         [](Wmf& w) {
             // A 16 x 2 one-bit device bitmap, black on the left, white on the right, at (20, 20) over red.
             std::string bitmap;
             for (int v : {0, 16, 2, 2})
                 bitmap += std::string{char(v), char(v >> 8)};
             bitmap += std::string{'\x01', '\x01', '\x00', '\xFF', '\x00', '\xFF'};
             w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
             w.Rec(0x0922, {0x0020, 0x00CC, 0, 0, 2, 16, 20, 20}, bitmap);
         },
         {0, 0, 100, 100}, {100, 100},
         {{22, 21, RGB(0, 0, 0)}, {32, 21, RGB(255, 255, 255)}, {10, 10, RGB(255, 0, 0)}, {40, 30, RGB(255, 0, 0)}}},
        {"32-bit bitmap, its fourth byte no alpha",
         [](Wmf& w) {
             w.Rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, Bytes(Dib2x2Of32(false)));
         },
         {0, 0, 100, 100}, {100, 100},
         {{25, 25, RGB(255, 0, 0)}, {75, 25, RGB(0, 255, 0)}, {25, 75, RGB(0, 0, 255)}, {75, 75, RGB(255, 255, 0)}}},
        {"32-bit bit fields without an alpha mask",
         [](Wmf& w) {
             w.Rec(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0}, Bytes(Dib2x2Of32(true)));
         },
         {0, 0, 100, 100}, {100, 100},
         {{25, 25, RGB(255, 0, 0)}, {75, 25, RGB(0, 255, 0)}, {25, 75, RGB(0, 0, 255)}, {75, 75, RGB(255, 255, 0)}}},
        {"pattern blit that inverts the destination",
         [](Wmf& w) {
             w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
             w.Rec(0x061D, {0x0009, 0x0055, 100, 50, 0, 0});
         },
         {0, 0, 100, 100}, {100, 100}, {{25, 50, RGB(0, 255, 255)}, {75, 50, RGB(255, 0, 0)}}},
        {"into a moved rectangle",
         [](Wmf& w) { w.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {10, 10, 0, 0}); },
         {50, 50, 100, 100}, {10, 10}, {{75, 75, RGB(0, 0, 0)}, {25, 25, kPaper}}},
    };
    for (const Case& c : cases) {
        Wmf w;
        w.objects = 1;
        c.records(w);
        Canvas canvas(100, 100);
        PlayWmf(canvas, w.Bytes(), c.rect, c.window);
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(MetafilePlayerTest, DashedPenAndTextInTheMappedFont)
{
    Wmf w;
    w.objects = 2;
    w.Rec(0x02FA, {PS_DASH, 0, 0, 0x0000, 0x00FF}) // blue dashed pen
        .Rec(0x012D, {0})
        .Rec(0x02FC, {BS_NULL, 0, 0, 0})
        .Rec(0x012D, {1})
        .Rec(0x041B, {90, 190, 10, 10});
    Canvas canvas(200, 100);
    PlayWmf(canvas, w.Bytes(), RECT{0, 0, 200, 100}, SIZE{200, 100});
    int ink = 0;
    for (int x = 20; x < 180; ++x)
        ink += canvas.At(x, 10) == RGB(0, 0, 255);
    EXPECT_GT(ink, 40);   // the dashes
    EXPECT_LT(ink, 150);  // and their gaps
    EXPECT_EQ(canvas.At(100, 50), kPaper);

    // "Pavonel" asked in Arial is drawn in its metric twin.
    std::vector<unsigned char> font;
    for (int v : {-30, 0, 0, 0, 400})
        metafile_test::Put16(font, v);
    for (int i = 0; i < 8; ++i)
        font.push_back(0);
    const std::vector<unsigned char> face = FaceBytes("Arial");
    font.insert(font.end(), face.begin(), face.end());
    Wmf text;
    text.objects = 1;
    text.Raw(0x02FB, font).Rec(0x012D, {0}).Rec(0x0102, {TRANSPARENT});
    text.Rec(0x0521, {7, 'P' | 'a' << 8, 'v' | 'o' << 8, 'n' | 'e' << 8, 'l', 20, 10});
    Canvas played(200, 100);
    PlayWmf(played, text.Bytes(), RECT{0, 0, 200, 100}, SIZE{200, 100});

    Canvas direct(200, 100);
    CFont liberation;
    LOGFONT lf;
    lf.lfHeight = -30;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    liberation.CreateFontIndirect(&lf);
    direct.dc.SelectObject(&liberation);
    direct.dc.SetBkMode(TRANSPARENT);
    direct.dc.TextOut(10, 20, "Pavonel", 7);
    const CRect want = direct.InkBox(), got = played.InkBox();
    EXPECT_GT(want.Width(), 60);
    EXPECT_NEAR(got.left, want.left, 1);
    EXPECT_NEAR(got.top, want.top, 1);
    EXPECT_NEAR(got.right, want.right, 1);
    EXPECT_NEAR(got.bottom, want.bottom, 1);
}

TEST(MetafilePlayerTest, EnhancedMetafileFrameTransformsAndClipPath)
{
    const uint32_t black[] = {39, 1, BS_SOLID, 0, 0}; // brush 1
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        std::function<void(Emf&)> records;
        std::vector<Probe> probes;
    } cases[] = {
        {"frame onto the rectangle",
         // 100 x 50 mm at 96 dpi: 378 x 189 pixels of the recording device.
         [](Emf& e) { e.Rec(43, {0, 0, 189, 189}); },
         {{90, 90, RGB(0, 0, 0)}, {110, 50, kPaper}}},
        {"world transform",
         [](Emf& e) {
             e.Rec(35, {metafile_test::F(0.5f), 0, 0, metafile_test::F(0.5f), metafile_test::F(189.0f), 0});
             e.Rec(43, {0, 0, 378, 189});
         },
         {{150, 25, RGB(0, 0, 0)}, {50, 25, kPaper}, {150, 75, kPaper}}},
        {"clip path",
         [](Emf& e) {
             e.Rec(59, {}).Rec(42, {0, 0, 189, 189}).Rec(60, {}).Rec(67, {RGN_COPY});
             e.Rec(43, {0, 0, 378, 189});
         },
         {{50, 50, RGB(0, 0, 0)}, {3, 3, kPaper}, {150, 50, kPaper}}},
        {"16-bit polygon",
         [](Emf& e) { e.Rec(86, {0, 0, 0, 0, 3, 0 | 0u << 16, 189 | 0u << 16, 0 | 189u << 16}); },
         {{20, 20, RGB(0, 0, 0)}, {90, 90, kPaper}}},
    };
    for (const Case& c : cases) {
        Emf e;
        e.handles = 2;
        e.Rec(black[0], {black[1], black[2], black[3], black[4]}).Rec(37, {1});
        c.records(e);
        Canvas canvas(200, 100);
        PlayEmf(canvas, e.Bytes(0, 0, 10000, 5000), RECT{0, 0, 200, 100});
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
}

// Arcs, chords, pies, curves, a rounded rectangle and a shape with a hole,
// under a saved and restored clip: against a small golden picture, within a
// pixel.
TEST(MetafilePlayerTest, CurvedFiguresMatchTheirGoldenPicture)
{
    const auto p16 = [](int x, int y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; };
    Emf e;
    e.handles = 4;
    e.Rec(39, {1, BS_SOLID, 0x00C000, 0}).Rec(37, {1});                    // green brush
    e.Rec(38, {2, PS_SOLID, 3, 0, 0x800000}).Rec(37, {2});                 // navy pen, 3 wide
    e.Rec(45, {10, 10, 90, 90, 90, 50, 10, 50});                           // arc, upper half
    e.Rec(46, {10, 100, 90, 180, 90, 140, 10, 140});                       // chord
    e.Rec(47, {110, 10, 190, 90, 190, 50, 150, 10});                       // pie, a quarter
    e.Rec(44, {110, 100, 190, 180, 30, 30});                               // rounded rectangle
    e.Rec(85, {0, 0, 0, 0, 4, p16(210, 90), p16(230, 10), p16(270, 170), p16(290, 90)}); // curve
    e.Rec(33, {}).Rec(30, {300, 0, 340, 189});                              // save, clip
    e.Rec(39, {3, BS_SOLID, 0x0000FF, 0}).Rec(37, {3});                    // red brush
    e.Rec(91, {0, 0, 0, 0, 2, 8, 4, 4, p16(310, 20), p16(370, 20), p16(370, 170), p16(310, 170),
               p16(320, 60), p16(360, 60), p16(360, 130), p16(320, 130)}); // square with a hole
    e.Rec(34, {uint32_t(-1)});                                             // restore: no clip
    e.Rec(43, {350, 175, 378, 189});                                       // outside the old clip
    Canvas canvas(200, 100);
    PlayEmf(canvas, e.Bytes(0, 0, 10000, 5000), RECT{0, 0, 200, 100});
    const QImage played = canvas.Image();
    played.save(pavo_test::OutputFile("metafile-curves.png"));
    const QImage golden(pavo_test::DataFile("metafile-curves.png"));
    ASSERT_FALSE(golden.isNull());
    EXPECT_EQ(FarPixels(played, golden.convertToFormat(played.format()), QRect()), 0);
    EXPECT_EQ(FarPixels(golden.convertToFormat(played.format()), played, QRect()), 0);
}

namespace {

struct Visits {
    std::vector<int> functions;
    std::vector<int> firstParams;
    size_t stopAfter = 1000;
};

int CountWmf(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data)
{
    auto* v = reinterpret_cast<Visits*>(data);
    v->functions.push_back(record->rdFunction);
    v->firstParams.push_back(record->rdSize > 3 ? record->rdParm[0] : -1);
    PlayMetaFileRecord(dc, table, record, UINT(objects));
    return v->functions.size() < v->stopAfter;
}

int CountEmf(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data)
{
    auto* v = reinterpret_cast<Visits*>(data);
    v->functions.push_back(int(record->iType));
    v->firstParams.push_back(record->nSize > 8 ? int(record->dParm[0]) : -1);
    PlayEnhMetaFileRecord(dc, table, record, UINT(objects));
    return v->functions.size() < v->stopAfter;
}

} // namespace

TEST(MetafilePlayerTest, EnumerationVisitsEachRecordOnceInOrderUntilStopped)
{
    Wmf w;
    w.objects = 1;
    w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
    const std::vector<unsigned char> bytes = w.Bytes();
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    Canvas canvas(100, 100);
    Visits all;
    const RECT rect{0, 0, 100, 100};
    EXPECT_TRUE(EnumMetaFile(canvas.dc, hmf, CountWmf, LPARAM(&all), &rect, SIZE{100, 100}));
    EXPECT_EQ(all.functions, (std::vector<int>{0x02FC, 0x012D, 0x041B, 0x0000}));
    EXPECT_EQ(all.firstParams, (std::vector<int>{0, 0, 100, -1}));
    EXPECT_EQ(canvas.At(50, 50), RGB(255, 0, 0)); // the callback played them
    Visits two;
    two.stopAfter = 2;
    EXPECT_FALSE(EnumMetaFile(nullptr, hmf, CountWmf, LPARAM(&two)));
    EXPECT_EQ(two.functions.size(), 2u);
    DeleteMetaFile(hmf);

    Emf e;
    e.Rec(27, {5, 6}).Rec(54, {7, 8});
    const std::vector<unsigned char> ebytes = e.Bytes(0, 0, 1000, 1000);
    HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(ebytes.size()), ebytes.data());
    Visits eall;
    EXPECT_TRUE(EnumEnhMetaFile(nullptr, hemf, CountEmf, LPARAM(&eall), nullptr));
    EXPECT_EQ(eall.functions, (std::vector<int>{1, 27, 54, 14}));
    EXPECT_EQ(eall.firstParams[1], 5);
    EXPECT_EQ(eall.firstParams[2], 7);
    Visits eone;
    eone.stopAfter = 1;
    EXPECT_FALSE(EnumEnhMetaFile(nullptr, hemf, CountEmf, LPARAM(&eone), nullptr));
    EXPECT_EQ(eone.functions.size(), 1u);
    DeleteEnhMetaFile(hemf);
}

TEST(MetafilePlayerTest, DamagedRecordsPlayAsFarAsTheGoodOnes)
{
    const auto play = [](Wmf& w, int x, int y) {
        Canvas canvas(100, 100);
        std::vector<unsigned char> bytes = w.Bytes();
        PlayWmf(canvas, bytes, RECT{0, 0, 100, 100}, SIZE{100, 100});
        return canvas.At(x, y);
    };
    // A polygon claiming more points than its record holds is skipped.
    Wmf points;
    points.objects = 1;
    points.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x0324, {3000, 10, 10, 90, 10});
    points.Rec(0x041B, {50, 50, 0, 0});
    EXPECT_EQ(play(points, 25, 25), RGB(0, 0, 0));
    // A record of size 0 ends the playback.
    Wmf zero;
    zero.objects = 1;
    zero.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {50, 50, 0, 0});
    metafile_test::Put32(zero.records, 0);
    metafile_test::Put16(zero.records, 0x041B);
    zero.Rec(0x041B, {100, 100, 50, 50});
    EXPECT_EQ(play(zero, 25, 25), RGB(0, 0, 0));
    EXPECT_EQ(play(zero, 75, 75), kPaper);
    // Selecting or deleting objects past the table does nothing.
    Wmf objects;
    objects.objects = 1;
    objects.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x012D, {40000}).Rec(0x01F0, {9});
    objects.Rec(0x041B, {50, 50, 0, 0});
    EXPECT_EQ(play(objects, 25, 25), RGB(0, 0, 0));

    // A record running past the end of the bytes: the metafile is still
    // refused as a whole only when its header lies; here the header holds
    // and playback stops at the bad record.
    Wmf past;
    past.objects = 1;
    past.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {50, 50, 0, 0});
    metafile_test::Put32(past.records, 5000);
    metafile_test::Put16(past.records, 0x041B);
    EXPECT_EQ(play(past, 25, 25), RGB(0, 0, 0));
}

// A blit with no source bitmap combines the destination with the brush as
// its raster operation says: the one that keeps the destination leaves a
// drawing whole whatever brush is selected.
TEST(MetafilePlayerTest, BlitsWithoutASourceFollowTheirRasterOperation)
{
    constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);
    const struct {
        const char* name;
        uint32_t rop;
        bool nullBrush;
        COLORREF left;
    } cases[] = {
        {"keeps the destination", 0x00AA0029, false, kBlue},
        {"pattern copy", 0x00F00021, false, kRed},
        {"blackness", 0x00000042, false, RGB(0, 0, 0)},
        {"blackness with the null brush", 0x00000042, true, RGB(0, 0, 0)},
        {"whiteness", 0x00FF0062, false, RGB(255, 255, 255)},
        {"destination inverted", 0x00550009, false, RGB(255, 255, 0)},
        {"pattern inverted into it", 0x005A0049, false, RGB(255, 0, 255)},
        {"source copy without a source", 0x00CC0020, false, kBlue},
    };
    for (const auto& c : cases) {
        Emf e;
        e.handles = 3;
        e.Rec(39, {1, BS_SOLID, kBlue, 0}).Rec(37, {1}).Rec(43, {0, 0, 378, 189});
        e.Rec(39, {2, BS_SOLID, kRed, 0}).Rec(37, {c.nullBrush ? 0x80000005u : 2u});
        // Over the left half: bounds, place and size, operation, source
        // origin, source transform, colour, usage, no bitmap.
        e.Rec(76, {0, 0, 189, 189, 0, 0, 189, 189, c.rop, 0, 0, metafile_test::F(1), 0, 0, metafile_test::F(1), 0, 0,
                   0, 0, 0, 0, 0, 0});
        Canvas canvas(200, 100);
        PlayEmf(canvas, e.Bytes(0, 0, 10000, 5000), RECT{0, 0, 200, 100});
        EXPECT_EQ(canvas.At(40, 50), c.left) << c.name;
        EXPECT_EQ(canvas.At(160, 50), kBlue) << c.name;
    }
    // The Windows form: a pattern blit that keeps the destination over a
    // red square, the black brush selected.
    Wmf w;
    w.objects = 2;
    w.Rec(0x02FC, {0, 0x00FF, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {100, 100, 0, 0});
    w.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {1}).Rec(0x061D, {0x0029, 0x00AA, 100, 100, 0, 0});
    Canvas canvas(100, 100);
    PlayWmf(canvas, w.Bytes(), RECT{0, 0, 100, 100}, SIZE{100, 100});
    EXPECT_EQ(canvas.At(50, 50), kRed);
}

// Objects live in the metafile's table by slot: a brush deleted and a new
// one made in its slot draws with the new one, even when the new object
// takes the freed one's memory.
TEST(MetafilePlayerTest, AnObjectMadeInAFreedSlotIsTheOneDrawnWith)
{
    constexpr COLORREF kPink = RGB(255, 128, 192);
    Wmf w;
    w.objects = 2;
    w.Rec(0x02FC, {0, 0, 0, 0}).Rec(0x012D, {0}).Rec(0x041B, {50, 50, 0, 0}); // black, drawn
    w.Rec(0x02FC, {0, 0xFF00, 0, 0}).Rec(0x012D, {1});                       // green, selected
    w.Rec(0x01F0, {0});                                                       // the black one deleted
    w.Rec(0x02FC, {0, int(kPink & 0xFFFF), int(kPink >> 16), 0}).Rec(0x012D, {0});
    w.Rec(0x041B, {100, 100, 50, 50});
    Canvas canvas(100, 100);
    PlayWmf(canvas, w.Bytes(), RECT{0, 0, 100, 100}, SIZE{100, 100});
    EXPECT_EQ(canvas.At(25, 25), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(75, 75), kPink);
}
