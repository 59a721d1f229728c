#pragma once
// The undo harness with rectangles to place and group on its first page,
// and that page's saved bytes to compare before and after a task.
#include "drawing/CRectangle.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace lifecycle_test {

using pavo_test::Bytes;

class LifecycleFixture : public undo_test::UndoHarness {
public:
    CTavixDoc& doc = m_doc;
    CTavixView& view = m_view;
    CPage* page = Page(1);

    // A w x h rectangle (document units) at the front of pParent (the page
    // when null) at (x, y).
    CRectangle* Rect(int x, int y, int w = 100000, int h = 100000, CComplexDraw* pParent = nullptr)
    {
        auto* p = new CRectangle;
        BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
        return static_cast<CRectangle*>(Put(p, x, y, pParent));
    }
    // A group of the objects at (x, y): each keeps its offset in the group.
    CComplexDraw* Group(int x, int y, std::initializer_list<CDraw*> children,
                        CComplexDraw* pParent = nullptr)
    {
        auto* g = new CComplexDraw;
        for (CDraw* c : children) {
            CComplexDraw* was = CComplexDraw::AsComplex(c->GetParent());
            POINT at{0, 0};
            was->GetDirectChildOffset(&at, c);
            was->RemoveChild(c, 0);
            g->AddOffsetsTail(&at);
            g->AddChildTail(at.x, at.y, c);
            c->SetParent(g);
        }
        g->RecalcBounds(0, 0, 1);
        return static_cast<CComplexDraw*>(Put(g, x, y, pParent));
    }
    CDraw* Put(CDraw* p, int x, int y, CComplexDraw* pParent = nullptr)
    {
        CComplexDraw* parent = pParent ? pParent : page;
        const POINT at{x, y};
        parent->AddOffsetsHead(&at);
        parent->AddChildHead(x, y, p);
        p->SetParent(parent);
        return p;
    }
    void Select(std::initializer_list<CDraw*> objects)
    {
        page->GetSelectionGroup()->EmptyLists();
        for (CDraw* p : objects)
            page->SelectObject(p, TRUE);
    }
    std::vector<CDraw*> Children(CComplexDraw* pParent = nullptr)
    {
        CComplexDraw* parent = pParent ? pParent : page;
        std::vector<CDraw*> out;
        for (POSITION pos = parent->GetFirstChildPosition(nullptr); pos;)
            out.push_back(parent->GetNextChild(&pos));
        return out;
    }
    std::vector<CDraw*> Selected() { return Children(page->GetSelectionGroup()); }
    CPoint Offset(CDraw* p, CComplexDraw* pIn = nullptr)
    {
        POINT at{-1, -1};
        (pIn ? pIn : page)->GetChildOffset(&at, p);
        return at;
    }
    Bytes PageBytes()
    {
        return pavo_test::Store([&](CArchive& ar) {
            ar.m_pDocument = &doc;
            page->Serialize(ar);
        });
    }
    static std::string Diff(const Bytes& a, const Bytes& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        std::string out = std::to_string(a.size()) + " vs " + std::to_string(b.size()) +
                          " bytes, first difference at " + std::to_string(i) + ":";
        for (const Bytes* p : {&a, &b}) {
            out += "\n ";
            for (size_t k = i; k < p->size() && k < i + 16; ++k)
                out += " " + std::to_string((*p)[k]);
        }
        return out;
    }
    // Undo gives back the pages' records before the task, redo those after
    // it, twice over. The selection is not compared: these tasks end by
    // rebuilding it, which takes the back-most member's page position as
    // its origin, so origin and offsets differ from a selection made by
    // clicks although every member is back at its place.
    template <class Make>
    void DoUndoRedo(Make make)
    {
        const auto before = Snap().pages;
        m_stack.AddTask(make());
        const auto after = Snap().pages;
        for (int round = 1; round <= 2; ++round) {
            m_stack.Undo();
            EXPECT_TRUE(Snap().pages == before) << "undo, round " << round;
            m_stack.Redo();
            EXPECT_TRUE(Snap().pages == after) << "redo, round " << round;
        }
    }
};

} // namespace lifecycle_test
