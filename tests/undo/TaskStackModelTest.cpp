// The task stack against a reference model: seeded random sequences of
// AddTask, Undo, Redo, UndoAndDiscardLast and RemoveAll, checking after
// every step the calls the tasks received, the deleted tasks, the done
// count, the labels and which of Undo and Redo is available.
#include "undo/CTaskStack.h"

#include "tests/undo/RecordingTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <string>

using undo_test::Log;
using undo_test::UndoFixture;

namespace {

// What the stack should hold: names oldest first, the first `done` done.
struct StackModel {
    std::deque<std::string> tasks;
    int done = 0;
    int depth = 1;

    Log Add(const std::string& name)
    {
        Log log{"Do " + name};
        while (int(tasks.size()) > done) {
            log.push_back("~" + tasks.back());
            tasks.pop_back();
        }
        Log oldest;
        for (; done >= depth; --done) {
            oldest.push_back("~" + tasks.front());
            tasks.pop_front();
        }
        log.insert(log.end(), oldest.begin(), oldest.end());
        tasks.push_back(name);
        ++done;
        return log;
    }
    Log Undo()
    {
        if (done == 0)
            return {};
        return {"Undo " + tasks[size_t(--done)]};
    }
    Log Redo()
    {
        if (done == int(tasks.size()))
            return {};
        const std::string& name = tasks[size_t(done++)];
        return {"BeforeRedo " + name, "Do " + name};
    }
    Log UndoAndDiscardLast()
    {
        if (tasks.empty())
            return {};
        Log log = Undo();
        log.push_back("~" + tasks.back());
        tasks.pop_back();
        done = std::min(done, int(tasks.size()));
        return log;
    }
    Log RemoveAll()
    {
        Log log;
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
            log.push_back("~" + *it);
        tasks.clear();
        done = 0;
        return log;
    }
};

struct ModelCase {
    int storedDepth;
    int modelDepth;
    int steps;
    int addPercent;
    int removeAllPerMille;
};

} // namespace

// Not in the anonymous namespace: the test classes that derive from it are not.
class TaskStackModel : public UndoFixture {
protected:
    void Run(const ModelCase& c, unsigned seed)
    {
        m_services.m_nDepth = c.storedDepth;
        StackModel model;
        model.depth = c.modelDepth;
        std::mt19937 rng(seed);
        std::set<std::string> deleted;
        int next = 0, fullest = 0;
        bool justAdded = false;
        for (int step = 0; step < c.steps; ++step) {
            const int roll = int(rng() % 1000);
            Log expected;
            std::string op;
            if (roll < c.removeAllPerMille) {
                op = "RemoveAll";
                m_stack.RemoveAll();
                expected = model.RemoveAll();
            } else if (roll < c.addPercent * 10) {
                const std::string name = "T" + std::to_string(next++);
                op = "AddTask " + name;
                m_stack.AddTask(Task(name));
                expected = model.Add(name);
            } else if (justAdded && roll % 5 == 0) {
                op = "UndoAndDiscardLast";
                m_stack.UndoAndDiscardLast();
                expected = model.UndoAndDiscardLast();
            } else if (roll % 2 == 0) {
                op = "Undo";
                m_stack.Undo();
                expected = model.Undo();
            } else {
                op = "Redo";
                m_stack.Redo();
                expected = model.Redo();
            }
            justAdded = op.rfind("AddTask", 0) == 0;
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " " + op);
            const Log log = Take();
            ASSERT_EQ(log, expected);
            for (const std::string& entry : log) {
                if (entry[0] == '~') {
                    ASSERT_TRUE(deleted.insert(entry.substr(1)).second) << "deleted twice";
                }
            }
            ExpectMatches(model);
            if (HasFailure())
                return;
            fullest = std::max(fullest, int(model.tasks.size()));
        }
        // The sequence reached the depth, so dropping the oldest was tested.
        EXPECT_EQ(fullest, model.depth);
        // Every task made was deleted exactly once or is still held.
        m_stack.RemoveAll();
        for (const std::string& entry : Take())
            deleted.insert(entry.substr(1));
        EXPECT_EQ(int(deleted.size()), next);
    }

    void ExpectMatches(const StackModel& model)
    {
        EXPECT_EQ(m_stack.GetDoneCount(), model.done);
        EXPECT_EQ(m_stack.GetCount(), int(model.tasks.size()));
        const std::string undo = model.done > 0 ? model.tasks[size_t(model.done - 1)] : "";
        const std::string redo =
            model.done < int(model.tasks.size()) ? model.tasks[size_t(model.done)] : "";
        EXPECT_EQ(std::string(m_stack.GetUndoName()), undo);
        EXPECT_EQ(std::string(m_stack.GetRedoName()), redo);
    }
};

TEST_F(TaskStackModel, RandomSequencesMatchTheModelAtEachDepth)
{
    // A stored depth of 0 or less keeps one task.
    const ModelCase cases[] = {
        {1, 1, 400, 40, 10},   {3, 3, 600, 40, 10},     {200, 200, 2500, 55, 1},
        {0, 1, 300, 40, 10},   {-4, 1, 300, 40, 10},
    };
    for (const ModelCase& c : cases) {
        for (unsigned seed : {1u, 7u, 2024u}) {
            SCOPED_TRACE("depth " + std::to_string(c.storedDepth));
            m_stack.RemoveAll();
            Take();
            Run(c, seed);
            if (HasFailure())
                return;
        }
    }
}
