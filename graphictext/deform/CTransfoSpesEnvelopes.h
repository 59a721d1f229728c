/*
 * Declares four ways of bending a text as a whole behind the common interface of CTransfoSpes.
 * SetRect gives the text's rectangle, SetDefaults or SetHandles shapes the deformation, and
 * MapPoints then moves outline points in place. GetHandles writes its entries in the order
 * SetHandles reads them. The sphere and the patch also hold values derived from their handles,
 * which go stale when the public fields are written directly.
 */
#pragma once
// The envelope deformations: the whole text bent as one picture, every
// outline point mapped on its own.
#include "graphictext/deform/CTransfoSpes.h"

class CTransfoSpesSphere : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesSphere)
public:
    explicit CTransfoSpesSphere(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    BOOL IsEnvelope() const override { return TRUE; }
    void SetRect(int left, int top, int right, int bottom) override;
    void SetDefaults() override;
    // Pole handle, radius handle, centre.
    void SetHandles(POINT* h) override;
    // The caller provides room for 3 entries.
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    BOOL CanPlaceHandle(int x, int y, BOOL dragging, int index) override;
    DWORD GetTypeCode() const override { return kTransfoSpesSphere; }
    void Serialize(CArchive& ar, int version) override;
    void AdjustForAlignment(int newAlignment) override;
    CTransfoSpes* Clone() const override;
    // Has to follow each change of m_nRadius or m_ptPole, since MapPoints works from the values
    // derived here.
    void Recalc() override;

    int m_nRadius = 0;
    CPoint m_ptCentre{0, 0};
    CPoint m_ptPole{0, 0}; // from the centre

private:
    // Sines and cosines of the two turns that the pole describes; the initial values mean no turn.
    double m_sa = 0, m_ca = 1, m_sb = 0, m_cb = 1;
};

class CTransfoSpesCylindre : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesCylindre)
public:
    explicit CTransfoSpesCylindre(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    BOOL IsEnvelope() const override { return TRUE; }
    void SetDefaults() override;
    // Axis handle, radius handle; written back normalised.
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    BOOL CanPlaceHandle(int, int, BOOL, int) override { return TRUE; }
    DWORD GetTypeCode() const override { return kTransfoSpesCylindre; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;

    // Starts at 1 because the mapping divides by it.
    int m_nRadius = 1;
    // MapPoints counts on the two squares adding up to 1; otherwise it would also scale the text
    // along the axis.
    double m_dSin = 0.0, m_dCos = 1.0; // the axis from the vertical
};

class CTransfoSpesPerspective : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesPerspective)
public:
    explicit CTransfoSpesPerspective(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    BOOL IsEnvelope() const override { return TRUE; }
    void SetDefaults() override;
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    BYTE GetPerspectiveSide() const override { return BYTE(m_nSide); }
    // Leaves m_ptVanish alone; the next SetHandles derives the side afresh from the point.
    void SetPerspectiveSide(signed char side) override { m_nSide = side; }
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    BOOL CanPlaceHandle(int x, int y, BOOL dragging, int index) override;
    DWORD GetTypeCode() const override { return kTransfoSpesPerspective; }
    void Serialize(CArchive& ar, int version) override;
    void AdjustForAlignment(int newAlignment) override;
    CTransfoSpes* Clone() const override;

    CPoint m_ptVanish{0, 0};
    int m_nSide = 0; // where the vanishing point lies: 0 left, 1 right, 2 above, 3 below
};

class CTransfoSpesLibre : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesLibre)
public:
    explicit CTransfoSpesLibre(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    BOOL IsEnvelope() const override { return TRUE; }
    void SetRect(int left, int top, int right, int bottom) override;
    void SetDefaults() override;
    // The 16 grid points, entry 4i + j column i of row j.
    void SetHandles(POINT* h) override;
    // The caller provides room for 16 entries.
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    DWORD GetTypeCode() const override { return kTransfoSpesLibre; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;

    CPoint m_ptGrid[16];

private:
    void RefreshCopies();
    // The grid in floating point, kept in step by RefreshCopies.
    double m_gx[16] = {}, m_gy[16] = {};
};
