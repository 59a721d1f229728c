// Guide lines and edit zones: records, drawing, hit tests, the page's lists,
// and the snapping of points to guides and label edges.
#include "document/CGuideLine.h"

#include "document/CPage.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SysColors.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace document_test;
using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

constexpr double kPxPerMm = 0.01; // zoom: one pixel a millimetre

QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A white image and a context drawing into it.
struct Canvas {
    Canvas(int width, int height) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc.AttachImage(&image);
    }
    QRgb Pixel(int x, int y)
    {
        dc.GetImage();
        return image.pixel(x, y);
    }
    QImage image;
    CDC dc;
};

} // namespace

TEST(GuideLineTest, Records)
{
    CGuideLine guide(1, -5);
    const Bytes guideBytes = Rec().dw(1).dw(DWORD(-5)).bytes;
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { guide.Serialize(ar); }), guideBytes);
    CPrefEdZone zone;
    zone.Set(30, 40, 10, 20);
    zone.m_nState = 1;
    const Bytes zoneBytes = Rec().dw(1).dw(10).dw(20).dw(30).dw(40).bytes;
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { zone.Serialize(ar); }), zoneBytes);

    // Stored flags other than 0 or 1 leave the constructed value.
    struct Case {
        DWORD flag;
        int expected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{7, 0}}) {
        CGuideLine g;
        EXPECT_EQ(pavo_test::Load(Rec().dw(c.flag).dw(123).bytes,
                                  [&](CArchive& ar) { g.Serialize(ar); }),
                  0u);
        EXPECT_EQ(g.m_nOrientation, c.expected) << c.flag;
        EXPECT_EQ(g.m_nPosition, 123);
        CPrefEdZone z;
        EXPECT_EQ(pavo_test::Load(Rec().dw(c.flag).dw(10).dw(20).dw(30).dw(40).bytes,
                                  [&](CArchive& ar) { z.Serialize(ar); }),
                  0u);
        EXPECT_EQ(z.m_nState, c.expected) << c.flag;
        EXPECT_EQ(z.m_size, CSize(10, 20));
        EXPECT_EQ(z.m_position, CPoint(30, 40));
    }
}

TEST(GuideLineTest, DrawnWithinTheRectangleEdgesIncluded)
{
    const CRect rect(10 * kMm, 10 * kMm, 60 * kMm, 60 * kMm);
    struct Case {
        int orientation, positionMm;
        bool drawn;
    };
    const Case cases[] = {{0, 10, true}, {0, 60, true}, {0, 61, false}, {0, 9, false},
                          {1, 60, true}, {1, 61, false}};
    for (const Case& c : cases) {
        Canvas canvas(80, 80);
        CGuideLine(c.orientation, c.positionMm * kMm)
            .Draw(&canvas.dc, kPxPerMm, 0, 0, rect, FALSE);
        const QRgb probe = c.orientation == 0 ? canvas.Pixel(30, c.positionMm)
                                              : canvas.Pixel(c.positionMm, 30);
        EXPECT_EQ(probe == qRgb(196, 196, 196), c.drawn) << c.orientation << " " << c.positionMm;
    }
    Canvas canvas(80, 80);
    CGuideLine(1, 20 * kMm).Draw(&canvas.dc, kPxPerMm, 5 * kMm, 0, rect, TRUE);
    EXPECT_EQ(canvas.Pixel(15, 30), qRgb(196, 0, 0));
}

TEST(GuideLineTest, HitTestBelowThreePixels)
{
    const CGuideLine horizontal(0, 50 * kMm), vertical(1, 50 * kMm);
    struct Case {
        int distance;
        BOOL hit;
    };
    for (const Case& c : {Case{0, TRUE}, Case{2, TRUE}, Case{-2, TRUE}, Case{3, FALSE},
                          Case{-3, FALSE}}) {
        // Origin (10, 20) mm: the line lies at 40 px across, 30 px down.
        EXPECT_EQ(horizontal.HitTest(0, 30 + c.distance, kPxPerMm, 10 * kMm, 20 * kMm), c.hit);
        EXPECT_EQ(vertical.HitTest(40 + c.distance, 0, kPxPerMm, 10 * kMm, 20 * kMm), c.hit);
    }
}

TEST(GuideLineTest, ZoneHandles)
{
    // Device edges L 10, T 20, R 110, B 70; button across 85 .. 100.
    CPrefEdZone zone;
    zone.Set(10 * kMm, 20 * kMm, 100 * kMm, 50 * kMm);
    struct Case {
        int x, y, code;
    };
    const Case cases[] = {
        {10, 20, 6}, {12, 22, 6}, {8, 70, 8}, {110, 18, 5}, {112, 72, 7},
        {10, 45, 0}, {108, 45, 1}, {60, 22, 2}, {60, 68, 3},
        {90, 83, 4}, {85, 73, 4}, {90, 84, 9}, {100, 80, 9}, {84, 80, 9},
        {60, 45, 9}, {5, 45, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zone.HitTestHandle(c.x, c.y, kPxPerMm, 0, 0), c.code) << c.x << "," << c.y;
}

TEST(GuideLineTest, ZoneDrawingInBothStates)
{
    CPrefEdZone zone;
    zone.Set(10 * kMm, 10 * kMm, 100 * kMm, 40 * kMm);
    for (int state : {0, 1}) {
        zone.m_nState = state;
        Canvas canvas(130, 80);
        zone.Draw(&canvas.dc, kPxPerMm, 0, 0);
        canvas.dc.GetImage();
        const QImage& image = canvas.image;
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        if (state == 1) {
            EXPECT_EQ(image.pixel(10, 30), black);
            EXPECT_EQ(image.pixel(60, 50), black);
            EXPECT_EQ(image.pixel(8, 30), white);
        } else {
            EXPECT_EQ(image.pixel(8, 30), black);
            EXPECT_EQ(image.pixel(9, 30), Rgb(GetSysColor(COLOR_3DSHADOW)));
            EXPECT_EQ(image.pixel(10, 30), Rgb(GetSysColor(COLOR_3DFACE)));
            EXPECT_EQ(image.pixel(60, 52), black);
        }
        // The button: from 85 to 100 across, 53 to 65 down, face inside.
        EXPECT_EQ(image.pixel(92, 53), black) << state;
        EXPECT_EQ(image.pixel(85, 60), black);
        EXPECT_EQ(image.pixel(86, 60), Rgb(GetSysColor(COLOR_3DHIGHLIGHT)));
        EXPECT_EQ(image.pixel(92, 59), Rgb(GetSysColor(COLOR_3DFACE)));
        EXPECT_EQ(image.pixel(92, 70), white);
    }
}

TEST(GuideLineTest, PageListsAndZones)
{
    NoPrinterApp app;
    CPage page;
    auto* h = new CGuideLine(0, 10);
    auto* v = new CGuideLine(1, 20);
    page.AddGuideLine(h);
    page.AddGuideLine(v);
    // A guide of the other list: nothing removed, nothing deleted.
    page.RemoveHorzGuideLine(v, TRUE);
    POSITION pos = page.GetFirstVertGuidePosition();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(page.GetNextVertGuide(pos), v);
    EXPECT_EQ(v->m_nPosition, 20);
    EXPECT_EQ(page.m_horzGuides.GetCount(), 1);
    page.RemoveHorzGuideLine(h, FALSE);
    EXPECT_EQ(page.GetFirstHorzGuidePosition(), nullptr);
    delete h;

    // Drawing the zones turns the raised ones plain; without a context too.
    auto* raised = new CPrefEdZone;
    raised->Set(10 * kMm, 10 * kMm, 50 * kMm, 20 * kMm);
    page.AddEditZone(raised);
    Canvas canvas(80, 60);
    page.DrawEditZones(&canvas.dc, kPxPerMm, 0, 0);
    EXPECT_EQ(raised->m_nState, 1);
    EXPECT_EQ(canvas.dc.GetROP2(), R2_COPYPEN);
    // In NOT-XOR the plain outline shows on the zone's edge.
    EXPECT_NE(canvas.Pixel(10, 20), qRgb(255, 255, 255));
    auto* second = new CPrefEdZone;
    page.AddEditZone(second);
    page.DrawEditZones(nullptr, kPxPerMm, 0, 0);
    EXPECT_EQ(second->m_nState, 1);
    page.DeleteAllEditZones();
    EXPECT_EQ(page.GetFirstEditZonePosition(), nullptr);
}

TEST(GuideLineTest, SnapOffset)
{
    NoPrinterApp app;
    AppDefaults& settings = app.app.m_defaults;
    settings.m_deltaGuideLine = 20; // pixels; 2,000,000 units at the zoom
    settings.m_deltaGrid = 20;
    CPage page;
    page.m_viewState.zoom = kPxPerMm;
    // 70 mm labels side by side from the sheet's corner (origin x0).
    page.m_grid.SetValues(CPoint(70 * kMm, 50 * kMm), CSize(70 * kMm, 50 * kMm), CPoint(), 0, 0,
                          0, 0);
    const int x0 = page.m_ptPosition.x, y0 = page.m_ptPosition.y;
    page.AddGuideLine(new CGuideLine(1, x0 + 31 * kMm));
    page.AddGuideLine(new CGuideLine(1, x0 + 29 * kMm));
    page.AddGuideLine(new CGuideLine(0, y0 + 60 * kMm));
    struct Case {
        int alignGuide, alignGrid, flags;
        int x, y; // mm from the sheet's corner
        CPoint expected;
    };
    const Case cases[] = {
        // Guides off: nothing, with no label edge near.
        {0, 1, 4 | 8, 30, 25, CPoint()},
        // Equal distances: the first guide in the list.
        {1, 0, 4, 30, 25, CPoint(-1 * kMm, 0)},
        {1, 0, 4, 30, 62, CPoint(-1 * kMm, 2 * kMm)},
        {1, 0, 4, 30, 85, CPoint(-1 * kMm, 0)}, // 25 mm: beyond 20 pixels
        // Label edges within DeltaGrid; flag 8 alone.
        {0, 1, 8, 72, 48, CPoint(2 * kMm, -2 * kMm)},
        {0, 1, 4, 72, 48, CPoint()},
        // The nearer of guide and label edge, a tie keeping the guide.
        {1, 1, 4 | 8, 33, 61, CPoint(2 * kMm, 1 * kMm)},
        {1, 1, 4 | 8, 30, 55, CPoint(-1 * kMm, -5 * kMm)},
        {1, 1, 4 | 8, 30, 51, CPoint(-1 * kMm, 1 * kMm)},
    };
    for (const Case& c : cases) {
        settings.m_alignGuideLine = c.alignGuide;
        settings.m_alignGrid = c.alignGrid;
        CPoint offset(7, 7);
        page.SnapDraggedSelection(offset, x0 + c.x * kMm, y0 + c.y * kMm, c.flags);
        EXPECT_EQ(offset, c.expected) << c.x << "," << c.y << " flags " << c.flags;
    }
    // The nearer-line rule: a far label edge on the other side loses.
    page.AddGuideLine(new CGuideLine(1, x0 + 69 * kMm));
    settings.m_alignGuideLine = settings.m_alignGrid = 1;
    CPoint offset;
    page.SnapDraggedSelection(offset, x0 + 68 * kMm + kMm / 2, y0 + 25 * kMm, 4 | 8);
    EXPECT_EQ(offset.x, -kMm / 2);
}

TEST(GuideLineTest, NearestRectEdges)
{
    const CRect rc(0, 0, 100, 51);
    struct Case {
        int g, start, x, y;
    };
    // Ties keep the earlier candidate: left before middle before right.
    const Case cases[] = {{25, 1000, -25, 1}, {75, 1000, -25, -24}, {40, 5, 5, 5},
                          {90, 1000, 10, -39}};
    for (const Case& c : cases) {
        POINT best{c.start, c.start};
        NearestRectEdgeX(c.g, best, rc);
        NearestRectEdgeY(c.g, best, rc);
        EXPECT_EQ(best.x, c.x) << c.g;
        EXPECT_EQ(best.y, c.y) << c.g;
    }
}
