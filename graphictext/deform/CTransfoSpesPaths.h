#pragma once
// The Bezier paths: one cubic curve with four handles, and a path of cubic
// segments copied from a curve on the page. The text's x chooses a point on
// the curve, its height above the bottom of the text an offset along the
// normal there.
#include "graphictext/deform/CTransfoSpes.h"

#include <array>
#include <vector>

class CComplexDraw;

// A cubic segment P0..P3 as a = P0 - P1, b = P0 - 2P1 + P2,
// c = P0 - 3P1 + 3P2 - P3 (a.x, a.y, b.x, b.y, c.x, c.y).
using BezierCoeffs = std::array<int, 6>;

class CTransfoSpesBezier : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesBezier)
public:
    explicit CTransfoSpesBezier(CTTBlock* pOwner = nullptr) : CTransfoSpes(pOwner) {}
    void SetRect(int left, int top, int right, int bottom) override;
    void SetDefaults() override;
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    DWORD GetTypeCode() const override { return kTransfoSpesBezier; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;
    void Recalc() override;

    CPoint m_ptCtrl[4];

private:
    BezierCoeffs m_coeffs{};
};

class CTransfoSpesCourbe : public CTransfoSpes {
    DECLARE_SERIAL(CTransfoSpesCourbe)
public:
    CTransfoSpesCourbe() = default;
    // The curve's segments; flags: bit 0 projected, 1 curved, 2 vertical,
    // 3 the path runs from the curve's end.
    CTransfoSpesCourbe(CComplexDraw* pCurve, CTTBlock* pOwner, int placement, int flags);
    // pointCount zero points (3n + 1 for n segments).
    CTransfoSpesCourbe(CTTBlock* pOwner, int pointCount);

    // Control points, then the flag word (placement x 256 + vertical x 4 +
    // curved x 2 + projected) and the sentinel.
    void SetHandles(POINT* h) override;
    int GetHandles(POINT* out) const override;
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL whole) override;
    DWORD GetTypeCode() const override { return kTransfoSpesCourbe; }
    void Serialize(CArchive& ar, int version) override;
    CTransfoSpes* Clone() const override;
    void Recalc() override;

    // Compresses the text to the path while it is longer than the path (the
    // placement grows by 8), and gives the placement back once it fits.
    void FitToLength();
    // The parameter at which the segment's arc length from 0 reaches length.
    static double ParameterAtLength(const BezierCoeffs& segment, int length);

    int GetSegmentCount() const { return m_nSegments; }
    int GetTotalLength() const { return m_nTotalLength; }
    int GetPlacement() const { return m_nPlacement; }
    void SetPlacement(int placement) { m_nPlacement = placement; }
    double GetScale() const { return m_dScale; }
    const std::vector<CPoint>& Points() const { return m_points; }

    // The most segments a stored path may hold.
    static constexpr int kMaxSegments = 1000000;

private:
    void Allocate(int pointCount);

    int m_nSegments = 0;
    std::vector<CPoint> m_points;
    std::vector<BezierCoeffs> m_coeffs;
    std::vector<int> m_lengths;
    int m_nTotalLength = 0;
    int m_nPlacement = 0; // 0 start, 1 middle, 2 end, 3 stretch, 4 spread; + 8 while compressed
    double m_dScale = 1.0;
};
