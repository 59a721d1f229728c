// The shared glyph-record pool: keys, sharing, copy on release.
#include "text/CGlyphPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

CChar* NewRecord(const char* face, BYTE code, double size, int outlinePoints = 3)
{
    auto* record = new CChar;
    std::strncpy(record->m_LogFont.lfFaceName, face, LF_FACESIZE - 1);
    record->m_cCode = code;
    record->m_dFontSize = size;
    record->m_dBaseSize = size;
    record->m_dExtrudeFactor = 1.0; // another factor is never shared
    for (int i = 0; i < outlinePoints; ++i) {
        record->m_pPoints.push_back({i, -i});
        record->m_pKinds.push_back(1);
    }
    record->m_pContourSizes.push_back(outlinePoints);
    record->m_nPoints = outlinePoints;
    record->m_nContours = 1;
    return record;
}

TEST(GlyphPoolKey, WidensTheFirstFaceByteAsSignedAndTruncatesTheSize)
{
    struct Case {
        const char* face;
        BYTE code;
        double size;
        uint32_t key;
    };
    const Case cases[] = {
        {"Arial", 'A', 12.9, ((12u << 8) + 'A') * 256u + 'A'},
        {"\x80tiquette", 0x41, 10.0, ((10u << 8) + 65408u) * 256u + 0x41},
        {"\xC9l\xE9gante", 0xE9, 300.5, ((300u << 8) + 65481u) * 256u + 0xE9},
        {"\xFF", 255, 1.0, ((1u << 8) + 65535u) * 256u + 255u},
        {"", 32, 0.4, 32u},
        // A large size wraps in 32 bits instead of overflowing a signed shift.
        {"Z", 7, 40000.0, uint32_t((((40000ull << 8) + 'Z') << 8) + 7)},
        {"Z", 7, -2.0, uint32_t((((uint32_t(-2) << 8) + 'Z') << 8) + 7)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CChar> record(NewRecord(c.face, c.code, c.size));
        EXPECT_EQ(GlyphPoolKey(*record), c.key) << c.face << ' ' << c.size;
    }
}

TEST(GlyphPool, EqualRecordsShareOneAndReleaseCopiesOnWrite)
{
    CGlyphPool pool;
    CChar* first = NewRecord("Arial", 'a', 12.0);
    CChar* second = NewRecord("Arial", 'a', 12.0);
    EXPECT_EQ(pool.ShareChar(&first), first);
    EXPECT_EQ(pool.ShareChar(&second), first); // the duplicate is deleted
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->m_nRefCount, 2);
    ASSERT_NE(pool.Lookup(GlyphPoolKey(*first)), nullptr);
    EXPECT_EQ(pool.Lookup(GlyphPoolKey(*first))->m_records.size(), 1u);

    // Another style under the same key is a record of its own.
    CChar* bold = NewRecord("Arial", 'a', 12.0);
    bold->m_LogFont.lfWeight = 700;
    EXPECT_EQ(pool.ShareChar(&bold), bold);
    EXPECT_EQ(pool.Lookup(GlyphPoolKey(*first))->m_records.size(), 2u);

    // Released without deleting while shared: a private copy, count 1.
    CChar* mine = first;
    CChar* copy = pool.ReleaseSharedChar(&mine, FALSE);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first);
    EXPECT_EQ(mine, copy);
    EXPECT_EQ(copy->m_nRefCount, 1);
    EXPECT_EQ(first->m_nRefCount, 1);
    EXPECT_TRUE(*copy == *first);
    EXPECT_EQ(copy->m_pPoints.size(), first->m_pPoints.size());
    // Changed and shared again, it is pooled on its own.
    copy->m_cCode = 'b';
    EXPECT_EQ(pool.ShareChar(&copy), copy);

    // The last holder with the delete flag: gone from the pool.
    CChar* last = first;
    EXPECT_EQ(pool.ReleaseSharedChar(&last, TRUE), nullptr);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(pool.Lookup(GlyphPoolKey(*bold))->m_records.size(), 1u);

    // A record the pool does not hold: null, and it stays the caller's.
    std::unique_ptr<CChar> stranger(NewRecord("Arial", 'a', 12.0));
    CChar* raw = stranger.get();
    EXPECT_EQ(pool.ReleaseSharedChar(&raw, TRUE), nullptr);
    std::unique_ptr<CChar> unknownKey(NewRecord("Nothing", 'q', 99.0));
    raw = unknownKey.get();
    EXPECT_EQ(pool.ReleaseSharedChar(&raw, FALSE), nullptr);

    // The last holder without the flag takes the record out for itself.
    CChar* only = bold;
    EXPECT_EQ(pool.ReleaseSharedChar(&only, FALSE), bold);
    EXPECT_TRUE(pool.Lookup(GlyphPoolKey(*bold))->m_records.empty()); // an empty list stays
    delete bold;
}

TEST(GlyphPool, SharedRecordReleasedWithDeleteStaysForTheOthers)
{
    CGlyphPool pool;
    CChar* a = NewRecord("\xE9", 0xE9, 24.0);
    CChar* b = NewRecord("\xE9", 0xE9, 24.0);
    pool.ShareChar(&a);
    pool.ShareChar(&b);
    CChar* holder = a;
    EXPECT_EQ(pool.ReleaseSharedChar(&holder, TRUE), a);
    EXPECT_EQ(a->m_nRefCount, 1);
    pool.RemoveAll(); // deletes the lists with their records
    EXPECT_EQ(pool.GetListCount(), 0u);
}

} // namespace
