#pragma once
// The view's scene with page objects to pick and drag: boxes placed at
// canvas points, device points of canvas points, and mouse gestures sent
// as the window's messages with their key flags.
#include "drawing/DocUnits.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "tests/view/ViewFixture.h"

#include <vector>

namespace view_test {

// The 2 x 1 cm size of the boxes the gesture tests place.
inline constexpr CSize kBox(2000000, 1000000);

class Box : public CSimpleDraw {
public:
    explicit Box(CRect rc) { m_rect = rc; }
};

class MouseScene : public ViewScene {
public:
    MouseScene() { app.m_mode = EditMode::Selection; }

    // A box of the size given with its top-left at canvas point `at`,
    // added to the page without selecting it.
    CDraw* AddBox(CPoint at, CSize size)
    {
        auto* box = new Box(CRect(0, 0, size.cx, size.cy));
        const POINT pt{at.x, at.y};
        Page()->AddOffsetsHead(&pt);
        Page()->InsertObject(at.x, at.y, box, FALSE);
        box->SetParent(Page());
        return box;
    }
    // A canvas point from the page's corner.
    CPoint P(int x, int y) const { return Page()->m_ptPosition + CPoint(x, y); }
    // The device point of a canvas point.
    CPoint Device(CPoint canvas) const
    {
        CPoint p;
        DocToDevicePoint(p, canvas.x - view.m_scrollOrigin.x, canvas.y - view.m_scrollOrigin.y, view.m_zoom);
        return p;
    }
    CPoint Offset(CDraw* object) const
    {
        POINT p{};
        Page()->GetChildOffset(&p, object);
        return CPoint(p);
    }
    std::vector<CDraw*> Selected() const
    {
        std::vector<CDraw*> out;
        CTmpGroup* group = Page()->GetSelectionGroup();
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
            out.push_back(group->GetNextChild(&pos));
        return out;
    }
    // A press, moves to each point, and the release at the last one, with
    // the key flags (MK_SHIFT, MK_CONTROL) held throughout.
    void Drag(CPoint from, std::initializer_list<CPoint> path, UINT keys = 0)
    {
        view.OnMouseMove(keys, from); // hover: the handle under the pointer
        view.OnLButtonDown(MK_LBUTTON | keys, from);
        CPoint last = from;
        for (CPoint p : path) {
            view.OnMouseMove(MK_LBUTTON | keys, p);
            last = p;
        }
        view.OnLButtonUp(keys, last);
    }
    void Click(CPoint at, UINT keys = 0) { Drag(at, {}, keys); }
};

} // namespace view_test
