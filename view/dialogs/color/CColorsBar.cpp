/*
 * Keeps six colours and passes each on to its swatch control, if one is attached and has a window.
 * Colours are stored first, so they can be set and read before any control exists.
 */
#include "view/dialogs/color/CColorsBar.h"

#include "view/dialogs/color/CColorSwatches.h"

void CColorsBar::SetColors(const CSettings& style, COLORREF charColor, COLORREF highlight)
{
    SetSwatchColor(style.m_lineColor, 0);
    SetSwatchColor(style.m_fillColor, 1);
    SetSwatchColor(style.m_secondColor, 2);
    SetSwatchColor(style.m_shadowColor, 3);
    SetSwatchColor(charColor, 4);
    SetSwatchColor(highlight, 5);
}

void CColorsBar::SetSwatchColor(COLORREF color, int index)
{
    if (index < 0 || index >= 6)
        return;
    m_swatches[index] = color;
    if (CButtonBk* swatch = m_controls[index]; swatch && swatch->m_hWnd)
        swatch->SetColor(color);
}

void CColorsBar::AttachSwatch(int index, CButtonBk* pSwatch)
{
    // The stored colour is not applied here; the swatch gets it at the next SetSwatchColor. Null
    // detaches a swatch.
    if (index >= 0 && index < 6)
        m_controls[index] = pSwatch;
}

COLORREF CColorsBar::GetSwatchColor(int index) const
{
    return index >= 0 && index < 6 ? m_swatches[index] : kNoColor;
}

CColorsBar& GetColorsBar()
{
    static CColorsBar bar;
    return bar;
}
