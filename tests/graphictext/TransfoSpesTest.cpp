// The deformations of graphic text: their records, handle rules and point
// mappings on hand-computed values.
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpesCircles.h"
#include "graphictext/deform/CTransfoSpesEnvelopes.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/HandleDrag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

// The base part: rectangle, flag word, and the offset from generation 7.
Rec Base(int generation, DWORD flags = 5)
{
    Rec r;
    r.l(100).l(-50).l(1000).l(0).dw(flags);
    if (generation >= 7)
        r.l(7).l(-8);
    return r;
}

struct KindRecord {
    DWORD code;
    Bytes body;   // after the base part
    Bytes before9; // read after the body below generation 9
};

std::vector<KindRecord> Records()
{
    Rec grid;
    for (int i = 0; i < 16; ++i)
        grid.l(100 + 300 * (i / 4)).l(-50 + 16 * (i % 4));
    const Rec circle2 = Rec().l(550).l(500).dw(500).f32(3.0f).dw(1).dw(0).dw(1).f32(1.25f);
    return {
        {kTransfoSpesSphere, Rec().dw(500).l(550).l(-25).l(30).l(-40).bytes, {}},
        {kTransfoSpesCylindre, Rec().dw(450).raw(0.6).raw(0.8).bytes, {}},
        {kTransfoSpesCercle, Rec().dw(1000).dw(1).dw(0).dw(2).dw(1).f32(0.5f).f32(0.25f).bytes, {}},
        {kTransfoSpesPerspective, Rec().l(-900).l(-25).dw(0).bytes, {}},
        {kTransfoSpesCercle2, circle2.bytes, {}},
        {kTransfoSpesSpirale, circle2.bytes, Rec().raw(1.25).bytes}, // the same growth
        {kTransfoSpesBezier, Rec().l(100).l(0).l(400).l(-200).l(700).l(-200).l(1000).l(0).bytes, {}},
        // The points from the last to the first.
        {kTransfoSpesCourbe, Rec().dw(1).dw(2).l(800).l(0).l(400).l(0).l(200).l(0).l(0).l(0).bytes, {}},
        {kTransfoSpesLibre, grid.bytes, {}},
    };
}

std::unique_ptr<CTransfoSpes> LoadKind(const Bytes& bytes, int generation, DWORD code, size_t* pLeft)
{
    std::unique_ptr<CTransfoSpes> def(CTransfoSpes::CreateFromTypeCode(code));
    *pLeft = pavo_test::Load(bytes, [&](CArchive& ar) { def->Serialize(ar, generation); });
    return def;
}

Bytes StoreRecord(CTransfoSpes& def, CDocument* pDoc = nullptr)
{
    return pavo_test::Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        def.Serialize(ar, 0);
    });
}

} // namespace

TEST(TransfoSpes, RecordsOfEveryKindAtGenerationsSixAndSeven)
{
    for (const KindRecord& k : Records()) {
        SCOPED_TRACE(k.code);
        size_t left = 1;
        const Bytes current = Rec().append(Base(7).bytes).append(k.body).bytes;
        auto def = LoadKind(Rec().append(current).append(k.before9).bytes, 7, k.code, &left);
        ASSERT_TRUE(def);
        EXPECT_EQ(def->GetTypeCode(), k.code);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(def->GetOffset(), CPoint(7, -8));
        EXPECT_EQ(def->GetRect(), CRect(100, -50, 1000, 0));
        // Flag word 5: projected and vertical, not curved.
        EXPECT_TRUE(def->IsProjected());
        EXPECT_FALSE(def->IsCurved());
        EXPECT_TRUE(def->IsVertical());
        // Storing writes the current form (the offset always).
        EXPECT_EQ(StoreRecord(*def), current);

        auto old = LoadKind(Rec().append(Base(6).bytes).append(k.body).append(k.before9).bytes, 6, k.code, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(old->GetOffset(), CPoint(0, 0));
    }
}

TEST(TransfoSpes, PathPointsAndSpiralGrowthInTheirRecords)
{
    size_t left = 1;
    auto path = LoadKind(Rec().append(Base(7).bytes).append(Records()[7].body).bytes, 7, kTransfoSpesCourbe, &left);
    auto* pPath = static_cast<CTransfoSpesCourbe*>(path.get());
    EXPECT_EQ(pPath->Points(), (std::vector<CPoint>{{0, 0}, {200, 0}, {400, 0}, {800, 0}}));
    EXPECT_EQ(pPath->GetPlacement(), 2);
    EXPECT_EQ(pPath->GetTotalLength(), 800);

    const Bytes circle2 = Rec().append(Base(8).bytes).append(Records()[4].body).bytes;
    // Below generation 9 a DOUBLE growth follows and replaces the FLOAT.
    auto spiral = LoadKind(Rec().append(circle2).raw(1.5).bytes, 8, kTransfoSpesSpirale, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(static_cast<CTransfoSpesSpirale*>(spiral.get())->m_dOpening, 1.5);
    auto current = LoadKind(Rec().append(circle2).raw(1.5).bytes, 9, kTransfoSpesSpirale, &left);
    EXPECT_EQ(left, 8u);
    EXPECT_EQ(static_cast<CTransfoSpesSpirale*>(current.get())->m_dOpening, 1.25);
    // A growth of 0 would take the logarithm of 0.
    auto flat = LoadKind(Rec().append(circle2).raw(0.0).bytes, 8, kTransfoSpesSpirale, &left);
    EXPECT_EQ(static_cast<CTransfoSpesSpirale*>(flat.get())->m_dOpening, CTransfoSpesSpirale::kMinGrowth);

    // The 3.x save appends the growth as a DOUBLE.
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    EXPECT_EQ(StoreRecord(*spiral, &doc), Rec().append(StoreRecord(*spiral)).raw(1.5).bytes);
}

TEST(TransfoSpes, TransformationElementsCarryEveryKind)
{
    const Rec head = Rec().l(1).l(2).f32(0).f32(0).f32(0).dw(10).b(1);
    for (const KindRecord& k : Records()) {
        SCOPED_TRACE(k.code);
        const Bytes element = Rec(head).dw(k.code).append(Base(10).bytes).append(k.body).bytes;
        CObject* pOb = nullptr;
        const size_t left = pavo_test::Load(Rec().newClass("CTransfItem", 6).append(element).bytes,
                                            [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(CTransfItem)); });
        std::unique_ptr<CTransfItem> item(static_cast<CTransfItem*>(pOb));
        ASSERT_TRUE(item);
        EXPECT_EQ(left, 0u);
        ASSERT_TRUE(item->m_pDeformation);
        EXPECT_EQ(item->m_pDeformation->GetTypeCode(), k.code);
        EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { item->Serialize(ar); }), element);
    }

    // A value that is not a number, in each kind that stores one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<DWORD, Bytes> damaged[] = {
        {kTransfoSpesCylindre, Rec().dw(450).raw(nan).raw(0.8).bytes},
        {kTransfoSpesCercle, Rec().dw(1000).dw(1).dw(0).dw(2).dw(1).f32(0.5f).f32(fnan).bytes},
        {kTransfoSpesCercle2, Rec().l(550).l(500).dw(500).f32(fnan).dw(1).dw(0).dw(1).f32(1.0f).bytes},
        {kTransfoSpesSpirale, Rec().l(550).l(500).dw(500).f32(0).dw(1).dw(0).dw(1).f32(fnan).bytes},
    };
    for (const auto& [code, body] : damaged) {
        const Bytes bytes = Rec().newClass("CTransfItem", 6).append(head.bytes).dw(code).append(Base(10).bytes).append(body).bytes;
        try {
            pavo_test::Load(bytes, [&](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTransfItem)); });
            ADD_FAILURE() << code << ": no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException) << code;
        }
    }
}

namespace {

std::vector<POINT> Mapped(CTransfoSpes& def, std::vector<POINT> points, int dx = 0, int dy = 0, BOOL whole = FALSE)
{
    def.MapPoints(points.data(), int(points.size()), dx, dy, whole);
    return points;
}

template <class T> std::unique_ptr<T> Fitted(CRect rc, CTTBlock* pOwner = nullptr)
{
    auto def = std::make_unique<T>(pOwner);
    def->SetRect(rc.left, rc.top, rc.right, rc.bottom);
    def->SetDefaults();
    return def;
}

// A curve of one segment, as the text-on-curve dialog hands over.
class OneSegmentCurve : public CComplexDraw {
public:
    int GetBezierCount() override { return 1; }
    void GetControlPoints(POINT* out) override
    {
        const POINT points[] = {{0, 0}, {200, 0}, {400, 0}, {800, 0}};
        std::copy(points, points + 4, out);
    }
};

} // namespace

TEST(TransfoSpes, EnvelopeMappings)
{
    // A sphere seen from its pole: distance d from the centre becomes
    // R d / sqrt(d^2 + R^2), halves rounded up and negatives toward zero.
    auto sphere = Fitted<CTransfoSpesSphere>(CRect(0, 0, 1000, 1000));
    EXPECT_EQ(sphere->m_nRadius, 500);
    const auto onSphere = Mapped(*sphere, {{800, 500}, {800, 900}, {200, 100}, {500, 500}});
    EXPECT_EQ(CPoint(onSphere[0]), CPoint(757, 500)); // 500 + 257.25
    EXPECT_EQ(CPoint(onSphere[1]), CPoint(712, 783)); // 500 + 212.13, 500 + 282.84
    EXPECT_EQ(CPoint(onSphere[2]), CPoint(289, 218)); // 500 - 211.63, 500 - 282.34
    EXPECT_EQ(CPoint(onSphere[3]), CPoint(500, 500));

    // The default free patch leaves the text where it is.
    auto patch = Fitted<CTransfoSpesLibre>(CRect(100, 200, 1100, 700));
    std::vector<POINT> samples;
    for (int x = 100; x <= 1100; x += 125)
        for (int y = 200; y <= 700; y += 100)
            samples.push_back({x, y});
    const auto onPatch = Mapped(*patch, samples, 30, -20);
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_LE(std::abs(onPatch[i].x - samples[i].x), 1) << i;
        EXPECT_LE(std::abs(onPatch[i].y - samples[i].y), 1) << i;
    }

    // Without extent a patch or a perspective maps nothing.
    CTransfoSpesLibre empty;
    empty.SetRect(0, 0, 0, 0);
    EXPECT_EQ(CPoint(Mapped(empty, {{5, 6}})[0]), CPoint(5, 6));
    CTransfoSpesPerspective flat;
    flat.SetRect(0, 0, 1000, 100);
    POINT vanish[] = {{1000, 50}};
    flat.SetHandles(vanish);
    flat.SetPerspectiveSide(0);
    EXPECT_EQ(CPoint(Mapped(flat, {{5, 6}})[0]), CPoint(5, 6));
}

TEST(TransfoSpes, PathMappings)
{
    // The default Bezier runs along the bottom: x stays, y moves by the
    // bottom (within the unit that rounding a negative height toward zero gives).
    auto bezier = Fitted<CTransfoSpesBezier>(CRect(0, -300, 900, 100));
    const auto onBezier = Mapped(*bezier, {{450, -100}, {300, 50}, {600, 300}});
    EXPECT_LE(std::abs(onBezier[0].x - 450), 1);
    EXPECT_EQ(onBezier[0].y, 1);
    EXPECT_LE(std::abs(onBezier[1].x - 300), 1);
    EXPECT_EQ(onBezier[1].y, 151);
    EXPECT_EQ(onBezier[2].y, 400);

    // Circle mode 0: the middle character sits at angle 0, unturned.
    CTransfoSpesCercle circle;
    circle.SetRect(0, -100, 1000, 0);
    circle.SetParameters(1000, 0, 0, 0.0, 0.0);
    EXPECT_EQ(CPoint(Mapped(circle, {{10, -50}}, 500)[0]), CPoint(-490, -50));
    EXPECT_NE(Mapped(circle, {{10, -50}}, 700)[0].y, -50);
    // An angle mode that means nothing centres the text as mode 0 does.
    circle.SetParameters(1000, 0, 7, 0.0, 0.0);
    EXPECT_EQ(CPoint(Mapped(circle, {{10, -50}}, 500)[0]), CPoint(-490, -50));

    // A spiral growing by 1 per turn is the circle of radius r0 about its centre.
    CTransfoSpesSpirale spiral;
    spiral.SetRect(0, -100, 2000, 0);
    POINT handles[] = {{0, 1000}, {1, 100000}};
    spiral.SetHandles(handles);
    for (const POINT& p : Mapped(spiral, {{0, 0}, {500, 0}, {1500, 0}, {3000, 0}}))
        EXPECT_NEAR(std::hypot(p.x, p.y - 1000), 1000.0, 1.0) << p.x;
    handles[1].y = 200000;
    spiral.SetHandles(handles);
    EXPECT_GT(std::hypot(Mapped(spiral, {{1500, 0}})[0].x, Mapped(spiral, {{1500, 0}})[0].y - 1000), 1100.0);
    handles[1].y = 0; // the dialog's minimum instead of the logarithm of 0
    spiral.SetHandles(handles);
    EXPECT_EQ(spiral.m_dOpening, CTransfoSpesSpirale::kMinGrowth);
}

TEST(TransfoSpes, PathOfSegmentsFitsAndReverses)
{
    CTTBlock owner;
    owner.SetRect(CRect(0, -100, 1000, 0));
    CTransfoSpesCourbe path(&owner, 4);
    path.SetRect(0, -100, 1000, 0);
    POINT list[] = {{0, 0}, {200, 0}, {400, 0}, {800, 0}, {1 /*projected*/, 0}, {kHandleSentinel, kHandleSentinel}};
    path.SetHandles(list);
    EXPECT_EQ(path.GetTotalLength(), 800);

    // Text of 1000 on a path of 800: compressed at 0.8, placement + 8.
    path.FitToLength();
    EXPECT_EQ(path.GetPlacement(), 8);
    const auto compressed = Mapped(path, {{0, 0}}, 500);
    EXPECT_DOUBLE_EQ(path.GetScale(), 0.8);
    EXPECT_NEAR(compressed[0].x + 500, 400, 3);
    // Shorter text gets its placement back.
    owner.SetRect(CRect(0, -100, 700, 0));
    path.FitToLength();
    EXPECT_EQ(path.GetPlacement(), 0);

    // Placement 2 on a short path puts the start before the path: mirrored
    // about the first point.
    list[4].x = 2 * 256 + 1;
    path.SetHandles(list);
    EXPECT_NEAR(Mapped(path, {{50, 0}})[0].x, -150, 3);

    // A reversed curve starts at its end.
    OneSegmentCurve curve;
    CTransfoSpesCourbe reversed(&curve, nullptr, 0, 1 | 8);
    reversed.SetRect(0, -100, 800, 0);
    EXPECT_EQ(CPoint(reversed.Points().front()), CPoint(800, 0));
    EXPECT_NEAR(Mapped(reversed, {{0, 0}})[0].x, 800, 1);

    // A handle list of another length resizes the path; its clone matches.
    POINT two[] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}, {500, 0}, {600, 0}, {0, 0},
                   {kHandleSentinel, kHandleSentinel}};
    path.SetHandles(two);
    EXPECT_EQ(path.GetSegmentCount(), 2);
    std::unique_ptr<CTransfoSpesCourbe> copy(static_cast<CTransfoSpesCourbe*>(path.Clone()));
    EXPECT_EQ(copy->Points(), path.Points());
    EXPECT_EQ(copy->GetTotalLength(), 600);

    // A zero-length segment has one place.
    EXPECT_EQ(CTransfoSpesCourbe::ParameterAtLength(BezierCoeffs{}, 30), 0.0);
}

TEST(TransfoSpes, HandleRules)
{
    auto sphere = Fitted<CTransfoSpesSphere>(CRect(0, 0, 1000, 1000));
    EXPECT_FALSE(sphere->CanPlaceHandle(1100, 500, TRUE, 0));
    EXPECT_FALSE(sphere->CanPlaceHandle(1100, 500, FALSE, 0));
    EXPECT_TRUE(sphere->CanPlaceHandle(600, 600, TRUE, 0));
    EXPECT_TRUE(sphere->CanPlaceHandle(1100, 500, TRUE, 1));
    POINT onCentre[] = {{500, 500}, {500, 500}, {500, 500}};
    sphere->SetHandles(onCentre);
    EXPECT_EQ(sphere->m_nRadius, 1);

    // The cylinder's handles come back at the height and the radius from
    // the centre, at right angles, whatever distances they were given at.
    CTransfoSpesCylindre cylinder;
    cylinder.SetRect(0, 0, 1000, 200);
    cylinder.SetDefaults();
    POINT axis[] = {{800, 400}, {800, -200}};
    cylinder.SetHandles(axis);
    const CPoint c(500, 100);
    EXPECT_NEAR(std::hypot(axis[0].x - c.x, axis[0].y - c.y), 200, 2);
    EXPECT_NEAR(std::hypot(axis[1].x - c.x, axis[1].y - c.y), cylinder.m_nRadius, 2);
    EXPECT_NEAR((axis[0].x - c.x) * (axis[1].x - c.x) + (axis[0].y - c.y) * (axis[1].y - c.y), 0, 1000);
    POINT beside[] = {{800, 100}, {500, 100}};
    cylinder.SetHandles(beside);
    EXPECT_EQ(cylinder.m_dSin, 1.0);
    EXPECT_EQ(cylinder.m_dCos, 0.0);
    EXPECT_EQ(cylinder.m_nRadius, 1); // a radius of 0 would divide the mapping

    CTransfoSpesPerspective perspective;
    perspective.SetRect(0, 0, 1000, 200);
    const struct {
        POINT at;
        BOOL allowed;
        int side;
    } zones[] = {{{1500, 100}, TRUE, 1}, {{500, -300}, TRUE, 2}, {{500, 600}, TRUE, 3},
                 {{-300, 100}, TRUE, 0}, {{1500, -300}, FALSE, -1}, {{500, 100}, FALSE, -1}};
    for (const auto& z : zones) {
        EXPECT_EQ(perspective.CanPlaceHandle(z.at.x, z.at.y, TRUE, 0), z.allowed) << z.at.x << "," << z.at.y;
        if (z.side >= 0) {
            POINT h[] = {z.at};
            perspective.SetHandles(h);
            EXPECT_EQ(perspective.GetPerspectiveSide(), z.side);
        }
    }

    // The spiral's centre keeps half a text height from the text's band.
    CTransfoSpesSpirale spiral;
    spiral.SetRect(0, -200, 1000, 0);
    EXPECT_FALSE(spiral.CanPlaceHandle(500, 50, TRUE, 0));
    EXPECT_FALSE(spiral.CanPlaceHandle(500, -250, TRUE, 0));
    EXPECT_TRUE(spiral.CanPlaceHandle(500, 150, TRUE, 0));
    EXPECT_TRUE(spiral.CanPlaceHandle(500, -350, TRUE, 0));
    EXPECT_FALSE(spiral.CanPlaceHandle(500, 150, FALSE, 0));

    // The base grabs nothing on a click and allows every drag.
    CTransfoSpesBezier bezier;
    EXPECT_FALSE(bezier.CanPlaceHandle(1, 2, FALSE, 0));
    EXPECT_TRUE(bezier.CanPlaceHandle(1, 2, TRUE, 3));
}

// Dragged toward what their rules refuse, the perspective's vanishing
// point stops short of the text and of a corner zone, the spiral's centre
// half a text height from the text's band; past the band it may land.
TEST(TransfoSpes, DraggedHandlesStopAtTheirRules)
{
    using graphictext_test::DragByRule;
    using graphictext_test::Steps;
    CTransfoSpesPerspective perspective;
    perspective.SetRect(0, 0, 1000, 200);
    CTransfoSpesSpirale spiral;
    spiral.SetRect(0, -200, 1000, 0);
    const struct {
        CTransfoSpes* deformation;
        POINT start, step;
        int count;
        POINT stop;
    } drags[] = {
        {&perspective, {-300, 100}, {70, 0}, 10, {-20, 100}}, // into the text
        {&perspective, {-300, 100}, {0, -70}, 5, {-300, 30}}, // into the upper-left corner
        {&perspective, {500, 600}, {70, 0}, 10, {990, 600}},  // under the text, toward the lower-right corner
        {&spiral, {500, 600}, {0, -70}, 9, {500, 110}},       // into the band
        {&spiral, {500, 600}, {0, -70}, 14, {500, -380}},     // across it
    };
    for (const auto& d : drags)
        EXPECT_EQ(CPoint(DragByRule(*d.deformation, d.start, Steps(d.start, d.step, d.count), 0)), CPoint(d.stop))
            << d.start.x << "," << d.start.y << " by " << d.step.x << "," << d.step.y;
}

TEST(TransfoSpes, AlignmentShiftAndClone)
{
    const struct {
        int from, to, shift;
    } table[] = {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {0, 1, 100}, {3, 2, 100}, {1, 0, 1000},
                 {1, 3, 500}, {2, 4, 500}, {0, 3, 50}, {0, 4, 50}, {3, 4, 0}, {4, 3, 0}};
    CTTBlock owner;
    for (const auto& row : table) {
        owner.m_nAlignment = row.from;
        auto sphere = Fitted<CTransfoSpesSphere>(CRect(100, -50, 1000, 0), &owner);
        auto perspective = Fitted<CTransfoSpesPerspective>(CRect(100, -50, 1000, 0), &owner);
        const int x = sphere->m_ptCentre.x, vx = perspective->m_ptVanish.x;
        sphere->AdjustForAlignment(row.to);
        perspective->AdjustForAlignment(row.to);
        EXPECT_EQ(x - sphere->m_ptCentre.x, row.shift) << row.from << " to " << row.to;
        EXPECT_EQ(vx - perspective->m_ptVanish.x, row.shift) << row.from << " to " << row.to;
    }

    auto sphere = Fitted<CTransfoSpesSphere>(CRect(0, 0, 1000, 600));
    POINT h[] = {{600, 250}, {900, 300}, {500, 300}};
    sphere->SetHandles(h);
    sphere->SetOffset(40, 50);
    std::unique_ptr<CTransfoSpes> copy(sphere->Clone());
    POINT a[3], b[3];
    ASSERT_EQ(copy->GetHandles(b), sphere->GetHandles(a));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CPoint(a[i]), CPoint(b[i]));
    EXPECT_EQ(copy->GetOffset(), CPoint(0, 0));
}

TEST(TransfoSpes, DegenerateParametersMapToNearbyIntegers)
{
    // Each would divide by zero or take the logarithm of zero as given.
    CTransfoSpesCylindre cylinder;
    cylinder.SetRect(0, -100, 1000, 0);
    POINT flatCylinder[] = {{500, 300}, {500, -50}}; // radius handle on the centre
    cylinder.SetHandles(flatCylinder);

    CTransfoSpesCercle spread; // mode 2 without stretch, one letter (no owner)
    spread.SetRect(0, -100, 1000, 0);
    spread.SetParameters(1000, 1, 2, 0.5, 0.5);

    CTransfoSpesCercle2 opened; // an imposed opening, one letter
    opened.SetRect(0, -100, 1000, 0);
    POINT circleHandles[] = {{500, 1000}, {500, 2000}, {1 | 8, 300000}};
    opened.SetHandles(circleHandles);

    CTransfoSpesSpirale spiral; // growth 0 from a damaged list
    spiral.SetRect(0, -100, 1000, 0);
    POINT spiralHandles[] = {{500, 1000}, {1, 0}};
    spiral.SetHandles(spiralHandles);

    CTransfoSpesCourbe stretched(nullptr, 4); // placement 3 on a text without width
    POINT pathHandles[] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {3 * 256 + 1, 0}, {kHandleSentinel, kHandleSentinel}};
    stretched.SetHandles(pathHandles);
    CTransfoSpesCourbe spreadPath(nullptr, 4); // placement 4 without an owner
    spreadPath.SetRect(0, -100, 1000, 0);
    pathHandles[4].x = 4 * 256 + 1;
    spreadPath.SetHandles(pathHandles);
    CTransfoSpesCourbe point(nullptr, 4); // one segment of no length
    point.SetRect(0, -100, 1000, 0);

    CTransfoSpes* all[] = {&cylinder, &spread, &opened, &spiral, &stretched, &spreadPath, &point};
    for (CTransfoSpes* def : all) {
        for (BOOL whole : {FALSE, TRUE}) {
            for (const POINT& p : Mapped(*def, {{0, 0}, {250, -80}, {-40, 30}}, 300, 0, whole)) {
                EXPECT_LT(std::abs(p.x), 100000) << def->GetTypeCode();
                EXPECT_LT(std::abs(p.y), 100000) << def->GetTypeCode();
            }
        }
    }
    EXPECT_EQ(cylinder.m_nRadius, 1);
    EXPECT_EQ(spiral.m_dOpening, CTransfoSpesSpirale::kMinGrowth);
    EXPECT_EQ(stretched.GetScale(), 1.0);
    EXPECT_EQ(spreadPath.GetScale(), 1.0);
}
