/*
 * Checks how a CPage is built from the application's settings, what it owns and frees, and how it
 * answers about its marks, its paper and its view. The constructor takes the format from the
 * application's defaults, so a NoPrinterApp has to exist and hold its values before the page is
 * made. Lengths are in hundred-thousandths of a millimetre: 21000000 is 210 mm. The margin test
 * needs no page: it calls a free function against a simulated printer and a scripted message box.
 */
#include "document/CPage.h"

#include "data/CPaperInfo.h"
#include "pictures/CBackBmp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/document/DocumentFixtures.h"

#include <gtest/gtest.h>
#include <vector>

using namespace document_test;

TEST(CPageTest, NewPageTakesItsFormatFromTheSettings)
{
    struct Case {
        int paper, portrait;
        double width, height;
        CSize size;
    };
    const Case cases[] = {
        {1, 1, 0, 0, CSize(21000000, 29700000)},
        {1, 0, 0, 0, CSize(29700000, 21000000)},
        {8, 1, 0, 0, CSize(21590000, 27940000)},
        // The custom size whatever "Portrait" says, truncated.
        {25, 0, 10000000.9, 5000000.5, CSize(10000000, 5000000)},
        {25, 1, 10000000.9, 5000000.5, CSize(10000000, 5000000)},
        // An index outside the table is taken as A4.
        {99, 1, 0, 0, CSize(21000000, 29700000)},
    };
    for (const Case& c : cases) {
        // Made anew for each case and filled before the page below, whose constructor is what
        // reads these values.
        NoPrinterApp s;
        s.app.m_defaults.m_pageSize = c.paper;
        s.app.m_defaults.m_portrait = c.portrait;
        s.app.m_defaults.m_pageWidth = c.width;
        s.app.m_defaults.m_pageHeight = c.height;
        CPage page;
        EXPECT_EQ(page.m_pageSize, c.size) << c.paper << c.portrait;
        // The page lies centred in a work area 2.5 times its size, which leaves (2.5 - 1) / 2 =
        // 0.75 of it on either side. A4 portrait gives an area of 52500000 by 74250000 with the
        // page at 15750000, 22275000.
        EXPECT_EQ(page.m_workSize, CSize(int(c.size.cx * 2.5), int(c.size.cy * 2.5)));
        EXPECT_EQ(page.m_ptPosition, CPoint(int(c.size.cx * 0.75), int(c.size.cy * 0.75)));
        EXPECT_EQ(page.m_grid.m_step, CPoint(c.size));
        EXPECT_EQ(page.m_grid.m_nColumns * page.m_grid.m_nRows, 1);
        EXPECT_EQ(page.m_nTopMargin, 1000000);
        int columns = 0, rows = 0;
        EXPECT_EQ(page.GetPartCount(columns, rows), 1);
    }
}

TEST(CPageTest, LabelGridIdIsAGridOfTheList)
{
    NoPrinterApp s;
    CGridItemArray& grids = s.app.m_gridItems;
    // Without grid 7, A4 portrait has no grid.
    EXPECT_EQ(CPage().m_nGridId, -1);
    grids.Add(29700000, 21000000, 1, 1, 0, 0, 0, 0, 0, 0, "Paysage A", 12, 0, 0, 0);
    grids.Add(29700000, 21000000, 1, 1, 0, 0, 0, 0, 0, 0, "Paysage B", 1004, 0, 0, 0);
    // Found by its id whatever its size: A4 portrait takes grid 7 although this one measures 1 by
    // 1.
    grids.Add(1, 1, 1, 1, 0, 0, 0, 0, 0, 0, "Cartes", 7, 0, 0, 0);
    EXPECT_EQ(CPage().m_nGridId, 7);
    // Landscape searches from the end and keeps the entry's id.
    s.app.m_defaults.m_portrait = 0;
    // Both landscape grids have the page's 29700000 by 21000000, so the later one in the list
    // decides: 1004, not 12.
    EXPECT_EQ(CPage().m_nGridId, 1004);
    s.app.m_defaults.m_pageSize = 8; // Letter: no grid of that step
    EXPECT_EQ(CPage().m_nGridId, -1);
}

TEST(CPageTest, FreeColorMark)
{
    struct Case {
        std::vector<BYTE> marks;
        int expected;
    };
    const Case cases[] = {
        {{1, 2, 4}, 3}, {{}, 1}, {{0, 0}, 1}, {{2, 3}, 1}, {{2, 1, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        NoPrinterApp s;
        CPage page;
        for (BYTE mark : c.marks)
            Place(page, new Shape(CRect(0, 0, 1, 1), mark));
        // The answer is the lowest mark from 1 up that no object bears. A 0 stands for no mark, so
        // two objects with 0 still leave 1 free.
        EXPECT_EQ(page.GetFreeColorMark(), c.expected);
    }
    NoPrinterApp s;
    CPage full;
    // The counter is an int because a BYTE could never pass 255 and end the loop. With 1 to 255
    // all in use the answer is 0.
    for (int mark = 1; mark <= 255; ++mark)
        Place(full, new Shape(CRect(0, 0, 1, 1), BYTE(mark)));
    EXPECT_EQ(full.GetFreeColorMark(), 0);
}

TEST(CPageTest, PrinterAndCustomKinds)
{
    NoPrinterApp s;
    CPage page;
    page.m_nPaperIndex = 25;
    // With -1 the page's own index is judged, here 25, the custom format. An index given as
    // argument is judged in its place, so 24, the printer's format, is the penultimate kind.
    EXPECT_TRUE(page.IsLastKind(-1));
    EXPECT_FALSE(page.IsPenultimateKind(-1));
    EXPECT_TRUE(page.IsPenultimateKind(24));
    EXPECT_FALSE(page.IsLastKind(1));
}

TEST(CPageTest, ShowBackgroundRepaintsOnlyThroughAView)
{
    NoPrinterApp s;
    CPage page;
    EXPECT_EQ(page.GetView(), nullptr);
    page.ShowBackground(TRUE);
    EXPECT_EQ(page.m_bShowBackground, 1);

    CTavixDoc doc;
    RecordingView view;
    doc.AddView(&view);
    page.m_pDocument = &doc;
    EXPECT_EQ(page.GetView(), &view);
    page.ShowBackground(FALSE);
    EXPECT_EQ(page.m_bShowBackground, 0);
    EXPECT_EQ(view.m_invalidations, 1);
    // Declared after the document, the view is destroyed before it, so it has to leave the
    // document's list first.
    doc.RemoveView(&view);
}

namespace {

int g_alive = 0;

// Counts itself in and out. The destructor is virtual, so the count also falls when the page
// deletes the object through a base pointer.
struct Counted : CObject {
    Counted() { ++g_alive; }
    ~Counted() override { --g_alive; }
};

struct CountedBackground : CBackBmp {
    CountedBackground() { ++g_alive; }
    ~CountedBackground() override { --g_alive; }
};

} // namespace

TEST(CPageTest, DestructionFreesWhatThePageOwns)
{
    NoPrinterApp s;
    {
        CPage page;
        page.m_pBackground = new CountedBackground;
        page.m_horzGuides.AddTail(new Counted);
        page.m_vertGuides.AddTail(new Counted);
        page.m_editZones.AddTail(new Counted);
        page.m_metafileObjects.Add(new Counted);
        EXPECT_EQ(g_alive, 5);
    }
    EXPECT_EQ(g_alive, 0);

    // RemoveBackground frees the background at once and nulls the pointer. The destructor frees it
    // too, so a pointer left behind would be deleted twice.
    CPage page;
    page.m_pBackground = new CountedBackground;
    page.m_bShowBackground = page.m_bHasBackground = 1;
    page.m_strPaperRef = "QV1";
    page.m_strPaperRange = "R";
    page.RemoveBackground();
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(page.m_pBackground, nullptr);
    EXPECT_TRUE(page.m_strPaperRef.IsEmpty());
    EXPECT_EQ(page.m_strPaperRange, CString("R"));
    EXPECT_EQ(page.m_bShowBackground + page.m_bHasBackground, 0);
}

TEST(CPageTest, PaperSummary)
{
    NoPrinterApp s;
    CPage page;
    page.m_strPaperRef = "QV1";
    page.m_strPaperName = "QV 1";
    page.m_nPaperKind = 3;
    page.m_nGridId = 1004;
    CPaperInfo info;
    // A guide left from earlier use shows that the summary replaces the list: this page has no
    // guides, so the list ends empty.
    info.m_guides.push_back({1, 2});
    page.GetPaperSummary(info);
    EXPECT_EQ(info.m_strReference, CString("QV1"));
    EXPECT_EQ(info.m_strFormattedReference, CString("QV 1"));
    EXPECT_EQ(info.m_nTwoSided, 1);
    EXPECT_EQ(info.m_nKind, 1);
    EXPECT_EQ(info.m_nWidth, 210);
    EXPECT_EQ(info.m_nHeight, 297);
    EXPECT_EQ(info.m_nGridId, 1004);
    EXPECT_TRUE(info.m_guides.empty());
}

TEST(CPageTest, FitMarginsToPrinter)
{
    // 5 mm (118 pixels at 600 ppi) unprintable on every side of A4.
    PrinterCaps caps;
    caps.logPixelsX = caps.logPixelsY = 600;
    caps.physicalOffsetX = caps.physicalOffsetY = 118;
    caps.physicalWidth = 4960;
    caps.physicalHeight = 7016;
    caps.horzRes = 4960 - 2 * 118;
    caps.vertRes = 7016 - 2 * 118;
    // 118 pixels * 2540000 units per inch / 600 = 499533.33, truncated.
    constexpr int kMin = 499533;
    struct Case {
        int margin, silent, answer;
        int boxes, expected;
    };
    const Case cases[] = {
        {1000000, 0, IDYES, 0, 1000000},
        {300000, 0, IDYES, 1, kMin},
        {300000, 0, IDNO, 1, 300000},
        {300000, 1, IDNO, 0, kMin},
    };
    for (const Case& c : cases) {
        CFakePrinter printer({9, DMORIENT_PORTRAIT}, caps);
        CMessageBoxScript boxes({c.answer});
        // Top and left may be too small while bottom and right are wide enough. One question
        // covers both small margins, and a margin that already fits keeps its value.
        int top = c.margin, bottom = 1000000, left = c.margin, right = 1000000;
        FitMarginsToPrinter(top, bottom, left, right, 1, 1, c.silent);
        EXPECT_EQ(boxes.Count(), c.boxes) << c.margin << c.silent;
        EXPECT_EQ(top, c.expected);
        EXPECT_EQ(left, c.expected);
        EXPECT_EQ(bottom, 1000000);
        if (c.boxes) {
            EXPECT_EQ(boxes.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
            EXPECT_GE(boxes.Boxes()[0].text.Find("zone imprimable"), 0);
        }
    }
    // Without a default printer nothing is asked and nothing changes.
    CFakePrinter none;
    CMessageBoxScript boxes;
    int top = 0, bottom = 0, left = 0, right = 0;
    FitMarginsToPrinter(top, bottom, left, right, 1, 1, 0);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(top + bottom + left + right, 0);
}
