/*
 * Stores lines, arrows, polygons, rectangles and stars and loads them back, and feeds the loader
 * hand-built records of older versions and damaged ones. HeadV5 and HeadV8 write what comes before
 * the line's own part; a test then appends that part field by field and passes the bytes to
 * LoadAs. Fields have no names in the archive, just an order, so one changed width or position in
 * a helper shifts all that follows. The count of unread bytes is the check on this: 0 means the
 * loader took exactly the record.
 */
#include "drawing/CLine.h"
#include "drawing/CArrow.h"
#include "drawing/CPolygon.h"
#include "drawing/CRectangle.h"
#include "drawing/CStar.h"
#include "drawing/CSurface.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace pavo_test;
using drawing_test::AppScope;

namespace {

using Points = std::vector<CPoint>;

// The version cache is emptied before each load, as a document load does.
template <class T> std::unique_ptr<T> LoadAs(AppScope& scope, const Bytes& bytes, size_t* pLeft = nullptr)
{
    scope.doc.m_versionCache.clear();
    T* p = nullptr;
    const size_t left = Load(bytes, [&](CArchive& ar) { ar >> p; });
    if (pLeft)
        *pLeft = left;
    // The object was created by the load and has no parent, so the caller takes it over.
    return std::unique_ptr<T>(p);
}

// Gives the cause of the archive error, or -1 when the load succeeds; the causes themselves are
// not negative. Other exceptions pass through and fail the test.
int LoadError(AppScope& scope, const Bytes& bytes)
{
    try {
        LoadAs<CLine>(scope, bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// Proves that the run of bytes occurs, not where. Tests that care about the end of a record
// compare backwards from rbegin instead.
bool Contains(const Bytes& bytes, const Bytes& part)
{
    return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

CSettings ColouredStyle(int width)
{
    CSettings s;
    s.m_lineWidth = width;
    s.m_lineColor = RGB(10, 20, 30);
    return s;
}

// Three corners and then the first two again: a closed line of n points is given n + 2.
const Points kTriangle{{10, 10}, {110, 10}, {60, 90}, {10, 10}, {110, 10}};

// A style record as versions 6 to 8 hold it.
Bytes StyleV8(DWORD startArrow, DWORD endArrow, DWORD width, DWORD fillKind)
{
    // The end arrow is stored before the start arrow, the reverse of the parameters. Thirteen
    // values come first, the fill kind as the tenth, followed by the four fields of the last line.
    Rec r;
    for (DWORD v : {0u, 0u, endArrow, startArrow, 0u, width, 0x11u, 0x22u, 0x33u, fillKind, 0u,
                    0u, 0u})
        r.dw(v);
    return r.dw(100).dw(13).l(0).l(0).bytes;
}

Bytes Matrix(float m11, float m22)
{
    return Rec().f32(m11).f32(0).l(0).l(0).f32(0).f32(m22).l(0).l(0).bytes;
}

// The page-object and composite parts of versions 6 to 8 with no children.
Rec HeadV8(const char* name, WORD version, const Bytes& style)
{
    Rec r;
    r.newClass(name, version).l(0).l(0).l(100000).l(50000).dw(15).dw(0).dw(0).b(0);
    r.dw(0).dw(0).dw(0).b(0);
    // Version 8 has one byte more here than 6 and 7; leaving it out would shift the style record
    // and everything after it.
    if (version >= 8)
        r.b(0);
    r.append(style).w(0).w(0);
    r.f32(0).f32(0).dw(4).f32(1).b(0).b(0).dw(7).w(0).w(0).w(0).append(Matrix(1, 1));
    return r;
}

// The same parts of version 5: four style values in the page-object part,
// the whole record after the composite's lists, and once more in the line's.
Rec HeadV5(const char* name, const Bytes& style13)
{
    Rec r;
    r.newClass(name, 5).l(0).l(0).l(100000).l(50000).dw(0x11).dw(0x22).dw(2).dw(0);
    r.dw(15).dw(0).dw(0).b(0).w(0).w(0);
    r.f32(0).f32(0).dw(4).f32(1).b(0).b(0).w(0).w(0).w(0).append(style13).append(Matrix(1, 1));
    return r.append(style13);
}

Bytes Surface()
{
    // Three points on purpose: the version 5 test expects a fill of four, so it can tell a rebuilt
    // surface from this stored one.
    CSurface s;
    const POINT pts[3] = {{0, 0}, {5, 0}, {0, 5}};
    const int count = 3;
    s.BuildPolygons(pts, &count, 1, nullptr, CSurface::kLayoutPolygons, -1);
    return Store([&](CArchive& ar) { ar << &s; });
}

Bytes StoredHead(int kind)
{
    CArrow a;
    const POINT pts[2] = {{0, 0}, {1000, 0}};
    a.Create(pts, 2, kind, 0, 0, 0, 13);
    return Store([&](CArchive& ar) { ar << &a; });
}

} // namespace

TEST(LineArchive, CurrentClosedLineRecordAndRoundTrip)
{
    AppScope scope;
    CLine line;
    line.Create(kTriangle.data(), 3, 1.0, ColouredStyle(100), TRUE, TRUE, FALSE);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &line; });
    // Rows 1 to 7: origin, anchor, untransformed anchor, n, closed, keep,
    // outline count.
    EXPECT_TRUE(Contains(bytes, Rec().l(0).l(0).l(0).l(80).l(0).l(80).dw(3).b(1).b(1).dw(19).bytes));
    Rec pairs;
    // Nothing has been transformed, so each point is expected twice in a row.
    for (const CPoint& p : line.DrawingPoints())
        pairs.l(p.x).l(p.y).l(p.x).l(p.y);
    EXPECT_TRUE(std::equal(pairs.bytes.rbegin(), pairs.bytes.rend(), bytes.rbegin()))
        << "each point with its untransformed point ends the record";

    // Starts at 1 so that the 0 expected below must have come from the load.
    size_t left = 1;
    auto pLoaded = LoadAs<CLine>(scope, bytes, &left);
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLoaded->DrawingPoints(), line.DrawingPoints());
    EXPECT_EQ(pLoaded->UntransformedPoints(), line.UntransformedPoints());
    EXPECT_EQ(pLoaded->GetAnchor(), CPoint(0, 80));
    EXPECT_EQ(pLoaded->GetChildCount(), line.GetChildCount());
    EXPECT_EQ(pLoaded->GetComplexType(), kComplexDecoratedShape);
    ASSERT_TRUE(pLoaded->GetFillSurface());
    // The parent pointer must lead to the loaded line, which is a different object from the one
    // stored.
    EXPECT_EQ(pLoaded->GetFillSurface()->GetParent(), pLoaded.get());
    // Storing the loaded line again must give the same bytes, which also covers fields that have
    // no check of their own above.
    EXPECT_EQ(Store([&](CArchive& ar) { ar << pLoaded.get(); }), bytes);
}

TEST(LineArchive, The3xFormCarriesTheOldExtrusionBlockAndLeavesTheLineAlone)
{
    AppScope scope;
    CLine line;
    const Points pts{{0, 0}, {1000, 0}, {1000, 1000}};
    // Extrusion type 1 and the two halves are given here so that the test can show they do not
    // reach the old record.
    line.CreateTransformed(pts.data(), 3, ColouredStyle(0), FALSE, nullptr, TRUE, FALSE, 0.5, 0.5,
                           1.0, 2, 1, CPoint(0, 1000), CPoint(0, 1000), pts.data());
    scope.doc.m_bOldFormat = TRUE;
    scope.doc.m_nSaveFormat = 3;
    const Bytes bytes = Store([&](CArchive& ar) {
        // The document decides the form of the record, so it has to be attached before the line is
        // stored.
        ar.m_pDocument = &scope.doc;
        ar << &line;
    });
    Rec block;
    // The 17 bytes are three floats, a DWORD and a byte, 12 + 4 + 1. The type byte and the first
    // two floats are 0 although the line was made with 1 and 0.5.
    block.dw(3).b(0).f32(0).f32(0).f32(1).dw(2).b(0).b(1).dw(10);
    EXPECT_TRUE(Contains(bytes, block.bytes)) << "n, closed, 17 bytes, keep, outline";
    const Bytes matrix = Matrix(1, 1);
    EXPECT_TRUE(std::equal(matrix.rbegin(), matrix.rend(), bytes.rbegin()))
        << "the group transformation ends the record";
    // Writing the neutral block must not have reset the type in the line itself.
    EXPECT_EQ(line.GetExtrusionType(), 1);
}

TEST(LineArchive, Version8RecordReadsItsExtrusionBlockAndGroupTransformation)
{
    AppScope scope;
    Rec r = HeadV8("CLine", 8, StyleV8(0, 0, 100, 2));
    r.l(0).l(0).l(0).l(500).l(0).l(500).dw(3).b(0);
    // The byte 3 closes the extrusion block and is the type read back below. This line is open, so
    // no fill object follows the outline number, just one byte.
    r.f32(0.5f).f32(0.25f).f32(1).dw(2).b(3).b(1).dw(10).b(0);
    for (CPoint p : Points{{0, 0}, {1000, 0}, {1000, 500}})
        r.l(p.x).l(p.y).l(p.x / 2).l(p.y / 2);
    r.append(Matrix(2, 2));
    size_t left = 1;
    auto pLine = LoadAs<CLine>(scope, r.bytes, &left);
    ASSERT_TRUE(pLine);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLine->DrawingPoints(), (Points{{0, 0}, {1000, 0}, {1000, 500}}));
    EXPECT_EQ(pLine->UntransformedPoints(), (Points{{0, 0}, {500, 0}, {500, 250}}));
    EXPECT_EQ(pLine->GetComplexType(), kComplexDecoratedShape);
    EXPECT_EQ(pLine->GetExtrusionType(), 3);
    // The matrix is kept as it is. The drawing points above are still the stored ones, so loading
    // must not apply the factor 2 to them again.
    EXPECT_EQ(pLine->GetGroupTransform()->m_m11, 2.0);
}

TEST(LineArchive, Version5FilledShapeGetsItsFillBuiltAndItsHeadsDiscarded)
{
    AppScope scope;
    Rec style;
    // Both arrow values are 3 and the fill kind is 2, so the style itself asks for a fill and two
    // heads.
    for (DWORD v : {0u, 0u, 3u, 3u, 0u, 0u, 0x11u, 0x22u, 0x33u, 2u, 0u, 0u, 0u})
        style.dw(v);
    Rec r = HeadV5("CLine", style.bytes);
    r.l(0).l(0).l(0).l(80).l(0).l(80).dw(3).b(1);
    r.f32(0).f32(0).f32(1).dw(4).b(0).b(1).dw(19);
    // A version 5 line carries its surface and both heads as whole objects. They must be read to
    // reach the points behind them, even though the loaded line keeps none of the three.
    r.append(Surface()).b(0).append(StoredHead(3)).append(StoredHead(8));
    const Points pts{{0, 0}, {100, 0}, {50, 80}, {0, 0}, {100, 0}};
    for (const CPoint& p : pts)
        r.l(p.x).l(p.y).l(p.x).l(p.y);
    r.append(Matrix(1, 1));
    size_t left = 1;
    auto pLine = LoadAs<CLine>(scope, r.bytes, &left);
    ASSERT_TRUE(pLine);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLine->DrawingPoints(), pts);
    ASSERT_TRUE(pLine->GetFillSurface());
    EXPECT_EQ(pLine->GetFillSurface()->GetTotalPoints(), 4) << "built from the points";
    // The heads are gone after loading although the record held two; the 0 bytes left show that
    // they were read and not taken for points.
    EXPECT_FALSE(pLine->GetStartArrow());
    EXPECT_FALSE(pLine->GetEndArrow());
}

TEST(LineArchive, LineWithoutUntransformedPointsReplaysFromItsDrawingPoints)
{
    AppScope scope;
    Rec r = HeadV8("CLine", 8, StyleV8(0, 0, 0, 2));
    r.l(0).l(0).l(0).l(500).l(0).l(500).dw(2).b(0);
    // The first 0 after the extrusion block is the keep flag. With it off, each point below is
    // stored once, without an untransformed partner.
    r.f32(0).f32(0).f32(1).dw(4).b(0).b(0).dw(4).b(0);
    r.l(0).l(0).l(1000).l(500).append(Matrix(1, 1));
    auto pLine = LoadAs<CLine>(scope, r.bytes);
    ASSERT_TRUE(pLine);
    EXPECT_EQ(pLine->UntransformedPoints(), pLine->DrawingPoints());
    // Replaying starts from the untransformed points. Had they stayed empty, the line would lose
    // its shape here; as copies of the drawing points they give the same two points back.
    pLine->TransformGeometry(TRUE, FALSE);
    EXPECT_EQ(pLine->DrawingPoints(), (Points{{0, 0}, {1000, 500}}));
}

TEST(LineArchive, DamagedRecordsEndInTheArchiveError)
{
    AppScope scope;
    // Builds a version 8 record whose count and number of stored points can disagree. The fill
    // bytes stand where a closed line has its surface.
    auto record = [](LONG n, BYTE closed, const Bytes& fill, int pairs) {
        Rec r = HeadV8("CLine", 8, StyleV8(0, 0, 0, 2));
        // A negative count is stored as its 32-bit pattern, -3 as 0xFFFFFFFD, and the loader must
        // not take it for a huge valid one.
        r.l(0).l(0).l(0).l(0).l(0).l(0).dw(DWORD(n)).b(closed);
        r.f32(0).f32(0).f32(1).dw(4).b(0).b(0).dw(4).append(fill).b(0);
        for (int i = 0; i < pairs; ++i)
            r.l(i).l(i);
        return r.append(Matrix(1, 1)).bytes;
    };
    // A well-formed object that is no surface, so the class is all that is wrong with the record.
    Bytes wrongClass = Store([](CArchive& ar) {
        CComplexDraw group;
        ar << &group;
    });
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"open line of one point", record(1, 0, {}, 1), CArchiveException::badIndex},
        {"negative count", record(-3, 0, {}, 0), CArchiveException::badIndex},
        {"count beyond the record", record(100000, 0, {}, 3), CArchiveException::badIndex},
        {"count beyond any outline", record(0x7FFFFFFF, 0, {}, 3), CArchiveException::badIndex},
        {"fill of another class", record(3, 1, wrongClass, 5), CArchiveException::badClass},
        {"no fill object", record(3, 1, Rec().w(0).bytes, 5), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadError(scope, c.bytes), c.cause);
    }
    // The same builder with consistent numbers loads, so the errors above come from the damage and
    // not from the helper.
    EXPECT_EQ(LoadError(scope, record(2, 0, {}, 2)), -1) << "the same record, sound";
}

TEST(LineArchive, RectanglesAndPolygonsTravelAsLinesAndPolygons)
{
    AppScope scope;
    const Points box{{0, 0}, {0, 500}, {800, 500}, {800, 0}, {0, 0}, {0, 500}};
    CRectangle rect;
    rect.Create(box.data(), 4, 1.0, ColouredStyle(0), TRUE, TRUE, FALSE);
    const Bytes rectBytes = Store([&](CArchive& ar) { ar << &rect; });
    // The first 11 bytes are the new-class tag, the schema and the name length, two bytes each,
    // and the five letters of CLine.
    EXPECT_TRUE(std::equal(rectBytes.begin(), rectBytes.begin() + 11,
                           Rec().newClass("CLine", 10).bytes.begin()));
    auto pLine = LoadAs<CLine>(scope, rectBytes);
    ASSERT_TRUE(pLine);
    // The class in the archive decides what is created, so a rectangle comes back as a plain line
    // and also gives the general type name.
    EXPECT_EQ(pLine->GetRuntimeClass(), RUNTIME_CLASS(CLine));
    CString name;
    pLine->GetTypeName(name);
    EXPECT_EQ(name, CString("Graphique"));

    CPolygon polygon;
    polygon.Create(box.data(), 4, 1.0, ColouredStyle(0), TRUE, TRUE, FALSE);
    auto pPolygon = LoadAs<CLine>(scope, Store([&](CArchive& ar) { ar << &polygon; }));
    ASSERT_TRUE(pPolygon);
    // A polygon is stored under its own class, and loading it through a CLine pointer does not
    // change that.
    EXPECT_EQ(pPolygon->GetRuntimeClass(), RUNTIME_CLASS(CPolygon));
    EXPECT_EQ(pPolygon->DrawingPoints(), polygon.DrawingPoints());
    std::unique_ptr<CDraw> pCopy(pPolygon->Clone());
    EXPECT_EQ(pCopy->GetRuntimeClass(), RUNTIME_CLASS(CLine)) << "a copy is a plain line";
}

TEST(LineArchive, StarsAreNamedByBranchesAndKeepTheirPercentage)
{
    AppScope scope;
    struct Case {
        // n counts outer and inner points, two for each branch: 18 gives 9, and the odd 11 is
        // rounded down to 5.
        int n;
        const char* name;
    } cases[] = {{18, "\xC9toile \xE0 9 branches"}, {11, "\xC9toile \xE0 5 branches"}};
    for (const Case& c : cases) {
        Points pts;
        for (int i = 0; i < c.n + 2; ++i)
            pts.emplace_back((i % c.n) * 100, (i % 2) * 300);
        CStar star(3);
        star.Create(pts.data(), c.n, 1.0, ColouredStyle(0), TRUE, TRUE, FALSE);
        CString name;
        star.GetTypeName(name);
        EXPECT_EQ(name, CString(c.name));

        auto pLoaded = LoadAs<CStar>(scope, Store([&](CArchive& ar) { ar << &star; }));
        ASSERT_TRUE(pLoaded);
        // 40 differs from the 50 an old record gets, so a percentage lost in storing or cloning
        // would be noticed.
        EXPECT_EQ(pLoaded->GetPercentage(), 40);
        std::unique_ptr<CDraw> pCopy(pLoaded->Clone());
        // Unlike a polygon, a star keeps its class when cloned. This has to hold before the cast
        // below is valid.
        ASSERT_EQ(pCopy->GetRuntimeClass(), RUNTIME_CLASS(CStar));
        EXPECT_EQ(static_cast<CStar*>(pCopy.get())->GetPercentage(), 40);
    }

    Rec style;
    // All values are 0 except the tenth, the fill kind.
    for (int i = 0; i < 13; ++i)
        style.dw(i == 9 ? 2 : 0);
    Rec r = HeadV5("CStar", style.bytes);
    r.l(0).l(0).l(0).l(0).l(0).l(0).dw(2).b(0).f32(0).f32(0).f32(1).dw(4).b(0).b(0).dw(4).b(0);
    r.l(0).l(0).l(9).l(9).append(Matrix(1, 1));
    size_t left = 1;
    auto pOld = LoadAs<CStar>(scope, r.bytes, &left);
    ASSERT_TRUE(pOld);
    EXPECT_EQ(left, 0u) << "no percentage before version 6";
    // A version 5 star has no percentage in its record, so the loader has to supply 50 without
    // reading for it.
    EXPECT_EQ(pOld->GetPercentage(), 50);
}
