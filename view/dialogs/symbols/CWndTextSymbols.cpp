/*
 * Shows the characters of one font and character set in a grid, keeps one of them selected by
 * mouse or keyboard and sends it out. Both kinds of selection end in SelectCell, which repaints,
 * informs the dialog and takes the focus. InsertSymbol hands the character to the bullets dialog
 * if one is set; otherwise it queues an undo task on the active document, chosen by the type of
 * the first selected object. Init must run before the grid is used, since the cell size and rows
 * come from the client area.
 */
#include "view/dialogs/symbols/CWndTextSymbols.h"

#include "view/dialogs/symbols/CDlgTextSymbols.h"
#include "view/CViewServices.h"
#include "widgets/CReferencePoint.h"
#include "view/dialogs/symbols/CWndSymbols.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "text/CFontCaract.h"
#include "text/CTextRect.h"
#include "graphictext/CTTBlock.h"
#include "undo/CDynamicTextTaskType.h"
#include "undo/CInsertSymbolStaticTextTask.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CWndTextSymbols, CWnd)

BEGIN_MESSAGE_MAP(CWndTextSymbols, CWnd)
    ON_WM_PAINT()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CWndTextSymbols::Init(CScrollBar* pBar, CDlgTextSymbols* pDialog)
{
    // A window class of its own, which takes double clicks.
    static const char* const kGridClass = "PavoTextSymbolGrid";
    // Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN and
    // OnLButtonDblClk would not run.
    SetClassStyle(kGridClass, CS_DBLCLKS);
    if (m_hWnd)
        WndProps::SetControl(m_hWnd, WndProps::Id(m_hWnd), kGridClass, WndProps::Style(m_hWnd));
    RECT rc;
    GetClientRect(&rc);
    // The bar stands beside the grid, so the whole width goes to the cells.
    m_nCell = std::max(1, (rc.right - rc.left) / m_nColumns);
    m_nRows = (rc.bottom - rc.top) / m_nCell;
    m_pBar = pBar;
    m_pDialog = pDialog;
    if (m_pBar) {
        m_pBar->SetScrollInfo(0, LastPosition(), 1);
        m_pBar->SetScrollPos(0);
    }
}

// With 16 columns and 6 rows: 224 / 16 - 6 = 8, whose first code 160 puts 255 in the last cell. A
// grid tall enough for all rows gives 0.
int CWndTextSymbols::LastPosition() const { return std::max(0, 224 / m_nColumns - m_nRows); }

void CWndTextSymbols::SetSymbolFont(LPCTSTR face, BYTE charSet)
{
    // Selection and scroll position are kept, unlike in CWndSymbols, so the user can compare one
    // code across fonts; the dialog is called because its preview must follow the new face.
    m_strFace = CString(face).Left(63);
    m_nCharSet = charSet;
    Invalidate(TRUE);
    if (m_pDialog)
        m_pDialog->ShowCharCode(m_nSelected);
}

void CWndTextSymbols::GetSelectedSymbol(BYTE& ch, char face[64], BYTE& charSet) const
{
    ch = BYTE(m_nSelected);
    std::strncpy(face, m_strFace.GetString(), 63);
    // strncpy adds no terminator when the name fills all 63 characters.
    face[63] = '\0';
    charSet = m_nCharSet;
}

void CWndTextSymbols::DrawCell(CDC* pDC, int code, CPoint cell, bool sunken)
{
    const int x = cell.x, y = cell.y;
    // Only the bevel and glyph are drawn here; the background comes from the fill in OnPaint.
    CWndSymbols::DrawBevel(pDC, x, y, m_nCell, sunken);
    CFont font;
    font.CreateFont(int(m_nCell * 0.9), 0, 0, 0, FW_DONTCARE, 0, 0, 0, m_nCharSet, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                    PROOF_QUALITY, DEFAULT_PITCH, m_strFace);
    CFont* oldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    const char text[1] = {char(code)};
    CRect box(x + 2, y - m_nCell + 2, x + m_nCell - 4, y - 4);
    // DT_NOPREFIX makes "&" appear as a character instead of underlining the next one.
    pDC->DrawText(text, 1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(oldFont);
}

void CWndTextSymbols::OnPaint()
{
    CPaintDC dc(this);
    RECT rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNFACE));
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nColumns; ++col) {
            const int code = m_nColumns * row + m_nFirstCode + col;
            if (code <= 255)
                DrawCell(&dc, code, CPoint(col * m_nCell, (row + 1) * m_nCell), code == m_nSelected);
        }
}

void CWndTextSymbols::ScrollTo(int newPos)
{
    // The clamp lets the page steps and the keyboard pass positions beyond either end.
    m_nScrollPos = std::clamp(newPos, 0, LastPosition());
    m_nFirstCode = m_nColumns * m_nScrollPos + 32;
    Invalidate(TRUE);
    if (m_pBar)
        m_pBar->SetScrollPos(m_nScrollPos);
}

void CWndTextSymbols::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int last = LastPosition();
    switch (nSBCode) {
    case SB_LINEUP: if (m_nScrollPos >= 1) ScrollTo(m_nScrollPos - 1); break;
    case SB_LINEDOWN: if (m_nScrollPos < last) ScrollTo(m_nScrollPos + 1); break;
    case SB_PAGEUP: if (m_nScrollPos >= 1) ScrollTo(m_nScrollPos - m_nRows); break;
    case SB_PAGEDOWN: if (m_nScrollPos < last) ScrollTo(m_nScrollPos + m_nRows); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(int(nPos)); break;
    default: break;
    }
}

void CWndTextSymbols::SelectCell(int code, int x, int y)
{
    {
        CClientDC dc(this);
        // Read before m_selectedCell is overwritten below. A bottom of 0 means that no cell has
        // been picked yet, so the selection is still in the first one.
        const CPoint previous = m_selectedCell.y == 0 ? CPoint(0, m_nCell) : m_selectedCell;
        if (m_nSelected != code && m_nSelected >= m_nFirstCode)
            DrawCell(&dc, m_nSelected, previous, false);
    }
    m_nSelected = code;
    // The 3 x 3 cells around the new one, kept inside the grid.
    const int col = x / std::max(1, m_nCell), row = y / std::max(1, m_nCell) - 1;
    const int left = std::clamp(col - 1, 0, std::max(0, m_nColumns - 3));
    const int top = std::max(0, row - 1);
    CRect block(left * m_nCell, top * m_nCell, (left + 3) * m_nCell, (top + 3) * m_nCell);
    InvalidateRect(&block, TRUE);
    // Paints at once, and OnPaint sinks the cell whose code equals m_nSelected, so that field has
    // to be set before this call.
    UpdateWindow();
    m_selectedCell = CPoint(x, y);
    if (m_pDialog)
        m_pDialog->ShowCharCode(code);
    // With the focus here, the arrow keys can continue from a clicked cell.
    SetFocus();
}

void CWndTextSymbols::OnLButtonDown(UINT, CPoint point)
{
    if (m_nCell > 0 && point.x >= 0 && point.y >= 0) {
        const int col = point.x / m_nCell, row = point.y / m_nCell;
        const int x = col * m_nCell, y = (row + 1) * m_nCell;
        const int code = m_nColumns * row + m_nFirstCode + col;
        // A point on a cell's outer pixel, beyond the grid or on a code past 255 leaves the
        // selection alone.
        if (col < m_nColumns && row < m_nRows && code <= 255 && point.x >= x + 1 && point.x < x + m_nCell - 1 &&
            point.y >= y - m_nCell + 1 && point.y < y - 1)
            SelectCell(code, x, y);
    }
    Default();
}

void CWndTextSymbols::OnLButtonDblClk(UINT, CPoint)
{
    // As "&Insérer": a bullet's pick also closes the dialog.
    if (m_pDialog)
        m_pDialog->InsertSelected();
    else
        InsertSymbol();
}

void CWndTextSymbols::OnKeyDown(UINT nChar, UINT, UINT)
{
    int code = -1;
    switch (nChar) {
    // Each key moves only if the result stays within 32 to 255; otherwise code remains -1 and
    // nothing is selected.
    case VK_LEFT: if (m_nSelected > 32) code = m_nSelected - 1; break;
    case VK_UP: if (m_nSelected - 16 >= 32) code = m_nSelected - 16; break;
    case VK_RIGHT: if (m_nSelected < 255) code = m_nSelected + 1; break;
    case VK_DOWN: if (m_nSelected + 16 <= 255) code = m_nSelected + 16; break;
    default: break;
    }
    if (code >= 0) {
        const int lastVisible = m_nFirstCode + m_nColumns * m_nRows - 1;
        // Scrolls just far enough to show the new code. With 16 columns and 6 rows at the top, 127
        // is the last visible; 128 asks for 128 / 16 - 6 - 1 = 1, which shows 48 to 143.
        if (code < m_nFirstCode)
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, (code - 32) / m_nColumns), 0);
        else if (code > lastVisible)
            SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, code / m_nColumns - m_nRows - 1), 0);
        // SendMessage returns after the scroll is done, so m_nScrollPos is current here. Code 128
        // at position 1 gives (96 / 16 - 1 + 1) = 6 cell heights, the bottom of the sixth row.
        SelectCell(code, (code % m_nColumns) * m_nCell, ((code - 32) / m_nColumns - m_nScrollPos + 1) * m_nCell);
    }
    Default();
}

BOOL CWndTextSymbols::PreTranslateMessage(MSG* pMsg)
{
    // The grid's own handling of the arrow keys comes first, as a dialog would otherwise use them
    // to move between controls.
    return SendArrowKeysToSelf(this, pMsg) || CWnd::PreTranslateMessage(pMsg);
}

void CWndTextSymbols::InsertSymbol()
{
    const BYTE ch = BYTE(m_nSelected);
    if (m_pBulletDialog) {
        m_pBulletDialog->SetBulletSymbol(m_nCharSet, m_strFace, ch);
        return;
    }
    CTavixView* view = GetActiveTavixView();
    CTavixDoc* doc = view ? view->GetTavixDocument() : nullptr;
    CTmpGroup* selection = view ? view->CurrentSelection() : nullptr;
    if (!doc || !selection)
        return;
    // A copy, taken before PopMouseState below can change the view's state.
    const TextAttributes attrs = view->m_curTextAttrs;
    const CFontCaract font(m_strFace, m_nCharSet);
    if (selection->GetTextKind() == 0)
        return;
    // Only the first object of the selection receives the character.
    POSITION pos = selection->GetFirstChildPosition(nullptr);
    CDraw* object = selection->GetNextChild(&pos);
    if (!object)
        return;
    if (object->IsTextRect()) {
        doc->m_taskStack.AddTask(new CInsertSymbolStaticTextTask(doc, static_cast<CTextRect*>(object), ch, font));
    } else if (auto* block = dynamic_cast<CTTBlock*>(object)) {
        view->PopMouseState();
        CViewServices* app = ViewServices();
        // A listed font is passed as its negated index, 5 as -5. A failed search gives -1, which
        // negated would read as 1, so that case needs its own constant.
        const int index = app ? app->FindFont(m_strFace, m_nCharSet) : -1;
        // A face the list lacks: the typing font (never the list's entry 1).
        doc->m_taskStack.AddTask(new CDynamicTextTaskType(doc, block, ch, attrs.bold, attrs.italic, attrs.underline,
                                                          index >= 0 ? -index : CDynamicTextTaskType::kTypingFont));
        view->SetMouseState(MS_IDLE);
    }
}
