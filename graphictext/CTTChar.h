#pragma once
// CTTChar: one character of graphic text: its code, its glyph record and
// its own drawing operation.
#include "drawing/CDraw.h"

// The glyph record of a character: its own style record and whether there
// is an outline to paint.
struct CTTGlyph {
    CSettings m_settings;
    BOOL m_bHasOutline = FALSE;
    double m_zoom = 0.0; // of the last drawing call
};

class CTTChar : public CSimpleDraw {
    DECLARE_DYNAMIC(CTTChar)

public:
    explicit CTTChar(BYTE code = 0) : m_code(code) {}

    BOOL IsTTChar() override;

    // -- Operations that characters add. --
    // Draw with the extrusion flag (1 paints the relief) between mode and
    // colour. Records the zoom in the glyph record.
    virtual void DrawGlyph(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           RECT clip, UINT mode, int extrusion, COLORREF color, INT_PTR value);

    // -- Not virtual. --
    // NUL, tab, line feed and carriage return.
    BOOL IsControlChar() const;
    BYTE GetCode() const { return m_code; }
    CTTGlyph& Glyph() { return m_glyph; }
    // The object as a character (symbols included), or null.
    static CTTChar* AsTTChar(CDraw* pObject);

protected:
    BYTE m_code;
    CTTGlyph m_glyph;
};
