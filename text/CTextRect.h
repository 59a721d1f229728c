#pragma once
// CTextRect: a text frame. So far only the frame that replaces a
// word-wrapped graphic-text block when an older document is read.
#include "drawing/CDraw.h"

class CTextRect : public CSimpleDraw {
    DECLARE_SERIAL(CTextRect)

public:
    CTextRect() = default;
    // A frame in the block's place; it does not take the block's text-wrap
    // values.
    explicit CTextRect(CDraw* pBlock);

    BOOL IsTextRect() override { return TRUE; }
};
