/*
 * Keeps control codes out of a one-line block by filtering typed characters, characters typed with
 * a font and whole texts before they reach the base class, and ties its handles to the selection
 * of its parent.
 */
#include "graphictext/CTTCell.h"

#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"

IMPLEMENT_SERIAL(CTTCell, CTTBlock, VERSIONABLE_SCHEMA | 10)

int CTTCell::GetHandleMask()
{
    CDraw* pParent = GetParent();
    return !pParent || pParent->IsSelected() ? 1 : 0;
}

void CTTCell::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (menu.LoadMenu(IDR_MENU_TTCELL))
        TrackObjectMenu(menu, {100, 620}, pWnd, point);
}

void CTTCell::TypeCharacter(BYTE ch, UINT nRepCnt)
{
    if (ch >= 32 || ch == 8)
        CTTBlock::TypeCharacter(ch, nRepCnt);
}

void CTTCell::TypeCharWithFont(BYTE ch, const CFontCaract& font, BOOL bold, BOOL italic, BOOL underline)
{
    if (ch >= 32)
        CTTBlock::TypeCharWithFont(ch, font, bold, italic, underline);
}

void CTTCell::SetText(const CString& text, BOOL)
{
    CString kept;
    // "A", tab, "B" becomes "AB". The BYTE cast keeps accented letters, whose codes are negative
    // where char is signed.
    for (int i = 0; i < text.GetLength(); ++i)
        if (BYTE(text[i]) >= 32)
            kept += text[i];
    CTTBlock::SetText(kept, TRUE);
}
