#pragma once
// CKeptGradientPoints: the gradient points of objects and of everything
// inside them, kept before a transformation and put back after its undo.
// Undoing a transformation maps a gradient point back through the inverse
// of the operation, and rounding both ways can leave it a unit off; the
// rest of the objects' geometry is rebuilt from their untransformed points
// and comes back exactly.
#include "platform/afx/CRect.h"

#include <unordered_map>
#include <vector>

class CDraw;

class CKeptGradientPoints {
public:
    // Adds pObject's point and those of everything inside it.
    void Keep(CDraw* pObject);
    void Clear();
    // Puts the points back into the kept objects still found inside the
    // kept ones; a line builds its filling again around its point.
    void Restore();
    // Gives the object its own gradient point (a line builds its filling
    // again around it).
    static void SetOwnGradientPoint(CDraw* pObject, CPoint at);

private:
    void Collect(CDraw* pObject);
    void PutBack(CDraw* pObject);

    std::vector<CDraw*> m_kept;                   // not owned
    std::unordered_map<CDraw*, CPoint> m_points; // by object, not owned
};
