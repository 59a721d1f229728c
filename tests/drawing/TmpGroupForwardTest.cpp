// What the selection answers for its members: the single member's answer,
// else the composite's or a fixed one.
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "tests/drawing/DrawFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace drawing_test;

namespace {

// A leaf that answers yes (or its kind) to every type query.
class Typed : public Shape {
public:
    // The mask goes straight into the field, so a test can give its members different masks, such
    // as the 15 and 1 used below.
    explicit Typed(int mask = 15) { m_nHandleMask = mask; }
    // Kinds 2 and 3 differ from each other and from a plain TRUE, so an answer forwarded to the
    // wrong query shows up in the table.
    int GetTextKind() override { return 2; }
    BOOL IsWWBlock() override { return TRUE; }
    BOOL IsTextRect() override { return TRUE; }
    BOOL IsCell() override { return TRUE; }
    int GetTableKind() override { return 3; }
    BOOL IsTreeDiagram() override { return TRUE; }
    BOOL IsTTChar() override { return TRUE; }
    BOOL IsTTSymbol() override { return TRUE; }
    BOOL IsPicture() override { return TRUE; }
    BOOL HasSeveralChildren() override { return TRUE; }
    // Answers no because the empty selection is expected to say 1 to this query; a 0 with one
    // member then shows that the member was asked.
    BOOL IsFigure() override { return FALSE; }
};

} // namespace

TEST(TmpGroupForward, QueriesWithNoneOneAndSeveralMembers)
{
    struct Query {
        const char* name;
        // The int result lets one table hold flags and kinds, and makes the comparison exact: a
        // flag has to be 1, not just non-zero.
        std::function<int(CTmpGroup&)> ask;
        int none, one, several;
    };
    // With two members the handle mask stays 15 although the masks are 15 and 1; an intersection
    // would give 1. CanGroup turns to 1 only once there are several members.
    const Query queries[] = {
        {"GetTextKind", [](CTmpGroup& g) { return g.GetTextKind(); }, 0, 2, 0},
        {"IsWWBlock", [](CTmpGroup& g) { return g.IsWWBlock(); }, 0, 1, 0},
        {"IsTextRect", [](CTmpGroup& g) { return g.IsTextRect(); }, 0, 1, 0},
        {"IsCell", [](CTmpGroup& g) { return g.IsCell(); }, 0, 1, 0},
        {"GetTableKind", [](CTmpGroup& g) { return g.GetTableKind(); }, 0, 3, 0},
        {"IsTreeDiagram", [](CTmpGroup& g) { return g.IsTreeDiagram(); }, 0, 1, 0},
        {"IsTTChar", [](CTmpGroup& g) { return g.IsTTChar(); }, 0, 1, 0},
        {"IsTTSymbol", [](CTmpGroup& g) { return g.IsTTSymbol(); }, 0, 1, 0},
        {"IsPicture", [](CTmpGroup& g) { return g.IsPicture(); }, 0, 1, 0},
        {"HasSeveralChildren", [](CTmpGroup& g) { return g.HasSeveralChildren(); }, 0, 1, 0},
        {"IsFigure", [](CTmpGroup& g) { return g.IsFigure(); }, 1, 0, 0},
        {"IsClone", [](CTmpGroup& g) { return g.IsClone(); }, 0, 0, 0},
        {"GetHandleMask", [](CTmpGroup& g) { return g.GetHandleMask(); }, 0, 15, 15},
        {"CanGroup", [](CTmpGroup& g) { return g.CanGroup(); }, 0, 0, 1},
        {"GetReshapeState", [](CTmpGroup& g) { return g.GetReshapeState(); }, 0, 0, 0},
        {"GetOutlinePartCount", [](CTmpGroup& g) { return g.GetOutlinePartCount(); }, 0, 0, 0},
        {"IsTangentPointSelected", [](CTmpGroup& g) { return g.IsTangentPointSelected(); }, 0, 0, 0},
    };
    PageScene s;
    auto* first = new Typed(15);
    auto* second = new Typed(1);
    AddTail(s.page.get(), first, 100, 100);
    AddTail(s.page.get(), second, 500, 100);
    // Taken before anything is selected and used in all three passes, so the page has to keep the
    // same group object while its membership changes.
    CTmpGroup& sel = *s.page->GetSelectionGroup();
    for (const Query& q : queries)
        EXPECT_EQ(q.ask(sel), q.none) << q.name << " with no member";
    s.page->SelectObject(first, FALSE);
    for (const Query& q : queries)
        EXPECT_EQ(q.ask(sel), q.one) << q.name << " with one member";
    s.page->SelectObject(second, TRUE);
    for (const Query& q : queries)
        EXPECT_EQ(q.ask(sel), q.several) << q.name << " with two members";
}

TEST(TmpGroupForward, SingleMemberAnswersAsItself)
{
    PageScene s;
    auto* pShape = new Shape(CRect(0, 0, 100, 200));
    // The offset is far from the origin so that a rectangle moved by it could not pass for the
    // member's own (0, 0, 100, 200) checked below.
    AddTail(s.page.get(), pShape, 4000, 5000);
    CTmpGroup& sel = *s.page->GetSelectionGroup();
    s.page->SelectObject(pShape, FALSE);
    CRect rc;
    sel.GetRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 100, 200));
    EXPECT_EQ(sel.GetParent(), s.page.get());
    EXPECT_TRUE(sel.IsOrContains(pShape));

    CSettings style;
    style.m_fillColor = RGB(1, 2, 3);
    // A suspended view holds back only the manager mark: the settings still reach the shape, which
    // is why the call count below ends at 2.
    s.app.m_nViewSuspended = 1;
    sel.ApplySettings(style, 8, TRUE);
    EXPECT_EQ(pShape->GetManagerMark(), kManagerNothing) << "no mark while the view is suspended";
    s.app.m_nViewSuspended = 0;
    sel.ApplySettings(style, 8, TRUE);
    EXPECT_EQ(pShape->m_nApplyCalls, 2);
    EXPECT_EQ(pShape->GetManagerMark(), kManagerLook);
}

TEST(TmpGroupForward, CanGroup)
{
    struct Case {
        const char* name;
        int kind; // 0 plain, 1 a clone, 2 inside a group, 3 has a clone on the page
        BOOL expected;
    };
    const Case cases[] = {
        {"two plain objects", 0, TRUE},
        {"one is a clone", 1, FALSE},
        {"one lies in a group", 2, FALSE},
        {"one has a clone", 3, FALSE},
    };
    for (const Case& c : cases) {
        PageScene s;
        auto* plain = new Shape(CRect(0, 0, 10, 10));
        // On the page in every case but never selected; only kind 1 uses it, as the clone's
        // source.
        auto* source = new Shape(CRect(0, 0, 10, 10));
        AddTail(s.page.get(), plain);
        AddTail(s.page.get(), source);
        CDraw* second = nullptr;
        if (c.kind == 1) {
            auto* k = new CClone;
            k->SetSource(source);
            source->AddClone(k);
            second = k;
        } else {
            second = new Shape(CRect(0, 0, 10, 10));
        }
        if (c.kind == 2) {
            auto* pGroup = new Group;
            AddTail(s.page.get(), pGroup);
            AddTail(pGroup, second);
        } else {
            AddTail(s.page.get(), second);
        }
        // Here both members are plain shapes; the clone stays unselected, and its being on the
        // page is enough to refuse grouping.
        if (c.kind == 3) {
            auto* k = new CClone;
            k->SetSource(plain);
            plain->AddClone(k);
            AddTail(s.page.get(), k);
        }
        s.page->SelectObject(plain, FALSE);
        s.page->SelectObject(second, TRUE);
        EXPECT_EQ(s.page->GetSelectionGroup()->CanGroup(), c.expected) << c.name;
        if (c.kind == 1) {
            // The answer is not a plain yes or no: a shape selected together with a clone gives 2,
            // while two plain members give 0 in the query table.
            EXPECT_EQ(s.page->GetSelectionGroup()->IsClone(), 2) << "a clone among members";
        }
    }
}
