// The figure's construction and destruction, its kind and what it offers
// the style commands.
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
    DiscardFaces();
}

void CFigure::DeleteParts()
{
    for (CDraw*& pPart : m_parts)
        delete std::exchange(pPart, nullptr);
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

BOOL CFigure::AllPartsClosed() const
{
    for (int p = 0; p < m_nPartCount; ++p)
        if (!m_partClosed[p])
            return FALSE;
    return TRUE;
}
