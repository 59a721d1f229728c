#pragma once
// The edit commands' ids, which the program names only where its menus are
// built; the view's tests send them as the menus and accelerators do.
#include "platform/afx/AfxTypes.h"

constexpr UINT ID_COPY = 57634, ID_CUT = 57635, ID_PASTE = 57637, ID_PASTE_SPECIAL = 32776, ID_DELETE = 32775,
               ID_SELECT_ALL = 51297, ID_UNDO = 57643, ID_REDO = 57644;
