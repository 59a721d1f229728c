#pragma once
// The selection group's own forms of the text-wrap and extrusion operations,
// for the selection group's overrides: the members are the composite's
// children, which the selection neither owns nor parents.
#include "platform/afx/AfxTypes.h"

class CComplexDraw;
class CExtrusionParams;

// Lays out again, as if no member wrapped, the text frames beside each
// wrapping member at the member's own level; every wrap mode comes back.
BOOL SelectionReflowWithoutWrap(CComplexDraw& selection);

// With one member the operation is the member's; otherwise the composite's
// over all members. Building and removing end with the selection's bounds.
void SelectionBuildExtrusion(CComplexDraw& selection, const CExtrusionParams* pParams);
void SelectionGetExtrusionValues(CComplexDraw& selection, double* pDepth, double* pHeight,
                                 int* pPercent, int* pFixedPoint, COLORREF* pShadowColor,
                                 int* pType);
void SelectionRemoveExtrusion(CComplexDraw& selection);
void SelectionDiscardExtrusionObject(CComplexDraw& selection);
