// The look of graphic text taken from other objects: a format copy, the
// colour marks that link objects, and the face of a keyboard language.
#include "graphictext/CTTBlock.h"

#include "document/CAppState.h"
#include "drawing/CSettings.h"
#include "drawing/KeyboardCharset.h"
#include "text/CFontCaract.h"

namespace {

// What a source object gives a block: its colours and character format.
struct TTSourceLook {
    CSettings style;
    CString face;
    BYTE charSet = 0;
    int size = 0; // points
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
};

// A text frame gives its typing colours and its story's pending
// attributes; any other object its style record and its text format.
TTSourceLook ReadTTSourceLook(CDraw* pSource)
{
    TTSourceLook look;
    pSource->GetSettings(&look.style);
    auto* pText = dynamic_cast<CTextDraw*>(pSource);
    if (!pText)
        return look;
    if (pSource->IsTextRect()) {
        COLORREF text = 0, highlight = 0, third = 0;
        pText->GetTypingColors(text, highlight, third);
        look.style.m_fillColor = look.style.m_lineColor = text;
        look.style.m_secondColor = highlight;
    }
    int alignment = 0, charSet = 0;
    pText->GetCharFormat(look.face, look.size, look.bold, look.italic, look.underline, alignment, charSet);
    look.charSet = BYTE(charSet);
    return look;
}

} // namespace

void CTTBlock::CopyFormatFrom(CDraw* pSource)
{
    if (!pSource)
        return;
    const TTSourceLook look = ReadTTSourceLook(pSource);
    ApplySettings(look.style, 11, TRUE);
    ApplySettings(look.style, 9, TRUE);
    // A source without a face (not a text) leaves the characters' faces.
    const CFontCaract font(look.face, look.charSet);
    const UINT mask = look.face.IsEmpty() ? 0x7F & ~2u : 0x7F;
    if (look.size > 0)
        SetSelectionCharFormat(look.bold, look.italic, look.underline, &font, look.size, 0.0, mask);
}

void CTTBlock::RecolorFrom(CDraw* pSource, int flag, COLORREF color, COLORREF second, const CFontCaract* pFont,
                           BOOL bold, BOOL underline, BOOL italic, int size)
{
    if (m_nColorMark == 0 || !pSource || pSource == this || pSource->GetColorMark() != m_nColorMark)
        return;
    if (pSource->GetTextKind() == 0 || !pFont) {
        CTextDraw::RecolorFrom(pSource, flag, color, second, pFont, bold, underline, italic, size);
        return;
    }
    const TTSourceLook look = ReadTTSourceLook(pSource);
    CSettings s;
    if (m_settings.m_fillColor == look.style.m_fillColor && m_settings.m_lineColor == look.style.m_lineColor) {
        s.m_fillColor = s.m_lineColor = color;
        ApplySettings(s, 11, TRUE);
    }
    if (m_settings.m_fillKind != 0 && m_settings.m_fillKind != kFillSolid &&
        m_settings.m_secondColor == look.style.m_secondColor) {
        s.m_secondColor = second;
        ApplySettings(s, 9, TRUE);
    }
    // Only what the block had in common with the source follows it.
    UINT mask = 0;
    if (look.face == m_lfTyping.lfFaceName && look.charSet == m_lfTyping.lfCharSet)
        mask |= 2;
    if (look.bold == (m_lfTyping.lfWeight != 400))
        mask |= 1;
    if (look.italic == BOOL(m_lfTyping.lfItalic != 0))
        mask |= 4;
    if (look.underline == BOOL(m_lfTyping.lfUnderline != 0))
        mask |= 0x10;
    if (look.size == int(m_dTypingSize + 0.5))
        mask |= 8;
    SetSelectionCharFormat(bold, italic, underline, pFont, size, 0.0, mask);
    m_nManagerMark = kManagerLook;
}

void CTTBlock::ApplyInputLanguage(int languageId)
{
    if (m_lfTyping.lfCharSet != 0)
        return;
    const CString face = AppState().GetFontSubstitute(m_lfTyping.lfFaceName, "Arial");
    const CFontCaract font(face, CharsetFromLangId(languageId));
    SetSelectionCharFormat(FALSE, 0, 0, &font, m_dTypingSize, 0.0, 2);
}
