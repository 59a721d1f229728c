#pragma once
// The program's own pointer shapes, by cursor resource number: the tools
// of the view (drawing tools, reshaping, text, placement, table, copy
// format...) and the selection gestures (move, slant, rotate, centre,
// column and row lines, gradient centre, direction). Each is drawn once,
// black with a white outline so it shows on any page, with its hot spot
// where the gesture acts.
#include "platform/win/WinTypes.h"

#include <QPoint>
#include <vector>

// The cursor of a resource number, or null when the program has none.
HCURSOR LoadProgramCursor(UINT nIDResource);
// The hot spot of a program cursor ((-1, -1) when unknown).
QPoint ProgramCursorHotSpot(UINT nIDResource);
// Every resource number that has a cursor.
std::vector<UINT> ProgramCursorIds();
