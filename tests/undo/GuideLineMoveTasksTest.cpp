// The guide-line tasks of one line: added, deleted and moved, and who owns it.
#include "undo/CGuideLineTasks.h"

#include "document/CGuideLine.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

using namespace undo_test;

namespace {

using GuideTask = UndoHarness;

int CountGuides(CPage* page)
{
    int n = 0;
    for (POSITION pos = page->GetFirstHorzGuidePosition(); pos; page->GetNextHorzGuide(pos))
        ++n;
    for (POSITION pos = page->GetFirstVertGuidePosition(); pos; page->GetNextVertGuide(pos))
        ++n;
    return n;
}

} // namespace

TEST_F(GuideTask, AddDeleteAndMoveRoundTrip)
{
    CPage* page = Page(1);
    auto* horz = new CGuideLine(0, 5000);
    ExpectRoundTrip([&] { return new CAddGuideLineTask(&m_doc, horz, 1); });
    EXPECT_EQ(CountGuides(page), 1);
    auto* vert = new CGuideLine(1, 7000);
    ExpectRoundTrip([&] { return new CAddGuideLineTask(&m_doc, vert, 0); });
    EXPECT_EQ(CountGuides(page), 2);

    // The drags have moved the lines already: the tasks record the place
    // where each drag began.
    vert->m_nPosition = 9000;
    m_stack.AddTask(new CMoveGuideLineTask(&m_doc, vert, 7000));
    EXPECT_EQ(vert->m_nPosition, 9000);
    m_stack.Undo();
    EXPECT_EQ(vert->m_nPosition, 7000);
    m_stack.Redo();
    EXPECT_EQ(vert->m_nPosition, 9000);

    horz->m_nPosition = 123;
    m_stack.AddTask(new CDeleteGuideLineTask(&m_doc, horz, 5000, 1));
    EXPECT_EQ(CountGuides(page), 1);
    m_stack.Undo();
    EXPECT_EQ(CountGuides(page), 2);
    EXPECT_EQ(horz->m_nPosition, 5000);
    m_stack.Redo();
    EXPECT_EQ(CountGuides(page), 1);
    EXPECT_STREQ(m_stack.GetUndoName(), "Effacement rep\xE8re");
}

TEST_F(GuideTask, AnAdditionUndoneAndDiscardedFreesItsLine)
{
    // The stack deletes the task; the line out of the page goes with it.
    m_stack.AddTask(new CAddGuideLineTask(&m_doc, new CGuideLine(0, 100), 1));
    m_stack.UndoAndDiscardLast();
    EXPECT_EQ(CountGuides(Page(1)), 0);
    EXPECT_EQ(m_stack.GetCount(), 0);
}
