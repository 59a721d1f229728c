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

class CGridItem;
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

// The longest grid line, its CR LF left out.
constexpr int kGridLineMax = 255;
// The longest name: a line of the widest numbers (thirteen of 11
// characters, "1" and 14 commas) still fits, whatever the grid's values.
constexpr int kGridNameMax = kGridLineMax - (13 * 11 + 1 + 14);
// The grid's name, cut to kGridNameMax.
CString GridNameThatFits(const CGridItem& grid);
// A grid's line of the grid file with its CR LF: id, name, origin, step,
// counts, size, sheet, "1", shape, fold. The name is cut to fit; the
// caller keeps commas out of names.
CString FormatGridLine(const CGridItem& grid);
// Replaces the grid file with one line per grid, in the list's order; the
// old file stays whole when the new one cannot be written.
BOOL WriteGridFile(const CString& path, const CGridItemArray& grids);

// The fields of a line separated by commas, each after its leading blanks.
int SplitCommaFields(CStringArray& fields, const CString& line);
// Labels along a sheet's edge: a label whose far edge passes the sheet by up
// to 1,000 units (0.01 mm) still counts; a step of 0 or less holds one.
int CountLabels(int sheet, int label, int origin, int step);
