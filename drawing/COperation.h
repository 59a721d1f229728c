#pragma once
// COperation: one request for a geometric transformation of page objects.
// Kinds: 1 rotation, 2 horizontal slant, 3 vertical slant, 4 horizontal
// scaling, 6 scaling (a along x, b along y), 7 reflection about the axis
// through the centre at angle a blended by b, 8 translation (a, b), 9 scaling
// by a along and b across an axis at angle c, 10 graphic-text deformation;
// kind 5 has no matrix. Angles are radians. A plain value: copied freely,
// never archived.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class COperation : public CObject {
public:
    COperation() = default;
    COperation(int nKind, double a, int xCentre, int yCentre, double b = 0.0, double c = 0.0)
    {
        Set(nKind, a, xCentre, yCentre, b, c);
    }
    COperation(const COperation& other) : CObject() { *this = other; }
    COperation& operator=(const COperation& other)
    {
        Set(other.m_nKind, other.m_a, other.m_ptCentre.x, other.m_ptCentre.y, other.m_b, other.m_c);
        return *this;
    }

    void Set(int nKind, double a, int xCentre, int yCentre, double b = 0.0, double c = 0.0)
    {
        m_nKind = nKind;
        m_a = a;
        m_b = b;
        m_c = c;
        m_ptCentre = CPoint(xCentre, yCentre);
    }

    int m_nKind = 0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    CPoint m_ptCentre;
};
