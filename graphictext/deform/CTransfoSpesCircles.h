#pragma once
// The round paths: text on a circle, the circle of the deformation mode and
// the logarithmic spiral. The text's x becomes an angle, its height above
// the bottom of the text a distance from the centre.
#include "graphictext/deform/CTransfoSpes.h"

class CTransfoSpesCercle : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesCercle)
public:
    explicit CTransfoSpesCercle(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    // flags: bit 0 projected, 1 stretch, 2 outside, 3 clockwise, 4 curved,
    // 5 vertical.
    void SetParameters(int radius, int flags, int angleMode, double start, double end);
    void SetDefaults() override;
    // Centre height, start and end as heights above it, and the flag word.
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    BOOL CanPlaceHandle(int x, int y, BOOL dragging, int index) override;
    DWORD GetTypeCode() const override { return kTransfoSpesCercle; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;

    int m_nRadius = 0;
    double m_dEnd = 0.0, m_dStart = 0.0;
    BOOL m_bOutside = FALSE, m_bClockwise = FALSE, m_bStretch = FALSE;
    int m_nAngleMode = 0; // 0 centred, 1 from the start angle, 2 from start to end
};

class CTransfoSpesCercle2 : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesCercle2)
public:
    explicit CTransfoSpesCercle2(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    void SetRect(int left, int top, int right, int bottom) override;
    void SetDefaults() override;
    // Start handle, centre, then the flag word with the opening x 100000.
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    DWORD GetTypeCode() const override { return kTransfoSpesCercle2; }
    void Serialize(CArchive& ar, int version) override;
    void AdjustForAlignment(int newAlignment) override;
    CTransfoSpes* Clone() const override;

    int m_nRadius = 0;
    CPoint m_ptCentre{0, 0};
    BOOL m_bDefaultOpening = FALSE, m_bStretch = FALSE, m_bClockwise = FALSE;
    double m_dStart = 0.0;
    double m_dOpening = 0.0; // the spiral's growth per turn

protected:
    // The letter spacing for an opening imposed over radius r.
    double Spacing(double r) const;
};

class CTransfoSpesSpirale : public CTransfoSpesCercle2 {
    DECLARE_SERIAL(CTransfoSpesSpirale)
public:
    explicit CTransfoSpesSpirale(CTTBlock* pOwner = nullptr) : CTransfoSpesCercle2(pOwner) { m_dOpening = 2.0; }
    void SetDefaults() override;
    // Centre, then the flag word with the growth x 100000.
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    BOOL CanPlaceHandle(int x, int y, BOOL dragging, int index) override;
    DWORD GetTypeCode() const override { return kTransfoSpesSpirale; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;

    // The smallest growth per turn (the parameter dialog's): the mapping
    // takes its logarithm.
    static constexpr double kMinGrowth = 0.01;
};
