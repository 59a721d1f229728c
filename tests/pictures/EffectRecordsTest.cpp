/*
 * Holds effects (SEffet) and picture frames (CCadre) to fixed defaults, copying rules and archive
 * bytes. Expected records are spelled out value by value with Rec, then fed to Serialize through
 * pavo_test::Load or compared with what pavo_test::Store collects, so reading and writing are each
 * checked against known bytes and not just against one another. The layout read depends on the
 * version given to Serialize and on legacyRecords, which a ScopedState puts in force; the 3.x
 * layout written depends on the document attached to the archive.
 */
#include "pictures/CCadre.h"
#include "pictures/SEffet.h"

#include "document/CGzipFile.h"
#include "document/CTavixDoc.h"
#include "platform/imaging/LeadFile.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/pictures/PictureTestState.h"

#include <QFile>
#include <gtest/gtest.h>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// The ten parameters get consecutive values, so one read from the wrong slot shows: Params(11,
// 100) puts 100 in the first and 109 in the tenth. The picture flag that ends a record is left to
// the caller.
Rec Params(DWORD type, DWORD first)
{
    Rec r;
    r.dw(type);
    for (DWORD i = 0; i < 10; ++i)
        r.dw(first + i);
    return r;
}

// Coordinates are row, then column. Only the two diagonal pixels are given a colour, and the tests
// look at those two alone.
Bytes Png2x2()
{
    struct_LEAD_Bitmap b;
    EXPECT_EQ(L_CreateBitmap(&b, 2, 2, 24), SUCCESS);
    L_PutPixelColor(&b, 0, 0, RGB(255, 0, 0));
    L_PutPixelColor(&b, 1, 1, RGB(0, 0, 255));
    QByteArray png;
    EXPECT_EQ(L_SaveBitmapMemory(&png, &b, FILE_PNG, 0, 0), SUCCESS);
    L_FreeBitmap(&b);
    return Bytes(png.begin(), png.end());
}

} // namespace

TEST(SEffet, DefaultsNamesAndCopies)
{
    SEffet e;
    EXPECT_EQ(e.m_nType, 0);
    EXPECT_EQ(e.m_nParam1 + e.m_nParam2 + e.m_nParam8, 0u);
    EXPECT_EQ(e.m_nParam9, 50u);
    EXPECT_EQ(e.m_nParam10, 50u);
    // Filled beforehand, so the empty result shows that GetName clears the string for type 0 and
    // does not just leave it.
    CString name = "x";
    e.GetName(name);
    EXPECT_TRUE(name.IsEmpty());
    // Different kinds may share a name (3 and 33, 37 and 38), and 9, 44 and -3 all get the general
    // one, so a name does not identify a kind.
    const struct {
        int type;
        const char* name;
    } names[] = {{9, "Effet sur l'image"}, {44, "Effet sur l'image"}, {-3, "Effet sur l'image"},
                 {3, "Relief"}, {33, "Relief"}, {37, "Page qui tourne"}, {38, "Page qui tourne"},
                 {43, "Océan"}, {1, "Bruit"}, {8, "Combinaison d'images"}};
    for (const auto& n : names) {
        e.m_nType = n.type;
        e.GetName(name);
        EXPECT_EQ(name.ToQString(), QString::fromUtf8(n.name)) << n.type;
    }

    // Copies own their picture; assigning one without picture frees it.
    SEffet withPicture;
    withPicture.m_nType = 8;
    withPicture.m_pBitmap = new struct_LEAD_Bitmap;
    ASSERT_EQ(L_CreateBitmap(withPicture.m_pBitmap, 3, 3, 24), SUCCESS);
    SEffet copy(withPicture);
    ASSERT_NE(copy.m_pBitmap, nullptr);
    EXPECT_NE(copy.m_pBitmap, withPicture.m_pBitmap);
    EXPECT_EQ(copy.m_pBitmap->Width, 3);
    copy = SEffet();
    EXPECT_EQ(copy.m_pBitmap, nullptr);
    EXPECT_EQ(copy.m_nType, 0);
}

// Hand-written records of every form, read back.
TEST(SEffet, ReadsEveryRecordForm)
{
    {
        SEffet e;
        // The closing 0 is the picture flag: nothing follows it.
        const Bytes bytes = Params(11, 100).dw(0).bytes;
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { e.Serialize(ar, 10); }), 0u);
        EXPECT_EQ(e.m_nType, 11);
        EXPECT_EQ(e.m_nParam1, 100u);
        EXPECT_EQ(e.m_nParam10, 109u);
        EXPECT_EQ(e.m_pBitmap, nullptr);
    }
    {
        const Bytes png = Png2x2();
        SEffet e;
        // Flag 1, then the byte count, then the PNG itself.
        const Bytes bytes = Params(8, 0).dw(1).dw(DWORD(png.size())).append(png).bytes;
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { e.Serialize(ar, 10); }), 0u);
        ASSERT_NE(e.m_pBitmap, nullptr);
        EXPECT_EQ(L_GetPixelColor(e.m_pBitmap, 1, 1), RGB(0, 0, 255));
        // Written again: the same bytes.
        EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { e.Serialize(ar, 10); }), bytes);
    }
    {
        picture_test::PictureState state;
        // With this state a record starts with one more DWORD. Were 0xDEAD not skipped, it would
        // be read as the kind and the 5 as the first parameter.
        state.legacyRecords = 2;
        text_test::ScopedState scope(state);
        SEffet e;
        const Bytes bytes = Rec().dw(0xDEAD).append(Params(5, 1).bytes).dw(0).bytes;
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { e.Serialize(ar, 10); }), 0u);
        EXPECT_EQ(e.m_nType, 5);
        EXPECT_EQ(e.m_nParam1, 1u);
    }
    // Before version 9: kind, parameters 3 and 4, 136 bytes; kinds renamed.
    for (const auto& [stored, read] : {std::pair{8, 0}, std::pair{10, 11}, std::pair{4, 4}}) {
        SEffet e;
        // The 136 filler bytes are not zero, so a parameter wrongly taken from them would not pass
        // for an unset one.
        const Bytes bytes = Rec().dw(DWORD(stored)).dw(7).dw(9).append(Bytes(136, 0xAB)).bytes;
        EXPECT_EQ(pavo_test::Load(bytes, [&](CArchive& ar) { e.Serialize(ar, 8); }), 0u);
        EXPECT_EQ(e.m_nType, read);
        EXPECT_EQ(e.m_nParam3, 7u);
        EXPECT_EQ(e.m_nParam4, 9u);
    }
}

// The old layout is chosen by the document's two fields, not by the version argument, which stays
// 10. Kinds 9 and 43 are written as 0, while 7 keeps its number.
TEST(SEffet, WritesThe3xFormat)
{
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    for (const auto& [kind, written] : {std::pair{9, 0}, std::pair{7, 7}, std::pair{43, 0}}) {
        SEffet e;
        e.m_nType = kind;
        // This value has no place in the old record: only parameters 3 and 4 are expected back,
        // followed by zeros.
        e.m_nParam1 = 5;
        e.m_nParam3 = 30;
        e.m_nParam4 = 40;
        const Bytes bytes = pavo_test::Store([&](CArchive& ar) {
            // Serialize learns the save format through the archive, so the document must be
            // attached before the call.
            ar.m_pDocument = &doc;
            e.Serialize(ar, 10);
        });
        // The form versions before 9 read: kind, parameters 3 and 4, 136 bytes.
        EXPECT_EQ(bytes, Rec().dw(DWORD(written)).dw(30).dw(40).append(Bytes(136, 0)).bytes) << kind;
    }
}

// A damaged count refuses before allocating; a truncated picture too.
TEST(SEffet, RefusesBadPictureCounts)
{
    // Almost 4 GiB, one byte more than 64 MiB, and a modest 500 of which only 10 bytes are
    // present.
    for (const DWORD n : {DWORD(0xFFFFFFF0), DWORD(64u << 20) + 1, DWORD(500)}) {
        SEffet e;
        const Bytes bytes = Params(8, 0).dw(1).dw(n).append(Bytes(10, 1)).bytes;
        EXPECT_THROW(pavo_test::Load(bytes, [&](CArchive& ar) { e.Serialize(ar, 10); }), CArchiveException)
            << n;
        EXPECT_EQ(e.m_pBitmap, nullptr);
    }
}

// In a gzip document the PNG bytes are stored as they are.
TEST(SEffet, PictureIsStoredUncompressedInAGzipFile)
{
    pavo_test::ScratchDir dir;
    const CString path = CString::FromUtf8(dir.fileUtf8("effect.qvs"));
    SEffet e;
    e.m_nType = 8;
    e.m_pBitmap = new struct_LEAD_Bitmap;
    ASSERT_EQ(L_CreateBitmap(e.m_pBitmap, 40, 40, 24), SUCCESS);
    // Each channel varies, so swapped rows and columns or swapped channels would show. Row 5,
    // column 7 gives 7 * 6 = 42, 5 * 6 = 30 and 5 * 7 = 35, the colour checked at the end.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            L_PutPixelColor(e.m_pBitmap, y, x, RGB(x * 6, y * 6, (x * y) & 0xFF));
    // Encoded with the test's own call, to be searched for in the file. This relies on the same
    // pixels giving the same PNG bytes each time.
    QByteArray png;
    ASSERT_EQ(L_SaveBitmapMemory(&png, e.m_pBitmap, FILE_PNG, 0, 0), SUCCESS);
    {
        CGzipFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        CArchive ar(&file, CArchive::store);
        e.Serialize(ar, 10);
        // The archive is closed first, since it may still hold buffered bytes that have to go
        // through the open file.
        ar.Close();
        file.Close();
    }
    // Read with QFile to see the bytes on disk; CGzipFile would undo any compression and hide the
    // difference.
    QFile raw(dir.file("effect.qvs"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(png));
    CGzipFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    SEffet back;
    back.Serialize(ar, 10);
    ASSERT_NE(back.m_pBitmap, nullptr);
    EXPECT_EQ(L_GetPixelColor(back.m_pBitmap, 5, 7), RGB(42, 30, 35));
}

TEST(CCadre, DefaultsCopiesAndRecords)
{
    CCadre f;
    EXPECT_EQ(f.m_bInside, 1);
    EXPECT_EQ(f.m_nThickness, 10);
    EXPECT_EQ(f.m_nStyle, 1);
    EXPECT_EQ(f.m_n3DEffect, 3);
    EXPECT_EQ(f.m_n3DDepth, 100);
    EXPECT_EQ(f.m_nShadowSize, 20);
    EXPECT_EQ(f.m_crColor2, 0xFFFFFFu);

    // Style 1: eleven values and DWORD 0.
    const Bytes style1 = Rec().dw(1).dw(10).dw(1).dw(3).dw(100).dw(1).dw(20).dw(0).dw(0xFFFFFF).dw(0).dw(0).dw(0).bytes;
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { f.Serialize(ar); }), style1);

    // Style 5 keeps its image; style 3 with an image in the file drops it.
    const Bytes png = Png2x2();
    // Eleven values, then the image's byte count and its bytes. The count also tells whether there
    // is an image: style 1 above has 0 there.
    const auto record = [&](DWORD style) {
        return Rec().dw(0).dw(25).dw(style).dw(0).dw(0).dw(0).dw(5).dw(0x123456).dw(0x654321).dw(1).dw(7)
            .dw(DWORD(png.size())).append(png).bytes;
    };
    CCadre image;
    EXPECT_EQ(pavo_test::Load(record(5), [&](CArchive& ar) { image.Serialize(ar); }), 0u);
    EXPECT_TRUE(image.m_bmpImage.Flags.Allocated);
    EXPECT_EQ(image.m_nThickness, 25);
    EXPECT_EQ(image.m_crColor1, 0x123456u);
    EXPECT_EQ(image.m_nReserved, 7);
    // Byte for byte, so the reserved 7 has to survive the round trip as well.
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { image.Serialize(ar); }), record(5));
    CCadre copy;
    copy = image;
    EXPECT_TRUE(copy.m_bmpImage.Flags.Allocated);
    EXPECT_EQ(L_GetPixelColor(&copy.m_bmpImage, 0, 0), RGB(255, 0, 0));
    // Assigning a frame without image must also drop the one held before.
    copy = CCadre();
    EXPECT_FALSE(copy.m_bmpImage.Flags.Allocated);

    CCadre pattern;
    EXPECT_EQ(pavo_test::Load(record(3), [&](CArchive& ar) { pattern.Serialize(ar); }), 0u);
    EXPECT_EQ(pattern.m_nStyle, 3);
    EXPECT_FALSE(pattern.m_bmpImage.Flags.Allocated);

    // The legacy layout: one more leading word.
    picture_test::PictureState state;
    state.legacyRecords = 2;
    text_test::ScopedState scope(state);
    CCadre legacy;
    // If the 99 were not skipped, every value would move by one and the thickness would read 1
    // instead of 10.
    EXPECT_EQ(pavo_test::Load(Rec().dw(99).append(style1).bytes, [&](CArchive& ar) { legacy.Serialize(ar); }), 0u);
    EXPECT_EQ(legacy.m_nThickness, 10);
}
