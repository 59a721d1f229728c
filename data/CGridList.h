#pragma once
// CGridList: the label grids of the grid file, read at start-up; the
// program's grid list is filled from it, or from the seven predefined grids
// when the file gives none.
//
// The file is outside input: lines of any length are read whole, numbers
// beyond 32 bits read 0, a line with fewer than 14 fields or a size of 0 or
// less is skipped, and counts computed from a sheet stay within 1-999.
#include "platform/afx/CString.h"
#include "platform/afx/CArray.h"

#include <vector>

class CGridItemArray;

struct CGrid {
    int id = 0;
    int originX = 0, originY = 0;
    int stepX = 0, stepY = 0;
    CString name;
    int labelWidth = 0, labelHeight = 0;
    int sheetWidth = 0, sheetHeight = 0;
    int flag = 0;
    int optionA = 0;
    int optionB = 0;
    int columns = 0, rows = 0;
};

class CGridList {
public:
    // Reads the file into the list; a file that cannot be opened leaves it
    // empty (not loaded).
    void ReadGridFile(const CString& path);
    // The file's grids in file order, then sorted by name; the predefined
    // grids, unsorted, when the list is empty.
    void FillGridItems(CGridItemArray& items) const;

    std::vector<CGrid> m_grids;
    int m_bLoaded = 0;
};

// The fields of a line separated by commas, each after its leading blanks.
int SplitCommaFields(CStringArray& fields, const CString& line);
// Labels along a sheet's edge: a label whose far edge passes the sheet by up
// to 1,000 units (0.01 mm) still counts; a step of 0 or less holds one.
int CountLabels(int sheet, int label, int origin, int step);
