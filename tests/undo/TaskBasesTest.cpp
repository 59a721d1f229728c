// Task bases that return to the page, mode, mouse state and selection of
// their making: page and mode switching, selection restores, printing,
// stacking order, moves with clones, and a composite on these bases.
#include "undo/CTaskMoveTmpGroup.h"
#include "undo/CTaskTmpGroupZorder.h"

#include "drawing/CClone.h"
#include "undo/CMultiTask.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace undo_test;

namespace {

std::string Where(CTavixDoc* pDoc)
{
    return "page " + std::to_string(pDoc->GetPageNumber(pDoc->m_pCurrentPage)) + " in mode " +
           std::to_string(ToInt(GetTavixApp()->m_mode));
}

// Goes to its page, puts its selection back exactly and logs where it acts.
class CProbeTask : public CTaskTmpGroup {
public:
    // Do and Undo run the same steps, so a test can call either one to see where the task returns
    // to. The log is held by reference and must outlive the task.
    CProbeTask(CTavixDoc* pDoc, Log& log) : CTaskTmpGroup(pDoc), m_log(log) {}
    void Do(CTavixDoc* pDoc) override { Act(pDoc, "do"); }
    void Undo(CTavixDoc* pDoc) override { Act(pDoc, "undo"); }
    const char* GetName() override { return "probe"; }

private:
    void Act(CTavixDoc* pDoc, const std::string& what)
    {
        // The page comes first because the two calls after it act on the current page. Deselecting
        // next clears what was selected there, so the restore starts from an empty selection. The
        // log line is written after all three and so names the page and mode reached.
        GoToTaskPage(pDoc);
        DeselectAllOnCurrentPage(pDoc);
        RestoreSelection(pDoc, FALSE);
        m_log.push_back(what + " on " + Where(pDoc));
        RefreshContextBars(pDoc);
    }
    Log& m_log;
};

// Moves the selected objects (and their clones) by one distance.
class CNudgeTask : public CTaskMoveTmpGroup {
public:
    CNudgeTask(CTavixDoc* pDoc, CPoint delta) : CTaskMoveTmpGroup(pDoc)
    {
        // BuildOffsets gets one distance for each object in the saved selection, which the base
        // constructor has already filled. Clones get no entry here, and an empty selection gives
        // an empty list.
        CListPoint offsets;
        for (int i = 0; i < m_savedSelection.GetChildCount(); ++i)
            offsets.AddTail(delta);
        BuildOffsets(pDoc, offsets);
    }
    const char* GetName() override { return "nudge"; }
};

// Do and Undo are empty so that the tests can call RestoreSelectionAndClones and RestoreZorder
// themselves and see the effect of each alone.
class CZorderTask : public CTaskTmpGroupZorder {
public:
    explicit CZorderTask(CTavixDoc* pDoc) : CTaskTmpGroupZorder(pDoc, TRUE) {}
    void Do(CTavixDoc*) override {}
    void Undo(CTavixDoc*) override {}
    const char* GetName() override { return "order"; }
};

} // namespace

// Not in the anonymous namespace: the test classes that derive from it are not.
class TaskBases : public UndoHarness {
protected:
    CPoint PositionOf(CDraw* pObject)
    {
        POINT pt;
        // An object's place is asked of its parent, as the child's offset there. The qualified
        // call runs CDraw's own GetParent even where a derived class overrides it.
        CComplexDraw::AsComplex(pObject->CDraw::GetParent())->GetDirectChildOffset(&pt, pObject);
        return pt;
    }
};

TEST_F(TaskBases, UndoFromAnotherPageAndModeSwitchesModeThenPageThenActs)
{
    Show(3);
    SetMode(EditMode::Drawing);
    m_stack.AddTask(new CProbeTask(&m_doc, m_log));
    Show(1);
    SetMode(EditMode::Selection);
    // Empties the log of what the setup wrote, so the comparison below sees the undo alone. The
    // expected "show page 3 in mode 2" already carries the drawing mode, which proves that the
    // mode is switched before the page.
    Take();
    m_stack.Undo();
    // The page's text editing ends, then the mode switch closes the edits of the mode left.
    EXPECT_EQ(Take(), Log({"end text", "end text", "show page 3 in mode 2", "undo on page 3 in mode 2",
                           "context bars"}));
    EXPECT_EQ(m_view.GetCurrentPage(), Page(3));
}

TEST_F(TaskBases, RecordedModeDecidesTheModeTheTaskReturnsIn)
{
    struct Case {
        EditMode recorded, current, expected;
    } cases[] = {
        {EditMode::Selection, EditMode::Drawing, EditMode::Selection},
        {EditMode::Drawing, EditMode::Selection, EditMode::Drawing},
        // free deformation comes back as selection
        {EditMode::FreeDeformation, EditMode::Drawing, EditMode::Selection},
        {EditMode::Reshape, EditMode::Selection, EditMode::Reshape},
        {EditMode::Zoom, EditMode::Selection, EditMode::Zoom},
        {EditMode::TextBlock, EditMode::Selection, EditMode::TextBlock},
        {EditMode::GraphicText, EditMode::Selection, EditMode::GraphicText},
        // crop and other modes leave the current one
        {EditMode::Crop, EditMode::Drawing, EditMode::Drawing},
        {EditMode::Text, EditMode::Reshape, EditMode::Reshape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToInt(c.recorded));
        SetMode(c.recorded);
        // The constructor records the mode, so the task has to be built between the two SetMode
        // calls: after the recorded mode is set and before the current one replaces it.
        CProbeTask task(&m_doc, m_log);
        SetMode(c.current);
        task.GoToTaskPage(&m_doc);
        EXPECT_EQ(m_app.app.m_mode, c.expected);
    }
}

TEST_F(TaskBases, RecordsTextEditingOrIdleEvenWithAnEmptyMouseStack)
{
    // The entry at index 0 decides: {67, 2} records 67, but {2, 67} records 2. Another value
    // there, such as 68, also becomes 2, and so does an empty stack.
    struct Case {
        std::vector<int> stack;
        int recorded;
    } cases[] = {{{67, 2}, 67}, {{68, 2}, 2}, {{2, 67}, 2}, {{}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack.empty() ? -1 : c.stack[0]);
        m_view.m_mouseStates.RemoveAll();
        for (int state : c.stack)
            m_view.m_mouseStates.Add(state);
        CProbeTask task(&m_doc, m_log);
        EXPECT_EQ(task.GetRecordedMouseState(), c.recorded);
        // 89 is neither of the values a task can have recorded in these cases, so the check below
        // passes only if GoToTaskPage really sets the state.
        m_view.SetMouseState(89);
        task.GoToTaskPage(&m_doc);
        EXPECT_EQ(m_view.GetMouseState(), c.recorded);
    }
}

TEST_F(TaskBases, WhileThePagePrintsNeitherPageNorSelectionChangeButTheListsEmpty)
{
    Show(3);
    CProbeTask task(&m_doc, m_log);
    Show(1);
    CDraw* a = AddBox(1, 0, 0);
    Select({a});
    Page(1)->m_bPrinting = 1;
    // The task was made on page 3, but the page on show is printing, so the call returns page 1
    // and stays there.
    EXPECT_EQ(task.GoToTaskPage(&m_doc), Page(1));
    DeselectAllOnCurrentPage(&m_doc);
    EXPECT_EQ(m_doc.m_pCurrentPage, Page(1));
    // The selection list is emptied, yet the object keeps its own selected flag. While a page
    // prints, the two may therefore disagree.
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(Page(1)->GetSelectionGroup()->GetChildCount(), 0);
    Page(1)->m_bPrinting = 0;
}

TEST_F(TaskBases, DeselectAllErasesTheSelectionFeedback)
{
    CWindowOverlay overlay{QSize(400, 300)};
    m_view.m_pOverlay = &overlay;
    CDraw* a = AddBox(1, 0, 0, 100000); // 100 pixels at zoom 1
    // The click at (50, 50) falls inside the box, which covers 100 pixels at this zoom. The
    // assertion that follows makes sure something was drawn, since otherwise an empty mask at the
    // end would prove nothing.
    Page(1)->SelectAt(50, 50, 1.0, 0, 0, 0, FALSE);
    ASSERT_FALSE(overlay.IsMaskZero());
    DeselectAllOnCurrentPage(&m_doc);
    EXPECT_TRUE(overlay.IsMaskZero());
    EXPECT_EQ(a->IsSelected(), 0);
    EXPECT_EQ(Page(1)->GetSelectionGroup()->GetChildCount(), 0);
    // The overlay is a local variable and the view belongs to the fixture, which lives longer, so
    // the pointer must be cleared before the overlay goes.
    m_view.m_pOverlay = nullptr;
}

TEST_F(TaskBases, ExactRestoreBringsBackMembersOffsetsAndBothOrigins)
{
    CDraw* a = AddBox(1, 1000, 2000);
    CDraw* b = AddBox(1, 5000, 500);
    Select({a, b});
    const Snapshot made = Snap();
    CProbeTask task(&m_doc, m_log);
    // The three changes from here disturb the members, the previous origin and the current page,
    // so that each has to be restored for the snapshots to match.
    Select({b});
    Page(1)->m_ptLastMember = CPoint(-7, -7);
    Show(2);
    task.Undo(&m_doc);
    EXPECT_EQ(Snap(), made);
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(b->IsSelected(), 1);
    EXPECT_EQ(Page(1)->GetSelectionGroup()->IsSelected(), 1);
}

TEST_F(TaskBases, SavedMembersThatLeftThePageAreDroppedOnTheWayBack)
{
    CDraw* a = AddBox(1, 0, 0);
    CDraw* b = AddBox(1, 3000, 0);
    Select({a, b});
    CProbeTask task(&m_doc, m_log);
    Page(1)->RemoveChild(b, 0);
    // Once off the page, the box has no owner there, so the test takes it over. `gone` is
    // destroyed before `task`, and by then the saved group has dropped its pointer to the box.
    std::unique_ptr<CDraw> gone(b);
    task.GoToTaskPage(&m_doc);
    EXPECT_EQ(task.GetSavedSelection()->GetChildCount(), 1);
    EXPECT_FALSE(task.GetSavedSelection()->Contains(b));
}

TEST_F(TaskBases, SelectionWithClonesIsKeptAndPutBackWithoutMarks)
{
    CDraw* a = AddBox(1, 1000, 1000);
    // The link is made in both directions: the clone knows its source, and the source lists its
    // clone. The clone must also be placed on the page to have a position there.
    auto* clone = new CClone;
    clone->SetSource(a);
    a->AddClone(clone);
    document_test::Place(*Page(1), clone, 4000, 4000);
    Select({a});
    CZorderTask task(&m_doc);
    // The live selection keeps the clone the constructor added.
    const Snapshot made = Snap();
    ASSERT_EQ(made.selection.size(), 2u);
    // The saved group holds the source alone, while the live selection has two members. Putting
    // both back therefore takes RestoreSelectionAndClones.
    EXPECT_EQ(task.GetSavedSelection()->GetChildCount(), 1);
    Select({a});
    Page(1)->m_ptSelectionOffset = CPoint(-1, -1);
    task.RestoreSelectionAndClones(&m_doc, FALSE);
    EXPECT_EQ(Snap(), made);
    // Both objects are in the selection again, but neither carries its own selected flag, unlike
    // after the plain restore that CProbeTask uses.
    EXPECT_EQ(a->IsSelected(), 0);
    EXPECT_EQ(clone->IsSelected(), 0);
}

TEST_F(TaskBases, RestoreZorderMovesOnlyWhatLeftItsPlaceAndMarksIt)
{
    // The page's list runs from the front: c, b, a.
    CDraw* a = AddBox(1, 0, 0);
    CDraw* b = AddBox(1, 0, 0);
    CDraw* c = AddBox(1, 0, 0);
    Select({b});
    CZorderTask task(&m_doc);
    auto order = [&] {
        std::vector<CDraw*> v;
        for (POSITION pos = Page(1)->GetFirstChildPosition(nullptr); pos;)
            v.push_back(Page(1)->GetNextChild(&pos));
        return v;
    };
    // The marks show which objects the restore touched. From b, c, a only b is marked; from c, a,
    // b both a and b are. The object that did not change sides, c, stays unmarked in each case.
    struct Case {
        const char* name;
        CDraw* moveAfter; // where b goes before the restore; b itself: stays
        BYTE markA, markB, markC;
    } cases[] = {
        {"in place", b, 0, 0, 0},
        {"to the front", nullptr, 0, 1, 0},
        {"to the back", a, 1, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.moveAfter != b)
            Page(1)->InsertChildAfter(b, k.moveAfter);
        // Marks left by the previous case or by the move just made are cleared, so those checked
        // below come from RestoreZorder.
        for (CDraw* p : {a, b, c})
            p->SetManagerMark(0);
        task.RestoreZorder();
        EXPECT_EQ(order(), std::vector<CDraw*>({c, b, a}));
        EXPECT_EQ(a->GetManagerMark(), k.markA);
        EXPECT_EQ(b->GetManagerMark(), k.markB);
        EXPECT_EQ(c->GetManagerMark(), k.markC);
    }
}

TEST_F(TaskBases, OneObjectMoveShiftsTheSelectionOriginAndUndoesExactly)
{
    CDraw* a = AddBox(1, 1000, 1000);
    Select({a});
    // ExpectRoundTrip leaves the task done and returns the snapshot of that state, so the checks
    // below see the moved box: 1000 + 250 = 1250 and 1000 - 100 = 900. The selection's origin
    // moves along with its single member, whose offset therefore stays (0, 0).
    const Snapshot after = ExpectRoundTrip([&] { return new CNudgeTask(&m_doc, CPoint(250, -100)); });
    EXPECT_EQ(PositionOf(a), CPoint(1250, 900));
    EXPECT_EQ(after.selectionOrigin, CPoint(1250, 900));
    EXPECT_EQ(after.previousOrigin, CPoint(1250, 900));
    ASSERT_EQ(after.selection.size(), 1u);
    EXPECT_EQ(after.selection[0].offset, CPoint(0, 0));
}

TEST_F(TaskBases, ClonesMoveWithTheirSource)
{
    CDraw* a = AddBox(1, 1000, 1000);
    CDraw* b = AddBox(1, 8000, 1000);
    auto* clone = new CClone;
    clone->SetSource(a);
    a->AddClone(clone);
    document_test::Place(*Page(1), clone, 4000, 4000);
    Select({a, b});
    // The clone was not selected, yet it takes its source's distance: 4000 - 300 = 3700 and 4000 +
    // 700 = 4700. As the round trip ends with the task done, one more undo below brings it back.
    ExpectRoundTrip([&] { return new CNudgeTask(&m_doc, CPoint(-300, 700)); });
    EXPECT_EQ(PositionOf(a), CPoint(700, 1700));
    EXPECT_EQ(PositionOf(b), CPoint(7700, 1700));
    EXPECT_EQ(PositionOf(clone), CPoint(3700, 4700));
    m_stack.Undo();
    EXPECT_EQ(PositionOf(clone), CPoint(4000, 4000));
}

namespace {

// Selects `other` alone when done; its undo leaves the selection as it is.
class CSelectOtherTask : public CRecordingTask {
public:
    CSelectOtherTask(Log& log, CDraw* other) : CRecordingTask(log, "select"), m_pOther(other) {}
    void Do(CTavixDoc* pDoc) override
    {
        CRecordingTask::Do(pDoc);
        // The change of selection is not undone by this task, whose inherited Undo does not touch
        // it, so it is left to the composite to put its own selection back. The pointer is
        // borrowed; the task never deletes it.
        pDoc->m_pCurrentPage->AddToSelection(m_pOther, 0);
    }
    CDraw* m_pOther;
};

} // namespace

TEST_F(TaskBases, CompositeUndoesTailToHeadThenRestoresItsSelection)
{
    CDraw* a = AddBox(1, 1000, 1000);
    CDraw* b = AddBox(1, 6000, 1000);
    Select({a});
    const Snapshot made = Snap();
    auto* multi = new CMultiTask(&m_doc);
    multi->AddAndDo(new CSelectOtherTask(m_log, b));
    multi->AddAndDo(new CRecordingTask(m_log, "last"));
    m_stack.AddTask(multi);
    EXPECT_TRUE(Page(1)->GetSelectionGroup()->Contains(b));
    // Drops the entries written while the sub-tasks were done, so the next comparison holds the
    // undo's entries alone and shows "last" undone before "select".
    Take();
    m_stack.Undo();
    EXPECT_EQ(Take(), Log({"Undo last", "Undo select", "view refresh"}));
    // Put back with the members' present places: the selection origin
    // follows them, the previous origin is the sub-tasks' business.
    EXPECT_EQ(Snap().selection, made.selection);
    EXPECT_EQ(Snap().selectionOrigin, made.selectionOrigin);
    EXPECT_EQ(a->IsSelected(), 1);
    EXPECT_EQ(b->IsSelected(), 0);
}

namespace {

// A row may have no setUp, as the last one does. Its move then has nothing selected and an empty
// list of offsets, and the task must still survive a full round trip.
const RoundTripRow kBaseRows[] = {
    {"ProbeOnPage3InDrawingMode",
     [](UndoHarness& h) {
         h.Show(3);
         h.Select({h.AddBox(3, 0, 0), h.AddBox(3, 2000, 0)});
         h.SetMode(EditMode::Drawing);
     },
     [](UndoHarness& h) -> CTask* { return new CProbeTask(&h.m_doc, h.m_log); }},
    {"NudgeTwoObjects",
     [](UndoHarness& h) {
         h.Select({h.AddBox(1, 0, 0), h.AddBox(1, 500, 9000)});
         // A value that no selection step would produce by itself: the undo has to restore this
         // recorded point and cannot get it right by recomputing it.
         h.Page(1)->m_ptLastMember = CPoint(3, 4);
     },
     [](UndoHarness& h) -> CTask* { return new CNudgeTask(&h.m_doc, CPoint(10, 20)); }},
    {"NudgeWithoutSelection", nullptr,
     [](UndoHarness& h) -> CTask* { return new CNudgeTask(&h.m_doc, CPoint(10, 20)); }},
};

INSTANTIATE_TEST_SUITE_P(Bases, TaskRoundTrip, ::testing::ValuesIn(kBaseRows), RowName);

// Forgets to put the mode back on undo: the harness must catch it.
class CForgetfulTask : public CTaskWithPageChange {
public:
    explicit CForgetfulTask(CTavixDoc* pDoc) : CTaskWithPageChange(pDoc) {}
    // Writes the mode directly and Undo leaves it there. Doing the task again gives the same mode,
    // so only the states after an undo differ.
    void Do(CTavixDoc*) override { GetTavixApp()->m_mode = EditMode::TextBlock; }
    void Undo(CTavixDoc*) override {}
    const char* GetName() override { return "forgetful"; }
};

} // namespace

TEST_F(TaskBases, HarnessReportsAnUndoThatLeavesStateBehind)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The reporter collects the failures raised in this block instead of failing this test.
        // The block must end before the results are checked, because the reporter's destructor
        // puts the normal reporting back.
        ExpectRoundTrip([&] { return new CForgetfulTask(&m_doc); });
    }
    // One failure per round, each after the undo; the redos are right.
    ASSERT_EQ(results.size(), 2);
    // Counting alone would not tell which step failed; the text must show that each failure came
    // from the comparison after an undo.
    for (int i = 0; i < results.size(); ++i)
        EXPECT_NE(std::string(results.GetTestPartResult(i).message()).find("after Undo"),
                  std::string::npos);
}
