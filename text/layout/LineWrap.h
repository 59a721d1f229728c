#pragma once
// What the text wrap of the other page objects leaves of one line: the
// wrap kind and its spans in frame coordinates, left to right.
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

struct LineWrap {
    static constexpr int kNone = 0;
    static constexpr int kAround = 3;  // spans are obstacles inside the line
    static constexpr int kLargest = 4; // the wider side of one span
    static constexpr int kInside = 6;  // spans are where the text may go

    int kind = kNone;
    CArray<CRect, CRect&> spans;
    // Kind 3: the obstacles next..last are still ahead on the line.
    // Kind 6: span next is in use, last the line's last one.
    int next = 0;
    int last = -1;

    // Whether the segment ends before a character that brings x to xAfter.
    bool EndsSegment(int xAfter) const
    {
        if (kind == kAround)
            return next <= last && xAfter >= spans[next].left;
        if (kind == kInside)
            return next < last && xAfter >= spans[next].right;
        return false;
    }
    // The right limit of the segment in use.
    int SegmentRight(int right) const
    {
        if (kind == kAround && next <= last)
            return spans[next].left;
        if (kind == kInside && next <= last)
            return spans[next].right;
        return right;
    }
    // Moves on to the next segment; answers its left edge.
    int NextSegment()
    {
        const int x = kind == kAround ? spans[next].right : spans[next + 1].left;
        ++next;
        return x;
    }
};
