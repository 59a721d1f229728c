#pragma once
// Where a page object puts ink, for the repaints that skip what they miss.
#include "platform/afx/CRect.h"

class CDraw;

// The object's rectangle, grown by a text frame's border, which lies outside
// it (half of it for a cell): a repaint that meets the border but not the
// rectangle must still draw the frame, or the paper covers the border.
CRect DrawnRect(CDraw* pObject);
