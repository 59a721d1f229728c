/*
 * Gives the neutral answers of a text object that overrides nothing, and keeps one rectangle of
 * changed area between AddDirtyRect and TakeDirtyRect.
 */
#include "text/CTextDraw.h"

#include "platform/afx/CodePage.h"

IMPLEMENT_DYNAMIC(CTextDraw, CComplexDraw)

int CTextDraw::GetTextKind() { return 1; }

void CTextDraw::GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                              int& alignment, int& charSet)
{
    face.Empty();
    height = 0;
    bold = italic = underline = FALSE;
    // Alignment 1 is left in the numbering of SetAlignment.
    alignment = 1;
    charSet = 0;
}

BOOL CTextDraw::HasNoCharacters() { return !IsTextRect() && GetChildCount() < 2; }

void CTextDraw::GetCaretDeviceRect(RECT* pRect) { *pRect = RECT{}; }

void CTextDraw::GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third)
{
    text = third = 0;
    highlight = 0x02FFFFFF;
}

UINT CTextDraw::GetTypingCodePage() { return CodePage::Ansi; }

void CTextDraw::TypeCharacter(BYTE, UINT) {}

void CTextDraw::AddDirtyRect(const CRect& rc)
{
    if (rc.IsRectEmpty())
        return;
    if (m_dirtyRect.IsRectEmpty())
        m_dirtyRect = rc;
    else
        m_dirtyRect = m_dirtyRect | rc;
}

CRect CTextDraw::TakeDirtyRect()
{
    const CRect rc = m_dirtyRect;
    m_dirtyRect.SetRectEmpty();
    return rc;
}
