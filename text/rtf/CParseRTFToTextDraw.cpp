#include "text/rtf/CParseRTFToTextDraw.h"

#include "platform/afx/CodePage.h"
#include "text/CTextRect.h"

int CParseRTFToTextDraw::Run(const char* text, size_t length, const CFontCaract& font, CTextDraw* pTarget)
{
    m_font = font;
    m_pTarget = pTarget;
    SetCodePage(CodePage::FromCharset(font.m_nCharSet));
    return Parse(text, length);
}

int CParseRTFToTextDraw::PrintChar(BYTE ch)
{
    if (!m_pTarget)
        return kOk;
    if (auto* pFrame = dynamic_cast<CTextRect*>(m_pTarget)) {
        // A text frame: "\par" (10) ends the paragraph and "\line" (11)
        // breaks the line; other control bytes go the way of any outside
        // text, so that none forges a field or a bare paragraph mark.
        if (ch >= 32 || ch == 9 || ch == 11)
            pFrame->TypeCharWithFont(ch, m_font, IsBold(), IsItalic(), IsUnderline());
        else
            pFrame->TypeOutsideText(CString(char(ch), 1));
        return kOk;
    }
    // Graphic text breaks its lines with 10.
    if (ch == 11)
        ch = 10;
    if (ch >= 32 || ch == 9 || ch == 10)
        m_pTarget->TypeCharWithFont(ch, m_font, IsBold(), IsItalic(), IsUnderline());
    return kOk;
}
