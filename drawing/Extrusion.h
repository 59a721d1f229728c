#pragma once
// The pieces that every extrusion rule shares: side faces between two
// outlines, the fixed point of a scaled outline, the moves of the outline,
// and the surfaces built from them.
#include "drawing/CExtrusionParams.h"
#include "drawing/CSettings.h"
#include "platform/afx/CRect.h"

class CSurface;

// Face i joins front[i], front[i + 1], back[i + 1], back[i]; a closed
// outline also gets the face from the last point back to the first. faces
// holds 4 (n - 1) points, or 4 n when closed.
void BuildExtrusionFaces(const POINT* front, const POINT* back, POINT* faces, int n, BOOL closed);

// The parameters in the shadow dialog's units: points and per cent.
void ExtrusionDialogValues(const CExtrusionParams& p, COLORREF shadow, double* pDepth,
                           double* pHeight, int* pPercent, int* pFixedPoint,
                           COLORREF* pShadowColor, int* pType);

namespace extrusion {

// The point 0-8 of the 3 x 3 grid over the box, row by row from the top left.
CPoint FixedPoint(const CRect& box, int index);
// The scale of the moved outline: about the fixed point, or for an oblique
// shadow heights only, about the slant centre.
void ScaleOutline(POINT* points, int n, const CExtrusionParams& p, CPoint fixed, CPoint slantCentre);
// An offset in whole units: truncated, and kept within the coordinates a
// page holds (a damaged file may store any value, or none).
int OffsetUnits(double v);
// (dx, dy) as such offsets.
CPoint OffsetOf(const CExtrusionParams& p);
// Adds (dx, dy), each truncated.
void Offset(POINT* points, int n, const CExtrusionParams& p);
// The oblique shadow's horizontal slant by the angle dx.
void Slant(POINT* points, int n, const CExtrusionParams& p, CPoint centre, BOOL bAboutCentre);
// A default style record filled with the shadow colour.
CSettings FaceStyle(COLORREF shadow);
// Types 0, 3 and 4 build side faces; the others one shadow polygon.
bool IsFaces(int type);
CSurface* BuildFaces(const POINT* front, const POINT* back, int n, BOOL closed,
                     const CSettings& style, int orientation);
CSurface* BuildShadow(const POINT* outline, int n, const CSettings& style);

} // namespace extrusion
