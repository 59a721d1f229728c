/*
 * Checks the document as the owner of a list of pages: inserting, removing and naming them, the
 * master page, the current page and the counts that must follow. Page indexes start at 0, while
 * m_nCurrentPage and printed numbers start at 1. RemovePage hands the page to the caller and
 * InsertPage takes it back, which is how a removal is undone. Other tests cover the title's mark,
 * recent colours, object search, the merge data file and what the document tells its views. Most
 * scenes start from DocScene, which fills a document with named pages.
 */
#include "document/CTavixDoc.h"

#include "data/CMergeDataSource.h"
#include "document/CGuideLine.h"
#include "drawing/CClone.h"
#include "document/CPaperSizeTable.h"
#include "platform/afx/CException.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace document_test;

namespace {

// A document of n pages named P1..Pn, the first one current.
struct DocScene : NoPrinterApp {
    explicit DocScene(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Index -2 appends, and a null page makes the document create one.
            CPage* p = doc.InsertPage(-2, nullptr);
            CString name;
            name.Format("P%d", i + 1);
            p->SetName(name);
        }
        doc.GoToPage(0);
    }
    CString Names() const
    {
        CString all;
        for (int i = 0; i < doc.GetPageCount(); ++i)
            all += CString(i ? "," : "") + doc.GetPageName(i);
        return all;
    }
    // A member, so it is built after the NoPrinterApp base and destroyed before it: the
    // application is there for the document's whole life.
    CTavixDoc doc;
};

} // namespace

TEST(CTavixDocTest, RemovePageKeepsTheCurrentPageAndItsNumber)
{
    struct Case {
        int current, removed;
        const char* currentName;
        // Counted from 1, unlike the two indexes above. With P3 current, removing P1 keeps P3
        // current and its number falls from 3 to 2.
        int currentNumber;
    };
    const Case cases[] = {
        {0, 0, "P2", 1}, // the current first page: the new first page
        {2, 2, "P2", 2}, // the current third page: the page before it
        {2, 0, "P3", 2}, // another page before the current one
        {0, 2, "P1", 1}, // a page after the current one
    };
    for (const Case& c : cases) {
        DocScene s(3);
        s.doc.GoToPage(c.current);
        // The removed page belongs to the caller, who has to delete it or insert it again.
        std::unique_ptr<CPage> removed(s.doc.RemovePage(c.removed));
        ASSERT_TRUE(removed);
        EXPECT_EQ(s.doc.GetPageNumber(removed.get()), -1);
        EXPECT_STREQ(s.doc.m_pCurrentPage->GetName(), c.currentName) << c.current << c.removed;
        EXPECT_EQ(s.doc.m_nCurrentPage, c.currentNumber) << c.current << c.removed;
        EXPECT_EQ(s.doc.m_nPageCount, 2);
    }
    // The last page cannot be removed: the call gives null and the document keeps it.
    DocScene one(1);
    EXPECT_EQ(one.doc.RemovePage(0), nullptr);
    EXPECT_EQ(one.doc.GetPageCount(), 1);
}

TEST(CTavixDocTest, InsertPagePlacesThePageAndNamesIt)
{
    struct Case {
        // An index from 0 up means after that page, -1 means in front of all and -2 at the end. An
        // index equal to the page count also appends.
        int index;
        const char* names;
    };
    const Case cases[] = {
        {-1, "N,P1,P2,P3"}, {-2, "P1,P2,P3,N"}, {3, "P1,P2,P3,N"}, {0, "P1,N,P2,P3"},
        {1, "P1,P2,N,P3"},
    };
    for (const Case& c : cases) {
        DocScene s(3);
        auto* pPage = new CPage;
        pPage->SetName("N");
        EXPECT_EQ(s.doc.InsertPage(c.index, pPage), pPage);
        EXPECT_EQ(s.Names(), CString(c.names)) << c.index;
        EXPECT_EQ(pPage->m_pDocument, &s.doc);
        EXPECT_EQ(s.doc.m_nPageCount, 4);
    }
    DocScene s(3);
    // With three pages 3 still appends, so 4 is the first index refused. The exception comes
    // before the list is changed.
    EXPECT_THROW(s.doc.InsertPage(4, nullptr), CInvalidArgException);
    EXPECT_EQ(s.doc.GetPageCount(), 3);

    // A new page is named after the page count, with the blank of "% -2d".
    NoPrinterApp app;
    CTavixDoc doc;
    EXPECT_STREQ(doc.InsertPage(-2, nullptr)->GetName(), "Page  1");
    EXPECT_TRUE(doc.IsModified());
}

TEST(CTavixDocTest, NewPageAfterAnotherTakesItsFormat)
{
    DocScene s(1);
    CPage* pFirst = s.doc.GetPage(0);
    pFirst->RotateFormat(90);
    // Set after the rotation, so the landscape page holds 90 by 190. A new page that turned the
    // copied grid once more would hold 190 by 90.
    pFirst->m_grid.SetValues(CPoint(100, 200), CSize(90, 190), CPoint(5, 6), 1, 2, 3, 4);
    CPage* pNew = s.doc.InsertPage(0, nullptr);
    EXPECT_EQ(pNew->m_bPortrait, 0);
    EXPECT_EQ(pNew->m_pageSize, CSize(29700000, 21000000));
    EXPECT_EQ(pNew->m_ptPosition, pFirst->m_ptPosition);
    EXPECT_EQ(pNew->m_grid.m_size, CSize(90, 190)); // as given, not turned again
    EXPECT_EQ(pNew->m_grid.m_nRows, 4);
}

TEST(CTavixDocTest, MergeFieldCountFollowsThePages)
{
    DocScene s(2);
    Place(*s.doc.GetPage(1), new Shape(CRect(0, 0, 10, 10), 0, 3));
    // Set by hand, as placing an object with 3 merge fields does not raise the count here.
    s.doc.m_nMergeFields = 3;
    // Without a link the count is left alone.
    std::unique_ptr<CPage> page(s.doc.RemovePage(1));
    EXPECT_EQ(s.doc.m_nMergeFields, 3);
    s.doc.InsertPage(-2, page.release());

    // A path alone is enough to make the document count as linked. From here a removed page takes
    // its 3 fields off the count and an inserted one adds them.
    s.doc.m_strMergePath = "/data/";
    page.reset(s.doc.RemovePage(1));
    EXPECT_EQ(s.doc.m_nMergeFields, 0);
    s.doc.InsertPage(-1, page.release()); // undoing a removal, wherever it goes
    EXPECT_EQ(s.doc.m_nMergeFields, 3);
    // 3 - 10 would be -7; the count stops at 0.
    s.doc.AdjustMergeFieldCount(-10);
    EXPECT_EQ(s.doc.m_nMergeFields, 0);
}

TEST(CTavixDocTest, MasterPageNamesAndPrintedNumbers)
{
    DocScene s(4);
    s.doc.SetPageName(0, "Y@MASTER");
    EXPECT_EQ(s.doc.m_pMasterPage, s.doc.GetPage(0));
    // There is one master at a time. The former one takes the new name without the suffix, so page
    // 0 goes from "Y@MASTER" to "X", not to "Y".
    s.doc.SetPageName(2, "X@MASTER");
    EXPECT_STREQ(s.doc.GetPageName(0), "X");
    EXPECT_STREQ(s.doc.GetPageName(2), "X@MASTER");
    EXPECT_EQ(s.doc.m_pMasterPage, s.doc.GetPage(2));

    // Pages other than the master are counted; numbering adds its low byte.
    CPage* pMaster = s.doc.m_pMasterPage;
    EXPECT_EQ(s.doc.GetPrintedPageNumber(pMaster), 0);
    EXPECT_EQ(s.doc.GetPrintedPageNumber(s.doc.GetPage(3)), 3);
    pMaster->m_bPrinting = 1;
    // The low byte is 4 and the part above it 3. The first page prints as 1 + 4 = 5 and the last,
    // third among those that are not the master, as 3 + 4 = 7.
    pMaster->m_nConstructionKind = (3 << 8) | 4;
    EXPECT_EQ(s.doc.GetPrintedPageNumber(s.doc.GetPage(0)), 5);
    EXPECT_EQ(s.doc.GetPrintedPageNumber(s.doc.GetPage(3)), 7);
    CPage stranger;
    EXPECT_EQ(s.doc.GetPrintedPageNumber(&stranger), -1);

    // The count uses the factor above bit 8 only with an open data source.
    EXPECT_EQ(s.doc.GetPrintedPageCount(), 4);
    // The three ordinary pages count three times and the master once: 3 * 3 + 1 = 10.
    s.doc.m_pMergeSource = new CMergeDataSource;
    EXPECT_EQ(s.doc.GetPrintedPageCount(), (4 - 1) * 3 + 1);
    // -1 has no factor to offer: shifted by 8 it would still be -1 and give (4 - 1) * -1 + 1 = -2,
    // so the plain page count is used.
    pMaster->m_nConstructionKind = -1;
    EXPECT_EQ(s.doc.GetPrintedPageCount(), 4);
}

TEST(CTavixDocTest, RecentColoursKeepEightDistinctMostRecentFirst)
{
    CTavixDoc doc;
    for (COLORREF c = 1; c <= 8; ++c)
        doc.AddRecentColor(c);
    doc.AddRecentColor(5); // already there: nothing moves
    COLORREF colors[8];
    EXPECT_EQ(doc.GetRecentColors(colors), 8);
    EXPECT_EQ(std::vector<COLORREF>(colors, colors + 8),
              (std::vector<COLORREF>{8, 7, 6, 5, 4, 3, 2, 1}));
    doc.AddRecentColor(9); // the oldest goes
    doc.GetRecentColors(colors);
    EXPECT_EQ(std::vector<COLORREF>(colors, colors + 8),
              (std::vector<COLORREF>{9, 8, 7, 6, 5, 4, 3, 2}));
}

TEST(CTavixDocTest, UsedPageCountEndsAtTheLastPageWithObjects)
{
    DocScene s(4);
    EXPECT_EQ(s.doc.GetUsedPageCount(), 0);
    // An object on the second page makes two pages used, although the first is empty.
    Place(*s.doc.GetPage(1), new Shape);
    EXPECT_EQ(s.doc.GetUsedPageCount(), 2);
}

TEST(CTavixDocTest, TitleCarriesTheModifiedMark)
{
    CTavixDoc doc;
    doc.SetTitle("Carte");
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.GetTitle(), CString("Carte *"));
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.GetTitle(), CString("Carte *"));
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.GetTitle(), CString("Carte"));
    // The mark can be put on while the document itself is unmodified. GetTitleWithoutMark takes
    // off an ending " *" and nothing else, which is why a '*' inside a name survives.
    doc.UpdateTitleModifiedMark(TRUE, FALSE);
    EXPECT_EQ(doc.GetTitle(), CString("Carte *"));
    EXPECT_EQ(doc.GetTitleWithoutMark(), CString("Carte"));

    // A '*' of the file's own name is no mark.
    doc.SetTitle("Noël*2.qvs");
    EXPECT_EQ(doc.GetTitleWithoutMark(), CString("Noël*2.qvs"));
    doc.SetModifiedFlag(TRUE);
    EXPECT_EQ(doc.GetTitle(), CString("Noël*2.qvs *"));
    EXPECT_EQ(doc.GetTitleWithoutMark(), CString("Noël*2.qvs"));
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.GetTitle(), CString("Noël*2.qvs"));
}

namespace {

// A page whose objects are known by name alone.
class NamedPage : public CPage {
public:
    // Mode 0 asks for the exact name, any other mode for a name that begins with the text.
    CDraw* FindByName(const CString& text, int mode) override
    {
        const CString& name = m_object.GetInternalName();
        const bool match = mode == 0 ? name == text : name.Left(text.GetLength()) == text;
        return match ? &m_object : nullptr;
    }
    // A member and not a child of the page, so it lives exactly as long as the page and needs no
    // freeing of its own.
    Shape m_object;
};

} // namespace

TEST(CTavixDocTest, FindObjectByTextTriesExactNamesFirst)
{
    NoPrinterApp app;
    CTavixDoc doc;
    auto* pFirst = new NamedPage;
    auto* pSecond = new NamedPage;
    pFirst->m_object.SetInternalName("Logo2");
    pSecond->m_object.SetInternalName("Logo");
    doc.InsertPage(-2, pFirst);
    doc.InsertPage(-2, pSecond);
    // "Logo2" on the first page also begins with "Logo". The exact name on the second page wins
    // because all pages are tried for exact names before any is tried for beginnings.
    EXPECT_EQ(doc.FindObjectByText("Logo"), &pSecond->m_object);
    EXPECT_EQ(doc.FindObjectByText("Log"), &pFirst->m_object);
    EXPECT_EQ(doc.FindObjectByText("Nom"), nullptr);
}

TEST(CTavixDocTest, FindMergeDataFile)
{
    pavo_test::ScratchDir dir;
    const CString folder = CString::FromUtf8(dir.path().toStdString()) + "/";
    QFile(dir.path() + "/adresses.csv").open(QIODevice::WriteOnly);
    // For a text link the path is a folder and the table names the file, with '#' in place of the
    // dot. For other links the path is the file itself and the table plays no part.
    EXPECT_TRUE(CTavixDoc::FindMergeDataFile("Text;HDR=YES", folder, "adresses#csv"));
    EXPECT_FALSE(CTavixDoc::FindMergeDataFile("Text;HDR=YES", folder, "autres#csv"));
    EXPECT_TRUE(CTavixDoc::FindMergeDataFile("", folder + "adresses.csv", "Feuille1"));
    EXPECT_FALSE(CTavixDoc::FindMergeDataFile("", folder + "base.qvb", "Feuille1"));
}

TEST(CTavixDocTest, FirstPageSetsTheViewsAlignmentTargets)
{
    struct Case {
        bool guide, vertGuide, smallLabel, folds;
        int targets;
    };
    const Case cases[] = {
        {false, false, false, false, 1 | 2}, {true, false, false, false, 1 | 4},
        {false, true, false, false, 1 | 4},  {false, false, true, false, 1 | 8},
        {true, true, true, true, 1 | 4 | 8 | 16},
    };
    for (const Case& c : cases) {
        DocScene s(1);
        RecordingView view;
        s.doc.AddView(&view);
        // Bit 2 stays only when the page offers nothing else to align to. A guide turns 3 into 1 |
        // 4 = 5, a label smaller than the page gives 1 | 8 = 9, and everything together 29.
        view.m_alignTargets = 1 | 2;
        CPage* pPage = s.doc.GetPage(0);
        if (c.guide)
            pPage->m_horzGuides.AddTail(new CGuideLine(0, 500));
        if (c.vertGuide)
            pPage->m_vertGuides.AddTail(new CGuideLine(1, 700));
        if (c.smallLabel)
            pPage->m_grid.m_size = CSize(100, 100);
        pPage->m_grid.m_nOptionB = c.folds ? 2 : 0;
        UpdateViewFlagsFromFirstPage(&s.doc);
        EXPECT_EQ(view.m_alignTargets, c.targets);
        s.doc.RemoveView(&view);
    }
    UpdateViewFlagsFromFirstPage(nullptr);
}

TEST(CTavixDocTest, PageFormatGoesToTheCurrentPageOrToEvery)
{
    const int custom = CPaperSizeTable::kCount - 1;
    // A square of 120 mm, a size no new page has, so equality with it shows which pages were
    // changed.
    const PageSetup square{CSize(12000000, 12000000), 0, custom, 1, 100000, 100000, 100000, 100000};
    for (BOOL all : {FALSE, TRUE}) {
        DocScene s(3);
        // Building the scene has already set the flag, so it is cleared to let the format change
        // set it again.
        s.doc.SetModifiedFlag(FALSE);
        s.doc.GoToPage(1);
        s.doc.ApplyPageFormat(square, 0, all);
        for (int i = 0; i < 3; ++i) {
            const bool changed = all || i == 1;
            EXPECT_EQ(s.doc.GetPage(i)->m_pageSize == square.size, changed) << i << " " << all;
        }
        EXPECT_TRUE(s.doc.IsModified());
    }
}

TEST(CTavixDocTest, OnlyTheSelectedObjectsClonesRepaint)
{
    DocScene s(1);
    RecordingView view;
    s.doc.AddView(&view);
    CPage* page = s.doc.GetPage(0);
    CDraw* selected = Place(*page, new Shape(CRect(0, 0, 100, 100)));
    CDraw* other = Place(*page, new Shape(CRect(0, 0, 100, 100)), 500, 500);
    for (CDraw* source : {selected, other}) {
        auto* clone = new CClone;
        // The link is made in both directions: the clone knows its source and the source lists its
        // clone.
        clone->SetSource(source);
        source->AddClone(clone);
        Place(*page, clone, 1000, 1000);
    }
    page->SelectObject(selected, FALSE);
    // Reset after the selection, so that the count holds the repaints of InvalidateClones alone.
    // Both objects have a clone, so a count of 2 would mean that the selection was ignored.
    view.m_invalidations = 0;
    page->InvalidateClones();
    EXPECT_EQ(view.m_invalidations, 1); // the selected object's one clone
    page->Unselect(selected);
    view.m_invalidations = 0;
    page->InvalidateClones();
    EXPECT_EQ(view.m_invalidations, 0);
    s.doc.RemoveView(&view);
}
