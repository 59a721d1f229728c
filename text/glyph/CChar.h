#pragma once
// CChar: the glyph record of a character of graphic text. What the shared
// pool needs so far: the reference count, the font, the code, the nominal
// size, an outline, copy, equality and freeing of the outline.
#include "drawing/CSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <vector>

class CChar {
public:
    CChar() = default;
    virtual ~CChar() = default;
    CChar(const CChar&) = delete;
    CChar& operator=(const CChar&) = delete;

    // Every value, the outline included.
    void CopyFrom(const CChar& other);
    // Shareable: same code, face and font attributes, nominal size, outline
    // scale and style record (the reference count and outline are not compared).
    BOOL IsEqual(const CChar& other) const;
    // Drops the outline data (before a duplicate is deleted).
    void FreeOutline();

    int m_nRefCount = 1;
    LOGFONT m_logFont;
    BYTE m_code = 0;
    double m_dOutlineScale = 0.5;
    double m_dNominalSize = 0.0; // its integer part keys the pool
    double m_dCurrentSize = 0.0;
    CSettings m_settings;
    std::vector<POINT> m_outline; // the outline polyline
    int m_nRebuild = 1;           // 1: the outline must be built before drawing
};
