#include "text/glyph/CChar.h"

#include <cstring>

void CChar::CopyFrom(const CChar& other)
{
    m_nRefCount = other.m_nRefCount;
    m_logFont = other.m_logFont;
    m_code = other.m_code;
    m_dOutlineScale = other.m_dOutlineScale;
    m_dNominalSize = other.m_dNominalSize;
    m_dCurrentSize = other.m_dCurrentSize;
    m_settings = other.m_settings;
    m_outline = other.m_outline;
    m_nRebuild = other.m_nRebuild;
}

BOOL CChar::IsEqual(const CChar& other) const
{
    const LOGFONT& a = m_logFont;
    const LOGFONT& b = other.m_logFont;
    return m_code == other.m_code && m_dOutlineScale == other.m_dOutlineScale &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && a.lfHeight == b.lfHeight &&
           (a.lfWidth > b.lfWidth ? a.lfWidth - b.lfWidth : b.lfWidth - a.lfWidth) <= 1 &&
           a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && m_settings == other.m_settings &&
           m_dNominalSize == other.m_dNominalSize;
}

void CChar::FreeOutline()
{
    m_outline.clear();
    m_outline.shrink_to_fit();
    m_nRebuild = 1;
}
