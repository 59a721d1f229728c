// The clone commands: a clone placed by a click, clones removed or turned into originals, a clone's source
// selected; each an undo step of its own.
#include "drawing/CClone.h"
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "undo/CCloneTask.h"
#include "view/input/MouseStates.h"

#include <gtest/gtest.h>

#include <vector>

using view_test::Command;
using view_test::MouseScene;
using view_test::Update;

namespace {

// A snapshot of originals and clones alike, in page order. The pointers are borrowed from the
// page, so the list is taken again after a command or an undo that changes the objects.
std::vector<CDraw*> CloneTestObjects(MouseScene& s)
{
    std::vector<CDraw*> out;
    for (POSITION pos = s.Page()->GetFirstChildPosition(nullptr); pos;)
        out.push_back(s.Page()->GetNextChild(&pos));
    return out;
}

// Counts from a fresh snapshot at each call, so it can be used before and after a command.
int CloneTestCount(MouseScene& s)
{
    int n = 0;
    for (CDraw* p : CloneTestObjects(s))
        n += p->IsClone() ? 1 : 0;
    return n;
}

// A rectangle with n clones beside it, the rectangle selected; the clone tasks are dropped from the stack.
CDraw* RectWithClones(MouseScene& s, int n)
{
    CDraw* box = view_test::AddRect(s, s.P(1000000, 1000000).x, s.P(1000000, 1000000).y);
    for (int i = 0; i < n; ++i) {
        // The task is given the document and an offset but no source object, so the rectangle has
        // to be the selection each time one is added.
        s.Page()->SelectObject(box, FALSE);
        // Offsets grow with i: three clones stand 2500000, 5000000 and 7500000 to the side, so
        // that none covers another.
        s.Tasks().AddTask(new CCloneTask(&s.doc, 2500000 * (i + 1), 0));
    }
    // With the stack empty, GetCount in the tests counts only the steps of the command under test.
    // With n = 0 the result is just a selected rectangle.
    s.Tasks().RemoveAll();
    s.Page()->SelectObject(box, FALSE);
    return box;
}

// Gives the first clone in page order, or null when the page has none.
CClone* CloneTestFirstClone(MouseScene& s)
{
    for (CDraw* p : CloneTestObjects(s))
        if (p->IsClone())
            return dynamic_cast<CClone*>(p);
    return nullptr;
}

} // namespace

TEST(CloneCommands, ACloneIsPlacedByAClickAndACloneIsNotCloned)
{
    MouseScene s;
    CDraw* box = RectWithClones(s, 0);
    EXPECT_TRUE(Update(s, ID_CREATE_CLONE).m_bEnabled);
    EXPECT_TRUE(Update(s, ID_REPLICATION).m_bEnabled);
    Command(s, ID_CREATE_CLONE);
    ASSERT_EQ(s.view.GetMouseState(), MS_PLACE_CLONE);
    s.view.OnMouseMove(0, CPoint(300, 200));
    s.Click(CPoint(300, 200));
    // The click ends the placement by itself: the state is idle again, with one clone made and one
    // task pushed.
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    EXPECT_EQ(CloneTestCount(s), 1);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_TRUE(box->HasClones(FALSE));

    CClone* clone = CloneTestFirstClone(s);
    s.Page()->SelectObject(clone, FALSE);
    EXPECT_FALSE(Update(s, ID_CREATE_CLONE).m_bEnabled) << "a clone is not top-level";
    EXPECT_FALSE(Update(s, ID_REPLICATION).m_bEnabled) << "a clone is not top-level";
    // The command is sent even though its update reports it disabled, and no placement may start.
    Command(s, ID_CREATE_CLONE);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);
    s.Page()->GetSelectionGroup()->EmptyLists();
    EXPECT_FALSE(Update(s, ID_CREATE_CLONE).m_bEnabled);
}

TEST(CloneCommands, AConvertedCloneKeepsItsPlaceAndLeavesTheOthers)
{
    MouseScene s;
    CDraw* box = RectWithClones(s, 2);
    CClone* clone = CloneTestFirstClone(s);
    EXPECT_FALSE(Update(s, ID_CONVERT_TO_ORIGINAL).m_bEnabled) << "the source is no clone";
    s.Page()->SelectObject(clone, FALSE);
    EXPECT_TRUE(Update(s, ID_CONVERT_TO_ORIGINAL).m_bEnabled);
    // Read before the command, because a different object, the new original, stands in the clone's
    // place afterwards.
    const CPoint place = s.Offset(clone);
    Command(s, ID_CONVERT_TO_ORIGINAL);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(CloneTestCount(s), 1) << "the other clone stays";
    // The source, the remaining clone and the new original: a conversion exchanges one object for
    // another and adds none.
    EXPECT_EQ(CloneTestObjects(s).size(), 3u);
    CDraw* copy = s.view.GetSingleSelection();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsClone());
    EXPECT_EQ(s.Offset(copy), place);
    // The source still counts as having clones, through the one that was not converted.
    EXPECT_TRUE(box->HasClones(FALSE));
    s.Tasks().Undo();
    EXPECT_EQ(CloneTestCount(s), 2);
}

TEST(CloneCommands, AllClonesBecomeOriginalsInOneStepAndComeBackInOne)
{
    MouseScene s;
    CDraw* box = RectWithClones(s, 3);
    EXPECT_TRUE(Update(s, ID_CLONES_TO_ORIGINALS).m_bEnabled);
    Command(s, ID_CLONES_TO_ORIGINALS);
    EXPECT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(CloneTestCount(s), 0);
    // One source and three former clones, the same four objects' worth as before. Undo must give
    // four again, with three of them clones, so neither direction leaves duplicates.
    EXPECT_EQ(CloneTestObjects(s).size(), 4u);
    EXPECT_FALSE(box->HasClones(FALSE));
    s.Tasks().Undo();
    EXPECT_EQ(CloneTestCount(s), 3);
    EXPECT_EQ(CloneTestObjects(s).size(), 4u);
}

TEST(CloneCommands, DeletedClonesComeBackByUndo)
{
    MouseScene s;
    RectWithClones(s, 2);
    EXPECT_TRUE(Update(s, ID_DELETE_CLONES).m_bEnabled);
    Command(s, ID_DELETE_CLONES);
    // Only the rectangle is left, and without clones the command is disabled although its source
    // is still there.
    EXPECT_EQ(CloneTestObjects(s).size(), 1u);
    EXPECT_FALSE(Update(s, ID_DELETE_CLONES).m_bEnabled);
    s.Tasks().Undo();
    EXPECT_EQ(CloneTestCount(s), 2);
}

TEST(CloneCommands, SelectingTheOriginalPutsTheSelectionOnTheSource)
{
    MouseScene s;
    CDraw* box = RectWithClones(s, 1);
    s.Page()->SelectObject(CloneTestFirstClone(s), FALSE);
    Command(s, ID_SELECT_CLONE_SOURCE);
    EXPECT_EQ(s.view.GetSingleSelection(), box);
    // Changing the selection alters no object, so there is nothing to undo and no task is pushed.
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}
