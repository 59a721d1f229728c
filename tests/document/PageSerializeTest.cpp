// The page record: round trips, the records of older versions and the
// repairs made on reading.
#include "document/CPage.h"

#include "document/CGuideLine.h"
#include "drawing/CClone.h"
#include "platform/afx/CException.h"
#include "tests/document/DocumentFiles.h"
#include "tests/document/DocumentFixtures.h"
#include "text/CTextDraw.h"

#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "tables/CTableau.h"
#include "tests/tables/TableFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace document_test;
using namespace pavo_test;

namespace {

// A page object with a rectangle (stored as CDraw).
CDraw* Box(CRect rc)
{
    // The caller takes the object over: it is either placed in a page or group, or held by a
    // unique_ptr when it is merely written to an archive.
    auto* p = new CDraw;
    p->SetRect(rc);
    return p;
}

// Writes a page record of its own under CPage's name and a chosen schema.
class HandWrittenPage : public CPage {
public:
    // The class declares no runtime class of its own, so the archive stores it under CPage's.
    // Reading the bytes back therefore creates a real CPage and runs the reader under test on the
    // hand-written fields.
    explicit HandWrittenPage(std::function<void(CArchive&)> body) : m_body(std::move(body)) {}
    void Serialize(CArchive& ar) override { m_body(ar); }

private:
    std::function<void(CArchive&)> m_body;
};

// A negative schema leaves the current version in force. The document matters to saves that depend
// on its state, such as the clean-up of empty texts.
Bytes StorePage(CPage& page, int schema = -1, CDocument* pDoc = nullptr)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        // The schema goes out with the class header when the first object of that class is
        // written, so it has to be set before the page is stored.
        if (schema >= 0)
            ar.SetStoreSchema(RUNTIME_CLASS(CPage), VERSIONABLE_SCHEMA | UINT(schema));
        ar << &page;
    });
}

// Reads a page as a new document would: with no document behind the
// archive, no class versions of earlier reads are kept.
std::unique_ptr<CPage> LoadPage(const Bytes& bytes, size_t* pLeft = nullptr)
{
    // Stays null if the archive holds a null object, which is why the tests assert the result
    // before using it.
    CPage* p = nullptr;
    const size_t left = Load(bytes, [&](CArchive& ar) { ar >> p; });
    if (pLeft)
        *pLeft = left;
    return std::unique_ptr<CPage>(p);
}

// One child of a page with its two positions: the offset it is drawn at, and the untransformed
// offset kept beside it as the reference.
struct Entry {
    CDraw* pObject;
    CPoint offset;
    CPoint reference;
};

// Walks the children and the two offset lists in step, front-most object first. The walk stops at
// the shortest list, so a child that lost an offset shows up as a missing entry.
std::vector<Entry> Entries(CPage& page)
{
    std::vector<Entry> out;
    POSITION pos = page.GetFirstChildPosition(nullptr);
    POSITION off = page.GetFirstOffsetPosition(nullptr);
    POSITION ref = page.GetFirstUntransformedOffsetPosition(nullptr);
    while (pos && off && ref) {
        Entry e{page.GetNextChild(&pos), *page.GetNextOffsetPtr(&off), {}};
        POINT pt;
        page.GetNextUntransformedOffset(&pt, &ref);
        e.reference = pt;
        out.push_back(e);
    }
    return out;
}

// The fields of a page record after the objects, for the versions written
// by hand: through item 16, then what the version has.
void WriteFormat(CArchive& ar, int v, const char* paperRef, BYTE hasBackground = 0,
                 int gridId = -1)
{
    // The order of the fields is the format: one value too many or too few shifts everything read
    // after it. Versions 0, 3 and 10 are written through here; for version 10 the caller adds the
    // fit flag afterwards.
    ar << LONG(1000000) << LONG(1000000) << LONG(1000000) << LONG(1000000) << LONG(1) << BYTE(1);
    // The sheet, then the work area around it, 2.5 times as large on each axis: 21000000 * 2.5 =
    // 52500000 and 29700000 * 2.5 = 74250000.
    ar << LONG(21000000) << LONG(29700000) << LONG(52500000) << LONG(74250000);
    ar << CString("Ancienne") << LONG(gridId) << BYTE(0) << hasBackground;
    ar << CString(paperRef) << BYTE(0);
    if (v > 3)
        ar << CString("") << CString("") << CString("");
    if (v > 4)
        ar << LONG(0) << LONG(0);
}

void WriteGridAndZones(CArchive& ar, int v)
{
    // The step from label to label comes first. Up to version 4 no label size follows, and the
    // reader then takes the step as the size.
    ar << LONG(21000000) << LONG(29700000) << LONG(0) << LONG(0);
    if (v > 4)
        ar << LONG(21000000) << LONG(29700000);
    if (v > 8)
        ar << LONG(0) << LONG(0) << LONG(1) << LONG(1);
    // No edit zones follow. This count closes the record.
    ar.WriteCount(0);
}

} // namespace

TEST(PageSerialize, RoundTripKeepsObjectsOffsetsAndFields)
{
    NoPrinterApp scene;
    CPage page;
    CDraw* pBack = Place(page, Box(CRect(0, 0, 100, 100)), 1000, 2000);
    CDraw* pFront = Place(page, Box(CRect(0, 0, 50, 70)), 3000, 4000);
    page.SetChildOffset(pFront, 3100, 4100); // the drawing offset only
    // Longer than a page name can be: the 60 characters come back as 49.
    page.SetName(std::string(60, 'n').c_str());
    page.m_nTopMargin = 11;
    page.m_bPortrait = 0;
    page.m_pageSize = CSize(29700000, 21000000);
    page.m_bShowBackground = 1;
    page.m_strPaperPicture = "Sheet.BMP"; // no paper reference: no catalogue look-up
    page.m_strPaperRange = "AB";
    page.m_nPaperKind = 3;
    page.m_bHalfTurn = 1;
    page.m_bFit = 0;
    // The first argument is the direction, 0 for horizontal and 1 for vertical. One guide of each
    // kind shows that they return to separate lists, as the vertical list below starts with 456.
    page.AddGuideLine(new CGuideLine(0, 123));
    page.AddGuideLine(new CGuideLine(1, 456));
    auto* pZone = new CPrefEdZone;
    pZone->Set(10, 20, 30, 40);
    page.AddEditZone(pZone);

    size_t left = 1;
    auto pLoaded = LoadPage(StorePage(page), &left);
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(left, 0u);
    // The object placed last lies in front and is read first, so entry 0 is pFront and entry 1 is
    // pBack.
    const auto entries = Entries(*pLoaded);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(CRect(entries[0].pObject->Rect()), CRect(0, 0, 50, 70));
    EXPECT_EQ(entries[0].offset, CPoint(3100, 4100));
    EXPECT_EQ(entries[0].reference, CPoint(3000, 4000));
    EXPECT_EQ(CRect(entries[1].pObject->Rect()), CRect(0, 0, 100, 100));
    EXPECT_EQ(entries[1].offset, CPoint(1000, 2000));
    EXPECT_EQ(entries[1].pObject->GetParent(), pLoaded.get());
    EXPECT_EQ(std::string(pLoaded->GetName()), std::string(49, 'n'));
    EXPECT_EQ(pLoaded->m_nTopMargin, 11);
    EXPECT_EQ(pLoaded->m_bPortrait, 0);
    EXPECT_EQ(pLoaded->m_pageSize, CSize(29700000, 21000000));
    // The work size is not set on the page above; it follows from the sheet: 29700000 * 2.5 =
    // 74250000 and 21000000 * 2.5 = 52500000. The sheet is centred in it, so its position is
    // (74250000 - 29700000) / 2 = 22275000 across and (52500000 - 21000000) / 2 = 15750000 down.
    EXPECT_EQ(pLoaded->m_workSize, CSize(74250000, 52500000));
    EXPECT_EQ(pLoaded->m_ptPosition, CPoint(22275000, 15750000));
    EXPECT_EQ(pLoaded->m_bShowBackground, 1);
    EXPECT_EQ(pLoaded->m_strPaperPicture, "sheet.png");
    EXPECT_EQ(pLoaded->m_nPaperKind, 3);
    EXPECT_EQ(pLoaded->m_bHalfTurn, 1);
    EXPECT_EQ(pLoaded->m_bFit, 0);
    POSITION pos = pLoaded->GetFirstVertGuidePosition();
    ASSERT_TRUE(pos);
    EXPECT_EQ(pLoaded->GetNextVertGuide(pos)->m_nPosition, 456);
    pos = pLoaded->GetFirstEditZonePosition();
    ASSERT_TRUE(pos);
    CPrefEdZone* pLoadedZone = pLoaded->GetNextEditZone(pos);
    EXPECT_EQ(pLoadedZone->m_position, CPoint(10, 20));
    EXPECT_EQ(pLoadedZone->m_nState, 1); // shown once read
    (void)pBack;
}

TEST(PageSerialize, PaperPictureNamesAreLowerCasedAndBmpBecomesPng)
{
    NoPrinterApp scene;
    // The ending decides: a name that ends in .bmp has each .bmp in it replaced, so X.bmp.BMP
    // gives x.png.png, while a.bmp.jpg keeps its inner .bmp. Without the dot, bmp is no extension
    // and stays.
    for (auto [stored, read] : {std::pair{"Sheet.BMP", "sheet.png"}, {"a.bmp.jpg", "a.bmp.jpg"},
                                {"X.bmp.BMP", "x.png.png"}, {"bmp", "bmp"}}) {
        CPage page;
        page.m_strPaperPicture = stored;
        auto pLoaded = LoadPage(StorePage(page));
        ASSERT_TRUE(pLoaded);
        EXPECT_EQ(pLoaded->m_strPaperPicture, read) << stored;
    }
}

TEST(PageSerialize, FirstVersionCoordinatesMoveFromTheOldOrigin)
{
    NoPrinterApp scene;
    std::unique_ptr<CDraw> pBox(Box(CRect(0, 0, 500, 500)));
    const CGuideLine guide(0, 30000000);
    HandWrittenPage old([&](CArchive& ar) {
        ar << LONG(1);
        ar.WriteObject(pBox.get());
        // Each object is followed by two points, its drawing offset and its reference offset, here
        // equal.
        ar << LONG(40000000) << LONG(30000000) << LONG(40000000) << LONG(30000000);
        WriteFormat(ar, 0, "");
        // The horizontal guides come first with their count, then the vertical ones, of which
        // there are none.
        ar.WriteCount(1);
        ar.WriteObject(&guide);
        ar.WriteCount(0);
        WriteGridAndZones(ar, 0);
    });
    size_t left = 1;
    auto pLoaded = LoadPage(StorePage(old, 0), &left);
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLoaded->m_workSize, CSize(52500000, 74250000)); // recomputed
    POSITION pos = pLoaded->GetFirstHorzGuidePosition();
    ASSERT_TRUE(pos);
    // The results fit an old origin at 50000000 that moves to the sheet's corner in the work area,
    // (15750000, 22275000). The guide becomes 30000000 - 50000000 + 22275000 = 2275000, and the
    // object's x below becomes 40000000 - 50000000 + 15750000 = 5750000.
    EXPECT_EQ(pLoaded->GetNextHorzGuide(pos)->m_nPosition, 2275000);
    const auto entries = Entries(*pLoaded);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].offset, CPoint(5750000, 2275000));
    // Version 0 has no fit field, so this is the value a page gets without one.
    EXPECT_EQ(pLoaded->m_bFit, 1);
    EXPECT_EQ(pLoaded->m_grid.m_size, CSize(21000000, 29700000)); // the step
}

TEST(PageSerialize, VersionThreeCataloguePaperIsLookedForOnce)
{
    NoPrinterApp scene;
    HandWrittenPage old([](CArchive& ar) {
        ar << LONG(0);
        // The background flag is set, yet no background object follows as it would in version 10;
        // here the paper reference alone names the picture.
        WriteFormat(ar, 3, "DE1234", 1);
        ar.WriteCount(0);
        ar.WriteCount(0);
        WriteGridAndZones(ar, 3);
    });
    auto pLoaded = LoadPage(StorePage(old, 3));
    ASSERT_TRUE(pLoaded);
    // The reference DE1234 is split into its letters, which give the range, and its digits, which
    // are joined to them by a dash for the name.
    EXPECT_EQ(pLoaded->m_strPaperRange, "DE");
    EXPECT_EQ(pLoaded->m_strPaperName, "DE-1234");
    // No such picture, and no right to fetch it: nothing is shown, and the
    // picture is looked for again next time.
    EXPECT_EQ(pLoaded->m_strPaperPicture, "DE1234");
    EXPECT_EQ(pLoaded->m_bHasBackground, 0);

    // A download tried and failed marks the picture, so that it is not
    // asked for again.
    scene.app.m_defaults.m_papersInstalled = 2;
    scene.app.m_nAdmin = 1;
    {
        // Answers No to the one box expected. Declining counts as a failed download, so the name
        // gets its leading underscore.
        CMessageBoxScript boxes({IDNO});
        pLoaded = LoadPage(StorePage(old, 3));
        ASSERT_TRUE(pLoaded);
        ASSERT_EQ(boxes.Count(), 1);
        CString offer;
        offer.LoadString(IDS_PAPERS_NOT_INSTALLED);
        EXPECT_EQ(boxes.Boxes()[0].text, offer);
    }
    EXPECT_EQ(pLoaded->m_strPaperPicture, "_DE1234");

    // Set by hand because the failed look-up cleared it. It serves as a probe: still 1 after the
    // next load means that the underscore kept the reader from looking again.
    pLoaded->m_bHasBackground = 1;
    auto pAgain = LoadPage(StorePage(*pLoaded));
    ASSERT_TRUE(pAgain);
    EXPECT_EQ(pAgain->m_strPaperPicture, "_de1234");
    EXPECT_EQ(pAgain->m_bHasBackground, 1); // a look-up would have cleared it
    EXPECT_EQ(pAgain->m_strPaperName, "DE-1234");
}

TEST(PageSerialize, EmptyObjectsGoWithTheirClonesAndSingleGroupsDissolve)
{
    NoPrinterApp scene;
    CPage page;
    // Left and right are both 10, so the object has no width and counts as empty despite its
    // height of 80.
    CDraw* pEmpty = Place(page, Box(CRect(10, 10, 10, 90)), 0, 0);
    auto* pClone = new CClone;
    pClone->SetRect(CRect(0, 0, 80, 80));
    // The link is made from both ends. The clone has a real size of 80 by 80, so it is dropped on
    // reading because its source is, not for being empty itself.
    pEmpty->AddClone(pClone);
    pClone->SetSource(pEmpty);
    Place(page, pClone, 500, 500);
    auto* pGroup = new CComplexDraw;
    // A single child makes the group pointless. On reading, the child takes the group's place in
    // the stacking order, at (1000 + 10, 2000 + 20) = (1010, 2020).
    pGroup->AddChildTail(10, 20, Box(CRect(0, 0, 40, 30)));
    Place(page, pGroup, 1000, 2000);
    Place(page, Box(CRect(0, 0, 5, 5)), 7, 8);
    auto pLoaded = LoadPage(StorePage(page));
    ASSERT_TRUE(pLoaded);
    const auto entries = Entries(*pLoaded);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(CRect(entries[0].pObject->Rect()), CRect(0, 0, 5, 5));
    EXPECT_EQ(entries[0].offset, CPoint(7, 8));
    // The group's place, at its offset plus the object's.
    EXPECT_FALSE(entries[1].pObject->IsComplex());
    EXPECT_EQ(CRect(entries[1].pObject->Rect()), CRect(0, 0, 40, 30));
    EXPECT_EQ(entries[1].offset, CPoint(1010, 2020));
    EXPECT_EQ(entries[1].reference, CPoint(1010, 2020));
    EXPECT_EQ(entries[1].pObject->GetParent(), pLoaded.get());
    EXPECT_EQ(pLoaded->GetChildCount(), 2);
}

// A table of one cell reads back as a table, not as its cell: the same
// bytes saved again.
TEST(PageSerialize, AOneCellTableReadsBackWhole)
{
    NoPrinterApp scene;
    scene.app.m_fontList.Add("Liberation Sans", 0); // the cells' face
    // The 1 x 1 table is the risky case, since it is a container with one child just like the
    // group that dissolves on reading. The larger table shows the ordinary path.
    struct Case {
        const char* name;
        int rows, columns;
    } cases[] = {{"1 x 1", 1, 1}, {"40 x 2", 40, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPage page;
        auto table = table_test::Table(c.rows, c.columns, 0, CRect(0, 0, c.columns * 2000000, c.rows * 500000));
        Place(page, table.release(), 1000000, 1000000);
        const Bytes first = StorePage(page);
        auto pLoaded = LoadPage(first);
        ASSERT_TRUE(pLoaded);
        const auto entries = Entries(*pLoaded);
        ASSERT_EQ(entries.size(), 1u);
        auto* loaded = dynamic_cast<CTableau*>(entries[0].pObject);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetRowCount(), c.rows);
        EXPECT_EQ(loaded->GetColumnCount(), c.columns);
        EXPECT_EQ(entries[0].offset, CPoint(1000000, 1000000));
        // Comparing the bytes of a second save also covers the fields that are not checked one by
        // one above.
        EXPECT_EQ(StorePage(*pLoaded), first);
    }
}

TEST(PageSerialize, UnknownGridAndNullEntriesAreDropped)
{
    NoPrinterApp scene;
    std::unique_ptr<CDraw> pBox(Box(CRect(0, 0, 10, 10)));
    HandWrittenPage page([&](CArchive& ar) {
        // The count includes the null entry, which still carries its two points. The reader has to
        // consume them before dropping the entry, or the box would get 1 to 4 as its offsets in
        // place of (5, 6).
        ar << LONG(2);
        ar.WriteObject(nullptr);
        ar << LONG(1) << LONG(2) << LONG(3) << LONG(4);
        ar.WriteObject(pBox.get());
        ar << LONG(5) << LONG(6) << LONG(5) << LONG(6);
        // No grid has the identifier 4242, so the page ends up with -1, the value for no grid.
        WriteFormat(ar, 10, "", 0, 4242);
        ar << LONG(1); // fit
        ar.WriteCount(0);
        ar.WriteCount(0);
        WriteGridAndZones(ar, 10);
    });
    size_t left = 1;
    auto pLoaded = LoadPage(StorePage(page), &left);
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLoaded->m_nGridId, -1);
    const auto entries = Entries(*pLoaded);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].offset, CPoint(5, 6));
}

TEST(PageSerialize, DamagedRecordsAreRefused)
{
    NoPrinterApp scene;
    std::unique_ptr<CDraw> pBox(Box(CRect(0, 0, 10, 10)));
    // Stores a page with the given body and expects the read to throw an archive exception with
    // this cause. An accepted record is reported as a failure, and the cause tells a deliberate
    // refusal from a record that merely ran out.
    const auto refused = [](std::function<void(CArchive&)> body, int cause) {
        HandWrittenPage page(std::move(body));
        try {
            LoadPage(StorePage(page));
            ADD_FAILURE() << "accepted";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, cause);
        }
    };
    // A short offset.
    refused([&](CArchive& ar) {
        ar << LONG(1);
        ar.WriteObject(pBox.get());
        // One of the four coordinates that should follow the object, so the reader runs out of
        // data inside the first point.
        ar << LONG(5);
    }, CArchiveException::endOfFile);
    // A negative object count.
    refused([](CArchive& ar) { ar << LONG(-1); }, CArchiveException::badIndex);
    // A background object that is no page background.
    refused([&](CArchive& ar) {
        ar << LONG(0);
        // The flag makes the reader expect a background object after the fit flag. It finds a
        // plain CDraw there, which is a valid object but of the wrong class.
        WriteFormat(ar, 10, "", 1);
        ar << LONG(1);
        ar.WriteObject(pBox.get());
    }, CArchiveException::badClass);
    // A sheet of no width.
    refused([](CArchive& ar) {
        // The record stops right after the sheet size. The cause is badIndex and not endOfFile, so
        // the zero width is refused before anything further is read.
        ar << LONG(0) << LONG(0) << LONG(0) << LONG(0) << LONG(0) << LONG(1) << BYTE(1);
        ar << LONG(0) << LONG(29700000);
    }, CArchiveException::badIndex);
    // A label layout of a billion labels.
    refused([](CArchive& ar) {
        ar << LONG(0);
        WriteFormat(ar, 10, "");
        ar << LONG(1);
        ar.WriteCount(0);
        ar.WriteCount(0);
        // Labels of 1 by 1 at a step of 1 on a sheet of 21000000 by 29700000 would give about 6 *
        // 10^14 of them. The layout is refused before the count of edit zones, which this record
        // does not have.
        ar << LONG(1) << LONG(1) << LONG(0) << LONG(0) << LONG(1) << LONG(1);
        ar << LONG(0) << LONG(0) << LONG(0) << LONG(0);
    }, CArchiveException::badIndex);
}

TEST(PageSerialize, OnlyASaveByTheUserRemovesEmptyTexts)
{
    NoPrinterApp scene;
    for (BOOL cleanUp : {FALSE, TRUE}) {
        CTavixDoc doc;
        RecordingView view;
        doc.AddView(&view);
        CPage* pPage = doc.InsertPage(-2, new CPage);
        Place(*pPage, Box(CRect(0, 0, 10, 10)));
        Place(*pPage, new CTextDraw); // no characters: empty
        // The page sees this flag through the document behind the archive, which is why StorePage
        // is given the document here.
        doc.m_bCleanUpOnSave = cleanUp;
        if (cleanUp) {
            auto pLoaded = LoadPage(StorePage(*pPage, -1, &doc));
            ASSERT_TRUE(pLoaded);
            EXPECT_EQ(pLoaded->GetChildCount(), 1);
            // The removal leaves one task on the document's stack, whereas a save without clean-up
            // leaves none.
            EXPECT_EQ(doc.m_taskStack.GetCount(), 1);
        } else {
            // The text stays (a text has no record yet, so the write fails).
            EXPECT_ANY_THROW(StorePage(*pPage, -1, &doc));
            EXPECT_EQ(pPage->GetChildCount(), 2);
            EXPECT_EQ(doc.m_taskStack.GetCount(), 0);
        }
        // The view is declared after the document and so destroyed before it. It has to be
        // detached first, or the document would keep a pointer to a dead view.
        doc.RemoveView(&view);
    }
}
