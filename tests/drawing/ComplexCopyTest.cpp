// Composites transformed, copied, measured and converted as wholes.
#include "drawing/CClone.h"
#include "drawing/CEtoile.h"
#include "drawing/CRectangle.h"
#include "figures/CFigure.h"
#include "graphictext/wordart/CTag.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

using namespace drawing_test;

namespace {

// Follows the transform list by position. GetNextTransform moves pos on, so the loop ends when pos
// becomes null, and an object without transformations gives 0.
int CountTransforms(CDraw* p)
{
    int n = 0;
    POSITION pos;
    p->GetFirstTransformPosition(pos);
    while (pos) {
        p->GetNextTransform(pos);
        ++n;
    }
    return n;
}

// The caller owns the figure until it is added to a group, whose destructor then deletes it. The
// points come by value, so callers can pass a brace list and data() is writable.
CFigure* NewFigure(std::vector<CPoint> points)
{
    auto* pFigure = new CFigure;
    pFigure->BuildFromPolyline(points.data(), int(points.size()), CSettings(), 0, 0, 1, 4, -1,
                               POINT{0, 0}, FALSE, 1.0, 0, 0, 0);
    return pFigure;
}

} // namespace

// Rotating a group turns its children as well: their offsets in the group and their own outlines
// change, and each child gets its own record. Taking the group's record away and recalculating
// must bring all of that back exactly.
TEST(ComplexTransform, RotationRecordsEverywhereAndUndoRestores)
{
    PageScene s;
    Group group;
    CRectangle* a = NewRectangle(0, 0, 1000, 2000);
    CRectangle* b = NewRectangle(0, 0, 3000, 1000);
    AddTail(&group, a, 10000, 0);
    AddTail(&group, b, 0, 5000);
    // A copy taken before the turn, since it serves twice: the outline must differ from it after
    // the rotation and equal it again after the undo.
    const std::vector<CPoint> pointsA = a->DrawingPoints();

    group.Transform(COperation(kTransformRotate, std::numbers::pi / 2, 0, 0), TRUE, TRUE, TRUE);
    EXPECT_EQ(CountTransforms(&group), 1);
    EXPECT_EQ(CountTransforms(a), 1);
    EXPECT_EQ(CountTransforms(b), 1);
    EXPECT_NE(DirectOffset(&group, a), CPoint(10000, 0));
    EXPECT_NE(a->DrawingPoints(), pointsA);
    EXPECT_EQ(a->GetManagerMark(), kManagerLook);

    // Undo takes two steps. The first drops the group's only record, and the second recalculates
    // the geometry from the records that remain. With none left, the offsets return to (10000, 0)
    // and (0, 5000), and the children have lost their records too.
    group.RemoveTransformAt(0);
    group.TransformGeometry(TRUE, FALSE);
    EXPECT_EQ(CountTransforms(&group), 0);
    EXPECT_EQ(CountTransforms(a), 0);
    EXPECT_EQ(DirectOffset(&group, a), CPoint(10000, 0));
    EXPECT_EQ(DirectOffset(&group, b), CPoint(0, 5000));
    EXPECT_EQ(a->DrawingPoints(), pointsA);
}

// Unlike a rotation, a translation is recorded on the group alone. The child takes part only
// through its offset, so its outline and its own transform list stay as they were.
TEST(ComplexTransform, TranslationMovesOffsetsOnly)
{
    Group group;
    CRectangle* a = NewRectangle(0, 0, 1000, 2000);
    AddTail(&group, a, 100, 200);
    group.Settings().m_gradientPoint = CPoint(5, 5);
    const CRect bounds = group.Rect();
    const std::vector<CPoint> points = a->DrawingPoints();
    // The second argument is the horizontal move and the last one the vertical move: the offset
    // (100, 200) becomes (100 + 50, 200 + 70) = (150, 270).
    group.Transform(COperation(kTransformTranslate, 50, 0, 0, 70), FALSE, TRUE, TRUE);
    EXPECT_EQ(CountTransforms(&group), 1);
    EXPECT_EQ(CountTransforms(a), 0);
    EXPECT_EQ(a->DrawingPoints(), points);
    EXPECT_EQ(DirectOffset(&group, a), CPoint(150, 270));
    EXPECT_EQ(group.Settings().m_gradientPoint, CPoint(5, 5));
    // The group's rectangle does not follow the move of its children's offsets, so code that needs
    // the moved place cannot read it from Rect().
    EXPECT_EQ(group.Rect(), bounds);
}

TEST(ComplexTransform, TextInFigureKeepsItsFrame)
{
    Group group;
    // This type makes the group treat its text frame differently from its shape. In the same half
    // turn the shape leaves (400, 0), while the frame keeps its offset and receives no record.
    group.SetComplexType(kComplexTextInFigure);
    CRectangle* shape = NewRectangle(0, 0, 1000, 1000);
    auto* frame = new CTextRect;
    AddTail(&group, shape, 400, 0);
    AddTail(&group, frame, 300, 300);
    group.Transform(COperation(kTransformRotate, std::numbers::pi, 0, 0), TRUE, TRUE, TRUE);
    EXPECT_EQ(DirectOffset(&group, frame), CPoint(300, 300));
    EXPECT_EQ(CountTransforms(frame), 0);
    EXPECT_NE(DirectOffset(&group, shape), CPoint(400, 0));
}

// Copying a group does not copy a clone as a clone. The child in the new group is an independent
// copy of the clone's source, placed at the clone's offset and not at the source's.
TEST(ComplexCopy, CloneChildBecomesACopyOfItsSource)
{
    PageScene s;
    CRectangle* source = NewRectangle(0, 0, 1000, 1000);
    AddTail(s.page.get(), source);
    auto* pClone = new CClone;
    // The link has two ends, and both are set by hand: the clone knows its source, and the source
    // lists the clone. The count of 1 checked at the end comes from the second call.
    pClone->SetSource(source);
    source->AddClone(pClone);
    auto* group = new Group;
    AddTail(s.page.get(), group);
    AddTail(group, pClone, 700, 800);
    AddTail(group, NewRectangle(0, 0, 5, 5), 0, 0);

    std::unique_ptr<CDraw> copy(group->Clone());
    auto* pCopy = CComplexDraw::AsComplex(copy.get());
    ASSERT_TRUE(pCopy);
    const std::vector<CDraw*> kids = Children(*pCopy);
    ASSERT_EQ(kids.size(), 2u);
    // The copied child is no clone and passes IsLine, as the source rectangle does. The order of
    // children is kept, so index 0 is still the entry that was the clone.
    EXPECT_FALSE(kids[0]->IsClone());
    EXPECT_TRUE(kids[0]->IsLine());
    EXPECT_EQ(kids[0]->GetParent(), pCopy);
    EXPECT_EQ(DirectOffset(pCopy, kids[0]), CPoint(700, 800));
    EXPECT_EQ(source->GetCloneCount(), 1) << "the source gained no clone";
    EXPECT_EQ(pCopy->IsClone(), 0);
    // IsClone gives more than yes or no: a group that is no clone itself but holds one answers 2.
    // The copy answers 0 because its former clone is now an ordinary object.
    EXPECT_EQ(group->IsClone(), 2);
}

// The clone's source is the very group that contains it. Replacing the clone by a copy of its
// source would copy the group again, clone included, without end, so the clone is dropped.
TEST(ComplexCopy, CloneWhoseSourceHoldsItIsLeftOut)
{
    Group group;
    auto* pClone = new CClone;
    pClone->SetSource(&group);
    group.AddClone(pClone);
    AddTail(&group, pClone);
    AddTail(&group, new Shape(CRect(0, 0, 5, 5)));
    std::unique_ptr<CDraw> copy(group.Clone());
    EXPECT_EQ(CComplexDraw::AsComplex(copy.get())->GetChildCount(), 0)
        << "no endless copy; a plain Shape has no copy either";
}

// Frames chained in the original are chained again among their copies, but never to the originals.
// A copy that leaves part of the chain behind must not keep a link to the missing frame.
TEST(ComplexCopy, TextChainsStayChained)
{
    struct Case {
        const char* name;
        bool both;
    };
    for (const Case& c : {Case{"whole chain", true}, Case{"one frame", false}}) {
        auto* first = new CTextRect;
        auto* second = new CTextRect;
        // The frames are linked before either joins the group, so the chain exists whether or not
        // the second frame becomes a child.
        first->GetBlock()->ConnectFrame(second);
        Group group;
        AddTail(&group, first);
        if (c.both)
            AddTail(&group, second);
        std::unique_ptr<CDraw> copy(group.Clone());
        const std::vector<CDraw*> kids = Children(*CComplexDraw::AsComplex(copy.get()));
        ASSERT_EQ(kids.size(), c.both ? 2u : 1u) << c.name;
        auto* copyFirst = static_cast<CTextRect*>(kids[0]);
        // Holds in both cases: the copied text is a story of its own, so editing the copy cannot
        // change the original.
        EXPECT_FALSE(copyFirst->SharesStoryWith(*first)) << c.name;
        if (c.both) {
            auto* copySecond = static_cast<CTextRect*>(kids[1]);
            EXPECT_TRUE(copyFirst->SharesStoryWith(*copySecond)) << c.name;
            EXPECT_EQ(copyFirst->GetChainFrameCount(), 2);
            // Chain numbers start at 0, so the second of two frames has number 1.
            EXPECT_EQ(copySecond->GetChainNumber(), 1);
            // A second copy makes a second new chain.
            std::unique_ptr<CDraw> again(group.Clone());
            auto* againFirst = static_cast<CTextRect*>(Children(*CComplexDraw::AsComplex(again.get()))[0]);
            EXPECT_FALSE(againFirst->SharesStoryWith(*copyFirst));
        } else {
            EXPECT_EQ(copyFirst->GetChainFrameCount(), 1) << c.name;
            // In this case the second frame never joined the group, so no composite deletes it. In
            // the other case the group owns it, and a delete here would free it twice.
            delete second;
        }
    }
}

// A star raises the level to 9 in a group of two and on the page, but a group whose only child is
// a star reports 0. The child count therefore matters for a group.
TEST(ComplexCopy, RequiredFormatLevel)
{
    PageScene s;
    Group pair, single;
    AddTail(&pair, new CEtoile);
    AddTail(&pair, NewRectangle(0, 0, 5, 5));
    AddTail(&single, new CEtoile);
    AddTail(s.page.get(), new CEtoile);
    EXPECT_EQ(pair.GetRequiredFormatLevel(), 9);
    EXPECT_EQ(single.GetRequiredFormatLevel(), 0);
    EXPECT_EQ(s.page->GetRequiredFormatLevel(), 9);
}

// The result is a new object that the caller owns, with one outline part per rectangle. Converting
// an empty group gives null, so callers must test the result before using it.
TEST(ComplexConvert, TwoRectanglesMakeOneFigure)
{
    Group group;
    AddTail(&group, NewRectangle(0, 0, 1000, 1000), 100, 100);
    AddTail(&group, NewRectangle(0, 0, 500, 500), 2100, 3100);
    std::unique_ptr<CDraw> result(group.ConvertToFigure());
    ASSERT_TRUE(result && result->IsKindOf(RUNTIME_CLASS(CFigure)));
    auto* pFigure = static_cast<CFigure*>(result.get());
    EXPECT_EQ(pFigure->GetOutlinePartCount(), 2);
    // The second outline moves by the offsets' difference (2000, 3000).
    EXPECT_EQ(pFigure->CurrentPoints()[size_t(pFigure->PartPointCount(0))], CPoint(2000, 3000));
    EXPECT_EQ(group.GetChildCount(), 2) << "the group is left unchanged";

    Group empty;
    EXPECT_EQ(empty.ConvertToFigure(), nullptr);
}

// A member that has clones blocks the conversion of the whole group, even though the other
// rectangle could be converted.
TEST(ComplexConvert, MemberWithClonesGivesNull)
{
    Group group;
    CRectangle* a = NewRectangle(0, 0, 10, 10);
    AddTail(&group, a);
    AddTail(&group, NewRectangle(0, 0, 10, 10));
    CClone clone;
    clone.SetSource(a);
    a->AddClone(&clone);
    EXPECT_EQ(group.ConvertToFigure(), nullptr);
    // Both ends are unlinked by hand because the clone is a local object destroyed before the
    // group. Otherwise the rectangle would still list a dead clone when the group deletes it.
    a->RemoveClone(&clone);
    clone.SetSource(nullptr);
}

// Pins the limit on both sides: 99 one-part figures merge into a single figure, while 100 give a
// new group with 100 children. A caller may therefore not assume that a non-null result is a
// CFigure.
TEST(ComplexConvert, HundredPartsFallBackToAGroup)
{
    Group group;
    for (int i = 0; i < 100; ++i)
        AddTail(&group, NewFigure({CPoint(0, 0), CPoint(10, i)}), i * 20, 0);
    group.Settings().m_fillKind = kFillSolid;
    std::unique_ptr<CDraw> result(group.ConvertToFigure());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsKindOf(RUNTIME_CLASS(CFigure)));
    auto* pGroup = CComplexDraw::AsComplex(result.get());
    ASSERT_EQ(pGroup->GetChildCount(), 100);
    const std::vector<CDraw*> kids = Children(*pGroup);
    // Children keep their order and offsets: the last one was added at 99 * 20 = 1980.
    EXPECT_EQ(DirectOffset(pGroup, kids[99]), CPoint(1980, 0));
    EXPECT_EQ(kids[0]->GetParent(), pGroup);
    EXPECT_EQ(CountTransforms(pGroup), 0);

    // 99 parts still fit in one figure.
    Group fewer;
    for (int i = 0; i < 99; ++i)
        AddTail(&fewer, NewFigure({CPoint(0, 0), CPoint(10, i)}));
    std::unique_ptr<CDraw> one(fewer.ConvertToFigure());
    ASSERT_TRUE(one && one->IsKindOf(RUNTIME_CLASS(CFigure)));
    EXPECT_EQ(static_cast<CFigure*>(one.get())->GetOutlinePartCount(), 99);
}

// Applying a text style to a group changes the character set of its word art and rebuilds it,
// while text, style, parameters, colours, name and place must survive.
TEST(ComplexTextStyle, WordArtFollowsTheKeyboardCharset)
{
    // Style 4 word art with its own parameters and colours.
    auto tag = [](BYTE charset, const char* name) {
        CTag* pTag = CTag::CreateFromStyle(4);
        STagStyle record;
        // Starting from the style's defaults leaves the fields not set below, such as
        // secondColour, at their style 4 values.
        CTag::GetStyleDefaults(4, record);
        record.paramA = 3;
        record.paramB = 12;
        record.fillColour = RGB(10, 20, 30);
        pTag->InitFromText("Texte", charset, "Verdana", record, 20.0);
        pTag->SetInternalName(name);
        return pTag;
    };
    struct Case {
        const char* name;
        BYTE first, second;
        BYTE expectFirst, expectSecond;
    };
    // 1049 writes in character set 204; the first word art already using it
    // ends the walk.
    const Case cases[] = {
        {"first already 204", 204, 0, 204, 0},
        {"both replaced", 0, 0, 204, 204},
    };
    for (const Case& c : cases) {
        PageScene s;
        auto* group = new Group;
        AddTail(s.page.get(), group);
        AddTail(group, tag(c.first, "un"), 100, 200);
        AddTail(group, tag(c.second, "deux"), 300, 400);
        group->ApplyTextStyle(1049);
        // The children are fetched only after the call, because word art may have been replaced
        // and pointers kept from before could be stale.
        const std::vector<CDraw*> kids = Children(*group);
        ASSERT_EQ(kids.size(), 2u) << c.name;
        STagStyle r1, r2;
        auto* pFirst = static_cast<CTag*>(kids[0]);
        auto* pSecond = static_cast<CTag*>(kids[1]);
        pFirst->GetStyleRecord(r1);
        pSecond->GetStyleRecord(r2);
        EXPECT_EQ(r1.charSet, c.expectFirst) << c.name;
        // In the first case the walk stops at the first child, so the second keeps character set
        // 0. In the other case both start at 0 and both become 204.
        EXPECT_EQ(r2.charSet, c.expectSecond) << c.name;
        EXPECT_EQ(pSecond->GetStyleIndex(), 4);
        CString text;
        EXPECT_TRUE(pSecond->GetTagText(text));
        EXPECT_EQ(text, CString("Texte"));
        EXPECT_EQ(pSecond->GetPrivateText()->m_lfTyping.lfCharSet, c.expectSecond);
        EXPECT_EQ(r2.paramA, 3);
        EXPECT_EQ(r2.paramB, 12);
        EXPECT_EQ(r2.fillColour, RGB(10, 20, 30));
        EXPECT_EQ(r2.secondColour, COLORREF(0x007FFF));
        // "Texte" has five letters and the style draws four layers, which makes 20 children.
        EXPECT_EQ(pSecond->GetChildCount(), 4 * 5) << "rebuilt: four layers of five letters";
        EXPECT_STREQ(kids[0]->GetInternalName().GetString(), "un") << "name and place kept";
        EXPECT_EQ(DirectOffset(group, kids[0]), CPoint(100, 200));
        EXPECT_EQ(DirectOffset(group, kids[1]), CPoint(300, 400));
    }
}
