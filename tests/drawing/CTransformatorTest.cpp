/*
 * Checks the transformation made of a 2 x 2 matrix, a translation and a centre: how it is built
 * from operations, composed, inverted, stored and applied to integer points. Cases worked out by
 * hand pin exact results, including the rounding. Two randomized tests then compare different
 * routes to the same point, and allow for the units lost each time a step rounds to whole
 * coordinates. The order of composition matters throughout: an operation added to a matrix acts
 * after it, while Multiply applies its argument first.
 */
#include "drawing/CTransformator.h"

#include "tests/drawing/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using pavo_test::Rec;

namespace {

constexpr double kPi = std::numbers::pi;

// The point is taken by value, so the caller's stays as it was and the mapped copy is returned. By
// default the mapping is about the origin, and the stored centre plays no part.
CPoint Map(const CTransformator& t, CPoint p, BOOL aboutCentre = FALSE)
{
    t.TransformPoints(&p, 1, aboutCentre);
    return p;
}

} // namespace

TEST(CTransformator, OperationMatricesMapPointsAboutTheOrigin)
{
    struct Case {
        COperation op;
        CPoint in, out;
    };
    // An operation lists its kind, first parameter, centre x and y, then optional second and third
    // parameters. The translation shows that its parts are rounded before they are added: 10.5
    // becomes 11 and 5 + 11 = 16, while -3.5 becomes -4 and 7 - 4 = 3; rounding the sum 3.5 would
    // give 4. In the axis scale the axis stands at 90 degrees, so the factor 2 stretches y from 7
    // to 14 and the factor 1 leaves x alone.
    const std::vector<Case> cases = {
        // Each product is rounded on its own: 1 - 1, not round(-0.7071).
        {{kTransformRotate, kPi / 4, 0, 0}, {1, 2}, {0, 2}},
        {{kTransformRotate, kPi / 2, 0, 0}, {100000, 0}, {0, 100000}},
        {{kTransformSlantX, kPi / 4, 0, 0}, {10, 20}, {30, 20}},
        {{kTransformSlantY, kPi / 4, 0, 0}, {10, 20}, {10, 30}},
        // Halves go away from zero.
        {{kTransformScaleX, 0.5, 0, 0}, {5, 7}, {3, 7}},
        {{kTransformScaleX, 0.5, 0, 0}, {-5, 7}, {-3, 7}},
        {{kTransformScale, 2.0, 0, 0, 3.0}, {5, 7}, {10, 21}},
        // Mirror about the horizontal axis; blend 1 is the identity.
        {{kTransformReflect, 0.0, 0, 0, 0.0}, {5, 7}, {5, -7}},
        {{kTransformReflect, kPi / 4, 0, 0, 0.0}, {5, 7}, {7, 5}},
        {{kTransformReflect, 0.3, 0, 0, 1.0}, {5, 7}, {5, 7}},
        {{kTransformAxisScale, 2.0, 0, 0, 1.0, kPi / 2}, {5, 7}, {5, 14}},
        {{kTransformTranslate, 10.5, 0, 0, -3.5}, {5, 7}, {16, 3}},
        // Kinds without a matrix of their own leave points alone.
        {{5, 3.0, 0, 0, 3.0}, {5, 7}, {5, 7}},
        {{kTransformDeform, 3.0, 0, 0, 3.0}, {5, 7}, {5, 7}},
        {{42, 3.0, 0, 0, 3.0}, {5, 7}, {5, 7}},
        {{-1, 3.0, 0, 0, 3.0}, {5, 7}, {5, 7}},
        // A damaged factor saturates instead of overflowing.
        {{kTransformScale, 1e30, 0, 0, -1e30}, {1, 1}, {2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.m_kind);
        EXPECT_EQ(Map(CTransformator(c.op), c.in), c.out);
    }
}

TEST(CTransformator, RightAngleRotationIsExactOnlyWhenConstructed)
{
    // The cosine of kPi / 2 in double precision is a tiny number and not 0, so the exact zeros
    // show that the constructor treats a right angle specially.
    const CTransformator built(COperation(kTransformRotate, kPi / 2, 0, 0));
    EXPECT_EQ(built.m_m11, 0.0);
    EXPECT_EQ(built.m_m22, 0.0);
    EXPECT_EQ(built.m_m12, -1.0);

    CTransformator params;
    params.SetFromParams(kTransformRotate, kPi / 2, 0, 0, 0.0, 0.0);
    EXPECT_NE(params.m_m11, 0.0);
    EXPECT_LT(std::fabs(params.m_m11), 1e-15);
    // The leftover cosine is below 1e-15, so even times 100000 it rounds away and the point lands
    // where the exact matrix would put it.
    EXPECT_EQ(Map(params, {100000, 0}), CPoint(0, 100000));
}

TEST(CTransformator, AboutCentreKeepsTheCentreInPlace)
{
    const CTransformator t(COperation(kTransformRotate, kPi / 2, 100, 50));
    EXPECT_EQ(Map(t, {100, 50}, TRUE), CPoint(100, 50));
    // Relative to the centre (100, 50) the point is (100, 0); a quarter turn makes that (0, 100),
    // and adding the centre back gives (100, 150).
    EXPECT_EQ(Map(t, {200, 50}, TRUE), CPoint(100, 150));
    // About the origin the same point becomes (-50, 200), since x takes -y and y takes x.
    EXPECT_EQ(Map(t, {200, 50}, FALSE), CPoint(-50, 200));
}

TEST(CTransformator, ATranslationComposedAfterAMatrixMovesWhatTheMatrixMapped)
{
    CTransformator t(COperation(kTransformTranslate, 10, 0, 0, 20));
    EXPECT_EQ(t.m_translation, CPoint(10, 20));
    // Translations are not composed: a kind-8 operation sets its own.
    t.SetFromOperation(COperation(kTransformTranslate, 7, 0, 0, 8), TRUE);
    EXPECT_EQ(t.m_translation, CPoint(7, 8));

    CTransformator scaled(COperation(kTransformScale, 2.0, 0, 0, 2.0));
    scaled.SetFromOperation(COperation(kTransformTranslate, 5, 0, 0, 5), TRUE);
    EXPECT_EQ(scaled.m_m11, 2.0);
    // The matrix acts first and the translation is added unscaled: 100 * 2 + 5 = 205. Scaling the
    // translation too would give 210.
    EXPECT_EQ(Map(scaled, {100, 100}), CPoint(205, 205));
    scaled.SetIdentity(); // keeps the translation
    EXPECT_EQ(Map(scaled, {100, 100}), CPoint(105, 105));

    POINT none{1, 1};
    // A count of 0 must leave the array alone. The translation of 5 is still set, so a point
    // mapped by mistake would read 6.
    scaled.TransformPoints(&none, 0, FALSE);
    EXPECT_EQ(none.x, 1);
}

TEST(CTransformator, CompositionAppliesTheOperationAfterTheMatrix)
{
    CTransformator t(COperation(kTransformScaleX, 2.0, 0, 0));
    // TRUE composes with the matrix already there, and the centre becomes that of the new
    // operation.
    t.SetFromOperation(COperation(kTransformRotate, kPi / 2, 3, 4), TRUE);
    EXPECT_EQ(t.m_center, CPoint(3, 4));
    // scale x by 2, then rotate: (10, 0) -> (20, 0) -> (0, 20)
    EXPECT_EQ(Map(t, {10, 0}), CPoint(0, 20));

    CTransformator replaced(COperation(kTransformScaleX, 2.0, 0, 0));
    replaced.SetFromOperation(COperation(kTransformScaleX, 3.0, 0, 0), FALSE);
    // FALSE replaces the matrix: the factor is 3, where composing would give 6.
    EXPECT_EQ(replaced.m_m11, 3.0);

    // Multiply applies the other transformation first.
    const CTransformator rot(COperation(kTransformRotate, kPi / 2, 0, 0));
    const CTransformator sx(COperation(kTransformScaleX, 2.0, 0, 0));
    EXPECT_EQ(Map(rot.Multiply(sx), {10, 0}), CPoint(0, 20));
    // Here the rotation acts first: (10, 0) becomes (0, 10), and doubling x = 0 changes nothing.
    // The two orders differ, so swapping the operands of Multiply is not harmless.
    EXPECT_EQ(Map(sx.Multiply(rot), {10, 0}), CPoint(0, 10));
}

TEST(CTransformator, SlantFlagStaysClearedUntilIdentity)
{
    EXPECT_FALSE(CTransformator(COperation(kTransformSlantX, 0.1, 0, 0)).m_bNoSlant);
    EXPECT_TRUE(CTransformator(COperation(kTransformScale, 2.0, 0, 0, 2.0)).m_bNoSlant);

    CTransformator t;
    t.SetFromOperation(COperation(kTransformSlantY, 0.2, 0, 0), TRUE);
    t.SetFromOperation(COperation(kTransformRotate, 0.3, 0, 0), TRUE);
    // Neither composing a rotation nor replacing the matrix through SetFromParams may set the flag
    // again. Code that reuses an object after a slant has to call SetIdentity first.
    t.SetFromParams(kTransformRotate, 0.3, 0, 0, 0.0, 0.0);
    EXPECT_FALSE(t.m_bNoSlant);
    t.SetIdentity();
    EXPECT_TRUE(t.m_bNoSlant);
}

TEST(CTransformator, InvertUndoesAndSingularGivesTheAdjugate)
{
    CTransformator t(COperation(kTransformScale, 2.0, 10, 20, 4.0));
    t.Invert();
    EXPECT_EQ(t.m_m11, 0.5);
    EXPECT_EQ(t.m_m22, 0.25);
    EXPECT_EQ(t.m_center, CPoint(10, 20)); // undone about the same centre
    // Relative to the centre (10, 20) the point is (20, 80); the factors 0.5 and 0.25 make it (10,
    // 20), and adding the centre gives (20, 40).
    EXPECT_EQ(Map(t, {30, 100}, TRUE), CPoint(20, 40));

    CTransformator singular(COperation(kTransformScaleX, 0.0, 0, 0));
    // The determinant is 0, so there is nothing to divide by. The adjugate swaps the diagonal 0, 1
    // to 1, 0, and the result is no inverse; callers get no signal of that here.
    singular.Invert();
    EXPECT_EQ(singular.m_m11, 1.0);
    EXPECT_EQ(singular.m_m22, 0.0);

    CTransformator moved(COperation(kTransformTranslate, 10, 0, 0, -20));
    moved.Invert();
    EXPECT_EQ(moved.m_translation, CPoint(-10, 20));
}

namespace {

// A transformation of every part at once: rotation, scale and slant about a
// centre, then a translation.
CTransformator RandomTransform(std::mt19937& rng)
{
    std::uniform_real_distribution<double> angle(-kPi, kPi), slant(-0.6, 0.6), scale(0.3, 3.0);
    std::uniform_int_distribution<int> coord(-200000, 200000);
    CTransformator t(COperation(kTransformRotate, angle(rng), coord(rng), coord(rng)));
    t.SetFromOperation(COperation(kTransformScale, scale(rng), 0, 0, scale(rng)), TRUE);
    t.SetFromOperation(COperation(kTransformSlantX, slant(rng), 0, 0), TRUE);
    // Each composed operation brings its own centre, and the last one brought (0, 0), so the
    // centre is set after them. The scales are at least 0.3 and neither the rotation nor the slant
    // changes the determinant, so it stays at 0.09 or more and the matrix can be inverted.
    t.m_center = CPoint(coord(rng), coord(rng));
    t.m_translation = CPoint(coord(rng), coord(rng));
    return t;
}

// How much the matrix may enlarge a rounding error, coordinate by coordinate.
double Enlargement(const CTransformator& t)
{
    // With an error of at most e in both input coordinates, an output coordinate is off by at most
    // e times the sum of the absolute values in its row. Rows (3, 0.5) and (0, 2) give 3.5, so an
    // error of 1 may grow to 3.5.
    return std::max(std::fabs(t.m_m11) + std::fabs(t.m_m12), std::fabs(t.m_m21) + std::fabs(t.m_m22));
}

} // namespace

TEST(CTransformator, InverseTimesTransformMapsEveryPointBack)
{
    // The fixed seed repeats the same sequence on each run of a build, so a failure reported by
    // round and index can be reproduced.
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<int> coord(-500000, 500000);
    for (int round = 0; round < 50; ++round) {
        const CTransformator t = RandomTransform(rng);
        CTransformator inverse = t;
        inverse.Invert();
        const CTransformator product = inverse.Multiply(t);
        // Mapped in turn, each step rounds two products and its centre's
        // offset (up to 2 units a coordinate), and the first step's error
        // comes back through the inverse matrix, which may enlarge it.
        const double spread = 3.0 + 2.0 * Enlargement(inverse);
        for (int i = 0; i < 100; ++i) {
            const CPoint p(coord(rng), coord(rng));
            for (const BOOL aboutCentre : {TRUE, FALSE}) {
                const CPoint back = Map(inverse, Map(t, p, aboutCentre), aboutCentre);
                EXPECT_LE(std::abs(back.x - p.x), spread) << round << " " << i;
                EXPECT_LE(std::abs(back.y - p.y), spread) << round << " " << i;
            }
            // The product maps the point in one step with a single rounding, so one unit is enough
            // here, whatever the matrices.
            const CPoint once = Map(product, p, TRUE);
            EXPECT_LE(std::abs(once.x - p.x), 1) << round << " " << i;
            EXPECT_LE(std::abs(once.y - p.y), 1) << round << " " << i;
        }
    }
}

TEST(CTransformator, AProductMapsAsBothInTurnAndItsLinearPartTurnsVectors)
{
    std::mt19937 rng(17122026);
    std::uniform_int_distribution<int> coord(-500000, 500000);
    for (int round = 0; round < 50; ++round) {
        const CTransformator a = RandomTransform(rng), b = RandomTransform(rng);
        // b acts first and a second, which is why the step by step version maps through b on the
        // inside.
        const CTransformator ab = a.Multiply(b);
        const CTransformator linear = a.LinearProduct(b);
        EXPECT_EQ(linear.m_translation, CPoint());
        // In turn, b's rounding goes through a's matrix; the product rounds
        // once.
        const double spread = 4.0 + 2.0 * Enlargement(a);
        for (int i = 0; i < 100; ++i) {
            const CPoint p(coord(rng), coord(rng));
            const CPoint inTurn = Map(a, Map(b, p, TRUE), TRUE);
            const CPoint once = Map(ab, p, TRUE);
            EXPECT_LE(std::abs(once.x - inTurn.x), spread) << round << " " << i;
            EXPECT_LE(std::abs(once.y - inTurn.y), spread) << round << " " << i;
            // Vectors have no position, so both sides drop the translations and map about the
            // origin. A translation left in either one would shift the result by up to 200000
            // units.
            const CPoint turned = Map(a.Linear(), Map(b.Linear(), p));
            const CPoint byLinear = Map(linear, p);
            EXPECT_LE(std::abs(turned.x - byLinear.x), spread) << round << " " << i;
            EXPECT_LE(std::abs(turned.y - byLinear.y), spread) << round << " " << i;
        }
    }
}

TEST(CTransformator, InequalityComparesTheCoefficientsOnly)
{
    // The two are built from different kinds and centres, and share the matrix once the diagonal
    // of b is set to 2; the slant of 0 adds nothing off the diagonal.
    CTransformator a(COperation(kTransformScale, 2.0, 1, 1, 2.0));
    CTransformator b(COperation(kTransformSlantX, 0.0, 5, 5));
    b.m_m11 = 2.0;
    b.m_m22 = 2.0;
    EXPECT_FALSE(a != b);
    // There is no tolerance: a difference of 1e-12 in one coefficient already makes them unequal.
    b.m_m21 = 1e-12;
    EXPECT_TRUE(a != b);
}

TEST(CTransformator, RecordIsTwentyFourBytesWithTheTranslationTwice)
{
    // The rows are stored one after the other, each followed by the translation: 0, -1, then (-3,
    // 4), then 1, 0, then (-3, 4) again.
    CTransformator t(COperation(kTransformRotate, kPi / 2, 7, 8));
    t.m_translation = CPoint(-3, 4);
    const auto bytes = pavo_test::Store([&](CArchive& ar) { t.Serialize(ar); });
    const auto expected =
        Rec().f32(0.0f).f32(-1.0f).l(-3).l(4).f32(1.0f).f32(0.0f).l(-3).l(4).bytes;
    EXPECT_EQ(bytes, expected);

    // Loading keeps the second translation; flag and centre are not stored.
    CTransformator loaded;
    // Both are set to values a new object would not have, so a load that reset them would be
    // noticed.
    loaded.m_center = CPoint(1, 2);
    loaded.m_bNoSlant = FALSE;
    const auto record =
        Rec().f32(0.1f).f32(2.0f).l(9).l(9).f32(-0.5f).f32(1.0f).l(5).l(-6).bytes;
    // The record holds two different translations, (9, 9) and (5, -6), to show which one survives.
    // The result 0 means no bytes were left over.
    EXPECT_EQ(pavo_test::Load(record, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.m_m11, double(0.1f));
    EXPECT_EQ(loaded.m_m12, 2.0);
    EXPECT_EQ(loaded.m_m21, -0.5);
    EXPECT_EQ(loaded.m_translation, CPoint(5, -6));
    EXPECT_EQ(loaded.m_center, CPoint(1, 2));
    EXPECT_FALSE(loaded.m_bNoSlant);
}

TEST(COwnPoint, RecordIsTwoInts)
{
    COwnPoint p(-5, 70000);
    // 70000 does not fit in 16 bits and -5 needs its sign, so together they show that full signed
    // integers are written.
    EXPECT_EQ(pavo_test::Store([&](CArchive& ar) { p.Serialize(ar); }),
              Rec().l(-5).l(70000).bytes);
    COwnPoint q;
    pavo_test::Load(Rec().l(3).l(-4).bytes, [&](CArchive& ar) { q.Serialize(ar); });
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, -4);
}
