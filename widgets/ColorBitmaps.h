#pragma once
// Our own drawings of the colour controls' bitmaps, drawn in pure red where
// a colour goes and light grey where the button face shows:
// 1873 the pipette; 2030 + i the colour buttons with their colour bar
// (i = 0 line, 1 fill, 2 second, 3 shadow, 4 characters, 5 highlight);
// 2036 + i the same without a bar. Any other id gives a plain swatch.
#include "widgets/PavoUIO.h"
#include "platform/afx/AfxTypes.h"

#include <QImage>

constexpr UINT IDB_PIPETTE = 1873;
constexpr UINT IDB_COLOR_BUTTON_BAR = 2030;
constexpr UINT IDB_COLOR_BUTTON = 2036;

PAVOUIO_EXPORT QImage ColorControlBitmap(UINT nID);
