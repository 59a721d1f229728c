/*
 * Stands in for another object by passing drawing, outline, rectangle and settings calls on to it
 * through one unowned pointer, which may be null. Calls that need the source test the pointer
 * first and otherwise give an empty answer. SetSource only stores the pointer, while the
 * destructor unregisters with the source, so whoever sets a source must also register the clone
 * there. The clone's place on the page is its offset in the parent composite, fetched afresh when
 * the clone is written.
 */
#include "drawing/CClone.h"

#include "document/CUserServices.h"
#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "drawing/CComplexDraw.h"
#include "drawing/ObjectCommands.h"
#include "platform/afx/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "resources/StringIds.h"

IMPLEMENT_SERIAL(CClone, CDraw, VERSIONABLE_SCHEMA | 10)

CClone::CClone()
{
    m_rect.SetRectEmpty();
    m_nSelected = 0;
    m_nHandleMask = 0; // a clone offers no handles
}

CClone::~CClone()
{
    if (m_pSource)
        m_pSource->RemoveClone(this);
}

// The version and the base data come first and the position last, and reading must keep that
// order. The offset is cast to DWORD and back to int, so a negative one survives: -5 is written as
// 4294967291 and returns as -5. A clone whose parent is no composite writes the position it
// already holds.
void CClone::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CDraw::Serialize(ar);
    if (ar.IsStoring()) {
        if (CComplexDraw* pParent = CComplexDraw::AsComplex(m_pParent)) {
            POINT at;
            pParent->GetChildOffset(&at, this);
            m_ptStored = at;
        }
        ar << DWORD(m_ptStored.x) << DWORD(m_ptStored.y);
    } else {
        DWORD x, y;
        ar >> x >> y;
        m_ptStored = CPoint(int(x), int(y));
    }
}

void CClone::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                  UINT mode, COLORREF color, INT_PTR)
{
    if (!m_pSource)
        return;
    // A picture receives the clone's address in the flag argument; other sources get 1.
    const INT_PTR last = m_pSource->IsPicture() ? reinterpret_cast<INT_PTR>(this) : 1;
    m_pSource->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, last);
}

int* CClone::GetPolyCounts(int* counts, BOOL flag)
{
    if (m_pSource)
        return m_pSource->GetPolyCounts(counts, flag);
    // Without a source only these two entries are written, and GetPolyPoints returns its cursor
    // unchanged, so an unlinked clone adds no points.
    counts[0] = counts[1] = 0;
    return counts;
}

int CClone::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                          int value)
{
    if (!m_pSource)
        return cursors[0];
    return m_pSource->GetPolyPoints(points, polyCounts, cursors, offset, value);
}

void CClone::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                         BOOL bXor, int)
{
    if (!pDC || !m_pSource || AppState().GetBatchUpdate() != 0)
        return;
    const int oldRop = bXor ? pDC->SetROP2(R2_NOTXORPEN) : 0;
    CPen pen(PS_DASH, 1, RGB(0, 0, 0));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CRect rc;
    m_pSource->GetRect(&rc);
    // The outline lies one device pixel outside the source's box on each side: edges at 10 and 50
    // give lines at 9 and 51.
    const int L = DocToDevice(rc.left + x - xOrigin, zoom) - 1;
    const int T = DocToDevice(rc.top + y - yOrigin, zoom) - 1;
    const int R = DocToDevice(rc.right + x - xOrigin, zoom) + 1;
    const int B = DocToDevice(rc.bottom + y - yOrigin, zoom) + 1;
    const POINT outline[] = {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}};
    pDC->Polyline(outline, 5);
    pDC->SelectObject(pOldPen);
    if (bXor)
        pDC->SetROP2(oldRop);
}

// The base test, on the source's rectangle for the time of the call.
BOOL CClone::HitTest(POINT pt, double zoom)
{
    if (!m_pSource)
        return FALSE;
    const CRect own = m_rect;
    m_pSource->GetRect(&m_rect);
    const BOOL hit = CDraw::HitTest(pt, zoom);
    m_rect = own;
    return hit;
}

void CClone::RecalcBounds(int, int, int) {}

void CClone::GetRect(RECT* pRect)
{
    if (m_pSource)
        m_pSource->GetRect(pRect);
    else
        *pRect = CRect();
}

CDraw* CClone::HitTestAt(int x, int y, int xOrigin, int yOrigin, int value)
{
    // While the view is suspended the source answers, so the object returned need not be the
    // clone.
    if (AppViewSuspended() && m_pSource)
        return m_pSource->HitTestAt(x, y, xOrigin, yOrigin, value);
    return CDraw::HitTestAt(x, y, xOrigin, yOrigin, value);
}

CDraw* CClone::Clone()
{
    auto* pCopy = new CClone;
    CopyTo(pCopy);
    pCopy->SetSource(m_pSource);
    return pCopy;
}

BOOL CClone::GetSettings(CSettings* pSettings)
{
    // On FALSE without a source pSettings is left untouched, so the caller must test the result.
    return m_pSource ? m_pSource->GetSettings(pSettings) : FALSE;
}

void CClone::SetColors(COLORREF, COLORREF) {}
void CClone::SetFillKind(int, int) {}
void CClone::GetTypeName(CString& name) { name.LoadString(IDS_CLONE); }
BOOL CClone::IsClone() { return TRUE; }
void CClone::SetSource(CDraw* pSource) { m_pSource = pSource; }
void CClone::ReservedCloneHook() {}

// -- Context menu and frame state --

void CClone::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (menu.LoadMenu(IDR_MENU_CLONE))
        TrackObjectMenu(menu, {100, 635, 719}, pWnd, point);
}

void CClone::UpdateUI(BOOL bShow)
{
    if (CUserServices* pFrame = Frame())
        pFrame->UpdateObjectMenu(bShow, 2, {-1, int(ID_CONVERT_TO_ORIGINAL)});
}

void CClone::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Clone);
}
