// Reshaping passed from a group (or the selection) to its figure children.
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "figures/CFigure.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drawing_test;

namespace {

// The first point of a figure's second part.
CPoint SecondPartStart(const CFigure& figure)
{
    // The point count of part 0 is also the index where part 1 begins, so the figure must have at
    // least two parts. The point is in the figure's own frame.
    return figure.CurrentPoints()[size_t(figure.PartPointCount(0))];
}

// A figure whose reshape state is set by the test and that records the
// commands and hit tests it receives.
class TestFigure : public CFigure {
public:
    // Builds a single part of two points. The reshape state is assigned last so that nothing done
    // while building can replace it.
    explicit TestFigure(int state = 0, int* pDeleted = nullptr) : m_pDeleted(pDeleted)
    {
        const CPoint pts[] = {{0, 0}, {100, 0}};
        BuildFromPolyline(pts, 2, CSettings(), 0, 0, 1, 4, -1, POINT{0, 0}, FALSE, 1.0, 0, 0, 0);
        m_nReshapeState = state;
    }
    ~TestFigure() override
    {
        // Each destroyed figure adds one to the test's counter, which must therefore outlive the
        // figure.
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    // Records the code and does nothing more, so a test sees what was forwarded without the
    // figure's points changing.
    void ReshapeCommand(int code, CDC*) override { m_codes.push_back(code); }
    int FindPointAt(int xPoint, int yPoint, int x, int y, double, int, int) override
    {
        // Keeps the coordinates exactly as received, so a test can check how the group converted
        // them. The default answer of -1 means no point was hit and lets the group go on to its
        // next child.
        m_lastPoint = CPoint(xPoint, yPoint);
        m_lastPosition = CPoint(x, y);
        return m_node;
    }
    // The test sets the state: a press leaves it alone.
    void SelectPoint(int, int, int, CDC*, double, int, int, CPageViewLink*) override {}
    void SetState(int state) { m_nReshapeState = state; }

    std::vector<int> m_codes;
    int m_node = -1;
    CPoint m_lastPoint, m_lastPosition;
    int* m_pDeleted;
};

} // namespace

TEST(ReshapeForward, StatesCombine)
{
    struct Case {
        std::vector<int> states;
        int expected;
    };
    // An empty group gives 0. Next to a 10, a state of 1 or 9 wins, a 0 or a 2 gives 5, and a 3
    // leaves the 10.
    const Case cases[] = {
        {{0, 10, 10}, 5}, {{1, 10}, 1}, {{10, 9}, 9}, {{2, 10}, 5}, {{10, 3}, 10}, {{}, 0},
    };
    for (const Case& c : cases) {
        Group group;
        for (int state : c.states)
            AddTail(&group, new TestFigure(state));
        EXPECT_EQ(group.GetReshapeState(), c.expected);
    }
    Group notFigure;
    AddTail(&notFigure, new TestFigure(10));
    AddTail(&notFigure, new Shape);
    // One child that is no figure is enough to give 0, although the figure beside it reports 10.
    EXPECT_EQ(notFigure.GetReshapeState(), 0);
}

TEST(ReshapeForward, CommandsReachTheFiguresButAlignAndMirrorDoNot)
{
    Group group;
    auto* f1 = new TestFigure;
    auto* f2 = new TestFigure;
    AddTail(&group, f1);
    AddTail(&group, f2);
    // Codes 8 to 12 must stop at the group, whereas code 2 below reaches both figures because no
    // reshape child is set.
    for (int code = 8; code <= 12; ++code)
        group.ReshapeCommand(code, nullptr);
    EXPECT_TRUE(f1->m_codes.empty());
    EXPECT_TRUE(f2->m_codes.empty());
    group.ReshapeCommand(2, nullptr);
    EXPECT_EQ(f1->m_codes, std::vector<int>{2});
    EXPECT_EQ(f2->m_codes, std::vector<int>{2});

    // A group that holds something other than figures is no figure.
    AddTail(&group, new Shape);
    group.ReshapeCommand(0, nullptr);
    // The size is still 1 from the earlier code 2, so code 0 was not passed on.
    EXPECT_EQ(f1->m_codes.size(), 1u);
}

TEST(ReshapeForward, HitAndPressWorkInTheChildsFrame)
{
    Group group;
    auto* f1 = new TestFigure;
    auto* f2 = new TestFigure;
    AddTail(&group, f1, 10, 20);
    AddTail(&group, f2, 300, 400);
    f2->m_node = 3;
    EXPECT_EQ(group.FindPointAt(1000, 1000, 5, 5, 1.0, 0, 0), 3);
    // The child's offset is taken off the point, 1000 - 300 and 1000 - 400, but added to the
    // position, 5 + 300 and 5 + 400.
    EXPECT_EQ(f2->m_lastPoint, CPoint(700, 600));
    EXPECT_EQ(f2->m_lastPosition, CPoint(305, 405));
    EXPECT_EQ(group.GetReshapeCandidate(), f2);
    // The hit test just notes a candidate; the press makes it the reshape child. A press therefore
    // has to follow a hit test that found a point.
    group.SelectPoint(3, 0, 0, nullptr, 1.0, 0, 0, nullptr);
    EXPECT_EQ(group.GetReshapeChild(), f2);
    // With a reshape child set, the command goes to that child alone and no longer to each figure.
    group.ReshapeCommand(1, nullptr);
    EXPECT_TRUE(f1->m_codes.empty());
    EXPECT_EQ(f2->m_codes, std::vector<int>{1});
    // Ending the reshape clears both pointers but leaves the group selected.
    group.EndReshape();
    EXPECT_EQ(group.GetReshapeChild(), nullptr);
    EXPECT_EQ(group.GetReshapeCandidate(), nullptr);
    EXPECT_EQ(group.IsSelected(), 1);
}

TEST(ReshapeForward, JoinMergesDeletesAndForgetsTheFigure)
{
    int deleted = 0;
    Group group;
    auto* f1 = new TestFigure(10, &deleted);
    auto* f2 = new TestFigure(10, &deleted);
    AddTail(&group, f1, 0, 0);
    AddTail(&group, f2, 1000, 50);
    // f2 was the candidate and the reshape child.
    f2->m_node = 0;
    // Makes the figure that the join will delete both candidate and reshape child, so a pointer
    // kept by the group would be left dangling.
    group.FindPointAt(1000, 50, 0, 0, 1.0, 0, 0);
    group.SelectPoint(0, 0, 0, nullptr, 1.0, 0, 0, nullptr);
    ASSERT_EQ(group.GetReshapeChild(), f2);

    // The first figure takes over the second one's part and survives. The part is shifted by the
    // difference of the offsets, (1000 - 0, 50 - 0), and the survivor then receives code 6 itself.
    group.ReshapeCommand(6, nullptr);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(group.GetChildCount(), 1);
    EXPECT_EQ(f1->GetOutlinePartCount(), 2);
    EXPECT_EQ(SecondPartStart(*f1), CPoint(1000, 50));
    EXPECT_EQ(f1->m_codes, std::vector<int>{6});
    EXPECT_EQ(group.GetReshapeChild(), nullptr);
    EXPECT_EQ(group.GetReshapeCandidate(), nullptr);
    // Later operations reach the remaining figure only.
    group.ReshapeCommand(1, nullptr);
    POINT delta{1, 1};
    // With the reshape child forgotten, the command and the move run over the remaining children;
    // neither may touch the deleted figure.
    group.MoveSelectedPoints(delta, 1, 0, 0, nullptr, 1.0, 0, 0, FALSE);
    EXPECT_EQ(f1->m_codes, (std::vector<int>{6, 1}));
}

// Joined, the two figures would pass 99 parts: nothing is merged or deleted.
TEST(ReshapeForward, AnOverFullJoinIsRefused)
{
    int deleted = 0;
    Group group;
    auto* f1 = new TestFigure(10, &deleted);
    auto* f2 = new TestFigure(10, &deleted);
    TestFigure one;
    // Each figure starts with one part, so 59 and 39 additions give 60 and 40, together 100 and
    // just one above the limit.
    for (int i = 1; i < 60; ++i)
        f1->AppendFigure(one, 0, 0);
    for (int i = 1; i < 40; ++i)
        f2->AppendFigure(one, 0, 0);
    // The state is set again after the additions so that the join finds 10 whatever they did to
    // it.
    f1->SetState(10);
    f2->SetState(10);
    AddTail(&group, f1, 0, 0);
    AddTail(&group, f2, 1000, 50);
    group.ReshapeCommand(6, nullptr);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(group.GetChildCount(), 2);
    EXPECT_EQ(f1->GetOutlinePartCount(), 60);
    EXPECT_EQ(f2->GetOutlinePartCount(), 40);
    // The refusal comes before anything is changed, so not even the first figure gets the command.
    EXPECT_TRUE(f1->m_codes.empty());
}

TEST(ReshapeForward, JoinAcrossTheSelectionDeletesFromThePage)
{
    int deleted = 0; // outlives the page, whose figures count themselves out
    PageScene s;
    auto* f1 = new TestFigure(10, &deleted);
    auto* f2 = new TestFigure(10, &deleted);
    AddTail(s.page.get(), f1, 100, 100);
    AddTail(s.page.get(), f2, 600, 100);
    // The figures are selected in the reverse of their page order, and f1 is still the one that
    // must survive.
    s.page->SelectObject(f2, FALSE);
    s.page->SelectObject(f1, TRUE);
    CTmpGroup& sel = *s.page->GetSelectionGroup();
    sel.ReshapeCommand(6, nullptr);
    // The figure has to leave the page as well as the selection, since either one would otherwise
    // hold a deleted object.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(s.page->GetChildCount(), 1) << "the page holds no deleted figure";
    EXPECT_EQ(sel.GetChildCount(), 1);
    EXPECT_FALSE(sel.Contains(f2));
    // Relative to f1 the absorbed part starts at (600 - 100, 100 - 100).
    EXPECT_EQ(SecondPartStart(*f1), CPoint(500, 0));
}

TEST(ReshapeForward, OutlinePartsAndFindFigure)
{
    Group group;
    auto* three = new TestFigure;
    TestFigure one, other;
    three->AppendFigure(one, 0, 0);
    three->AppendFigure(other, 0, 0);
    auto* two = new TestFigure;
    two->AppendFigure(one, 0, 0);
    auto* line = new CRectangle;
    BuildRectangleObject(line, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
    AddTail(&group, three);
    AddTail(&group, two);
    AddTail(&group, line);
    // The figures bring 3 and 2 parts and the plain rectangle counts as one, although it is no
    // figure.
    EXPECT_EQ(group.GetOutlinePartCount(), 6);

    // The figure inside a nested group: the offsets on its path add up and
    // the nested group owns it.
    Group outer;
    auto* inner = new Group;
    auto* deep = new TestFigure;
    AddTail(&outer, new Shape, 5000, 5000);
    AddTail(&outer, inner, 100, 200);
    AddTail(inner, deep, 10, 20);
    CFigure* pFound = nullptr;
    CComplexDraw* pOwner = nullptr;
    // Starts at (1, 1) to show that the search adds to the caller's value: 1 + 100 + 10 = 111 and
    // 1 + 200 + 20 = 221. The offset of the shape passed over, 5000, must not be included.
    POINT offset{1, 1};
    outer.FindFigure(&pFound, &pOwner, &offset);
    EXPECT_EQ(pFound, deep);
    EXPECT_EQ(pOwner, inner);
    EXPECT_EQ(CPoint(offset), CPoint(111, 221));
}
