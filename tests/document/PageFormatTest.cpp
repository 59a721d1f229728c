// Format changes, label layouts and catalogue paper layouts of a page: what
// lives on the sheet (objects, guides, zones, labels, background) follows it.
#include "data/CGridItemArray.h"
#include "data/CPaperInfo.h"
#include "document/CGuideLine.h"
#include "document/CPaperSizeTable.h"
#include "drawing/CTransformator.h"
#include "pictures/CBackBmp.h"
#include "tests/document/DocumentFixtures.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <climits>
#include <string>
#include <vector>

using namespace document_test;

namespace {

constexpr int kA5 = 0;
constexpr int kA4 = 1;

// Everything the format moves, measured from the sheet's corner.
struct SheetState {
    CSize size;
    int portrait = 0, halfTurn = 0;
    std::vector<std::string> guides, zones, objects;
    std::vector<int> margins, grid;

    bool operator==(const SheetState&) const = default;
};

SheetState State(CPage& page)
{
    SheetState s;
    const CPoint o = page.m_ptPosition;
    s.size = page.m_pageSize;
    s.portrait = page.m_bPortrait;
    s.halfTurn = page.m_bHalfTurn;
    for (POSITION pos = page.GetFirstHorzGuidePosition(); pos;)
        s.guides.push_back("h" + std::to_string(page.GetNextHorzGuide(pos)->m_nPosition - o.y));
    for (POSITION pos = page.GetFirstVertGuidePosition(); pos;)
        s.guides.push_back("v" + std::to_string(page.GetNextVertGuide(pos)->m_nPosition - o.x));
    for (POSITION pos = page.GetFirstEditZonePosition(); pos;) {
        const CPrefEdZone* z = page.GetNextEditZone(pos);
        s.zones.push_back(std::to_string(z->m_position.x - o.x) + "," + std::to_string(z->m_position.y - o.y) +
                          " " + std::to_string(z->m_size.cx) + "x" + std::to_string(z->m_size.cy));
    }
    POSITION pos = page.GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* child = page.GetNextChild(&pos);
        POINT at;
        page.GetDirectChildOffset(&at, child);
        s.objects.push_back(std::to_string(at.x - o.x) + "," + std::to_string(at.y - o.y));
    }
    s.margins = {page.m_nTopMargin, page.m_nBottomMargin, page.m_nLeftMargin, page.m_nRightMargin};
    const CPageGrid& g = page.m_grid;
    s.grid = {g.m_step.x, g.m_step.y, g.m_size.cx, g.m_size.cy, g.m_origin.x, g.m_origin.y,
              g.m_nOptionB, g.m_nColumns, g.m_nRows};
    return s;
}

// An A4 portrait page with a guide of each kind, a zone, an object, four
// different margins and a 2 x 5 layout folded once across.
void Furnish(CPage& page)
{
    const CPoint o = page.m_ptPosition;
    page.AddGuideLine(new CGuideLine(0, o.y + 50 * kMm));
    page.AddGuideLine(new CGuideLine(1, o.x + 30 * kMm));
    auto* zone = new CPrefEdZone;
    zone->Set(o.x + 10 * kMm, o.y + 20 * kMm, 40 * kMm, 60 * kMm);
    page.AddEditZone(zone);
    Place(page, new Shape(CRect(0, 0, 5 * kMm, 5 * kMm)), o.x + 10 * kMm, o.y + 12 * kMm);
    page.m_nTopMargin = 1 * kMm;
    page.m_nBottomMargin = 2 * kMm;
    page.m_nLeftMargin = 3 * kMm;
    page.m_nRightMargin = 4 * kMm;
    page.m_grid.SetValues(CPoint(105 * kMm, 59 * kMm), CSize(100 * kMm, 55 * kMm), CPoint(2 * kMm, 3 * kMm), 0,
                          1, 2, 5);
}

} // namespace

TEST(PageFormat, TurnsAndSizesKeepTheSheetsContentInStep)
{
    NoPrinterApp s;
    CPage page;
    Furnish(page);
    const SheetState before = State(page);

    // Unchanged: nothing moves, yet the background is fitted again.
    QTemporaryDir dir;
    const QString picture = dir.filePath("back.png");
    ASSERT_TRUE(QImage(8, 6, QImage::Format_RGB32).save(picture));
    page.m_pBackground = new CBackBmp;
    ASSERT_TRUE(page.m_pBackground->LoadBackground(1, 1, CString::FromQString(picture), 0, FALSE));
    page.SetPageFormat(page.GetPageSetup(), 0, 0);
    EXPECT_EQ(State(page), before);
    EXPECT_EQ(page.m_pBackground->Rect(), CRect(CPoint(), page.m_pageSize));

    // 45 and -180 degrees are no turns.
    page.RotateFormat(45);
    page.RotateFormat(-180);
    EXPECT_EQ(State(page), before);

    // A quarter turn and back gives everything back.
    page.RotateFormat(90);
    const SheetState turned = State(page);
    EXPECT_EQ(turned.size, CSize(29700000, 21000000));
    EXPECT_EQ(turned.portrait, 0);
    EXPECT_EQ(turned.grid, (std::vector<int>{59 * kMm, 105 * kMm, 55 * kMm, 100 * kMm, 3 * kMm, 2 * kMm, -1, 5, 2}));
    // Clockwise: the horizontal guide 50 mm from the top is 50 mm from the
    // right; the vertical one 30 mm from the left is 30 mm from the top.
    EXPECT_EQ(turned.guides, (std::vector<std::string>{"h" + std::to_string(30 * kMm), "v" + std::to_string(247 * kMm)}));
    EXPECT_EQ(turned.zones, (std::vector<std::string>{std::to_string(217 * kMm) + "," + std::to_string(10 * kMm) + " " +
                                                      std::to_string(60 * kMm) + "x" + std::to_string(40 * kMm)}));
    EXPECT_EQ(turned.margins, (std::vector<int>{4 * kMm, 3 * kMm, 1 * kMm, 2 * kMm}));
    page.RotateFormat(270);
    EXPECT_EQ(State(page), before);

    // -90 turns guides, zones and margins but keeps the label layout.
    page.RotateFormat(-90);
    EXPECT_EQ(State(page).guides, turned.guides);
    EXPECT_EQ(State(page).grid, before.grid);
    page.RotateFormat(-270);
    EXPECT_EQ(State(page), before);

    // A half turn mirrors guides and zones about the centre.
    page.RotateFormat(180);
    const SheetState upsideDown = State(page);
    EXPECT_EQ(upsideDown.halfTurn, 1);
    EXPECT_EQ(upsideDown.guides, (std::vector<std::string>{"h" + std::to_string(247 * kMm), "v" + std::to_string(180 * kMm)}));
    page.RotateFormat(180);
    EXPECT_EQ(State(page), before);

    // Another size: guides, zones and objects keep their distance from the
    // corner.
    PageSetup a5 = page.GetPageSetup();
    a5.paperIndex = kA5;
    page.SetPageFormat(a5, 0, 0);
    SheetState small = State(page);
    EXPECT_EQ(small.size, CSize(14800000, 21000000));
    EXPECT_EQ(page.m_ptPosition, CPoint(11100000, 15750000));
    EXPECT_EQ(page.m_workSize, CSize(37000000, 52500000));
    small.size = before.size;
    EXPECT_EQ(small, before);

    // A custom size lies as its orientation says.
    const int custom = CPaperSizeTable::kCount - 1;
    page.SetPageFormat(PageSetup{CSize(29700000, 21000000), 0, custom, 1, 0, 0, 0, 0}, 0, 0);
    EXPECT_EQ(page.m_pageSize, CSize(21000000, 29700000));
}

namespace {

// A frame whose story records the font scaling asked of it, rounding sizes
// to the nearest point as the real one does.
class ScaledBlock : public CNewBlock {
public:
    using CNewBlock::CNewBlock;
    void ScaleParagraphFont(int, double factor) override { m_points = int(m_points * factor + 0.5); }
    int m_points = 12;
};

class ScaledFrame : public CTextRect {
public:
    ScaledFrame()
    {
        m_story = std::make_shared<ScaledBlock>(this);
        m_rect = CRect(0, 0, 20 * kMm, 10 * kMm);
    }
    int Points() { return static_cast<ScaledBlock*>(GetBlock())->m_points; }
};

} // namespace

TEST(PageFormat, ANewGridMovesAndScalesTheObjects)
{
    NoPrinterApp s;
    CPage page;
    const CPoint o = page.m_ptPosition;
    // 2 x 5 labels of 100 x 55 mm, then 3 x 7 of 60 x 41.25 mm.
    page.m_grid.SetValues(CPoint(100 * kMm, 55 * kMm), CSize(100 * kMm, 55 * kMm), CPoint(5 * kMm, 10 * kMm), 0, 0,
                          2, 5);
    struct Lined : Shape {
        Lined() : Shape(CRect(0, 0, 10 * kMm, 10 * kMm)) { m_settings.m_lineWidth = 1000; }
    };
    CDraw* shape = Place(page, new Lined, o.x + 15 * kMm, o.y + 20 * kMm);
    auto* frame = static_cast<ScaledFrame*>(Place(page, new ScaledFrame, o.x + 5 * kMm, o.y + 10 * kMm));
    frame->SetText("Adresse");
    frame->SetInternalName("adresse012!@");

    page.ApplyGrid(60 * kMm, 4125000, 60 * kMm, 4125000, 0, 0, 0, 0, 3, 7, -1, 1);
    POINT at;
    page.GetDirectChildOffset(&at, shape);
    // (10, 10) mm from the first label's corner, scaled by (0.6, 0.75).
    EXPECT_EQ(CPoint(at), o + CPoint(6 * kMm, 750000));
    CSettings scaled;
    shape->GetSettings(&scaled);
    EXPECT_EQ(scaled.m_lineWidth, 600); // by the smaller factor
    EXPECT_EQ(frame->Points(), 9);      // 12 points by sy 0.75
    EXPECT_EQ(CString(frame->GetInternalName()), "adresse009!@");
    EXPECT_EQ(page.GetSelectionGroup()->GetChildCount(), 0);

    // Height kept: the text keeps its size; a taller grid scales the code up.
    page.ApplyGrid(60 * kMm, 4125000, 30 * kMm, 4125000, 0, 0, 0, 0, 3, 7, -1, 1);
    EXPECT_EQ(frame->Points(), 9);
    page.ApplyGrid(30 * kMm, 6187500, 30 * kMm, 6187500, 0, 0, 0, 0, 3, 7, -1, 1);
    EXPECT_EQ(CString(frame->GetInternalName()), "adresse013!@"); // 9 x 1.5 = 13.5
    EXPECT_EQ(frame->Points(), 14);

    // A listed grid laid out for the other orientation is turned.
    s.app.m_gridItems.Add(70 * kMm, 50 * kMm, 70 * kMm, 50 * kMm, 29700000, 21000000, 1 * kMm, 2 * kMm, 0, 0,
                              "Paysage", 1000, 2, 4, 4);
    page.ApplyGrid(70 * kMm, 50 * kMm, 70 * kMm, 50 * kMm, 1 * kMm, 2 * kMm, 0, 2, 4, 4, 1000, 0);
    EXPECT_EQ(page.m_grid.m_size, CSize(50 * kMm, 70 * kMm));
    EXPECT_EQ(page.m_grid.m_origin, CPoint(2 * kMm, 1 * kMm));
    EXPECT_EQ(page.m_grid.m_nOptionB, -2);
    page.ApplyGrid(70 * kMm, 50 * kMm, 70 * kMm, 50 * kMm, 1 * kMm, 2 * kMm, 0, 2, 4, 4, 1000, 2);
    EXPECT_EQ(page.m_grid.m_size, CSize(70 * kMm, 50 * kMm));
}

namespace {

CPaperInfo Paper(int width, int height, const char* picture = "")
{
    CPaperInfo paper;
    paper.m_strReference = "AV-1";
    paper.m_strFormattedReference = "Avery 1";
    paper.m_strPicture = picture;
    paper.m_strPrefix = "AV";
    paper.m_nWidth = width;
    paper.m_nHeight = height;
    return paper;
}

} // namespace

TEST(PageFormat, PaperLayoutsFromTheCatalogue)
{
    NoPrinterApp s;
    struct Case {
        int width, height;
        int paperIndex, portrait;
    };
    const int custom = CPaperSizeTable::kCount - 1;
    const Case cases[] = {
        {210, 297, kA4, 1},
        {297, 210, kA4, 0},
        {148, 210, kA5, 1},
    };
    for (const Case& c : cases) {
        CPage page;
        page.ApplyPaperLayout(Paper(c.width, c.height), 0, 0);
        EXPECT_EQ(page.m_nPaperIndex, c.paperIndex) << c.width;
        EXPECT_EQ(page.m_bPortrait, c.portrait) << c.width;
        EXPECT_EQ(page.m_nTopMargin, 10 * kMm);
    }
    // 10.01 mm off every entry: a custom size, the orientation kept.
    {
        CPage page;
        CPaperInfo paper = Paper(0, 297);
        paper.m_nWidth = 220; // A4 + 10 mm
        page.ApplyPaperLayout(paper, 0, 0);
        EXPECT_EQ(page.m_nPaperIndex, custom);
        EXPECT_EQ(page.m_pageSize, CSize(22000000, 29700000));
    }

    // Guides: up to 1000 in millimetres, above in tenths; zones from the
    // bottom edge; the kind code and strings stored.
    CPage page;
    CPaperInfo paper = Paper(210, 297, "_AV1");
    paper.m_nTwoSided = 1;
    paper.m_nKind = 1;
    paper.m_guides = {{0, 1000}, {1, 1001}, {0, 20}};
    paper.m_zones = {{10, 20, 50, 30}};
    page.m_pBackground = new CBackBmp;
    page.m_bShowBackground = page.m_bHasBackground = 1;
    page.ApplyPaperLayout(paper, 0, 0);
    const CPoint o = page.m_ptPosition;
    EXPECT_EQ(o, CPoint(15750000, 22275000));
    EXPECT_EQ(State(page).guides,
              (std::vector<std::string>{"h" + std::to_string(297 * kMm - 1000 * kMm), "h" + std::to_string(277 * kMm),
                                        "v" + std::to_string(10010000)}));
    EXPECT_EQ(State(page).zones, (std::vector<std::string>{std::to_string(10 * kMm) + "," + std::to_string(247 * kMm) +
                                                           " " + std::to_string(50 * kMm) + "x" + std::to_string(30 * kMm)}));
    POSITION pos = page.GetFirstEditZonePosition();
    EXPECT_EQ(page.GetNextEditZone(pos)->m_nState, 1);
    EXPECT_EQ(page.m_nPaperKind, 3);
    EXPECT_EQ(page.GetPaperRef(), "AV-1");
    // "_AV1": no picture, and the old background goes.
    EXPECT_EQ(page.m_pBackground, nullptr);
    EXPECT_EQ(page.m_bHasBackground, 0);

    // Numbers at the edge of the int range (a damaged description) saturate.
    {
        CPage edge;
        CPaperInfo wild = Paper(210, 297);
        wild.m_guides = {{0, INT_MAX}, {1, INT_MAX}, {0, INT_MIN}};
        wild.m_zones = {{INT_MAX, INT_MIN, 10, 10}};
        edge.ApplyPaperLayout(wild, 0, 0);
        POSITION pos = edge.GetFirstVertGuidePosition();
        EXPECT_EQ(edge.GetNextVertGuide(pos)->m_nPosition, INT_MAX);
    }

    // GetPaperInfo gives back what ApplyPaperLayout rebuilds (in whole
    // millimetres).
    paper.m_guides = {{0, 20}, {1, 35}};
    page.ApplyPaperLayout(paper, 0, 0);
    CPaperInfo back;
    page.GetPaperInfo(back);
    EXPECT_EQ(back.m_nTwoSided, 1);
    EXPECT_EQ(back.m_nKind, 1);
    EXPECT_EQ(back.m_nWidth, 210);
    CPage again;
    again.ApplyPaperLayout(back, 0, 0);
    EXPECT_EQ(State(again).guides, State(page).guides);
    EXPECT_EQ(State(again).zones, State(page).zones);
}

TEST(PageFormat, ObjectsFollowTheSheetsCornerToAnotherPaper)
{
    NoPrinterApp s;
    CGridItemArray& grids = s.app.m_gridItems;
    grids.Add(21000000, 29700000, 21000000, 29700000, 21000000, 29700000, 0, 0, 0, 0, "A4", 7, 0, 1, 1);
    grids.Add(14800000, 21000000, 14800000, 21000000, 14800000, 21000000, 0, 0, 0, 0, "A5", 8, 0, 1, 1);
    for (int regrid : {0, 1}) {
        CPage page;
        CPaperInfo a4 = Paper(210, 297);
        a4.m_nGridId = 7;
        page.ApplyPaperLayout(a4, 0, 0);
        CDraw* box = Place(page, new Shape(CRect(0, 0, kMm, kMm)), page.m_ptPosition.x + 10 * kMm,
                           page.m_ptPosition.y + 10 * kMm);
        CPaperInfo a5 = Paper(148, 210);
        a5.m_nGridId = 7; // the same grid: nothing to regrid
        page.ApplyPaperLayout(a5, 0, regrid);
        POINT at;
        page.GetDirectChildOffset(&at, box);
        EXPECT_EQ(CPoint(at) - page.m_ptPosition, CSize(10 * kMm, 10 * kMm)) << regrid;
        // A new grid: scaled into the new label from the new corner.
        a5.m_nGridId = 8;
        page.ApplyPaperLayout(a5, 0, regrid);
        page.GetDirectChildOffset(&at, box);
        if (regrid) {
            EXPECT_EQ(CPoint(at) - page.m_ptPosition, CSize(704761, 707070));
        } else {
            EXPECT_EQ(CPoint(at) - page.m_ptPosition, CSize(10 * kMm, 10 * kMm));
        }
    }
}

TEST(PageFormat, ANewPageTakesThePaperOfThePageBefore)
{
    NoPrinterApp s;
    CTavixDoc doc;
    CPage* first = doc.InsertPage(-2, nullptr);
    CPaperInfo paper = Paper(297, 210);
    paper.m_guides = {{1, 40}};
    first->ApplyPaperLayout(paper, 1, 0);
    CPage* next = doc.InsertPage(0, nullptr);
    EXPECT_EQ(next->GetPaperRef(), "AV-1");
    EXPECT_EQ(next->m_bPortrait, 0);
    EXPECT_EQ(next->m_bHalfTurn, 1);
    EXPECT_EQ(State(*next).guides, State(*first).guides);
}

TEST(PageFormat, FoldLinesAttractTheDraggedSelection)
{
    NoPrinterApp s;
    s.app.m_defaults.m_alignGrid = 1;
    s.app.m_defaults.m_deltaGrid = 20;
    CPage page;
    page.m_viewState.zoom = 1.0; // 1 pixel = 1000 units
    const CPoint o = page.m_ptPosition;
    // Two columns and three rows of 90 x 60 mm labels from the corner.
    page.m_grid.SetValues(CPoint(90 * kMm, 60 * kMm), CSize(90 * kMm, 60 * kMm), CPoint(), 0, 2, 2, 3);
    CDraw* box = Place(page, new Shape(CRect(0, 0, 1000, 1000)), o.x + 30 * kMm + 2000, o.y + 5 * kMm);
    page.SelectObject(box, FALSE);
    struct Case {
        int optionB, flags, dx, dy;
        CPoint expected;
    };
    const Case cases[] = {
        {2, 16, 0, 0, CPoint(2000, 0)},        // folds at 30 and 60 mm of each label
        {2, 16, 90 * kMm, 0, CPoint(2000, 0)}, // in the second column too
        {2, 8, 0, 0, CPoint(0, 0)},            // label edges alone: none near
        {-1, 16, -2000, 25 * kMm + 3000, CPoint(0, 3000)}, // one fold across, at 30 mm down
        {0, 16, 0, 0, CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        page.m_grid.m_nOptionB = c.optionB;
        CPoint result(7, 7);
        page.SnapDraggedSelection(result, c.dx, c.dy, c.flags);
        EXPECT_EQ(result, c.expected) << c.optionB << " " << c.flags << " " << c.dy;
    }
}
