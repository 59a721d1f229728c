// Grouping, ungrouping, stacking order and clones as undo steps.
#include "drawing/CClone.h"
#include "graphictext/CTTChar.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CCloneTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CStepZorderTask.h"
#include "undo/CSuppressCloneTask.h"
#include "undo/CTransformObjectTask.h"
#include "undo/CUngroupTask.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace lifecycle_test;

namespace {

using Grouping = LifecycleFixture;

// Links the clone and its source both ways. It is on no page yet: callers pass the result to Put,
// which places it and sets its parent.
CClone* CloneOf(CDraw* pSource)
{
    auto* c = new CClone;
    c->SetSource(pSource);
    pSource->AddClone(c);
    return c;
}

} // namespace

TEST_F(Grouping, GroupTakesThePlaceOfItsFrontMostObject)
{
    // Put adds at the head, so the last object made is the front-most and the page reads x, a, y,
    // b, z, c from the front. The objects to group alternate with bystanders, so a wrong slot
    // after undo shows.
    CRectangle* c = Rect(500000, 0);
    CRectangle* z = Rect(0, 0);
    CRectangle* b = Rect(300000, 200000);
    CRectangle* y = Rect(0, 0);
    CRectangle* a = Rect(100000, 100000);
    CRectangle* x = Rect(0, 0);
    Select({c, a, b});
    CGroupTask* task = nullptr;
    // The lambda runs once, inside DoUndoRedo, which gives the task to the stack and ends on a
    // redo. The kept pointer can therefore still be asked for its group, which is on the page at
    // that point.
    DoUndoRedo([&] { return task = new CGroupTask(&doc, TRUE); });
    CComplexDraw* group = task->GetGroup();
    EXPECT_STREQ("Grouper les objets", doc.m_taskStack.GetUndoName());
    // Of the three, a was the front-most, so the group stands in its slot between x and y.
    EXPECT_EQ((std::vector<CDraw*>{x, group, y, z}), Children());
    // Members keep their stacking order a, b, c, not the order c, a, b in which they were
    // selected.
    EXPECT_EQ((std::vector<CDraw*>{a, b, c}), Children(group));
    // The group's origin is the place of a, not the top left corner of all three: c lies at y 0,
    // above it. So b at 300000, 200000 becomes 200000, 100000 inside the group.
    EXPECT_EQ(CPoint(100000, 100000), Offset(group));
    EXPECT_EQ(CPoint(200000, 100000), Offset(b, group));
    EXPECT_EQ(std::vector<CDraw*>{group}, Selected());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{x, a, y, b, z, c}), Children());
}

// Objects moved or turned since they were made lie elsewhere than their
// untransformed place in the page: undoing the group gives both back.
TEST_F(Grouping, UndoingAGroupOfMovedAndTurnedObjectsGivesBackTheExactBytes)
{
    // Uneven coordinates, so that a unit lost on the way changes the saved records.
    CRectangle* a = Rect(1234567, 987653, 2803733, 4009501);
    CRectangle* b = Rect(5300021, 1100009, 1800011, 700007);
    CRectangle* c = Rect(300001, 6000017);
    Select({a, b});
    m_stack.AddTask(new CMoveObjectTask(&doc, page->GetSelectionGroup(), 30011, -20003));
    // b is in both selections: a ends up only moved, c only turned, and b moved and then turned.
    Select({b, c});
    TransformRequest rotation;
    rotation.value1 = 0.7117;
    rotation.centreX = 2000003;
    rotation.centreY = 1500001;
    rotation.kind = kTransformRotate;
    rotation.firstColor[0] = -1;
    m_stack.AddTask(new CTransformObjectTask(&doc, rotation));
    Select({a, b, c});
    // DoUndoRedo takes its first snapshot here, after the move and the rotation, so undoing the
    // group has to restore the changed objects, not the ones first built.
    DoUndoRedo([&] { return new CGroupTask(&doc, TRUE); });
}

TEST_F(Grouping, UngroupingRemovesTheClonesFirstAndUndoBringsThemBack)
{
    CRectangle* behind = Rect(0, 0);
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(200000, 0);
    // Group takes a and b off the page and keeps their offsets. With front and the clone added
    // later, the page reads clone, front, group, behind.
    CComplexDraw* group = Group(1000000, 0, {a, b});
    CRectangle* front = Rect(0, 0);
    CClone* clone = static_cast<CClone*>(Put(CloneOf(group), 3000000, 0));
    Select({group});
    DoUndoRedo([&] { return new CUngroupTask(&doc); });
    EXPECT_STREQ("D\xE9grouper les objets", doc.m_taskStack.GetUndoName());
    EXPECT_EQ((std::vector<CDraw*>{front, a, b, behind}), Children());
    // The group's 1000000 plus the 200000 of b inside it.
    EXPECT_EQ(CPoint(1200000, 0), Offset(b));
    EXPECT_EQ(2u, Selected().size());
    // The source must forget its clone too, not just the page. The group is off the page here, so
    // this read needs the task to keep it alive.
    EXPECT_EQ(0, group->GetCloneCount());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{clone, front, group, behind}), Children());
    EXPECT_EQ(1, group->GetCloneCount());
}

TEST_F(Grouping, StepTasksMoveAndUndoPutsBack)
{
    using Make = std::function<CTask*(CTavixDoc*)>;
    // The order strings read from the front: sending B (index 1) to the back turns ABCD into ACDB,
    // while one step back gives ACBD. The last two rows start at the end they move towards and
    // keep ABCD.
    struct Case {
        const char* name;
        Make make;
        int selected; // index in the front-to-back order A B C D
        const char* order;
        const char* label;
    } cases[] = {
        {"back", [](CTavixDoc* d) { return new CSendToBackTask(d); }, 1, "ACDB", "Mise en arri\xE8re-plan"},
        {"front", [](CTavixDoc* d) { return new CSendToFrontTask(d); }, 2, "CABD", "Mise en avant-plan"},
        {"one back", [](CTavixDoc* d) { return new CMoveOneStepBackTask(d); }, 1, "ACBD", "Vers l'arri\xE8re"},
        {"one front", [](CTavixDoc* d) { return new CMoveOneStepFrontTask(d); }, 2, "ACBD", "Vers l'avant"},
        {"back at back", [](CTavixDoc* d) { return new CMoveOneStepBackTask(d); }, 3, "ABCD", "Vers l'arri\xE8re"},
        {"front at front", [](CTavixDoc* d) { return new CMoveOneStepFrontTask(d); }, 0, "ABCD", "Vers l'avant"},
    };
    for (const Case& c : cases) {
        // The selection is emptied before the children are deleted, so that it holds none of them.
        // The history is empty by then, since each round ends with RemoveAll.
        page->GetSelectionGroup()->EmptyLists();
        page->DeleteAllChildren();
        std::vector<CDraw*> objects(4);
        // Counts down because each new rectangle goes to the front: D is made first and A last.
        for (int i = 3; i >= 0; --i)
            objects[i] = Rect(i * 100000, 0);
        // Spells the page order by each child's index in objects; a child that is not one of the
        // four would come out as E.
        const auto order = [&] {
            std::string s;
            for (CDraw* p : Children())
                s += char('A' + (std::find(objects.begin(), objects.end(), p) - objects.begin()));
            return s;
        };
        Select({objects[c.selected]});
        doc.m_taskStack.AddTask(c.make(&doc));
        EXPECT_EQ(c.order, order()) << c.name;
        // The two rows that change nothing are still recorded as steps with their label.
        EXPECT_STREQ(c.label, doc.m_taskStack.GetUndoName());
        doc.m_taskStack.Undo();
        EXPECT_EQ("ABCD", order()) << c.name;
        doc.m_taskStack.Redo();
        EXPECT_EQ(c.order, order()) << c.name;
        doc.m_taskStack.RemoveAll();
    }
}

TEST_F(Grouping, UndoPutsBackTheObjectsLeftWhenOneLeftThePage)
{
    CRectangle* e = Rect(0, 0);
    CRectangle* d = Rect(0, 0);
    CRectangle* c = Rect(0, 0);
    CRectangle* b = Rect(0, 0);
    CRectangle* a = Rect(0, 0);
    Select({b, d});
    doc.m_taskStack.AddTask(new CSendToBackTask(&doc));
    // Taken off the page behind the task's back: the rest still goes home.
    page->GetSelectionGroup()->EmptyLists();
    page->RemoveChild(b, 0);
    // The test takes b over and frees it at the end of the scope, after RemoveAll has dropped the
    // task that was given it.
    std::unique_ptr<CDraw> gone(b);
    doc.m_taskStack.Undo();
    // d finds its slot between c and e again, and b is not put back.
    EXPECT_EQ((std::vector<CDraw*>{a, c, d, e}), Children());
    doc.m_taskStack.RemoveAll();
}

TEST_F(Grouping, SendingToBackTakesTheClonesAlong)
{
    CRectangle* back = Rect(0, 0);
    CRectangle* a = Rect(0, 0);
    // The clone is not selected; it follows because its source a is.
    CClone* clone = static_cast<CClone*>(Put(CloneOf(a), 400000, 0));
    CRectangle* front = Rect(0, 0);
    Select({a});
    DoUndoRedo([&] { return new CSendToBackTask(&doc); });
    // Only the first two slots are checked: a and its clone fill the last two, in an order the
    // test leaves open.
    const std::vector<CDraw*> order = Children();
    EXPECT_EQ(front, order[0]);
    EXPECT_EQ(back, order[1]);
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{front, clone, a, back}), Children());
}

TEST_F(Grouping, ChangeZorderMovesTheFirstSelectedObjectBehindTheTarget)
{
    CRectangle* d = Rect(300000, 0);
    CRectangle* c = Rect(200000, 0);
    CRectangle* b = Rect(100000, 0);
    CRectangle* a = Rect(0, 0);
    Select({a});
    // With c as the target, a lands directly behind it, so a, b, c, d becomes b, c, a, d.
    DoUndoRedo([&] { return new CChangeZorderTask(&doc, c); });
    EXPECT_EQ((std::vector<CDraw*>{b, c, a, d}), Children());
    EXPECT_STREQ("Changer la profondeur de l'objet", doc.m_taskStack.GetUndoName());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{a, b, c, d}), Children());
}

TEST_F(Grouping, CloningTwoObjectsKeepsTheSourcesSelected)
{
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(200000, 100000);
    Select({a, b});
    DoUndoRedo([&] { return new CCloneTask(&doc, 50000, 60000); });
    EXPECT_STREQ("Clone", doc.m_taskStack.GetUndoName());
    ASSERT_EQ(4u, Children().size());
    EXPECT_EQ(1, a->GetCloneCount());
    EXPECT_EQ(1, b->GetCloneCount());
    POSITION pos;
    b->GetFirstClonePosition(pos);
    // The clone lies at its source's place plus the task's shift: 200000 + 50000 and 100000 +
    // 60000.
    EXPECT_EQ(CPoint(250000, 160000), Offset(b->GetNextClone(pos)));
    std::vector<CDraw*> selected = Selected();
    // Both lists are sorted by pointer, so only membership counts, not the order of selection.
    std::sort(selected.begin(), selected.end());
    std::vector<CDraw*> sources{a, b};
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, selected);
    doc.m_taskStack.Undo();
    EXPECT_EQ(2u, Children().size());
    EXPECT_EQ(0, a->GetCloneCount());
    EXPECT_EQ(0, b->GetCloneCount());
}

TEST_F(Grouping, SuppressingClonesLeavesASelectedCloneAlone)
{
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(0, 0);
    CClone* ofA = static_cast<CClone*>(Put(CloneOf(a), 100000, 0));
    CClone* ofB = static_cast<CClone*>(Put(CloneOf(b), 200000, 0));
    // a is selected as a source, ofB as a clone whose source b is not selected. Only clones of
    // selected sources go, so ofA is taken out and ofB stays.
    Select({a, ofB});
    DoUndoRedo([&] { return new CSuppressCloneTask(&doc); });
    EXPECT_STREQ("Suppression Clone", doc.m_taskStack.GetUndoName());
    EXPECT_EQ((std::vector<CDraw*>{ofB, b, a}), Children());
    // ofB stays on the page but leaves the selection.
    EXPECT_EQ(std::vector<CDraw*>{a}, Selected());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{ofB, ofA, b, a}), Children());
    EXPECT_EQ(1, a->GetCloneCount());

    // Nothing to suppress: an empty deletion that changes nothing.
    CRectangle* alone = Rect(500000, 0);
    Select({alone});
    // Taken after selecting and compared whole, whereas DoUndoRedo compares only the page records.
    const undo_test::Snapshot before = Snap();
    doc.m_taskStack.AddTask(new CSuppressCloneTask(&doc));
    EXPECT_EQ(before, Snap());
    doc.m_taskStack.Undo();
    EXPECT_EQ(before, Snap());
    EXPECT_EQ(std::vector<CDraw*>{alone}, Selected());
}

TEST_F(Grouping, UngroupingGraphicTextDropsItsBreakCharacters)
{
    auto* block = new CComplexDraw;
    block->SetComplexType(kComplexTTBlock);
    // Indices 2 and 3 are the carriage return and the line feed. The loop stops at 6, before the
    // terminating null.
    const char text[] = "AB\r\nCD";
    std::vector<CTTChar*> chars;
    for (int i = 0; i < 6; ++i) {
        auto* ch = new CTTChar(BYTE(text[i]));
        const POINT at{i * 10000, i >= 4 ? 20000 : 0};
        // Offset and child go in at the same end, as in the fixture's helpers, so that they stay
        // paired. The tail keeps the reading order.
        block->AddOffsetsTail(&at);
        block->AddChildTail(at.x, at.y, ch);
        ch->SetParent(block);
        chars.push_back(ch);
    }
    Put(block, 100000, 100000);
    Select({block});
    doc.m_taskStack.AddTask(new CUngroupTask(&doc));
    EXPECT_EQ((std::vector<CDraw*>{chars[0], chars[1], chars[4], chars[5]}), Children());
    EXPECT_EQ(4u, Selected().size());
    doc.m_taskStack.Undo();
    EXPECT_EQ(std::vector<CDraw*>{block}, Children());
    EXPECT_EQ(6u, Children(block).size());
    // chars[2] is the pointer kept from the loop, so the task must have held on to this very
    // carriage return and put it back, not built a new one.
    EXPECT_EQ(block, chars[2]->GetParent());
    doc.m_taskStack.Redo();
    EXPECT_EQ(4u, Children().size());
}

// The dissolved group the ungroup task keeps must not reach its former
// children when the history goes: a later deletion may own one by then.
TEST_F(Grouping, HistoryOfAnUngroupThenADeletionIsFreedSafely)
{
    CRectangle* a = Rect(0, 0);
    Rect(200000, 0);
    Select({Group(1000000, 0, {a})});
    doc.m_taskStack.AddTask(new CUngroupTask(&doc));
    // The ungrouping has made a an object of the page again, so it can be selected and deleted on
    // its own.
    Select({a});
    doc.m_taskStack.AddTask(new CDeleteObjectTask(&doc, 0));
    doc.m_taskStack.RemoveAll(); // the deletion (owning a) goes first
    EXPECT_EQ(0, doc.m_taskStack.GetCount());
}
