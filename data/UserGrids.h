#pragma once
// The user's own label grids kept in the application's grid list.
#include "data/CGridItemArray.h"

// The values in use for a page without a named grid go to the list's
// custom grid (id -1), when the list holds one.
void SetCustomGrid(CGridItemArray& grids, const CGridItem& grid);
// Stores the grid as the custom grid and, when it has a name, as a user
// grid: the grid of that name takes its values, or it is added with a new
// id (from 1000, written into grid) and the list sorted by name.
void SaveUserGrid(CGridItemArray& grids, CGridItem& grid);
