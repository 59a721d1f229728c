// The view's mouse dispatch: the gestures that belong to no mode (mask
// moving, the size box, placements waiting for their click) are handled
// here, everything else goes to the handler of the application's mode.
#include "view/CTavixView.h"

#include "app/AppMode.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CWnd.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "undo/CUndoServices.h"
#include "view/input/MouseStates.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

constexpr UINT IDS_DRAG_TEXT_SIZE = 209, IDS_COLOR_LINK = 61364;
constexpr UINT kCursorCopyFormat = 603, kCursorColorLink = 570;
constexpr UINT IDR_MENU_FULLSCREEN = 639;

} // namespace

// --- The state stack ----------------------------------------------------------------

void CTavixView::SetMouseState(int state)
{
    if (m_mouseStates.IsEmpty())
        m_mouseStates.Add(state);
    else
        m_mouseStates.SetAt(0, state);
}

void CTavixView::PushMouseState()
{
    if (!InBatchUpdate())
        m_mouseStates.InsertAt(0, GetMouseState());
}

void CTavixView::PopMouseState()
{
    if (InBatchUpdate())
        return;
    if (m_mouseStates.GetSize() <= 1) {
        ResetMouseStates();
        return;
    }
    m_mouseStates.RemoveAt(0);
    if (GetMouseState() != MS_TEXT_EDITING)
        return;
    CDraw* single = GetSingleSelection();
    if (!single || single->GetTextKind() == 0)
        return;
    auto* text = static_cast<CTextDraw*>(single);
    text->SetEditMode(1);
    if (m_hWnd)
        SetTimer(kTimerCaret, UINT(QGuiApplication::styleHints()->cursorFlashTime() / 2));
    text->ShowTextCaret();
}

void CTavixView::ResetMouseStates()
{
    if (InBatchUpdate())
        return;
    m_mouseStates.RemoveAll();
    m_mouseStates.Add(MS_IDLE);
    m_mouseStates.Add(MS_IDLE);
}

// --- Left button ----------------------------------------------------------------------

void CTavixView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_ignoreMouse)
        return;
    const int state = GetMouseState();
    if (state == MS_MASK_MOVING) {
        EndMaskMove();
        return;
    }
    m_ptLastDown = point;
    const int mode = AppMode();
    if (state == MS_TABLE_INSERT_WAITING || state == MS_BUBBLE_INSERT_WAITING) {
        SetMouseState(state + 1);
        SetPromptText(IDS_DRAG_TEXT_SIZE);
        m_drawPointCount = 0;
        m_drawPoints[0] = point;
    } else if (IsPlacementState(state) || state == MS_COLOR_LINKING) {
        // The release acts.
    } else if ((state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT) && (mode & 7) != 1) {
        // Outside the text modes the release picks the target.
    } else {
        if (m_hWnd)
            SetCapture();
        OnModeButtonDown(mode, nFlags, point);
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnModeButtonDown(int mode, UINT nFlags, CPoint point)
{
    switch (mode) {
    case 0: OnSelectToolButtonDown(nFlags, point); break;
    case 2: OnDrawToolButtonDown(nFlags, point); break;
    case 4: OnReshapeButtonDown(nFlags, point); break;
    case 5: ZoomModeButtonDown(point); break;
    // Drawing, deformation, reshape, crop and the text modes have their
    // own tools; until they come a press there does nothing.
    default: break;
    }
}

void CTavixView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_panning)
        return;
    ShowCursorPosition(point.x, point.y);
    const int state = GetMouseState();
    if (state == MS_MASK_MOVING) {
        MoveMask(nFlags, point);
    } else if (state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT) {
        SetProgramCursor(kCursorCopyFormat);
        SetPromptText(IDS_COPY_FORMAT);
    } else if (state == MS_COLOR_LINKING) {
        SetPromptText(IDS_COLOR_LINK);
        SetProgramCursor(kCursorColorLink);
    } else if (IsPlacementState(state)) {
        TrackPlacementOutline(point);
    } else if (state >= MS_TABLE_INSERT_WAITING && state <= MS_BUBBLE_INSERT_DRAGGING) {
        MoveTwoClickInsertion(nFlags, point);
    } else {
        OnModeMouseMove(AppMode(), nFlags, point);
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnModeMouseMove(int mode, UINT nFlags, CPoint point)
{
    switch (mode) {
    case 0: OnSelectToolMouseMove(nFlags, point); break;
    case 2: OnDrawToolMouseMove(nFlags, point); break;
    case 4: OnReshapeMouseMove(nFlags, point); break;
    case 5: ZoomModeMouseMove(nFlags, point); break;
    default: break;
    }
}

void CTavixView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_ignoreMouse) {
        CommitSizeBox();
        return;
    }
    const int state = GetMouseState();
    if (IsPlacementState(state)) {
        DropPlacement(point);
    } else if (state == MS_COPY_FORMAT_ONCE || state == MS_COPY_FORMAT_REPEAT) {
        ReleaseCopyFormat(point);
    } else if (state == MS_COLOR_LINKING) {
        ReleaseColorLink(point);
    } else if (state == MS_TABLE_INSERT_PRESSED || state == MS_TABLE_INSERT_DRAGGING) {
        ReleaseTableInsertion(point);
    } else if (state == MS_BUBBLE_INSERT_DRAGGING) {
        ReleaseBubbleInsertion(point);
    } else {
        if (m_hWnd)
            SetCapture();
        OnModeButtonUp(AppMode(), nFlags, point);
        ReleaseCapture();
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnModeButtonUp(int mode, UINT nFlags, CPoint point)
{
    switch (mode) {
    case 0: OnSelectToolButtonUp(nFlags, point); break;
    case 2: OnDrawToolButtonUp(nFlags, point); break;
    case 4: OnReshapeButtonUp(nFlags, point); break;
    case 5: ZoomModeButtonUp(point); break;
    default: break;
    }
}

void CTavixView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int mode = AppMode();
    CTavixDoc* doc = GetTavixDocument();
    if (mode == 0)
        OpenSelectedObject(point);
    else if (mode == 2)
        OnDrawToolDoubleClick(nFlags, point);
    else if (mode == 4)
        OnReshapeDoubleClick(nFlags, point);
    else if (mode == 7 && GetMouseState() == MS_CROP_IDLE && doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
    // The other modes' double clicks belong to their tools.
    if (m_hWnd)
        Default();
}

// --- Right button ---------------------------------------------------------------------

void CTavixView::OnRButtonDown(UINT, CPoint point)
{
    m_ptLastDown = point;
    if (m_hWnd)
        Default();
}

void CTavixView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CMainFrame* main = GetTavixMainFrame();
    if (main && main->IsFullScreen()) {
        // Whatever lies under the pointer, only the way out of full screen.
        ZqMenu menu;
        if (menu.LoadMenu(IDR_MENU_FULLSCREEN)) {
            CPoint screen = point;
            if (m_hWnd)
                ClientToScreen(&screen);
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
        }
    } else {
        if (m_hWnd)
            SetCapture();
        // The other modes' menus come with their tools.
        if ((AppMode() & 7) == 0)
            ShowObjectContextMenu(nFlags, point);
        // The capture taken for the dispatch is always given back first.
        ReleaseCapture();
    }
    if (m_hWnd)
        Default();
}

void CTavixView::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    CTavixDoc* doc = GetTavixDocument();
    if (AppMode() != 0 && doc)
        doc->OnModeSelection(ID_MODE_SELECTION);
    ShowObjectContextMenu(nFlags, point);
    if (m_hWnd)
        Default();
}

// --- Mask moving ------------------------------------------------------------------------

void CTavixView::EndMaskMove()
{
    PopMouseState();
    SetStandardCursor(IDC_ARROW);
    ReleaseCapture();
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    CDraw* moved = group->GetSingleMember();
    CDraw* parent = moved ? moved->GetParent() : nullptr;
    group->Refresh();
    group->EmptyLists();
    if (moved)
        moved->SetSelected(0);
    if (parent)
        parent->SetSelected(0);
}

void CTavixView::MoveMask(UINT nFlags, CPoint point)
{
    if (!m_pCurrentPage)
        return;
    CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
    group->Refresh();
    CDraw* moved = group->GetSingleMember();
    CPoint delta(point - m_ptLastDown);
    if (nFlags & MK_SHIFT) {
        if (std::abs(delta.x) >= std::abs(delta.y))
            delta.y = 0;
        else
            delta.x = 0;
    }
    m_ptLastDown += delta;
    m_pCurrentPage->m_ptSelectionOffset.x += DeviceToDoc(delta.x, m_zoom);
    m_pCurrentPage->m_ptSelectionOffset.y += DeviceToDoc(delta.y, m_zoom);
    const bool wraps = moved && moved->GetWrapMode() != 0;
    if (wraps)
        moved->ReflowWithoutWrap();
    group->PushOffsetsToParents(FALSE);
    if (wraps)
        moved->ReflowWrappedTexts();
    group->Refresh();
}

// --- The size box ---------------------------------------------------------------------

void CTavixView::CommitSizeBox()
{
    TakeFocus();
    // The size reaches the text through the style bar and the text tasks,
    // which come with text editing; the release only ends the box's hold.
    m_ignoreMouse = 0;
}

// --- Ending the current edits -----------------------------------------------------------

void CTavixView::EndCurrentEdits(int mode, BOOL bEndText)
{
    if (mode == 2)
        FinishShapeDrawing();
    else if (mode == 3)
        OnEndDeformation(32846);
    else if (mode == 4 && m_pReshapedFigure)
        EndReshape();
    else if (bEndText && (mode & 7) == 1 && GetMouseState() != MS_FRAME_LINKING)
        LeaveTextEditing(mode);
    CancelPlacement();
}

void CTavixView::LeaveTextEditing(int mode)
{
    CTavixApp* app = GetTavixApp();
    if (CDraw* single = GetSingleSelection()) {
        if (single->GetTextKind() != 0) {
            if (m_hWnd)
                KillTimer(kTimerCaret);
            auto* text = static_cast<CTextDraw*>(single);
            text->HideCaret();
            text->SetEditMode(0);
        }
        single->UpdateUI(0);
        CTmpGroup* group = m_pCurrentPage->GetSelectionGroup();
        group->EmptyLists();
    }
    SetMouseState(MS_IDLE);
    CMainFrame* main = GetTavixMainFrame();
    if (main)
        main->ShowToolBarOfKind(mode, FALSE);
    EndTextEditing();
    if (main) {
        main->ShowToolBarOfKind(0, TRUE);
        main->RecalcLayout();
    }
    if (app) {
        app->m_nMode = 0;
        m_nPrevMode = 0;
    }
}

void CTavixView::CancelPlacement()
{
    switch (GetMouseState()) {
    case MS_PLACE_PASTE:
    case MS_PLACE_CLONE:
        DrawPlacementOutline(CreateClientDC().get());
        m_placeShownRect.SetRectEmpty();
        // Only the placement ends: the clipboard may hold another program's
        // data, which is not ours to throw away.
        PopMouseState();
        ReleaseCapture();
        break;
    case MS_PLACE_PICTURE:
    case MS_PLACE_WMF:
    case MS_PLACE_EMF:
    case MS_PLACE_BARCODE:
    case MS_PLACE_OBJECT:
        DrawPlacementOutline(CreateClientDC().get());
        m_placeShownRect.SetRectEmpty();
        ReleaseCapture();
        delete m_pPlacingObject;
        m_pPlacingObject = nullptr;
        SetMouseState(MS_IDLE);
        break;
    case MS_PLACE_WMF_CONVERTED:
    case MS_PLACE_EMF_CONVERTED:
        ReleaseCapture();
        SetMouseState(MS_IDLE);
        break;
    default: break;
    }
}

// --- Cursors --------------------------------------------------------------------------

void CTavixView::SetProgramCursor(UINT nID)
{
    if (HCURSOR cursor = LoadProgramCursor(nID))
        SetCursor(cursor);
}

void CTavixView::SetStandardCursor(LPCTSTR name)
{
    if (HCURSOR cursor = LoadCursor(nullptr, name))
        SetCursor(cursor);
}
