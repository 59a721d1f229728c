// Placing a prepared object: the dotted outline follows the pointer and the
// release drops the object where the press was, as one undo step; the
// metafile conversions and the picture files are read at the drop.
#include "view/tools/CPlacementTool.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "platform/afx/CArray.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "tables/CBarCode.h"
#include "view/dialogs/tables/CDlgCodeBarres.h"
#include "undo/CCloneTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CEditCommands.h"
#include "view/input/MouseStates.h"

namespace {

constexpr UINT kCursorPlacement = 325;
constexpr UINT IDS_CLICK_TO_PLACE = 51453, IDS_COLOR_LINK = 61364;
constexpr UINT kCursorCopyFormat = 603, kCursorColorLink = 570;
constexpr int kPictureFileStep = 20; // pixels between two pictures placed together

// The placements that drop only after a press of their own: the release
// of the click that started them must not drop anything.
bool NeedsPress(int state)
{
    return (state >= MS_PLACE_PICTURE && state <= MS_PLACE_EMF) || state == MS_PLACE_OBJECT;
}

} // namespace

CPlacementTool::~CPlacementTool() { delete m_pFormatSource; }

void CPlacementTool::StartPlacingObject(CDraw* pObject)
{
    if (pObject)
        pObject->RecalcBounds(0, 0, 1);
    StartPlacing(pObject, MS_PLACE_OBJECT);
}

void CPlacementTool::StartPlacing(CDraw* pObject, int state)
{
    CTavixView& view = View();
    // A placement still running ends first: ending it later, in
    // BeginPlacement, would delete the new object in place of the old one.
    if (pObject != view.m_pPlacingObject)
        CancelPlacement();
    if (pObject != view.m_pPlacingObject)
        delete view.m_pPlacingObject;
    view.m_pPlacingObject = pObject;
    if (!pObject)
        return;
    pObject->GetRect(&view.m_placeRect);
    view.BeginPlacement(state);
}

void CPlacementTool::BeginPlacement(int state)
{
    CTavixView& view = View();
    view.EndCurrentEdits(AppEditMode(), TRUE);
    view.PushMouseState();
    SetState(state);
    CRect& place = view.m_placeRect;
    const CSize size(DocToDevice(place.Width(), Zoom()), DocToDevice(place.Height(), Zoom()));
    place.SetRect(0, 0, size.cx, size.cy);
    m_placeShownRect.SetRectEmpty();
    SetProgramCursor(kCursorPlacement);
    SetPrompt(IDS_CLICK_TO_PLACE);
    if (view.m_hWnd)
        view.SetCapture();
    m_ptTrack = CPoint(0, 0);
    view.m_ptLastDown = CPoint(-1, -1);
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag();
    view.UpdateNow();
}

ToolReply CPlacementTool::OnButtonDown(UINT, CPoint)
{
    const int state = State();
    if (IsPlacementState(state) || state == MS_COLOR_LINKING)
        return ToolReply::Taken; // the release acts
    // Outside the text modes the release picks the copy format's target.
    return !IsTextEditingMode(AppEditMode()) ? ToolReply::Taken : ToolReply::Pass;
}

ToolReply CPlacementTool::OnMouseMove(UINT, CPoint point)
{
    const int state = State();
    if (state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT) {
        SetProgramCursor(kCursorCopyFormat);
        SetPrompt(IDS_COPY_FORMAT);
    } else if (state == MS_COLOR_LINKING) {
        SetPrompt(IDS_COLOR_LINK);
        SetProgramCursor(kCursorColorLink);
    } else {
        TrackPlacementOutline(point);
    }
    return ToolReply::Taken;
}

ToolReply CPlacementTool::OnButtonUp(UINT, CPoint point)
{
    const int state = State();
    if (IsPlacementState(state))
        DropPlacement(point);
    else if (state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT)
        ReleaseCopyFormat(point);
    else
        ReleaseColorLink(point);
    return ToolReply::Taken;
}

BOOL CPlacementTool::OnKeyDown(UINT nChar, UINT) { return nChar == VK_ESCAPE && CancelPlacementByKey(); }

// The outline is a focus rectangle, which inverts: drawing it again erases.
void CPlacementTool::DrawPlacementOutline(CDC* pDC)
{
    if (pDC && !m_placeShownRect.IsRectEmpty())
        pDC->DrawFocusRect(&m_placeShownRect);
}

void CPlacementTool::ErasePlacementOutline()
{
    DrawPlacementOutline(ClientDC().get());
    m_placeShownRect.SetRectEmpty();
}

void CPlacementTool::TrackPlacementOutline(CPoint point)
{
    std::unique_ptr<CDC> dc = ClientDC();
    DrawPlacementOutline(dc.get());
    CRect& place = View().m_placeRect;
    place.OffsetRect(point.x - m_ptTrack.x, point.y - m_ptTrack.y);
    m_placeShownRect = place;
    DrawPlacementOutline(dc.get());
    m_ptTrack = point;
}

BOOL CPlacementTool::DropPlacement(CPoint point)
{
    CTavixView& view = View();
    const int state = State();
    if (!IsPlacementState(state))
        return FALSE;
    const bool pressed = view.m_ptLastDown != CPoint(-1, -1);
    if (NeedsPress(state) && !pressed)
        return TRUE;
    const CPoint at = pressed ? view.m_ptLastDown : point;
    const CPoint outlineCorner = m_placeShownRect.TopLeft();
    ErasePlacementOutline();
    CTavixDoc* doc = Doc();
    if (state == MS_PLACE_PASTE) {
        ReleaseCapture();
        view.Commands<CEditCommands>().DropPaste(at);
        return TRUE;
    }
    view.PopMouseState();
    ReleaseCapture();
    CDraw* object = view.m_pPlacingObject;
    view.m_pPlacingObject = nullptr;
    // The placed object ends up alone in the selection: the object menu
    // follows it there, as after a click, and the former one's items go.
    CTmpGroup* selection = view.CurrentSelection();
    const bool offersObject = state != MS_PLACE_CLONE && state != MS_PLACE_WMF_CONVERTED &&
                              state != MS_PLACE_EMF_CONVERTED && state != MS_PLACE_PICTURE_FILES;
    if (offersObject && selection && selection->GetChildCount() > 0)
        selection->UpdateUI(FALSE);
    switch (state) {
    case MS_PLACE_CLONE:
        if (!view.NothingSelected()) {
            const CRect rc = Page()->GetSelectionRect();
            const CPoint target = view.CanvasPoint(at);
            doc->m_taskStack.AddTask(new CCloneTask(doc, target.x - rc.left, target.y - rc.top));
        }
        break;
    case MS_PLACE_OBJECT: {
        CRect rc;
        if (object)
            object->GetRect(&rc);
        const CPoint corner(DocToDevice(rc.left, Zoom()), DocToDevice(rc.top, Zoom()));
        if (object)
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, at.x - corner.x, at.y - corner.y, 3, TRUE, 0));
        object = nullptr;
        break;
    }
    case MS_PLACE_PICTURE:
        if (object)
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, at.x, at.y, 2, TRUE, 0));
        object = nullptr;
        break;
    case MS_PLACE_WMF:
    case MS_PLACE_EMF:
        if (object) {
            doc->m_taskStack.AddTask(new CCreateObjectTask(doc, object, at.x, at.y, 2, TRUE, 0));
            FillClipartOutline(state, object, at);
        }
        object = nullptr;
        break;
    case MS_PLACE_BARCODE:
        if (object && object->IsBarCode() && object->IsKindOf(RUNTIME_CLASS(CBarCode)))
            SetUpPlacedBarcode(*static_cast<CBarCode*>(object));
        // Cancelling the dialog still places the barcode, with its defaults.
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
    selection = view.CurrentSelection();
    if (offersObject && selection && selection->GetChildCount() > 0)
        selection->UpdateUI(TRUE);
    delete object;
    view.Invalidate(TRUE);
    return TRUE;
}

// A merge barcode takes the current record's value; any other asks for its
// type, value, shown number and rotation.
void CPlacementTool::SetUpPlacedBarcode(CBarCode& code)
{
    if (code.GetInternalName().Find("\xB5@") >= 0) {
        CTavixDoc* doc = Doc();
        code.ApplyMergeRecord(doc ? doc->GetMergeSource() : nullptr, nullptr);
        return;
    }
    CDlgCodeBarreProperties dialog(&View());
    if (dialog.DoModal() != IDOK)
        return;
    code.m_bShowNumber = dialog.m_bShowNumber;
    code.m_nRotation = dialog.m_nRotation;
    code.SetValue(dialog.m_strResult, dialog.m_nType);
}

BOOL CPlacementTool::CancelPlacementByKey()
{
    const int state = State();
    if (AppEditMode() != EditMode::Selection || !IsPlacementState(state) || state == MS_PLACE_OLE || state == MS_PLACE_BARCODE)
        return FALSE;
    ErasePlacementOutline();
    View().PopMouseState();
    ReleaseCapture();
    // The object that was never placed goes with the placement.
    delete View().m_pPlacingObject;
    View().m_pPlacingObject = nullptr;
    return TRUE;
}

void CPlacementTool::CancelPlacement()
{
    CTavixView& view = View();
    switch (State()) {
    case MS_PLACE_PASTE:
    case MS_PLACE_CLONE:
        ErasePlacementOutline();
        // Only the placement ends: the clipboard may hold another program's
        // data, which is not ours to throw away.
        view.PopMouseState();
        ReleaseCapture();
        break;
    case MS_PLACE_PICTURE:
    case MS_PLACE_WMF:
    case MS_PLACE_EMF:
    case MS_PLACE_BARCODE:
    case MS_PLACE_OBJECT:
        ErasePlacementOutline();
        ReleaseCapture();
        delete view.m_pPlacingObject;
        view.m_pPlacingObject = nullptr;
        SetState(MS_IDLE);
        break;
    case MS_PLACE_WMF_CONVERTED:
    case MS_PLACE_EMF_CONVERTED:
    case MS_PLACE_PICTURE_FILES:
        ReleaseCapture();
        SetState(MS_IDLE);
        break;
    default: break;
    }
}

void CPlacementTool::StartColorLink()
{
    CTavixView& view = View();
    if (!view.GetSingleSelection())
        return;
    SetPrompt(IDS_COLOR_LINK);
    SetProgramCursor(kCursorColorLink);
    view.PushMouseState();
    SetState(MS_COLOR_LINKING);
}

void CPlacementTool::DropConvertedMetafile(int state, CPoint at)
{
    CPage* page = Page();
    if (!page)
        return;
    const POINT point = at;
    const CDraw* made = state == MS_PLACE_WMF_CONVERTED
                         ? page->ImportMetafile(m_placeFilePath, point, m_placeBlackWhite, nullptr, 0)
                         : page->ImportEnhMetafile(m_placeFilePath, point, m_placeBlackWhite, nullptr, 0);
    if (!made)
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
}

// The placed clip art's shapes, read from its file, become the outline that
// text frames wrap along; a file that no longer converts leaves the
// rectangle to wrap around.
void CPlacementTool::FillClipartOutline(int state, CDraw* pObject, CPoint at)
{
    CPage* page = Page();
    if (!page || m_placeFilePath.IsEmpty())
        return;
    const POINT point = at;
    const CDraw* outline = state == MS_PLACE_WMF ? page->ImportMetafile(m_placeFilePath, point, 0, pObject, 0)
                                                 : page->ImportEnhMetafile(m_placeFilePath, point, 0, pObject, 0);
    if (outline && pObject->GetWrapMode() != 0)
        pObject->ReflowWrappedTexts();
}

void CPlacementTool::DropPictureFiles(CPoint at)
{
    CViewServices* app = ViewServices();
    if (!app)
        return;
    // Each insertion may change the list; the files chosen now are placed.
    CStringArray files;
    files.Copy(app->ChosenPictureFiles());
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        const CString& path = files[i];
        const CPoint drop = at + CPoint(int(i) * kPictureFileStep, int(i) * kPictureFileStep);
        View().InsertPictureFile(path, path.Right(3), 0);
        // A file that could not be read starts no placement: no click then,
        // or it would act on whatever lies there.
        if (!IsPlacementState(State()))
            continue;
        View().OnLButtonDown(MK_LBUTTON, drop);
        View().OnLButtonUp(0, drop);
    }
}
