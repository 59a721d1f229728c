/*
 * Checks the mark, a byte on each object, that ties together objects whose colours change
 * together. The Shape fixture counts the settings applied to it and keeps the last ones with their
 * group number, and the tests read these instead of the object's final look. They cover
 * recolouring by mark, counting and clearing marks in a group, and passing colours from one object
 * to another, with and without a matching mark.
 */
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drawing_test;

namespace {

// All bits set, which the cases below use to say that no colour is given.
constexpr COLORREF kNone = COLORREF(-1);

// The cast is right because the object added is the Shape created in the same expression.
Shape* Marked(CComplexDraw* pParent, BYTE mark)
{
    auto* pShape = static_cast<Shape*>(AddTail(pParent, new Shape(CRect(0, 0, 10, 10))));
    pShape->SetColorMark(mark);
    return pShape;
}

} // namespace

TEST(ColorMarks, RecolorIfMarkedChangesOnlyMarkedObjects)
{
    struct Case {
        const char* name;
        COLORREF line, fill;
        BYTE mark;
        COLORREF color, second;
        // 11 stands for fill and line together, 8 for the fill and 9 for the second colour. The
        // loop compares how many were applied and which came last.
        std::vector<int> groups; // applied, in order
    } cases[] = {
        {"line and fill alike: both", RGB(1, 1, 1), RGB(1, 1, 1), 3, RGB(9, 9, 9), kNone, {11}},
        {"line and fill differ: fill only", RGB(1, 1, 1), RGB(2, 2, 2), 3, RGB(9, 9, 9), kNone,
         {8}},
        {"with a second colour", RGB(1, 1, 1), RGB(2, 2, 2), 3, RGB(9, 9, 9), RGB(7, 7, 7),
         {8, 9}},
        {"no colour", RGB(1, 1, 1), RGB(1, 1, 1), 3, kNone, RGB(7, 7, 7), {}},
        {"another mark", RGB(1, 1, 1), RGB(1, 1, 1), 4, RGB(9, 9, 9), kNone, {}},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.SetColorMark(3);
        shape.Settings().m_lineColor = c.line;
        shape.Settings().m_fillColor = c.fill;
        shape.RecolorIfMarked(c.mark, c.color, 0, nullptr, c.second);
        EXPECT_EQ(shape.m_nApplyCalls, int(c.groups.size())) << c.name;
        if (!c.groups.empty()) {
            EXPECT_EQ(shape.m_nLastGroup, c.groups.back()) << c.name;
            // The settings still carry the fill colour when the last call was for the second
            // colour, so this holds for the pair 8, 9 as well.
            EXPECT_EQ(shape.m_lastApplied.m_fillColor, c.color) << c.name;
            EXPECT_EQ(shape.GetManagerMark(), kManagerLook) << c.name;
        } else {
            // An object that was not recoloured must not be marked as changed either.
            EXPECT_EQ(shape.GetManagerMark(), kManagerNothing) << c.name;
        }
    }
}

TEST(ColorMarks, CountAndClearAcrossAGroup)
{
    Group group;
    group.SetColorMark(5);
    Marked(&group, 1);
    Shape* a = Marked(&group, 5);
    Shape* b = Marked(&group, 5);
    // The count includes the group itself: the group, a and b make 3, and the child with mark 1 is
    // left out.
    EXPECT_EQ(group.HasColorMark(5), 3);
    // Each call clears one mark and returns its object, so a caller can record every change and
    // repeat until it gets nullptr.
    EXPECT_EQ(group.ClearColorMark(5), &group); // its own first, one at a time
    EXPECT_EQ(group.HasColorMark(5), 2);
    EXPECT_EQ(group.ClearColorMark(5), a);
    EXPECT_EQ(b->GetColorMark(), 5);
    EXPECT_EQ(group.ClearColorMark(5), b);
    EXPECT_EQ(group.ClearColorMark(5), nullptr);
}

TEST(ColorMarks, PassingColoursBetweenMarkedObjects)
{
    Shape source, target;
    source.SetColorMark(2);
    target.SetColorMark(2);
    source.Settings().m_fillColor = RGB(4, 5, 6);

    target.MatchColors(&target, 8);
    EXPECT_EQ(target.m_nApplyCalls, 0); // not with itself
    Shape other;
    other.SetColorMark(3);
    target.MatchColors(&other, 8);
    EXPECT_EQ(target.m_nApplyCalls, 0); // not from another mark
    target.MatchColors(&source, 8);
    EXPECT_EQ(target.m_nApplyCalls, 1);
    EXPECT_EQ(target.m_lastApplied.m_fillColor, RGB(4, 5, 6));
    EXPECT_FALSE(target.m_lastToChildren);

    target.RecolorFrom(&source, 0, RGB(1, 1, 1), RGB(2, 2, 2), nullptr, 0, 0, 0, 0);
    EXPECT_EQ(target.m_nApplyCalls, 1); // flag 0
    // With a gradient the second colour is part of the look, and the count rises by two, from 1 to
    // 3.
    target.Settings().m_fillKind = kFillGradient;
    target.RecolorFrom(&source, 1, RGB(1, 1, 1), RGB(2, 2, 2), nullptr, 0, 0, 0, 0);
    EXPECT_EQ(target.m_nApplyCalls, 3); // fill and line, then the second colour
    EXPECT_EQ(target.m_lastApplied.m_secondColor, RGB(2, 2, 2));

    // Copied without any mark, child by child.
    Group from, to;
    Shape* f = Marked(&from, 0);
    f->Settings().m_lineColor = RGB(7, 8, 9);
    Shape* t = Marked(&to, 0);
    Marked(&to, 0);
    // Children are paired by position: the first of each group match, and the extra child of the
    // target group has no partner to copy from.
    to.CopyMarkedColors(&from);
    EXPECT_EQ(t->m_lastApplied.m_lineColor, RGB(7, 8, 9));
}

TEST(ColorMarks, MatchColorsRepaintsAtOnce)
{
    PageScene scene;
    auto* pSource = static_cast<Shape*>(AddTail(scene.page.get(), new Shape(CRect(0, 0, 100, 100))));
    auto* pTarget =
        static_cast<Shape*>(AddTail(scene.page.get(), new Shape(CRect(0, 0, 100, 100)), 500, 0));
    pSource->SetColorMark(1);
    pTarget->SetColorMark(1);
    pTarget->MatchColors(pSource, 8);
    // One change must cause one repaint request, and the flag stored with it says that the view is
    // to be updated without delay.
    ASSERT_EQ(scene.view.m_invalidated.size(), 1u);
    EXPECT_TRUE(scene.view.m_updateNow[0]);
}
