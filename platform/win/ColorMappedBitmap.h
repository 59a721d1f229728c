#pragma once
// Bitmaps whose pure red pixels take a given colour and whose light grey
// (0xC0C0C0) pixels take the button face, as the resource loader's colour
// map did.
#include "platform/afx/AfxTypes.h"

#include <QImage>

// A copy of image with red (255, 0, 0) as color (its high byte ignored) and
// light grey as the button-face system colour.
QImage MapBitmapColors(const QImage& image, COLORREF color);
// The same with only light grey mapped.
QImage MapBitmapFace(const QImage& image);
