/*
 * Checks the drawing settings record: comparison, copying with its texture, merging by group
 * number, and the stored byte layout across versions. A table of named fields with getters and
 * setters drives the comparison and merge tests, so one loop covers them all. The storage tests
 * build the expected bytes value by value, run Serialize over an archive, and check both the
 * fields and how many bytes were left unread. Gradient point and texture follow rules of their own
 * and are therefore tested apart from the table.
 */
#include "drawing/CSettings.h"

#include "app/CTavixApp.h"
#include "document/CGzipFile.h"
#include "document/CTavixDoc.h"
#include "platform/imaging/LeadFile.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// A field that inequality and MergeGroup deal with, by name.
struct FieldValue {
    // Must be spelled exactly like the member, because the merge test looks this name up in its
    // sets of kept fields.
    std::string name;
    // Values pass through long long so that signed numbers and unsigned colours can share one
    // loop.
    std::function<long long(const CSettings&)> get;
    std::function<void(CSettings&, long long)> set;
};

// Turns one member name into its text, a getter and a setter. The setter casts back to the
// member's own type through decltype, so a test value must fit that type to read back equal.
#define PAVO_FIELD(member)                                                          \
    FieldValue{#member, [](const CSettings& s) { return (long long)s.member; },     \
               [](CSettings& s, long long v) { s.member = decltype(s.member)(v); }}

// The position in this list decides the test value a field gets in the merge test. A field added
// to the record is not covered until it is listed here. The list is built once, on first use.
const std::vector<FieldValue>& ComparedFields()
{
    static const std::vector<FieldValue> fields = {
        PAVO_FIELD(m_lineJoin),    PAVO_FIELD(m_lineCap),       PAVO_FIELD(m_endArrow),
        PAVO_FIELD(m_startArrow),  PAVO_FIELD(m_dashStyle),     PAVO_FIELD(m_lineWidth),
        PAVO_FIELD(m_fillColor),   PAVO_FIELD(m_secondColor),   PAVO_FIELD(m_lineColor),
        PAVO_FIELD(m_shadowColor), PAVO_FIELD(m_fillOpacity),   PAVO_FIELD(m_secondOpacity),
        PAVO_FIELD(m_fillKind),    PAVO_FIELD(m_fillStyle),     PAVO_FIELD(m_lineWidthPt),
        PAVO_FIELD(m_fillParam),   PAVO_FIELD(m_rop),
    };
    return fields;
}

// Makes a picture 4 wide and 3 high with one odd pixel at row 2, column 3, its last corner. A
// flipped picture or swapped row and column would put that pixel elsewhere. The tests hand the
// result to a record's m_pTexture and do not delete it themselves.
struct_LEAD_Bitmap* NewTexture(COLORREF colour)
{
    auto* pBitmap = new struct_LEAD_Bitmap;
    EXPECT_EQ(L_CreateBitmap(pBitmap, 4, 3, 24), SUCCESS);
    EXPECT_EQ(L_FillBitmap(pBitmap, colour), SUCCESS);
    L_PutPixelColor(pBitmap, 2, 3, RGB(1, 2, 3));
    return pBitmap;
}

// The expected PNG bytes are encoded on the spot, so the tests do not depend on one fixed
// compressed form.
Bytes PngOf(const struct_LEAD_Bitmap* pBitmap)
{
    QByteArray png;
    EXPECT_EQ(L_SaveBitmapMemory(&png, pBitmap, FILE_PNG, 0, 0), SUCCESS);
    return Bytes(png.begin(), png.end());
}

// The 13 DWORDs every version starts with, for a record of the given fill
// kind and style, end arrow stored as 2 (kind 7).
Rec CommonHead(DWORD fillKind, DWORD fillStyle)
{
    // The order is line join, line cap, end arrow, start arrow, dash style and line width, then
    // fill, second and line colour, then fill kind, width in points, shadow colour and fill style.
    // Later versions add their values behind these.
    return Rec()
        .dw(1).dw(2).dw(2).dw(3).dw(4).dw(1001)
        .dw(0x020000FF).dw(0x0200FF00).dw(0x02FF0000)
        .dw(fillKind).dw(28).dw(0x00123456).dw(fillStyle);
}

// The optional pLeft receives the number of bytes not read, and 0 means the record was used up
// exactly. The record is returned by value, so a loaded texture has to survive a possible copy.
CSettings LoadSettings(const Bytes& bytes, int version, size_t* pLeft = nullptr)
{
    CSettings s;
    const size_t left = pavo_test::Load(bytes, [&](CArchive& ar) { s.Serialize(ar, version); });
    if (pLeft)
        *pLeft = left;
    return s;
}

Bytes StoreSettings(CSettings& s)
{
    // The version is passed as 0 when storing. The tests read the resulting bytes back as version
    // 10.
    return pavo_test::Store([&](CArchive& ar) { s.Serialize(ar, 0); });
}

} // namespace

TEST(CSettings, InequalityIgnoresGradientPointAndTexture)
{
    const CSettings base;
    // Two default records must compare equal first, or the loop below would prove nothing.
    EXPECT_FALSE(CSettings() != base);
    for (const FieldValue& f : ComparedFields()) {
        SCOPED_TRACE(f.name);
        // Starts from a fresh record for each field, so one changed field alone has to make the
        // records differ.
        CSettings changed;
        f.set(changed, f.get(changed) + 1);
        EXPECT_TRUE(changed != base);
    }
    CSettings other;
    other.m_gradientPoint = CPoint(5, 6);
    other.m_pTexture = NewTexture(RGB(9, 9, 9));
    // Code that uses != to detect a change will not notice a new gradient point or texture and has
    // to compare those itself.
    EXPECT_FALSE(other != base);
}

TEST(CSettings, CopiesOwnTheirTexture)
{
    CSettings a;
    a.m_pTexture = NewTexture(RGB(200, 10, 10));
    CSettings b(a);
    ASSERT_NE(b.m_pTexture, nullptr);
    // A different pointer with the same pixels means the picture itself was duplicated, so the two
    // records can be changed or destroyed independently.
    EXPECT_NE(b.m_pTexture, a.m_pTexture);
    EXPECT_EQ(L_GetPixelColor(b.m_pTexture, 0, 0), RGB(200, 10, 10));

    CSettings c;
    // The target already has a texture, so the assignment has to replace it and not just fill an
    // empty pointer.
    c.m_pTexture = NewTexture(RGB(0, 0, 0));
    c = a;
    ASSERT_NE(c.m_pTexture, nullptr);
    EXPECT_NE(c.m_pTexture, a.m_pTexture);
    EXPECT_EQ(L_GetPixelColor(c.m_pTexture, 0, 0), RGB(200, 10, 10));
    // Assigning a record without a texture must clear the old one, not leave it in place.
    c = CSettings();
    EXPECT_EQ(c.m_pTexture, nullptr);
}

TEST(CSettings, MergeGroupKeepsOnlyTheGroupsFields)
{
    // This record holds new values 1000 + i, the other record 2000 + i.
    struct Case {
        int group;
        // Names the fields that keep this record's value; all other listed fields are expected to
        // come from the other record.
        std::set<std::string> kept;
    };
    // Group 6 covers both widths, and group 11 two colours at once. Group 14 keeps the fill's
    // kind, style, parameter, raster operation and opacities, but not its colours. Numbers with an
    // empty set, including -1, take over all the listed fields.
    const std::vector<Case> cases = {
        {1, {"m_lineJoin"}},
        {2, {"m_lineCap"}},
        {3, {"m_endArrow"}},
        {4, {"m_startArrow"}},
        {5, {"m_dashStyle"}},
        {6, {"m_lineWidth", "m_lineWidthPt"}},
        {7, {}},
        {8, {"m_fillColor"}},
        {9, {"m_secondColor"}},
        {10, {"m_lineColor"}},
        {11, {"m_fillColor", "m_lineColor"}},
        {12, {}},
        {13, {}},
        {14, {"m_fillStyle", "m_fillParam", "m_fillKind", "m_rop", "m_fillOpacity",
              "m_secondOpacity"}},
        {15, {"m_shadowColor"}},
        {16, {"m_fillParam"}},
        {17, {"m_rop"}},
        {18, {}},
        {19, {}},
        {-1, {}},
    };
    const auto& fields = ComparedFields();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        CSettings mine, other;
        // Each field gets its own number, so a value copied into the wrong field shows up. The
        // line width is at index 5: it holds 1005 here and 2005 in the other record, and after
        // group 6 it must still be 1005.
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i].set(mine, 1000 + (long long)i);
            fields[i].set(other, 2000 + (long long)i);
        }
        mine.m_gradientPoint = CPoint(1, 1);
        other.m_gradientPoint = CPoint(2, 2);
        mine.MergeGroup(other, c.group);
        for (size_t i = 0; i < fields.size(); ++i) {
            SCOPED_TRACE(fields[i].name);
            const long long expected = (c.kept.count(fields[i].name) ? 1000 : 2000) + (long long)i;
            EXPECT_EQ(fields[i].get(mine), expected);
        }
        // Group 14 keeps the point here because the fill kind, at index 12, holds 1012, which is
        // neither a gradient nor rays. The test for group 14 covers those two kinds.
        const bool keepsPoint = c.group == 14 || c.group == 18;
        EXPECT_EQ(mine.m_gradientPoint, keepsPoint ? CPoint(1, 1) : CPoint(2, 2));
    }
}

TEST(CSettings, MergeGroupZeroTakesOnlyTheGradientPoint)
{
    CSettings mine;
    mine.m_lineColor = 0x02112233;
    mine.m_gradientPoint = CPoint(1, 1);
    mine.m_pTexture = NewTexture(RGB(1, 1, 1));
    // Remembers the pointer to show that group 0 leaves the same texture object in place, although
    // the other record has none.
    struct_LEAD_Bitmap* pTexture = mine.m_pTexture;
    CSettings other;
    other.m_gradientPoint = CPoint(7, 8);
    mine.MergeGroup(other, 0);
    EXPECT_EQ(mine.m_gradientPoint, CPoint(7, 8));
    EXPECT_EQ(mine.m_lineColor, 0x02112233u);
    EXPECT_EQ(mine.m_pTexture, pTexture);
}

TEST(CSettings, MergeGroupFourteenKeepsTheFillAndItsTexture)
{
    struct Case {
        // This is the kind of the record being merged into, which decides where the gradient point
        // comes from.
        int keptKind;
        CPoint point;
    };
    // A gradient keeps its centre on the object it is applied to.
    for (const Case& c : {Case{kFillGradient, {2, 2}}, Case{kFillRays, {2, 2}},
                          Case{kFillSolid, {1, 1}}, Case{kFillTexture, {1, 1}}}) {
        SCOPED_TRACE(c.keptKind);
        CSettings mine, other;
        mine.m_fillKind = c.keptKind;
        mine.m_gradientPoint = CPoint(1, 1);
        mine.m_pTexture = NewTexture(RGB(0, 255, 0));
        // The other record is a hatch in all cases, so a differing result can come only from the
        // kind that is kept.
        other.m_fillKind = kFillHatch;
        other.m_gradientPoint = CPoint(2, 2);
        other.m_pTexture = NewTexture(RGB(255, 0, 0));
        mine.MergeGroup(other, 14);
        EXPECT_EQ(mine.m_fillKind, c.keptKind);
        EXPECT_EQ(mine.m_gradientPoint, c.point);
        ASSERT_NE(mine.m_pTexture, nullptr);
        // The green texture stays with each of the four kinds, not just with a texture fill.
        EXPECT_EQ(L_GetPixelColor(mine.m_pTexture, 0, 0), RGB(0, 255, 0));
    }
    // Any other group takes the other record's texture, or none.
    CSettings mine, other;
    mine.m_pTexture = NewTexture(RGB(0, 255, 0));
    mine.MergeGroup(other, 8);
    // Group 8 concerns the fill colour alone, so the texture is replaced by the other record's,
    // which is null here.
    EXPECT_EQ(mine.m_pTexture, nullptr);
}

TEST(CSettings, DefaultRecordBytes)
{
    CSettings s;
    // Behind the 13 common values come the fill parameter (100), the raster operation (13), the
    // two gradient coordinates and both opacities (255). The default fill kind is 2, so no texture
    // length follows.
    EXPECT_EQ(StoreSettings(s), Rec()
                                    .dw(0).dw(0).dw(0).dw(0).dw(0).dw(0)
                                    .dw(0x02000000).dw(0x02000000).dw(0x02000000)
                                    .dw(2).dw(0).dw(0).dw(0).dw(100).dw(13)
                                    .l(0).l(0).dw(255).dw(255)
                                    .bytes);
}

TEST(CSettings, ArrowsAreStoredRelativeToTheEndKinds)
{
    struct Case {
        int endArrow, startArrow;
        DWORD storedEnd;
    };
    // A nonzero end arrow is stored less 5, so 7 becomes 2 and 10 becomes 5, while 0 stays 0. The
    // start arrow is stored as it is.
    for (const Case& c : {Case{7, 3, 2}, Case{0, 0, 0}, Case{10, 5, 5}}) {
        SCOPED_TRACE(c.endArrow);
        CSettings s;
        s.m_endArrow = c.endArrow;
        s.m_startArrow = c.startArrow;
        const Bytes bytes = StoreSettings(s);
        // The arrows are the third and fourth values of four bytes each, so they occupy bytes 8 to
        // 15. The check keeps the iterators below within the buffer.
        ASSERT_GE(bytes.size(), 16u);
        EXPECT_EQ(Rec().dw(c.storedEnd).dw(DWORD(c.startArrow)).bytes,
                  Bytes(bytes.begin() + 8, bytes.begin() + 16));
        const CSettings back = LoadSettings(bytes, 10);
        EXPECT_EQ(back.m_endArrow, c.endArrow);
        EXPECT_EQ(back.m_startArrow, c.startArrow);
    }
}

TEST(CSettings, TextureFillBytesWithAndWithoutTexture)
{
    CSettings bare;
    bare.m_fillKind = kFillTexture;
    const Bytes bareBytes = StoreSettings(bare);
    // A texture fill always carries a length behind the opacities, and it is 0 when there is no
    // picture. Without it a reader would take the next record's bytes for the length.
    const Bytes tail = Rec().dw(255).dw(255).dw(0).bytes;
    ASSERT_GE(bareBytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bareBytes.end() - long(tail.size())));
    // Starts at 1, so that a 0 afterwards must have come from the load.
    size_t left = 1;
    CSettings bareBack = LoadSettings(bareBytes, 10, &left);
    EXPECT_EQ(bareBack.m_fillKind, kFillTexture);
    EXPECT_EQ(bareBack.m_pTexture, nullptr);
    EXPECT_EQ(left, 0u);

    CSettings textured;
    textured.m_fillKind = kFillTexture;
    textured.m_fillStyle = 3;
    textured.m_pTexture = NewTexture(RGB(10, 200, 30));
    // The stored block is the byte count followed by the PNG data, with no padding in between.
    const Bytes png = PngOf(textured.m_pTexture);
    const Bytes expected = Rec()
                               .dw(0).dw(0).dw(0).dw(0).dw(0).dw(0)
                               .dw(0x02000000).dw(0x02000000).dw(0x02000000)
                               .dw(9).dw(0).dw(0).dw(3).dw(100).dw(13)
                               .l(0).l(0).dw(255).dw(255).dw(DWORD(png.size()))
                               .append(png)
                               .bytes;
    EXPECT_EQ(StoreSettings(textured), expected);

    CSettings back = LoadSettings(expected, 10, &left);
    EXPECT_EQ(left, 0u);
    ASSERT_NE(back.m_pTexture, nullptr);
    EXPECT_EQ(back.m_pTexture->Width, 4);
    EXPECT_EQ(back.m_pTexture->Height, 3);
    EXPECT_EQ(L_GetPixelColor(back.m_pTexture, 0, 0), RGB(10, 200, 30));
    // The odd corner pixel shows that rows and columns come back in the right order.
    EXPECT_EQ(L_GetPixelColor(back.m_pTexture, 2, 3), RGB(1, 2, 3));
}

// Saving for the 3.x format: no textures (kind 9 becomes solid), no
// opacities. Such a record loads back with versions 6 to 8.
TEST(CSettings, OldFormatRecord)
{
    CTavixApp app;
    CTavixDoc doc;
    CSettings s;
    s.m_fillKind = kFillTexture;
    s.m_fillOpacity = 10;
    s.m_pTexture = NewTexture(RGB(5, 5, 5));
    // Captures by reference, so each call stores with the format settings the document has at that
    // moment.
    const auto store = [&] {
        return pavo_test::Store([&](CArchive& ar) {
            // Serialize learns the target format from the archive's document, so the link has to
            // be set before storing begins.
            ar.m_pDocument = &doc;
            s.Serialize(ar, 0);
        });
    };
    // Kind 9 is written as 2, and the record ends after the gradient point, without opacities or a
    // texture length.
    const Bytes old = Rec()
                          .dw(0).dw(0).dw(0).dw(0).dw(0).dw(0)
                          .dw(0x02000000).dw(0x02000000).dw(0x02000000)
                          .dw(2).dw(0).dw(0).dw(0).dw(100).dw(13)
                          .l(0).l(0)
                          .bytes;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    EXPECT_EQ(store(), old);

    size_t left = 1;
    const CSettings back = LoadSettings(old, 7, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(back.m_fillKind, kFillSolid);
    // The opacity of 10 is lost in this format, and loading fills in 255, fully opaque.
    EXPECT_EQ(back.m_fillOpacity, 255);
    EXPECT_EQ(back.m_secondOpacity, 255);

    // The current format, by the flag or by the level.
    doc.m_nSaveFormat = 2;
    // The two opacities alone account for 8 bytes, so a larger difference means the texture was
    // written too. The old layout needs both the flag and level 3; here the level is 2, and below
    // the flag is off.
    EXPECT_GT(store().size(), old.size() + 8);
    doc.m_bOldFormat = FALSE;
    doc.m_nSaveFormat = 3;
    EXPECT_GT(store().size(), old.size() + 8);
}

// In a gzip file the PNG bytes are stored as they are (level 0), and what
// follows is compressed again.
TEST(CSettings, TextureIsStoredUncompressedInAGzipFile)
{
    pavo_test::ScratchDir dir;
    const CString path = CString::FromUtf8(dir.fileUtf8("texture.qvs"));
    CSettings textured;
    textured.m_fillKind = kFillTexture;
    textured.m_pTexture = new struct_LEAD_Bitmap;
    ASSERT_EQ(L_CreateBitmap(textured.m_pTexture, 64, 64, 24), SUCCESS);
    // Varies the colour from pixel to pixel, so that a misplaced pixel is noticed and the PNG is
    // not trivially small.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            L_PutPixelColor(textured.m_pTexture, y, x, RGB(x * 4, y * 4, (x * y) & 0xFF));
    const Bytes png = PngOf(textured.m_pTexture);
    // 64 KB of zeros shrink to very little, which makes it easy to see whether compression was
    // switched on again after the picture.
    const std::vector<BYTE> zeros(65536, 0);
    {
        CGzipFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        CArchive ar(&file, CArchive::store);
        textured.Serialize(ar, 0);
        ar.Write(zeros.data(), UINT(zeros.size()));
        // The archive is closed before the file because it still holds buffered bytes that must
        // reach the file. The enclosing block then ends before the raw file is read.
        ar.Close();
        file.Close();
    }
    QFile raw(dir.file("texture.qvs"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray onDisk = raw.readAll();
    // Finding the PNG bytes unbroken in the raw file shows that they were neither compressed nor
    // split up.
    EXPECT_TRUE(onDisk.contains(QByteArray(reinterpret_cast<const char*>(png.data()),
                                           qsizetype(png.size()))));
    // If the zeros had been stored uncompressed too, the file would exceed the PNG by at least
    // 65536 bytes. The 4096 leave room for the record, the gzip framing and the compressed zeros.
    EXPECT_LT(onDisk.size(), qsizetype(png.size()) + 4096);

    CGzipFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    CSettings back;
    back.Serialize(ar, 10);
    ASSERT_NE(back.m_pTexture, nullptr);
    // Row 5, column 7 was painted as (7 * 4, 5 * 4, 5 * 7).
    EXPECT_EQ(L_GetPixelColor(back.m_pTexture, 5, 7), RGB(28, 20, 35));
    // One byte more than was written is requested, and the buffer starts as ones. Read must return
    // exactly the number of zeros, which shows that nothing follows them; the spare byte is
    // dropped before comparing.
    std::vector<BYTE> rest(zeros.size() + 1, 1);
    EXPECT_EQ(ar.Read(rest.data(), UINT(rest.size())), zeros.size());
    rest.pop_back();
    EXPECT_EQ(rest, zeros);
}

TEST(CSettings, LoadsOfEveryVersion)
{
    // Version 5: no fill parameter, raster operation, gradient point or
    // opacities; the old fill kinds become gradients.
    struct Old {
        DWORD kind, style;
        int expectedKind, expectedStyle;
    };
    // Kind 5 becomes 7 with a new style for 0, 2 and 6, while style 4 passes unchanged. Kinds 4
    // and 6 also become 7, with the negative styles -4000 and -3000. A solid fill, kind 2, keeps
    // its style 5 in this version.
    for (const Old& c : {Old{5, 2, 7, 1005}, Old{5, 0, 7, 1001}, Old{5, 6, 7, 1009},
                         Old{5, 4, 7, 4}, Old{4, 9, 7, -4000}, Old{6, 9, 7, -3000},
                         Old{2, 5, 2, 5}}) {
        // Packs both inputs into one number for the failure message: 502 is kind 5 with style 2.
        SCOPED_TRACE(c.kind * 100 + c.style);
        size_t left = 1;
        const CSettings s = LoadSettings(CommonHead(c.kind, c.style).bytes, 5, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(s.m_fillKind, c.expectedKind);
        EXPECT_EQ(s.m_fillStyle, c.expectedStyle);
        // The missing fill parameter is read as 80, not as the 100 of a newly made record.
        EXPECT_EQ(s.m_fillParam, 80);
        EXPECT_EQ(s.m_rop, 13);
        EXPECT_EQ(s.m_fillOpacity, 255);
    }

    // Versions 6 to 8: a plain or solid fill loses its style unless it is 256.
    struct Mid {
        DWORD kind, style;
        int expectedStyle;
    };
    // Kinds 0 and 2 drop style 5 to 0, and kind 2 keeps 256. Kinds 1 and 7 are left alone, so
    // their styles arrive unchanged.
    for (const Mid& c : {Mid{2, 5, 0}, Mid{2, 256, 256}, Mid{0, 5, 0}, Mid{1, 5, 5},
                         Mid{7, 1005, 1005}}) {
        SCOPED_TRACE(c.kind * 1000 + c.style);
        size_t left = 1;
        const CSettings s =
            LoadSettings(CommonHead(c.kind, c.style).dw(90).dw(6).l(-5).l(7).bytes, 7, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(s.m_fillStyle, c.expectedStyle);
        EXPECT_EQ(s.m_fillParam, 90);
        EXPECT_EQ(s.m_rop, 6);
        // The coordinates are signed, which the -5 checks.
        EXPECT_EQ(s.m_gradientPoint, CPoint(-5, 7));
        EXPECT_EQ(s.m_fillOpacity, 255);
    }

    // Version 9 and later: every field.
    const CSettings s =
        LoadSettings(CommonHead(1, 5).dw(90).dw(6).l(-5).l(7).dw(128).dw(64).bytes, 9);
    EXPECT_EQ(s.m_lineJoin, 1);
    EXPECT_EQ(s.m_lineCap, 2);
    // The stored 2 has 5 added on loading.
    EXPECT_EQ(s.m_endArrow, 7);
    EXPECT_EQ(s.m_startArrow, 3);
    EXPECT_EQ(s.m_dashStyle, 4);
    EXPECT_EQ(s.m_lineWidth, 1001);
    EXPECT_EQ(s.m_fillColor, 0x020000FFu);
    EXPECT_EQ(s.m_secondColor, 0x0200FF00u);
    EXPECT_EQ(s.m_lineColor, 0x02FF0000u);
    EXPECT_EQ(s.m_lineWidthPt, 28);
    EXPECT_EQ(s.m_shadowColor, 0x00123456u);
    EXPECT_EQ(s.m_fillStyle, 5);
    // From this version on the opacities come from the record, so they are no longer filled in as
    // 255.
    EXPECT_EQ(s.m_fillOpacity, 128);
    EXPECT_EQ(s.m_secondOpacity, 64);
}

TEST(CSettings, DamagedTextureBlocks)
{
    // Stops right after the opacities of a texture fill, so whatever a case appends begins with
    // the texture's byte count.
    const Rec full = CommonHead(9, 0).dw(100).dw(13).l(0).l(0).dw(255).dw(255);

    // Bytes that are no picture: no texture, and the record is read to its end.
    CSettings undecodable;
    // A texture left from before must not survive a failed load, as it would not belong to the
    // loaded record.
    undecodable.m_pTexture = NewTexture(RGB(1, 1, 1));
    pavo_test::Load(Rec(full).dw(4).dw(0xDEADBEEF).dw(0x5A5A5A5A).bytes, [&](CArchive& ar) {
        undecodable.Serialize(ar, 10);
        DWORD marker;
        // The block is announced as 4 bytes. Reading the marker intact shows that exactly those
        // were consumed, so objects stored after a bad picture can still be loaded.
        ar >> marker;
        EXPECT_EQ(marker, 0x5A5A5A5Au);
    });
    EXPECT_EQ(undecodable.m_pTexture, nullptr);
    EXPECT_EQ(undecodable.m_fillKind, kFillTexture);

    // The cause separates two failures. The count 0xFFFFFFF0 is rejected for its size, while 5 <<
    // 20 (5242880) passes that check and fails because just four bytes follow. Exceptions of
    // another type are not caught here and make the test fail.
    const auto expectCause = [](const Bytes& bytes, int cause) {
        try {
            LoadSettings(bytes, 10);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, cause);
        }
    };
    // A count beyond any real texture is refused before anything is read.
    expectCause(Rec(full).dw(0xFFFFFFF0).bytes, CArchiveException::genericException);
    // A count beyond the bytes left ends in the end-of-file error.
    expectCause(Rec(full).dw(5u << 20).dw(1).bytes, CArchiveException::endOfFile);
}
