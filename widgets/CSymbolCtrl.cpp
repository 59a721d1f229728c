/*
 * Paints the preview in layers: white ground, frames, then the character clipped to the inner box.
 * OnPaint only supplies the device context and client rectangle; Draw takes the rest from the
 * members, so a change to them shows at the next repaint. A box with no room inside the frames
 * gets no character.
 */
#include "widgets/CSymbolCtrl.h"

#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"

IMPLEMENT_DYNAMIC(CSymbolCtrl, CWnd)

BEGIN_MESSAGE_MAP(CSymbolCtrl, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CSymbolCtrl::Draw(CDC* pDC, const CRect& client) const
{
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int i = 0; i < 4; ++i) {
        // Frame i lies i pixels in, so the four take pixels 0 to 3 and InnerBox begins at 4.
        const CRect frame(client.left + i, client.top + i, client.right - i, client.bottom - i);
        const bool sunken = i < 2;
        pDC->Draw3dRect(&frame, sunken ? shadow : light, sunken ? light : shadow);
    }
    const CRect inner = InnerBox(client);
    if (inner.Height() <= 0 || inner.Width() <= 0)
        return;
    CFont font;
    // A positive height asks for the height of the whole character cell, so the cell is as tall as
    // the inner box.
    font.CreateFont(inner.Height(), 0, 0, 0, FW_DONTCARE, 0, 0, 0, m_nCharSet, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                    PROOF_QUALITY, DEFAULT_PITCH, m_strFace.Left(31));
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&inner);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_CENTER | TA_BOTTOM);
    const char text[1] = {char(m_ch)};
    pDC->TextOut(inner.right / 2, inner.bottom, text, 1);
    // The local font is selected out before it is destroyed; RestoreDC then removes the clip and
    // the text settings.
    pDC->SelectObject(oldFont);
    pDC->RestoreDC(saved);
}

void CSymbolCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}
