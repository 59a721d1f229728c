#pragma once
// Fonts described by a LOGFONT. The face is resolved when the font is first
// used: the program's own substitutes (FontMapper) and then fontconfig pick
// an installed face; the Windows faces map to the metric-compatible ones.
#include "platform/gdi/CGdiObject.h"

class CDC;
class RealizedFont;

class CFont : public CGdiObject {
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName);
    // Size in tenths of a point, at the context's vertical resolution (96 dpi without one).
    BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;

    static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    // The resolved face and size of a font handle (never null for a font handle).
    static std::shared_ptr<RealizedFont> Realize(HFONT h);
};
