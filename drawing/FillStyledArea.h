#pragma once
// The fill of any page object's outline with a style record's fill: the
// object traces its outline as the clip (its Draw in mode 8), and the fill
// is painted through the object's rectangle. The caller's clip is kept.
#include "platform/afx/CRect.h"

class CDC;
class CDraw;
class CSettings;

void FillStyledArea(CDraw* pObject, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                    RECT clip, const CSettings* pStyle);
