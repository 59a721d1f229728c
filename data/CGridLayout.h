#pragma once
// CGridLayout: a product's label sheet as the paper preview draws it over
// the paper's picture: element outlines, fold lines and the fixed marks of
// special sheets, in red. Lengths in document units.
#include "platform/afx/CRect.h"

class CDC;
class CPen;
class CInterfaceBD;

class CGridLayout {
public:
    // Sets the layout and makes it upright.
    void Set(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX, int sizeY, int shape,
             int fold, int countX, int countY);
    // The product's layout from the catalogue, made upright; FALSE, the
    // layout unchanged, when the catalogue does not know the product.
    BOOL LoadFromCatalogue(CInterfaceBD& catalogue, int productId);
    // A landscape sheet becomes portrait: each pair is exchanged and the
    // fold code negated (a vertical fold becomes a horizontal one).
    void Normalise();
    // Draws the overlay into r, the device rectangle where the sheet's
    // picture was painted. Counts of 0 are computed once (with 0.01 mm of
    // tolerance) and kept; with a step of 0 or less they stay 0 and no
    // element is drawn.
    void Draw(CDC* pDC, const CRect& r);

    int m_nPageX = 0, m_nPageY = 0;
    int m_nStepX = 0, m_nStepY = 0;
    int m_nSizeX = 0, m_nSizeY = 0;
    int m_nOriginX = 0, m_nOriginY = 0;
    int m_nCountX = 0, m_nCountY = 0; // 0: as many as fit
    int m_nShape = 0;                 // the element-shape code
    int m_nFold = 0;                  // the fold code

private:
    struct Scale;
    void DrawCutDiscs(CDC* pDC, const CRect& r, const Scale& s);
    void DrawEllipses(CDC* pDC, const CRect& r, const Scale& s);
    void DrawRectangles(CDC* pDC, const CRect& r, const Scale& s, CPen* pSolid, CPen* pDotted);
    void DrawFixedMarks(CDC* pDC, const CRect& r, const Scale& s, CPen* pDotted);
};
