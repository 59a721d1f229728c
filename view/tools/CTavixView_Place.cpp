// Placing a prepared object: the dotted outline follows the pointer and the
// release drops the object where the press was, as one undo step.
#include "view/CTavixView.h"

#include "app/AppMode.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "undo/CCloneTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

namespace {

constexpr UINT kCursorPlacement = 325;
constexpr UINT IDS_CLICK_TO_PLACE = 51453;

// The placements that drop only after a press of their own: the release
// of the click that started them must not drop anything.
bool NeedsPress(int state)
{
    return (state >= MS_PLACE_PICTURE && state <= MS_PLACE_EMF) || state == MS_PLACE_OBJECT;
}

} // namespace

void CTavixView::StartPlacingObject(CDraw* pObject)
{
    // A placement still running ends first: ending it later, in
    // BeginPlacement, would delete the new object in place of the old one.
    if (pObject != m_pPlacingObject)
        CancelPlacement();
    if (pObject != m_pPlacingObject)
        delete m_pPlacingObject;
    m_pPlacingObject = pObject;
    if (!pObject)
        return;
    pObject->RecalcBounds(0, 0, 1);
    pObject->GetRect(&m_placeRect);
    BeginPlacement(MS_PLACE_OBJECT);
}

void CTavixView::BeginPlacement(int state)
{
    EndCurrentEdits(AppMode(), TRUE);
    PushMouseState();
    SetMouseState(state);
    const CSize size(DocToDevice(m_placeRect.Width(), m_zoom), DocToDevice(m_placeRect.Height(), m_zoom));
    m_placeRect.SetRect(0, 0, size.cx, size.cy);
    m_placeShownRect.SetRectEmpty();
    SetProgramCursor(kCursorPlacement);
    SetPromptText(IDS_CLICK_TO_PLACE);
    if (m_hWnd)
        SetCapture();
    m_ptTrack = CPoint(0, 0);
    m_ptLastDown = CPoint(-1, -1);
    if (CTavixDoc* doc = GetTavixDocument())
        doc->SetModifiedFlag();
    UpdateNow();
}

// The outline is a focus rectangle, which inverts: drawing it again erases.
void CTavixView::DrawPlacementOutline(CDC* pDC)
{
    if (pDC && !m_placeShownRect.IsRectEmpty())
        pDC->DrawFocusRect(&m_placeShownRect);
}

void CTavixView::TrackPlacementOutline(CPoint point)
{
    std::unique_ptr<CDC> dc = CreateClientDC();
    DrawPlacementOutline(dc.get());
    m_placeRect.OffsetRect(point.x - m_ptTrack.x, point.y - m_ptTrack.y);
    m_placeShownRect = m_placeRect;
    DrawPlacementOutline(dc.get());
    m_ptTrack = point;
}

BOOL CTavixView::DropPlacement(CPoint point)
{
    const int state = GetMouseState();
    if (!IsPlacementState(state))
        return FALSE;
    const bool pressed = m_ptLastDown != CPoint(-1, -1);
    if (NeedsPress(state) && !pressed)
        return TRUE;
    const CPoint at = pressed ? m_ptLastDown : point;
    const CPoint outlineCorner = m_placeShownRect.TopLeft();
    DrawPlacementOutline(CreateClientDC().get());
    m_placeShownRect.SetRectEmpty();
    CTavixDoc* doc = GetTavixDocument();
    if (state == MS_PLACE_PASTE) {
        ReleaseCapture();
        DropPaste(at);
        return TRUE;
    }
    PopMouseState();
    ReleaseCapture();
    CDraw* object = m_pPlacingObject;
    m_pPlacingObject = nullptr;
    switch (state) {
    case MS_PLACE_CLONE:
        if (!NothingSelected()) {
            const CRect rc = m_pCurrentPage->GetSelectionRect();
            const CPoint target = CanvasPoint(at);
            doc->m_taskStack.AddTask(new CCloneTask(doc, target.x - rc.left, target.y - rc.top));
        }
        break;
    case MS_PLACE_OBJECT: {
        CRect rc;
        if (object)
            object->GetRect(&rc);
        const CPoint corner(DocToDevice(rc.left, m_zoom), DocToDevice(rc.top, m_zoom));
        if (object)
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, at.x - corner.x, at.y - corner.y, 3, TRUE, 0));
        object = nullptr;
        break;
    }
    case MS_PLACE_PICTURE:
    case MS_PLACE_WMF:
    case MS_PLACE_EMF:
        if (object)
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, at.x, at.y, 2, TRUE, 0));
        object = nullptr;
        break;
    case MS_PLACE_BARCODE:
        if (object)
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, outlineCorner.x, outlineCorner.y, 0, TRUE, 0));
        object = nullptr;
        break;
    case MS_PLACE_WMF_CONVERTED:
    case MS_PLACE_EMF_CONVERTED:
        DropConvertedMetafile(state, at);
        break;
    case MS_PLACE_PICTURE_FILES:
        DropPictureFiles(at);
        return TRUE;
    default: break; // no OLE items on this system
    }
    delete object;
    Invalidate(TRUE);
    return TRUE;
}

BOOL CTavixView::CancelPlacementByKey()
{
    const int state = GetMouseState();
    if (AppMode() != 0 || !IsPlacementState(state) || state == MS_PLACE_OLE || state == MS_PLACE_BARCODE)
        return FALSE;
    DrawPlacementOutline(CreateClientDC().get());
    m_placeShownRect.SetRectEmpty();
    PopMouseState();
    ReleaseCapture();
    // The object that was never placed goes with the placement.
    delete m_pPlacingObject;
    m_pPlacingObject = nullptr;
    return TRUE;
}
