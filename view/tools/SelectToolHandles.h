#pragma once
// The selection's handle codes: the cursor and prompt of each when the
// pointer hovers over it and the mouse state a press on it starts.
#include "platform/afx/CRect.h"
#include "platform/win/WinTypes.h"

constexpr int kHandleNone = 19;

struct HandleInfo {
    int code;
    LPCTSTR standard; // a standard cursor, when cursor is 0
    UINT cursor;      // a program cursor
    UINT prompt;      // 0: none
    int pressState;
};

// Null for code 19 and unknown codes. Code 18's cursor depends on the
// scroll's orientation: the table gives the horizontal one.
const HandleInfo* FindHandleInfo(int code);

// The rectangle with corners a and b, whichever way they lie.
inline CRect NormalizedRect(CPoint a, CPoint b)
{
    CRect r(a, b);
    r.NormalizeRect();
    return r;
}

// a - b as a point (CPoint's own difference is a size).
inline CPoint Minus(CPoint a, POINT b) { return CPoint(a.x - b.x, a.y - b.y); }
