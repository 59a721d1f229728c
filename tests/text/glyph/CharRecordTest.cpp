// The glyph record: copies, what makes two records shareable, the archive
// and the spacing query.
#include "drawing/CSurface.h"
#include "platform/gdi/CDC.h"
#include "tests/drawing/ArchiveBytes.h"
#include "text/CGlyphPool.h"
#include "text/glyph/CChar.h"
#include "text/layout/MeasureContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using pavo_test::Bytes;
using pavo_test::Rec;

// The schema of the graphic-text character that loads the record.
constexpr int kCharVersion = 10;

// The extrusion factor is set to 1.0 because equality refuses any other value, and two letters
// made here with the same arguments must be shareable.
std::unique_ptr<CChar> Letter(BYTE code, const char* face = "Arial", double size = 12.0)
{
    auto record = std::make_unique<CChar>();
    std::strncpy(record->m_LogFont.lfFaceName, face, LF_FACESIZE - 1);
    record->m_LogFont.lfHeight = -120;
    record->m_LogFont.lfWeight = 400;
    record->m_cCode = code;
    record->m_dFontSize = size;
    record->m_dBaseSize = size;
    record->m_dSize = size;
    record->m_dExtrudeFactor = 1.0;
    return record;
}

// An outline of two contours (3 and 2 points) and its surface, built.
void GiveOutline(CChar& record)
{
    // The numbers have to agree: the contour sizes 3 + 2 give the five points, and there is one
    // kind for each point. The stale flag is cleared last, as the assignment clones a surface only
    // when it counts as built.
    record.m_pPoints = {{0, 0}, {100, 0}, {50, 80}, {10, 10}, {20, 20}};
    record.m_pKinds = {1, 2, 2, 1, 2};
    record.m_pContourSizes = {3, 2};
    record.m_pFlatSizes = {0, 0};
    record.m_nPoints = 5;
    record.m_nContours = 2;
    record.m_pSurface = std::make_unique<CSurface>();
    record.m_bSurfaceStale = 0;
}

TEST(CharRecord, SharedLetterMadeBoldTakesAPrivateCopyAndSharesAgainWhenNormal)
{
    CGlyphPool pool;
    // ShareChar takes the address of the pointer because it may replace the record by an equal one
    // already pooled. After both calls the two pointers are the same and the record counts two
    // users.
    CChar* first = Letter('a').release();
    CChar* second = Letter('a').release();
    pool.ShareChar(&first);
    pool.ShareChar(&second);
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->m_nRefCount, 2);

    // Bold: rule 2 then rule 1.
    CChar* mine = pool.ReleaseSharedChar(&second, FALSE);
    ASSERT_NE(mine, first);
    // The weight may be changed only on the private copy; written to the shared record, it would
    // turn the other letter bold too.
    mine->m_LogFont.lfWeight = 700;
    // No equal record is pooled yet, so the bold one stays separate and each record has one user.
    pool.ShareChar(&mine);
    EXPECT_NE(mine, first);
    EXPECT_EQ(first->m_nRefCount, 1);
    EXPECT_EQ(mine->m_nRefCount, 1);

    // Normal again: the first record is shared once more.
    mine = pool.ReleaseSharedChar(&mine, FALSE);
    mine->m_LogFont.lfWeight = 400;
    // Equal to the first record again, the private copy gives way to it. The pool must then hold a
    // single record under that key, with no leftover duplicate.
    pool.ShareChar(&mine);
    EXPECT_EQ(mine, first);
    EXPECT_EQ(first->m_nRefCount, 2);
    EXPECT_EQ(pool.Lookup(GlyphPoolKey(*first))->m_records.size(), 1u);
}

TEST(CharRecord, EqualityComparesWhatSharingNeedsAndRefusesSomeExtrusions)
{
    struct Case {
        const char* what;
        std::function<void(CChar&)> change; // applied to the second record
        bool equal;
    };
    // Each entry alters one member of an otherwise equal pair. Widths 0 and 1 count as equal, 0
    // and 2 do not. The six points are the two of m_ptSize followed by the four of m_ptCaret, so
    // m_ptCaret[0] is the third, which is compared, and m_ptCaret[2] the fifth, which is not.
    const Case cases[] = {
        {"the same", [](CChar&) {}, true},
        {"widths 1 apart", [](CChar& r) { r.m_LogFont.lfWidth = 1; }, true},
        {"widths 2 apart", [](CChar& r) { r.m_LogFont.lfWidth = 2; }, false},
        {"reference count", [](CChar& r) { r.m_nRefCount = 9; }, true},
        {"average width", [](CChar& r) { r.m_dAvgWidth = 3.5; }, true},
        {"current size", [](CChar& r) { r.m_dBaseSize = 30.0; }, true},
        {"third transformation", [](CChar& r) { r.m_Transform3.SetFromParams(1, 2.0, 0, 0, 0.0, 0.0); }, true},
        {"outline", [](CChar& r) { GiveOutline(r); }, true},
        {"bold", [](CChar& r) { r.m_LogFont.lfWeight = 700; }, false},
        {"face", [](CChar& r) { std::strcpy(r.m_LogFont.lfFaceName, "Arial Black"); }, false},
        {"nominal size", [](CChar& r) { r.m_dFontSize = 14.0; }, false},
        {"outline size", [](CChar& r) { r.m_dSize = 14.0; }, false},
        {"style", [](CChar& r) { r.m_Settings.m_lineWidth = 35; }, false},
        {"geometry value 2", [](CChar& r) { r.m_dScaleY = 1.0; }, false},
        {"third point of six", [](CChar& r) { r.m_ptCaret[0].y = 5; }, false},
        {"fifth point of six", [](CChar& r) { r.m_ptCaret[2].y = 5; }, true},
        {"first frame corners", [](CChar& r) { r.m_ptInk[3].x = 5; }, false},
        {"second frame corners", [](CChar& r) { r.m_ptInkRef[3].x = 5; }, true},
        {"extrusion steps", [](CChar& r) { r.m_nExtrudeSteps = 4; }, false},
        {"extruded", [](CChar& r) { r.m_bExtruded = 1; }, false},
    };
    for (const Case& c : cases) {
        const auto a = Letter('a');
        auto b = Letter('a');
        c.change(*b);
        // Checked both ways round, since a comparison that favours one side would make sharing
        // depend on the order in which letters arrive.
        EXPECT_EQ(*a == *b, c.equal) << c.what;
        EXPECT_EQ(*b == *a, c.equal) << c.what;
    }
    // Extrusion type 2 or a factor other than 1.0: never, not even to itself.
    auto typed = Letter('a');
    // Such a record is unequal even to itself, so a search by equality never finds a partner for
    // it.
    typed->m_nExtrudeType = 2;
    EXPECT_FALSE(*typed == *typed);
    auto half = Letter('a');
    half->m_dExtrudeFactor = 0.5;
    EXPECT_FALSE(*half == *half);
    EXPECT_FALSE(*Letter('a') == *half);
}

TEST(CharRecord, CopyConstructorLeavesTheOutlineAndAssignmentCopiesIt)
{
    auto source = Letter('a');
    GiveOutline(*source);
    source->m_ptOffset = {7, 8};
    source->m_ptSize[1] = {0, 120000};
    source->m_ptCaret[3] = {0, -4};
    source->m_ptCell[2] = {300, 9};
    source->m_bExtruded = 1;
    source->m_Extrusions.emplace_back(new CSurface);

    // The copy constructor drops the outline, the surface, the extrusions and several point
    // groups, and marks the surface as stale so that it counts as not built. The caret points are
    // kept.
    const CChar byValue(*source);
    EXPECT_TRUE(byValue.m_pPoints.empty());
    EXPECT_EQ(byValue.m_nPoints, 0);
    EXPECT_EQ(byValue.m_pSurface, nullptr);
    EXPECT_EQ(byValue.m_bSurfaceStale, 1);
    EXPECT_EQ(byValue.m_ptOffset.x, 0);
    EXPECT_EQ(byValue.m_ptSize[1].y, 0);
    EXPECT_EQ(byValue.m_ptCell[2].x, 0);
    EXPECT_EQ(byValue.m_ptCaret[3].y, -4);
    EXPECT_TRUE(byValue.m_Extrusions.empty());

    CChar deep;
    // Assignment copies more than the constructor: the outline, the offset, the cell corners and
    // the extrusions, with a surface of its own so that the two records do not share one. The
    // m_ptSize points are left out here too, so y stays 0 instead of 120000.
    deep = *source;
    EXPECT_EQ(deep.m_nPoints, 5);
    EXPECT_EQ(deep.m_pContourSizes, source->m_pContourSizes);
    ASSERT_NE(deep.m_pSurface, nullptr);
    EXPECT_NE(deep.m_pSurface.get(), source->m_pSurface.get());
    EXPECT_EQ(deep.m_bSurfaceStale, 0);
    EXPECT_EQ(deep.m_ptOffset.y, 8);
    EXPECT_EQ(deep.m_ptCell[2].x, 300);
    EXPECT_EQ(deep.m_ptSize[1].y, 0);
    EXPECT_EQ(deep.m_Extrusions.size(), 1u);

    // A surface still to be built is not cloned; control characters and
    // plain glyphs take no outline.
    source->m_bSurfaceStale = 1;
    // The target still holds a surface from the assignment before, so this also shows that the old
    // one is dropped. The points are copied all the same.
    deep = *source;
    EXPECT_EQ(deep.m_pSurface, nullptr);
    EXPECT_EQ(deep.m_bSurfaceStale, 1);
    EXPECT_EQ(deep.m_nPoints, 5);
    // The target has five points when the loop starts, so these codes must clear an outline
    // already there, not just skip the copying.
    for (BYTE code : {BYTE(0), BYTE(8), BYTE(9), BYTE(10), BYTE(13)}) {
        source->m_cCode = code;
        deep = *source;
        EXPECT_EQ(deep.m_nPoints, 0) << int(code);
    }
    // A plain glyph must be a letter without extrusion, so both earlier changes are taken back
    // before the deferred flag is set; the assertion makes sure that the case is the intended one.
    source->m_cCode = 'a';
    source->m_bExtruded = 0;
    source->m_bDeferred = 1;
    ASSERT_TRUE(source->IsPlainGlyph());
    deep = *source;
    EXPECT_TRUE(deep.m_pPoints.empty());

    deep.m_bDeferred = 0;
    GiveOutline(deep);
    // Besides emptying the arrays, freeing resets the counts and marks the surface as stale, so
    // that no count refers to points that are gone.
    deep.FreeOutline();
    EXPECT_EQ(deep.m_pSurface, nullptr);
    EXPECT_EQ(deep.m_nContours, 0);
    EXPECT_TRUE(deep.m_pKinds.empty());
    EXPECT_EQ(deep.m_bSurfaceStale, 1);
}

TEST(CharRecord, PlainGlyphNeedsTheFlagDefaultStyleAndNoExtrusion)
{
    // Each condition is broken alone and then put right again, so every refusal has exactly one
    // cause.
    auto r = Letter('a');
    EXPECT_FALSE(r->IsPlainGlyph());
    r->m_bDeferred = 1;
    EXPECT_TRUE(r->IsPlainGlyph());
    r->m_Settings.m_fillKind = 0;
    EXPECT_FALSE(r->IsPlainGlyph());
    r->m_Settings.m_fillKind = kFillSolid;
    r->m_Settings.m_lineWidth = 1;
    EXPECT_FALSE(r->IsPlainGlyph());
    r->m_Settings.m_lineWidth = 0;
    r->m_bExtruded = 1;
    EXPECT_FALSE(r->IsPlainGlyph());
}

// The record's own bytes for "Ab" Arial, code c, plain flag p; outline is
// the bytes of item 12 (empty for a plain record).
Bytes Head(BYTE code, BYTE plain)
{
    Rec r;
    r.l(-120).l(1).l(0).l(0).l(700);           // height, width, escapement, orientation, weight
    r.b(1).b(0).b(0).b(0).b(0).b(0).b(0).b(0); // italic, underline, strike-out, charset...
    // The face name is stored as a length byte followed by its characters, without a closing zero.
    r.b(5);
    for (char ch : std::string("Arial"))
        r.b(BYTE(ch));
    r.b(code);
    // The two corner groups are interleaved, not stored one after the other. For k = 2 the bytes
    // hold (2, -2) of m_ptInk and then (20, -20) of m_ptInkRef.
    for (int k = 0; k < 4; ++k)
        r.l(k).l(-k).l(10 * k).l(-10 * k); // k-th corners of both groups
    r.f32(0.0f).f32(1.5f).f32(2.5f);       // the ignored float, geometry values
    r.l(3).l(4);                           // reference point
    // This flag tells the reader whether outline data follows the head, so it must agree with what
    // the caller appends.
    r.b(plain);
    r.l(5).l(6).l(7).l(8);                 // two points
    r.f32(100.0f).f32(428571.0f);          // average width, em height
    return r.bytes;
}

Bytes Tail(const Bytes& settings, const Bytes& transforms)
{
    // The part after the outline, the same for plain and outlined records. The sub-records come
    // last, the settings before the transformations.
    Rec r;
    r.l(96);                   // outline font height
    r.f32(12.0f).f32(14.0f);   // nominal, current size
    // The first two points are m_ptSize, the other four m_ptCaret. So m_ptCaret[3] is point 5,
    // stored as (5, 105).
    for (int i = 0; i < 6; ++i) // six points
        r.l(i).l(i + 100);
    // Again in pairs: for each k a corner of m_ptCell, with y = 1, then one of m_ptCellRef, with y
    // = 2.
    for (int k = 0; k < 4; ++k) // eight points, in pairs
        r.l(k).l(1).l(k).l(2);
    r.f32(0.25f).f32(0.5f).l(3).f32(1.0f); // extrusion values
    r.b(0).b(1).b(9);                      // extruded, type, extra
    r.append(settings).append(transforms);
    return r.bytes;
}

// Lets the settings and a transformation write their own default bytes. The archive tests thus fix
// only the record's own layout and do not break when the format of one of those classes changes.
// The record holds three transformations, hence the repetition.
struct SubRecords {
    Bytes settings;
    Bytes transforms;
    SubRecords()
    {
        CSettings s;
        settings = pavo_test::Store([&](CArchive& ar) { s.Serialize(ar, 0); });
        CTransformator t;
        const Bytes one = pavo_test::Store([&](CArchive& ar) { t.Serialize(ar); });
        for (int i = 0; i < 3; ++i)
            transforms.insert(transforms.end(), one.begin(), one.end());
    }
};

Bytes Outline()
{
    Rec r;
    // The sizes 2 + 1 add up to the three points announced; the reader checks this sum. Each point
    // follows as x, y and a kind byte.
    r.dw(2).dw(3).dw(2).dw(1); // contours, points, points per contour
    r.l(0).l(0).b(1).l(100).l(0).b(2).l(50).l(80).b(3);
    return r.bytes;
}

// Sets the members to the values that Head() and Tail() write, so a change in one place needs the
// same change in the others. The character code, the plain flag and the outline are left to the
// test.
void Fill(CChar& r)
{
    std::strcpy(r.m_LogFont.lfFaceName, "Arial");
    r.m_LogFont.lfHeight = -120;
    r.m_LogFont.lfWidth = 1;
    r.m_LogFont.lfWeight = 700;
    r.m_LogFont.lfItalic = 1;
    for (int k = 0; k < 4; ++k) {
        r.m_ptInk[k] = {k, -k};
        r.m_ptInkRef[k] = {10 * k, -10 * k};
        r.m_ptCell[k] = {k, 1};
        r.m_ptCellRef[k] = {k, 2};
    }
    r.m_dScaleX = 1.5;
    r.m_dScaleY = 2.5;
    r.m_ptOffset = {3, 4};
    r.m_ptAnchor[0] = {5, 6};
    r.m_ptAnchor[1] = {7, 8};
    // The record stores these as 32-bit floats, so the tests use values that such a float holds
    // exactly; others would come back slightly changed and fail the exact comparisons.
    r.m_dAvgWidth = 100.0;
    r.m_dEmHeight = 428571.0;
    r.m_nRequestHeight = 96;
    r.m_dFontSize = 12.0;
    r.m_dBaseSize = 14.0;
    for (int i = 0; i < 2; ++i)
        r.m_ptSize[i] = {i, i + 100};
    for (int i = 0; i < 4; ++i)
        r.m_ptCaret[i] = {i + 2, i + 102};
    r.m_dExtrudeX = 0.25;
    r.m_dExtrudeY = 0.5;
    r.m_nExtrudeSteps = 3;
    r.m_dExtrudeFactor = 1.0;
    r.m_nExtrudeType = 1;
    r.m_nExtra = 9;
}

TEST(CharRecordArchive, StoresTheHandWrittenLayout)
{
    const SubRecords sub;
    CChar plain;
    Fill(plain);
    plain.m_cCode = 'b';
    plain.m_bDeferred = 1;
    GiveOutline(plain); // a plain record stores none of it
    plain.m_dScaleX = 1.5;
    Bytes expected = Head('b', 1);
    const Bytes tail = Tail(sub.settings, sub.transforms);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { plain.Serialize(ar, 0); }), expected);

    // The same record without the plain flag: the outline now stands between head and tail, and
    // the rest of the bytes is unchanged.
    CChar outlined;
    Fill(outlined);
    outlined.m_cCode = 'b';
    outlined.m_pPoints = {{0, 0}, {100, 0}, {50, 80}};
    outlined.m_pKinds = {1, 2, 3};
    outlined.m_pContourSizes = {2, 1};
    outlined.m_nPoints = 3;
    outlined.m_nContours = 2;
    expected = Head('b', 0);
    const Bytes outline = Outline();
    expected.insert(expected.end(), outline.begin(), outline.end());
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { outlined.Serialize(ar, 0); }), expected);
}

TEST(CharRecordArchive, LoadsAndGivesASurfaceOnlyToOutlinedLetters)
{
    const SubRecords sub;
    const Bytes tail = Tail(sub.settings, sub.transforms);
    struct Case {
        BYTE code;
        BYTE plain;
        bool surface;
    };
    // A surface is expected only for a letter that is not plain. Control codes and the space get
    // none, while 0xE9 shows that codes above 127 count as letters.
    const Case cases[] = {{'b', 0, true},  {'b', 1, false}, {0, 0, false},  {8, 0, false},
                          {9, 0, false},   {10, 0, false},  {13, 0, false}, {' ', 0, false},
                          {' ', 1, false}, {0xE9, 0, true}};
    for (const Case& c : cases) {
        Bytes bytes = Head(c.code, c.plain);
        // A plain record has no outline bytes at all; if they were added, the reader would take
        // them for the start of the tail.
        if (c.plain == 0) {
            const Bytes outline = Outline();
            bytes.insert(bytes.end(), outline.begin(), outline.end());
        }
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        CChar r;
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { r.Serialize(ar, kCharVersion); }), 0u) << int(c.code);
        EXPECT_EQ(r.m_pSurface != nullptr, c.surface) << int(c.code);
        EXPECT_EQ(r.m_bSurfaceStale, c.surface ? 0 : 1) << int(c.code);
        // The outline itself depends only on the plain flag. A space or control code stored with
        // one is loaded with its two contours and three points but stays without a surface, and
        // its stale flag remains 1.
        EXPECT_EQ(r.m_nContours, c.plain ? 0 : 2);
        EXPECT_EQ(r.m_nPoints, c.plain ? 0 : 3);
        EXPECT_EQ(r.m_ppContourLines.size(), c.plain ? 0u : 2u);
        EXPECT_STREQ(r.m_LogFont.lfFaceName, "Arial");
        EXPECT_EQ(r.m_LogFont.lfHeight, -120);
        EXPECT_EQ(r.m_LogFont.lfItalic, 1);
        EXPECT_EQ(r.m_dScaleY, 2.5);
        EXPECT_EQ(r.m_ptInkRef[3].x, 30);
        EXPECT_EQ(r.m_ptCaret[3].y, 105);
        EXPECT_EQ(r.m_ptCellRef[1].y, 2);
        EXPECT_EQ(r.m_dBaseSize, 14.0);
        EXPECT_EQ(r.m_nExtrudeType, 1);
        EXPECT_EQ(r.m_nExtra, 9);
    }
    CChar r;
    Bytes bytes = Head('b', 0);
    const Bytes outline = Outline();
    bytes.insert(bytes.end(), outline.begin(), outline.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    pavo_test::Load(bytes, [&](CArchive& ar) { r.Serialize(ar, kCharVersion); });
    // Asserted before the indexing below, which would otherwise read past the end of a short
    // outline.
    ASSERT_EQ(r.m_pPoints.size(), 3u);
    EXPECT_EQ(r.m_pPoints[2].y, 80);
    EXPECT_EQ(r.m_pKinds[2], 3);
    EXPECT_EQ(r.m_pContourSizes[0], 2);
}

TEST(CharRecordArchive, DamagedRecordsRaiseTheArchiveError)
{
    const SubRecords sub;
    const Bytes tail = Tail(sub.settings, sub.transforms);
    // Builds a record that is sound except for the given outline, so the error can come only from
    // there.
    auto with = [&](const Bytes& outline) {
        Bytes bytes = Head('b', 0);
        bytes.insert(bytes.end(), outline.begin(), outline.end());
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    Bytes longFace = Head('b', 1);
    longFace[33] = 32; // the face's length byte
    longFace.insert(longFace.begin() + 34, 27, BYTE('x'));
    // In the fourth entry the contour sizes 2 + 2 = 4 contradict the three points announced. In
    // the last one the counts agree, 1048575 points in one contour, but the data ends long before
    // that, so the reader has to compare the count with the bytes left.
    const Bytes damaged[] = {
        longFace,
        with(Rec().dw(CChar::kMaxContours + 1).dw(3).bytes),             // contours over the cap
        with(Rec().dw(1).dw(CChar::kMaxPoints + 1).dw(1).bytes),         // points over the cap
        with(Rec().dw(2).dw(3).dw(2).dw(2).bytes),                       // counts not adding up
        with(Rec().dw(1).dw(0xFFFFF).dw(0xFFFFF).l(0).l(0).b(1).bytes), // beyond the bytes left
    };
    int i = 0;
    for (const Bytes& bytes : damaged) {
        CChar r;
        EXPECT_THROW(pavo_test::Load(bytes, [&](CArchive& ar) { r.Serialize(ar, kCharVersion); }), CArchiveException)
            << i++;
    }
}

TEST(CharRecord, SpacingOfALetterComesFromTheContext)
{
    LOGFONT lf;
    lf.lfHeight = -120;
    std::strcpy(lf.lfFaceName, "Arial");
    CDC* dc = MeasureContext().Select(lf);
    ASSERT_NE(dc, nullptr);
    ABC abc;
    ASSERT_TRUE(GetCharABCWidth(dc, 'a', &abc, nullptr));
    // The sum of the three values is the advance width. Arial's "a" is about 0.556 em wide, and
    // 0.556 x 120 = 66.7 rounds to 67. The cast keeps the sum signed, since the A and C spacings
    // can be negative while the B width is unsigned.
    EXPECT_EQ(abc.abcA + int(abc.abcB) + abc.abcC, 67);
    EXPECT_GT(abc.abcB, 0u);
    // Without a device context the query reports failure instead of using the pointer.
    EXPECT_FALSE(GetCharABCWidth(nullptr, 'a', &abc, nullptr));
}

} // namespace
