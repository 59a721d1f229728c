// The picture record in documents: embedded images in both formats and the
// three transparency modes, older versions and the 3.x save, linked paths
// and their placeholder, a failing encoder, and damaged records.
#include "pictures/CDIB.h"
#include "pictures/CCadre.h"
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"

#include "document/CGzipFile.h"
#include "drawing/CComplexDraw.h"
#include "platform/afx/CException.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/RawFiles.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/pictures/PictureTestState.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// 6 x 4 pixels, each of its own colour.
QImage Pixels(QImage::Format format = QImage::Format_RGB32)
{
    // Red steps by 40 per column and green by 60 per row, so a shifted, mirrored or transposed
    // image fails a comparison. Pixel (1, 1) is 40, 60, 170, the colour used as transparent key
    // below.
    QImage image(6, 4, format);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, qRgba(40 * x, 60 * y, 200 - 30 * x, 255));
    return image;
}

// Writes the original bitmap directly, without a file, so ApplyEffects has to follow: the tests
// also read m_bmpResult, which would otherwise not reflect the new pixels.
void FillRecordPicture(CDIB& dib, const QImage& image)
{
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    dib.ApplyEffects();
}

// The colours of a bitmap, alpha left out.
std::vector<COLORREF> RecordColours(const struct_LEAD_Bitmap& b)
{
    // Collected row by row, so equal vectors mean the same colours in the same order. Width and
    // height are not compared by themselves.
    std::vector<COLORREF> out;
    for (int y = 0; y < b.Height; ++y)
        for (int x = 0; x < b.Width; ++x)
            out.push_back(L_GetPixelColor(&b, y, x) & 0xFFFFFF);
    return out;
}

// Expected image bytes come from the same encoder call rather than from fixed data, so the tests
// pin the record around the image and not the encoder's output. EXPECT is used because ASSERT
// cannot return from a function with a value.
Bytes Encoded(const struct_LEAD_Bitmap& b, int format, int bitsPerPixel = 0)
{
    QByteArray bytes;
    EXPECT_EQ(L_SaveBitmapMemory(&bytes, &b, format, bitsPerPixel, 0), SUCCESS);
    return Bytes(bytes.begin(), bytes.end());
}

// Goes through the archive's own string operator, so the length prefix matches what a record holds
// without being spelled out here.
Bytes StoredString(const char* s)
{
    return pavo_test::Store([&](CArchive& ar) { ar << CString(s); });
}

// Fields 7 to 16 of an untouched picture named so, no effects.
Rec& Tail(Rec& r, const char* name)
{
    // The final zero is the effect count. The frame word that follows it in version 10 is left to
    // the caller, since version 8 has none, and the damaged-record test cuts off exactly these
    // last four bytes to put in another count.
    r.dw(0).dw(0).dw(0).dw(0).append(StoredString(name)).dw(0).dw(0).dw(0);
    r.raw(1.0).raw(1.0).raw(0.0).raw(0.0).raw(0.0).dw(0).dw(0);
    return r.dw(0);
}

// The document is attached before Serialize because the record depends on it: relative link paths
// are worked out from its path, and its save format selects the 3.x form.
Bytes WriteRecord(CDIB& dib, CDocument* pDoc = nullptr)
{
    return pavo_test::Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        dib.Serialize(ar, 10);
    });
}

// Hands back the result of Load, which the tests expect to be 0 after a complete record. A damaged
// record leaves by exception instead.
size_t ReadRecord(CDIB& dib, const Bytes& bytes, int version = 10, CDocument* pDoc = nullptr)
{
    return pavo_test::Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        dib.Serialize(ar, version);
    });
}

// Gives the cause of the archive exception, or -1 when the record was read without one, so a
// damaged record that is accepted fails the comparison. Exceptions of other types pass through to
// the test.
int ArchiveCause(const Bytes& bytes, CDocument* pDoc = nullptr)
{
    CDIB dib;
    try {
        ReadRecord(dib, bytes, 10, pDoc);
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}


} // namespace

// The order of the members matters: scope is built from state, so state must be declared before it
// and is destroyed after it.
struct PictureRecord : ::testing::Test {
    document_test::NoPrinterApp app;
    picture_test::PictureState state;
    text_test::ScopedState scope{state};
    pavo_test::ScratchDir dir;
};

// Builds the expected record by hand for each format and mode, compares the written bytes with it,
// then reads that hand-built record back. Reader and writer are thus each held to the layout, and
// a matching mistake in both would not cancel out.
TEST_F(PictureRecord, EmbeddedModesInBothFormats)
{
    const QImage image = Pixels();
    for (int compress : {1, 0}) {
        state.compressImg = compress;
        const int format = compress ? FILE_PNG : FILE_TIF;
        for (int mode : {CDIB::kOpaque, CDIB::kColorKey, CDIB::kAlphaMask}) {
            const std::string what = "format " + std::to_string(compress) + " mode " + std::to_string(mode);
            CDIB dib;
            FillRecordPicture(dib, image);
            dib.m_strFileName = "photo.png";
            // The colour of pixel (1, 1): 40 * 1, 60 * 1, 200 - 30 * 1. One pixel of the picture
            // has it.
            const COLORREF key = RGB(40, 60, 170);
            if (mode == CDIB::kColorKey)
                dib.SetTransparentColor(key);
            if (mode == CDIB::kAlphaMask)
                dib.SetShapeTransparency(100, 2, FALSE); // alpha 155 everywhere
            ASSERT_EQ(dib.m_nTransparency, mode) << what;

            // Link state first, then the size and bytes of the colour image. The next word serves
            // both as mode and as size: 0 means opaque, 1 means a colour key follows, and a larger
            // value is the byte count of the alpha image that follows.
            Rec expected;
            expected.dw(0);
            if (mode == CDIB::kAlphaMask) {
                // With a mask the colours come from the original, brought to 24 bits, while the
                // alpha comes from the result bitmap, where the shape transparency has been
                // applied. The alpha image is asked for at 8 bits in PNG only.
                struct_LEAD_Bitmap colour, alpha;
                L_ColorResBitmap(&dib.m_bmpOriginal, &colour, 24, CRF_BYTEORDERBGR);
                L_GetBitmapAlpha(&dib.m_bmpResult, &alpha);
                const Bytes c = Encoded(colour, format), a = Encoded(alpha, format, compress ? 8 : 0);
                expected.dw(DWORD(c.size())).append(c).dw(DWORD(a.size())).append(a);
            } else {
                const Bytes c = Encoded(dib.m_bmpOriginal, format);
                expected.dw(DWORD(c.size())).append(c);
                if (mode == CDIB::kColorKey)
                    expected.dw(1).dw(key);
                else
                    expected.dw(0);
            }
            Tail(expected, "photo.png").dw(0);
            const Bytes written = WriteRecord(dib);
            EXPECT_EQ(written, expected.bytes) << what;
            // The image starts at offset 8, after four bytes of link state and four of size. PNG
            // data begins with 0x89 'P', little-endian TIFF data with "II", so this shows that the
            // setting really changed the format.
            EXPECT_TRUE(compress ? written[8] == 0x89 && written[9] == 'P' : written[8] == 'I' && written[9] == 'I')
                << what;

            CDIB back;
            EXPECT_EQ(ReadRecord(back, expected.bytes), 0u) << what;
            EXPECT_EQ(back.m_nTransparency, mode) << what;
            EXPECT_EQ(RecordColours(back.m_bmpOriginal), RecordColours(dib.m_bmpOriginal)) << what;
            EXPECT_EQ(back.m_strFileName, "photo.png");
            if (mode == CDIB::kColorKey) {
                // The key has to reach the bitmap's own transparency fields too, not just the mode
                // of the CDIB.
                EXPECT_TRUE(back.m_bmpOriginal.Flags.Transparency);
                EXPECT_EQ(back.m_bmpOriginal.Transparency, key);
            }
            if (mode == CDIB::kAlphaMask) {
                // A transparency of 100 leaves 255 - 100 = 155.
                EXPECT_EQ(qAlpha(back.m_bmpResult.image.pixel(2, 1)), 155) << what;
            }
        }
    }
    // A 32-bit picture without transparency comes back at 24 bits.
    struct_LEAD_Bitmap withAlpha;
    L_BitmapFromImage(&withAlpha, Pixels(QImage::Format_ARGB32));
    ASSERT_EQ(withAlpha.BitsPerPixel, 32);
    const Bytes png = Encoded(withAlpha, FILE_PNG);
    Rec r;
    // The zero after the image bytes says that there is no transparency, so the alpha channel
    // inside the PNG itself must not turn the picture into a masked one.
    Tail(r.dw(0).dw(DWORD(png.size())).append(png).dw(0), "").dw(0);
    CDIB back;
    EXPECT_EQ(ReadRecord(back, r.bytes), 0u);
    EXPECT_EQ(back.m_bmpOriginal.BitsPerPixel, 24);
    EXPECT_EQ(RecordColours(back.m_bmpOriginal), RecordColours(withAlpha));
}

// PNG data is already compressed, so the gzip layer is expected to store it without deflating it
// again. The test looks for the encoded image as one unbroken run in the raw file.
TEST_F(PictureRecord, GzipStoresTheImageBytesAsTheyAre)
{
    state.compressImg = 1;
    // A fixed seed gives the same noise in each run, and the unsigned arithmetic wraps by
    // definition. Noise keeps the PNG from shrinking to a few bytes. Even at 4 bytes a pixel it is
    // about 16384 bytes, below the 65535 that one stored deflate block can hold.
    QImage noise(64, 64, QImage::Format_RGB32);
    unsigned seed = 7;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, (seed = seed * 1103515245u + 12345u) >> 8);
    CDIB dib;
    FillRecordPicture(dib, noise);
    const QString path = dir.file("gz.qvs");
    CGzipFile file;
    ASSERT_TRUE(file.Open(document_test::Name(path), CFile::modeCreate | CFile::modeReadWrite));
    {
        // The text comes first so that the image starts in the middle of the stream, after data
        // that is worth compressing. The writer has to switch between the two.
        CArchive ar(&file, CArchive::store);
        ar << CString("Avant l'image, du texte compressible, du texte compressible");
        dib.Serialize(ar, 10);
        // The archive is closed before the file, since it may still hold buffered bytes that must
        // reach the file first.
        ar.Close();
    }
    file.Close();
    // Read without unpacking, as the question is how the bytes lie on disk. indexOf gives -1 when
    // the image was deflated or split.
    const QByteArray raw = document_test::ReadRaw(path);
    const Bytes png = Encoded(dib.m_bmpOriginal, FILE_PNG);
    EXPECT_GE(raw.indexOf(QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()))), 0);
}

// Covers three forms: a hand-built version 8 record that is read, a 3.x save compared byte by
// byte, and the current form as a round trip.
TEST_F(PictureRecord, OlderVersionsAndTheOlderSave)
{
    state.compressImg = 1;
    CDIB dib;
    FillRecordPicture(dib, Pixels());
    const Bytes png = Encoded(dib.m_bmpOriginal, FILE_PNG);
    // Version 8: no link state, an element count after the effect count,
    // the old effect form, no frame.
    Rec r;
    r.dw(DWORD(png.size())).append(png).dw(0);
    r.dw(0).dw(0).dw(0).dw(0).append(StoredString("")).dw(0).dw(0).dw(0);
    r.raw(1.0).raw(1.0).raw(0.0).raw(0.0).raw(0.0).dw(0).dw(0);
    r.dw(2).w(2);
    // Each older effect takes 148 bytes: the kind, two words and 136 bytes of further data. The
    // second word comes back as m_nParam3, hence 30 for kind 3.
    for (DWORD kind : {DWORD(3), DWORD(10)}) {
        r.dw(kind).dw(kind * 10).dw(0);
        r.append(Bytes(136, 0));
    }
    CDIB old;
    EXPECT_EQ(ReadRecord(old, r.bytes, 8), 0u);
    std::vector<SEffet> effects;
    old.GetEffects(effects);
    ASSERT_EQ(effects.size(), 2u);
    // Kind 10 was written second and comes back first, as kind 11. Kind 3 keeps its number, so
    // kinds from this form are not all taken over as they stand.
    EXPECT_EQ(effects[0].m_nType, 11); // stored last first
    EXPECT_EQ(effects[1].m_nType, 3);
    EXPECT_EQ(effects[1].m_nParam3, 30u);

    // The 3.x save: no link state, no frame, the list's element count after
    // the effect count, the older effect form, a linked picture stored with
    // its pixels.
    CTavixDoc doc;
    // Both members are set together wherever these tests ask for the 3.x form.
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    SEffet first, second;
    first.m_nType = 2;
    second.m_nType = 5;
    dib.AddEffect(first, FALSE);
    dib.AddEffect(second, FALSE);
    // The frame and the link are set so that their absence from the expected bytes means
    // something: the record must still begin with the image size and end after the last effect.
    dib.SetFrame(CCadre());
    dib.m_bLinked = 1;
    dib.m_strFileName = "/nulle/part.png";
    Rec expected;
    expected.dw(DWORD(png.size())).append(png).dw(0);
    expected.dw(0).dw(0).dw(0).dw(0).append(StoredString("/nulle/part.png")).dw(0).dw(0).dw(0);
    expected.raw(1.0).raw(1.0).raw(0.0).raw(0.0).raw(0.0).dw(0).dw(0);
    expected.dw(2).w(2);
    // Added as 2 then 5, stored as 5 then 2. The reader reverses the list again, so a change of
    // order on one side has to be made on the other as well.
    for (DWORD kind : {DWORD(5), DWORD(2)})
        expected.dw(kind).dw(0).dw(0).append(Bytes(136, 0));
    EXPECT_EQ(WriteRecord(dib, &doc), expected.bytes);

    // The current form keeps the order and the frame.
    CDIB framed;
    FillRecordPicture(framed, Pixels().scaled(120, 80));
    framed.AddEffect(first, FALSE);
    framed.AddEffect(second, FALSE);
    framed.SetFrame(CCadre());
    // Without this check, a frame that was never set would make the last check of the test fail
    // for the wrong reason.
    ASSERT_NE(framed.GetFrame(), nullptr);
    CDIB back;
    EXPECT_EQ(ReadRecord(back, WriteRecord(framed)), 0u);
    back.GetEffects(effects);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].m_nType, 2);
    EXPECT_EQ(effects[1].m_nType, 5);
    EXPECT_NE(back.GetFrame(), nullptr);
}

// Follows a link from the path calculation through writing and reading, then does the same for a
// target that does not exist.
TEST_F(PictureRecord, LinkedPathsAndThePlaceholder)
{
    // Two sibling folders, so the relative path has to climb out of one before it enters the
    // other.
    QDir(dir.path()).mkpath("docs");
    QDir(dir.path()).mkpath("pics");
    const QString picture = dir.file("pics/a.png");
    ASSERT_TRUE(Pixels().save(picture));
    const CString docPath = CString::FromQString(dir.file("docs/carte.qvs"));
    // Its width of 8 differs from the 6 of the test picture, which is how the placeholder is
    // recognised further down.
    QImage grey(8, 6, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    ASSERT_TRUE(grey.save(dir.file("notfound.jpg"), "JPG"));
    state.placeholder = CString::FromQString(dir.file("notfound.jpg"));

    // One file system: climbing from the document's folder.
    EXPECT_EQ(LinkPathForDocument(CString::FromQString(picture), docPath), "..\\pics\\a.png");
    // An empty document path, as before the first save, gives no folder to start from, and the
    // full path is returned unchanged.
    EXPECT_EQ(LinkPathForDocument(CString::FromQString(picture), CString()), CString::FromQString(picture));
    // Another file system: the full path.
    struct stat here {}, shm {};
    // This part runs only where /dev/shm exists and lies on another device than the scratch
    // folder. Elsewhere it is passed over without a failure.
    if (::stat("/dev/shm", &shm) == 0 && ::stat(dir.path().toLocal8Bit().constData(), &here) == 0 &&
        shm.st_dev != here.st_dev) {
        // mkstemp replaces the six X in place, so the name must be a writable array and not a
        // pointer to a literal.
        char name[] = "/dev/shm/pavo-linkXXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        EXPECT_EQ(LinkPathForDocument(name, docPath), name);
        unlink(name);
    }

    CTavixDoc doc;
    // The path has to be set before the record is written and read, because the relative link is
    // resolved against it both times.
    doc.SetPathName(docPath, FALSE);
    CDIB linked;
    FillRecordPicture(linked, Pixels());
    linked.m_bLinked = 1;
    linked.m_strFileName = CString::FromQString(picture);
    const Bytes bytes = WriteRecord(linked, &doc);
    const Bytes relative = StoredString("..\\pics\\a.png");
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), relative.begin(), relative.end()), bytes.end());
    // Link state 1, in the first four bytes: a picture linked to a file that was found.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), Rec().dw(1).bytes);

    // Read back through either separator: the file's pixels, linked.
    const Bytes slashed = StoredString("../pics/a.png");
    Bytes withSlashes = bytes;
    auto at = std::search(withSlashes.begin(), withSlashes.end(), relative.begin(), relative.end());
    // Both spellings are 13 characters long, so overwriting one with the other leaves the length
    // prefix and the following fields valid.
    std::copy(slashed.begin(), slashed.end(), at);
    for (const Bytes& b : {bytes, withSlashes}) {
        CDIB back;
        EXPECT_EQ(ReadRecord(back, b, 10, &doc), 0u);
        EXPECT_EQ(back.m_bLinked, 1);
        EXPECT_EQ(RecordColours(back.m_bmpOriginal), RecordColours(linked.m_bmpOriginal));
        // The file's time as found, so that an unchanged file reads as unchanged.
        EXPECT_EQ(back.m_timeFile, QFileInfo(picture).lastModified().toSecsSinceEpoch());
    }

    // A missing file: the placeholder, state 2, the path kept through a save.
    CDIB gone;
    FillRecordPicture(gone, Pixels());
    // Saved as an ordinary link with state 1. It is the reader that finds the file missing and
    // changes the state to 2.
    gone.m_bLinked = 1;
    gone.m_strFileName = "X:\\images\\absente.png";
    CDIB missing;
    EXPECT_EQ(ReadRecord(missing, WriteRecord(gone, &doc), 10, &doc), 0u);
    EXPECT_EQ(missing.m_bLinked, 2);
    EXPECT_EQ(missing.m_bmpOriginal.Width, 8);
    EXPECT_EQ(missing.m_strFileName, "X:\\images\\absente.png");
    CDIB again;
    // The second trip starts from state 2. The stored path must still be the original one and not
    // that of the placeholder, or the link would be lost on the next save.
    ReadRecord(again, WriteRecord(missing, &doc), 10, &doc);
    EXPECT_EQ(again.m_bLinked, 2);
    EXPECT_EQ(again.m_strFileName, "X:\\images\\absente.png");
}

// The first save succeeds and gives the reference bytes. Each later save runs with a broken
// encoder and must return FALSE, show one message and leave those bytes on disk.
TEST_F(PictureRecord, AFailingEncoderFailsTheSaveAndKeepsTheOldFile)
{
    app.app.m_defaults.m_compressFile = 0;
    const QString path = dir.file("carte.qvs");
    CTavixDoc doc;
    CPage* pPage = doc.InsertPage(-2, nullptr);
    auto* pPicture = new CForeBmp;
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, Pixels());
    ASSERT_TRUE(pPicture->LoadFromBitmap(0, 0, bitmap));
    document_test::Place(*pPage, pPicture);
    ASSERT_TRUE(doc.OnSaveDocument(document_test::Name(path)));
    const QByteArray before = document_test::ReadRaw(path);

    for (int mode : {CDIB::kOpaque, CDIB::kAlphaMask}) {
        if (mode == CDIB::kAlphaMask)
            pPicture->m_dib.SetShapeTransparency(100, 2, FALSE);
        // The alpha image alone failing counts too.
        static int calls;
        // Static because a lambda that captures nothing can still reach it, and only such a lambda
        // converts to a plain function pointer. It is reset for each mode so that the count starts
        // afresh.
        calls = 0;
        // The unary plus turns the two lambdas, which have different types, into the same function
        // pointer type for the conditional. The first reports an error. The second encodes the
        // colour image normally, then answers SUCCESS on its second call without writing a byte,
        // so empty output has to count as a failure too.
        const PictureEncoder old = SetPictureRecordEncoder(
            mode == CDIB::kOpaque ? +[](QByteArray*, const struct_LEAD_Bitmap*, int, int) { return -1; }
                                  : +[](QByteArray* out, const struct_LEAD_Bitmap* b, int f, int bpp) {
                                        return ++calls == 2 ? SUCCESS : L_SaveBitmapMemory(out, b, f, bpp, 0);
                                    });
        // Set up before the save, and anew for each mode, so that Count covers this one attempt.
        CMessageBoxScript boxes;
        EXPECT_FALSE(doc.OnSaveDocument(document_test::Name(path))) << mode;
        // Put back before the ASSERT below, which leaves the function when it fails and would
        // otherwise leave the broken encoder in place for later tests.
        SetPictureRecordEncoder(old);
        ASSERT_EQ(boxes.Count(), 1) << mode;
        EXPECT_EQ(boxes.Boxes()[0].text, "Erreur inconnue.");
        EXPECT_EQ(document_test::ReadRaw(path), before) << mode;
    }
}

// Sizes and counts from a record must be refused with an archive exception, while a link that may
// not be followed is no error: the record is read to its end and the picture is marked as missing.
TEST_F(PictureRecord, DamagedRecordsAndUnsafeLinks)
{
    // Sizes past the end or above the cap, too many effects.
    EXPECT_EQ(ArchiveCause(Rec().dw(0).dw(1000).append(Bytes(10, 0)).bytes), CArchiveException::endOfFile);
    // Refused for its size and not for running out of data, which is why the cause differs from
    // that of the plausible size of 1000 above.
    EXPECT_EQ(ArchiveCause(Rec().dw(0).dw(0xFFFFFFF0u).bytes), CArchiveException::genericException);
    // An empty colour image, then a word above 1, which is therefore taken as the size of an alpha
    // image. The cap has to hold for this second size as well.
    EXPECT_EQ(ArchiveCause(Rec().dw(0).dw(0).dw(0x7FFFFFFF).append(Bytes(64, 0)).bytes),
              CArchiveException::genericException);
    Rec manyEffects;
    Tail(manyEffects.dw(0).dw(0).dw(0), "");
    // Removes the zero effect count that Tail wrote last, so that the next line can put 0xFFFFFFFF
    // in its place.
    manyEffects.bytes.resize(manyEffects.bytes.size() - 4);
    manyEffects.dw(0xFFFFFFFF);
    EXPECT_EQ(ArchiveCause(manyEffects.bytes), CArchiveException::genericException);
    // Spelled out because Tail always writes scales of 1.0. The value 1e300 is a finite double, so
    // a test for infinity or NaN alone would let it through.
    Rec badScale;
    badScale.dw(0).dw(0).dw(0).dw(0).dw(0).dw(0).dw(0).append(StoredString("")).dw(0).dw(0).dw(0);
    badScale.raw(1e300).raw(1.0).raw(0.0).raw(0.0).raw(0.0).dw(0).dw(0).dw(0).dw(0);
    EXPECT_EQ(ArchiveCause(badScale.bytes), CArchiveException::genericException);

    // Links to a pipe, a device or out of the content folder: the
    // placeholder, without a hang.
    const QString fifo = dir.file("tube.png");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. /dev/zero in the list below opens at once but never reaches an end.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    CTavixDoc doc;
    doc.SetPathName(CString::FromQString(dir.file("carte.qvs")), FALSE);
    CTavixDoc content;
    content.m_nSmallProductKind = 1;
    // The last two paths begin inside C:\ILLUS and climb out of it. PHOTO\..\.. ends one level
    // above ILLUS, so looking at the start of the path is not enough.
    const struct {
        CString path;
        CTavixDoc* pDoc;
    } links[] = {
        {CString::FromQString(fifo), &doc},
        {"/dev/zero", &doc},
        {"C:\\ILLUS\\..\\..\\..\\etc\\passwd", &content},
        {"C:\\ILLUS\\PHOTO\\..\\..\\x.png", &content},
    };
    // The link is written without a document and read with one, so the checks made on reading are
    // what decides.
    for (const auto& l : links) {
        CDIB linked;
        linked.m_bLinked = 1;
        linked.m_strFileName = l.path;
        CDIB back;
        EXPECT_EQ(ReadRecord(back, WriteRecord(linked), 10, l.pDoc), 0u) << l.path.str();
        EXPECT_EQ(back.m_bLinked, 2) << l.path.str();
        // This test names no placeholder file, so a refused link leaves the bitmap without pixels.
        // An allocated bitmap would mean that something had been loaded.
        EXPECT_FALSE(back.m_bmpOriginal.Flags.Allocated) << l.path.str();
    }
}

// Combined pictures come back with the first picture as shown in the
// second's combine effect, which its record does not carry.
TEST_F(PictureRecord, CombinedPicturesAreJoinedAgainOnOpening)
{
    app.app.m_defaults.m_compressFile = 1;
    const QString path = dir.file("combine.qvs");
    auto picture = [](QRgb colour) {
        auto* p = new CForeBmp;
        QImage image(10, 8, QImage::Format_RGB32);
        image.fill(colour);
        struct_LEAD_Bitmap bitmap;
        L_BitmapFromImage(&bitmap, image);
        EXPECT_TRUE(p->LoadFromBitmap(0, 0, bitmap));
        return p;
    };
    {
        // The saving document lives in its own block and is gone before the file is opened, so the
        // second document can only get its pictures from the file.
        CTavixDoc doc;
        CPage* pPage = doc.InsertPage(-2, nullptr);
        auto* pGroup = new CComplexDraw;
        pGroup->SetComplexType(kComplexCombinedPictures);
        CForeBmp* pFirst = picture(qRgb(0, 0, 250));
        CForeBmp* pSecond = picture(qRgb(250, 0, 0));
        // The effect is added without a bitmap. The one checked at the end must therefore have
        // been set while opening.
        SEffet combine;
        combine.m_nType = SEffet::kCombine;
        pSecond->m_dib.AddEffect(combine, FALSE);
        // The order of adding decides which picture is joined into which: the second, on top,
        // carries the effect and takes the first as its source.
        for (CForeBmp* p : {pFirst, pSecond}) {
            pGroup->AddChildTail(0, 0, p);
            p->SetParent(pGroup);
        }
        pGroup->RecalcBounds(0, 0, 0);
        document_test::Place(*pPage, pGroup);
        ASSERT_TRUE(doc.OnSaveDocument(document_test::Name(path)));
    }
    CTavixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(document_test::Name(path)));
    POSITION pos = nullptr;
    doc.GetPage(0)->GetFirstChildPosition(&pos);
    auto* pGroup = dynamic_cast<CComplexDraw*>(doc.GetPage(0)->GetNextChild(&pos));
    ASSERT_NE(pGroup, nullptr);
    // Walks backwards from the last child, so the second picture comes out before the first.
    POSITION inner = pGroup->GetLastChildPosition(nullptr);
    CDIB* pSecond = GetObjectDIB(pGroup->GetPrevChild(&inner));
    CDIB* pFirst = GetObjectDIB(pGroup->GetPrevChild(&inner));
    ASSERT_TRUE(pFirst && pSecond);
    ASSERT_EQ(pSecond->m_effects.size(), 1u);
    const struct_LEAD_Bitmap* pJoined = pSecond->m_effects[0]->m_pBitmap;
    ASSERT_NE(pJoined, nullptr);
    EXPECT_EQ(RecordColours(*pJoined), RecordColours(pFirst->m_bmpDisplay));
    // Blue is the colour of the first picture. Red here would mean that the second had been joined
    // with itself.
    EXPECT_EQ(L_GetPixelColor(pJoined, 2, 2) & 0xFFFFFF, RGB(0, 0, 250));
}

// A picture saved in the 3.x format opens again with its effects, their
// kinds and the parameters that format keeps.
TEST_F(PictureRecord, ThreeEffectsComeBackFromThe3xSave)
{
    const QString path = dir.file("effets-3x.qvs");
    // Pairs of kind and m_nParam3, different from each other so that a swapped or reversed list
    // shows up. m_nParam4 is 7 for all three.
    const std::vector<std::pair<int, DWORD>> applied = {{2, 5}, {5, 16}, {7, 0}};
    {
        CTavixDoc doc;
        CPage* pPage = doc.InsertPage(-2, nullptr);
        auto* p = new CForeBmp;
        struct_LEAD_Bitmap bitmap;
        L_BitmapFromImage(&bitmap, Pixels());
        ASSERT_TRUE(p->LoadFromBitmap(0, 0, bitmap));
        L_FreeBitmap(&bitmap);
        for (const auto& [kind, p3] : applied) {
            SEffet e;
            e.m_nType = kind;
            e.m_nParam3 = p3;
            e.m_nParam4 = 7;
            p->m_dib.AddEffect(e, FALSE);
        }
        p->m_dib.ApplyEffects();
        document_test::Place(*pPage, p);
        doc.m_bOldFormat = TRUE;
        doc.m_nSaveFormat = 3;
        ASSERT_TRUE(doc.OnSaveDocument(document_test::Name(path)));
    }
    CMessageBoxScript boxes;
    CTavixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(document_test::Name(path)));
    // Opening must not raise a message. The text of the first box is added to a failure only when
    // there is one, as indexing an empty list would be invalid.
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Boxes()[0].text.ToQString().toStdString() : "");
    ASSERT_EQ(doc.GetPageCount(), 1);
    POSITION pos = doc.GetPage(0)->GetFirstChildPosition(nullptr);
    ASSERT_NE(pos, nullptr);
    CDIB* pDib = GetObjectDIB(doc.GetPage(0)->GetNextChild(&pos));
    ASSERT_NE(pDib, nullptr);
    std::vector<SEffet> effects;
    pDib->GetEffects(effects);
    // Same number and same order as applied: the 3.x form stores the list last first, and reading
    // turns it round again.
    ASSERT_EQ(effects.size(), applied.size());
    for (size_t i = 0; i < applied.size(); ++i) {
        EXPECT_EQ(effects[i].m_nType, applied[i].first) << i;
        EXPECT_EQ(effects[i].m_nParam3, applied[i].second) << i;
        EXPECT_EQ(effects[i].m_nParam4, 7u) << i;
    }
    EXPECT_EQ(pDib->m_bmpResult.Width, 6);
}

// A two-colour palette PNG, as paint programs save a two-colour drawing,
// keeps its two colours in the document and on the screen after reopening.
TEST_F(PictureRecord, ATwoColourPalettePngReopensInItsColours)
{
    // In a one-bit image fill and setPixel take palette indices, not colours: index 0 is the red
    // of the left half, index 1 the blue of the right half from column 8 on.
    QImage two(16, 8, QImage::Format_Mono);
    two.setColorTable({qRgb(220, 30, 30), qRgb(30, 30, 220)});
    two.fill(0);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            two.setPixel(x, y, 1);
    const QString png = dir.file("deux.png");
    ASSERT_TRUE(two.save(png, "PNG"));
    // Kept as PNG or as TIFF ("CompressImg" 1 or 0).
    for (int compress : {1, 0}) {
        state.compressImg = compress;
        const QString path = dir.file(QString("deux-%1.qvs").arg(compress));
        {
            CTavixDoc doc;
            CPage* pPage = doc.InsertPage(-2, nullptr);
            auto* p = new CForeBmp;
            ASSERT_TRUE(p->LoadFromFile(0, 0, CString::FromQString(png), 0));
            const CPoint sheet = pPage->GetSheetOrigin();
            document_test::Place(*pPage, p, sheet.x + 1000000, sheet.y + 1000000);
            ASSERT_TRUE(doc.OnSaveDocument(document_test::Name(path)));
        }
        CMessageBoxScript boxes;
        CTavixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(document_test::Name(path)));
        POSITION pos = doc.GetPage(0)->GetFirstChildPosition(nullptr);
        ASSERT_NE(pos, nullptr);
        CDIB* pDib = GetObjectDIB(doc.GetPage(0)->GetNextChild(&pos));
        ASSERT_NE(pDib, nullptr);
        // All three bitmaps are checked, as the colours could be lost in the stored picture or in
        // either one derived from it. L_GetPixelColor takes the row first: column 2 lies in the
        // red half, column 12 in the blue one.
        for (const struct_LEAD_Bitmap* b : {&pDib->m_bmpOriginal, &pDib->m_bmpResult, &pDib->m_bmpDisplay}) {
            EXPECT_EQ(L_GetPixelColor(b, 2, 2) & 0xFFFFFF, RGB(220, 30, 30)) << compress << " " << b->BitsPerPixel;
            EXPECT_EQ(L_GetPixelColor(b, 2, 12) & 0xFFFFFF, RGB(30, 30, 220)) << compress << " " << b->BitsPerPixel;
        }
    }
}

// The compatible open (Ctrl+Shift+O) reads effect records that begin with
// one more word; any other open reads them as they are now.
TEST(PictureRecordApp, TheCompatibleOpenReadsTheLongerEffectRecords)
{
    document_test::NoPrinterApp app;
    // With compatibility 2 the 99 is skipped, the kind is 3 and the parameters run from 1 to 10.
    // Otherwise 99 is the kind, 3 the first parameter, and everything moves by one word, which
    // leaves 9 for m_nParam10.
    const Bytes longer = Rec().dw(99).dw(3).dw(1).dw(2).dw(3).dw(4).dw(5).dw(6).dw(7).dw(8).dw(9).dw(10).dw(0).bytes;
    // The value 1 is included because it must read like 0: only 2 selects the longer form.
    for (int compatibility : {2, 1, 0}) {
        app.app.m_nLoadCompatibility = compatibility;
        SEffet e;
        pavo_test::Load(longer, [&](CArchive& ar) { e.Serialize(ar, 10); });
        EXPECT_EQ(e.m_nType, compatibility == 2 ? 3 : 99) << compatibility;
        EXPECT_EQ(e.m_nParam10, compatibility == 2 ? 10u : 9u) << compatibility;
    }
    app.app.m_nLoadCompatibility = 0;
}
