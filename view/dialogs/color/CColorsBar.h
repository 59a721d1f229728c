#pragma once
// CColorsBar: the six colour swatches of the selection bar: line, fill,
// second and shadow colour of a style record, then the character and
// highlight colours. 0x7F7F7F shows an empty swatch.
#include "drawing/CSettings.h"

class CButtonBk;

class CColorsBar {
public:
    static constexpr COLORREF kNoColor = 0x7F7F7F;

    void SetColors(const CSettings& style, COLORREF charColor, COLORREF highlight);
    void SetSwatchColor(COLORREF color, int index);
    COLORREF GetSwatchColor(int index) const;
    // The swatch control that shows a colour (null: none); it repaints at
    // each change.
    void AttachSwatch(int index, CButtonBk* pSwatch);

private:
    COLORREF m_swatches[6] = {kNoColor, kNoColor, kNoColor, kNoColor, kNoColor, kNoColor};
    CButtonBk* m_controls[6] = {};
};

// The main frame's colour bar.
CColorsBar& GetColorsBar();
