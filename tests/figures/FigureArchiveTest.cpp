// The figure's record: hand-written bytes of each format version read back,
// what the current and the 3.x writers produce, and damaged records refused
// before anything is allocated from their counts.
#include "figures/CFigure.h"

#include "document/CTavixDoc.h"
#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "platform/gdi/CDC.h"
#include "tests/common/TestUtil.h"
#include "tests/figures/FigureFixtures.h"
#include "tests/figures/FigureRecords.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace figure_test;
using pavo_test::Load;
using pavo_test::Store;

namespace {

// The object read from the bytes, and how many bytes were left.
struct Read {
    std::unique_ptr<CFigure> figure;
    size_t left = 0;
};

Read ReadFigure(const Bytes& bytes)
{
    Read r;
    r.left = Load(bytes, [&](CArchive& ar) {
        CObject* p = nullptr;
        ar >> p;
        r.figure.reset(dynamic_cast<CFigure*>(p));
    });
    return r;
}

Bytes StoreFigure(CFigure& figure, CTavixDoc* pDoc = nullptr)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        ar << static_cast<CObject*>(&figure);
    });
}

bool EndsWith(const Bytes& bytes, const Bytes& tail)
{
    return bytes.size() >= tail.size() &&
           std::equal(tail.begin(), tail.end(), bytes.end() - std::ptrdiff_t(tail.size()));
}

// An open hairline part of two points, as a figure stores it.
Bytes OpenLineObject(POINT a, POINT b)
{
    CLine line;
    const POINT pts[] = {a, b};
    line.CreateTransformed(pts, 2, CSettings(), FALSE, nullptr, FALSE, FALSE, 0, 0, 0, 0, -1, {},
                           {}, nullptr);
    return Store([&](CArchive& ar) { ar << static_cast<CObject*>(&line); });
}

std::unique_ptr<CFigure> Polyline(std::vector<CPoint> points, BOOL bClosed)
{
    auto f = std::make_unique<CFigure>();
    f->BuildFromPolyline(points.data(), int(points.size()), CSettings(), 0, 0, 1, 0, -1, {0, 0},
                         bClosed, 1.0, 0, 0, 0);
    return f;
}

FigureRecord OpenPart(int version)
{
    FigureRecord f;
    f.version = version;
    f.parts = {{{0, 0, 1}, {5000, 0, 1}}};
    f.outline = {{0, 0}, {5000, 0}};
    f.outlineCounts = {2};
    f.partObjects = OpenLineObject({0, 0}, {5000, 0});
    return f;
}

} // namespace

TEST(FigureArchive, AFigureWithoutPartsIsTheZeroTableAndANullFill)
{
    CFigure empty;
    FigureRecord f;
    f.zoom = 0.0f; // until a builder or a drawing sets it
    EXPECT_TRUE(EndsWith(StoreFigure(empty), FigurePart(f)));
    EXPECT_EQ(FigurePart(f).size(), 24u + 20u + 4u + 1400u + 2u + 2u);

    const Read r = ReadFigure(FigureObject(f));
    ASSERT_TRUE(r.figure);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(r.figure->GetPartCount(), 0);
    EXPECT_EQ(r.figure->GetFillSurface(), nullptr);
}

TEST(FigureArchive, OpenPartsStoreNoFillAndAClosedPartsFillIsBuiltAfresh)
{
    // One open part, hand-written: no fill object, the part as stored.
    const Read open = ReadFigure(FigureObject(OpenPart(10)));
    ASSERT_TRUE(open.figure);
    EXPECT_EQ(open.left, 0u);
    EXPECT_EQ(open.figure->GetFillSurface(), nullptr);
    ASSERT_NE(open.figure->GetPart(0), nullptr);
    EXPECT_EQ(open.figure->GetFlatnessZoom(), 1.0);

    // A closed square written and read: its outline moved in the file shows
    // that the fill comes from the outline read, not from the stored fill.
    auto square = Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, TRUE);
    int parts = 0, count = 0;
    int *partCounts = nullptr, *kinds = nullptr, *closedFlags = nullptr, *selected = nullptr;
    POINT* points = nullptr;
    square->GetEditArrays(&parts, &partCounts, &points, &kinds, &count, &closedFlags, &selected);
    ASSERT_EQ(count, 5);
    selected[1] = 1;
    const Bytes bytes = StoreFigure(*square);
    Rec stored, moved;
    for (const CPoint& p : square->OutlinePoints()) {
        if (&p - square->OutlinePoints().data() >= square->GetOutlinePointCount())
            break;
        stored.l(p.x).l(p.y);
        moved.l(p.x + 7).l(p.y);
    }
    const Read closed = ReadFigure(pavo_test::Patched(bytes, stored.bytes, moved.bytes));
    ASSERT_TRUE(closed.figure);
    EXPECT_EQ(closed.left, 0u);
    CSurface* pFill = closed.figure->GetFillSurface();
    ASSERT_NE(pFill, nullptr);
    EXPECT_EQ(pFill->GetParent(), closed.figure.get());
    ASSERT_FALSE(pFill->GivenPoints().empty());
    EXPECT_EQ(pFill->GivenPoints()[0], CPoint(7, 0));
    EXPECT_EQ(closed.figure->CurrentPoints(), square->CurrentPoints());
    EXPECT_EQ(closed.figure->PointSelected(), std::vector<int>(5, 0)) << "never stored";
}

TEST(FigureArchive, OlderVersionsReadTheirExtraBlocks)
{
    // Version 8: the extrusion block after the zoom, the group
    // transformation again at the end.
    FigureRecord v8 = OpenPart(8);
    v8.extrusionFlag = 1;
    v8.extrusionType = 2;
    v8.extrusionDx = 5000.0f;
    const Read r8 = ReadFigure(FigureObject(v8));
    ASSERT_TRUE(r8.figure);
    EXPECT_EQ(r8.left, 0u);
    EXPECT_EQ(r8.figure->Extrusion().type, 2);
    EXPECT_EQ(r8.figure->Extrusion().dx, 5000.0);

    // Version 9 has neither: the same bytes without them are read whole.
    const Read r9 = ReadFigure(FigureObject(OpenPart(9)));
    ASSERT_TRUE(r9.figure);
    EXPECT_EQ(r9.left, 0u);
    EXPECT_EQ(r9.figure->Extrusion().type, -1);

    // Version 5: the style record again after the parts.
    FigureRecord v5 = OpenPart(5);
    v5.styleFillColor = RGB(10, 20, 30);
    const Read r5 = ReadFigure(FigureObject(v5));
    ASSERT_TRUE(r5.figure);
    EXPECT_EQ(r5.left, 0u);
    EXPECT_EQ(r5.figure->Style().m_fillColor, COLORREF(RGB(10, 20, 30)));
}

TEST(FigureArchive, TheThreeXSaveWritesNoExtrusionAndKeepsTheFigures)
{
    auto figure = Polyline({{0, 0}, {5000, 0}}, FALSE);
    const CExtrusionParams shadow(3000.0, -2000.0, 1.0, 4, 2);
    figure->BuildExtrusion(&shadow);
    CTavixDoc doc;
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    const Bytes bytes = StoreFigure(*figure, &doc);
    const Bytes noExtrusion = Rec().f32(1.0f).f32(0.0f).f32(0.0f).dw(4).f32(1.0f).b(0).b(0).bytes;
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), noExtrusion.begin(), noExtrusion.end()),
              bytes.end())
        << "zoom 1.0, then the block without extrusion";
    EXPECT_TRUE(EndsWith(bytes, Rec().w(0).append(TransformRecord()).bytes));
    EXPECT_EQ(figure->Extrusion().type, 2) << "the figure in memory keeps its shadow";
}

TEST(FigureArchive, ExtrusionValuesForTheShadowDialogs)
{
    struct Case {
        int type;
        double depth;
    } cases[] = {{2, 5000.0}, {1, 5000.0 * 0.028 / 1000.0}, {0, 5000.0 * 0.028 / 1000.0}};
    for (const Case& c : cases) {
        auto figure = Polyline({{0, 0}, {5000, 0}}, FALSE);
        const CExtrusionParams p(5000.0, -1000.0, 0.5, 4, c.type);
        figure->BuildExtrusion(&p);
        double depth = 0, height = 0;
        int percent = 0, fixed = 0, type = 0;
        COLORREF shadow = 0;
        figure->GetExtrusionValues(&depth, &height, &percent, &fixed, &shadow, &type);
        EXPECT_DOUBLE_EQ(depth, c.depth) << c.type;
        EXPECT_DOUBLE_EQ(height, 0.028) << c.type;
        EXPECT_EQ(percent, 50);
        EXPECT_EQ(type, c.type);
    }
}

TEST(FigureArchive, DamagedCountsAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        FigureRecord record;
    };
    auto with = [](auto change) {
        FigureRecord f = OpenPart(10);
        change(f);
        return f;
    };
    const Case cases[] = {
        {"100 parts", with([](FigureRecord& f) { f.partCount = 100; })},
        {"-1 parts", with([](FigureRecord& f) { f.partCount = DWORD(-1); })},
        {"point count off its column", with([](FigureRecord& f) { f.pointCount = 3; })},
        {"outline count off its column", with([](FigureRecord& f) { f.outlineCount = 1; })},
        {"points past the end", with([](FigureRecord& f) {
             f.firstPartPoints = f.pointCount = 200000000;
         })},
    };
    for (const Case& c : cases)
        EXPECT_THROW(ReadFigure(FigureObject(c.record)), CArchiveException) << c.name;
}

TEST(FigureArchive, AZoomThatIsNoNumberReadsAsNone)
{
    for (float zoom : {std::numeric_limits<float>::quiet_NaN(), -2.0f,
                       std::numeric_limits<float>::infinity()}) {
        FigureRecord f = OpenPart(10);
        f.zoom = zoom;
        const Read r = ReadFigure(FigureObject(f));
        ASSERT_TRUE(r.figure);
        EXPECT_EQ(r.figure->GetFlatnessZoom(), 0.0);
        r.figure->RebuildParts(); // flattens and ends
        EXPECT_EQ(r.figure->GetOutlinePointCount(), 2);
    }
}

// Kind 0 that opens no whole cubic in its part is taken as on the curve:
// nothing reads past the part (AddressSanitizer).
TEST(FigureArchive, AControlPointWithoutItsCurveStaysInsideItsPart)
{
    FigureRecord f = OpenPart(10);
    f.parts = {{{0, 0, 0}, {5000, 0, 0}}};
    const Read r = ReadFigure(FigureObject(f));
    ASSERT_TRUE(r.figure);
    r.figure->RebuildParts();
    EXPECT_EQ(r.figure->GetOutlinePointCount(), 2);

    // Glyph outlines bring kind 3, on the curve like 1 and 2.
    f.parts = {{{0, 0, 3}, {5000, 0, 0}, {5000, 5000, 0}, {0, 5000, 3}}};
    f.outline = {{0, 0}, {0, 5000}};
    const Read glyph = ReadFigure(FigureObject(f));
    ASSERT_TRUE(glyph.figure);
    EXPECT_EQ(glyph.figure->PointKinds(), (std::vector<int>{3, 0, 0, 3}));
    glyph.figure->RebuildParts();
    EXPECT_GT(glyph.figure->GetOutlinePointCount(), 2) << "a curve between kind-3 points";
}

// The fuzz target's seeds, and the inputs it found: each one ends in a whole
// read or the bad-format error, and what was read flattens again, as the
// fuzz target does.
TEST(FigureArchive, FuzzInputsEndInAReadOrARefusal)
{
    const QDir dir(QDir::cleanPath(pavo_test::DataFile("../fuzz/figure")));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_GE(names.size(), 10);
    // Damaged counts, and points beyond the largest work area.
    const QStringList refusedNames{"parts-100", "parts-minus-1", "sums-disagree",
                                   "points-past-end", "finding-far-points"};
    for (const QString& name : names) {
        QFile in(dir.filePath(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray all = in.readAll();
        bool refused = false;
        try {
            const Read r = ReadFigure(Bytes(all.begin(), all.end()));
            ASSERT_TRUE(r.figure) << name.toStdString();
            r.figure->FlattenOutline();
        } catch (CArchiveException&) {
            refused = true;
        }
        EXPECT_EQ(refused, refusedNames.contains(name)) << name.toStdString();
    }
}

// Every reshaping step levels the base geometry with the one shown, so a
// figure saved halfway through a reshaping reads back as it was shown.
TEST(FigureArchive, AFigureSavedWhileReshapedReadsBackAsShown)
{
    auto f = Outline({{{{0, 0}, {20000, 20000}, {40000, 0}}, {1, 1, 1}}});
    f->Transform(COperation(kTransformTranslate, 5000, 0, 0, 0), FALSE, TRUE, TRUE);
    f->SetFigureMode(1);
    f->SelectPoint(1, 0, 0, nullptr, 1.0, 0, 0, nullptr);
    f->ReshapeCommand(7, nullptr); // cut: two parts
    POINT delta{0, 3000};
    f->SelectPoint(0, 0, 0, nullptr, 1.0, 0, 0, nullptr);
    f->MoveSelectedPoints(delta, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    const Read r = ReadFigure(StoreFigure(*f));
    ASSERT_NE(r.figure, nullptr);
    EXPECT_EQ(r.figure->CurrentPoints(), f->CurrentPoints());
    EXPECT_EQ(r.figure->CurrentPoints()[0], CPoint(5000, 3000));
    ASSERT_EQ(r.figure->GetPartCount(), 2);
    EXPECT_EQ(r.figure->PartPointCount(0), 2);
    EXPECT_EQ(r.figure->PartPointCount(1), 2);
}

// The side faces' flags are not stored: read faces get them again from
// themselves, so the relief and the outlined faces paint as built, also
// when a drawing at another zoom flattened the outline anew before the save
// (the faces stay as built).
TEST(FigureArchive, ReadSideFacesPaintAsBuilt)
{
    const Part outer{{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}}, {1, 1, 1, 1, 1}};
    // A hole turning the other way, and a round part beside.
    const Part hole{{{30000, 30000}, {30000, 70000}, {70000, 70000}, {70000, 30000}, {30000, 30000}},
                    {1, 1, 1, 1, 1}};
    const Part round{{{120000, 50000}, {120000, 80000}, {160000, 80000}, {160000, 50000}, {160000, 20000},
                      {120000, 20000}, {120000, 50000}},
                     {1, 0, 0, 1, 0, 0, 1}};
    const auto faces = [](CFigure& f) {
        QImage image(200, 160, QImage::Format_RGB32);
        image.fill(0xFFFFFF);
        CDC dc;
        dc.AttachImage(&image);
        f.Draw(30000, 50000, &dc, 0.5, 0, 0, CRect(-1000000, -1000000, 1000000, 1000000), 0, 0, 0);
        dc.GetImage();
        return image;
    };
    const auto flags = [](const CFigure& f) {
        auto* p = dynamic_cast<CSurface*>(static_cast<CDraw*>(f.ExtrusionFaces().GetHead()));
        using Flags = std::pair<std::vector<int>, std::vector<int>>;
        return p ? Flags(p->Orientations(), p->Seams()) : Flags();
    };
    CSettings style;
    style.m_fillKind = kFillSolid;
    style.m_fillColor = RGB(0, 200, 0);
    style.m_lineColor = RGB(200, 0, 0);
    style.m_shadowColor = RGB(40, 60, 200);
    for (int type : {3, 4}) {
        SCOPED_TRACE("type " + std::to_string(type));
        auto f = Outline({outer, hole, round}, 1.0, style);
        const CExtrusionParams params(30000, -40000, 1.0, 4, type);
        f->BuildExtrusion(&params);
        ASSERT_EQ(f->ExtrusionFaces().GetCount(), 1);
        const auto built = flags(*f);
        ASSERT_FALSE(built.first.empty());
        EXPECT_NE(std::count(built.first.begin(), built.first.end(), 1), 0);
        EXPECT_NE(std::count(built.first.begin(), built.first.end(), 0), 0) << "the hole turns the other way";
        const QImage shown = faces(*f); // flattens the outline at 0.5
        ASSERT_NE(shown.pixel(40, 15) & 0xFFFFFF, 0xFFFFFFu) << "the faces are drawn";
        const Read r = ReadFigure(StoreFigure(*f));
        ASSERT_TRUE(r.figure);
        EXPECT_EQ(flags(*r.figure), built);
        EXPECT_TRUE(faces(*r.figure) == shown);
    }
}
