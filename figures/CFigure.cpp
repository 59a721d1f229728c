#include "figures/CFigure.h"

#include <utility>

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
