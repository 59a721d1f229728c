#pragma once
// CEtoile: the star and regular-polygon tools' shape, a closed line whose
// points are generated from the branch (or side) count N, the outer radius
// R, the inner radius r and the star flag. It keeps the generated points as
// its untransformed points (centred on its origin) and replays its
// transformation list over them, so a new N or ratio keeps its rotation,
// slant and scaling.
#include "drawing/CLine.h"

class CEtoile : public CLine {
    DECLARE_SERIAL(CEtoile)

public:
    CEtoile();
    // R is half the width of bounds; a ratio of 0.0 asks a star for the
    // regular ratio cos(2pi/N) / cos(pi/N). N is at least 3 and the flag 0 or 1.
    CEtoile(int n, int starFlag, RECT bounds, CSettings style, double ratio);

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    // withGradient: the style's gradient point follows.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord,
                   BOOL withGradient) override;
    CDraw* Clone() override;
    BOOL IsEtoile() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    int GetRequiredFormatLevel() override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    void RebuildDecorations() override;
    void RecomputePoints() override;

    // -- Not virtual. --
    void GetCharacteristics(int* pStarFlag, int* pN, double* pRatio) const;
    // FALSE, and nothing changes, unless N >= 3 and the flag is 0 or 1.
    BOOL ChangeCharacteristics(int starFlag, int n, double ratio);
    // The untransformed points from the parameters.
    void GeneratePoints();

    int GetOuterRadius() const { return m_nOuter; }
    int GetInnerRadius() const { return m_nInner; }

    // Parameters a star accepts.
    static bool IsValid(long long n, long long starFlag)
    {
        return n >= 3 && n <= 1000000 && (starFlag == 0 || starFlag == 1);
    }

protected:
    void SetInnerFromRatio(int starFlag, int n, double ratio);

    int m_nBranches = 0;
    int m_nOuter = 0;
    int m_nInner = 0;
    int m_nStarFlag = 0;
};
