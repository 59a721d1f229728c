// The text modes' two gestures besides editing: a new text object drawn
// with the mouse, and selected frame text moved or copied by drag and drop.
#include "view/tools/CTextTool.h"

#include "view/dialogs/CDlgAskSizeBmp.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDragDropStaticTextTask.h"
#include "undo/CDynamicTextTaskPaste.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/CDrawingTool.h"
#include "view/tools/NewText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kFrameClickSize = 18;   // a smaller frame drag counts as a click
// Device pixels added around an abandoned rubber figure, so that the repaint covers its edges as
// well.
constexpr int kCreationRepaintMargin = 15;
constexpr int kMinLetterHeight = 4;   // points
constexpr double kPointsPerDocUnit = 0.000028;

// The one-click setting: 0 never, 1 always, 2 ask ("Ne plus poser cette
// question" keeps the answer given).
BOOL AskFrameOnClick(CTavixView& view)
{
    // Without view services the setting counts as 2: the question comes up at each click, and the
    // answer has nowhere to be kept.
    CViewServices* app = ViewServices();
    const int setting = app ? app->Defaults().m_oneClicBloc : 2;
    if (setting != 2)
        return setting == 1;
    CDlgAskBloc dialog(&view); // the view takes the focus back when it closes
    const BOOL yes = dialog.DoModal() == IDOK;
    // Closing the dialog by anything but OK is a no. With the box ticked, that no is stored as 0
    // and later clicks make no frame without asking.
    if (dialog.m_nDontAsk && app)
        app->Defaults().m_oneClicBloc = yes ? 1 : 0;
    return yes;
}

} // namespace

// --- Creation -------------------------------------------------------------------------

void CTextTool::StartCreation(CPoint point)
{
    // Callers come here from several states and rely on this test: while linking or editing is
    // under way, no creation starts and the points of the view stay as they are.
    const int state = State();
    if (state != MS_IDLE && state != MS_TEXT_IDLE)
        return;
    CTavixView& view = View();
    const bool graphic = AppEditMode() == EditMode::GraphicText;
    SetState(graphic ? MS_GTEXT_CREATE_PRESSED : MS_FRAME_CREATE_PRESSED);
    SetTextPrompt(graphic ? IDS_PROMPT_LETTER_HEIGHT : IDS_PROMPT_TEXT_BLOCK_SIZE);
    // Both points start on the press, so the figure has no extent until the mouse moves. They hold
    // device coordinates, as the flag below records.
    view.m_drawPoints[0] = view.m_drawPoints[1] = point;
    view.m_drawPointCount = 0;
    view.m_drawPointsInDevice = TRUE;
}

// The letter height's line or the frame's rectangle, in NOT-XOR: drawn
// twice, it is gone.
void CTextTool::DrawCreationRubber(CDC* pDC) const
{
    if (!pDC)
        return;
    const POINT a = View().m_drawPoints[0], b = View().m_drawPoints[1];
    // The state picks the figure, a line for graphic text being dragged and a rectangle otherwise.
    // It must therefore be set before the first drawing and left unchanged until the last one, or
    // the wrong shape would be drawn over the old.
    if (State() != MS_GTEXT_CREATE_DRAGGING) {
        DrawRubberRect(pDC, a, b);
        return;
    }
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT line[2] = {a, b};
    pDC->Polyline(line, 2);
    // The former pen goes back before the local one is destroyed at the end of the method; GDI
    // does not allow a pen to be deleted while a device context still holds it.
    pDC->SelectObject(old);
}

void CTextTool::MoveCreation(UINT nFlags, CPoint point)
{
    CTavixView& view = View();
    // Measured from the last press. Movement within the dead zone leaves the pressed state, so a
    // shaky click is still treated as a click at the release.
    const bool beyond = CDrawingTool::BeyondDeadZone(point, view.m_ptLastDown);
    std::unique_ptr<CDC> dc = ClientDC();
    switch (State()) {
    case MS_GTEXT_CREATE_PRESSED:
        SetProgramCursor(kCursorGraphicText);
        if (!beyond)
            return;
        view.m_drawPoints[1] = point;
        // Set before drawing, because DrawCreationRubber draws the line in this state and a
        // rectangle in the pressed one.
        SetState(MS_GTEXT_CREATE_DRAGGING);
        DrawCreationRubber(dc.get());
        return;
    case MS_GTEXT_CREATE_DRAGGING:
        // Erase, change the point, draw again: the first call must still see the old end point,
        // otherwise the former line would stay on the screen.
        DrawCreationRubber(dc.get());
        // The line is held upright at the x of the press, since only its height counts for the
        // letter size. Pressed at (100, 50) with the pointer at (130, 90), it runs to (100, 90).
        view.m_drawPoints[1] = {view.m_drawPoints[0].x, point.y};
        DrawCreationRubber(dc.get());
        return;
    case MS_FRAME_CREATE_PRESSED:
        SetProgramCursor(kCursorTextFrame);
        // Besides the dead zone, a frame needs the left button held; a movement without it does
        // not start the rectangle.
        if (!(nFlags & MK_LBUTTON) || !beyond)
            return;
        SetState(MS_FRAME_CREATE_DRAGGING);
        view.m_drawPointCount = 1;
        view.m_drawPoints[1] = point;
        DrawCreationRubber(dc.get());
        return;
    case MS_FRAME_CREATE_DRAGGING:
        DrawCreationRubber(dc.get());
        view.m_drawPoints[1] = point;
        DrawCreationRubber(dc.get());
        return;
    default: return;
    }
}

void CTextTool::ReleaseCreation(CPoint point)
{
    // OnTextLButtonUp sends just the four creation states here, so what is not graphic text is a
    // frame, either pressed or dragged.
    const int state = State();
    if (state == MS_GTEXT_CREATE_PRESSED || state == MS_GTEXT_CREATE_DRAGGING)
        ReleaseGraphicTextCreation(point);
    else
        ReleaseFrameCreation(point);
}

// A graphic-text block at the release: a click makes it in the default
// size, a drag in the letter height it spans (truncated to whole points; under
// 4 points nothing is made). Face, weights and alignment start from the
// defaults; the block is made empty and edited at once.
void CTextTool::ReleaseGraphicTextCreation(CPoint point)
{
    CTavixView& view = View();
    CTavixDoc* doc = Doc();
    TextAttributes& t = view.m_curTextAttrs;
    const CPoint p0 = view.m_drawPoints[0];
    CPoint anchor = point;
    if (State() == MS_GTEXT_CREATE_DRAGGING) {
        // Erased while the state is still dragging, so the same line is drawn a second time and
        // disappears.
        std::unique_ptr<CDC> dc = ClientDC();
        DrawCreationRubber(dc.get());
        const int dy = std::abs(point.y - p0.y);
        // The cast cuts off the fraction. If the distance in document units is 142000, the product
        // is 3.976, which becomes 3 and is refused; 143000 gives 4.004 and makes a text of 4
        // points.
        const int size = int(dy * 1000 / Zoom() * kPointsPerDocUnit);
        if (size < kMinLetterHeight) {
            // The figure may have been drawn upwards or to the left, so the corners are put in
            // order before the margin is added; inflating an inverted rectangle would shrink it.
            CRect band(p0, point);
            band.NormalizeRect();
            band.InflateRect(kCreationRepaintMargin, kCreationRepaintMargin);
            if (view.m_hWnd)
                view.InvalidateRect(&band, TRUE);
            view.UpdateNow();
            ReleaseCapture();
            SetState(MS_IDLE);
            return;
        }
        t.size = size;
        // The left end and the lower end of the drag, whichever way it went: pressed at (100, 200)
        // and released at (90, 150), the anchor is (90, 200).
        anchor = CPoint(std::min(p0.x, point.x), std::max(p0.y, point.y));
    } else {
        t.size = t.defaultSize;
    }
    CViewServices* app = ViewServices();
    // Size and the other attributes must be in the view before BuildNewTextFont runs below, as it
    // gets the view to build the font from.
    ResetNewTextAttributes(view, app ? app->Defaults().m_just : 0);
    ReleaseCapture();
    if (!doc || !Page()) {
        SetState(MS_IDLE);
        return;
    }
    LOGFONT font;
    BuildNewTextFont(view, &font);
    auto* block = new CTTBlock;
    // The block's baseline sits on the anchor: its descent goes above it.
    anchor.y -= block->BuildFromString(CString(), &font, Zoom(), view.StyleRecord(2), t.just[0]);
    // The creation goes through the task stack, which makes it a step to undo. Editing, caret and
    // redrawing follow once the block has been handed over.
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, block, anchor.x, anchor.y, 0, TRUE, 0));
    SetState(MS_TEXT_EDITING);
    block->SetEditState(1);
    if (view.m_hWnd)
        view.StartCaretTimer();
    // The caret lives in the block's own coordinates, drawn from the page's
    // origin on the canvas.
    const CPoint origin = Page()->m_ptSelectionOffset;
    block->MoveCaret(origin.x, origin.y, ScrollOrigin().x, ScrollOrigin().y, Zoom());
    block->RecalcBounds(0, 0, 1);
    view.RedrawObject(block, TRUE, TRUE);
}

void CTextTool::ReleaseFrameCreation(CPoint point)
{
    CTavixView& view = View();
    CTavixDoc* doc = Doc();
    CPage* page = Page();
    // Read before the state changes below. It tells whether a rubber rectangle is on the screen,
    // to be erased now and repainted if the user declines.
    const bool dragging = State() == MS_FRAME_CREATE_DRAGGING;
    if (dragging) {
        std::unique_ptr<CDC> dc = ClientDC();
        DrawCreationRubber(dc.get());
    }
    POINT& p0 = view.m_drawPoints[0];
    POINT& p1 = view.m_drawPoints[1];
    const CPoint down = view.m_ptLastDown;
    // One short side is enough to count as a click: 200 by 17 pixels is one, 200 by 18 is a drag.
    // The distance runs from the last press to the release.
    if (std::abs(point.x - down.x) < kFrameClickSize || std::abs(point.y - down.y) < kFrameClickSize) {
        // The capture is given up before the question, since the dialog needs the mouse for
        // itself.
        ReleaseCapture();
        if (!AskFrameOnClick(view)) {
            // A mere click drew nothing, so only a short drag has an area to repaint.
            if (dragging) {
                CRect band(p0, p1);
                band.NormalizeRect();
                band.InflateRect(kCreationRepaintMargin, kCreationRepaintMargin);
                if (view.m_hWnd)
                    view.InvalidateRect(&band, TRUE);
                view.UpdateNow();
            }
            SetState(MS_IDLE);
            doc->OnModeSelection(ID_MODE_SELECTION);
            return;
        }
        // The default size is in document units and is scaled by the zoom, so the new frame has
        // the same size on the page at any zoom. It extends from the point of the press, not of
        // the release.
        const CSize size = DefaultClickSize(*page);
        p1 = {p0.x + DocToDevice(size.cx, Zoom()), p0.y + DocToDevice(size.cy, Zoom())};
    } else {
        p1 = point;
    }
    SetState(MS_TEXT_EDITING);
    CRect rc(p0, p1);
    // Lets a frame be drawn in any direction: from (300, 200) to (100, 80) it becomes left 100,
    // top 80, 200 wide and 120 high. The constructor and the sizes below rely on this order.
    rc.NormalizeRect();
    auto* frame = new CTextRect(rc.left, rc.top, Zoom(), ScrollOrigin().x, ScrollOrigin().y);
    view.PrepareTextFrameForList(frame, DeviceToDoc(rc.Width(), Zoom()), DeviceToDoc(rc.Height(), Zoom()));
    doc->m_taskStack.AddTask(new CCreateObjectTask(doc, frame, rc.left, rc.top, 0, TRUE, 0));
    frame->UpdateUI(1);
    if (view.m_hWnd)
        view.StartCaretTimer();
}

// --- Drag and drop of selected frame text -------------------------------------------

void CTextTool::EraseDropCaret()
{
    // An empty rectangle means no drop caret is on the screen; drawing here would then leave a
    // mark instead of removing one.
    if (m_dropCaretRect.IsRectEmpty())
        return;
    // DrawFocusRect works by XOR, so a second call with the same rectangle takes the first away.
    // m_dropCaretRect must therefore hold exactly what was last drawn.
    if (std::unique_ptr<CDC> dc = ClientDC())
        dc->DrawFocusRect(&m_dropCaretRect);
    m_dropCaretRect.SetRectEmpty();
}

CTextRect* CTextTool::DropFrameAt(CPoint point, CTextRect* pDragged, CPoint& pt)
{
    CPage* page = Page();
    const CPoint canvas = View().CanvasPoint(point);
    POSITION pos = page->GetFirstChildPosition(nullptr);
    while (pos) {
        // The offset is read before GetNextChild moves pos on; in the other order it would belong
        // to the following object.
        const POINT at = *page->GetOffsetPtrAt(&pos);
        CTextRect* frame = AsTextFrame(page->GetNextChild(&pos));
        if (!frame || frame == pDragged)
            continue;
        CRect rc;
        frame->GetFrameRect(rc);
        rc.OffsetRect(at.x, at.y);
        if (!rc.PtInRect(canvas))
            continue;
        const CNewBlock* story = frame->GetBlock();
        // The first frame found under the point decides. If it has no text, the search ends with
        // null and does not go on to a frame that overlaps it.
        if (!story || story->IsFrameEmpty(unsigned(frame->GetChainNumber())) || frame->IsEmpty())
            return nullptr;
        // Canvas coordinates less the frame's offset: a canvas point of (250, 130) in a frame at
        // (200, 100) gives (50, 30). pt is written only when a frame is returned.
        pt = CPoint(canvas.x - at.x, canvas.y - at.y);
        return frame;
    }
    return nullptr;
}

// The graphic text under a view point (the topmost), or null.
static CTTBlock* TextToolGraphicTextAt(CPage* page, CPoint canvas)
{
    CTTBlock* found = nullptr;
    POSITION pos = page ? page->GetFirstChildPosition(nullptr) : nullptr;
    while (pos) {
        const POINT at = *page->GetOffsetPtrAt(&pos);
        auto* block = dynamic_cast<CTTBlock*>(page->GetNextChild(&pos));
        if (!block || block->IsTextRect())
            continue;
        CRect rc;
        block->GetRect(&rc);
        rc.OffsetRect(at.x, at.y);
        // The first hit in the order of the children is kept and later ones are passed over. The
        // block being dragged is not left out, so callers must deal with it themselves.
        if (rc.PtInRect(canvas) && !found)
            found = block;
    }
    return found;
}

void CTextTool::MoveDrag(CPoint point)
{
    CTavixView& view = View();
    CTextRect* frame = AsTextFrame(view.GetSingleSelection());
    if (!frame) {
        // Graphic text drops only into graphic text.
        const bool target = dynamic_cast<CTTBlock*>(view.GetSingleSelection()) &&
                            TextToolGraphicTextAt(Page(), view.CanvasPoint(point));
        if (target)
            SetProgramCursor(kCursorTextDrag);
        else
            SetStandardCursor(IDC_NO);
        return;
    }
    // Comes before the new place is worked out, so the paths that return without a target leave
    // neither a mark on the screen nor a rectangle to erase later.
    EraseDropCaret();
    const CPoint at = view.FramePoint(point);
    CRect text;
    frame->GetFrameRect(text);
    CRect caret;
    // Inside its own frame the point is already in the right coordinates; elsewhere DropFrameAt
    // finds the frame and converts the point for it.
    if (text.PtInRect(at)) {
        frame->GetDropCaretRect(caret, at.x, at.y);
    } else {
        CPoint pt;
        CTextRect* target = DropFrameAt(point, frame, pt);
        if (!target) {
            SetStandardCursor(IDC_NO);
            return;
        }
        target->GetDropCaretRect(caret, pt.x, pt.y);
    }
    SetProgramCursor(kCursorTextDrag);
    m_dropCaretRect = caret;
    // A caret without width counts as empty, and EraseDropCaret would skip it and leave it on the
    // screen. One pixel on either side turns 40 to 40 into 39 to 41.
    if (m_dropCaretRect.IsRectEmpty())
        m_dropCaretRect.InflateRect(1, 0);
    if (std::unique_ptr<CDC> dc = ClientDC())
        dc->DrawFocusRect(&m_dropCaretRect);
}

void CTextTool::ReleaseDrag(UINT nFlags, CPoint point)
{
    CTavixView& view = View();
    CTavixDoc* doc = Doc();
    // Set first, so the tool is back in editing on each way out of this method, whether or not a
    // drop takes place.
    SetState(MS_TEXT_EDITING);
    EraseDropCaret();
    CTextRect* source = AsTextFrame(view.GetSingleSelection());
    if (!source) {
        // Selected graphic text dropped on graphic text, outside the
        // selection, moves there (a copy with Ctrl); a drop anywhere else
        // builds no task.
        auto* block = dynamic_cast<CTTBlock*>(view.GetSingleSelection());
        const CPoint canvas = view.CanvasPoint(point);
        CTTBlock* target = block && block->HasSelection() ? TextToolGraphicTextAt(Page(), canvas) : nullptr;
        // The block itself is a valid target as long as the point lies outside its selection,
        // which allows moving words within one text.
        if (target && !(target == block && block->IsPointInSelection(canvas.x, canvas.y))) {
            doc->m_taskStack.AddTask(
                new CDynamicTextTaskDragDrop(doc, block, target, canvas.x, canvas.y, (nFlags & MK_CONTROL) != 0));
            return;
        }
        // Graphic text pressed in its selection without a drop: the caret
        // goes where the press was.
        if (CTextDraw* text = dynamic_cast<CTextDraw*>(view.GetSingleSelection())) {
            text->ClearSelection();
            // The caret goes to the press, not to the release, whereas a frame further down uses
            // the point of the release.
            PlaceCaret(text, view.m_ptLastDown);
            if (view.m_hWnd)
                view.StartCaretTimer();
        }
        return;
    }
    const BOOL copy = (nFlags & MK_CONTROL) != 0;
    const CPoint at = view.FramePoint(point);
    CRect text;
    source->GetFrameRect(text);
    CTextRect* target = source;
    // pt belongs to the target's coordinates. It starts with the source's own; when the release is
    // outside the source, DropFrameAt replaces it or returns null, and then no task is made.
    CPoint pt = at;
    if (!text.PtInRect(at))
        target = DropFrameAt(point, source, pt);
    if (target && CDragDropStaticTextTask::IsDropMeaningful(source, target, pt, copy)) {
        doc->m_taskStack.AddTask(new CDragDropStaticTextTask(doc, source, target, pt, copy));
        return;
    }
    // No drop: the caret goes where the button was released.
    source->ClearSelection();
    // Only a release inside the source frame moves the caret. Released over another frame or over
    // empty ground, the text loses its selection and the caret is not placed anew.
    if (target == source)
        source->PlaceCaretAtPoint(at.x, at.y);
    source->UpdateCaret();
    TakeTextAttributes(source, FALSE);
    view.RedrawObject(source, TRUE, TRUE);
}
