#include "text/story/CCharAttr.h"

#include "platform/afx/CArchive.h"
#include "text/layout/MeasureContext.h"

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

void StoreLogFont(CArchive& ar, const LOGFONT& lf)
{
    ar << LONG(lf.lfHeight) << LONG(lf.lfWidth) << LONG(lf.lfEscapement) << LONG(lf.lfOrientation)
       << LONG(lf.lfWeight);
    ar << BYTE(lf.lfItalic) << BYTE(lf.lfUnderline) << BYTE(lf.lfStrikeOut) << BYTE(lf.lfCharSet)
       << BYTE(lf.lfOutPrecision) << BYTE(lf.lfClipPrecision) << BYTE(lf.lfQuality) << BYTE(lf.lfPitchAndFamily);
    ar << CString(lf.lfFaceName);
}

void LoadLogFont(CArchive& ar, LOGFONT& lf)
{
    LONG v[5];
    for (LONG& x : v)
        ar >> x;
    BYTE b[8];
    for (BYTE& x : b)
        ar >> x;
    CString face;
    ar >> face;
    if (face.GetLength() >= LF_FACESIZE)
        ThrowArchiveBadFormat(ar);
    lf.lfHeight = v[0];
    lf.lfWidth = v[1];
    lf.lfEscapement = v[2];
    lf.lfOrientation = v[3];
    lf.lfWeight = v[4];
    lf.lfItalic = b[0];
    lf.lfUnderline = b[1];
    lf.lfStrikeOut = b[2];
    lf.lfCharSet = b[3];
    lf.lfOutPrecision = b[4];
    lf.lfClipPrecision = b[5];
    lf.lfQuality = b[6];
    lf.lfPitchAndFamily = b[7];
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(lf.lfFaceName, LPCTSTR(face), size_t(face.GetLength()));
}

void CCharAttr::Store(CArchive& ar) const
{
    StoreLogFont(ar, m_logFont);
    ar << DWORD(m_color) << DWORD(m_highlightColor) << DWORD(m_highlight) << m_link << LONG(m_extra)
       << BYTE(m_language) << BYTE(m_flag2) << LONG(m_flags);
}

void CCharAttr::Load(CArchive& ar, int s)
{
    LoadLogFont(ar, m_logFont);
    DWORD color = 0, highlightColor = 0, highlight = 0;
    ar >> color;
    m_color = color;
    if (s > 6) {
        ar >> highlightColor;
        m_highlightColor = highlightColor;
    }
    if (s > 8) {
        ar >> highlight;
        m_highlight = BOOL(highlight);
    }
    if (s > 9)
        ar >> m_link;
    if (s > 6) {
        LONG extra = 0;
        BYTE language = 0, flag2 = 0;
        ar >> extra >> language >> flag2;
        m_extra = extra;
        m_language = language;
        m_flag2 = flag2;
    }
    if (s > 5) {
        LONG flags = 0;
        ar >> flags;
        m_flags = flags;
    }
}

int CCharAttr::GetCharWidth(BYTE ch) const
{
    LOGFONT lf = m_logFont;
    lf.lfHeight = -10 * m_logFont.lfHeight;
    int advance = 0;
    if (!MeasureContext().CharWidth(lf, ch, advance))
        return 0;
    return MeasureUnits(advance);
}
