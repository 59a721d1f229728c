/*
 * Stores font descriptions and resolves them to usable faces on demand. The creation methods all
 * end in CreateFontIndirect, which copies the description into fresh data. Realize asks FontMapper
 * on first use and keeps the answer in that data, so wrappers and contexts sharing a handle share
 * the face too.
 */
#include "platform/gdi/CFont.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/FontMapper.h"

#include <cmath>
#include <cstring>

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (!logFont)
        return FALSE;
    auto font = std::make_shared<FontData>();
    font->lf = *logFont;
    // Ends the name whatever the caller passed; the strncpy calls below may fill all but this last
    // byte.
    font->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    SetData(font);
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCTSTR faceName)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc)
{
    const int dpi = dc && dc->GetSafeHdc() ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    LOGFONT lf;
    // A negative height asks for a character height rather than a cell height. For 120 tenths of a
    // point at 96 dpi, 120 * 96 / 720 gives -16.
    lf.lfHeight = -std::abs(int(std::lround(pointSize * double(dpi) / 720.0)));
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    const auto* font = static_cast<const FontData*>(m_hObject);
    if (!font || !logFont)
        return 0;
    *logFont = font->lf;
    return sizeof(LOGFONT);
}

std::shared_ptr<RealizedFont> CFont::Realize(HFONT h)
{
    // The type is checked before the cast, so a null handle or one of another kind gives null.
    auto* font = h && h->type == OBJ_FONT ? static_cast<FontData*>(h) : nullptr;
    if (!font)
        return nullptr;
    if (!font->realized)
        font->realized = FontMapper::Instance().Realize(font->lf);
    return font->realized;
}
