/*
 * Exercises the undo stack: one list of tasks in which GetDoneCount() separates those that can be
 * undone from the redo tail behind them. AddTask performs a task, then drops the redo tail and
 * whatever exceeds the depth, which the tests set through m_services or the application's
 * settings. Recording tasks log their Do, Undo, BeforeRedo and deletion, so one comparison with
 * Take() checks calls, order and ownership together. The tests also follow the document's modified
 * flag and what is left after a task throws.
 */
#include "undo/CTaskStack.h"

#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "tests/undo/RecordingTask.h"

#include <gtest/gtest.h>

using undo_test::Log;
using undo_test::UndoFixture;

// Not in the anonymous namespace: the test classes that derive from it are not.
class TaskStack : public UndoFixture {
protected:
    // Each task is performed as it is added, so callers use Take() afterwards to clear the Do
    // entries.
    void AddTasks(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            m_stack.AddTask(Task(name));
    }
    std::string UndoName() { return m_stack.GetUndoName(); }
    std::string RedoName() { return m_stack.GetRedoName(); }
};

TEST_F(TaskStack, AddTaskPerformsTheTaskOnceWithoutBeforeRedoAndMarksTheDocument)
{
    EXPECT_FALSE(m_doc.IsModified());
    m_stack.AddTask(Task("A"));
    EXPECT_EQ(Take(), Log({"Do A"}));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_stack.GetDoneCount(), 1);
    EXPECT_EQ(UndoName(), "A");
    EXPECT_EQ(RedoName(), "");
}

TEST_F(TaskStack, TheTaskAfterTheDepthDropsTheOldest)
{
    for (int i = 0; i < 200; ++i)
        m_stack.AddTask(Task("T" + std::to_string(i)));
    Take();
    m_stack.AddTask(Task("T200"));
    // T0 to T199 fill the depth of 200. T200 is performed first, and then T0 is deleted to make
    // room.
    EXPECT_EQ(Take(), Log({"Do T200", "~T0"}));
    EXPECT_EQ(m_stack.GetDoneCount(), 200);
    EXPECT_EQ(m_stack.GetCount(), 200);

    // T200 down to T1 are undone, 200 in all; T0 is gone, so T1 ends up as the next to redo.
    for (int i = 200; i >= 1; --i) {
        ASSERT_EQ(UndoName(), "T" + std::to_string(i));
        m_stack.Undo();
    }
    EXPECT_EQ(m_stack.GetDoneCount(), 0);
    EXPECT_EQ(UndoName(), "");
    EXPECT_EQ(RedoName(), "T1");
    Take();
    m_stack.Undo(); // nothing left to undo
    EXPECT_TRUE(Take().empty());
}

TEST_F(TaskStack, DepthsBelowOneKeepOneTask)
{
    // 0 and -5 act like 1: the task just added stays and the one before it goes.
    for (int depth : {1, 0, -5}) {
        SCOPED_TRACE(depth);
        Take();
        CTavixDoc doc;
        m_services.m_nDepth = depth;
        doc.m_taskStack.AddTask(Task("A"));
        doc.m_taskStack.AddTask(Task("B"));
        EXPECT_EQ(Take(), Log({"Do A", "Do B", "~A"}));
        EXPECT_EQ(doc.m_taskStack.GetCount(), 1);
        EXPECT_EQ(doc.m_taskStack.GetDoneCount(), 1);
    }
}

TEST_F(TaskStack, AddTaskAfterTwoUndosDropsTheUndoneTasksNewestFirst)
{
    AddTasks({"A", "B", "C"});
    m_stack.Undo();
    m_stack.Undo();
    EXPECT_EQ(RedoName(), "B");
    Take();
    m_stack.AddTask(Task("D"));
    // D is performed before the redo tail is deleted from its end, C and then B. A stays, which
    // gives two tasks, both done.
    EXPECT_EQ(Take(), Log({"Do D", "~C", "~B"}));
    EXPECT_EQ(m_stack.GetCount(), 2);
    EXPECT_EQ(m_stack.GetDoneCount(), 2);
    EXPECT_EQ(RedoName(), ""); // Redo disabled
    EXPECT_EQ(UndoName(), "D");
}

TEST_F(TaskStack, RedoRunsBeforeRedoJustBeforeDo)
{
    AddTasks({"A", "B"});
    Take();
    m_stack.Undo();
    m_stack.Undo();
    EXPECT_EQ(Take(), Log({"Undo B", "Undo A"}));
    m_stack.Redo(); // from the head
    m_stack.Redo();
    m_stack.Redo(); // nothing left to redo
    EXPECT_EQ(Take(), Log({"BeforeRedo A", "Do A", "BeforeRedo B", "Do B"}));
    EXPECT_EQ(m_stack.GetDoneCount(), 2);
    EXPECT_EQ(UndoName(), "B");
}

TEST_F(TaskStack, UndoAndRedoReportWhetherTheRepaintRectangleStayedEmpty)
{
    AddTasks({"A"});
    // Left non-empty on purpose: if the stack did not clear it first, Undo would return FALSE for
    // a task that repaints nothing.
    m_doc.m_rcRepaint = CRect(1, 1, 5, 5); // emptied before the task runs
    EXPECT_TRUE(m_stack.Undo());
    class CRepaintingTask : public undo_test::CRecordingTask {
    public:
        using CRecordingTask::CRecordingTask;
        void Undo(CTavixDoc* pDoc) override { pDoc->m_rcRepaint = CRect(0, 0, 10, 10); }
    };
    CTavixDoc doc;
    doc.m_taskStack.AddTask(new CRepaintingTask(m_log, "R"));
    EXPECT_FALSE(doc.m_taskStack.Undo());
    // The undo left a 10 by 10 rectangle; Redo clears it before the inherited Do, which adds none.
    EXPECT_TRUE(doc.m_taskStack.Redo());
}

TEST_F(TaskStack, UndoAndDiscardLastRevertsAndDeletesTheTaskJustAdded)
{
    m_stack.UndoAndDiscardLast(); // empty stack: nothing
    EXPECT_EQ(m_stack.GetCount(), 0);

    m_services.m_nDepth = 3;
    AddTasks({"A", "B", "C", "D"});
    Take();
    m_stack.UndoAndDiscardLast();
    // D is deleted instead of joining the redo tail, so it can't be redone.
    EXPECT_EQ(Take(), Log({"Undo D", "~D"}));
    EXPECT_EQ(m_stack.GetDoneCount(), 2); // one below the depth: A stays dropped
    EXPECT_EQ(m_stack.GetCount(), 2);
    EXPECT_EQ(UndoName(), "C");
    EXPECT_EQ(RedoName(), "");
}

TEST_F(TaskStack, RemoveAllDeletesLastFirstAndLeavesTheModifiedFlag)
{
    AddTasks({"A", "B"});
    // B moves to the redo tail, so RemoveAll has to delete a done and an undone task.
    m_stack.Undo();
    Take();
    m_stack.RemoveAll();
    EXPECT_EQ(Take(), Log({"~B", "~A"}));
    EXPECT_EQ(m_stack.GetDoneCount(), 0);
    EXPECT_EQ(UndoName(), "");
    EXPECT_EQ(RedoName(), "");

    m_stack.Undo(); // on the emptied stack: a change made before is still unsaved
    EXPECT_TRUE(m_doc.IsModified());
    m_stack.Redo();
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(TaskStack, UndoAfterSavingMarksTheDocumentModified)
{
    AddTasks({"A", "B"});
    m_doc.SetModifiedFlag(FALSE); // saved
    m_stack.Undo();
    EXPECT_TRUE(m_doc.IsModified());
    // Cleared again, so that the next check sees the effect of the last undo alone, the one that
    // leaves no done task.
    m_doc.SetModifiedFlag(FALSE);
    m_stack.Undo(); // every task undone
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(TaskStack, LabelsAreLoadedFromTheStringTable)
{
    class CLabelTask : public CTask {
    public:
        void Do(CTavixDoc*) override {}
        void Undo(CTavixDoc*) override {}
        // The label comes from a string id, and the same text serves for undo and for redo.
        const char* GetName() override { return LoadName(51480); }
    };
    m_stack.AddTask(new CLabelTask);
    EXPECT_EQ(UndoName(), "Refaire");
    m_stack.Undo();
    EXPECT_EQ(RedoName(), "Refaire");
}

TEST_F(TaskStack, AFailingTaskLeavesTheStackAsItWas)
{
    struct Case {
        const char* name;
        bool undoFailsToo;
    };
    for (const Case& c : {Case{"undo works", false}, Case{"undo fails too", true}}) {
        SCOPED_TRACE(c.name);
        CTavixDoc doc;
        CTaskStack& stack = doc.m_taskStack;
        m_services.m_nDepth = 3;
        for (const char* name : {"A", "B", "C"})
            stack.AddTask(Task(name));
        // Leaves A and B done and C to redo, so the test can see whether a failed add costs either
        // side anything.
        stack.Undo(); // C in the redo tail
        doc.SetModifiedFlag(FALSE);
        Take();

        // The stack deletes this task even though AddTask throws, so the pointer must not be used
        // after that call.
        auto* pTask = Task("X");
        pTask->m_bThrowOnDo = true;
        pTask->m_bThrowOnUndo = c.undoFailsToo;
        EXPECT_THROW(stack.AddTask(pTask), CFileException);
        // The failed Do is followed by an Undo to take back a partial change. A second failure
        // there does not stop the deletion, and C stays redoable because the redo tail is dropped
        // after a successful Do.
        EXPECT_EQ(Take(), Log({"Do X", "Undo X", "~X"}));
        EXPECT_EQ(stack.GetCount(), 3);
        EXPECT_EQ(stack.GetDoneCount(), 2);
        EXPECT_EQ(std::string(stack.GetUndoName()), "B");
        EXPECT_EQ(std::string(stack.GetRedoName()), "C");
        // Modified only when the document could not be put back.
        EXPECT_EQ(bool(doc.IsModified()), c.undoFailsToo);

        stack.Redo();
        stack.AddTask(Task("D")); // the stack still works: A drops at depth 3
        // C is redone, then D makes four tasks against a depth of 3, so A goes.
        EXPECT_EQ(Take(), Log({"BeforeRedo C", "Do C", "Do D", "~A"}));
    }
}

TEST_F(TaskStack, AFailingUndoKeepsTheTaskDone)
{
    auto* pTask = Task("A");
    pTask->m_bThrowOnUndo = true;
    m_stack.AddTask(pTask);
    m_doc.SetModifiedFlag(FALSE);
    // The task stays on the done side, so its undo can be tried again.
    EXPECT_THROW(m_stack.Undo(), CFileException);
    EXPECT_EQ(m_stack.GetDoneCount(), 1);
    EXPECT_EQ(UndoName(), "A");
    EXPECT_TRUE(m_doc.IsModified()); // partly reverted
}

TEST_F(TaskStack, ACommandReportsAFailingTaskInAMessageBox)
{
    AddTasks({"A"});
    CMessageBoxScript script;
    auto* pTask = Task("X");
    pTask->m_bThrowOnDo = true;
    try {
        m_stack.AddTask(pTask);
    } catch (...) {
        // Takes no argument and works on the exception being handled, so it has to be called
        // inside the catch block.
        AfxReportCurrentException();
    }
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Disque plein lors de l'accès à x.qvs."));
    EXPECT_EQ(m_stack.GetCount(), 1);
    EXPECT_EQ(UndoName(), "A");
}

TEST(UndoDepth, ComesFromTheApplicationSettings)
{
    CTavixApp app;
    app.m_defaults.m_undoDepth = 2;
    // Declared before the document so that it is destroyed after it: the tasks hold a reference to
    // it and log their own deletion.
    Log log;
    CTavixDoc doc;
    for (const char* name : {"A", "B", "C"})
        doc.m_taskStack.AddTask(new undo_test::CRecordingTask(log, name));
    // With a depth of 2 the third task pushes out the first.
    EXPECT_EQ(log, Log({"Do A", "Do B", "Do C", "~A"}));
    EXPECT_EQ(doc.m_taskStack.GetDoneCount(), 2);
}
