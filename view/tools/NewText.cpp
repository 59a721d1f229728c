/*
 * Turns a view's current text attributes into new text: they are reset to defaults, rendered as a
 * LOGFONT, and handed with the two typing colours to a new frame's story. The attributes live in
 * the view, so a reset affects the next frame made there. The size that a click gives a frame or
 * table is worked out here too, from the page alone.
 */
#include "view/tools/NewText.h"

#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "widgets/FontList.h"
#include "document/CPage.h"
#include "platform/gdi/GdiFontTypes.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/commands/CTextCommands.h"

#include <cstring>

void ResetNewTextAttributes(CTavixView& view, int alignment)
{
    TextAttributes& t = view.m_curTextAttrs;
    // The size is not reset: new text goes on in the size last used.
    t.font = t.defaultFont;
    t.bold = t.defaultBold;
    t.italic = t.defaultItalic;
    t.underline = t.defaultUnderline;
    t.just[0] = alignment;
    t.listKind = 0;
    if (CViewServices* app = ViewServices())
        view.m_textColors[0] = app->Defaults().m_textColor;
    view.m_textColors[1] = kNewTextHighlight;
    view.Commands<CTextCommands>().ShowTextFontInStyleBars();
}

void BuildNewTextFont(const CTavixView& view, LOGFONT* pFont)
{
    const TextAttributes& t = view.m_curTextAttrs;
    *pFont = LOGFONT();
    pFont->lfHeight = t.size;
    pFont->lfWeight = t.bold ? 700 : 400;
    pFont->lfItalic = BYTE(t.italic);
    pFont->lfUnderline = BYTE(t.underline);
    pFont->lfOutPrecision = 4; // TrueType
    pFont->lfClipPrecision = 0x30;
    pFont->lfQuality = 2; // proof
    CViewServices* app = ViewServices();
    // Without a valid face index the font keeps its size and weights, with no face name and
    // character set 0.
    if (!app || !app->Fonts().IsValidIndex(t.font))
        return;
    CString face;
    BYTE charSet = 0;
    app->GetFontEntry(face, charSet, t.font);
    pFont->lfCharSet = charSet;
    // One byte less than the array is copied into the cleared struct, so a longer face name is cut
    // and still ends in a zero.
    std::strncpy(pFont->lfFaceName, face.GetString(), sizeof(pFont->lfFaceName) - 1);
}

CSize DefaultClickSize(const CPage& page)
{
    if (!page.GetPageSetup().halfTurn)
        return CSize(10000000, 5000000);
    const CSize shown = page.GetPageSize();
    return CSize(shown.cx / 2, shown.cy / 2);
}

void CreateFrameInCurrentText(CTavixView& view, CTextRect* pFrame, int width, int height)
{
    LOGFONT font;
    BuildNewTextFont(view, &font);
    pFrame->Create(view.m_hWnd, 0, 0, width, height, view.m_textColors[0], view.m_textColors[1], font,
                   view.m_curTextAttrs.just[0], nullptr, view.m_curTextAttrs.defaultLanguage,
                   view.m_curTextAttrs.defaultHyphenation);
}
