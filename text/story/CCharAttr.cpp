#include "text/story/CCharAttr.h"

#include <cstring>

bool CCharAttr::operator==(const CCharAttr& o) const
{
    const LOGFONT& a = m_logFont;
    const LOGFONT& b = o.m_logFont;
    return m_color == o.m_color && m_highlightColor == o.m_highlightColor && m_highlight == o.m_highlight &&
           m_flags == o.m_flags && m_extra == o.m_extra && m_language == o.m_language && m_flag2 == o.m_flag2 &&
           m_link == o.m_link && a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth &&
           a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfCharSet == b.lfCharSet && a.lfOutPrecision == b.lfOutPrecision &&
           a.lfClipPrecision == b.lfClipPrecision && a.lfQuality == b.lfQuality &&
           a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void CCharAttr::ApplyChange(int mask, CCharAttr& t, const LOGFONT* pFontEntry, int bold, int underline, int italic,
                            int height, COLORREF color, COLORREF highlightColor, BOOL highlight, int flag2,
                            int flags, int extra, const CString& link)
{
    if (mask & kBold)
        t.m_logFont.lfWeight = bold ? 700 : 400;
    if ((mask & kFace) && pFontEntry) {
        std::strncpy(t.m_logFont.lfFaceName, pFontEntry->lfFaceName, LF_FACESIZE - 1);
        t.m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
        t.m_logFont.lfCharSet = pFontEntry->lfCharSet;
    }
    if (mask & kItalic)
        t.m_logFont.lfItalic = BYTE(italic);
    if (mask & kHeight)
        t.m_logFont.lfHeight = height;
    if (mask & kUnderline)
        t.m_logFont.lfUnderline = BYTE(underline);
    if (mask & kCase)
        t.m_flags = (t.m_flags & ~kCaseBits) | (flags & kCaseBits);
    if (mask & kPosition)
        t.m_flags = (t.m_flags & ~kPositionBits) | (flags & kPositionBits);
    if (mask & kColor)
        t.m_color = color;
    if (mask & kHighlightColor)
        t.m_highlightColor = highlightColor;
    if (mask & kHighlight)
        t.m_highlight = highlight;
    if (mask & kFlag2)
        t.m_flag2 = flag2;
    if (mask & kExtra)
        t.m_extra = extra;
    if (mask & kLink)
        t.m_link = link;
}
