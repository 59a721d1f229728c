/*
 * Checks what one transformation element writes to an archive, what it accepts back and when two
 * elements count as equal. Expected records are spelled out field by field with Rec, so a change
 * in field order or width shows up at once. Tests of the written fields call Serialize directly
 * and see them bare. The reading tests go through ReadTagged, whose records begin with a class tag
 * and a schema number, because the schema decides which fields follow. A small fake deformation
 * serves where just its place in the record matters.
 */
#include "drawing/CTransfItem.h"

#include "drawing/CTransformator.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/deform/CTransfoSpesCircles.h"
#include "tests/drawing/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using pavo_test::Rec;

namespace {

// A deformation of no real class: it answers a real type code and writes
// one DWORD of its own.
class FakeDeformation : public CTransfoSpes {
public:
    explicit FakeDeformation(DWORD param) : m_param(param) {}
    // In the expected record below this code is the 32866 that comes before the fake's own DWORD.
    DWORD GetTypeCode() const override { return kTransfoSpesCercle; }
    // The copy has to carry the parameter: the element ends up with an object other than the
    // source, and 77 must still come out of it.
    CTransfoSpes* Clone() const override { return new FakeDeformation(m_param); }
    // The base class is not called, so the body is one DWORD and the test can put dw(77) straight
    // after the type code.
    void Serialize(CArchive& ar, int) override
    {
        if (ar.IsStoring())
            ar << m_param;
        else
            ar >> m_param;
    }
    DWORD m_param;
};

// An element's record with the class tag, as a list stores its first one.
Rec Tagged(WORD schema)
{
    return Rec().newClass("CTransfItem", schema);
}

// Reads one tagged object and hands its ownership to the caller. If pLeft is given it receives
// what Load returns, which the tests expect to be 0 once the whole record is consumed. An
// exception from the read passes through to the caller, and *pLeft then keeps its old value.
std::unique_ptr<CTransfItem> ReadTagged(const pavo_test::Bytes& bytes, size_t* pLeft = nullptr)
{
    CObject* pOb = nullptr;
    const size_t left = pavo_test::Load(
        bytes, [&](CArchive& ar) { pOb = ar.ReadObject(RUNTIME_CLASS(CTransfItem)); });
    if (pLeft)
        *pLeft = left;
    return std::unique_ptr<CTransfItem>(static_cast<CTransfItem*>(pOb));
}

} // namespace

TEST(CTransfItem, RecordWithAndWithoutDeformationCode)
{
    // 0.5, 1.25 and 3.0 are exact in single precision, so the expected floats match bit for bit. A
    // rotation's record ends with the flag.
    CTransfItem rotation(10, -20, 0.5, 1.25, 3.0, kTransformRotate, TRUE);
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { rotation.Serialize(ar); }),
              Rec().l(10).l(-20).f32(0.5f).f32(1.25f).f32(3.0f).dw(1).b(1).bytes);

    // A deformation element always carries its type code, 0 without one.
    CTransfItem bare(0, 0, 0.0, 0.0, 0.0, kTransformDeform, TRUE);
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { bare.Serialize(ar); }),
              Rec().l(0).l(0).f32(0).f32(0).f32(0).dw(10).b(1).dw(0).bytes);

    CTransfItem deformed(3, 4, 0.0, 0.0, 0.0, kTransformDeform, FALSE);
    const FakeDeformation source(77);
    // The source lives on this test's stack, so the element must hold an object of its own and not
    // this address. The new object also takes the element's centre, (3, 4), as its offset.
    deformed.SetDeformation(&source);
    ASSERT_NE(deformed.m_pDeformation, nullptr);
    EXPECT_NE(deformed.m_pDeformation, &source);
    EXPECT_EQ(deformed.m_pDeformation->GetOffset(), CPoint(3, 4));
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { deformed.Serialize(ar); }),
              Rec().l(3).l(4).f32(0).f32(0).f32(0).dw(10).b(0).dw(32866).dw(77).bytes);

    deformed.SetDeformation(nullptr); // keeps the deformation it has
    EXPECT_NE(deformed.m_pDeformation, nullptr);
}

TEST(CTransfItem, LoadsEverySchema)
{
    // Schema 4: no third parameter.
    auto old = ReadTagged(Tagged(4).l(5).l(6).f32(2.0f).f32(0.5f).dw(6).b(1).bytes);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->m_center, CPoint(5, 6));
    EXPECT_EQ(old->m_a, 2.0);
    EXPECT_EQ(old->m_b, 0.5);
    // The schema 4 record goes from the second parameter straight to the kind, so the third must
    // come out as 0.
    EXPECT_EQ(old->m_c, 0.0);
    EXPECT_EQ(old->m_kind, kTransformScale);
    EXPECT_TRUE(old->m_bAboutCenter);

    // Schema 5: a deformation element has no code and no deformation.
    size_t left = 1;
    // left starts at 1, so a 0 afterwards was set by the read. Kind 10 ends at the flag here; a
    // reader that looked for a type code would run past the end of the record.
    auto five = ReadTagged(Tagged(5).l(0).l(0).f32(0).f32(0).f32(0.25f).dw(10).b(1).bytes, &left);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->m_c, 0.25);
    EXPECT_EQ(five->m_pDeformation, nullptr);
    EXPECT_EQ(left, 0u);

    // Schema 6: code 0 reads as no deformation.
    auto six = ReadTagged(Tagged(6).l(0).l(0).f32(0).f32(0).f32(0).dw(10).b(1).dw(0).bytes, &left);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->m_pDeformation, nullptr);
    EXPECT_EQ(left, 0u);

    // Other kinds carry no code even in schema 6.
    auto seven = ReadTagged(Tagged(6).l(0).l(0).f32(1).f32(2).f32(3).dw(7).b(0).bytes, &left);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->m_kind, kTransformReflect);
    EXPECT_EQ(left, 0u);
}

TEST(CTransfItem, BadKindOrDeformationCodeIsBadFormat)
{
    const auto expectBadFormat = [](const pavo_test::Bytes& bytes) {
        try {
            ReadTagged(bytes);
            // Reached when the record was accepted. Without it a read that throws nothing would
            // pass the test.
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            // Comparing the cause keeps an exception raised for another reason, such as reading
            // past the end, from passing as the expected rejection.
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    };
    // 0 and 11 lie just outside the kinds 1 (rotation) and 10 (deformation); the last value would
    // be -1 if taken as a signed number.
    for (DWORD kind : {0u, 11u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(kind);
        expectBadFormat(Tagged(6).l(0).l(0).f32(0).f32(0).f32(0).dw(kind).b(1).bytes);
    }
    // 32866 is an accepted code, and the values 32864 and 32874 on either side of it must be
    // refused. Code 0 is not in the list because it means no deformation.
    for (DWORD code : {1u, 32864u, 32874u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        expectBadFormat(Tagged(6).l(0).l(0).f32(0).f32(0).f32(0).dw(10).b(1).dw(code).bytes);
    }
}

TEST(CTransfItem, RoundTripKeepsSinglePrecision)
{
    CTransfItem item(-7, 8, 0.1, -2.5, 1e-3, kTransformAxisScale, FALSE);
    // WriteObject puts the class tag before the fields, which ReadTagged needs; a direct call of
    // Serialize would leave it out.
    const auto bytes = pavo_test::Store([&](CArchive& ar) { ar.WriteObject(&item); });
    auto back = ReadTagged(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_center, CPoint(-7, 8));
    // 0.1 has no exact binary form, so the value read back is the nearest float widened to double,
    // which differs from the double 0.1. -2.5 is exact and comes back unchanged.
    EXPECT_EQ(back->m_a, double(0.1f));
    EXPECT_EQ(back->m_b, -2.5);
    EXPECT_EQ(back->m_c, double(1e-3f));
    EXPECT_EQ(back->m_kind, kTransformAxisScale);
    EXPECT_FALSE(back->m_bAboutCenter);
}

TEST(CTransfItem, Schema6DeformationRecordReadsItsDeformation)
{
    // The spiral's record: base (rectangle, flags, offset), centre, radius,
    // start, default opening, stretch, clockwise, growth.
    size_t left = 1;
    auto item = ReadTagged(Tagged(6)
                               .l(1).l(2).f32(0).f32(0).f32(0).dw(10).b(1).dw(kTransfoSpesSpirale)
                               .l(0).l(0).l(1000).l(200).dw(3).l(5).l(6)
                               .l(500).l(900).dw(700).f32(0.25f).dw(1).dw(0).dw(1).f32(1.5f)
                               .bytes,
                           &left);
    ASSERT_TRUE(item);
    EXPECT_EQ(left, 0u);
    auto* def = dynamic_cast<CTransfoSpesSpirale*>(item->m_pDeformation);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_ptCentre, CPoint(500, 900));
    EXPECT_EQ(def->m_dOpening, 1.5);
    // The offset is the one in the deformation's own record, (5, 6). Loading does not replace it
    // with the element's centre, (1, 2), whereas SetDeformation does give the deformation that
    // centre.
    EXPECT_EQ(def->GetOffset(), CPoint(5, 6));
}

TEST(CTransfItem, NonFiniteValueIsBadFormat)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The first three records put a NaN or an infinity in the first, second and third parameter in
    // turn. The last one has finite values and must fail on its kind, 99.
    const pavo_test::Bytes cases[] = {
        Tagged(6).l(0).l(0).f32(nan).f32(0).f32(0).dw(1).b(1).bytes,
        Tagged(6).l(0).l(0).f32(0).f32(-inf).f32(0).dw(6).b(1).bytes,
        Tagged(6).l(0).l(0).f32(0).f32(0).f32(inf).dw(9).b(1).bytes,
        Tagged(6).l(0).l(0).f32(0).f32(0).f32(0).dw(99).b(1).bytes,
    };
    for (const auto& bytes : cases) {
        try {
            ReadTagged(bytes);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        }
    }
}

TEST(CTransfItem, IsEqualComparesEverythingButTheDeformation)
{
    CTransfItem a(3, 4, 0.1, 0.2, 0.3, kTransformDeform, TRUE);
    CTransfItem b(3, 4, 0.1, 0.2, 0.3, kTransformDeform, TRUE);
    const CTransfoSpesSpirale def;
    // Just one of the two elements gets a deformation, and they must still be equal whichever of
    // them is asked.
    a.SetDeformation(&def);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_TRUE(b.IsEqual(&a));
    EXPECT_FALSE(a.IsEqual(nullptr));

    // Each entry departs from a in a single field, so a comparison that forgot that field would be
    // caught by its entry.
    const CTransfItem differing[] = {
        {4, 4, 0.1, 0.2, 0.3, kTransformDeform, TRUE},
        {3, 5, 0.1, 0.2, 0.3, kTransformDeform, TRUE},
        {3, 4, double(0.1f), 0.2, 0.3, kTransformDeform, TRUE}, // exact comparison
        {3, 4, 0.1, 0.25, 0.3, kTransformDeform, TRUE},
        {3, 4, 0.1, 0.2, 0.35, kTransformDeform, TRUE},
        {3, 4, 0.1, 0.2, 0.3, kTransformScale, TRUE},
        {3, 4, 0.1, 0.2, 0.3, kTransformDeform, FALSE},
    };
    for (const CTransfItem& other : differing)
        EXPECT_FALSE(a.IsEqual(&other)) << other.m_center.x << " " << other.m_kind;
}
