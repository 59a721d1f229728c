#pragma once
// The current text attributes of a view as new text takes them: reset to
// the defaults, and as the font a new story starts with.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"

struct LOGFONT;
class CPage;
class CTavixView;
class CTextRect;

// The highlight colour of new text: none.
constexpr COLORREF kNewTextHighlight = 0x0200FFFF;

// Face, weights and list kind back to their defaults, the paragraph
// alignment given, the two typing colours the application's; the style bars
// show the face and the current size.
void ResetNewTextAttributes(CTavixView& view, int alignment);
// The font of the view's current text attributes (size in points).
void BuildNewTextFont(const CTavixView& view, LOGFONT* pFont);
// Makes pFrame's story, width x height, in the font and colours of the
// view's current text attributes, with the application's language and
// hyphenation.
void CreateFrameInCurrentText(CTavixView& view, CTextRect* pFrame, int width, int height);
// What a click makes of a frame or a table: 100 x 50 mm on any unturned
// page, half the page each way on a turned one.
CSize DefaultClickSize(const CPage& page);
