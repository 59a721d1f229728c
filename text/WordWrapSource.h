#pragma once
// CWordWrapSource: what a text frame reads from the word-wrapped
// graphic-text block of an older document that it replaces: the block's
// format, spacing and characters with their glyph records' look.
#include "platform/afx/AfxTypes.h"
#include "platform/gdi/GdiFontTypes.h"

class CWordWrapSource {
public:
    struct Glyph {
        BYTE code = 0;
        LOGFONT font{}; // face, character set, weight, italic, underline
        double size = 0.0; // points
        COLORREF color = 0;
    };

    virtual ~CWordWrapSource() = default;
    // The block's alignment (CText::GetCharFormat's), text colour and font.
    virtual int GetWrapAlignment() = 0;
    virtual COLORREF GetWrapTextColor() = 0;
    virtual LOGFONT GetWrapFont() = 0;
    // Space after, space before, line spacing in per cent (100 single),
    // default tab.
    virtual void GetWrapSpacing(int& s1, int& s2, int& s3, int& s4) = 0;
    virtual int GetWrapCharHeight() = 0;
    virtual int GetGlyphCount() = 0;
    virtual Glyph GetGlyph(int i) = 0;
};
