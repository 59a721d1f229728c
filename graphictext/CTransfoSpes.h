#pragma once
// Base of the deformations of graphic text (text on a curve, a circle, a
// cylinder, ...). A transformation-list element of kind 10 owns at most one.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

// The archived type codes of the deformation classes.
enum : DWORD {
    kTransfoSpesCourbe = 32865,
    kTransfoSpesCercle = 32866,
    kTransfoSpesBezier = 32867,
    kTransfoSpesCylindre = 32868,
    kTransfoSpesLibre = 32869,
    kTransfoSpesPerspective = 32870,
    kTransfoSpesSphere = 32871,
    kTransfoSpesSpirale = 32872,
    kTransfoSpesCercle2 = 32873,
};

class CTransfoSpes : public CObject {
    DECLARE_DYNAMIC(CTransfoSpes)
public:
    virtual DWORD GetTypeCode() const = 0;
    // A new deformation of the same class and parameters, owned by the caller.
    virtual CTransfoSpes* Clone() const = 0;
    // The deformation's own record; version is the owning object's format
    // version when loading, 0 when storing.
    using CObject::Serialize;
    virtual void Serialize(CArchive& ar, int version) = 0;

    void SetAnchor(int x, int y) { m_anchor = CPoint(x, y); }
    CPoint GetAnchor() const { return m_anchor; }

    // A new default deformation of the class that the type code names, or
    // null when the code names none (or that class is not linked).
    static CTransfoSpes* CreateFromTypeCode(DWORD code);

protected:
    CTransfoSpes() = default;

    CPoint m_anchor;
};
