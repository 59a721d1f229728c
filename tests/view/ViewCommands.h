#pragma once
// Commands and their update answers on a view scene, as menus and tool bars
// send them, and plain rectangles to act on.
#include "drawing/CRectangle.h"
#include "platform/win/CCmdUI.h"
#include "tests/view/ViewFixture.h"

namespace view_test {

// The update answer of one command, as a menu would get it.
inline CCmdUI Update(ViewScene& s, UINT id)
{
    CCmdUI ui(id);
    s.view.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui));
    return ui;
}

inline void Command(ViewScene& s, UINT id) { s.view.OnCmdMsg(id, CN_COMMAND, 0); }

// An object at the front of the current page, at (x, y) in page units.
template <class T>
T* InsertAt(ViewScene& s, T* object, int x, int y)
{
    const POINT at{x, y};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(x, y, object, FALSE);
    object->SetParent(s.Page());
    return object;
}

// The same, (x, y) from the page's top-left corner.
template <class T>
T* Put(ViewScene& s, T* object, int x, int y)
{
    return InsertAt(s, object, s.Page()->m_ptPosition.x + x, s.Page()->m_ptPosition.y + y);
}

// A w x h rectangle, 2 x 1 cm unless given, at (x, y) at the front of the
// current page.
inline CDraw* AddRect(ViewScene& s, int x, int y, int w = 2000000, int h = 1000000)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
    return InsertAt(s, p, x, y);
}

// A shape without resize handles.
class FixedShape : public CRectangle {
public:
    int GetHandleMask() override { return 0; }
};

// A 2 x 1 cm rectangle at (x, y) from the page's top-left corner; not
// closed, its first three corners as an open line; fixed, without resize
// handles.
inline CLine* Shape(ViewScene& s, int x, int y, BOOL bClosed = TRUE, bool bFixed = false)
{
    CRectangle* p = bFixed ? new FixedShape : new CRectangle;
    if (bClosed) {
        BuildRectangleObject(p, 0, 0, 2000000, 1000000, 1.0, CSettings(), FALSE);
    } else {
        const POINT points[3] = {{0, 0}, {2000000, 0}, {2000000, 1000000}};
        p->Create(points, 3, 1.0, CSettings(), FALSE, FALSE, FALSE);
    }
    return Put(s, p, x, y);
}

// An object's style record.
inline CSettings StyleOf(CDraw* p)
{
    CSettings out;
    p->GetSettings(&out);
    return out;
}

} // namespace view_test
