/*
 * Runs the interactive deformation of a text block. Begin puts a deformation on the selected block
 * as a preview and copies its handles to m_handles; the mouse, the wheel, the keys or the
 * parameter dialog move them, and UpdatePreview deforms the text again. End takes the preview off,
 * then records an undoable task or restores the former deformation. A non-null m_pBlock means that
 * an edit is running. Handles are kept in the block's own document coordinates and hit-tested in
 * device pixels. Since drawing them twice erases them, changes to the block's handles go between
 * HideHandles and ShowHandles.
 */
#include "view/tools/CDeformTool.h"

#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinInput.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/MenuIds.h"
#include "undo/CSpesTask.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr UINT kPromptDeform = 51577, kPromptGrid = 51578, kPromptCircle = 51579;
constexpr int kMinimumDocUnits = 1000000; // 10 mm

// Null for no object, for one without a text kind and for any other class; the class check is what
// makes the cast valid.
CTTBlock* DeformableBlock(CDraw* p)
{
    return p && p->GetTextKind() != 0 && p->IsKindOf(RUNTIME_CLASS(CTTBlock)) ? static_cast<CTTBlock*>(p)
                                                                                : nullptr;
}

std::vector<POINT> ReadHandles(CTTBlock* pBlock)
{
    const CTransfoSpes* pDef = pBlock->FindDeformation();
    if (!pDef)
        return {};
    size_t room = 64; // the envelopes have at most sixteen
    // A path has no fixed number of handles: its buffer takes the points plus the flag word and
    // the sentinel. The list is then cut to the count the block returns, a negative one giving an
    // empty list.
    if (pDef->GetTypeCode() == kTransfoSpesCourbe)
        room = static_cast<const CTransfoSpesCourbe*>(pDef)->Points().size() + 2;
    std::vector<POINT> handles(room);
    handles.resize(size_t(std::max(pBlock->GetDeformationHandles(handles.data()), 0)));
    return handles;
}

double DeformDistance(CPoint a, CPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// p moved along its direction from centre to the given distance.
CPoint AtDistance(CPoint centre, CPoint p, double distance)
{
    // Scales the offset from the centre: with centre (0, 0), p (3, 4) and distance 10 the result
    // is (6, 8). A p on the centre has no direction and goes to the right, which also avoids a
    // division by zero.
    const double d = DeformDistance(centre, p);
    if (d == 0)
        return CPoint(centre.x + int(distance), centre.y);
    return CPoint(centre.x + int(std::lround((p.x - centre.x) * distance / d)),
                  centre.y + int(std::lround((p.y - centre.y) * distance / d)));
}

} // namespace

int FindDeformHandle(const std::vector<CPoint>& deviceHandles, CPoint point, int tolerance)
{
    // The nearest handle wins, and the first of two equally near. The comparison is strict, so a
    // handle exactly at the tolerance is missed; -1 means none.
    int found = -1;
    double best = tolerance;
    for (size_t i = 0; i < deviceHandles.size(); ++i) {
        const double d = DeformDistance(deviceHandles[i], point);
        if (d < best) {
            best = d;
            found = int(i);
        }
    }
    return found;
}

// Three pixels on either axis make a drag: (2, 2) is still a click, (3, 0) is not.
bool IsDeformDrag(CPoint press, CPoint now) { return std::abs(now.x - press.x) >= 3 || std::abs(now.y - press.y) >= 3; }

void MoveGridNeighbours(std::vector<POINT>& handles, int index, CPoint delta, bool ctrl, bool alt)
{
    if (handles.size() < 16 || index < 0 || index >= 16 || (!ctrl && !alt))
        return;
    // The sixteen handles form rows of four. Ctrl moves the rest of the row and wins over Alt,
    // which moves the rest of the column. For index 6 that is 7, 4, 5 with Ctrl and 10, 14, 2 with
    // Alt. The dragged handle itself is left to the caller.
    for (int k = 1; k < 4; ++k) {
        const int other = ctrl ? (index / 4) * 4 + (index % 4 + k) % 4 : (index + 4 * k) % 16;
        handles[size_t(other)].x += delta.x;
        handles[size_t(other)].y += delta.y;
    }
}

// --- Geometry ---------------------------------------------------------------------

CPoint CDeformTool::BlockPlace() const
{
    // The block's offset in its page, or (0, 0) without a page or block.
    POINT at{0, 0};
    if (CPage* page = Page(); page && m_pBlock)
        page->GetChildOffset(&at, m_pBlock);
    return at;
}

CPoint CDeformTool::ToHandle(CPoint device) const
{
    // Device to document units, then the scroll origin is added and the block's place taken off. A
    // point at 500 with scroll 200 and place 300 gives 400. ToDevice goes the other way.
    CPoint doc;
    DeviceToDocPoint(doc, device.x, device.y, Zoom());
    const CPoint place = BlockPlace(), scroll = ScrollOrigin();
    return CPoint(doc.x + scroll.x - place.x, doc.y + scroll.y - place.y);
}

CPoint CDeformTool::ToDevice(POINT handle) const
{
    const CPoint place = BlockPlace(), scroll = ScrollOrigin();
    CPoint device;
    return DocToDevicePoint(device, handle.x + place.x - scroll.x, handle.y + place.y - scroll.y, Zoom());
}

bool CDeformTool::HandleAllowed(CPoint p, bool dragging, int index) const
{
    // The block's place in the view's document units, as ToHandle takes it off.
    const CPoint offset = ClampedDiff(BlockPlace(), ScrollOrigin());
    return m_pBlock && m_pBlock->HitTestDeformationHandle(p.x, p.y, Zoom(), offset.x, offset.y, dragging, index);
}

std::vector<CPoint> CDeformTool::DeviceHandles() const
{
    std::vector<CPoint> out;
    // A path's list ends with its flag word and sentinel, which are no handles.
    size_t n = m_handles.size();
    // The size check keeps the unsigned subtraction from wrapping round.
    if (m_nType == kTransfoSpesCourbe && n >= 2)
        n -= 2;
    for (size_t i = 0; i < n; ++i)
        out.push_back(ToDevice(m_handles[i]));
    return out;
}

// --- Handles on the screen ----------------------------------------------------------

void CDeformTool::ToggleHandles(CDC* pDC)
{
    // Without a device context the view's own is used, held by own until the drawing is done. A
    // second call with unchanged handles erases the first, so callers track the state in
    // m_bHandlesShown.
    std::unique_ptr<CDC> own;
    if (!pDC) {
        own = ClientDC();
        pDC = own.get();
    }
    if (!pDC || !m_pBlock)
        return;
    const CPoint place = BlockPlace(), scroll = ScrollOrigin();
    m_pBlock->DrawDeformationHandles(pDC, Zoom(), place.x - scroll.x, place.y - scroll.y);
}

void CDeformTool::ShowHandles()
{
    // The flag keeps the toggles paired: a second show would erase the handles instead of drawing
    // them.
    if (!m_bHandlesShown) {
        ToggleHandles();
        m_bHandlesShown = true;
    }
}

void CDeformTool::HideHandles()
{
    if (m_bHandlesShown) {
        ToggleHandles();
        m_bHandlesShown = false;
    }
}

// Calls ToggleHandles directly, since m_bHandlesShown is already true and ShowHandles would do
// nothing.
void CDeformTool::DrawFeedback(CDC* pDC)
{
    // The page was painted afresh under the handles: they are drawn again.
    if (m_pBlock && m_bHandlesShown)
        ToggleHandles(pDC);
}

void CDeformTool::InvalidateHandles()
{
    if (!m_pBlock)
        return;
    // The handles may lie outside the text, so their area and the block's bounds are repainted
    // separately, each moved from the block's to the page's coordinates.
    CRect rc;
    m_pBlock->GetDeformationHandlesRgn(&rc);
    rc.OffsetRect(BlockPlace());
    View().InvalidateDocRect(rc, FALSE, 2);
    CRect bounds;
    m_pBlock->GetRect(&bounds);
    bounds.OffsetRect(BlockPlace());
    View().InvalidateDocRect(bounds, FALSE, 2);
}

// --- Starting and ending ----------------------------------------------------------------

void CDeformTool::Begin(UINT nID)
{
    CTavixDoc* doc = Doc();
    CPage* page = Page();
    CTTBlock* block = DeformableBlock(View().GetSingleSelection());
    // One edit at a time: a set m_pBlock means one is already running.
    if (!doc || !page || !block || m_pBlock)
        return;
    page->GetSelectionGroup()->Refresh();
    // The deformation commands are numbered so that adding 32 gives the type code. The edit
    // command takes the type from the block instead.
    int type = int(nID) + 32;
    std::vector<POINT> former;
    if (nID == ID_DEFORMATION_EDIT) {
        const CTransfoSpes* pDef = block->FindDeformation();
        if (!pDef)
            return;
        type = int(pDef->GetTypeCode());
        former = ReadHandles(block);
    }
    if (AppEditMode() != EditMode::Selection)
        doc->OnModeSelection(ID_MODE_SELECTION);
    block->UpdateUI(0);
    // The old deformation comes off before it is set again as the preview; its handles stay in
    // former, which End needs for a cancel.
    if (!former.empty())
        block->RemoveDeformation();
    // A path gets its points at creation; the other types start with their defaults, and former
    // handles are set below.
    block->SetDeformation(type, type == kTransfoSpesCourbe && !former.empty() ? former.data() : nullptr);
    if (!block->FindDeformation())
        return; // a type no deformation answers to
    if (!former.empty()) {
        // The block receives a writable pointer, so it works on a copy and former stays as it was
        // read.
        std::vector<POINT> copy = former;
        block->SetDeformationHandles(copy.data());
    }
    // The members are set only now that the deformation exists, so the returns above leave the
    // tool without an edit.
    m_pBlock = block;
    m_nType = type;
    m_bModifying = !former.empty();
    m_former = std::move(former);
    // Read back from the block, so that the tool works with the handles the block really holds.
    m_handles = ReadHandles(block);
    m_nHandle = -1;
    block->ApplyDeformation(TRUE);
    page->GetSelectionGroup()->Refresh();
    InvalidateHandles();
    ShowHandles();

    AppState().SetEditMode(EditMode::FreeDeformation, TRUE);
    View().m_prevMode = EditMode::FreeDeformation;
    // The circle, the sphere, the cylinder and the spiral show their
    // numbers in a dialog; the other types show the deformation bar.
    OpenParamDialog();
    // The bar is also shown when a dialog could not be created, as m_pParamDialog is then still
    // null.
    if (CViewFrame* frame = m_pParamDialog ? nullptr : ViewFrame()) {
        frame->ShowToolBarOfKind(EditMode::FreeDeformation, TRUE);
        frame->RecalcLayout();
    }
    View().PushMouseState();
    SetState(MS_DEFORM_IDLE);
    SetPrompt(kPromptDeform);
}

void CDeformTool::End(UINT nID)
{
    CTTBlock* block = m_pBlock;
    CTavixDoc* doc = Doc();
    if (!block || !doc)
        return;
    // Needs m_pBlock, so the handles are erased before it is cleared.
    HideHandles();
    InvalidateHandles();
    CloseParamDialog();
    // Cleared first: the task and the mode change below end the edits of
    // the mode again.
    m_pBlock = nullptr;
    const bool keep = nID == ID_END_DEFORMATION_KEEP;
    // The edit's data moves to locals, because the members are emptied before the block and the
    // task use it.
    const int type = m_nType;
    std::vector<POINT> handles = std::move(m_handles), former = std::move(m_former);
    const bool modifying = m_bModifying;
    m_handles.clear();
    m_former.clear();
    m_nHandle = -1;
    m_bModifying = false;

    // The preview comes off; a kept result comes back as an undoable step.
    block->RemoveDeformation();
    // Cancelling the edit of an existing deformation puts the former one back without an undo
    // step. Cancelling a new one needs nothing more than the removal above.
    if (modifying && !keep) {
        block->SetDeformation(type, former.data());
        block->SetDeformationHandles(former.data());
        block->ApplyDeformation(TRUE);
    }
    if (CPage* page = Page())
        page->GetSelectionGroup()->Refresh();
    // A modification records both the new and the former handles; a first deformation has no
    // former ones and records just its own.
    if (keep && modifying)
        doc->m_taskStack.AddTask(new CDeformeTextTaskModifie(doc, type, handles, former));
    else if (keep)
        doc->m_taskStack.AddTask(new CDeformeTextTask(doc, type, handles.data(), int(handles.size())));

    // With 2 the bars, the mouse states and the edit mode are switched here, without going through
    // the document's mode command.
    if (nID == 2) {
        if (CViewFrame* frame = ViewFrame()) {
            frame->ShowToolBarOfKind(EditMode::FreeDeformation, FALSE);
            frame->ShowToolBarOfKind(EditMode::Selection, TRUE);
            frame->RecalcLayout();
        }
        View().ResetMouseStates();
        AppState().SetEditMode(EditMode::Selection, TRUE);
        View().m_prevMode = EditMode::Selection;
    } else {
        doc->OnModeSelection(ID_MODE_SELECTION);
    }
    block->UpdateUI(1);
    block->UpdateStyleBar();
    View().InvalidateWindow();
}

void CDeformTool::EndEdit()
{
    // Leaving the mode keeps the result. When End itself causes the call, m_pBlock is already null
    // and nothing happens twice.
    if (m_pBlock)
        End(ID_END_DEFORMATION_KEEP);
}

// --- Mouse and keys ---------------------------------------------------------------------

ToolReply CDeformTool::OnButtonDown(UINT, CPoint point)
{
    if (!m_pBlock)
        return ToolReply::Taken;
    const std::vector<CPoint> device = DeviceHandles();
    const int index = FindDeformHandle(device, point);
    if (index >= 0) {
        m_nHandle = index;
        // The handle's own position, not the pointer's, counts as the press. Drags are measured
        // from it, and Shift on a circle takes the radius to keep from it.
        m_ptPress = device[size_t(index)];
        SetState(MS_DEFORM_PRESSED);
        return ToolReply::Taken;
    }
    // Elsewhere, where the deformation allows it, the first handle jumps
    // to the press and is dragged from there.
    if (!m_handles.empty() && HandleAllowed(point, false, 0)) {
        // The drag starts at once, without the three-pixel threshold. The old handles are erased
        // before the block receives the new ones.
        m_nHandle = 0;
        m_ptPress = point;
        SetState(MS_DEFORM_DRAGGING);
        HideHandles();
        m_handles[0] = ToHandle(point);
        std::vector<POINT> copy = m_handles;
        m_pBlock->SetDeformationHandles(copy.data());
        ShowHandles();
    }
    return ToolReply::Taken;
}

bool CDeformTool::ConstrainDrag(UINT nFlags, CPoint& p)
{
    const bool shift = (nFlags & MK_SHIFT) != 0, ctrl = (nFlags & MK_CONTROL) != 0;
    // 10 mm in device pixels at the current zoom, the unit of p. This method may change p and move
    // the handles that follow it; the caller stores the dragged one. False refuses the move.
    const double minimum = DocToDevice(kMinimumDocUnits, Zoom());
    const std::vector<CPoint> device = DeviceHandles();
    auto handle = [&](size_t i) { return i < device.size() ? device[i] : CPoint(); };
    switch (m_nType) {
    case kTransfoSpesCercle2:
        if (m_nHandle == 0) {
            SetPrompt(kPromptCircle);
            const CPoint centre = handle(1);
            // Shift keeps the radius the drag began with, so the handle turns round the centre.
            // Otherwise the radius cannot fall below the minimum.
            if (shift)
                p = AtDistance(centre, p, DeformDistance(centre, m_ptPress));
            else if (DeformDistance(centre, p) < minimum)
                p = AtDistance(centre, p, minimum);
        } else if (m_nHandle == 1 && m_handles.size() >= 2) {
            // The radius handle moves with the centre.
            const CPoint moved = ToHandle(p), was = m_handles[1];
            // Moved by the same offset as the centre, so the radius and its direction stay the
            // same.
            m_handles[0].x += moved.x - was.x;
            m_handles[0].y += moved.y - was.y;
        }
        return true;
    case kTransfoSpesSpirale:
        if (m_nHandle == 0) {
            const int originY = ToDevice(POINT{0, 0}).y;
            // Keeps the handle at least the minimum above or below the block's origin, on the
            // pointer's side; a pointer exactly on the origin goes below.
            if (std::abs(p.y - originY) < minimum)
                p.y = originY + (p.y < originY ? -int(minimum) : int(minimum));
        }
        return true;
    case kTransfoSpesSphere:
        if (m_handles.size() < 3)
            return true;
        if (m_nHandle == 2) {
            // Handle 2 is the centre: the other two take the same offset, so the sphere moves
            // without changing size.
            const CPoint moved = ToHandle(p), was = m_handles[2];
            for (int i : {0, 1}) {
                m_handles[size_t(i)].x += moved.x - was.x;
                m_handles[size_t(i)].y += moved.y - was.y;
            }
        } else if (m_nHandle == 1) {
            const CPoint centre = handle(2);
            if (p.x - centre.x < minimum)
                return false;
            // Handle 0 scales with the radius. With the centre at x 100, handle 1 at 150 and the
            // pointer at 200, the ratio is 2 and its offset from the centre doubles. The divisor
            // is kept at 1 or more to avoid dividing by zero.
            const double ratio = double(p.x - centre.x) / std::max(1, handle(1).x - centre.x);
            const CPoint c = m_handles[2];
            m_handles[0].x = c.x + int(std::lround((m_handles[0].x - c.x) * ratio));
            m_handles[0].y = c.y + int(std::lround((m_handles[0].y - c.y) * ratio));
        } else if (m_nHandle == 0 && ctrl) {
            // With Ctrl the other two handles take the same offset, so the whole sphere moves.
            const CPoint moved = ToHandle(p), was = m_handles[0];
            for (int i : {1, 2}) {
                m_handles[size_t(i)].x += moved.x - was.x;
                m_handles[size_t(i)].y += moved.y - was.y;
            }
        }
        return true;
    case kTransfoSpesLibre: {
        SetPrompt(kPromptGrid);
        // The index is valid here because OnMouseMove checks it before calling.
        const CPoint moved = ToHandle(p), was = m_handles[size_t(m_nHandle)];
        MoveGridNeighbours(m_handles, m_nHandle, CPoint(moved.x - was.x, moved.y - was.y), ctrl,
                           GetKeyState(VK_MENU) < 0);
        return true;
    }
    case kTransfoSpesCylindre:
        if (m_nHandle == 1) {
            CRect bounds;
            m_pBlock->GetTextBounds(&bounds, FALSE);
            // The text's middle in device pixels; handle 1 must stay at least the minimum to its
            // right, or the move is refused.
            const int centreX = ToDevice(POINT{bounds.CenterPoint().x, 0}).x;
            return p.x - centreX >= minimum;
        }
        return true;
    default:
        return true;
    }
}

ToolReply CDeformTool::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pBlock)
        return ToolReply::Taken;
    // The mouse state may have been reset while the edit goes on; it is brought back to this
    // mode's idle state.
    if (State() == MS_IDLE)
        SetState(MS_DEFORM_IDLE);
    if (State() == MS_DEFORM_IDLE) {
        SetPrompt(m_nType == kTransfoSpesLibre ? kPromptGrid : kPromptDeform);
        if (FindDeformHandle(DeviceHandles(), point) >= 0)
            SetProgramCursor(kCursorMove);
        else
            SetStandardCursor(IDC_ARROW);
        return ToolReply::Taken;
    }
    // The move that crosses the threshold goes on below, so the drag takes effect at once.
    if (State() == MS_DEFORM_PRESSED && IsDeformDrag(m_ptPress, point))
        SetState(MS_DEFORM_DRAGGING);
    if (State() != MS_DEFORM_DRAGGING || m_nHandle < 0 || size_t(m_nHandle) >= m_handles.size())
        return ToolReply::Taken;
    CPoint p = point;
    // The handles that follow the dragged one move in ConstrainDrag; a
    // place the deformation refuses leaves them all where they were.
    const std::vector<POINT> before = m_handles;
    // ConstrainDrag refuses before moving any handle, so nothing has to be restored here.
    if (!ConstrainDrag(nFlags, p))
        return ToolReply::Taken;
    // Ctrl moves the whole sphere by its pole, which stays where it was in it.
    const bool wholeSphere = m_nType == kTransfoSpesSphere && m_nHandle == 0 && (nFlags & MK_CONTROL);
    if (!wholeSphere && !HandleAllowed(p, true, m_nHandle)) {
        m_handles = before;
        return ToolReply::Taken;
    }
    // During a drag just the handles follow the pointer. The text is deformed again at the
    // release, in UpdatePreview.
    HideHandles();
    m_handles[size_t(m_nHandle)] = ToHandle(p);
    std::vector<POINT> copy = m_handles;
    m_pBlock->SetDeformationHandles(copy.data());
    ShowHandles();
    return ToolReply::Taken;
}

void CDeformTool::Reapply(const std::vector<POINT>& handles)
{
    // Repaints before and after, as the old and the new shape may cover different areas. The
    // caller makes sure that m_pBlock is set.
    InvalidateHandles();
    m_pBlock->RemoveDeformation();
    m_pBlock->SetDeformation(m_nType, handles.data());
    std::vector<POINT> copy = handles;
    m_pBlock->SetDeformationHandles(copy.data());
    m_pBlock->ApplyDeformation(TRUE);
    if (CPage* page = Page())
        page->GetSelectionGroup()->Refresh();
    InvalidateHandles();
}

void CDeformTool::UpdatePreview(UINT nFlags)
{
    if (m_pBlock && (State() == MS_DEFORM_DRAGGING || nFlags == 0x20)) {
        HideHandles();
        Reapply(m_handles);
        // Read again, since the block may hold other values than those it was given.
        m_handles = ReadHandles(m_pBlock);
        ShowHandles();
        // A drag in the view: the dialog's numbers follow; the dialog's own
        // change is not sent back to it.
        if (nFlags != 0x20)
            ParamFollowHandles();
    }
    // Also reached without a drag, so a plain click on a handle returns to idle.
    SetState(MS_DEFORM_IDLE);
}

// The dialog holds a pointer to this tool and must not stay open after it.
CDeformTool::~CDeformTool() { CloseParamDialog(); }

void CDeformTool::OpenParamDialog()
{
    CloseParamDialog();
    std::unique_ptr<CDlgSpesParam> dialog;
    // Types other than these four leave dialog null, so no box opens. The text's measures are
    // handed over before CreateFor builds the window from the handles.
    if (m_nType == kTransfoSpesSphere) {
        dialog = std::make_unique<CDlgSpesParamSphere>(this);
    } else if (m_nType == kTransfoSpesCylindre) {
        auto cylinder = std::make_unique<CDlgSpesParamCylindre>(this);
        if (const CTransfoSpes* pDef = m_pBlock ? m_pBlock->FindDeformation() : nullptr)
            cylinder->SetRect(pDef->GetRect());
        dialog = std::move(cylinder);
    } else if (m_nType == kTransfoSpesCercle2) {
        auto circle = std::make_unique<CDlgSpesParamCercle>(this);
        if (const CTransfoSpes* pDef = m_pBlock ? m_pBlock->FindDeformation() : nullptr)
            circle->SetText(pDef->GetRect().Width(), m_pBlock->m_nAlignment);
        dialog = std::move(circle);
    } else if (m_nType == kTransfoSpesSpirale) {
        auto spiral = std::make_unique<CDlgSpesParamSpirale>(this);
        if (const CTransfoSpes* pDef = m_pBlock ? m_pBlock->FindDeformation() : nullptr)
            spiral->SetRect(pDef->GetRect());
        dialog = std::move(spiral);
    }
    if (!dialog || !dialog->CreateFor(m_handles))
        return;
    // At the view's top-left corner, its size kept.
    CRect view, rc;
    View().GetWindowRect(&view);
    dialog->GetWindowRect(&rc);
    dialog->MoveWindow(view.left, view.top, rc.Width(), rc.Height());
    dialog->ShowWindow(SW_SHOW);
    // Shown as the system shows a dialog, window manager or not: active,
    // its first field taking the keyboard.
    dialog->m_hWnd->activateWindow();
    QApplication::setActiveWindow(dialog->m_hWnd);
    dialog->GotoDlgCtrl(nullptr);
    // The tool takes ownership last; on the early return above the local pointer destroys the
    // dialog.
    m_pParamDialog = std::move(dialog);
}

bool CDeformTool::ParamVisibleCentre(CPoint& centre)
{
    // On false the centre is left as the caller passed it.
    if (!m_pBlock || !m_pBlock->GetPage())
        return false;
    centre = m_pBlock->GetVisibleCentre(centre);
    return true;
}

CPoint CDeformTool::ParamRulerOffset()
{
    CPage* page = m_pBlock ? m_pBlock->GetPage() : nullptr;
    if (!page)
        return CPoint();
    POINT place{0, 0};
    page->GetChildOffset(&place, m_pBlock);
    // The block's place measured from the sheet's origin rather than the page's.
    return ClampedDiff(place, page->GetSheetOrigin());
}

void CDeformTool::CloseParamDialog()
{
    // The dialog may be running its own "Valider" or "Annuler".
    if (CDlgSpesParam* dialog = m_pParamDialog.release()) {
        // Asked before hiding, which takes the activation away. The member is already null by now,
        // so a nested close finds nothing, and the deletion waits until the dialog's own handler
        // has returned.
        const bool hadKeyboard = dialog->m_hWnd && dialog->m_hWnd->isActiveWindow();
        dialog->ShowWindow(SW_HIDE);
        dialog->DeleteWhenIdle();
        // The page the box worked on takes the keyboard back.
        if (hadKeyboard)
            GiveKeyboardBack(View().m_hWnd);
    }
}

void CDeformTool::ParamFollowHandles()
{
    if (m_pParamDialog)
        m_pParamDialog->OnHandlesChanged(m_handles);
}

void CDeformTool::RedoForZoom()
{
    // The handles are in document units and stay valid at any zoom; the deformation is computed
    // again from them.
    if (m_pBlock)
        Reapply(m_handles);
}

ToolReply CDeformTool::OnButtonUp(UINT nFlags, CPoint)
{
    if (m_pBlock)
        UpdatePreview(nFlags);
    // Without a handle in hand, later moves cannot drag anything.
    m_nHandle = -1;
    return ToolReply::Taken;
}

ToolReply CDeformTool::OnDoubleClick(UINT, CPoint)
{
    End(ID_END_DEFORMATION_KEEP);
    return ToolReply::Taken;
}

ToolReply CDeformTool::OnRightButtonUp(UINT, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_DEFORMATION))
        return ToolReply::Taken;
    CPoint screen = point;
    if (View().m_hWnd)
        View().ClientToScreen(&screen);
    // The menu needs screen coordinates, and its commands go to the main window.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return ToolReply::Taken;
}

BOOL CDeformTool::ChangeControlValue(int wheelDelta)
{
    if (!m_pBlock || AppEditMode() != EditMode::FreeDeformation)
        return FALSE;
    // Which handle's y the wheel changes depends on the type. Types without such a value still
    // return TRUE, so the wheel is used up in this mode.
    size_t index = 0;
    switch (m_nType) {
    case kTransfoSpesCylindre:
    case kTransfoSpesSphere:
    case kTransfoSpesSpirale:
        index = 1;
        break;
    case kTransfoSpesCercle2:
        index = 2;
        break;
    default:
        return TRUE;
    }
    if (index >= m_handles.size() || wheelDelta == 0)
        return TRUE;
    POINT& control = m_handles[index];
    // A negative step enlarges by a tenth and a positive one undoes it: 1000 becomes 1100, or 909
    // the other way.
    const double y = wheelDelta < 0 ? control.y * 1.1 : control.y / 1.1;
    control.y = decltype(control.y)(y + 0.5);
    // UpdatePreview applies handles in the dragging state, so the change is presented as a
    // finished drag.
    SetState(MS_DEFORM_DRAGGING);
    UpdatePreview(0);
    return TRUE;
}

BOOL CDeformTool::OnChar(UINT nChar)
{
    // The keys act as wheel steps: plus enlarges, so it passes the negative delta.
    if (nChar == '+')
        return ChangeControlValue(-1);
    if (nChar == '-')
        return ChangeControlValue(1);
    return FALSE;
}

BOOL CDeformTool::OnKeyDown(UINT nChar, UINT)
{
    if (!m_pBlock || AppEditMode() != EditMode::FreeDeformation)
        return FALSE;
    // Enter keeps the result and Escape drops it; other keys return FALSE and stay available to
    // the caller.
    if (nChar == VK_RETURN)
        End(ID_END_DEFORMATION_KEEP);
    else if (nChar == VK_ESCAPE)
        End(ID_END_DEFORMATION_CANCEL);
    else
        return FALSE;
    return TRUE;
}
