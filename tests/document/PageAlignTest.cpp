// The page's alignment zone for the selection and its combined text-wrap
// spans.
#include "document/CPage.h"

#include "document/CGuideLine.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/SpanLists.h"

#include <gtest/gtest.h>
#include <vector>

using namespace document_test;

namespace {

// An object that wraps text with fixed spans (its own coordinates).
class Wrapper : public Shape {
public:
    // The kind and spans are returned unchanged whatever band is asked for, so a test controls
    // exactly what the page has to combine.
    Wrapper(int kind, Spans spans, int mode = 1) : m_kind(kind), m_spans(std::move(spans)), m_mode(mode) {}
    int GetWrapMode() override { return m_mode; }
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override
    {
        // Kept so that a test can check which coordinates the page passed in.
        m_band = band;
        // Each span is copied because the array's Add takes a non-const CRect reference, and the
        // stored spans must survive repeated calls.
        for (CRect rc : m_spans)
            pSpans->Add(rc);
        return m_kind;
    }
    int m_kind;
    Spans m_spans;
    int m_mode;
    CRect m_band;
};

// The base is constructed before the page, and x0 and y0 are declared after the page because their
// initialisers read its position. Reordering the members would read an unconstructed page.
struct AlignPage : NoPrinterApp {
    AlignPage() : x0(page.m_ptPosition.x), y0(page.m_ptPosition.y) {}
    // Selects one 20 x 10 mm object at (x, y) mm from the sheet's corner.
    void Select(int x, int y)
    {
        CDraw* p = Place(page, new Shape(CRect(0, 0, 20 * kMm, 10 * kMm)), x0 + x * kMm,
                         y0 + y * kMm);
        page.SelectObject(p, FALSE);
    }
    // The aligned coordinate in mm from the sheet's corner; -1 for none.
    int Align(int kind, int flags, int limit = -1)
    {
        CPoint result(-7, -7);
        if (!page.GetAlignmentZone(result, kind, flags, limit))
            return -1;
        // Kinds 8 to 10 yield an x coordinate and the other kinds used here, 11 to 13, a y
        // coordinate; only that half of the point is read.
        const bool across = kind >= 8 && kind <= 10;
        const int v = across ? result.x - x0 : result.y - y0;
        // The division below would hide a fraction of a millimetre, so the remainder is checked
        // first.
        EXPECT_EQ(v % kMm, 0);
        return v / kMm;
    }
    CPage page;
    int x0, y0;
};

} // namespace

TEST(PageAlignTest, InsertSortedKeepsAscendingOrder)
{
    CList<int, int> list;
    // The input covers a new head (3, then 1), a new tail (9), a middle position (4) and repeated
    // values, which must both be kept.
    for (int v : {5, 3, 5, 9, 1, 9, 4})
        CPage::InsertSorted(list, v);
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    EXPECT_EQ(out, (std::vector<int>{1, 3, 4, 5, 5, 9, 9}));
}

TEST(PageAlignTest, CandidateLines)
{
    AlignPage p;
    // A height of 296 rather than 297 puts the vertical centre at a whole 148 mm, which the
    // remainder check in Align needs.
    p.page.m_pageSize = CSize(210 * kMm, 296 * kMm);
    p.page.m_nLeftMargin = 10 * kMm;
    p.page.m_nRightMargin = 10 * kMm;
    // The labels repeat every 70 mm across and 50 mm down, so their edges fall at 70 and 100 and
    // the mid-label folds at 35 and 105.
    p.page.m_grid.SetValues(CPoint(70 * kMm, 50 * kMm), CSize(70 * kMm, 50 * kMm), CPoint(), 0, 1,
                            0, 0);
    p.page.AddGuideLine(new CGuideLine(1, p.x0 + 50 * kMm));
    p.page.AddGuideLine(new CGuideLine(0, p.y0 + 40 * kMm));
    p.Select(50, 52); // 50 .. 70 across, 52 .. 62 down
    struct Case {
        int kind, flags, limit, expected;
    };
    // Left and top kinds look for the nearest line at or before the selection's side, right and
    // bottom kinds at or after it. The right side at 70 thus meets the label edge at 70, while the
    // bottom at 62 goes on to 100. A limit replaces a line lying beyond it, as 30 does for the
    // page edge at 0, but the guide at 50 is nearer than 30 and wins.
    const Case cases[] = {
        // Page edges alone.
        {8, 0, -1, 0}, {9, 0, -1, 210}, {12, 0, -1, 0}, {13, 0, -1, 296}, {10, 0, -1, 105},
        {11, 0, -1, 148},
        // Margins, then a guide touching the selection's left side.
        {8, 1, -1, 10}, {9, 1, -1, 200}, {8, 4, -1, 50}, {12, 4, -1, 40},
        // Label edges; fold lines at mid-label.
        {9, 8, -1, 70}, {13, 8, -1, 100}, {8, 16, -1, 35}, {9, 16, -1, 105},
        // The limit bounds the result.
        {8, 0, 30 * kMm, 30}, {9, 0, 150 * kMm, 150}, {8, 4, 30 * kMm, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.Align(c.kind, c.flags, c.limit), c.expected)
            << "kind " << c.kind << " flags " << c.flags;
}

TEST(PageAlignTest, NothingPastTheSheetEdge)
{
    AlignPage p;
    p.page.m_pageSize = CSize(210 * kMm, 297 * kMm);
    // The selection spans 200 to 220 on a sheet 210 wide. The right and centre kinds find nothing,
    // while the left kind still reaches the edge at 0.
    p.Select(200, 100); // its right edge 10 mm past the sheet
    EXPECT_EQ(p.Align(9, 0), -1);
    EXPECT_EQ(p.Align(10, 0), -1);
    EXPECT_EQ(p.Align(8, 0), 0);
}

TEST(PageAlignTest, EditZoneHoldingTheCentre)
{
    AlignPage p;
    p.Select(50, 50); // centre (60, 55)
    // The page keeps this pointer rather than a copy, so the later Set through it moves the zone
    // the page searches.
    auto* zone = new CPrefEdZone;
    zone->Set(p.x0 + 40 * kMm, p.y0 + 40 * kMm, 40 * kMm, 30 * kMm);
    p.page.AddEditZone(zone);
    struct Case {
        int kind, expected;
    };
    for (const Case& c : {Case{8, 40}, Case{9, 80}, Case{10, 60}, Case{11, 55}, Case{12, 40},
                          Case{13, 70}})
        EXPECT_EQ(p.Align(c.kind, 2), c.expected) << c.kind;
    // A centre on the zone's border belongs to no zone.
    zone->Set(p.x0 + 60 * kMm, p.y0 + 40 * kMm, 40 * kMm, 30 * kMm);
    // The zone now starts at x = 60, exactly the selection's centre, while y = 55 still lies
    // inside 40 to 70; the x border alone excludes it.
    EXPECT_EQ(p.Align(8, 2), -1);
}

TEST(PageAlignTest, IntersectSpans)
{
    struct Case {
        Spans p, q, out, qLeft;
    };
    // The first array is replaced by the common pieces, and the second keeps only spans that met
    // nothing. In the second case 5 to 25 yields 5 to 10 and 20 to 25, then is dropped whole,
    // including its uncovered middle.
    const Case cases[] = {
        // Touching spans give no piece.
        {{{0, 0, 10, 10}}, {{10, 0, 20, 10}}, {}, {{10, 0, 20, 10}}},
        {{{0, 0, 10, 10}, {20, 0, 30, 10}}, {{5, 0, 25, 10}}, {{5, 0, 10, 10}, {20, 0, 25, 10}}, {}},
        {{{0, 0, 10, 10}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SpanArray p(c.p), q(c.q);
        CPage::IntersectSpans(p, q);
        EXPECT_EQ(FromArray(p), c.out);
        EXPECT_EQ(FromArray(q), c.qLeft);
    }
}

TEST(PageAlignTest, WrapSpansCombineByKind)
{
    const CRect line(0, 0, 100, 10);
    const CRect whole = line;
    struct Obj {
        int kind;
        Spans spans;
    };
    struct Case {
        const char* name;
        std::vector<Obj> front; // front object first
        int kind;
        Spans spans;
    };
    // A recognisable span already in the caller's array: it must survive when the result is kind 0
    // and be gone when any object contributes.
    const Spans passed{{1, 2, 3, 4}};
    // Objects combine from front to back. Spans of kinds 3 and 4 are taken parts of the line,
    // while those of kind 6 are parts left free. With 0 to 30 taken, 30 to 100 is free, and a kind
    // 6 span of 10 to 80 cuts that to 30 to 80. If the two share nothing, both are kept, as with 0
    // to 20 and 40 to 60.
    const Case cases[] = {
        {"no wrapping object", {}, 0, passed},
        {"kind without pieces", {{3, {}}, {6, {}}}, 0, passed},
        {"4 after 3 merges as 3", {{3, {{0, 0, 20, 10}}}, {4, {{50, 0, 60, 10}}}}, 3,
         {{0, 0, 20, 10}, {50, 0, 60, 10}}},
        {"3 after 4 changes nothing", {{4, {{50, 0, 60, 10}}}, {3, {{0, 0, 20, 10}}}}, 4,
         {{50, 0, 60, 10}}},
        {"6 inside what is free", {{3, {{0, 0, 30, 10}}}, {6, {{10, 0, 80, 10}}}}, 6,
         {{30, 0, 80, 10}}},
        {"6 against no free piece", {{3, {{0, 0, 50, 10}, {50, 0, 100, 10}}}, {6, {{10, 0, 90, 10}}}},
         3, {whole}},
        {"6 replaces a whole-line piece", {{5, {whole}}, {6, {{10, 0, 40, 10}}}}, 6,
         {{10, 0, 40, 10}}},
        {"whole line against 6", {{6, {{10, 0, 80, 10}}}, {3, {whole}}}, 6, {{10, 0, 80, 10}}},
        {"taken piece against 6", {{6, {{10, 0, 80, 10}}}, {3, {{0, 0, 30, 10}}}}, 6,
         {{30, 0, 80, 10}}},
        {"6 outside every free piece", {{3, {{20, 0, 100, 10}}}, {6, {{40, 0, 60, 10}}}}, 6,
         {{0, 0, 20, 10}, {40, 0, 60, 10}}},
    };
    for (const Case& c : cases) {
        NoPrinterApp app;
        CPage page;
        // Placed back to front so that the first listed ends at the front.
        for (auto it = c.front.rbegin(); it != c.front.rend(); ++it)
            Place(page, new Wrapper(it->kind, it->spans));
        // Its wrap mode is 0, so the page must skip it although it is frontmost; otherwise its
        // whole-line span would turn the first case's kind 0 into 3.
        Place(page, new Wrapper(3, {whole}, 0)); // wraps nothing
        SpanArray spans(passed);
        EXPECT_EQ(page.GetWrapSpan(line, &spans), c.kind) << c.name;
        EXPECT_EQ(FromArray(spans), c.spans) << c.name;
    }
}

TEST(PageAlignTest, WrapSpansInObjectCoordinates)
{
    NoPrinterApp app;
    CPage page;
    auto* p = static_cast<Wrapper*>(Place(page, new Wrapper(3, {{10, 0, 20, 10}}), 100, 5));
    CArray<CRect, CRect&> spans;
    EXPECT_EQ(page.GetWrapSpan(CRect(100, 5, 200, 15), &spans), 3);
    // The object sits at (100, 5), so the band reaches it shifted back by that offset, and its
    // span 10 to 20 returns as 110 to 120, with 5 added vertically.
    EXPECT_EQ(p->m_band, CRect(0, 0, 100, 10));
    EXPECT_EQ(FromArray(spans), (Spans{{110, 5, 120, 15}}));
}
