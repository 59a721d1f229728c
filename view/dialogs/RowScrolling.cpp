/*
 * Turns a scroll-bar action into the new first row of a list.
 */
#include "view/dialogs/RowScrolling.h"

#include <algorithm>

int ScrolledFirstRow(UINT nSBCode, UINT nPos, int p, int n, int visible)
{
    // Ten rows shown four at a time give last 6, so a page down from row 4 aims at 8 and stops at
    // 6.
    const int last = std::max(0, n - visible);
    int to = p;
    switch (nSBCode) {
    case SB_LINEUP: to = p - 1; break;
    case SB_LINEDOWN: to = p + 1; break;
    case SB_PAGEUP: to = p - visible; break;
    case SB_PAGEDOWN: to = p + visible; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = int(nPos); break;
    case SB_TOP: to = 0; break;
    case SB_BOTTOM: to = last; break;
    default: break;
    }
    return std::clamp(to, 0, last);
}
