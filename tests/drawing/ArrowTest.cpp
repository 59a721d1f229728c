// Arrow heads: the template turned to the end segment, stroke bands and
// mitre joins for a width, recolouring, painting and the archive record.
#include "drawing/CArrow.h"
#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "platform/gdi/CDC.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

using namespace pavo_test;
using drawing_test::AppScope;

namespace {

using Points = std::vector<CPoint>;

// Two clearly different colours, so that a painted pixel shows which of them a head has used.
constexpr COLORREF kLine = RGB(200, 0, 0);
constexpr COLORREF kSecond = RGB(0, 0, 200);

// Builds a head for the given line. With the default width of 0 it has no stroke, and so no child
// surfaces.
std::unique_ptr<CArrow> Head(std::vector<POINT> line, int kind, int width = 0)
{
    auto p = std::make_unique<CArrow>();
    p->Create(line.data(), int(line.size()), kind, width, kLine, kSecond, 13);
    return p;
}

// Reads two points beyond the head's count, because the array repeats its first two points at the
// end. A head of three points therefore gives five.
Points HeadPoints(const CArrow& a)
{
    return Points(a.HeadPoints(), a.HeadPoints() + a.GetHeadPointCount() + 2);
}

} // namespace

TEST(Arrow, TemplateTurnsToTheEndSegment)
{
    struct Case {
        std::vector<POINT> line;
        // The shape depends on the direction as well as the kind: kind 3 has shape 2 on a line to
        // the right and 8 on one to the left.
        int kind, shape;
        Points points;
    };
    const std::vector<POINT> right{{0, 0}, {100000, 0}}, left{{100000, 0}, {0, 0}};
    // A line going down turns the template by a quarter, (x, y) to (-y, x): (300000, -120000)
    // becomes (120000, 300000).
    const std::vector<POINT> down{{0, 0}, {0, 100000}};
    const Case cases[] = {
        {right, 3, 2, {{300000, -120000}, {0, 0}, {300000, 120000}, {300000, -120000}, {0, 0}}},
        {left, 3, 8, {{-300000, -120000}, {0, 0}, {-300000, 120000}, {-300000, -120000}, {0, 0}}},
        {down, 1, 0, {{120000, 300000}, {0, 0}, {-120000, 300000}, {120000, 300000}, {0, 0}}},
        // End heads lie back along the line from its last point.
        {right, 8, 8, {{-300000, -120000}, {0, 0}, {-300000, 120000}, {-300000, -120000}, {0, 0}}},
        {left, 10, 4,
         {{300000, -120000}, {0, 0}, {300000, 120000}, {180000, 0}, {300000, -120000}, {0, 0}}},
    };
    for (const Case& c : cases) {
        auto p = Head(c.line, c.kind);
        EXPECT_EQ(c.shape, p->GetShape()) << c.kind;
        EXPECT_EQ(c.points, HeadPoints(*p)) << c.kind;
        ASSERT_TRUE(p->GetHeadSurface());
        EXPECT_EQ(0, p->GetChildCount());
    }
}

TEST(Arrow, WidthAddsBandsOutsideAndMitreJoins)
{
    struct Case {
        int kind, bands, joins;
    };
    // Kind 1 is open, so its two bands meet in a single join. The other kinds listed are closed
    // and have as many joins as bands.
    for (const Case c : {Case{2, 3, 3}, Case{1, 2, 1}, Case{5, 4, 4}, Case{7, 3, 3}}) {
        auto p = Head({{0, 0}, {100000, 0}}, c.kind, 100);
        EXPECT_EQ(c.bands + c.joins, p->GetChildCount()) << c.kind;
        // Every band is a full width (100000 units) off its edge, on the
        // outer side of the head.
        const CSurface* pHead = p->GetHeadSurface();
        int bands = 0;
        // Bands and joins are children of the same arrow and are told apart by their first point.
        POSITION pos = p->GetFirstChildPosition(nullptr);
        while (pos) {
            CDraw* pChild = p->GetNextChild(&pos);
            CPoint at;
            p->GetDirectChildOffset(&at, pChild);
            const Points& q = static_cast<CSurface*>(pChild)->GivenPoints();
            if (q[0] == CPoint(0, 0))
                continue; // a join starts at its corner
            ++bands;
            // A band's points are relative to its own position, so the distance of the first one
            // from the origin is the band's width. The tolerance of 2 units allows for rounding.
            EXPECT_NEAR(100000.0, std::hypot(q[0].x, q[0].y), 2) << c.kind;
            // Takes the middle of the band's far edge and adds the child's offset, which brings it
            // into the head's coordinates for the test below.
            const CPoint outer(at.x + (q[0].x + q[1].x) / 2, at.y + (q[0].y + q[1].y) / 2);
            EXPECT_FALSE(pHead->ContainsPoint(outer.x, outer.y)) << c.kind;
        }
        EXPECT_EQ(c.bands, bands) << c.kind;
    }
}

TEST(Arrow, ColoursAndPainting)
{
    // Style 3 takes the line colour, style 2 the second colour.
    struct Case {
        int kind;
        COLORREF inside;
    };
    for (const Case c : {Case{3, kLine}, Case{2, kSecond}}) {
        auto p = Head({{0, 0}, {100000, 0}}, c.kind);
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        // Zoom 0.1: the head is 30 pixels long, its tip at (10, 40).
        p->Draw(100000, 400000, &dc, 0.1, 0, 0, RECT{0, 0, 80, 80}, 0, 0, 0);
        // This pixel is on the axis, 20 pixels behind the tip. The head is 12 pixels to each side
        // at its full length of 30, so 8 here, and the pixel checked below, 20 off the axis, stays
        // white.
        const QRgb inside = image.pixel(30, 40);
        EXPECT_EQ(QColor(GetRValue(c.inside), GetGValue(c.inside), GetBValue(c.inside)).rgb(), inside)
            << c.kind;
        EXPECT_EQ(QColor(Qt::white).rgb(), image.pixel(30, 20)) << c.kind;

        // Recolours the finished head. Kind 3 must follow the first colour and kind 2 the second,
        // as when it was created.
        p->SetColors(RGB(0, 150, 0), RGB(0, 0, 0));
        CSettings s;
        p->GetHeadSurface()->GetSettings(&s);
        EXPECT_EQ(c.kind == 3 ? RGB(0, 150, 0) : RGB(0, 0, 0), s.m_fillColor) << c.kind;
    }
}

TEST(Arrow, LinesHitTheirHeads)
{
    CSettings s;
    s.m_startArrow = 3;
    CLine line;
    const std::vector<POINT> pts{{0, 0}, {1000000, 0}};
    line.Create(pts.data(), 2, 1.0, s, FALSE, TRUE, FALSE);
    ASSERT_TRUE(line.GetStartArrow());
    CDraw* pFound = nullptr;
    POINT origin{0, 0};
    // Inside the head, off the line itself.
    EXPECT_EQ(1, line.HitTestSelect(250000, 80000, &pFound, &origin, FALSE, nullptr, nullptr,
                                    0.1, 0, 0));
}

TEST(Arrow, ArchiveKeepsStartAndEndKinds)
{
    AppScope scope;
    for (int kind : {0, 1, 5, 6, 8, 10}) {
        auto p = Head({{0, 0}, {100000, 50000}}, kind, 50);
        // Emptied before each archive is read, so the outcome does not depend on entries from an
        // earlier one.
        scope.doc.m_versionCache.clear();
        std::unique_ptr<CArrow> pLoaded(RoundTrip<CArrow>(p.get()));
        ASSERT_TRUE(pLoaded) << kind;
        EXPECT_EQ(kind, pLoaded->GetKind());
        EXPECT_EQ(p->GetShape(), pLoaded->GetShape());
        EXPECT_EQ(HeadPoints(*p), HeadPoints(*pLoaded));
        EXPECT_EQ(p->GetChildCount(), pLoaded->GetChildCount());
        EXPECT_EQ(p->GetHeadSurface()->GivenPoints(), pLoaded->GetHeadSurface()->GivenPoints());
    }
    // Style numbers as readers take them; shapes 5 and 11 do not exist.
    auto p = Head({{0, 0}, {100000, 0}}, 8);
    const Bytes good = Store([&](CArchive& ar) { ar << static_cast<CObject*>(p.get()); });
    // Kind 8 is stored as style 9, followed by 0 and shape 8. Patched finds this sequence and
    // swaps in another of the same length, so the rest of the record stays valid.
    const Bytes record = Rec().dw(9).dw(0).dw(8).bytes;
    auto load = [&](DWORD style, DWORD shape) {
        scope.doc.m_versionCache.clear();
        CObject* pObject = nullptr;
        Load(Patched(good, record, Rec().dw(style).dw(0).dw(shape).bytes),
             [&](CArchive& ar) { ar >> pObject; });
        return std::unique_ptr<CArrow>(static_cast<CArrow*>(pObject));
    };
    // From 7 up the stored style is one more than the kind: 7 gives 6, as 9 gives 8. Style 3 is
    // taken as it is, and 6 falls in the gap and gives kind 0.
    EXPECT_EQ(6, load(7, 8)->GetKind());
    EXPECT_EQ(3, load(3, 8)->GetKind());
    EXPECT_EQ(0, load(6, 8)->GetKind());
    // The style stays at the valid 9, so only the shape can cause the exception. 0xFFFFFFFF would
    // be -1 as a signed number and so also tests the lower bound.
    for (DWORD shape : {5u, 11u, 0xFFFFFFFFu})
        EXPECT_THROW(load(9, shape), CArchiveException) << shape;
}
