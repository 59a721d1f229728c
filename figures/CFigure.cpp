// The figure's life: construction, destruction, copies, its kind and the
// drawing of its derived objects.
#include "figures/CFigure.h"

#include "drawing/CSurface.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_SERIAL(CFigure, CComplexDraw, VERSIONABLE_SCHEMA | 10)

CFigure::CFigure() { m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 0, -1); }

CFigure::~CFigure()
{
    DeleteParts();
    delete std::exchange(m_pFillSurface, nullptr);
    for (POSITION pos = m_extrusionFaces.GetHeadPosition(); pos;)
        delete static_cast<CDraw*>(m_extrusionFaces.GetNext(pos));
    m_extrusionFaces.RemoveAll();
}

void CFigure::DeleteParts()
{
    for (CDraw*& pPart : m_parts)
        delete std::exchange(pPart, nullptr);
}

CDraw* CFigure::Clone()
{
    auto* pCopy = new CFigure;
    CopyTo(pCopy);
    pCopy->CopyTransforms(m_transforms);
    pCopy->m_extrusion = m_extrusion;
    pCopy->m_auxPoint = m_auxPoint;
    pCopy->m_trackedBottomPoint = m_trackedBottomPoint;
    pCopy->m_bottomPoint = m_bottomPoint;
    pCopy->m_points = m_points;
    pCopy->m_pointKinds = m_pointKinds;
    pCopy->m_basePoints = m_basePoints;
    pCopy->m_baseKinds = m_baseKinds;
    pCopy->m_nPointCount = m_nPointCount;
    pCopy->m_nPartCount = m_nPartCount;
    pCopy->m_nBasePointCount = m_nBasePointCount;
    pCopy->m_nBasePartCount = m_nBasePartCount;
    std::copy(std::begin(m_partPointCounts), std::end(m_partPointCounts), pCopy->m_partPointCounts);
    std::copy(std::begin(m_basePartPointCounts), std::end(m_basePartPointCounts),
              pCopy->m_basePartPointCounts);
    std::copy(std::begin(m_partClosed), std::end(m_partClosed), pCopy->m_partClosed);
    std::copy(std::begin(m_basePartClosed), std::end(m_basePartClosed), pCopy->m_basePartClosed);
    pCopy->m_flatnessZoom = m_flatnessZoom;
    pCopy->RebuildParts();
    pCopy->m_nFigureMode = m_nFigureMode;
    return pCopy;
}

BOOL CFigure::IsFigure() { return TRUE; }
BOOL CFigure::CanReshape() { return TRUE; }

void CFigure::GetTypeName(CString& name) { name.LoadString(IDS_FIGURE); }

// While the view reshapes the figure, it offers neither outline nor fill.
BOOL CFigure::SupportsOutlineStyle() { return m_nFigureMode != 1; }

BOOL CFigure::SupportsFill(BOOL bNoTexture)
{
    if (m_nFigureMode == 1 || !IsClosed())
        return FALSE;
    return !(bNoTexture && m_settings.m_fillKind == kFillTexture);
}

BOOL CFigure::IsClosed() { return m_nPartCount > 0 && AllPartsClosed(); }

BOOL CFigure::AllPartsClosed() const
{
    for (int p = 0; p < m_nPartCount; ++p)
        if (!m_partClosed[p])
            return FALSE;
    return TRUE;
}

void CFigure::BuildExtrusion(const CExtrusionParams* pParams)
{
    if (pParams)
        m_extrusion = *pParams;
    m_auxPoint = CPoint(0, 0);
}

void CFigure::DiscardExtrusionObject()
{
    if (m_extrusion.type == -1)
        return;
    for (POSITION pos = m_extrusionFaces.GetHeadPosition(); pos;)
        delete static_cast<CDraw*>(m_extrusionFaces.GetNext(pos));
    m_extrusionFaces.RemoveAll();
}

void CFigure::RemoveExtrusion()
{
    if (m_extrusion.type == -1)
        return;
    DiscardExtrusionObject();
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    RecalcBounds(0, 0, 0);
}

void CFigure::RecalcBounds(int, int, int)
{
    CRect rc;
    bool any = false;
    auto add = [&](const CRect& r) {
        rc = any ? (rc | r) : r;
        any = true;
    };
    if (m_pFillSurface) {
        CRect r;
        m_pFillSurface->GetRect(&r);
        add(r);
    }
    for (int p = 0; p < m_nPartCount; ++p) {
        if (!m_parts[p])
            continue;
        CRect r;
        m_parts[p]->GetRect(&r);
        add(r);
    }
    for (const CPoint& pt : m_outlinePoints) {
        if (&pt - m_outlinePoints.data() >= m_nOutlinePointCount)
            break;
        add(CRect(pt.x, pt.y, pt.x, pt.y));
    }
    m_rect = any ? rc : CRect();
}

void CFigure::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, COLORREF color, INT_PTR flag)
{
    if (!pDC || m_nPartCount == 0 || !std::isfinite(zoom) || zoom <= 0.0)
        return;
    if (zoom != m_flatnessZoom)
        RefreshForZoom(zoom);
    if (m_pFillSurface)
        m_pFillSurface->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        if (!m_parts[p])
            MakePart(p, offset);
        offset += m_partOutlineCounts[p];
        if (m_parts[p])
            m_parts[p]->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
    }
}
