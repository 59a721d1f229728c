#pragma once
// One element of a page object's transformation list: the transformation
// as it was applied (kind, parameters, centre, about-centre flag) and, for
// the deformations of graphic text, the owned deformation object.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class CTransfoSpes;

class CTransfItem : public CObject {
    DECLARE_SERIAL(CTransfItem)
public:
    CTransfItem() = default;
    CTransfItem(int cx, int cy, double a, double b, double c, int kind, BOOL aboutCentre);
    ~CTransfItem() override;

    // Same centre, values (exactly), kind and flag; the deformations are not
    // compared.
    virtual BOOL IsEqual(const CTransfItem* pOther) const;

    // Stores a copy of the source anchored at the element's centre; null
    // does nothing.
    void SetDeformation(const CTransfoSpes* pSource);

    // Maps a point back through this element, about its centre when it was
    // applied about its centre; deformations have no matrix and leave it.
    void UndoOnPoint(CPoint& point) const;

    void Serialize(CArchive& ar) override;

    CPoint m_center;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    int m_kind = 0;
    BOOL m_bAboutCenter = FALSE;
    CTransfoSpes* m_pDeformation = nullptr; // owned; kind 10 only

private:
    void SerializeDeformation(CArchive& ar);
};
