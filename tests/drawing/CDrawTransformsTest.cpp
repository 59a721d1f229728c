/*
 * Checks how drawing objects keep, undo, copy and merge their list of recorded transformations,
 * and how a composite passes those operations on to its children. The tests put elements straight
 * into the list, newest at the head, through a small recording subclass that also counts calls.
 * Recording an element moves nothing, so a test that looks at positions sets the gradient point by
 * hand or calls TransformGeometry itself. After that it removes or simplifies elements and
 * compares the remaining list, the gradient point and the child offsets with worked-out values.
 */
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/drawing/CompositeChildren.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

using drawing_test::DirectOffset;

namespace {

// What a test reads of an element.
struct Item {
    int kind;
    double a, b;
    CPoint centre;
    BOOL flag;
    // Compares the doubles exactly, which suits elements that were copied unchanged. The
    // simplification test has computed factors and compares field by field with a tolerance
    // instead.
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this operator through the namespace of Item and uses it to print readable
// values when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Item& i)
{
    return os << "{kind " << i.kind << ", a " << i.a << ", b " << i.b << ", centre (" << i.centre.x
              << ", " << i.centre.y << "), flag " << i.flag << "}";
}

// Records elements as Transform would, newest at the head, and counts the
// calls the list operations make.
template <class Base> class Recording : public Base {
public:
    // The parameter c comes last because few tests need it, although the element's constructor
    // takes it before the kind. The returned pointer stays in the list, so a caller may change the
    // element but must not delete it.
    CTransfItem* Record(int kind, double a, double b = 0.0, CPoint centre = {}, BOOL flag = TRUE,
                        double c = 0.0)
    {
        auto* pItem = new CTransfItem(centre.x, centre.y, a, b, c, kind, flag);
        this->m_transforms.AddHead(pItem);
        return pItem;
    }
    // Newest first.
    std::vector<Item> Items()
    {
        std::vector<Item> items;
        POSITION pos;
        // The walk goes through the object's own position functions, so it tests them as well. The
        // this-> is required because Base is a template parameter and its members are not looked
        // up otherwise.
        this->GetFirstTransformPosition(pos);
        while (pos) {
            const CTransfItem* p = this->GetNextTransform(pos);
            items.push_back({p->m_kind, p->m_a, p->m_b, p->m_center, p->m_bAboutCenter});
        }
        return items;
    }
    // Gives a writable reference, so a test can place the point where earlier transformations
    // would have left it.
    CPoint& Gradient() { return this->m_settings.m_gradientPoint; }
    const CObList& List() { return this->m_transforms; }

    // Counts the call and then runs the real code, so the behaviour under test does not change.
    void RecalcBounds(int dx, int dy, int mode) override
    {
        ++recalcs;
        Base::RecalcBounds(dx, dy, mode);
    }
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override
    {
        ++geometries;
        Base::TransformGeometry(bFirst, bSecond);
    }
    // Lets a test pose as a table by setting a number; a composite then removes this child's
    // elements by index instead of by value.
    int GetTableKind() override { return tableKind; }
    BOOL IsClone() override { return clone; }
    // Notes the index before forwarding it, so a call that throws is still on record.
    void RemoveTransformAt(int index) override
    {
        removedAt.push_back(index);
        Base::RemoveTransformAt(index);
    }

    int recalcs = 0;
    int geometries = 0;
    int tableKind = 0;
    BOOL clone = 0;
    std::vector<int> removedAt;
};

using RecordingShape = Recording<CSimpleDraw>;
using RecordingGroup = Recording<CComplexDraw>;

// Serves as the parent at which the upward search for a deformation ends.
class PageLike : public CComplexDraw {
public:
    BOOL IsPage() override { return TRUE; }
};

// The smallest deformation that can be instantiated. It carries no data, so the tests tell
// deformations apart by pointer alone.
class Deformation : public CTransfoSpes {
public:
    DWORD GetTypeCode() const override { return kTransfoSpesCercle; }
    CTransfoSpes* Clone() const override { return new Deformation; }
    void Serialize(CArchive&, int) override {}
};

// A new shape at the head of the group's children.
RecordingShape* AddShape(CComplexDraw& group, int x, int y)
{
    // No test deletes the shape after handing it to the group. The child entry and the parent link
    // are set by two separate calls, and FindDeformation needs the link to climb from child to
    // group.
    auto* pShape = new RecordingShape;
    group.AddChildHead(x, y, pShape);
    pShape->SetParent(&group);
    return pShape;
}

} // namespace

TEST(CDrawTransforms, WalksAndKindQueries)
{
    RecordingShape s;
    EXPECT_FALSE(s.HasRotation());
    EXPECT_FALSE(s.HasSlant());
    s.Record(kTransformRotate, 0.5);
    s.Record(kTransformScale, 2.0, 3.0);
    EXPECT_EQ(s.Items().front().kind, kTransformScale); // newest at the head

    POSITION pos;
    // Walking back from the tail yields the oldest element first. The position becomes null after
    // the head has been returned, which is what ends a loop over it.
    s.GetLastTransformPosition(pos);
    EXPECT_EQ(s.GetPrevTransform(pos)->m_kind, kTransformRotate);
    EXPECT_EQ(s.GetPrevTransform(pos)->m_kind, kTransformScale);
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(s.HasRotation());
    EXPECT_FALSE(s.HasSlant());

    RecordingShape slanted;
    slanted.Record(kTransformSlantY, 0.2);
    EXPECT_TRUE(slanted.HasSlant());
    // A simple shape has no group transform, while a composite returns one even when its list is
    // empty, as a later test checks.
    EXPECT_EQ(s.GetGroupTransform(), nullptr);
}

TEST(CDrawTransforms, RemoveTransformMatchesCentreFirstThenParameters)
{
    RecordingShape s;
    s.Record(kTransformRotate, 0.5, 0.0, {10, 10});  // oldest
    s.Record(kTransformRotate, 0.5, 0.0, {20, 20});
    s.Record(kTransformRotate, 0.5, 0.0, {20, 20});
    s.Record(kTransformScale, 2.0, 2.0);             // newest

    // First pass: centre, a, b and kind; c and the flag are not compared;
    // of two identical elements the older goes.
    const CTransfItem key(20, 20, 0.5, 0.0, 9.0, kTransformRotate, FALSE);
    // The key has c = 9 and a FALSE flag where the elements have 0 and TRUE, and it still matches.
    // The list was scale, (20,20), (20,20), (10,10) from the newest; one of the twins goes, so
    // indices 1 and 2 hold (20,20) and (10,10).
    s.RemoveTransform(&key);
    ASSERT_EQ(s.Items().size(), 3u);
    EXPECT_EQ(s.Items()[1].centre, CPoint(20, 20));
    EXPECT_EQ(s.Items()[2].centre, CPoint(10, 10));

    // Second pass: a, b and kind alone, oldest first.
    const CTransfItem other(99, 99, 0.5, 0.0, 0.0, kTransformRotate, TRUE);
    // No element has the centre (99,99), so the first pass finds nothing. The second pass starts
    // at the oldest element, which is the rotation about (10,10), and leaves the one about
    // (20,20).
    s.RemoveTransform(&other);
    ASSERT_EQ(s.Items().size(), 2u);
    EXPECT_EQ(s.Items()[1].centre, CPoint(20, 20));

    // No match removes nothing and still recomputes the bounds.
    const int recalcs = s.recalcs;
    const CTransfItem none(0, 0, 0.25, 0.0, 0.0, kTransformRotate, TRUE);
    s.RemoveTransform(&none);
    EXPECT_EQ(s.Items().size(), 2u);
    EXPECT_EQ(s.recalcs, recalcs + 1);

    // The key may be an element of the list itself.
    POSITION pos;
    s.GetFirstTransformPosition(pos);
    // The key here is the head element, the scaling, which the call itself takes out of the list.
    // The removal therefore must not read the key once that element is gone.
    s.RemoveTransform(s.GetNextTransform(pos));
    ASSERT_EQ(s.Items().size(), 1u);
    EXPECT_EQ(s.Items()[0].kind, kTransformRotate);
}

TEST(CDrawTransforms, RemovalsMapTheGradientPointBack)
{
    // The point went through a scaling by 2 about (10, 0), then a
    // translation by (5, -5).
    RecordingShape s;
    s.Record(kTransformScale, 2.0, 2.0, {10, 0}, TRUE);
    s.Record(kTransformTranslate, 5.0, -5.0);
    s.Record(kTransformDeform, 0.0); // no matrix: not compensated
    // Starting from (30,40), the scaling gives 2 * 20 + 10 = 50 and 80, and the translation makes
    // that (55,75). Each removal below has to undo one of these steps.
    s.Gradient() = CPoint(2 * (30 - 10) + 10 + 5, 2 * 40 - 5);

    s.RemoveTransformsOfKind(kTransformDeform);
    EXPECT_EQ(s.Gradient(), CPoint(55, 75));
    // With the deformation gone, index 0 is the translation, so undoing it gives (55 - 5, 75 + 5).
    s.RemoveTransformAt(0);
    EXPECT_EQ(s.Gradient(), CPoint(50, 80));
    // The scaling was about its centre: so is its undoing.
    s.RemoveAllTransforms();
    // Undoing the scaling about (10,0) gives (50 - 10) / 2 + 10 = 30 and 80 / 2 = 40. Halving
    // about the origin would give x = 25.
    EXPECT_EQ(s.Gradient(), CPoint(30, 40));
    EXPECT_TRUE(s.Items().empty());

    RecordingShape deformed;
    deformed.Record(kTransformDeform, 0.0);
    deformed.Gradient() = CPoint(7, 7);
    deformed.RemoveAllTransforms();
    EXPECT_EQ(deformed.Gradient(), CPoint(7, 7));
}

TEST(CDrawTransforms, RemoveTransformAtCountsFromTheNewest)
{
    RecordingShape s;
    s.Record(kTransformRotate, 0.5);
    s.Record(kTransformScale, 2.0, 2.0);
    s.RemoveTransformAt(0);
    ASSERT_EQ(s.Items().size(), 1u);
    EXPECT_EQ(s.Items()[0].kind, kTransformRotate);
    // One element is left, so index 1 equals the count and is the first one out of range.
    EXPECT_THROW(s.RemoveTransformAt(1), CInvalidArgException);
    EXPECT_THROW(s.RemoveTransformAt(-1), CInvalidArgException);
}

TEST(CDrawTransforms, CopyTransformsAppendsCopiesWithoutDeformations)
{
    RecordingShape source;
    source.Record(kTransformRotate, 0.5, 0.0, {1, 2}, FALSE);
    CTransfItem* pDeform = source.Record(kTransformDeform, 0.0);
    const Deformation deformation;
    pDeform->SetDeformation(&deformation);

    RecordingShape copy;
    copy.Record(kTransformScale, 3.0, 3.0);
    // The copies go in behind the existing scaling and keep their own order, so the source's
    // elements count as older than what the receiver already had.
    copy.CopyTransforms(source.List());
    const std::vector<Item> expected = {{kTransformScale, 3.0, 3.0, {}, TRUE},
                                        {kTransformDeform, 0.0, 0.0, {}, TRUE},
                                        {kTransformRotate, 0.5, 0.0, {1, 2}, FALSE}};
    EXPECT_EQ(copy.Items(), expected);
    POSITION pos;
    copy.GetFirstTransformPosition(pos);
    // Steps over the scaling, so that the next element is the copied deformation entry. The entry
    // is kept to hold its place in the list, but without the deformation attached to the source's
    // element.
    copy.GetNextTransform(pos);
    EXPECT_EQ(copy.GetNextTransform(pos)->m_pDeformation, nullptr);

    // Copying a list onto itself doubles it once.
    copy.CopyTransforms(copy.List());
    // Three elements become six. The copy has to stop at the tail it started with, since walking
    // on into its own additions would never end.
    EXPECT_EQ(copy.Items().size(), 6u);

    // Saved and read back, the copy's deformation element keeps the file
    // readable: it carries type code 0.
    CObList loaded;
    // Serialize is not a const function, while List() hands out a const reference, hence the cast.
    // Storing does not need to change the list.
    const auto bytes = pavo_test::Store([&](CArchive& ar) {
        const_cast<CObList&>(copy.List()).Serialize(ar);
    });
    pavo_test::Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCount(), 6);
    // A CObList frees its nodes but not the objects they point to, so the loaded elements are
    // deleted here. GetNext moves p on before the delete takes place.
    for (POSITION p = loaded.GetHeadPosition(); p;)
        delete loaded.GetNext(p);
}

TEST(CDrawTransforms, FindDeformationAsksTheEnclosingObject)
{
    RecordingGroup group;
    RecordingShape* pChild = AddShape(group, 0, 0);
    pChild->Record(kTransformDeform, 0.0);
    // The child has a deformation element with nothing attached, and its group has no such element
    // yet, so the search comes back empty.
    EXPECT_EQ(pChild->FindDeformation(), nullptr);

    const Deformation deformation;
    group.Record(kTransformRotate, 0.1);
    group.Record(kTransformDeform, 0.0)->SetDeformation(&deformation);
    CTransfoSpes* pFound = pChild->FindDeformation();
    ASSERT_NE(pFound, nullptr);
    // Both calls give the same pointer: the child hands out the group's object, not a copy, so its
    // lifetime is not the child's concern to manage.
    EXPECT_EQ(pFound, group.FindDeformation());

    // Directly under a page: nothing to ask.
    PageLike page;
    RecordingShape* pOnPage = AddShape(page, 0, 0);
    pOnPage->Record(kTransformDeform, 0.0);
    EXPECT_EQ(pOnPage->FindDeformation(), nullptr);
}

TEST(CDrawTransforms, UndoRestoresChildOffsets)
{
    RecordingGroup group;
    RecordingShape* pChild = AddShape(group, 100, 0);

    // Rotation about the origin, then a translation: what Transform records.
    group.Record(kTransformRotate, std::numbers::pi / 2, 0.0, {}, FALSE);
    // The child gets the same rotation as the group, so that undoing the group's element has a
    // matching one to remove.
    pChild->Record(kTransformRotate, std::numbers::pi / 2, 0.0, {}, FALSE);
    group.TransformGeometry(TRUE, FALSE);
    // A quarter turn about the origin takes (100,0) to (0,100).
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(0, 100));
    group.Record(kTransformTranslate, 5.0, 7.0);
    group.TransformGeometry(TRUE, FALSE);
    // The offset is worked out from the whole list again, giving (0 + 5, 100 + 7). Had the
    // rotation been applied a second time to (0,100), the result would be (-95,7).
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(5, 107));
    EXPECT_GE(pChild->geometries, 2);

    // Undo: RemoveTransformAt (0), then TransformGeometry (TRUE, FALSE).
    group.RemoveTransformAt(0);
    // Removing the element does not stand in for this step: the offsets are recomputed from the
    // elements that are left.
    group.TransformGeometry(TRUE, FALSE);
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(0, 100));
    EXPECT_EQ(pChild->Items().size(), 1u); // no translation to match

    // The rotation has moved up to index 0 now that the translation is gone. With the list empty,
    // the offset returns to the original (100,0).
    group.RemoveTransformAt(0);
    group.TransformGeometry(TRUE, FALSE);
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(100, 0));
    EXPECT_TRUE(pChild->Items().empty()); // the child's copy went too
}

TEST(CDrawTransforms, TransformGeometryStopsAtADeformation)
{
    RecordingGroup group;
    RecordingShape* pChild = AddShape(group, 100, 0);
    group.Record(kTransformScale, 2.0, 2.0, {}, FALSE);
    group.Record(kTransformDeform, 0.0);
    group.Record(kTransformTranslate, 1.0, 1.0); // after the deformation
    group.TransformGeometry(TRUE, FALSE);
    // The scaling doubles 100 to 200 and the deformation ends the walk. If the later translation
    // counted too, the offset would be (201,1).
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(200, 0));

    // A scaling along an axis keeps its angle: the offset lands where the
    // transformation itself puts it.
    RecordingGroup axis;
    RecordingShape* pOther = AddShape(axis, 100, 0);
    // The last argument is the axis angle, a quarter turn, so the factor 2 acts along y. The
    // offset (100,0) has no part in that direction and stays; with the angle lost it would become
    // (200,0).
    axis.Record(kTransformAxisScale, 2.0, 1.0, {}, FALSE, std::numbers::pi / 2);
    axis.TransformGeometry(TRUE, FALSE);
    EXPECT_EQ(DirectOffset(&axis, pOther), CPoint(100, 0));
}

TEST(CDrawTransforms, CompositeRemoveTransformAtByChildKind)
{
    RecordingGroup group;
    RecordingShape* pPlain = new RecordingShape;
    RecordingShape* pTable = new RecordingShape;
    RecordingShape* pClone = new RecordingShape;
    pTable->tableKind = 1;
    pClone->clone = 1;
    // The children hold the same two elements as the group, so the scaling is at index 0 and the
    // rotation at index 1 in all four lists.
    for (RecordingShape* p : {pPlain, pTable, pClone}) {
        group.AddChildTail(0, 0, p);
        p->SetParent(&group);
        p->Record(kTransformRotate, 0.5);
        p->Record(kTransformScale, 2.0, 2.0);
    }
    group.Record(kTransformRotate, 0.5);
    group.Record(kTransformScale, 2.0, 2.0);

    group.RemoveTransformAt(1);
    EXPECT_EQ(group.Items().size(), 1u);
    // Tables by index, plain children by value, clones not at all.
    EXPECT_EQ(pTable->removedAt, std::vector<int>{1});
    EXPECT_EQ(pPlain->Items().size(), 1u);
    // The rotation was the element removed from the group, so the plain child loses its equal one
    // and keeps the scaling.
    EXPECT_EQ(pPlain->Items()[0].kind, kTransformScale);
    EXPECT_EQ(pClone->Items().size(), 2u);

    RecordingGroup empty;
    empty.RemoveTransformAt(5); // nothing to remove: nothing happens
    // The group still has one element, so index 3 is out of range and throws. The empty composite
    // above returns quietly for index 5, which means emptiness is tested before the range.
    EXPECT_THROW(group.RemoveTransformAt(3), CInvalidArgException);
}

TEST(CDrawTransforms, CompositeDeformationElementRemovesTheBlocksDeformation)
{
    Recording<CTTBlock> block;
    block.m_pDeformation = new Deformation;
    // The child is a recording shape and not a character, so it shows which children the block
    // leaves alone when its deformation is removed.
    RecordingShape* pChar = AddShape(block, 0, 0);
    pChar->Record(kTransformDeform, 0.0);
    block.Record(kTransformDeform, 0.0);
    block.RemoveTransformAt(0);
    EXPECT_EQ(block.m_pDeformation, nullptr);
    // The block takes its own element off; a child that is no character
    // keeps its list.
    EXPECT_EQ(block.Items().size(), 0u);
    EXPECT_EQ(pChar->Items().size(), 1u);
}

TEST(CDrawTransforms, CompositeListOperationsReachTheChildren)
{
    RecordingGroup group;
    RecordingShape* pChild = AddShape(group, 0, 0);
    pChild->Record(kTransformRotate, 0.5);
    pChild->Record(kTransformTranslate, 3.0, 4.0);
    pChild->Record(kTransformSlantX, 0.1);
    group.Record(kTransformRotate, 0.5);
    group.Record(kTransformTranslate, 3.0, 4.0);
    group.Record(kTransformSlantX, 0.1);

    // The key is copied first: it may be the composite's own element.
    POSITION pos;
    group.GetFirstTransformPosition(pos);
    // The head is the slant, and the children are searched for an equal element as well. The order
    // of group and child removal must not matter to the key's values.
    group.RemoveTransform(group.GetNextTransform(pos));
    EXPECT_EQ(group.Items().size(), 2u);
    EXPECT_FALSE(pChild->HasSlant());

    group.RemoveTransformsOfKind(kTransformTranslate);
    EXPECT_EQ(group.Items().size(), 1u);
    EXPECT_EQ(pChild->Items().size(), 1u);

    group.RemoveAllTransforms();
    EXPECT_TRUE(group.Items().empty());
    EXPECT_TRUE(pChild->Items().empty());
    // Clearing the list does not take the composite's group transform away, so callers still get
    // an object.
    EXPECT_NE(group.GetGroupTransform(), nullptr);
}

TEST(CDrawTransforms, SimplifyMergesRunsOfScalingsAndTranslations)
{
    // Has the same fields as Item but is kept apart because these are input values, handed to
    // Record in the order they were applied.
    struct Elem {
        int kind;
        double a, b;
        CPoint centre;
        BOOL flag;
    };
    // The two lists run in opposite directions: input is oldest first, as recorded, and the
    // expected result is newest first, as Items() returns it.
    struct Case {
        const char* name;
        std::vector<Elem> oldestFirst;
        std::vector<Item> newestFirst;
    };
    // The scaling cases follow from composing x' = a * x + t. Doubling about 100 gives 2x - 100,
    // and halving that about 0 gives x - 50, a translation. Doubling about 20000000 and then
    // scaling by 1.5 gives 3x - 30000000, whose fixed point is 15000000. With 0.6 instead it is
    // 1.2x - 12000000, fixed at 60000000, which exceeds the limit, so the centre becomes 0. In
    // translations 50.7 counts as 50, and the merged element has a FALSE flag.
    const std::vector<Case> cases = {
        {"translations add their whole parts",
         {{kTransformTranslate, 100, 0, {}, TRUE}, {kTransformTranslate, 0, 50.7, {}, TRUE}},
         {{kTransformTranslate, 100, 50, {}, FALSE}}},
        {"cancelling translations leave nothing",
         {{kTransformTranslate, 10, -4, {}, TRUE}, {kTransformTranslate, -10, 4, {}, FALSE}},
         {}},
        {"scalings that cancel become a translation",
         {{kTransformScale, 2.0, 2.0, {100, 0}, TRUE}, {kTransformScale, 0.5, 0.5, {}, TRUE}},
         {{kTransformTranslate, -50, 0, {}, TRUE}}},
        {"scalings with different flags stay",
         {{kTransformScale, 2.0, 2.0, {100, 0}, TRUE}, {kTransformScale, 0.5, 0.5, {}, FALSE}},
         {{kTransformScale, 0.5, 0.5, {}, FALSE}, {kTransformScale, 2.0, 2.0, {100, 0}, TRUE}}},
        {"merged scalings act about the merged centre",
         {{kTransformScale, 2.0, 2.0, {20000000, 0}, TRUE}, {kTransformScale, 1.5, 1.5, {}, TRUE}},
         {{kTransformScale, 3.0, 3.0, {15000000, 0}, TRUE}}},
        {"a merged centre beyond the limit is 0",
         {{kTransformScale, 2.0, 2.0, {20000000, 0}, TRUE}, {kTransformScale, 0.6, 0.6, {}, TRUE}},
         {{kTransformScale, 1.2, 1.2, {}, TRUE}}},
        {"other kinds keep their places",
         {{kTransformRotate, 0.5, 0, {1, 1}, FALSE},
          {kTransformTranslate, 1, 2, {}, TRUE},
          {kTransformTranslate, 3, 4, {}, TRUE},
          {kTransformRotate, 0.25, 0, {2, 2}, TRUE}},
         {{kTransformRotate, 0.25, 0, {2, 2}, TRUE},
          {kTransformTranslate, 4, 6, {}, FALSE},
          {kTransformRotate, 0.5, 0, {1, 1}, FALSE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingShape s;
        for (const Elem& e : c.oldestFirst)
            s.Record(e.kind, e.a, e.b, e.centre, e.flag);
        // Set after recording, as an arbitrary point. Merging rewrites the list without undoing
        // anything, so unlike a removal it must leave this point where it is.
        s.Gradient() = CPoint(123, -45);
        s.SimplifyTransforms();
        const std::vector<Item> items = s.Items();
        // Stops the case on a size mismatch, since the loop below indexes both lists.
        ASSERT_EQ(items.size(), c.newestFirst.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].kind, c.newestFirst[i].kind);
            // Products such as 2.0 * 0.6 need not equal the literal 1.2 exactly.
            EXPECT_NEAR(items[i].a, c.newestFirst[i].a, 1e-12);
            EXPECT_NEAR(items[i].b, c.newestFirst[i].b, 1e-12);
            EXPECT_EQ(items[i].centre, c.newestFirst[i].centre);
            EXPECT_EQ(items[i].flag, c.newestFirst[i].flag);
        }
        EXPECT_EQ(s.Gradient(), CPoint(123, -45));
        // The geometry is recomputed once per call, also in the case where no two elements could
        // be merged.
        EXPECT_EQ(s.geometries, 1);
    }

    RecordingShape empty;
    empty.SimplifyTransforms();
    // An empty list leaves nothing to recompute, so the geometry function is not reached.
    EXPECT_EQ(empty.geometries, 0);
}

TEST(CDrawTransforms, CompositeSimplifiesChildrenFirst)
{
    RecordingGroup group;
    RecordingShape* pChild = AddShape(group, 10, 0);
    // Both lists get two translations by 1, and each is expected to shrink to a single translation
    // by 2.
    for (int i = 0; i < 2; ++i) {
        pChild->Record(kTransformTranslate, 1.0, 0.0);
        group.Record(kTransformTranslate, 1.0, 0.0);
    }
    group.SimplifyTransforms();
    EXPECT_EQ(pChild->Items().size(), 1u);
    ASSERT_EQ(group.Items().size(), 1u);
    EXPECT_EQ(group.Items()[0].a, 2.0);
    // The group's merged translation moves the child from 10 to 12. The child's own list does not
    // add to its offset, or the result would be 14.
    EXPECT_EQ(DirectOffset(&group, pChild), CPoint(12, 0));
}
