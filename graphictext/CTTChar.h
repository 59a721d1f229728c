#pragma once
// CTTChar: one character of graphic text: its code, its glyph record and
// its own drawing operation.
#include "drawing/CDraw.h"
#include "text/glyph/CChar.h"

class CTTChar : public CSimpleDraw {
    DECLARE_DYNAMIC(CTTChar)

public:
    explicit CTTChar(BYTE code = 0) : m_code(code) {}

    BOOL IsTTChar() override;

    // Builds the character from its code, font and size, its style record,
    // its transformation, the flattening zoom and the plain-text flag.
    virtual void Create(BYTE code, const LOGFONT& font, double size, const CSettings& settings,
                        const CTransformator& transform, double zoom, int plain);

    // -- Operations that characters add. --
    // Draw with the extrusion flag (1 paints the relief) between mode and
    // colour. Records the zoom.
    virtual void DrawGlyph(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           RECT clip, UINT mode, int extrusion, COLORREF color, INT_PTR value);

    // -- Not virtual. --
    // NUL, tab, line feed and carriage return.
    BOOL IsControlChar() const;
    BYTE GetCode() const { return m_code; }
    CChar& Glyph() { return m_glyph; }
    double LastZoom() const { return m_lastZoom; }
    // The object as a character (symbols included), or null.
    static CTTChar* AsTTChar(CDraw* pObject);

protected:
    BYTE m_code;
    CChar m_glyph;           // its style record, and its outline surface once built
    double m_lastZoom = 0.0; // of the last drawing call
};
