#include "figures/CFigure.h"

#include <utility>

IMPLEMENT_DYNAMIC(CFigure, CComplexDraw)

CDraw* CFigure::Clone()
{
    auto* pCopy = new CFigure;
    CopyTo(pCopy);
    pCopy->m_points = m_points;
    pCopy->m_moreParts = m_moreParts;
    pCopy->m_bClosed = m_bClosed;
    pCopy->m_bFromCurve = m_bFromCurve;
    pCopy->m_factor = m_factor;
    pCopy->m_extrusion = m_extrusion;
    pCopy->CopyTransforms(m_transforms);
    return pCopy;
}

BOOL CFigure::IsFigure() { return TRUE; }
BOOL CFigure::CanReshape() { return TRUE; }

void CFigure::BuildExtrusion(const CExtrusionParams* pParams)
{
    if (pParams)
        m_extrusion = *pParams;
    ++m_nExtrusionBuilds;
}

void CFigure::CreateFromPoints(const POINT* points, int count, CSettings style, double e1,
                               double e2, double e3, int fixedPoint, int extrusionType, CArrow*,
                               CArrow*, int, int, BOOL bClosed, double factor, int wrapMode,
                               int wrapStyle, int wrapDistance)
{
    m_points.assign(points, points + (count > 0 ? count : 0));
    if (bClosed && !m_points.empty() && m_points.back() != m_points.front())
        m_points.push_back(m_points.front());
    m_settings = std::move(style);
    m_extrusion = CExtrusionParams(e1, e2, e3, fixedPoint, extrusionType);
    m_bClosed = bClosed;
    m_factor = factor;
    m_nWrapMode = wrapMode;
    m_nWrapStyle = wrapStyle;
    m_nWrapDistance = wrapDistance;
}

void CFigure::CreateFromCurve(const POINT* controlPoints, int count, CSettings style, double e1,
                              double e2, double e3, int fixedPoint, int extrusionType,
                              CArrow* pStart, CArrow* pEnd, int unused1, int unused2,
                              BOOL bClosed, double factor, int wrapMode, int wrapStyle,
                              int wrapDistance)
{
    CreateFromPoints(controlPoints, count, std::move(style), e1, e2, e3, fixedPoint,
                     extrusionType, pStart, pEnd, unused1, unused2, FALSE, factor, wrapMode,
                     wrapStyle, wrapDistance);
    m_bClosed = bClosed;
    m_bFromCurve = TRUE;
}

int CFigure::GetReshapeState() { return m_nReshapeState; }
void CFigure::SetFigureMode(int mode) { m_nFigureMode = mode; }

void CFigure::EndReshape()
{
    m_nReshapeState = 0;
    m_nFigureMode = 0;
    m_selectedNodes.clear();
    m_nMarkedSegment = -1;
    m_nSelected = 1;
    if (m_pParent)
        m_pParent->RecalcBounds(0, 0, 0);
}

int CFigure::GetOutlinePartCount()
{
    return (m_points.empty() ? 0 : 1) + int(m_moreParts.size());
}

BOOL CFigure::Append(CFigure* pOther, int dx, int dy)
{
    const int added = pOther ? pOther->GetOutlinePartCount() : 0;
    if (added == 0 || GetOutlinePartCount() + added >= kMaxParts)
        return FALSE;
    auto moved = [&](const std::vector<CPoint>& part) {
        std::vector<CPoint> out(part);
        for (CPoint& pt : out)
            pt.Offset(dx, dy);
        return out;
    };
    std::vector<std::vector<CPoint>> parts;
    if (!pOther->m_points.empty())
        parts.push_back(moved(pOther->m_points));
    for (const auto& part : pOther->m_moreParts)
        parts.push_back(moved(part));
    for (auto& part : parts) {
        if (m_points.empty())
            m_points = std::move(part);
        else
            m_moreParts.push_back(std::move(part));
    }
    return TRUE;
}

CFigure* CFigure::ApplyReshape(CFigure* pFigure, int dx, int dy)
{
    if (pFigure && pFigure != this)
        Append(pFigure, dx, dy);
    return this;
}

void CFigure::FindFigure(CFigure** ppFigure, CComplexDraw**, POINT*) { *ppFigure = this; }
