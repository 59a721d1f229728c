// Join, cap and arrow commands: the defaults of new shapes, the profile,
// the selection's undo step and the buttons' check marks.
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "tests/view/ViewCommands.h"
#include "view/commands/CLineStyleCommands.h"

#include <gtest/gtest.h>

using view_test::Command;
using view_test::Update;
using view_test::StyleOf;
using view_test::ViewScene;

namespace {

// The position goes on the page's offset list before InsertObject, and the parent is set after it.
// The pointer comes back with its own type, so callers can go on using the concrete shape.
template <class Shape>
Shape* Add(ViewScene& s, Shape* p, int x = 3000000, int y = 3000000)
{
    const POINT at{x, y};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(x, y, p, FALSE);
    p->SetParent(s.Page());
    return p;
}

CRectangle* ClosedRect(ViewScene& s)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 2000000, 1000000, 1.0, CSettings(), FALSE);
    return Add(s, p);
}

// Three points that do not close. This is a line the arrow commands accept, while ClosedRect gives
// a shape they refuse.
CLine* OpenLine(ViewScene& s)
{
    auto* p = new CLine;
    const POINT pts[3] = {{0, 0}, {1000000, 500000}, {2000000, 0}};
    p->Create(pts, 3, 1.0, CSettings(), FALSE, TRUE, FALSE);
    return Add(s, p, 5000000, 5000000);
}

// Profile values outlive the test: put them back.
struct ProfileReset {
    // Runs also when an ASSERT leaves the test early. Zero is the mitre join, so a later test
    // starts from that again.
    ~ProfileReset()
    {
        app.WriteProfileInt("Defaults", "Joins", 0);
        app.WriteProfileInt("Defaults", "Caps", 0);
    }
    // Refers into the scene, so the reset has to be declared after it: it is then destroyed first,
    // while the app still exists.
    CTavixApp& app;
};

} // namespace

TEST(LineStyles, WithNothingSelectedOnlyTheDefaultsAndTheProfileChange)
{
    ViewScene s;
    s.app.SetRegistryKey("Tavix");
    ProfileReset reset{s.app};
    Command(s, ID_JOIN_ROUND);
    Command(s, ID_CAP_SQUARE);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_lineJoin, 1);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_lineCap, 1);
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "Joins", 0), 1u);
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "Caps", 0), 1u);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_EQ(Update(s, ID_JOIN_ROUND).m_nCheck, 1);
    EXPECT_EQ(Update(s, ID_JOIN_MITRE).m_nCheck, 0);

    CTavixView another; // a new view starts from the profile
    // The reset has not run yet, so the profile still holds the two values written by the commands
    // above.
    EXPECT_EQ(another.m_defaultStyles[0][0].m_lineJoin, 1);
    EXPECT_EQ(another.m_defaultStyles[0][0].m_lineCap, 1);

    // The text-block mode keeps its own joins.
    s.app.m_mode = EditMode::TextBlock;
    // Mitre is 0, so if this command reached the shapes' default, the 1 left by the round join
    // would be lost.
    Command(s, ID_JOIN_MITRE);
    s.app.m_mode = EditMode::Selection;
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_lineJoin, 1);
}

TEST(LineStyles, AJoinTheSelectionAlreadyHasAddsNoTask)
{
    ViewScene s;
    s.app.SetRegistryKey("Tavix");
    ProfileReset reset{s.app};
    CRectangle* rect = ClosedRect(s);
    s.Page()->AddToSelection(rect, 0);
    // A new rectangle already has join 0, the mitre, so there is nothing to change and nothing to
    // undo.
    Command(s, ID_JOIN_MITRE);
    EXPECT_EQ(s.Tasks().GetCount(), 0);

    Command(s, ID_JOIN_ROUND);
    // An ASSERT, because the Undo below needs a task to take back.
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(StyleOf(rect).m_lineJoin, 1);
    Command(s, ID_JOIN_ROUND);
    EXPECT_EQ(s.Tasks().GetCount(), 1);

    s.Tasks().Undo();
    EXPECT_EQ(StyleOf(rect).m_lineJoin, 0);
}

TEST(LineStyles, ArrowsGoToOpenLinesOnly)
{
    ViewScene s;
    CRectangle* rect = ClosedRect(s);
    s.Page()->AddToSelection(rect, 0);
    Command(s, ID_END_ARROW_FIRST);
    Command(s, ID_START_ARROW_2);
    EXPECT_EQ(s.Tasks().GetCount(), 0);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_endArrow, 0);
    EXPECT_EQ(StyleOf(rect).m_endArrow, 0);

    CLine* line = OpenLine(s);
    s.Page()->AddToSelection(line, 0);
    Command(s, ID_END_ARROW_FIRST);
    // The first end arrow command stores 6, and both default entries take it along with the line.
    // With only the rectangle selected, the default stayed 0.
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_endArrow, 6);
    EXPECT_EQ(s.view.m_defaultStyles[0][1].m_endArrow, 6);
    EXPECT_EQ(StyleOf(line).m_endArrow, 6);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(Update(s, ID_END_ARROW_FIRST).m_nCheck, 1);
    EXPECT_EQ(Update(s, ID_END_ARROW_FIRST + 1).m_nCheck, 0);

    Command(s, ID_START_ARROW_2);
    EXPECT_EQ(StyleOf(line).m_startArrow, 2);
    // The start arrow does not merge with the end arrow: two commands, two undo steps.
    EXPECT_EQ(s.Tasks().GetCount(), 2);
}
