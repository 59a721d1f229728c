// Document files: the header and its versions, the document values, the
// merge link with its record selection, the recent colours and the older
// save choices, against bytes written out by hand.
#include "document/CTavixDoc.h"

#include "data/CMergeDataSource.h"
#include "document/CGuideLine.h"
#include "document/DocumentFormat.h"
#include "drawing/CEtoile.h"
#include "drawing/CRectangle.h"
#include "figures/CFigure.h"
#include "pictures/CForeBmp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/FakeKeyring.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/DocumentFiles.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace document_test;
using namespace pavo_test;

namespace {

// A document whose data source reopens on the file its link names, as the
// merge commands open one, so that the stored filter and selection can be
// seen applied to real records.
class ReopeningDoc : public CTavixDoc {
public:
    // Replaces any source the document has. When the file cannot be opened the pointer is nulled
    // after the delete, so that the document is left without a source and not with a freed one.
    BOOL ReopenMergeSource() override
    {
        ++m_reopened;
        delete m_pMergeSource;
        m_pMergeSource = new CMergeDataSource(m_strMergePath, m_strMergeTable, m_strMergeConnect, 1);
        if (m_pMergeSource->Open())
            return TRUE;
        delete m_pMergeSource;
        m_pMergeSource = nullptr;
        return FALSE;
    }
    int m_reopened = 0;
};

// A document that only counts the reopenings of its source.
class CountingDoc : public CTavixDoc {
public:
    // Reports success without opening anything, which lets a test follow an accepted link whose
    // data file is not a real database.
    BOOL ReopenMergeSource() override { return ++m_reopened, TRUE; }
    int m_reopened = 0;
};

// A source of n records, those listed not selected.
CMergeDataSource* Source(int n, std::initializer_list<int> unselected)
{
    // Builds a source without any file behind it. The record count has to be set before
    // SelectAllRecords, which works over that many records.
    auto* p = new CMergeDataSource;
    p->m_nRecords = n;
    p->SelectAllRecords();
    for (int i : unselected)
        p->m_pSelection[i] = 0;
    // Writing into m_pSelection does not touch the total, so it is set here. The listed indexes
    // must be distinct and below n, or the total would no longer match the selection.
    p->m_nSelected = n - int(unselected.size());
    return p;
}

struct FileScene : NoPrinterApp {
    // Without a thumbnail the stored bytes depend on the document's values alone and can be
    // compared with bytes written by hand.
    FileScene() { app.m_defaults.m_saveThumbnail = 0; }
    // A page and a link to "clients.csv" in dir: `count` clients, the first
    // `inLyon` in Lyon, the others in Paris.
    bool LinkClients(CTavixDoc& doc, const ScratchDir& dir, int count, int inLyon)
    {
        QByteArray csv = "Nom;Ville\r\n";
        for (int i = 0; i < count; ++i)
            csv += "Client" + QByteArray::number(i) + (i < inLyon ? ";Lyon\r\n" : ";Paris\r\n");
        QFile data(dir.file("clients.csv"));
        if (!data.open(QIODevice::WriteOnly) || data.write(csv) != csv.size())
            return false;
        // Closed before the link is used, so that the whole file is on disk when a source reads
        // it.
        data.close();
        AddPage(doc);
        doc.m_strMergePath = CString::FromUtf8(dir.path().toStdString() + "/");
        // A text link names its file as a table, with '#' for the dot; the folder above ends with
        // a slash because the two are joined as they stand.
        doc.m_strMergeTable = "clients#csv";
        doc.m_strMergeConnect = "Text;";
        return true;
    }
    // One A4 page named "Page 1", as a new document has.
    void AddPage(CTavixDoc& doc)
    {
        auto* pPage = new CPage;
        // Named by hand because a page the document creates would be called "Page  1", with two
        // blanks, and the stored bytes would differ.
        pPage->SetName("Page 1");
        doc.InsertPage(-2, pPage);
    }
};

} // namespace

TEST(DocumentFile, EmptyA4DocumentWithoutPreviewIsTheGoldenFile)
{
    FileScene scene;
    CTavixDoc doc;
    scene.AddPage(doc);
    const Bytes golden = EmptyA4Document();
    // The same bytes are compared twice, with what the program stores and with the file kept in
    // the tests' data, so neither can drift from the hand-written form unnoticed.
    EXPECT_EQ(StoreDoc(doc), golden);
    EXPECT_EQ(ReadDataFile("empty-a4.qvs"), golden);

    CTavixDoc loaded;
    // Set to another value beforehand, so that the 1 expected below can only come from the load.
    loaded.m_nSaveFormat = 0;
    // The result is the number of bytes left unread: 0 means that the load consumed the document
    // to its end.
    EXPECT_EQ(LoadDoc(loaded, golden), 0u);
    EXPECT_EQ(GetFormatGeneration(), 4);
    EXPECT_EQ(loaded.m_nSaveFormat, 1);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    EXPECT_EQ(loaded.m_nPageCount, 1);
    CPage* pPage = loaded.GetPage(0);
    EXPECT_EQ(loaded.m_pCurrentPage, pPage);
    EXPECT_EQ(loaded.m_nCurrentPage, 1);
    EXPECT_EQ(pPage->m_pDocument, &loaded);
    EXPECT_STREQ(pPage->GetName(), "Page 1");
    EXPECT_EQ(pPage->m_pageSize, CSize(21000000, 29700000));
    EXPECT_EQ(pPage->m_ptPosition, CPoint(15750000, 22275000));
    EXPECT_FALSE(loaded.HasMergeLink());
}

TEST(DocumentFile, MergeSelectionBytes)
{
    FileScene scene;
    // The link as it is stored: a byte 1 for its presence, then path, table and connect string,
    // the number of merge fields, the filter, and the selection as a byte count k followed by k
    // bytes.
    const auto block = [](int k, Bytes bits) {
        Rec r;
        r.b(1).append(Str("/data/")).append(Str("clients#csv")).append(Str("Text;"));
        r.dw(2).append(Str("Ville='Lyon'")).b(BYTE(k)).append(bits);
        return r.bytes;
    };
    // One bit per record, the lowest bit first, set when the record is selected. With 0, 2 and 19
    // unselected among 20, the first byte is 0xFF - 1 - 4 = 0xFA, the second is full, and the
    // third holds records 16 to 18, 0x07, with its unused bits 0. When every record is selected,
    // or there are none, the count is 0 and no bits follow.
    struct Case {
        int records;
        std::initializer_list<int> unselected;
        Bytes expected;
    } cases[] = {
        {20, {0, 2, 19}, block(3, {0xFA, 0xFF, 0x07})},
        {20, {}, block(0, {})},
        {0, {}, block(0, {})},
    };
    for (const Case& c : cases) {
        CTavixDoc doc;
        doc.m_strMergePath = "/data/";
        doc.m_strMergeTable = "clients#csv";
        doc.m_strMergeConnect = "Text;";
        doc.m_nMergeFields = 2;
        doc.m_pMergeSource = Source(c.records, c.unselected);
        doc.m_pMergeSource->m_strFilter = "Ville='Lyon'";
        const Bytes bytes = StoreDoc(doc);
        // Searched for rather than compared at a fixed place, as the header and the document
        // values come before the link.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), c.expected.begin(), c.expected.end()),
                  bytes.end())
            << c.records << " records, " << c.unselected.size() << " unselected";
    }
}

TEST(DocumentFile, MergeSelectionOverMoreRecordsThanOneByteCountDescribes)
{
    FileScene scene;
    CTavixDoc doc;
    doc.m_strMergePath = "/data/";
    // 3000 records would take 375 bytes, but the count is a single byte. 255 bytes describe
    // records 0 to 2039, so 2039 is the last one whose state is stored, while 2040 and 2999 lose
    // theirs.
    doc.m_pMergeSource = Source(3000, {5, 2039, 2040, 2999});
    // 255 bytes at most; the records past them are not described.
    Rec expected;
    // Record 5 is bit 5 of the first byte: 0xFF - 0x20 = 0xDF. The loop adds the 253 full bytes
    // after it, and record 2039 is the top bit of the last byte, hence 0x7F.
    expected.b(255).b(0xDF);
    for (int i = 1; i < 254; ++i)
        expected.b(0xFF);
    expected.b(0x7F).dw(0).w(0); // then the recent colours and the pages
    const Bytes bytes = StoreDoc(doc);
    // Has to stop the test if it fails, since the next line steps back this many bytes from the
    // end.
    ASSERT_GE(bytes.size(), expected.bytes.size());
    EXPECT_EQ(Bytes(bytes.end() - long(expected.bytes.size()), bytes.end()), expected.bytes);
}

TEST(DocumentFile, StoredSelectionIsAppliedToTheReopenedSource)
{
    FileScene scene;
    ScratchDir dir;
    // 30 clients in Lyon, then 5 in Paris.
    CTavixDoc source;
    ASSERT_TRUE(scene.LinkClients(source, dir, 35, 30));
    source.m_nMergeFields = 2;
    // Stands for the data as it was at the time of the save, 20 records, although the file on disk
    // already gives 30 for the same filter.
    source.m_pMergeSource = Source(20, {0, 2, 19});
    source.m_pMergeSource->m_strFilter = " WHERE [Ville] = \"Lyon\"";
    source.m_recentColors[0] = 0x0000FF;
    const Bytes bytes = StoreDoc(source);

    // The stored filter is run again, and the data file has gained records
    // since: the stored bits (three bytes, the last one padded with 0) cover
    // 24 of them; the others come selected. The source opens in marker mode
    // and the document stays unmodified.
    CTavixDoc doc;
    CMessageBoxScript boxes;
    EXPECT_EQ(LoadDoc(doc, bytes), 0u);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_TRUE(doc.m_pMergeSource);
    EXPECT_EQ(doc.m_pMergeSource->m_nDisplayMode, 1);
    const CMergeDataSource& s = *doc.m_pMergeSource;
    EXPECT_EQ(s.GetFilter(), CString(" WHERE [Ville] = \"Lyon\""));
    EXPECT_EQ(s.m_nRecords, 30);
    // Of the 24 records the bits cover, 0, 2 and 19 were unselected and 20 to 23 fall on the
    // padding, which reads as unselected. That makes 7, and 30 - 7 = 23; records 24 to 29 have no
    // bit and stay selected.
    EXPECT_EQ(s.m_nSelected, 23);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(s.m_pSelection[i], (i == 0 || i == 2 || (i >= 19 && i < 24)) ? 0 : 1) << i;
    EXPECT_EQ(doc.m_nMergeFields, 2);
    EXPECT_EQ(doc.m_recentColors[0], 0x0000FFu);
    EXPECT_EQ(doc.GetPageCount(), 1);
}

// A stored filter the source refuses leaves the link open on every record,
// told once, the stored selection unused (it belongs to other records).
TEST(DocumentFile, ARefusedStoredFilterLeavesTheLinkOpenUnfiltered)
{
    FileScene scene;
    ScratchDir dir;
    CTavixDoc source;
    ASSERT_TRUE(scene.LinkClients(source, dir, 12, 12));
    source.m_nMergeFields = 1;
    // Three records are unselected on purpose: 9 selected records after the load would mean that
    // the stored selection had been applied to the unfiltered list.
    source.m_pMergeSource = Source(12, {0, 1, 2});
    // The file has the columns Nom and Ville, so a condition on this one cannot be run.
    source.m_pMergeSource->m_strFilter = " WHERE [Inconnu] = 3";
    const Bytes bytes = StoreDoc(source);

    CTavixDoc doc;
    CMessageBoxScript boxes;
    EXPECT_EQ(LoadDoc(doc, bytes), 0u);
    EXPECT_EQ(boxes.Count(), 1);
    ASSERT_TRUE(doc.m_pMergeSource);
    EXPECT_TRUE(doc.HasMergeLink());
    EXPECT_EQ(doc.m_pMergeSource->m_nRecords, 12);
    EXPECT_EQ(doc.m_pMergeSource->m_nSelected, 12);
    EXPECT_FALSE(doc.IsModified());
}

TEST(DocumentFile, MissingDataFileIsReportedForDocumentsOnly)
{
    FileScene scene;
    CTavixDoc source;
    scene.AddPage(source);
    source.m_strMergePath = "/nulle/part/";
    source.m_strMergeTable = "clients#csv";
    source.m_strMergeConnect = "Text;";
    source.m_nMergeFields = 3;
    source.m_pMergeSource = Source(20, {1});
    source.m_recentColors[0] = 0x123456;
    const Bytes bytes = StoreDoc(source);

    for (const char* path : {"/tmp/carte.qvs", "/tmp/modele.qvt"}) {
        CMessageBoxScript boxes;
        ReopeningDoc doc;
        // The path has to be set before the load: its extension decides whether the missing data
        // file is reported, and a template stays silent.
        doc.SetPathName(path, FALSE);
        EXPECT_EQ(LoadDoc(doc, bytes), 0u) << path;
        const bool isTemplate = CString(path).Right(3) == "qvt";
        ASSERT_EQ(boxes.Count(), isTemplate ? 0 : 1) << path;
        if (!isTemplate) {
            EXPECT_EQ(boxes.Boxes()[0].text,
                      CString::FromUtf8("La base de données associée au fichier est introuvable."));
        }
        // The file is looked for before the source is reopened, so a missing one costs no attempt.
        EXPECT_EQ(doc.m_reopened, 0);
        EXPECT_FALSE(doc.HasMergeLink());
        // The link is given up but reading goes on. The recent colours and the pages are stored
        // after it and must still arrive, and the field count is kept.
        EXPECT_EQ(doc.m_nMergeFields, 3);
        EXPECT_EQ(doc.m_recentColors[0], 0x123456u);
        EXPECT_EQ(doc.GetPageCount(), 1);
    }
}

// A link's connect string is one the sources make, or the link is refused as
// a missing file is; an older link's password in the clear is not kept.
TEST(DocumentFile, StoredConnectStringsAreCheckedAndLoseTheirPassword)
{
    FileScene scene;
    FakeKeyring keyring;
    ScratchDir dir;
    // An empty file that does exist, so that a refusal below can only come from the connect string
    // and not from a missing file.
    QFile data(dir.file("clients.mdb"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    for (const char* connect : {"ODBC;DSN=clients", ";PWD=ancien"}) {
        CTavixDoc source;
        scene.AddPage(source);
        source.m_strMergePath = CString::FromQString(dir.file("clients.mdb"));
        source.m_strMergeTable = "Clients";
        source.m_strMergeConnect = connect;
        source.m_pMergeSource = Source(2, {});
        const Bytes bytes = StoreDoc(source);
        CMessageBoxScript boxes;
        // The data file is empty and could not be opened as a database, so the reopening is
        // counted instead of carried out.
        CountingDoc doc;
        EXPECT_EQ(LoadDoc(doc, bytes), 0u) << connect;
        const bool refused = CString(connect).Left(4) == "ODBC";
        EXPECT_EQ(boxes.Count(), refused ? 1 : 0) << connect;
        EXPECT_EQ(doc.m_reopened, refused ? 0 : 1) << connect;
        EXPECT_EQ(bool(doc.HasMergeLink()), !refused) << connect;
        // Empty in both cases: the refused link is cleared, and the accepted one held nothing but
        // its password.
        EXPECT_EQ(doc.GetDataSourceConnect(), CString()) << connect;
        if (!refused) {
            // The whole new file is searched, so the password may not survive in another field
            // either.
            const Bytes saved = StoreDoc(doc);
            const std::string secret = "ancien";
            EXPECT_EQ(std::search(saved.begin(), saved.end(), secret.begin(), secret.end()), saved.end());
        }
    }
}

TEST(DocumentFile, RecentColoursKeepTheirOrderThroughSaveAndOpen)
{
    FileScene scene;
    const COLORREF A = 0x0000FF, B = 0x00FF00, C = 0xFF0000;
    CTavixDoc doc;
    doc.AddRecentColor(C);
    doc.AddRecentColor(B);
    doc.AddRecentColor(A);
    const Bytes bytes = StoreDoc(doc);
    // No link, three colours, no pages. The oldest colour is stored first, the reverse of the
    // order in memory, and the empty slots are not written.
    const Bytes expected = Rec().b(0).dw(3).dw(C).dw(B).dw(A).w(0).bytes;
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.end() - long(expected.size()), bytes.end()), expected);

    CTavixDoc loaded;
    LoadDoc(loaded, bytes);
    // Loading adds the colours one after the other, each in front of the one before, which brings
    // A, stored last, back to the first place.
    const COLORREF order[8] = {A, B, C, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(loaded.m_recentColors[i], order[i]) << i;

    // More than eight values: the last eight read are the most recent.
    Rec many;
    many.append(Header("Version 5.11")).dw(0).dw(0).dw(0).dw(0).dw(0).b(0).dw(10);
    // Each value read pushes the others back. After ten of them 1 and 2 have dropped out and the
    // list runs from 10 down to 3.
    for (DWORD v = 1; v <= 10; ++v)
        many.dw(v);
    many.w(0);
    CTavixDoc ten;
    EXPECT_EQ(LoadDoc(ten, many.bytes), 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ten.m_recentColors[i], COLORREF(10 - i)) << i;
}

TEST(DocumentFile, VersionsGiveTheFormatGeneration)
{
    struct Case {
        const char* version;
        // 1 for a version that can be read, 2 for one later than the program's own, 0 for anything
        // not recognised. 4.5 lies below the current version but is not a known one, so it gives
        // 0, while 5.2 counts as later than 5.11.
        int result;
        int generation; // -1: unchanged
    } cases[] = {
        {"Version 5.11", 1, 4}, {"Version 5.0", 1, 4},  {"Version 4.0", 1, 4},
        {"Version 3.5", 1, 3},  {"Version 3.1", 1, 3},  {"Version 3.0", 1, 2},
        {"Version 2.0", 1, 1},  {"Version 1.1", 1, 1},  {"1, 0, 0, 1", 1, 0},
        {"Version 1.0", 1, 0},  {"Version 4.5", 0, -1}, {"Version 5.2", 2, -1},
        {"Version 12.0", 2, -1}, {"Version5.11", 0, -1}, {"", 0, -1},
        {"Version x.1", 0, -1},
    };
    for (const Case& c : cases) {
        // No version gives 7, so finding it again afterwards proves that a refused version leaves
        // the generation alone.
        SetFormatGeneration(7);
        EXPECT_EQ(ParseFileVersion("", c.version), c.result) << c.version;
        EXPECT_EQ(GetFormatGeneration(), c.generation == -1 ? 7 : c.generation) << c.version;
    }
    // The generation is shared by the whole program, so the current one is put back for the tests
    // that run next.
    SetFormatGeneration(4);
}

TEST(DocumentFile, HeaderStrings)
{
    // The length is a byte; 0xFF says that a word follows, and a word 0xFFFF that a double word
    // does. The word 0xFFFE marks a wide string whose length comes after it, yet that length is
    // read as bytes, and a second mark in its place gives an empty string. A zero byte inside the
    // text ends it.
    struct Case {
        Bytes bytes;
        const char* expected;
    } cases[] = {
        {Rec().b(3).b('a').b('b').b('c').bytes, "abc"},
        {Rec().b(0xFF).w(3).b('a').b('b').b('c').bytes, "abc"},
        {Rec().b(0xFF).w(0xFFFF).dw(2).b('a').b('b').bytes, "ab"},
        {Rec().b(0xFF).w(0xFFFE).b(2).b('x').b('y').bytes, "xy"}, // bytes, not characters
        {Rec().b(0xFF).w(0xFFFE).b(0xFF).w(0xFFFE).bytes, ""},
        {Rec().b(3).b('a').b(0).b('c').bytes, "a"},
    };
    for (const Case& c : cases) {
        CString s;
        EXPECT_EQ(Load(c.bytes, [&](CArchive& ar) { s = ReadHeaderString(ar); }), 0u);
        EXPECT_EQ(s, c.expected);
    }
    try {
        // Five bytes are announced and two are there. Written as a try block because the cause of
        // the exception is checked too, which makes the explicit failure after the call necessary.
        Load(Rec().b(5).b('a').b('b').bytes, [](CArchive& ar) { ReadHeaderString(ar); });
        ADD_FAILURE() << "a short string must fail";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(DocumentFile, RefusedHeadersShowTheirMessageAndReadNothingMore)
{
    FileScene scene;
    struct Case {
        const char* version;
        const char* message;
    } cases[] = {
        {"Version 5.2", "Ce fichier a été créé avec une version ultérieure de Pavonel Brisko Direvizare\n"
                        "Vérifiez qu'il n'y a pas de mise à jour sur notre site"},
        {"Version 4.5", "Format de fichier non reconnu !"},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CTavixDoc doc;
        // Two double words follow the header. The load must leave exactly these 8 bytes unread,
        // which is the 8 expected below.
        const Bytes bytes = Rec().append(Header(c.version)).dw(0).dw(1).bytes;
        EXPECT_EQ(LoadDoc(doc, bytes), 8u) << c.version;
        EXPECT_EQ(doc.m_nSaveFormat, 0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8(c.message));
        EXPECT_EQ(doc.GetPageCount(), 0);
    }
}

TEST(DocumentFile, SmallProductKindFromTheIdentifier)
{
    FileScene scene;
    struct Case {
        // A blank or a hyphen has to separate the first word from the kind. A name run together,
        // an unknown kind or another first word gives -1, and the document opens all the same.
        const char* identifier;
        int kind;
    } cases[] = {{"PavoSmall CD", 2},        {"PavoSmall-Label", 1}, {"PavoSmall Family", 4},
                 {"PavoSmall Disquette", -1}, {"PavoSmallCD", -1},    {"Pavonel CD", -1}};
    for (const Case& c : cases) {
        CTavixDoc doc;
        // Put together by hand because the identifier is the string that varies; it comes before
        // the version, and the rest is the smallest document that loads: no link, no colours, no
        // pages.
        const Bytes bytes = Rec()
                                .append(Str(c.identifier))
                                .append(Str("Version 5.11"))
                                .dw(0).dw(0).dw(0).dw(0).dw(0).b(0).dw(0).w(0)
                                .bytes;
        EXPECT_EQ(LoadDoc(doc, bytes), 0u) << c.identifier;
        EXPECT_EQ(doc.m_nSmallProductKind, c.kind) << c.identifier;
    }
}

TEST(DocumentFile, ThreeXChoiceIsTheGoldenFile)
{
    FileScene scene;
    scene.app.m_defaults.m_saveThumbnail = 1; // the 3.x header never has a preview
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    scene.AddPage(doc);
    doc.m_nSaveFormat = 3;
    // Differs from the value of a new page, so that the 1 found after the load shows that the 3.x
    // file does not carry it.
    doc.GetPage(0)->m_bFit = 0;
    const Bytes golden = ThreeXDocument();
    EXPECT_EQ(StoreDoc(doc), golden);
    EXPECT_EQ(ReadDataFile("empty-a4-3x.qvs"), golden);

    doc.m_bOldFormat = FALSE;
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, golden), 0u);
    EXPECT_EQ(GetFormatGeneration(), 3);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    EXPECT_EQ(loaded.GetPage(0)->m_bFit, 1); // not stored: the new page's own
    EXPECT_EQ(loaded.GetPage(0)->m_grid.m_size, CSize(21000000, 29700000));
}

TEST(DocumentFile, FiveOhChoiceReadsBackRight)
{
    FileScene scene;
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    scene.AddPage(doc);
    doc.m_nSaveFormat = 2;
    CPage* pPage = doc.GetPage(0);
    // This value is lost in a 5.0 file and comes back as 1. The grid values and the guide below
    // are stored, so they are given values that can be recognised after the load.
    pPage->m_bFit = 0;
    pPage->m_grid.m_nOptionA = -1;
    pPage->m_grid.m_nColumns = 2;
    pPage->AddGuideLine(new CGuideLine(0, 5000000));
    const Bytes bytes = StoreDoc(doc);
    // Current header, page schema 9.
    const Bytes pageClass = Rec().newClass("CPage", 9).bytes;
    // The schema number in the class record is what sets this choice apart, as a page saved in the
    // current format has schema 10. The header stays the current one, so the file still reads as
    // generation 4.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pageClass.begin(), pageClass.end()),
              bytes.end());

    doc.m_bOldFormat = FALSE;
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, bytes), 0u);
    EXPECT_EQ(GetFormatGeneration(), 4);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    CPage* pLoaded = loaded.GetPage(0);
    EXPECT_EQ(pLoaded->m_bFit, 1);
    EXPECT_EQ(pLoaded->m_grid.m_nOptionA, -1);
    EXPECT_EQ(pLoaded->m_grid.m_nColumns, 2);
    POSITION pos = pLoaded->GetFirstHorzGuidePosition();
    // A null position would mean that the guide was lost, and asking for the next guide would then
    // have nothing to start from.
    ASSERT_TRUE(pos);
    EXPECT_EQ(pLoaded->GetNextHorzGuide(pos)->m_nPosition, 5000000);
}

TEST(DocumentFile, PagesOfTheListAreReadOnce)
{
    FileScene scene;
    CTavixDoc doc;
    scene.AddPage(doc);
    Bytes bytes = StoreDoc(doc);
    // The list says two pages; the second refers to the first.
    const Bytes count = Rec().w(1).newClass("CPage", 10).bytes;
    // The page count is the word just before the first page's class record, so finding the two
    // together gives the place of the count; its low byte comes first.
    auto at = std::search(bytes.begin(), bytes.end(), count.begin(), count.end());
    ASSERT_NE(at, bytes.end());
    *at = 2;
    // In the archive the class takes index 1 and the page index 2, so this word refers back to the
    // page already read. Accepting it would put one page into the list twice, and the document
    // would then delete it twice. The load throws instead and keeps the page it has.
    bytes.push_back(0x02); // object index 2: the page
    bytes.push_back(0x00);
    CTavixDoc loaded;
    EXPECT_THROW(LoadDoc(loaded, bytes), CArchiveException);
    EXPECT_EQ(loaded.GetPageCount(), 1);
}

// A document with objects of several classes, its guides, edit zones, merge
// link and recent colours; its file (a seed of the document fuzz target)
// keeps its bytes, and reads back.
TEST(DocumentFile, DocumentWithObjectsKeepsItsBytes)
{
    FileScene scene;
    CMessageBoxScript boxes; // its data file is missing
    CTavixDoc doc;
    scene.AddPage(doc);
    CPage* pPage = doc.GetPage(0);
    CSettings style;
    style.m_fillColor = RGB(200, 30, 30);
    auto* pBox = new CRectangle;
    BuildRectangleObject(pBox, 0, 0, 3000000, 2000000, 1.0, style, FALSE);
    Place(*pPage, pBox, 17000000, 24000000);
    auto* pGroup = new CComplexDraw;
    for (int i = 0; i < 2; ++i) {
        auto* pPart = new CRectangle;
        // The two parts start at 0 and 1500000 and are 1000000 and 1500000 high, so that their
        // stored records differ.
        BuildRectangleObject(pPart, 0, 0, 1000000, 1000000 + i * 500000, 1.0, style, FALSE);
        pGroup->AddChildTail(i * 1500000, 0, pPart);
        pPart->SetParent(pGroup);
    }
    Place(*pPage, pGroup, 20000000, 30000000);
    pPage->AddGuideLine(new CGuideLine(0, 25000000));
    auto* pZone = new CPrefEdZone;
    pZone->Set(16000000, 23000000, 5000000, 4000000);
    pPage->AddEditZone(pZone);
    doc.m_strMergePath = "/donnees/";
    doc.m_strMergeTable = "clients#csv";
    doc.m_strMergeConnect = "Text;";
    doc.m_pMergeSource = Source(12, {3});
    doc.AddRecentColor(RGB(200, 30, 30));
    const Bytes bytes = StoreDoc(doc);
    // A change in the stored form of any object used here shows up as a difference from the kept
    // file.
    EXPECT_EQ(ReadDataFile("objects.qvs"), bytes);

    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, bytes), 0u);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    // The box and the group; the group's two parts are its own children and do not count as the
    // page's.
    EXPECT_EQ(loaded.GetPage(0)->GetChildCount(), 2);
    EXPECT_EQ(loaded.m_recentColors[0], COLORREF(RGB(200, 30, 30)));
    EXPECT_FALSE(loaded.HasMergeLink()); // its data file is not here
    EXPECT_EQ(boxes.Count(), 1);
}

// The 3.x format holds no parametric star: the save writes the figure of its
// outline in its place, and the document keeps the star.
TEST(DocumentFile, ThreeXSaveWritesAStarAsAFigure)
{
    FileScene scene;
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    scene.AddPage(doc);
    CPage* pPage = doc.GetPage(0);
    auto* pStar = new CEtoile(5, 1, RECT{-1000000, -1000000, 1000000, 1000000}, CSettings(), 0.0);
    Place(*pPage, pStar, 5000000, 5000000);
    // Makes sure that the star really is beyond what the 3.x format holds, or the replacement
    // would not be put to the test.
    ASSERT_GT(pStar->GetRequiredFormatLevel(), 7);
    const Bytes bytes = StoreDoc(doc);
    ASSERT_EQ(pPage->GetChildCount(), 1);
    POSITION pos = nullptr;
    pPage->GetFirstChildPosition(&pos);
    EXPECT_EQ(pPage->GetNextChild(&pos), pStar) << "the page in memory keeps the star";

    doc.m_bOldFormat = FALSE;
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, bytes), 0u);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    CPage* pLoaded = loaded.GetPage(0);
    ASSERT_EQ(pLoaded->GetChildCount(), 1);
    pLoaded->GetFirstChildPosition(&pos);
    // The cast gives null for any other class, so this also proves that the file holds a figure
    // and not a star.
    auto* pFigure = dynamic_cast<CFigure*>(pLoaded->GetNextChild(&pos));
    ASSERT_NE(pFigure, nullptr);
    // The star's ten points closed on the first.
    std::vector<CPoint> outline(pStar->DrawingPoints().begin(),
                                pStar->DrawingPoints().begin() + 10);
    // Five branches make five outer and five inner points. The figure repeats the first at its
    // end, so eleven points are compared.
    outline.push_back(outline.front());
    EXPECT_EQ(pFigure->CurrentPoints(), outline);
    EXPECT_TRUE(pFigure->IsPartClosed(0));
    EXPECT_NE(pFigure->GetFillSurface(), nullptr);
}

// Any other object the 3.x format cannot hold goes out as a picture of it
// at 150 dots per inch; the document keeps the object.
TEST(DocumentFile, ThreeXSaveWritesAGroupWithAStarAsAPicture)
{
    FileScene scene;
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    scene.AddPage(doc);
    CPage* pPage = doc.GetPage(0);
    CSettings red;
    red.m_fillColor = RGB(220, 20, 20);
    auto* pGroup = new CComplexDraw;
    auto* pStar = new CEtoile(5, 1, RECT{-1000000, -1000000, 1000000, 1000000}, red, 0.0);
    auto* pBox = new CRectangle;
    BuildRectangleObject(pBox, 0, 0, 1000000, 500000, 1.0, red, FALSE);
    pGroup->AddChildTail(0, 0, pStar);
    pStar->SetParent(pGroup);
    pGroup->AddChildTail(3000000, 0, pBox);
    pBox->SetParent(pGroup);
    // Done once both children are in, so that the bounds cover the star and the box before the
    // group is placed and measured.
    pGroup->RecalcBounds(0, 0, 0);
    Place(*pPage, pGroup, 5000000, 5000000);
    // The rectangle alone would pass; one star inside is enough to raise the level of the whole
    // group.
    ASSERT_GT(pGroup->GetRequiredFormatLevel(), 7);
    CRect groupRect;
    // Taken before the save, as the picture has to cover exactly the place of the group.
    pGroup->GetRect(&groupRect);
    const Bytes bytes = StoreDoc(doc);
    POSITION pos = nullptr;
    pPage->GetFirstChildPosition(&pos);
    EXPECT_EQ(pPage->GetNextChild(&pos), pGroup) << "the page in memory keeps the group";

    doc.m_bOldFormat = FALSE;
    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, bytes), 0u);
    CPage* pLoaded = loaded.GetPage(0);
    ASSERT_EQ(pLoaded->GetChildCount(), 1);
    pLoaded->GetFirstChildPosition(&pos);
    auto* pPicture = dynamic_cast<CForeBmp*>(pLoaded->GetNextChild(&pos));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->BaseRect(), groupRect);
    const struct_LEAD_Bitmap& b = pPicture->m_dib.m_bmpOriginal;
    // An inch is 2540000 units and gives 150 pixels, and adding 0.5 rounds to the nearest: 1000000
    // units are 59.06 and so 59 pixels.
    EXPECT_EQ(b.Width, int(groupRect.Width() * 150 / 2540000.0 + 0.5));
    EXPECT_EQ(b.Height, int(groupRect.Height() * 150 / 2540000.0 + 0.5));
    // The last pixel of the top row lies above the box, which is lower than the star, so neither
    // shape covers it and it shows the colour of the empty ground. The mask drops the byte above
    // the three colour bytes.
    EXPECT_EQ(L_GetPixelColor(&b, 0, b.Width - 1) & 0xFFFFFF, RGB(1, 2, 3));
}
