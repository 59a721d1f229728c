/*
 * Lets the user draw, resize and move a crop rectangle over the selected picture, then cuts the
 * picture to it. Enter switches the edit mode; button down picks a press state, mouse moves change
 * m_crop according to that state, and button up hands the rectangle to the picture as its image
 * selection and returns to idle. m_crop is in device pixels and is converted only when passed to
 * the picture. While a drag runs, the outline is drawn and erased by the same toggle, so hide and
 * show must alternate. Apply and Leave both finish through EndEdit.
 */
#include "view/tools/CCropTool.h"
#include "resources/MenuIds.h"
#include "platform/win/ZqMenu.h"

#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "pictures/CTvxBmp.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/StringIds.h"
#include "undo/CPictureTasks.h"
#include "undo/CReplaceObjectTask.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kBand = 10; // pixels of a handle's band outside the rectangle

// Left and top edges in, right and bottom out.
bool InBand(CPoint p, int l, int t, int r, int b) { return p.x >= l && p.x < r && p.y >= t && p.y < b; }

// Takes the codes CropHandleHitTest returns; another code gives the idle state, which button down
// treats as the start of a new rectangle.
int PressStateOf(int code)
{
    switch (code) {
    case 3: return MS_CROP_TL_PRESSED;
    case 0: return MS_CROP_TR_PRESSED;
    case 7: return MS_CROP_BL_PRESSED;
    case 4: return MS_CROP_BR_PRESSED;
    case 8: return MS_CROP_L_PRESSED;
    case 10: return MS_CROP_R_PRESSED;
    case 1: return MS_CROP_T_PRESSED;
    case 5: return MS_CROP_B_PRESSED;
    default: return MS_CROP_IDLE;
    }
}

// A range test, so it depends on the order of the enumerators: a press state placed outside these
// two would be ignored by move and button up.
bool IsCropPressState(int state) { return state >= MS_CROP_DRAGGING && state <= MS_CROP_B_PRESSED; }

} // namespace

// Expects a normalised rectangle, since with left beyond right the edge bands would be empty. The
// bands lie outside it and do not overlap: with left and top at 100, the top-left corner takes 90
// to 98 both ways, and pixel 99 belongs to no handle.
int CropHandleHitTest(const CRect& c, CPoint p)
{
    const int l = c.left, t = c.top, r = c.right, b = c.bottom, n = kBand;
    if (InBand(p, l - n, t - n, l - 1, t - 1))
        return 3;
    if (InBand(p, r + 1, t - n, r + n, t - 1))
        return 0;
    if (InBand(p, l - n, b + 1, l - 1, b + n))
        return 7;
    if (InBand(p, r + 1, b + 1, r + n, b + n))
        return 4;
    if (InBand(p, l, t - n, r, t - 1))
        return 1;
    if (InBand(p, l, b + 1, r, b + n))
        return 5;
    if (InBand(p, l - n, t, l - 1, b))
        return 8;
    if (InBand(p, r + 1, t, r + n, b))
        return 10;
    return kHandleNone;
}

CRect KeepCropOnPicture(const CRect& r, const CRect& bounds, bool bMove)
{
    // Empty bounds mean there is no picture to hold to, so the rectangle passes unchanged.
    if (bounds.IsRectEmpty())
        return r;
    if (!bMove)
        return ClampedInto(r, bounds);
    CRect out = r;
    // A rectangle larger than the picture keeps its size from the top-left.
    const int dx = out.right > bounds.right ? bounds.right - out.right : 0;
    const int dy = out.bottom > bounds.bottom ? bounds.bottom - out.bottom : 0;
    // With bounds 0 to 100, a rectangle at 80 to 120 goes to 60 to 100. One at 10 to 130 goes
    // first to -20 to 100, then to 0 to 120: the left and top edges are corrected last and so win.
    out.OffsetRect(dx, dy);
    out.OffsetRect(std::max(0, int(bounds.left - out.left)), std::max(0, int(bounds.top - out.top)));
    return out;
}

// --- Mouse ------------------------------------------------------------------------

ToolReply CCropTool::OnButtonDown(UINT, CPoint point)
{
    if (!m_crop.IsRectEmpty()) {
        m_shown = m_crop;
        // One pixel larger, so that button up also repaints the border of the rectangle as it
        // stood before this drag.
        m_shown.InflateRect(1, 1);
        const int code = CropHandleHitTest(m_crop, point);
        if (code != kHandleNone) {
            SetState(PressStateOf(code));
        } else if (m_crop.PtInRect(point)) {
            SetState(MS_CROP_MOVE_PRESSED);
            // The last point gives the step of each move; the start point stays fixed for the
            // Shift comparison.
            m_ptStart = m_ptLast = point;
        } else {
            SetState(MS_CROP_IDLE);
        }
    }
    if (State() == MS_CROP_IDLE || !IsCropPressState(State())) {
        // A new rectangle replaces the shown one.
        HideFocus();
        // This state lasts until the first mouse move, which is how button up tells a plain click
        // from a drag.
        SetState(MS_CROP_NEW_PRESSED);
        m_crop = CRect(point.x, point.y, point.x + 1, point.y + 1);
    }
    return ToolReply::Taken;
}

ToolReply CCropTool::OnMouseMove(UINT nFlags, CPoint point)
{
    // Without a press of this tool's own, a move only sets the cursor and prompt for what lies
    // under the pointer.
    if (!(nFlags & MK_LBUTTON) || !IsCropPressState(State())) {
        if (m_crop.IsRectEmpty())
            return ToolReply::Taken;
        const int code = CropHandleHitTest(m_crop, point);
        if (const HandleInfo* info = FindHandleInfo(code)) {
            SetStandardCursor(info->standard);
            m_nPrompt = info->prompt;
        } else if (m_crop.PtInRect(point)) {
            SetProgramCursor(kCursorMove);
            m_nPrompt = IDS_PROMPT_SELECT;
        } else {
            SetStandardCursor(IDC_ARROW);
            m_nPrompt = 0;
        }
        SetPrompt(m_nPrompt);
        return ToolReply::Taken;
    }
    // ShowFocus draws only when no outline is up, so the old one has to go before the new
    // rectangle can appear.
    HideFocus();
    bool bMove = false;
    switch (State()) {
    case MS_CROP_NEW_PRESSED:
        SetState(MS_CROP_DRAGGING);
        SetPrompt(IDS_PROMPT_DROP_SELECTION);
        // The left and top edges stay at the point of the press; only the opposite corner follows
        // the pointer.
        m_ptStart = point;
        m_crop.right = point.x;
        m_crop.bottom = point.y;
        if (std::abs(m_crop.Width()) < 2)
            ++m_crop.right;
        if (std::abs(m_crop.Height()) < 2)
            ++m_crop.bottom;
        break;
    // A new rectangle is drawn by its bottom-right corner, hence the shared case. An edge may
    // cross its opposite, leaving left greater than right until the button is released.
    case MS_CROP_DRAGGING:
    case MS_CROP_BR_PRESSED: m_crop.right = point.x; m_crop.bottom = point.y; break;
    case MS_CROP_TR_PRESSED: m_crop.right = point.x; m_crop.top = point.y; break;
    case MS_CROP_TL_PRESSED: m_crop.left = point.x; m_crop.top = point.y; break;
    case MS_CROP_BL_PRESSED: m_crop.left = point.x; m_crop.bottom = point.y; break;
    case MS_CROP_L_PRESSED: m_crop.left = point.x; break;
    case MS_CROP_R_PRESSED: m_crop.right = point.x; break;
    case MS_CROP_T_PRESSED: m_crop.top = point.y; break;
    case MS_CROP_B_PRESSED: m_crop.bottom = point.y; break;
    case MS_CROP_MOVE_PRESSED: {
        CPoint delta(point.x - m_ptLast.x, point.y - m_ptLast.y);
        // From (10,10) to (40,20) the distances are 30 and 10, so only x moves; equal distances
        // also go to x. The comparison uses the whole drag, not the latest step.
        if (nFlags & MK_SHIFT) {
            // Only along the axis on which the pointer went farther.
            if (std::abs(point.x - m_ptStart.x) >= std::abs(point.y - m_ptStart.y))
                delta.y = 0;
            else
                delta.x = 0;
        }
        m_crop.OffsetRect(delta);
        m_ptLast = point;
        bMove = true;
        break;
    }
    default: break;
    }
    if (!bMove) {
        // Clamped in normal form, kept in the orientation of the drag.
        const bool flipX = m_crop.left > m_crop.right, flipY = m_crop.top > m_crop.bottom;
        CRect r = m_crop;
        r.NormalizeRect();
        r = KeepCropOnPicture(r, PictureDeviceRect(), false);
        m_crop = CRect(flipX ? r.right : r.left, flipY ? r.bottom : r.top, flipX ? r.left : r.right,
                       flipY ? r.top : r.bottom);
    } else {
        m_crop = KeepCropOnPicture(m_crop, PictureDeviceRect(), true);
    }
    ShowFocus();
    return ToolReply::Taken;
}

ToolReply CCropTool::OnButtonUp(UINT, CPoint)
{
    if (!IsCropPressState(State()))
        return ToolReply::Taken;
    // The XOR outline goes; the picture shows the rectangle as its selection.
    HideFocus();
    // Hit testing, PtInRect and the conversion for the picture rely on the normal order from here
    // on.
    m_crop.NormalizeRect();
    if (State() == MS_CROP_NEW_PRESSED)
        m_crop.SetRectEmpty(); // a click without a drag draws nothing
    CTvxBmp* picture = Picture();
    if (picture) {
        if (!m_crop.IsRectEmpty()) {
            CRect own = ToPictureRect(m_crop);
            picture->SetImageSelection(&own);
        } else {
            // A click outside the rectangle and its handles thus also removes the selection shown
            // before.
            picture->SetImageSelection(nullptr);
        }
        View().InvalidateDeviceRect(PictureDeviceRect(), FALSE);
    }
    // The old place is repainted separately, as the picture's own area need not cover the enlarged
    // border.
    if (!m_shown.IsRectEmpty())
        View().InvalidateDeviceRect(m_shown, FALSE);
    View().UpdateWindow();
    SetState(MS_CROP_IDLE);
    return ToolReply::Taken;
}

ToolReply CCropTool::OnDoubleClick(UINT, CPoint)
{
    // Leaves without cropping; Apply is reached only through OnCrop.
    if (State() == MS_CROP_IDLE)
        Leave();
    return ToolReply::Taken;
}

// --- Commands ---------------------------------------------------------------------

void CCropTool::OnCrop()
{
    // The same command serves twice: the first call enters the mode, the next one cuts.
    if (AppEditMode() != EditMode::Crop)
        Enter();
    else
        Apply();
}

void CCropTool::OnCropCancel() { Leave(); }

void CCropTool::Enter()
{
    CTavixDoc* doc = Doc();
    if (!doc || !Picture())
        return;
    doc->OnModeSelection(ID_MODE_SELECTION); // ends the edits of the mode left
    // Set after OnModeSelection, so that Crop is the mode set last.
    AppState().SetEditMode(EditMode::Crop, TRUE);
    View().ResetMouseStates();
    SetState(MS_CROP_IDLE);
    if (CViewFrame* frame = ViewFrame()) {
        frame->HideContextBar();
        frame->ShowToolBarOfKind(EditMode::Crop, TRUE);
        frame->RecalcLayout();
    }
    // Until a rectangle exists, button down leaves m_shown alone, so the first release repaints
    // the picture's whole area.
    m_shown = PictureDeviceRect();
    m_crop.SetRectEmpty();
    Page()->GetSelectionGroup()->Refresh();
}

void CCropTool::Apply()
{
    CTavixDoc* doc = Doc();
    CTvxBmp* picture = Picture();
    // With no rectangle drawn nothing is cut, and the command just ends the mode.
    if (doc && picture && !m_crop.IsRectEmpty()) {
        const CRect own = ToPictureRect(m_crop);
        picture->SetImageSelection(nullptr);
        // An upright picture is cropped by a task that gets the rectangle in the picture's own
        // coordinates. Both branches go through the task stack.
        if (!picture->HasRotation() && !picture->HasSlant()) {
            doc->m_taskStack.AddTask(new CCropDIBTask(doc, own));
        } else {
            // Turned pictures are cut from what shows: a cropped copy replaces them.
            if (auto* clone = dynamic_cast<CTvxBmp*>(picture->Clone())) {
                clone->CropImage(own.left, own.top, own.right, own.bottom, FALSE);
                doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, picture, clone, 3));
            }
        }
    }
    Leave();
}

void CCropTool::Leave()
{
    // Runs first because it still needs m_crop and the selected picture to take the image
    // selection off.
    EndEdit();
    if (CTavixDoc* doc = Doc())
        doc->OnModeSelection(ID_MODE_SELECTION);
}

// Can be called twice in a row: the second call finds no outline and an empty rectangle, and does
// nothing more.
void CCropTool::EndEdit()
{
    HideFocus();
    if (!m_crop.IsRectEmpty()) {
        if (CTvxBmp* picture = Picture()) {
            picture->SetImageSelection(nullptr);
            View().InvalidateDeviceRect(PictureDeviceRect(), FALSE);
        }
    }
    m_crop.SetRectEmpty();
    m_shown.SetRectEmpty();
}

// --- Geometry ---------------------------------------------------------------------

CTvxBmp* CCropTool::Picture() const
{
    // Looked up anew on each call rather than kept, so callers must expect null whenever the
    // selection is not a single CTvxBmp. The class test makes the static_cast valid.
    CDraw* object = View().GetSingleSelection();
    return object && object->IsPicture() && object->IsKindOf(RUNTIME_CLASS(CTvxBmp)) ? static_cast<CTvxBmp*>(object)
                                                                                      : nullptr;
}

// Adds the selection's offset to the group's rectangle, takes off the scroll origin, then applies
// the zoom. The result is empty without a picture, which KeepCropOnPicture reads as no limit.
CRect CCropTool::PictureDeviceRect() const
{
    CPage* page = Page();
    if (!page || !Picture())
        return CRect();
    CRect r;
    page->GetSelectionGroup()->GetRect(&r);
    r.OffsetRect(Minus(page->m_ptSelectionOffset, ScrollOrigin()));
    CRect device;
    return DocToDeviceRect(device, r.left, r.top, r.right, r.bottom, Zoom());
}

// Undoes the steps of PictureDeviceRect in reverse, then moves to the picture's own origin. With
// offset 500 and scroll 200, an unzoomed x of 350 becomes 350 + 200 - 500 = 50; with the group's
// left at 10 and the picture's at 0 it ends at 40.
CRect CCropTool::ToPictureRect(const CRect& device) const
{
    CPage* page = Page();
    CTvxBmp* picture = Picture();
    CRect doc = DeviceToDocRect(device, Zoom());
    if (!page || !picture)
        return doc;
    // Canvas, then the selection's coordinates, then the picture's own.
    CRect group, own;
    page->GetSelectionGroup()->GetRect(&group);
    picture->GetRect(&own);
    doc.OffsetRect(Minus(ScrollOrigin(), page->m_ptSelectionOffset));
    doc.OffsetRect(Minus(own.TopLeft(), group.TopLeft()));
    return doc;
}

void CCropTool::ShowFocus()
{
    // Tests for null, not empty: a rectangle being drawn leftwards or upwards has a negative size
    // and counts as empty, yet its outline must show.
    if (!m_bFocusShown && !m_crop.IsRectNull())
        ToggleFocus();
}

void CCropTool::HideFocus()
{
    if (m_bFocusShown)
        ToggleFocus();
}

void CCropTool::ToggleFocus()
{
    m_bFocusShown = !m_bFocusShown;
    // The drawn rectangle is remembered because m_crop may change before the outline is erased,
    // and drawing over the same pixels is what removes it.
    if (m_bFocusShown)
        m_drawn = m_crop;
    std::unique_ptr<CDC> dc = ClientDC();
    if (!dc)
        return;
    CRect r = m_drawn;
    r.NormalizeRect();
    // Right and bottom lie just outside a CRect, so the last pixel drawn is one less.
    DrawRubberRect(dc.get(), r.TopLeft(), CPoint(r.right - 1, r.bottom - 1));
}

ToolReply CCropTool::OnRightButtonUp(UINT, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_CROP))
        return ToolReply::Taken;
    const UINT bars[] = {445};
    menu.SetToolBars(bars, 1);
    CPoint screen = point;
    // The mouse point is in client coordinates, while the menu is placed in screen coordinates.
    if (View().m_hWnd)
        View().ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return ToolReply::Taken;
}
