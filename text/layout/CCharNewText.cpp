/*
 * Sorts character bytes into classes, measures characters in a run's font and moves single cells
 * to and from an archive. Both measuring functions ask the shared measuring context about an
 * enlarged font and scale the answers back through MeasureUnits. MeasureBreakMark builds on them
 * to give paragraph ends and line breaks the size of their visible marks.
 */
#include "text/layout/CCharNewText.h"

#include "platform/afx/CArchive.h"
#include "text/layout/MeasureContext.h"
#include "text/story/CCharAttr.h"

#include <cstring>

int CCharNewText::GetCharClass(BYTE ch)
{
    if (ch == kFrameBreak)
        return kClassFrameBreak;
    if (ch == kParagraphEnd)
        return kClassParagraphEnd;
    if (ch == kSpace)
        return kClassSpace;
    // Bytes from 192 up count as letters except 215 and 247, the multiplication and division
    // signs. Tabs and line breaks fall through to the last class.
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
        (ch >= 192 && ch != 215 && ch != 247) || ch == '\'' || ch == 15)
        return kClassWord;
    return kClassOther;
}

namespace {

// Measuring uses the font at ten times its size.
LOGFONT MeasuringFont(const CCharAttr& attr)
{
    LOGFONT lf = attr.m_logFont;
    // A negative height asks GDI for the character height without internal leading: size 12
    // becomes -120.
    lf.lfHeight = -10 * attr.m_logFont.lfHeight;
    return lf;
}

void HeightFromMetrics(const TEXTMETRIC& tm, int& height, int& descent)
{
    height = MeasureUnits(tm.tmHeight + tm.tmExternalLeading);
    descent = MeasureUnits(tm.tmDescent);
}

} // namespace

bool MeasureCellWithFont(const CCharAttr& attr, BYTE ch, int& width, int& height, int& descent)
{
    const LOGFONT lf = MeasuringFont(attr);
    CMeasureContext& context = MeasureContext();
    TEXTMETRIC tm{};
    int advance = 0;
    if (!context.Metrics(lf, tm) || !context.CharWidth(lf, ch, advance))
        return false;
    width = MeasureUnits(advance);
    HeightFromMetrics(tm, height, descent);
    return true;
}

bool MeasureFontHeight(const CCharAttr& attr, int& height, int& descent)
{
    TEXTMETRIC tm{};
    if (!MeasureContext().Metrics(MeasuringFont(attr), tm))
        return false;
    HeightFromMetrics(tm, height, descent);
    return true;
}

void CCharNewText::MeasureBreakMark(const CCharAttr& attr)
{
    if (m_ch != kParagraphEnd && m_ch != kLineBreak)
        return;
    CCharAttr mark = attr;
    // The bytes and the faces chosen here match those CTextLine::DrawMark draws with, so the
    // cell's width fits its mark; change both together.
    BYTE glyph = 0xB6;
    if (m_ch == kLineBreak) {
        glyph = 0xC3;
        std::strcpy(mark.m_logFont.lfFaceName, "WingDings");
        mark.m_logFont.lfCharSet = 2;
    } else if (attr.m_logFont.lfCharSet == 2) {
        std::strcpy(mark.m_logFont.lfFaceName, "Times New Roman");
        mark.m_logFont.lfCharSet = 1;
    }
    int w = 0, h = 0, d = 0;
    if (MeasureCellWithFont(mark, glyph, w, h, d)) {
        m_width = w;
        m_height = h;
        m_descent = d;
    }
}

void CCharNewText::Store(CArchive& ar) const
{
    // One byte and four DWORDs make the 17 bytes of kStoredSize; Load reads them in the same
    // order.
    ar << m_ch << DWORD(m_x) << DWORD(m_width) << DWORD(m_height) << DWORD(m_descent);
}

void CCharNewText::Load(CArchive& ar)
{
    DWORD x, width, height, descent;
    ar >> m_ch >> x >> width >> height >> descent;
    m_x = int(x);
    m_width = int(width);
    m_height = int(height);
    m_descent = int(descent);
}
