#include "graphictext/CTTChar.h"

IMPLEMENT_DYNAMIC(CTTChar, CSimpleDraw)

BOOL CTTChar::IsTTChar() { return TRUE; }

void CTTChar::DrawGlyph(int, int, CDC*, double zoom, int, int, RECT, UINT, int, COLORREF, INT_PTR)
{
    m_lastZoom = zoom;
}

BOOL CTTChar::IsControlChar() const
{
    return m_code == 0 || m_code == '\t' || m_code == '\n' || m_code == '\r';
}

CTTChar* CTTChar::AsTTChar(CDraw* pObject)
{
    return pObject && pObject->IsKindOf(RUNTIME_CLASS(CTTChar)) ? static_cast<CTTChar*>(pObject)
                                                                : nullptr;
}

void CTTChar::Create(BYTE code, const LOGFONT& font, double size, const CSettings& settings,
                     const CTransformator& transform, double zoom, int plain)
{
    m_code = code;
    m_glyph.m_LogFont = font;
    m_glyph.m_dFontSize = size;
    m_glyph.m_dBaseSize = size;
    m_glyph.m_Settings = settings;
    m_glyph.m_Transform2 = transform;
    m_glyph.m_dFlatZoom = zoom;
    m_glyph.m_bDeferred = plain;
}
