// Every lifecycle task destroyed while only built, while done and while
// undone: the page keeps what it holds and every object is deleted once
// (the sanitizer build reports any leak, double free or use after free).
#include "drawing/CClone.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CCloneTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CStepZorderTask.h"
#include "undo/CSuppressCloneTask.h"
#include "undo/CUngroupTask.h"

#include <functional>

using namespace lifecycle_test;

// Not in the anonymous namespace: the test classes that derive from it are not.
class TaskLifetime : public LifecycleFixture {
public:
    // Back to front: a lone rectangle, a group of two with a clone, a
    // rectangle with a clone; the group's first child and the last
    // rectangle are selected.
    void Scene()
    {
        m_lone = Rect(0, 0);
        m_child = Rect(0, 0);
        CRectangle* other = Rect(200000, 0);
        m_group = Group(500000, 0, {m_child, other});
        m_shape = Rect(900000, 0);
        for (CDraw* source : {static_cast<CDraw*>(m_group), static_cast<CDraw*>(m_shape)}) {
            auto* clone = new CClone;
            clone->SetSource(source);
            source->AddClone(clone);
            Put(clone, 2000000, 0);
        }
        Select({m_child, m_shape});
    }

    CRectangle* m_lone = nullptr;
    CRectangle* m_child = nullptr;
    CComplexDraw* m_group = nullptr;
    CRectangle* m_shape = nullptr;
};

TEST_F(TaskLifetime, TasksDieCleanlyInEveryState)
{
    using Make = std::function<CTask*(TaskLifetime&)>;
    const std::vector<std::pair<const char*, Make>> makers = {
        {"create", [](TaskLifetime& t) {
             auto* p = new CRectangle;
             BuildRectangleObject(p, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
             return new CCreateObjectTask(&t.doc, p, 0, 0, 0, FALSE, 0);
         }},
        {"delete", [](TaskLifetime& t) { return new CDeleteObjectTask(&t.doc, 0); }},
        {"replace", [](TaskLifetime& t) {
             auto* p = new CRectangle;
             BuildRectangleObject(p, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
             return new CReplaceObjectTask(&t.doc, t.m_shape, p, 3);
         }},
        {"group", [](TaskLifetime& t) {
             t.Select({t.m_lone, t.m_shape});
             return new CGroupTask(&t.doc, TRUE);
         }},
        {"ungroup", [](TaskLifetime& t) {
             t.Select({t.m_group});
             return new CUngroupTask(&t.doc);
         }},
        {"to back", [](TaskLifetime& t) { return new CSendToBackTask(&t.doc); }},
        {"zorder", [](TaskLifetime& t) { return new CChangeZorderTask(&t.doc, t.m_lone); }},
        {"clone", [](TaskLifetime& t) { return new CCloneTask(&t.doc, 10, 10); }},
        {"suppress", [](TaskLifetime& t) { return new CSuppressCloneTask(&t.doc); }},
    };
    // The composites that run their sub-tasks while built are never left
    // merely built.
    const auto runsWhileBuilt = [](const char* name) {
        return std::string(name) == "replace" || std::string(name) == "ungroup";
    };
    for (const auto& [name, make] : makers) {
        for (int state = 0; state < 3; ++state) {
            if (state == 0 && runsWhileBuilt(name))
                continue;
            page->GetSelectionGroup()->EmptyLists();
            page->DeleteAllChildren();
            Scene();
            const Bytes before = PageBytes();
            CTask* task = make(*this);
            if (state == 0) {
                delete task;
                EXPECT_TRUE(before == PageBytes()) << name;
                continue;
            }
            doc.m_taskStack.AddTask(task);
            const Bytes done = PageBytes();
            if (state == 2)
                doc.m_taskStack.Undo();
            doc.m_taskStack.RemoveAll();
            const Bytes now = PageBytes();
            EXPECT_TRUE((state == 2 ? before : done) == now)
                << name << " " << state << ": " << Diff(state == 2 ? before : done, now);
        }
    }
}

TEST_F(TaskLifetime, DocumentClosesWithTasksThatOwnObjects)
{
    auto* other = new CTavixDoc;
    CPage* p = other->InsertPage(-1, nullptr);
    other->GoToPage(0);
    auto* a = new CRectangle;
    auto* b = new CRectangle;
    for (CRectangle* r : {a, b}) {
        BuildRectangleObject(r, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
        const POINT at{0, 0};
        p->AddOffsetsHead(&at);
        p->AddChildHead(0, 0, r);
        r->SetParent(p);
    }
    p->SelectObject(a, FALSE);
    other->m_taskStack.AddTask(new CDeleteObjectTask(other, 0));
    p->SelectObject(b, FALSE);
    other->m_taskStack.AddTask(new CGroupTask(other, TRUE));
    other->m_taskStack.Undo(); // the group belongs to the task again
    delete other;
}
