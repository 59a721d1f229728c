#pragma once
// Lists that show a fixed number of laid-out rows under a scroll bar.
#include "platform/win/WinTypes.h"

// The first row shown after a scroll-bar action, from first row p of n rows
// shown `visible` at a time; always within [0, max(0, n - visible)], also
// with fewer rows than the window holds. SB_ENDSCROLL and unknown codes
// leave p.
int ScrolledFirstRow(UINT nSBCode, UINT nPos, int p, int n, int visible);

// Calls hide(i) for each row of the window at p that the window at `to` leaves.
template <class Hide>
void HideRowsLeft(int p, int to, int n, int visible, Hide hide)
{
    for (int i = p; i < p + visible && i < n; ++i)
        if (i < to || i >= to + visible)
            hide(i);
}

// The wheel scrolls one line per notch: down for a negative delta.
inline UINT WheelScrollCode(short zDelta) { return zDelta < 0 ? SB_LINEDOWN : SB_LINEUP; }
