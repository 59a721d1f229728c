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

// A w x h rectangle at (x, y) at the front of the current page.
inline CDraw* AddRect(ViewScene& s, int x, int y, int w, int h)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
    const POINT at{x, y};
    s.Page()->AddOffsetsHead(&at);
    s.Page()->InsertObject(x, y, p, FALSE);
    p->SetParent(s.Page());
    return p;
}

} // namespace view_test
