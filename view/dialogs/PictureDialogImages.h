#pragma once
// The small button pictures of the picture dialogs, drawn here: the pipette
// (its pure green tip takes the picked colour), zoom in and out, and help.
// Their light grey takes the button face's colour.
#include "platform/afx/AfxTypes.h"

#include <QImage>

class CWnd;

namespace picture_dialogs {

enum ButtonBitmap { kPipetteBitmap = 1873, kZoomInBitmap = 2487, kZoomOutBitmap = 2488, kHelpBitmap = 2489 };

// The picture, 16 x 16; picked replaces the pipette's green when given.
QImage ButtonImage(int bitmap, COLORREF picked = COLORREF(-1));
// The button of the dialog shows the picture.
void SetButtonBitmap(CWnd* pDialog, int id, int bitmap, COLORREF picked = COLORREF(-1));

} // namespace picture_dialogs
