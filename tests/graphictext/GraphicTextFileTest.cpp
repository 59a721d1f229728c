// Graphic text in whole documents: a page of blocks in both forms and every
// deformation, and a page of older records with a word-wrapped block. Both
// are kept as data files (the golden file of the dump and render tools, and
// seeds of the document fuzz target); PAVO_WRITE_GRAPHIC_TEXT_FILES=DIR
// writes them again.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CWWBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/wordart/CTagStyles.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFiles.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/graphictext/BlockFixture.h"
#include "text/CTextRect.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace pavo_test;
using graphictext_test::MakeBlock;

namespace {

class FileServices : public QuietUserServices {
public:
    // The services are one global pointer: the old one is remembered before this object takes its
    // place and put back by the destructor, so such objects must go in the reverse order of their
    // making.
    FileServices() : m_pOld(&UserServices()) { SetUserServices(this); }
    ~FileServices() override { SetUserServices(m_pOld); }

private:
    CUserServices* m_pOld;
};

// Writes a record of its own under its base class's name.
template <class Base> class HandObject : public Base {
public:
    // No runtime class is declared here, so the archive asks the object and gets Base's: the
    // reader then makes a real Base from bytes the body wrote by hand.
    explicit HandObject(std::function<void(CArchive&)> body) : m_body(std::move(body)) {}
    void Serialize(CArchive& ar) override { m_body(ar); }
    // The object holds no text or box of its own to measure, so placing it must not recompute
    // anything.
    void RecalcBounds(int, int, int) override {}

private:
    std::function<void(CArchive&)> m_body;
};

// On the sheet, (x, y) from its corner.
void PlaceOnSheet(CPage& page, CDraw* pObject, int x, int y)
{
    document_test::Place(page, pObject, page.m_ptPosition.x + x, page.m_ptPosition.y + y);
}

CPage* NewPage(CTavixDoc& doc)
{
    auto* pPage = new CPage;
    pPage->SetName("Page 1");
    doc.InsertPage(-2, pPage);
    return pPage;
}

// Builds the page whose bytes are the golden file, so a change to any text, size, place or order
// here changes that file too. release() hands each block over to the page.
Bytes CurrentDocument()
{
    CTavixDoc doc;
    CPage* pPage = NewPage(doc);
    auto compact = MakeBlock("Bonjour\rMonde", 1, 24.0);
    PlaceOnSheet(*pPage, compact.release(), 1000000, 1000000);
    auto full = MakeBlock("Salut", 3, 18.0);
    POSITION second = full->GetPositionAt(1);
    CDraw* pChar = full->GetChildAtPos(second);
    CSettings s;
    pChar->GetSettings(&s);
    // One letter in another colour ends the uniform style, which is what makes this block store
    // its characters in the full form.
    s.m_fillColor = s.m_lineColor = RGB(200, 0, 0);
    pChar->ApplySettings(s, 0, FALSE);
    PlaceOnSheet(*pPage, full.release(), 1000000, 3000000);
    int y = 5000000;
    // Takes the nine codes in turn, one block each, at y = 5000000, 7000000 and so on.
    for (DWORD code = kTransfoSpesCourbe; code <= kTransfoSpesCercle2; ++code, y += 2000000) {
        auto block = MakeBlock("Courbe", 1, 14.0);
        // Four points make one Bezier segment; the pair after them holds flags, not a place, and
        // the sentinel ends the list.
        const POINT path[] = {{0, 0}, {300000, -300000}, {600000, -300000}, {900000, 0}, {2, 0},
                              {kHandleSentinel, kHandleSentinel}};
        block->SetDeformation(int(code), code == kTransfoSpesCourbe ? path : nullptr);
        // The layout is done before the deformation is applied to the placed characters.
        block->RecalcLayout(0);
        block->ApplyDeformation(TRUE);
        PlaceOnSheet(*pPage, block.release(), 1000000, y);
    }
    return document_test::StoreDoc(doc);
}

// Version-4 compact block "Ancien" and a word-wrapped block "Mots du cadre".
Bytes OlderDocument()
{
    CTavixDoc doc;
    CPage* pPage = NewPage(doc);
    // The body must follow the version-4 field order exactly, as the format has no field tags: one
    // value too many or too few shifts everything behind it.
    auto* pOld = new HandObject<CTTBlock>([](CArchive& ar) {
        const CTransformator identity;
        const_cast<CTransformator&>(identity).Serialize(ar);
        const_cast<CTransformator&>(identity).Serialize(ar);
        ar << DWORD(0);
        ar << DWORD(240) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(400);
        ar << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(0) << BYTE(4) << BYTE(0) << BYTE(2) << BYTE(0);
        ar << CString("Liberation Sans") << BYTE(1) << 24.0f;
        ar << LONG(0) << LONG(0) << LONG(0) << LONG(240000) << 24.0f;
        ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << 0.0f;
        ar << DWORD(0) << DWORD(100) << DWORD(100) << DWORD(400000);
        ar << LONG(0) << LONG(-1000) << LONG(0) << LONG(0) << BYTE(1) << LONG(0) << LONG(0) << DWORD(1);
        ar << LONG(0) << LONG(0) << LONG(1000) << LONG(1000) << DWORD(0x202020) << DWORD(0) << DWORD(0)
           << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << CString();
        ar.WriteCount(0);
        ar.WriteCount(0);
        ar << 0.0f << 0.0f << DWORD(4) << 1.0f << BYTE(0) << BYTE(0);
        // Thirteen DWORDs, 52 bytes: the length of the style record below version 6.
        for (DWORD d : {0u, 0u, 0u, 0u, 5u, 0u, 0x202020u, 0u, 0x202020u, 2u, 0u, 0u, 0u})
            ar << d;
        const_cast<CTransformator&>(identity).Serialize(ar);
        for (const char* c = "Ancien"; *c; ++c)
            ar << BYTE(*c);
        ar << BYTE(0);
    });
    PlaceOnSheet(*pPage, pOld, 1000000, 1000000);
    // std::function needs a copyable callable, so the lambda holds the text by shared_ptr where a
    // unique_ptr would not compile.
    std::shared_ptr<CTTBlock> text(MakeBlock("Mots du cadre a couper", 1, 12.0).release());
    auto* pWrapped = new HandObject<CWWBlock>([text](CArchive& ar) {
        ar << LONG(2000000) << LONG(0) << LONG(0) << LONG(0) << LONG(0);
        const POINT corners[4] = {{0, 0}, {2000000, 0}, {2000000, 1000000}, {0, 1000000}};
        // Each corner goes out three times over, six LONGs in all.
        for (const POINT& c : corners)
            ar << LONG(c.x) << LONG(c.y) << LONG(c.x) << LONG(c.y) << LONG(c.x) << LONG(c.y);
        // A direct call writes the fields alone, without the class header that the << of a pointer
        // would add.
        text->Serialize(ar);
    });
    PlaceOnSheet(*pPage, pWrapped, 1000000, 4000000);
    return Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        // The schema goes into the class header, from which the reader picks the version-4 layout;
        // it has to be set before the document writes its first block.
        ar.SetStoreSchema(RUNTIME_CLASS(CTTBlock), VERSIONABLE_SCHEMA | 4);
        doc.Serialize(ar);
    });
}

void WriteIfAsked(const char* name, const Bytes& bytes)
{
    // Without the variable nothing is written, so an ordinary run leaves the data files alone.
    const char* dir = std::getenv("PAVO_WRITE_GRAPHIC_TEXT_FILES");
    if (!dir)
        return;
    QFile file(QString::fromUtf8(dir) + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

std::vector<CDraw*> Objects(CPage& page)
{
    std::vector<CDraw*> out;
    // Walking from the last child to the first gives the order of placing, so objects[0] is the
    // object placed first.
    for (POSITION pos = page.GetLastChildPosition(nullptr); pos;)
        out.push_back(page.GetPrevChild(&pos));
    return out;
}

} // namespace

TEST(GraphicTextFile, PageOfBlocksReadsBackAndIsTheGoldenFile)
{
    document_test::NoPrinterApp scene;
    FileServices services;
    const Bytes bytes = CurrentDocument();
    WriteIfAsked("graphic-text.qvs", bytes);
    CTavixDoc doc;
    EXPECT_EQ(document_test::LoadDoc(doc, bytes), 0u);
    ASSERT_EQ(doc.GetPageCount(), 1);
    const std::vector<CDraw*> objects = Objects(*doc.GetPage(0));
    // Two plain blocks and nine deformed ones.
    ASSERT_EQ(objects.size(), 11u);
    CString text;
    static_cast<CTTBlock*>(objects[0])->GetText(text, 1);
    EXPECT_EQ(text, CString("Bonjour\rMonde"));
    static_cast<CTTBlock*>(objects[1])->GetText(text, 1);
    EXPECT_EQ(text, CString("Salut"));
    for (size_t i = 2; i < objects.size(); ++i) {
        const auto* pBlock = static_cast<CTTBlock*>(objects[i]);
        ASSERT_TRUE(pBlock->m_pDeformation) << i;
        EXPECT_EQ(pBlock->m_pDeformation->GetTypeCode(), kTransfoSpesCourbe + DWORD(i - 2));
    }
    // Saved again, the same records (the typing metrics of a compact block
    // are rounded on reading: a bound may move by one unit, once).
    const Bytes again = document_test::StoreDoc(doc);
    // The first saving after a load is held to its size only; the one after it must match byte for
    // byte.
    EXPECT_EQ(again.size(), bytes.size());
    CTavixDoc second;
    EXPECT_EQ(document_test::LoadDoc(second, again), 0u);
    EXPECT_EQ(document_test::StoreDoc(second), again);
    QFile golden(QDir::cleanPath(pavo_test::DataFile("") + "/../document/graphic-text.qvs"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray all = golden.readAll();
    // Compares with the bytes of this run, not with a loaded copy: a wanted change of format or of
    // the page needs the file written again through the variable.
    EXPECT_EQ(Bytes(all.begin(), all.end()), bytes);
}

TEST(GraphicTextFile, OlderRecordsAndAWordWrappedBlockRead)
{
    document_test::NoPrinterApp scene;
    FileServices services;
    const Bytes bytes = OlderDocument();
    WriteIfAsked("graphic-text-older.qvs", bytes);
    CTavixDoc doc;
    EXPECT_EQ(document_test::LoadDoc(doc, bytes), 0u);
    ASSERT_EQ(doc.GetPageCount(), 1);
    const std::vector<CDraw*> objects = Objects(*doc.GetPage(0));
    ASSERT_EQ(objects.size(), 2u);
    auto* pOld = dynamic_cast<CTTBlock*>(objects[0]);
    ASSERT_TRUE(pOld);
    CString text;
    pOld->GetText(text, 1);
    EXPECT_EQ(text, CString("Ancien"));
    // The version read from the class header stays on the block.
    EXPECT_EQ(pOld->GetFormatVersion(), 4);
    // Checked before the cast below, which does not test the type.
    ASSERT_TRUE(objects[1]->IsTextRect());
    static_cast<CTextRect*>(objects[1])->GetText(text, 1);
    EXPECT_EQ(text.Left(13), CString("Mots du cadre"));
}

namespace {

// A page with a style-4 word art "Tag" in Liberation Sans 36 pt: read back
// as stored, pieces and all, without a build. Kept as
// tests/data/document/word-art.qvs (the word-art GUI test opens it).
TEST(GraphicTextFile, WordArtPageReadsBackUnbuilt)
{
    document_test::NoPrinterApp scene;
    FileServices services;
    CTavixDoc doc;
    CPage* pPage = NewPage(doc);
    CTag* pTag = CTag::CreateFromStyle(4);
    STagStyle record;
    CTag::GetStyleDefaults(4, record);
    std::strcpy(record.faceName, "Liberation Sans");
    record.charSet = 0;
    record.paramA = 2;
    auto text = MakeBlock("Tag", 1, 36.0);
    // Passed by plain pointer: the unique_ptr still owns the text block after this.
    pTag->SetParams(text.get(), record);
    pTag->RecalcBounds(0, 0, 0);
    PlaceOnSheet(*pPage, pTag, 2000000, 2000000);
    const Bytes bytes = document_test::StoreDoc(doc);
    WriteIfAsked("word-art.qvs", bytes);

    // Counted after the building and storing above, so that an equal count after loading shows the
    // pieces came from the record.
    const int builds = CTag::BuildCount();
    CTavixDoc back;
    EXPECT_EQ(document_test::LoadDoc(back, bytes), 0u);
    EXPECT_EQ(CTag::BuildCount(), builds);
    const std::vector<CDraw*> objects = Objects(*back.GetPage(0));
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(objects[0]->IsKindOf(RUNTIME_CLASS(CTag04)));
    auto* pLoaded = static_cast<CTag*>(objects[0]);
    EXPECT_EQ(pLoaded->GetChildCount(), 9);
    CString loaded;
    EXPECT_TRUE(pLoaded->GetTagText(loaded));
    EXPECT_EQ(loaded, CString("Tag"));
    // Saved again, the records settle after one round (the block's rounded
    // typing metrics).
    const Bytes again = document_test::StoreDoc(back);
    CTavixDoc second;
    EXPECT_EQ(document_test::LoadDoc(second, again), 0u);
    EXPECT_EQ(document_test::StoreDoc(second), again);
}

} // namespace
