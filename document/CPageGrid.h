#pragma once
// CPageGrid: the label layout of a page: the step from one label to the
// next, the label size, the first label's origin relative to the sheet,
// the label shape (option A), the fold count (option B), and the columns
// and rows (0: computed from the sheet). Document units.
//
// Option A: -1 ellipse, -2 and -3 rings (inner ellipse set in by 3.8 or
// 5 mm), -4 as -3 with a strip, -5 disc cut by the box with a centre hole;
// any other value a rectangle. Option B: the fold count (its sign the
// direction), or +-64 for the sheet of the two CD case insert pieces.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class CArchive;
class CDC;
class CGridItemArray;

class CPageGrid : public CObject {
    DECLARE_SERIAL(CPageGrid)

public:
    static constexpr int kInsertSheet = 64;
    static constexpr int kMarkLength = 200000; // 2 mm

    CPageGrid() = default;

    void SetValues(CPoint step, CSize size, CPoint origin, int optionA, int optionB, int columns,
                   int rows);
    // Takes the values of the grid with that id; nothing when the list
    // does not hold it.
    void LoadFromGrid(const CGridItemArray& grids, int id);
    // The record inside the page's, for page format version v. The 3.x
    // save writes the first three items only.
    void SerializeVersioned(CArchive& ar, int version);
    // Columns and rows on a sheet of that size: the stored counts, or both
    // computed when either is 0 (a step of 0 or less holds one label).
    void GetCounts(CSize sheet, int& columns, int& rows) const;
    // The two CD case insert pieces (sheet coordinates), turned for -64.
    static void GetInsertRects(int optionB, CRect& first, CRect& second);
    // Draws the label outlines (outline mode 1: dotted blue; 0: none but the
    // shapes' solid black) and, with bMarks, the 2 mm cutting marks. Edges
    // on the sheet's border are not drawn, and touching labels share one.
    void Draw(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, CSize pageSize,
              int outlineMode, BOOL bMarks) const;

    CPoint m_step;
    CSize m_size;
    CPoint m_origin;
    int m_nOptionA = 0;
    int m_nOptionB = 0;
    int m_nColumns = 0;
    int m_nRows = 0;

private:
    void DrawShapes(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, int columns,
                    int rows) const;
    void DrawEdges(CDC* pDC, double zoom, CPoint scroll, CPoint pageOrigin, CSize pageSize,
                   int columns, int rows, int outlineMode, BOOL bMarks) const;
};
