/*
 * Tests the archive format of drawing objects in both directions. Some objects are stored and
 * loaded back for comparison; other records are put together byte by byte with Rec, to pin down
 * the current layout, to imitate older versions or to damage single values. Store and Load run an
 * archive over a byte buffer, and Load reports how many bytes were left unread. AppScope supplies
 * the document whose state steers the format: the 3.x switches for writing and a version cache for
 * reading. That cache must be emptied before a class is loaded again with another version.
 */
#include "drawing/CComplexDraw.h"
#include "drawing/CClone.h"
#include "drawing/CSurface.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <tuple>

using namespace pavo_test;
using drawing_test::AppScope;
using drawing_test::Children;
using drawing_test::Offsets;

namespace {

// Base and composite objects with their protected fields in reach; they
// archive under their base class's name.
class Plain : public CSimpleDraw {
public:
    CSettings& Style() { return m_settings; }
    CExtrusionParams& Ext() { return m_extrusion; }
    // CurrentPartByteLayoutAndTheShorter3xPart spells these values out again as bytes, in archive
    // order; change both together.
    void SetBase(CRect rc)
    {
        m_rect = rc;
        m_nHandleMask = 9;
        m_nTransformed = 1;
        m_strName = "nom";
        m_nWrapMode = 3;
        m_nWrapDistance = 250;
        m_nWrapStyle = 1;
        m_nLockLevel = 2;
        m_nColorMark = 7;
        m_extrusion = CExtrusionParams(0.25, -0.5, 0.75, 2, 1);
    }
};

class Composite : public CComplexDraw {
public:
    CExtrusionParams& Ext() { return m_extrusion; }
};

// Saves in the 3.x format from now on.
void Save3x(AppScope& scope)
{
    // These switches belong to the document, so they take effect where the archive's m_pDocument
    // points to it.
    scope.doc.m_bOldFormat = TRUE;
    scope.doc.m_nSaveFormat = 3;
}

template <class T> T* LoadOne(const Bytes& bytes, size_t* pLeft = nullptr)
{
    T* p = nullptr;
    // The object is read through a typed pointer, so a record of an unrelated class raises the
    // archive exception. In that case *pLeft stays untouched. Otherwise the caller owns the
    // object.
    const size_t left = Load(bytes, [&](CArchive& ar) { ar >> p; });
    if (pLeft)
        *pLeft = left;
    return p;
}

Bytes StyleBytes(const CSettings& s, CDocument* pDoc)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        // Serialize is not const because it also reads; on this storing archive the style is only
        // written.
        const_cast<CSettings&>(s).Serialize(ar, 0);
    });
}

// A style record of version 6 to 8: 13 values, then parameter, raster
// operation and gradient point.
Bytes OldStyle(DWORD lineColor)
{
    Rec r;
    // The seventh value is the fill colour (0x10) and the ninth the line colour, which are the
    // ones the tests look for after loading.
    for (DWORD v : {0u, 0u, 0u, 0u, 0u, 100u, 0x10u, 0x20u, lineColor, 2u, 3u, 0u, 0u})
        r.dw(v);
    return r.dw(90).dw(13).l(5).l(6).bytes;
}

CSurface* NewSurface(std::vector<POINT> pts, std::vector<int> counts, int layout = 1)
{
    auto* p = new CSurface;
    // The number of points is not passed on, so the counts must add up to pts.size(): {3} goes
    // with three points.
    p->BuildPolygons(pts.data(), counts.data(), int(counts.size()), nullptr, layout, -1);
    return p;
}

} // namespace

TEST(ObjectArchive, GroupOfSurfacesWithANestedGroupComesBackEqual)
{
    AppScope scope;
    Composite outer;
    outer.SetComplexType(kComplexDecoratedShape);
    auto* pTriangle = NewSurface({{0, 0}, {1000, 0}, {0, 1000}}, {3});
    pTriangle->SetInternalName("triangle");
    pTriangle->SetLockLevel(1);
    auto* pInner = new CComplexDraw;
    pInner->AddChildTail(10, 20, NewSurface({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, {4}, 0));
    outer.AddChildTail(100, 200, pTriangle);
    outer.AddChildTail(300, 400, pInner);
    outer.SetChildOffset(pTriangle, 101, 202); // moves the current offset only
    CTransformator t;
    t.m_m11 = 2.0;
    t.m_m12 = 0.5;
    outer.SetGroupTransform(t);
    // The clone is attached just while the bytes are written, then detached and deleted here, so
    // the original surface ends up without it.
    auto* pClone = new CClone;
    pTriangle->AddClone(pClone);

    const Bytes bytes = Store([&](CArchive& ar) { ar << &outer; });
    pTriangle->RemoveClone(pClone);
    delete pClone;

    // Starts at 1 so that the 0 expected below can only come from a load that used up all bytes.
    size_t left = 1;
    std::unique_ptr<CComplexDraw> pLoaded(LoadOne<CComplexDraw>(bytes, &left));
    ASSERT_TRUE(pLoaded);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(pLoaded->GetFormatVersion(), 10);
    EXPECT_EQ(pLoaded->GetComplexType(), kComplexDecoratedShape);
    EXPECT_EQ(Offsets(*pLoaded, false), Offsets(outer, false));
    EXPECT_EQ(Offsets(*pLoaded, true), Offsets(outer, true));
    // The given offsets keep (100, 200) although the current one was moved to (101, 202); both
    // lists are archived separately.
    EXPECT_EQ(Offsets(*pLoaded, true), (std::vector<CPoint>{{100, 200}, {300, 400}}));
    EXPECT_FALSE(pLoaded->GetGroupTransform()->operator!=(t));

    POSITION pos = pLoaded->GetFirstChildPosition(nullptr);
    auto* pSurface = dynamic_cast<CSurface*>(pLoaded->GetNextChild(&pos));
    auto* pGroup = dynamic_cast<CComplexDraw*>(pLoaded->GetNextChild(&pos));
    ASSERT_TRUE(pSurface && pGroup);
    // A null position after two reads shows that there is no third child.
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(pSurface->GetParent(), pLoaded.get());
    EXPECT_EQ(pSurface->GetInternalName(), CString("triangle"));
    EXPECT_EQ(pSurface->GetLockLevel(), 1);
    EXPECT_EQ(pSurface->Rect(), pTriangle->Rect());
    EXPECT_EQ(pSurface->Points(), pTriangle->Points());
    EXPECT_EQ(pSurface->GivenPoints(), pTriangle->GivenPoints());
    EXPECT_EQ(pSurface->Counts(), pTriangle->Counts());
    EXPECT_EQ(pSurface->GetLayoutMode(), 1);
    EXPECT_TRUE(pSurface->Orientations().empty()) << "flags are not archived";
    // The loaded surface has no orientation flags, and copying it must cope with that: the copy
    // ends up without seams.
    std::unique_ptr<CDraw> pCopy(pSurface->Clone());
    EXPECT_TRUE(static_cast<CSurface*>(pCopy.get())->Seams().empty());
    EXPECT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_EQ(Offsets(*pGroup, false), (std::vector<CPoint>{{10, 20}}));

    ASSERT_EQ(pSurface->GetCloneCount(), 1);
    POSITION clonePos;
    pSurface->GetFirstClonePosition(clonePos);
    CClone* pLoadedClone = pSurface->GetNextClone(clonePos);
    ASSERT_TRUE(pLoadedClone);
    EXPECT_EQ(pLoadedClone->GetSource(), pSurface) << "clones are linked back";
    // Deleted by hand while its source is still alive; pLoaded frees the surface at the end of the
    // scope.
    delete pLoadedClone;
}

TEST(ObjectArchive, CurrentPartByteLayoutAndTheShorter3xPart)
{
    AppScope scope;
    Plain p;
    p.SetBase(CRect(-1, 2, 300, 400));
    const Bytes style = StyleBytes(p.Style(), &scope.doc);
    Rec expected;
    // Class header, rectangle, then the handle mask 9, a zero and the transformed mark 1.
    expected.newClass("CSimpleDraw", 10).l(-1).l(2).l(300).l(400).dw(9).dw(0).dw(1);
    // The name is a length byte with its characters. Wrap mode, distance and style follow, then
    // lock level and colour mark as single bytes, and the style.
    expected.b(3).b('n').b('o').b('m').dw(3).dw(250).dw(1).b(2).b(7).append(style);
    // The extrusion takes three doubles and two longs; the two zero words at the end are empty
    // lists.
    expected.raw(0.25).raw(-0.5).raw(0.75).l(2).l(1).w(0).w(0);
    const Bytes current = Store([&](CArchive& ar) { ar << &p; });
    EXPECT_EQ(current, expected.bytes);

    Save3x(scope);
    const Bytes style3x = StyleBytes(p.Style(), &scope.doc);
    const Bytes old = Store([&](CArchive& ar) {
        ar.m_pDocument = &scope.doc;
        ar << &p;
    });
    EXPECT_LT(style3x.size(), style.size());
    // 33 bytes match the extrusion (3 * 8 + 2 * 4 = 32) plus one byte, the size of the colour
    // mark. The style is shorter in 3.x as well, so its own difference is added separately.
    EXPECT_EQ(current.size() - old.size(), 33 + style.size() - style3x.size());
}

TEST(ObjectArchive, OlderVersionsLoadToTheirValues)
{
    AppScope scope;
    // Lays out a record as version v had it. The transformed mark comes with version 1, the name
    // with 4, wrap, lock level and full style with 6, and the colour mark with 8. Before version
    // 6, four values for the fill stand in place of the style.
    auto base = [](WORD v) {
        Rec r;
        r.newClass("CSimpleDraw", v).l(0).l(0).l(101).l(51);
        if (v < 6)
            r.dw(0x112233).dw(0x445566).dw(5).dw(2); // old gradient kind 5, style 2
        r.dw(1).dw(0);
        if (v >= 1)
            r.dw(1);
        if (v >= 4)
            r.b(1).b('x');
        if (v >= 6) {
            r.dw(2).dw(300).dw(1).b(1);
            if (v >= 8)
                r.b(9);
            r.append(OldStyle(0xABCDEF));
        }
        return r.w(0).w(0).bytes;
    };
    {
        // The same class comes again below with other versions; a version remembered from an
        // earlier load would make the reader expect the wrong fields.
        scope.doc.m_versionCache.clear();
        std::unique_ptr<CSimpleDraw> p(LoadOne<CSimpleDraw>(base(0)));
        ASSERT_TRUE(p);
        CSettings s;
        p->GetSettings(&s);
        EXPECT_EQ(p->GetFormatVersion(), 0);
        EXPECT_EQ(p->IsMarkedTransformed(), 0);
        EXPECT_TRUE(p->GetInternalName().IsEmpty());
        EXPECT_EQ(p->GetWrapMode(), 0);
        EXPECT_EQ(p->GetLockLevel(), 0);
        EXPECT_EQ(s.m_fillParam, 80);
        // Version 0 has no gradient point, so it is set to the middle of the 101 by 51 rectangle:
        // 101 / 2 = 50 and 51 / 2 = 25 in whole numbers.
        EXPECT_EQ(s.m_gradientPoint, CPoint(50, 25));
        EXPECT_EQ(s.m_fillKind, kFillGradient);
        EXPECT_EQ(s.m_fillStyle, 1005);
        EXPECT_EQ(s.m_fillColor, 0x112233u);
        EXPECT_EQ(p->GetHandleMask(), 1);
        EXPECT_EQ(scope.doc.m_nObjectVersion, 0);
    }
    {
        scope.doc.m_versionCache.clear();
        std::unique_ptr<CSimpleDraw> p(LoadOne<CSimpleDraw>(base(5)));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetInternalName(), CString("x"));
        // Version 5 has a name but no wrap or lock data yet, so these keep 0.
        EXPECT_EQ(p->GetWrapMode(), 0);
        EXPECT_EQ(p->GetLockLevel(), 0);
        EXPECT_EQ(p->IsMarkedTransformed(), 1);
    }
    for (WORD v : {7, 8}) {
        scope.doc.m_versionCache.clear();
        size_t left = 1;
        std::unique_ptr<CSimpleDraw> p(LoadOne<CSimpleDraw>(base(v), &left));
        ASSERT_TRUE(p);
        EXPECT_EQ(left, 0u);
        TextWrap wrap;
        p->GetWrap(&wrap);
        EXPECT_EQ(wrap.mode, 2);
        EXPECT_EQ(wrap.distance, 300);
        EXPECT_EQ(wrap.style, 1);
        EXPECT_EQ(p->GetLockLevel(), 1);
        // Version 7 has no byte for the mark. Reading one anyway would shift everything after it,
        // which the check for unread bytes would also show.
        EXPECT_EQ(p->GetColorMark(), v == 8 ? 9 : 0);
        // No extrusion is stored in this part before version 9, and -1 means that there is none.
        EXPECT_EQ(p->GetExtrusionType(), -1);
        CSettings s;
        p->GetSettings(&s);
        EXPECT_EQ(s.m_lineColor, 0xABCDEFu);
        EXPECT_EQ(s.m_gradientPoint, CPoint(5, 6));
    }
}

TEST(ObjectArchive, TwoObjectsOfOneClassReadTheSameVersion)
{
    AppScope scope;
    Rec r;
    r.newClass("CSimpleDraw", 5).l(0).l(0).l(1).l(1).dw(0).dw(0).dw(0).dw(0).dw(15).dw(0).dw(0);
    r.b(0).w(0).w(0);
    // 0x8001 refers back to the class at index 1 and carries no version of its own. The reader has
    // to remember the 5 from the first object, or it would read the second with the wrong layout.
    r.w(0x8001).l(0).l(0).l(1).l(1).dw(0).dw(0).dw(0).dw(0).dw(15).dw(0).dw(0).b(0).w(0).w(0);
    CSimpleDraw* p1 = nullptr;
    CSimpleDraw* p2 = nullptr;
    const size_t left = Load(r.bytes, [&](CArchive& ar) { ar >> p1 >> p2; });
    // Takes ownership before the first ASSERT, which leaves the test at once on failure.
    std::unique_ptr<CSimpleDraw> own1(p1), own2(p2);
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(p1->GetFormatVersion(), 5);
    EXPECT_EQ(p2->GetFormatVersion(), 5);
}

TEST(ObjectArchive, OldExtrusionBlockWrittenIn3xAndReadBeforeVersion9)
{
    AppScope scope;
    // Written: no extrusion in the block, and the object keeps its own.
    Composite g;
    g.Ext() = CExtrusionParams(0.5, 0.25, 0.75, 6, 3);
    Plain p; // the same CDraw part under the other class name
    p.Ext() = g.Ext();
    Save3x(scope);
    auto store3x = [&](CDraw* pObject) {
        return Store([&](CArchive& ar) {
            ar.m_pDocument = &scope.doc;
            ar << pObject;
        });
    };
    const Bytes group = store3x(&g);
    const Bytes plain = store3x(&p);
    // Finds where the block starts in the group's bytes. A header is tag, version and name length
    // (2 bytes each) plus the name: 12 letters for CComplexDraw, 11 for CSimpleDraw. The size of
    // the plain object without its header is the length of the shared part, which is added to the
    // group's header.
    const size_t at = 2 + 2 + 2 + 12 + (plain.size() - (2 + 2 + 2 + 11));
    ASSERT_GE(group.size(), at + 18);
    const Bytes block(group.begin() + at, group.begin() + at + 18);
    // Four values of 4 bytes and two single bytes make the 18 compared. The fixed point 6 is
    // written as it is, but shifts, scale and type are neutral instead of 0.5, 0.25, 0.75 and 3.
    EXPECT_EQ(block, Rec().f32(0.0f).f32(0.0f).dw(6).f32(1.0f).b(0).b(0).bytes);
    EXPECT_EQ(g.GetExtrusionType(), 3) << "saving leaves the open composite its extrusion";

    // Read from a version-8 file.
    scope.doc.m_bOldFormat = FALSE;
    for (BYTE present : {1, 0}) {
        scope.doc.m_versionCache.clear();
        Rec r;
        r.newClass("CComplexDraw", 8).l(0).l(0).l(10).l(10).dw(15).dw(0).dw(0).b(0);
        r.dw(0).dw(0).dw(0).b(0).b(0).append(OldStyle(0)).w(0).w(0);
        // Shifts, fixed point, scale, then a presence byte and the type. With presence 0 the type
        // 2 is dropped and becomes -1, while the other values are still taken over.
        r.f32(0.5f).f32(0.0f).dw(4).f32(1.0f).b(present).b(2);
        // The group's type, then three empty lists: the children and their two sets of offsets.
        r.dw(kComplexGroup).w(0).w(0).w(0);
        // The group transform as two rows of two floats and two longs, here the identity.
        r.f32(1).f32(0).l(0).l(0).f32(0).f32(1).l(0).l(0);
        size_t left = 1;
        std::unique_ptr<CComplexDraw> pLoaded(LoadOne<CComplexDraw>(r.bytes, &left));
        ASSERT_TRUE(pLoaded);
        EXPECT_EQ(left, 0u);
        CExtrusionParams params;
        pLoaded->GetExtrusionParams(&params);
        EXPECT_EQ(pLoaded->GetExtrusionType(), present ? 2 : -1);
        EXPECT_EQ(params.dx, 0.5);
        EXPECT_EQ(params.dy, 0.0);
        EXPECT_EQ(params.scale, 1.0);
        EXPECT_EQ(params.fixedPoint, 4);
    }
}

TEST(ObjectArchive, Version5CompositeTakesItsStyleAfterTheLists)
{
    AppScope scope;
    Rec r;
    r.newClass("CComplexDraw", 5).l(0).l(0).l(10).l(10).dw(1).dw(2).dw(2).dw(0).dw(15).dw(0).dw(0);
    r.b(0).w(0).w(0);
    r.f32(0).f32(0).dw(4).f32(1).b(0).b(0);
    // Unlike version 8, no group type comes before the lists, so the loaded object is expected to
    // be a plain kComplexGroup.
    r.w(0).w(0).w(0);
    // The 13 style values alone, without the four that OldStyle adds. They replace the fill values
    // of the base part: the colour ends up as 0x10, not 1.
    for (DWORD v : {0u, 0u, 0u, 0u, 0u, 100u, 0x10u, 0x20u, 0xABCDEFu, 2u, 3u, 0u, 0u})
        r.dw(v);
    r.f32(1).f32(0).l(0).l(0).f32(0).f32(1).l(0).l(0);
    size_t left = 1;
    std::unique_ptr<CComplexDraw> p(LoadOne<CComplexDraw>(r.bytes, &left));
    ASSERT_TRUE(p);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(p->GetComplexType(), kComplexGroup);
    CSettings s;
    // The qualified call reads the composite's own settings, whatever an override might answer.
    p->CDraw::GetSettings(&s);
    EXPECT_EQ(s.m_lineColor, 0xABCDEFu);
    EXPECT_EQ(s.m_fillColor, 0x10u);
}

TEST(ObjectArchive, DamagedArchivesRaiseTheArchiveException)
{
    AppScope scope;
    Composite outer;
    auto* pInner = new CComplexDraw;
    pInner->AddChildTail(1, 2, NewSurface({{0, 0}, {50, 0}, {50, 50}}, {3}));
    outer.AddChildTail(3, 4, NewSurface({{0, 0}, {10, 0}, {0, 10}}, {3}));
    outer.AddChildTail(5, 6, pInner);
    const Bytes good = Store([&](CArchive& ar) { ar << &outer; });

    // True only for the archive exception. A load that succeeds, or that fails with another
    // exception, counts as false, so the tests also pin down the kind of error.
    auto raises = [&](const Bytes& bytes) {
        scope.doc.m_versionCache.clear();
        try {
            delete LoadOne<CComplexDraw>(bytes);
        } catch (const CArchiveException&) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    };
    // Tries each proper prefix, from no bytes up to one short of the whole.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_TRUE(raises(Bytes(good.begin(), good.begin() + n))) << "truncated at " << n;

    // A surface alone, its counts changed.
    Plain part;
    const Bytes partBytes = Store([&](CArchive& ar) { ar << &part; });
    // Cuts off the 17 bytes of the class header (2 + 2 + 2 + 11 letters), so the same base part
    // can be reused under other class names.
    const Bytes drawPart(partBytes.begin() + 17, partBytes.end());
    auto surface = [&](LONG polygons, LONG total, std::vector<LONG> counts, int points) {
        Rec r;
        r.newClass("CSurface", 10).append(drawPart).l(polygons).l(total).b(1);
        for (LONG c : counts)
            r.l(c);
        // Four longs per point: x and y for the current points and again for the given ones. The
        // values themselves do not matter.
        for (int i = 0; i < points * 4; ++i)
            r.l(i);
        return r.bytes;
    };
    auto surfaceRaises = [&](const Bytes& bytes) {
        scope.doc.m_versionCache.clear();
        try {
            delete LoadOne<CSurface>(bytes);
        } catch (const CArchiveException&) {
            return true;
        }
        return false;
    };
    // The undamaged form must load (2 + 3 = 5 points); otherwise the refusals below would prove
    // nothing.
    EXPECT_FALSE(surfaceRaises(surface(2, 5, {2, 3}, 5)));
    EXPECT_TRUE(surfaceRaises(surface(2, 5, {2, 2}, 5))) << "counts short of the total";
    EXPECT_TRUE(surfaceRaises(surface(2, 5, {0, 5}, 5))) << "an empty polygon";
    // -1 + 6 still gives the total of 5, so comparing the sum is not enough; each count must be
    // checked.
    EXPECT_TRUE(surfaceRaises(surface(2, 5, {-1, 6}, 5)));
    EXPECT_TRUE(surfaceRaises(surface(1, 0x7FFFFFFF, {0x7FFFFFFF}, 2))) << "more points than bytes";
    EXPECT_TRUE(surfaceRaises(surface(0x7FFFFFFF, 3, {3}, 3))) << "more counts than bytes";
    EXPECT_TRUE(surfaceRaises(surface(-1, 0, {}, 0)));

    // Composites: unequal lists, an offset of another class, a group that
    // holds itself, a child twice.
    const Bytes groupPart = [&] {
        Bytes b = drawPart;
        return b;
    }();
    // Wraps the lists written by the callback in an otherwise valid group, with type 0 before them
    // and the identity transform after.
    auto group = [&](std::function<void(Rec&)> lists) {
        Rec r;
        r.newClass("CComplexDraw", 10).append(groupPart).dw(0);
        lists(r);
        r.f32(1).f32(0).l(0).l(0).f32(0).f32(1).l(0).l(0);
        return r.bytes;
    };
    // Indices: 1 class CComplexDraw, 2 the group, 3 class CSimpleDraw, 4 the child.
    auto child = [&](Rec& r) { r.newClass("CSimpleDraw", 10).append(drawPart); };
    auto point = [&](Rec& r, bool first, LONG x = 1, LONG y = 2) {
        if (first)
            r.newClass("COwnPoint", 10);
        else
            r.w(0x8005);
        r.l(x).l(y);
    };
    EXPECT_FALSE(raises(group([&](Rec& r) {
        r.w(1), child(r), r.w(1), point(r, true), r.w(1), point(r, false);
    })));
    EXPECT_TRUE(raises(group([&](Rec& r) { r.w(1), child(r), r.w(1), point(r, true), r.w(0); })));
    EXPECT_TRUE(raises(group([&](Rec& r) { r.w(0), r.w(1), point(r, true), r.w(0); })));
    EXPECT_TRUE(raises(group([&](Rec& r) {
        r.w(1), child(r), r.w(1), child(r), r.w(1), point(r, true);
    }))) << "an offset of another class";
    // Index 2 is the group itself, still being read at this moment.
    EXPECT_TRUE(raises(group([&](Rec& r) { r.w(1).w(0x0002); }))) << "the group inside itself";
    // Announces two children but gives the second as a reference to index 4, the first child.
    EXPECT_TRUE(raises(group([&](Rec& r) { r.w(2), child(r), r.w(0x0004); }))) << "a child twice";
    EXPECT_TRUE(raises(group([&](Rec& r) {
        r.w(1), child(r), r.w(1), point(r, true), r.w(1).w(0x0006);
    }))) << "an offset read twice";
    // Offsets beyond the largest work area (2.5 times 5 m): a damaged value
    // that summing through nested groups would carry past the int range.
    for (const auto& c : {std::tuple{1250000000, -1250000000, false},
                          std::tuple{1250000001, 0, true}, std::tuple{0, INT_MIN, true},
                          std::tuple{INT_MIN, 0, true}}) {
        // The limit is inclusive in both directions: 1250000000 and -1250000000 load, and one more
        // is refused. INT_MIN is tried on both axes because its negation does not fit in an int,
        // so a check by absolute value could let it through.
        const LONG x = std::get<0>(c), y = std::get<1>(c);
        const bool refused = std::get<2>(c);
        EXPECT_EQ(raises(group([&](Rec& r) {
                      r.w(1), child(r), r.w(1), point(r, true, x, y), r.w(1), point(r, false);
                  })),
                  refused)
            << x << ", " << y;
    }
}

// A word-wrapped graphic-text block and a picture, as far as the repairs
// after a composite's load look at them.
class TestWWBlock : public CSimpleDraw {
    // Needed so that the block is stored under its own class name and can be created again by the
    // loader.
    DECLARE_SERIAL(TestWWBlock)
public:
    BOOL IsWWBlock() override { return TRUE; }
};
// VERSIONABLE_SCHEMA leaves it to the object to deal with other versions, where the archive would
// otherwise refuse them; 10 is the version of the current format.
IMPLEMENT_SERIAL(TestWWBlock, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

class TestPicture : public CSimpleDraw {
    DECLARE_SERIAL(TestPicture)
public:
    BOOL IsPicture() override { return TRUE; }
};
IMPLEMENT_SERIAL(TestPicture, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

TEST(ObjectArchive, WordWrappedBlockIsReadAsATextFrame)
{
    AppScope scope;
    Composite g;
    auto* pBlock = new TestWWBlock;
    pBlock->SetRect(CRect(10, 20, 110, 220));
    // An ordinary surface before the block, to show that the repair replaces the block alone and
    // keeps the order.
    g.AddChildTail(0, 0, NewSurface({{0, 0}, {10, 0}, {0, 10}}, {3}));
    g.AddChildTail(0, 0, pBlock);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &g; });
    std::unique_ptr<CComplexDraw> p(LoadOne<CComplexDraw>(bytes));
    ASSERT_TRUE(p);
    const std::vector<CDraw*> kids = Children(*p);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_FALSE(kids[0]->IsTextRect());
    ASSERT_TRUE(kids[1]->IsTextRect());
    CRect rc;
    kids[1]->GetRect(&rc);
    EXPECT_EQ(rc, CRect(10, 20, 110, 220));
    // The text frame takes the block's place in the group, so it must have the group as its parent
    // as well as the old rectangle.
    EXPECT_EQ(kids[1]->GetParent(), p.get());
}

TEST(ObjectArchive, CombinedPicturesNeedTwoChildren)
{
    AppScope scope;
    // Stores a group with these children and loads it again. Returns the number of children
    // loaded, -1 for a null object, or -2 when the archive exception was raised.
    auto load = [&](std::vector<CDraw*> kids) -> int {
        Composite g;
        g.SetComplexType(kComplexCombinedPictures);
        for (CDraw* pKid : kids)
            g.AddChildTail(0, 0, pKid);
        const Bytes bytes = Store([&](CArchive& ar) { ar << &g; });
        scope.doc.m_versionCache.clear();
        try {
            std::unique_ptr<CComplexDraw> p(LoadOne<CComplexDraw>(bytes));
            return p ? int(Children(*p).size()) : -1;
        } catch (const CArchiveException&) {
            return -2;
        }
    };
    // A combination with no child or just one is refused as damaged, not loaded as a smaller
    // group.
    EXPECT_EQ(load({}), -2);
    EXPECT_EQ(load({new TestPicture}), -2);
    EXPECT_EQ(load({new TestPicture, NewSurface({{0, 0}, {10, 0}, {0, 10}}, {3})}), 2)
        << "not two pictures: no repair, nothing lost";
    EXPECT_EQ(load({new TestPicture, new TestPicture}), 2);
}
