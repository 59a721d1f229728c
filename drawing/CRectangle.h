#pragma once
// CRectangle: the object of the rectangle tool, a closed line of four
// points running down the left edge first. It has no run-time class of its
// own: it answers the line's, so it is written and read back as a line.
#include "drawing/CLine.h"

class CRectangle : public CLine {
public:
    CRectangle() = default;
};
