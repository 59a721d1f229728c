// Drawing of a page's objects: from the back to the front with a stop
// object, the marks of the shape being drawn, and the printing of the
// selection.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "data/PrinterCalibration.h"
#include "drawing/CBezier.h"
#include "drawing/CLine.h"
#include "graphictext/CTTChar.h"
#include "pictures/CBackBmp.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CPrintInfo.h"
#include "document/CPageViewLink.h"
#include "text/DrawnRect.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kExtrusionObject = 6; // extrusion type of an object's own relief
constexpr COLORREF kReliefColor = 0x2000000;

// Touching edges do not count: an object that only touches the clip is not
// drawn.
bool OverlapsClip(const CRect& rc, const RECT& clip)
{
    return clip.right > rc.left && clip.left < rc.right && clip.bottom > rc.top &&
           clip.top < rc.bottom;
}

void DrawRelief(CDraw* pObject, CPoint at, CDC* pDC, double zoom, int xScroll, int yScroll,
                RECT clip)
{
    if (CTTChar* pChar = pObject->IsTTChar() ? CTTChar::AsTTChar(pObject) : nullptr)
        pChar->DrawGlyph(at.x, at.y, pDC, zoom, xScroll, yScroll, clip, 1, 1, kReliefColor, 0);
    else
        pObject->Draw(at.x, at.y, pDC, zoom, xScroll, yScroll, clip, 0x20, 0, 0);
}

// Whether the walk behind a stop object ends at this object: at the stop
// itself (unless it is an extrusion object, whose relief is still drawn),
// or at the object that owns the stop as its extrusion. The owner is found
// by identity: a user-data word cannot hold a 64-bit address.
bool EndsWalk(CDraw* pObject, CDraw* pStop)
{
    if (pObject == pStop)
        return pStop->GetExtrusionType() != kExtrusionObject;
    return pObject->GetExtrusionObject() == pStop;
}

} // namespace

void CPage::Draw(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip, CDraw* pStop,
                 UINT flags)
{
    if (!pDC)
        return;
    // True colour: there is no shared palette to select first.
    if (AppState().GetPrintBackground() != 0 && m_pBackground && pStop)
        m_pBackground->Draw(m_ptPosition.x, m_ptPosition.y, pDC, zoom, xScroll, yScroll, clip, 1,
                            0, 0);
    DrawObjects(pDC, zoom, xScroll, yScroll, clip, pStop, flags, CPoint(0, 0));
    DrawConstructionMarks(pDC);
}

void CPage::DrawObjects(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip, CDraw* pStop,
                        UINT flags, CPoint shift)
{
    POSITION pos = m_records.GetTailPosition();
    while (pos) {
        const ChildRecord& r = m_records.GetPrev(pos);
        CDraw* pObject = r.pChild;
        if (!pObject)
            continue;
        if (pStop && EndsWalk(pObject, pStop))
            break;
        // The object's own level: a composite answers only whether it is locked.
        if (pObject->CDraw::GetLockLevel() == kLockHidden)
            continue;
        // Its ink, not its rectangle: a border outside the rectangle is
        // repainted with the paper under it.
        CRect rc = DrawnRect(pObject);
        const CPoint at(r.current.x + shift.x, r.current.y + shift.y);
        rc.OffsetRect(at.x, at.y);
        if (!OverlapsClip(rc, clip))
            continue;
        if (pObject->HasExtrusion())
            DrawRelief(pObject, at, pDC, zoom, xScroll, yScroll, clip);
        if (pObject == pStop)
            break;
        pObject->Draw(at.x, at.y, pDC, zoom, xScroll, yScroll, clip, flags, 0, 0);
    }
}

void CPage::DrawConstructionMarks(CDC* pDC)
{
    if (m_nConstructionKind < 2 || m_nConstructionKind > 4 || !pDC)
        return;
    CPageViewLink* pView = GetView();
    if (!pView)
        return;
    int last = 0;
    BOOL inDevice = TRUE;
    const POINT* pDrawn = pView->GetDrawPoints(last, inDevice);
    // Marks are drawn from a device copy: converting the view's points there
    // and back would round them.
    std::vector<POINT> points(pDrawn, pDrawn + last + 1);
    if (!inDevice) {
        for (POINT& p : points) {
            CPoint d;
            DocToDevicePoint(d, p.x - pView->GetScrollOrigin().x, p.y - pView->GetScrollOrigin().y,
                             pView->GetZoom());
            p = d;
        }
    }
    switch (m_nConstructionKind) {
    case 2: DrawPolylineFeedback(points.data(), last, pDC); break;
    case 3: DrawBezierConstructionMarks(points.data(), last, pDC); break;
    case 4: DrawCurveFeedback(points.data(), last, pDC); break;
    }
}

BOOL CPage::PrintSelection(CDC* pDC, double zoom, int xScroll, int yScroll, RECT clip,
                           CPrintInfo* pInfo)
{
    m_bPrinting = 1;
    CTmpGroup* pGroup = GetSelectionGroup();
    if (pDC && pGroup->GetChildCount() > 0) {
        CRect selection;
        pGroup->GetRect(&selection);
        selection.OffsetRect(m_ptSelectionOffset.x, m_ptSelectionOffset.y);
        const bool visible = OverlapsClip(selection, clip);
        const CString printer = pInfo ? pInfo->GetDeviceName() : CString();
        for (int pass = 0; pass < 2 && visible; ++pass) {
            POSITION pos = pGroup->GetLastChildPosition(nullptr);
            while (pos) {
                CDraw* pMember = pGroup->GetPrevChild(&pos);
                POINT offset{};
                pGroup->GetDirectChildOffset(&offset, pMember);
                const CPoint shift = GetPrinterCalibrationOffset(printer, m_bPortrait);
                const CPoint at(m_ptSelectionOffset.x + offset.x + shift.x,
                                m_ptSelectionOffset.y + offset.y + shift.y);
                if (pass == 0 && pMember->HasExtrusion())
                    DrawRelief(pMember, at, pDC, zoom, xScroll, yScroll, clip);
                else if (pass == 1)
                    pMember->Draw(at.x, at.y, pDC, zoom, xScroll, yScroll, clip, 1, 0, 0);
            }
        }
    }
    m_bPrinting = 0;
    return TRUE;
}

// Displays here are true colour: there is no shared palette to realise.
BOOL CPage::RealizePaletteInWindow(CWnd*) { return FALSE; }
