/*
 * Generates a star or regular polygon from a branch count, two radii and a flag, and keeps it
 * editable under transformations. GeneratePoints writes the untransformed points, RecomputePoints
 * copies them and replays the transformation list over the copy, and RebuildDecorations makes
 * fill, strokes and extrusion from the outcome; a change of parameters needs the three in that
 * order. Transform records an operation at the head of the list, so the oldest is at the tail and
 * replays run from tail to head.
 */
#include "drawing/CEtoile.h"

#include "drawing/CSurface.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cmath>
#include <numbers>

IMPLEMENT_SERIAL(CEtoile, CLine, VERSIONABLE_SCHEMA | 10)

namespace {

} // namespace

CEtoile::CEtoile()
{
    m_bClosed = TRUE;
    m_bKeep = TRUE;
    m_bPenDown = 1;
}

CEtoile::CEtoile(int n, int starFlag, RECT bounds, CSettings style, double ratio) : CEtoile()
{
    // A count below 3 or a flag other than 0 and 1 is corrected here, while ChangeCharacteristics
    // refuses it. m_nOuter has to be set before SetInnerFromRatio, which multiplies by it.
    n = std::max(n, 3);
    starFlag = starFlag != 0 ? 1 : 0;
    m_nOuter = (bounds.right - bounds.left) / 2;
    m_nBranches = n;
    m_nStarFlag = starFlag;
    SetInnerFromRatio(starFlag, n, ratio);
    m_settings = std::move(style);
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    ResetDash();
    GeneratePoints();
    RecomputePoints();
    RebuildDecorations();
}

void CEtoile::SetInnerFromRatio(int starFlag, int n, double ratio)
{
    // In the regular star the edges of different branches lie on common lines. N = 5 gives 0.309 /
    // 0.809 = 0.382, so an outer radius of 1000 yields an inner one of 381.
    if (ratio == 0.0 && starFlag != 0)
        ratio = std::cos(2 * std::numbers::pi / n) / std::cos(std::numbers::pi / n);
    m_nInner = int(std::trunc(m_nOuter * ratio));
}

void CEtoile::GeneratePoints()
{
    const int n = (m_nStarFlag + 1) * m_nBranches;
    m_nPoints = n;
    m_untransformed.assign(size_t(n) + 2, CPoint());
    m_untransformedAnchor = CPoint(0, 0);
    int at = 0;
    for (int i = 0; i < 2 * m_nBranches; ++i) {
        if (m_nStarFlag == 0 && i % 2 == 1)
            continue;
        // Steps of pi / N start at pi / 2 and y is negated, so with R = 1000 the first point is
        // (0, -1000). Even steps take the outer radius and odd ones the inner; a polygon skips the
        // odd ones.
        const double a = i * std::numbers::pi / m_nBranches + std::numbers::pi / 2;
        const double radius = i % 2 == 1 ? m_nInner : m_nOuter;
        const CPoint p(int(std::trunc(std::cos(a) * radius)), -int(std::trunc(std::sin(a) * radius)));
        m_untransformed[size_t(at++)] = p;
        if (p.y > m_untransformedAnchor.y)
            m_untransformedAnchor = p;
    }
    m_untransformed[size_t(n)] = m_untransformed[0];
    m_untransformed[size_t(n) + 1] = m_untransformed[1];
}

void CEtoile::RecomputePoints()
{
    m_points = m_untransformed;
    m_anchor = m_untransformedAnchor;
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        // Recording stays off, or the list would grow while it is replayed and the group
        // transformation would take in each operation again.
        Transform(OperationOf(*pItem), pItem->m_bAboutCenter, FALSE, FALSE);
    }
}

void CEtoile::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL withGradient)
{
    const CTransformator t(op);
    if (bRecord) {
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b,
                                             op.m_c, op.m_kind, bAboutCentre));
        m_groupTransform = t.LinearProduct(m_groupTransform);
    }
    t.TransformPoints(m_points.data(), int(m_points.size()), bAboutCentre);
    if (withGradient)
        t.TransformPoints(&m_settings.m_gradientPoint, 1, bAboutCentre);
    t.TransformPoints(&m_anchor, 1, bAboutCentre);
    RebuildDecorations();
}

void CEtoile::TransformGeometry(BOOL, BOOL)
{
    m_groupTransform.SetIdentity();
    DeleteAllChildren();
    // Takes the gradient point back through the inverse operations, newest first, so that the
    // replay below can carry it forward again.
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        CTransformator t(OperationOf(*m_transforms.GetNext(pos)));
        t.Invert();
        t.TransformPoints(&m_settings.m_gradientPoint, 1, FALSE);
    }
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        Transform(OperationOf(*pItem), pItem->m_bAboutCenter, FALSE, TRUE);
    }
    // The replay also moved m_points, which were transformed already, so they are made afresh from
    // the untransformed points.
    RecomputePoints();
    RebuildDecorations();
}

void CEtoile::RebuildDecorations()
{
    if (m_nPoints < 1 || m_points.size() < size_t(m_nPoints) + 2)
        return;
    MakeFill(m_settings);
    ResetDash();
    m_nOutline = OutlineSizeFor();
    DeleteAllChildren();
    // With a line width the strokes are built while the type is -1. The early return has nothing
    // to restore, because the saved type is -1 there as well.
    const int savedType = m_extrusion.type;
    if (m_settings.m_lineWidth != 0)
        m_extrusion.type = -1;
    BuildStrokes();
    if (!m_pExtrusion && savedType == -1) {
        RecalcBounds(0, 0, 0);
        return;
    }
    m_extrusion.type = savedType;
    BuildExtrusion(&m_extrusion);
    RecalcBounds(0, 0, 0);
}

void CEtoile::GetCharacteristics(int* pStarFlag, int* pN, double* pRatio) const
{
    *pStarFlag = m_nStarFlag;
    *pN = m_nBranches;
    *pRatio = m_nOuter != 0 ? double(m_nInner) / m_nOuter : 0.0;
}

BOOL CEtoile::ChangeCharacteristics(int starFlag, int n, double ratio)
{
    if (!IsValid(n, starFlag))
        return FALSE;
    m_nStarFlag = starFlag;
    m_nBranches = n;
    SetInnerFromRatio(starFlag, n, ratio);
    GeneratePoints();
    RecomputePoints();
    RebuildDecorations();
    return TRUE;
}

BOOL CEtoile::IsEtoile() { return TRUE; }
int CEtoile::GetRequiredFormatLevel() { return 9; }

CDraw* CEtoile::Clone()
{
    auto* pCopy = new CEtoile;
    CopyTo(pCopy);
    pCopy->m_nBranches = m_nBranches;
    pCopy->m_nOuter = m_nOuter;
    pCopy->m_nInner = m_nInner;
    pCopy->m_nStarFlag = m_nStarFlag;
    pCopy->CopyTransforms(m_transforms);
    // The replay in RecomputePoints does not record, so it leaves the group transformation alone
    // and this has to be copied separately.
    pCopy->SetGroupTransform(m_groupTransform);
    pCopy->SetSettingsKeepPoint(m_settings);
    pCopy->SetParent(GetParent());
    pCopy->m_extrusion = m_extrusion;
    pCopy->GeneratePoints();
    pCopy->RecomputePoints();
    pCopy->RebuildDecorations();
    if (HasExtrusion())
        pCopy->BuildExtrusion(&m_extrusion);
    return pCopy;
}

// After the line part: N, R, r and the star flag (nothing in the 3.x
// format). A loaded star keeps the points it was saved with.
void CEtoile::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        if (OldFormatLevel(ar) > 2)
            return;
        ar << DWORD(m_nBranches) << DWORD(m_nOuter) << DWORD(m_nInner) << DWORD(m_nStarFlag);
        return;
    }
    DWORD n, outer, inner, flag;
    ar >> n >> outer >> inner >> flag;
    // The values are checked before they are cast to int, and they must agree with the line part
    // just read: N = 5 with the flag set needs exactly 10 points.
    if (!IsValid(n, flag) || (long long)(flag + 1) * n != m_nPoints || !m_bClosed)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nBranches = int(n);
    m_nOuter = int(outer);
    m_nInner = int(inner);
    m_nStarFlag = int(flag);
    if (m_untransformed.size() < size_t(m_nPoints) + 2)
        m_untransformed = m_points;
    RebuildDecorations();
}
