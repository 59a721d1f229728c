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

// A w x h rectangle at (x, y) at the front of the current page.
inline CDraw* AddRect(ViewScene& s, int x, int y, int w, int h)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
    return InsertAt(s, p, x, y);
}

} // namespace view_test
