/*
 * Runs composites on an undo stack and compares the exact order of what happens with a log. The
 * sub-tasks and the overridden selection restore write to one log, where the batch and refresh
 * entries land too; Take() hands it over and empties it, so a test calls Take() just before the
 * step it checks. A CMultiTask is filled through AddAndDo, which performs each sub-task at once,
 * and then goes to the stack, which must not perform them again. A CTaskListTask gets its
 * sub-tasks unperformed and runs them on its first Do.
 */
#include "undo/CMultiTask.h"

#include "tests/undo/RecordingTask.h"
#include "undo/CTaskStack.h"

#include <gtest/gtest.h>
#include <memory>

using undo_test::CRecordingTask;
using undo_test::Log;
using undo_test::UndoFixture;

namespace {

// Logs the selection restores that the composites ask of their base.
template <class BASE>
class CLogSelection : public BASE {
public:
    CLogSelection(Log& log, CTavixDoc* pDoc) : BASE(pDoc), m_log(log) {}
    // Does not call the base, so no selection is touched; the log entry tells a rebuilding restore
    // from an exact one.
    void RestoreSelection(CTavixDoc*, BOOL bRebuild) override
    {
        m_log.push_back(bRebuild ? "restore selection" : "restore exact selection");
    }

protected:
    Log& m_log;
};

using CLoggedMultiTask = CLogSelection<CMultiTask>;

// A composite that is given its sub-tasks when built, not yet performed.
class CPresetListTask : public CLogSelection<CTaskListTask> {
public:
    CPresetListTask(Log& log, CTavixDoc* pDoc, BOOL bBefore, BOOL bAfter)
        : CLogSelection(log, pDoc)
    {
        m_bRestoreBefore = bBefore;
        m_bRestoreAfter = bAfter;
        // Put straight into the list instead of through a performing call, so nothing is logged
        // until the stack calls Do.
        for (const char* name : {"A", "B"})
            m_listTasks.AddTail(new CRecordingTask(log, name));
    }
    const char* GetName() override { return "preset"; }
};

} // namespace

// Not in the anonymous namespace: the test classes that derive from it are not.
class Composite : public UndoFixture {
protected:
    // A command that changes A, B and C, one sub-task each.
    CLoggedMultiTask* BuildThree()
    {
        auto* pMulti = new CLoggedMultiTask(m_log, &m_doc);
        // The three Do entries are logged here, before the caller has passed the composite to a
        // stack.
        for (const char* name : {"A", "B", "C"})
            pMulti->AddAndDo(Task(name));
        return pMulti;
    }
};

TEST_F(Composite, MultiTaskPerformsSubTasksAsTheyAreAddedAndNotAgainWhenHandedOver)
{
    m_stack.AddTask(BuildThree());
    EXPECT_EQ(Take(), Log({"Do A", "Do B", "Do C"}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(std::string(m_stack.GetUndoName()), "C"); // the last sub-task's label
}

TEST_F(Composite, MultiTaskUndoesTailToHeadThenRestoresTheSelectionUnderTheBatchFlag)
{
    m_stack.AddTask(BuildThree());
    Take();
    m_stack.Undo();
    // Tail to head, so that each sub-task finds the state its own Do left. The selection comes
    // back while the flag is still up, and the refresh follows once it is down.
    EXPECT_EQ(Take(), Log({"batch 1", "Undo C", "Undo B", "Undo A", "restore selection", "batch 0",
                           "refresh"}));
    undo_test::ExpectNoBatchNorWaitCursor(m_services);
}

TEST_F(Composite, MultiTaskRedoGivesEachSubTaskItsBeforeRedoJustBeforeItsDo)
{
    m_stack.AddTask(BuildThree());
    m_stack.Undo();
    Take();
    m_stack.Redo();
    // The pairs alternate: B is prepared when A is already redone, not before the loop. Unlike
    // undo, redo asks for no selection restore.
    EXPECT_EQ(Take(), Log({"batch 1", "BeforeRedo A", "Do A", "BeforeRedo B", "Do B",
                           "BeforeRedo C", "Do C", "batch 0", "refresh"}));
    undo_test::ExpectNoBatchNorWaitCursor(m_services);
}

TEST_F(Composite, SubTasksRunUnderTheWaitCursor)
{
    class CCursorProbe : public CTask {
    public:
        void Do(CTavixDoc*) override { Probe(); }
        void Undo(CTavixDoc*) override { Probe(); }
        const char* GetName() override { return "probe"; }
        void Probe()
        {
            // Null when no override cursor is set, which is recorded as the arrow.
            const QCursor* pCursor = QGuiApplication::overrideCursor();
            m_shapes.push_back(pCursor ? pCursor->shape() : Qt::ArrowCursor);
        }
        std::vector<Qt::CursorShape> m_shapes;
    };
    auto* pMulti = new CMultiTask(&m_doc);
    auto* pProbe = new CCursorProbe;
    pMulti->AddAndDo(pProbe); // built by the command: its own cursor
    m_stack.AddTask(pMulti);
    m_stack.Undo();
    m_stack.Redo();
    // Three probes: the Do inside AddAndDo, the undo and the redo. A second Do on AddTask would
    // add a fourth shape.
    EXPECT_EQ(pProbe->m_shapes,
              (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::WaitCursor, Qt::WaitCursor}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Composite, EmptyMultiTaskIsDeletedByTheCommandAndTheLabelStays)
{
    m_stack.AddTask(Task("A"));
    // This composite never reaches the stack, so the test owns it and must delete it.
    auto pMulti = std::make_unique<CMultiTask>(&m_doc);
    // The command found nothing to change.
    ASSERT_EQ(pMulti->GetCount(), 0);
    EXPECT_STREQ(pMulti->GetName(), "");
    pMulti.reset();
    EXPECT_EQ(std::string(m_stack.GetUndoName()), "A");
    EXPECT_EQ(m_stack.GetCount(), 1);
}

TEST_F(Composite, CompositeDeletesItsSubTasksFirstToLast)
{
    m_stack.AddTask(BuildThree());
    Take();
    m_stack.RemoveAll();
    // Head to tail, the opposite of the order in which the stack's RemoveAll deletes its own
    // tasks.
    EXPECT_EQ(Take(), Log({"~A", "~B", "~C"}));
}

TEST_F(Composite, ListTaskPerformsItsSubTasksOnTheFirstDoAndRestoresAsFlagged)
{
    struct Case {
        BOOL before, after;
        Log doLog;
    };
    const Case cases[] = {
        {FALSE, FALSE, {"Do A", "Do B"}},
        {TRUE, FALSE, {"restore selection", "Do A", "Do B"}},
        {FALSE, TRUE, {"Do A", "Do B", "restore selection"}},
        {TRUE, TRUE, {"restore selection", "Do A", "Do B", "restore selection"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << c.after);
        // Discards what was logged after the previous round's last check, so that it can't show up
        // in this round's doLog.
        Take();
        CTavixDoc doc;
        doc.m_taskStack.AddTask(new CPresetListTask(m_log, &doc, c.before, c.after));
        EXPECT_EQ(Take(), c.doLog);
        doc.m_taskStack.Undo(); // no batch flag: only CMultiTask sets it
        // The selection is restored after the undo in all four cases, even with both flags FALSE:
        // they govern Do alone.
        EXPECT_EQ(Take(), Log({"Undo B", "Undo A", "restore selection"}));
    }
}

TEST_F(Composite, AThrowingSubTaskLeavesStackBatchFlagAndCursorAsBefore)
{
    for (bool onRedo : {false, true}) {
        SCOPED_TRACE(onRedo ? "redo" : "undo");
        CTavixDoc doc;
        CTaskStack& stack = doc.m_taskStack;
        auto* pMulti = new CLoggedMultiTask(m_log, &doc);
        pMulti->AddAndDo(Task("A"));
        auto* pFailing = Task("B");
        pMulti->AddAndDo(pFailing);
        pMulti->AddAndDo(Task("C"));
        stack.AddTask(pMulti);
        // Redo needs an undone composite; this undo must come before the failure is armed and
        // before Take().
        if (onRedo)
            stack.Undo();
        Take();

        (onRedo ? pFailing->m_bThrowOnDo : pFailing->m_bThrowOnUndo) = true;
        EXPECT_THROW(onRedo ? stack.Redo() : stack.Undo(), CFileException);
        // B logs its call and then throws, so the sub-task after it in that direction is not
        // reached. The flag still drops to 0, but the selection restore and the refresh are
        // skipped.
        EXPECT_EQ(Take(), onRedo ? Log({"batch 1", "BeforeRedo A", "Do A", "BeforeRedo B", "Do B", "batch 0"})
                                 : Log({"batch 1", "Undo C", "Undo B", "batch 0"}));
        undo_test::ExpectNoBatchNorWaitCursor(m_services);
        // The composite still counts as done, either way.
        EXPECT_EQ(stack.GetDoneCount(), 1);
        EXPECT_EQ(std::string(stack.GetUndoName()), "C");
    }
}

TEST_F(Composite, TheBatchFlagGetsBackTheValueItHad)
{
    m_stack.AddTask(BuildThree());
    m_services.m_nBatch = 1; // set by an outer batch (the format painter)
    m_stack.Undo();
    // Putting back a plain 0 would end the outer batch too early.
    EXPECT_EQ(m_services.m_nBatch, 1);
}
