/*
 * Compares, changes, archives and measures character attributes. The font goes through a pair of
 * LOGFONT functions that open the record, and the other fields follow in a fixed order that the
 * storing and loading sides must keep in step. Loading branches on the schema and gives defaults
 * to the highlight, language and flags that an older record lacks. A face substituted on the way
 * sets a per-thread flag that stays up until it is taken. Heights are kept in points and are
 * scaled for GDI only when a width is measured.
 */
#include "text/story/CCharAttr.h"

#include "document/CAppState.h"
#include "document/CUserServices.h"
#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"
#include "text/layout/MeasureContext.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace {
// Set when a record read named a face that is not installed.
thread_local bool t_substituted = false;
} // namespace

// The face name is compared only up to its terminator, so leftover bytes behind it do not make
// equal fonts differ. CParagraph::MergeRuns joins runs on this answer: a field left out here would
// be lost when two runs merge.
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
    // Face and character set change together; without a font entry both stay as they are. strncpy
    // writes no terminator when the name fills the space, hence the explicit one.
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
    // Case and position share m_flags, so each replaces only its own two bits. With m_flags 0x9
    // (superscript, all capitals) and flags 0x2, kCase gives (0x9 & ~0x3) | 0x2 = 0xA: small
    // capitals, still superscript.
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

// Everything is read into locals first, so an archive that throws leaves lf unchanged.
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
    // The length does not count the terminator, which needs one byte of lfFaceName for itself.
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
    // The zero fill supplies the terminator, which the copy below does not write.
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(lf.lfFaceName, LPCTSTR(face), size_t(face.GetLength()));
}

void CCharAttr::Store(CArchive& ar) const
{
    // 5.00/5.01 (level 2) have no link; 3.x (level 3) has one highlight
    // colour that says "none" with kNoHighlight.
    const int level = CDraw::OldFormatLevel(ar);
    StoreLogFont(ar, m_logFont);
    ar << DWORD(m_color);
    if (level == 3) {
        ar << DWORD(m_highlight ? m_highlightColor : kNoHighlight);
    } else {
        ar << DWORD(m_highlightColor) << DWORD(m_highlight);
        if (level != 2)
            ar << m_link;
    }
    ar << LONG(m_extra) << BYTE(m_language) << BYTE(m_flag2) << LONG(m_flags);
}

void CCharAttr::Load(CArchive& ar, int s)
{
    LoadLogFont(ar, m_logFont);
    // Sizes are measured in integer document units: a size no text has is
    // damage.
    if (std::abs(m_logFont.lfHeight) > kMaxPoints || std::abs(m_logFont.lfWidth) > kMaxPoints)
        ThrowArchiveBadFormat(ar);
    if (UserServices().SubstituteMissingFont(m_logFont) == 0)
        t_substituted = true;
    DWORD color = 0;
    ar >> color;
    m_color = color;
    if (s > 6) {
        DWORD highlightColor = 0, highlight = 0;
        ar >> highlightColor;
        m_highlightColor = highlightColor;
        // Schemas 7 and 8 hold no separate flag: the colour kNoHighlight means no highlight and
        // any other colour means highlighted.
        if (s > 8)
            ar >> highlight;
        else
            highlight = highlightColor != kNoHighlight;
        m_highlight = highlight ? TRUE : FALSE;
        if (s > 9)
            ar >> m_link;
        LONG extra = 0;
        BYTE language = 0, flag2 = 0;
        ar >> extra >> language >> flag2;
        m_extra = extra;
        m_language = language <= kMaxLanguage ? language : 0;
        m_flag2 = flag2;
    } else {
        m_highlightColor = kOldHighlightColor;
        m_highlight = FALSE;
        m_extra = 0;
        // The record names no language, so the one from the settings applies, or the model default
        // when there are no settings; a value outside 0-9 becomes 0.
        const std::optional<ModelSettings> settings = AppState().GetSettings();
        const int language = settings ? settings->language : ModelSettings().language;
        m_language = language >= 0 && language <= kMaxLanguage ? language : 0;
        m_flag2 = 0;
    }
    // The flags close the record. Schema 6 has them without the highlight block above, and in
    // older records they become 0.
    LONG flags = 0;
    if (s > 5)
        ar >> flags;
    m_flags = flags;
}

// Taking the flag also clears it, so a call before a load discards what earlier records left
// behind.
bool CCharAttr::TakeSubstitutedFlag() { return std::exchange(t_substituted, false); }

int CCharAttr::GetCharWidth(BYTE ch) const
{
    // A copy is scaled so that the stored height stays in points. A negative lfHeight asks GDI for
    // a character height instead of a cell height: 12 points become -120.
    LOGFONT lf = m_logFont;
    lf.lfHeight = -10 * m_logFont.lfHeight;
    int advance = 0;
    if (!MeasureContext().CharWidth(lf, ch, advance))
        return 0;
    return MeasureUnits(advance);
}
