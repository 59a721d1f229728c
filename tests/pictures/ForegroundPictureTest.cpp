// The placed picture: sizing from pixels, its loaders (files, metafile
// bitmap records, rendering another object), hit tests in editing and full
// screen, and clones.
#include "pictures/CForeBmp.h"

#include "drawing/CEllipse.h"
#include "drawing/CTransformator.h"
#include "platform/imaging/LeadDib.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// With no transformation the first call leaves the position null, and the count is 0.
int ForeTransformCount(CDraw& p)
{
    int n = 0;
    POSITION pos = nullptr;
    p.GetFirstTransformPosition(pos);
    while (pos) {
        p.GetNextTransform(pos);
        ++n;
    }
    return n;
}

QImage OneColour(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The two zeros set no bound, so the picture gets its full size from its pixels.
std::unique_ptr<CForeBmp> LoadedForeBmp(const QImage& image)
{
    auto p = std::make_unique<CForeBmp>();
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, image);
    EXPECT_TRUE(p->LoadFromBitmap(0, 0, bitmap));
    return p;
}

// A packed DIB of w x h pixels, 24 bits.
Bytes DibOfSize(int w, int h)
{
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, OneColour(w, h, qRgb(10, 200, 10)));
    QByteArray dib;
    L_ConvertToDIB(&bitmap, &dib);
    return Bytes(dib.begin(), dib.end());
}


} // namespace

// The order of the members matters: scope is built from state and has to go before it. Tests
// change state while scope is alive, and the pictures see the new values.
struct ForegroundPicture : ::testing::Test {
    document_test::NoPrinterApp app;
    picture_test::PictureState state;
    text_test::ScopedState scope{state};
    pavo_test::ScratchDir dir;
};

TEST_F(ForegroundPicture, SizedFromPixelsKeepingItsTransformations)
{
    auto p = LoadedForeBmp(OneColour(300, 200, qRgb(1, 100, 200)));
    // At 150 dpi, with 2540000 units to the inch, 300 pixels are 2 inches or 5080000 units. 200
    // pixels give 3386666.67, cut to 3386666.
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, 5080000, 3386666));
    const CPoint c = p->GetCornerBounds().CenterPoint();
    p->Transform(COperation(kTransformRotate, 0.5, c.x, c.y), TRUE, TRUE, FALSE);
    p->Transform(COperation(kTransformReflect, 0.0, c.x, c.y), TRUE, TRUE, FALSE);
    ASSERT_NE(p->IsMirrored(), 0);
    const int transforms = ForeTransformCount(*p);
    // At 300 dpi the same pixels take half the room. The rotation and the reflection stay in the
    // list, yet the picture no longer reports itself mirrored.
    p->ResetToImageSize(0, 0, 300, 200, 300);
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, 2540000, 1693333));
    EXPECT_EQ(ForeTransformCount(*p), transforms);
    EXPECT_EQ(p->IsMirrored(), 0);
}

TEST_F(ForegroundPicture, FilesFitTheirBound)
{
    // A picture is reduced until both sides fit, with its proportions kept: 400 x 200 within 100 x
    // 100 becomes 100 x 50. A smaller one is not enlarged, and a bound of 0 means no limit.
    const struct {
        int w, h, maxW, maxH, expectW, expectH;
    } cases[] = {
        {400, 200, 100, 100, 100, 50}, {200, 400, 100, 100, 50, 100}, {80, 60, 100, 100, 80, 60},
        {400, 200, 0, 0, 400, 200},
    };
    for (const auto& c : cases) {
        const QString path = dir.file(QStringLiteral("p%1x%2.png").arg(c.w).arg(c.h));
        ASSERT_TRUE(OneColour(c.w, c.h, qRgb(9, 9, 9)).save(path));
        CForeBmp p;
        ASSERT_TRUE(p.LoadFromFile(c.maxW, c.maxH, CString::FromQString(path), 0)) << c.w;
        const double u = 2540000.0 / 150; // truncated as the sizing does
        EXPECT_EQ(p.BaseRect(), CRect(0, 0, int(c.expectW * u), int(c.expectH * u))) << c.w;
    }
    CForeBmp failed;
    // A recognisable frame, to show that a load that fails leaves the object's rectangle as it
    // was.
    failed.SetFrameRect(CRect(0, 0, 7, 7));
    EXPECT_FALSE(failed.LoadFromFile(0, 0, CString::FromQString(dir.file("absent.png")), 0));
    EXPECT_EQ(failed.BaseRect(), CRect(0, 0, 7, 7));
}

TEST_F(ForegroundPicture, MetafileBitmapRecords)
{
    const Bytes dib = DibOfSize(3, 2);
    // A record: size in words, function, parameters up to the DIB.
    auto record = [&](WORD function, size_t dibAt, std::vector<std::pair<size_t, short>> words, size_t cut = 0) {
        Bytes r(dibAt, 0);
        r.insert(r.end(), dib.begin(), dib.end() - long(cut));
        if (r.size() % 2)
            r.push_back(0);
        const DWORD size = DWORD((r.size() + cut + (cut % 2)) / 2);
        std::memcpy(r.data(), &size, 4);
        std::memcpy(r.data() + 4, &function, 2);
        // Written last, over the zeros in front of the DIB, at byte offsets from the start of the
        // record.
        for (auto [at, v] : words)
            std::memcpy(r.data() + at, &v, 2);
        return r;
    };
    const struct {
        WORD function;
        size_t dibAt;
        std::vector<std::pair<size_t, short>> words;
        int w, h;
    } cases[] = {
        {0x0922, 22, {}, 3, 2},
        {0x0B23, 28, {{20, -30}, {18, 20}}, 30, 20},
        {0x0B41, 26, {}, 3, 2},
        {0x0D33, 24, {}, 3, 2},
        {0x0F43, 28, {{22, 40}, {20, -12}}, 40, 12},
    };
    for (const auto& c : cases) {
        const Bytes r = record(c.function, c.dibAt, c.words);
        CForeBmp p;
        ASSERT_TRUE(p.LoadFromMetafileRecord(2.0, r.data(), r.size())) << std::hex << c.function;
        // A scale of 2.0 makes 500 units of each pixel, so a width of 3 becomes 1500.
        EXPECT_EQ(p.BaseRect(), CRect(0, 0, c.w * 500, c.h * 500)) << std::hex << c.function;
        // The pixels stay those of the DIB, 3 wide, even where the record draws them 30 or 40
        // wide.
        EXPECT_EQ(p.m_dib.m_bmpOriginal.Width, 3);
        EXPECT_EQ(p.m_dib.m_pOwner, &p);
    }
    // Another function, a DIB that overruns its record, a record longer
    // than the bytes given, a DIB of no pixels.
    CForeBmp p;
    const Bytes other = record(0x0B24, 28, {});
    EXPECT_FALSE(p.LoadFromMetafileRecord(1.0, other.data(), other.size()));
    Bytes overrun = record(0x0922, 22, {}, 8);
    EXPECT_FALSE(p.LoadFromMetafileRecord(1.0, overrun.data(), overrun.size()));
    const Bytes whole = record(0x0922, 22, {});
    // One word short of what the record's own size field claims.
    EXPECT_FALSE(p.LoadFromMetafileRecord(1.0, whole.data(), whole.size() - 2));
    Bytes empty = whole;
    std::memset(empty.data() + 22 + 4, 0, 4); // width 0
    EXPECT_FALSE(p.LoadFromMetafileRecord(1.0, empty.data(), empty.size()));
    // The same object went through all the refusals, and none may leave a bitmap behind.
    EXPECT_FALSE(p.m_dib.m_bmpOriginal.Flags.Allocated);
}

TEST_F(ForegroundPicture, PackedDibChecks)
{
    const Bytes good = DibOfSize(5, 3);
    EXPECT_TRUE(CheckPackedDib(good.data(), good.size()));
    // Patches one value in a copy of the good DIB, so each refusal has a single cause. The offsets
    // are those of a BITMAPINFOHEADER: 4 width, 8 height, 14 depth, 32 colours used. The depth is
    // a WORD, hence the width of 2.
    auto with = [&](size_t at, DWORD value, int width = 4) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, size_t(width));
        return CheckPackedDib(b.data(), b.size());
    };
    EXPECT_FALSE(with(0, 20));          // header neither 12 nor 40 and more
    EXPECT_FALSE(with(4, 0));           // no width
    EXPECT_FALSE(with(4, 0x7FFFFFFF));  // beyond the caps
    EXPECT_FALSE(with(14, 7, 2));       // no such depth
    EXPECT_FALSE(with(32, 300));        // more colours than 256
    // Rows of 5 pixels take 15 bytes, padded to 16. Three rows are present and 100 would need 1600
    // bytes.
    EXPECT_FALSE(with(8, 100));         // rows past the end
    EXPECT_FALSE(CheckPackedDib(good.data(), good.size() - 1));
    // An 8-bit DIB: 256 colours at most, palette inside.
    Bytes eight = good;
    const WORD depth = 8;
    std::memcpy(eight.data() + 14, &depth, 2);
    // 256 entries of 4 bytes take 1024 bytes after the 40 of the header; the length given is one
    // entry short.
    EXPECT_FALSE(CheckPackedDib(eight.data(), 40 + 1024 - 4));
}

TEST_F(ForegroundPicture, RenderedObjectOnItsKeyColour)
{
    CSettings red;
    red.m_fillColor = RGB(255, 0, 0);
    red.m_lineColor = RGB(255, 0, 0);
    CEllipse ellipse;
    ellipse.BuildOutline(POINT{1000000, 0}, POINT{0, 500000}, 0.02, red, 0.0, 6.2831853, FALSE);
    CRect r;
    ellipse.GetRect(&r);
    CForeBmp p;
    ASSERT_TRUE(p.RenderFromObject(&ellipse, 150));
    EXPECT_EQ(p.BaseRect(), r);
    const struct_LEAD_Bitmap& b = p.m_dib.m_bmpOriginal;
    // Rounded to the nearest pixel, with 150 pixels for 2540000 units.
    EXPECT_EQ(b.Width, int(r.Width() * 150 / 2540000.0 + 0.5));
    EXPECT_EQ(p.m_dib.m_nTransparency, CDIB::kColorKey);
    EXPECT_EQ(p.m_dib.m_bmpResult.Transparency, RGB(1, 2, 3));
    // The corners of the box lie outside the ellipse and must keep the key colour, so that they
    // turn transparent. The mask drops the top byte, which is not part of the colour.
    EXPECT_EQ(L_GetPixelColor(&b, 0, 0) & 0xFFFFFF, RGB(1, 2, 3));
    EXPECT_EQ(L_GetPixelColor(&b, b.Height - 1, b.Width - 1) & 0xFFFFFF, RGB(1, 2, 3));
    EXPECT_EQ(L_GetPixelColor(&b, b.Height / 2, b.Width / 2) & 0xFFFFFF, RGB(255, 0, 0));
}

TEST_F(ForegroundPicture, HitsInEditingAndFullScreen)
{
    CPage page;
    // 20 x 10 pixels at 150 dpi; the left half is the key colour.
    QImage halves = OneColour(20, 10, qRgb(0, 0, 200));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    auto keyed = LoadedForeBmp(halves);
    keyed->m_dib.SetTransparentColor(RGB(255, 255, 255));
    // The unique_ptr gives the picture up before it is placed in the page; the plain pointer
    // serves for the hit tests.
    auto* pKeyed = keyed.release();
    document_test::Place(page, pKeyed);
    const CRect box = pKeyed->BaseRect();
    // One point in the middle of each half, so neither is near the border between the two colours.
    const int left = box.left + box.Width() / 4, right = box.left + 3 * box.Width() / 4, mid = box.Height() / 2;

    state.fullScreen = FALSE;
    // In editing the whole rectangle can be hit, transparent pixels included; in full screen a hit
    // on the key colour passes through.
    EXPECT_EQ(pKeyed->HitTestAt(left, mid, 0, 0, 0), pKeyed);
    state.fullScreen = TRUE;
    EXPECT_EQ(pKeyed->HitTestAt(left, mid, 0, 0, 0), nullptr);
    EXPECT_EQ(pKeyed->HitTestAt(right, mid, 0, 0, 0), pKeyed);
    EXPECT_EQ(pKeyed->HitTestAt(box.right + 10, mid, 0, 0, 0), nullptr);

    // Alpha: never without a name.
    auto alpha = LoadedForeBmp(OneColour(20, 10, qRgb(0, 200, 0)));
    // Full screen is still on. The same point misses while the picture has no name and hits once
    // it has one.
    alpha->m_dib.SetShapeTransparency(50, 2, FALSE);
    EXPECT_EQ(alpha->HitTestAt(right, mid, 0, 0, 0), nullptr);
    alpha->SetInternalName("photo");
    EXPECT_EQ(alpha->HitTestAt(right, mid, 0, 0, 0), alpha.get());

    // A placeholder: only where "Decoupe" is, or its rectangle without one.
    auto* pHolder = LoadedForeBmp(OneColour(20, 10, qRgb(90, 90, 90))).release();
    pHolder->SetInternalName(CString::FromUtf8("x@Image par défaut")); // as typed in the name dialog
    document_test::Place(page, pHolder);
    // No cut-out is on the page yet, so the left point is hit although nothing marks it.
    EXPECT_EQ(pHolder->HitTestAt(left, mid, 0, 0, 0), pHolder);
    // Covers the left half only. In full screen the right half then stops answering, while in
    // editing the whole rectangle still does.
    auto* pCut = new document_test::Shape(CRect(0, 0, box.Width() / 2, box.Height()));
    pCut->SetInternalName("Decoupe 1");
    document_test::Place(page, pCut);
    EXPECT_EQ(pHolder->HitTestAt(left, mid, 0, 0, 0), pHolder);
    EXPECT_EQ(pHolder->HitTestAt(right, mid, 0, 0, 0), nullptr);
    state.fullScreen = FALSE;
    EXPECT_EQ(pHolder->HitTestAt(right, mid, 0, 0, 0), pHolder);
}

TEST_F(ForegroundPicture, ClonesOwnTheirPicture)
{
    CForeBmp failed;
    EXPECT_FALSE(failed.LoadFromFile(0, 0, CString::FromQString(dir.file("absent.png")), 0));
    // A picture that has no pixels gives no clone, so callers must expect null.
    EXPECT_EQ(failed.Clone(), nullptr);

    auto source = LoadedForeBmp(OneColour(12, 8, qRgb(200, 10, 10)));
    const CPoint c = source->GetCornerBounds().CenterPoint();
    // Rotated so that the corners differ from the plain rectangle; the clone has to carry both,
    // and the one transformation exactly once.
    source->Transform(COperation(kTransformRotate, 0.3, c.x, c.y), TRUE, TRUE, FALSE);
    source->SetInternalName("photo");
    std::unique_ptr<CDraw> clone(source->Clone());
    ASSERT_TRUE(clone);
    auto* p = static_cast<CForeBmp*>(clone.get());
    EXPECT_EQ(p->BaseRect(), source->BaseRect());
    EXPECT_EQ(std::vector<CPoint>(p->m_corners, p->m_corners + 4),
              std::vector<CPoint>(source->m_corners, source->m_corners + 4));
    EXPECT_EQ(ForeTransformCount(*p), 1);
    EXPECT_EQ(p->GetInternalName(), "photo");
    // The owner must be the clone itself; a pointer copied from the source would dangle after the
    // reset below.
    EXPECT_EQ(p->m_dib.m_pOwner, p);
    // The source goes before the pixels are read, so a clone that shared them would be found out.
    source.reset();
    EXPECT_EQ(L_GetPixelColor(&p->m_dib.m_bmpOriginal, 3, 3) & 0xFFFFFF, RGB(200, 10, 10));
}
