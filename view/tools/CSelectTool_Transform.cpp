// The selection's transformation gestures: moving it, scaling and slanting
// it by its handles, rotating it about the centre mark. The feedback is
// drawn in XOR on the window (a focus rectangle, the frame polygon or the
// shapes' outline), each figure drawn again to remove it; the document
// changes only at the release, through undo tasks.
#include "view/tools/CSelectTool.h"

#include "view/CViewServices.h"
#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "text/CParchemin.h"
#include "undo/CChangePointePhylactere.h"
#include "undo/CChangeStylePhylactereTask.h"
#include "undo/CChangeSettingsTask.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CTableauTasks.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/SelectToolHandles.h"
#include "view/tools/TransformGeometry.h"
#include "undo/TransformRequest.h"

#include <cmath>

namespace {

// Carries a drag of the selection from its first move to its release. For a move, m_grabOffset
// ties the pointer to the selection and m_feedbackRect remembers the rectangle on screen;
// ReleaseMove works the offset out again in document units. A handle drag starts in
// BeginHandleDrag, is turned into an operation by TrackHandleDrag and PreviewNewOp, and ends in
// EndHandleDrag, which builds a request from the last factors. Between moves m_shownOp must match
// the figure on screen, because drawing it again is what erases it. ReleaseTransformGesture
// chooses the ending by state.
constexpr UINT IDS_APPLY_TRANSFORM = 51307, IDS_DROP_SELECTION = 51309, IDS_SET_CENTRE = 51311;

// The sum is formed in double, so large coordinates cannot overflow before they are halved.
CPoint Middle(POINT a, POINT b)
{
    return CPoint(DivideRound(double(a.x) + b.x, 2.0), DivideRound(double(a.y) + b.y, 2.0));
}

bool ShowSkeleton(CTavixDoc* doc) { return doc && doc->m_bShowSkeleton; }

// A device rectangle at least 2 by 2 pixels.
void GrowToTwoPixels(CRect& rc)
{
    if (rc.Height() < 2)
        rc.bottom += 1;
    if (rc.Width() < 2)
        rc.right += 1;
}

} // namespace

// --- Frame and outline ------------------------------------------------------------

void CSelectTool::RecordSelectionRect()
{
    CRect rc;
    if (Page())
        Page()->GetSelectionGroup()->GetRect(&rc);
    // The order is top left, bottom left, bottom right, top right, then the first again to close
    // the polygon. Handles, anchors and fixed sides are picked by these indices, so the order must
    // not change.
    m_selFrame[0] = {rc.left, rc.top};
    m_selFrame[1] = {rc.left, rc.bottom};
    m_selFrame[2] = {rc.right, rc.bottom};
    m_selFrame[3] = {rc.right, rc.top};
    m_selFrame[4] = m_selFrame[0];
}

void CSelectTool::SelectionDeviceFrame(POINT p[5]) const
{
    // The frame is stored relative to the selection. A corner at 100 with the selection at 50 and
    // the window scrolled by 30 lies at 120 before the zoom.
    const CPoint shift = Minus(Page()->m_ptSelectionOffset, ScrollOrigin());
    for (int i = 0; i < 5; ++i) {
        CPoint d;
        p[i] = DocToDevicePoint(d, m_selFrame[i].x + shift.x, m_selFrame[i].y + shift.y, Zoom());
    }
}

void CSelectTool::BuildSelectionOutline(BOOL bWithExtrusion)
{
    // Cleared first, so that the early returns leave an empty outline and not that of an earlier
    // selection.
    m_selOutline.clear();
    m_selOutlineCounts.clear();
    if (!Page())
        return;
    CTmpGroup* group = Page()->GetSelectionGroup();
    if (group->GetChildCount() == 0)
        return;
    // The first pass only counts: points in all, then polylines. Two closed rectangles of five
    // points each would give 10 and 2, and the second pass fills the arrays sized from that.
    int counts[2] = {0, 0};
    group->GetPolyCounts(counts, bWithExtrusion);
    if (counts[0] <= 0 || counts[1] <= 0)
        return;
    m_selOutline.assign(size_t(counts[0]), POINT{});
    m_selOutlineCounts.assign(size_t(counts[1]), 0);
    int cursors[2] = {0, 0};
    const POINT origin{0, 0};
    group->GetPolyPoints(m_selOutline.data(), m_selOutlineCounts.data(), cursors, &origin, bWithExtrusion);
}

// The points are split up by m_selOutlineCounts, so a caller must pass as many as m_selOutline
// holds, usually a shifted or transformed copy of it.
void CSelectTool::DrawXorOutline(const POINT* points)
{
    std::unique_ptr<CDC> dc = ClientDC();
    if (!dc || !points)
        return;
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    size_t first = 0;
    for (const int n : m_selOutlineCounts) {
        if (n > 0 && first + size_t(n) <= m_selOutline.size())
            dc->Polyline(points + first, n);
        // A negative count is taken as zero, since as a size_t it would throw the start of the
        // next polyline far off.
        first += size_t(std::max(n, 0));
    }
    dc->SetROP2(rop);
}

// --- Moving the selection -----------------------------------------------------------

CSize CSelectTool::SnapOffset(UINT, CPoint moved)
{
    // Holding Alt switches snapping off.
    if (GetKeyState(VK_MENU) < 0 || !Page())
        return CSize(0, 0);
    CPoint s;
    const CPoint origin = Page()->m_ptSelectionOffset;
    // The page wants the displacement from the selection's present place, so its offset is taken
    // out. Callers subtract the result from the movement.
    Page()->SnapDraggedSelection(s, moved.x - origin.x, moved.y - origin.y, View().m_alignTargets);
    return CSize(s.x, s.y);
}

// The outline of the selected shapes drawn where a focus rectangle `shown`
// puts the selection (the outline was built at the selection's place).
void CSelectTool::DrawMovedOutline(const CRect& shown)
{
    CPage* page = Page();
    CRect rc;
    page->GetSelectionGroup()->GetRect(&rc);
    CRect bare;
    DocToDeviceRect(bare, rc.left, rc.top, rc.right, rc.bottom, Zoom());
    CPoint pp;
    DocToDevicePoint(pp, page->m_ptSelectionOffset.x - ScrollOrigin().x,
                     page->m_ptSelectionOffset.y - ScrollOrigin().y, Zoom());
    // The outline already stands at the selection's place, so only the difference from there is
    // applied. With the bare left edge at 40, the selection's offset at 100 and the shown edge at
    // 155, the outline shifts by 15.
    const CSize d(shown.left - bare.left - pp.x, shown.top - bare.top - pp.y);
    // A copy is shifted, so m_selOutline stays at the original place and shifts do not add up from
    // move to move.
    std::vector<POINT> copy = m_selOutline;
    for (POINT& p : copy)
        p = CPoint(p) + d;
    DrawXorOutline(copy.data());
}

// The first call sets up the drag and draws the figures at the selection's present place; if the
// pointer has already moved it then goes on like a later call, erasing them and drawing the new
// ones.
void CSelectTool::MoveSelection(UINT nFlags, CPoint point, BOOL bFirst)
{
    CPage* page = Page();
    CTmpGroup* group = page->GetSelectionGroup();
    std::unique_ptr<CDC> dc = ClientDC();
    const bool skeleton = ShowSkeleton(Doc());
    CRect rc;
    group->GetRect(&rc);
    if (bFirst) {
        SetState(MS_SEL_MOVING);
        SetProgramCursor(kCursorMove);
        SetPrompt(IDS_DROP_SELECTION);
        // The grab is where the button went down: taken at the first move,
        // the selection would lag the pointer by that first step.
        m_dragStart = View().m_ptLastDown;
        const CPoint shift = Minus(page->m_ptSelectionOffset, ScrollOrigin());
        DocToDeviceRect(m_nextFeedbackRect, rc.left + shift.x, rc.top + shift.y, rc.right + shift.x,
                        rc.bottom + shift.y, Zoom());
        GrowToTwoPixels(m_nextFeedbackRect);
        m_feedbackRect = m_nextFeedbackRect;
        if (dc)
            dc->DrawFocusRect(&m_feedbackRect);
        // With the page's position taken out as well, a later pointer position gives the new
        // selection offset directly. Grabbed at 500 with offset 300 and page position 20, this is
        // 180; a pointer at 560 then gives 560 - 20 - 180 = 360, a move of 60.
        m_grabOffset = Minus(Minus(View().CanvasPoint(m_dragStart), page->m_ptSelectionOffset), page->m_ptPosition);
        if (skeleton) {
            BuildSelectionOutline(1);
            DrawXorOutline(m_selOutline.data());
        }
        if (CTavixDoc* doc = Doc())
            doc->SetModifiedFlag(TRUE);
        if (point == m_dragStart)
            return;
    }
    const CSize s = SnapOffset(nFlags, Minus(Minus(View().CanvasPoint(point), page->m_ptPosition), m_grabOffset));
    const bool shown = !m_feedbackRect.IsRectNull();
    // The old figures must go before AutoScrollOutside runs: they were drawn for the present
    // scroll origin and could not be matched after a scroll.
    if (dc && shown)
        dc->DrawFocusRect(&m_feedbackRect);
    if (skeleton && shown)
        DrawMovedOutline(m_feedbackRect);
    // The scroll call stands first in the condition so that it also runs without the skeleton.
    // After a scroll the outline is rebuilt for the new origin.
    if (View().AutoScrollOutside(nFlags, point) && skeleton)
        BuildSelectionOutline(1);
    CPoint pp;
    DocToDevicePoint(pp, page->m_ptSelectionOffset.x - ScrollOrigin().x,
                     page->m_ptSelectionOffset.y - ScrollOrigin().y, Zoom());
    DocToDeviceRect(m_nextFeedbackRect, rc.left, rc.top, rc.right, rc.bottom, Zoom());
    GrowToTwoPixels(m_nextFeedbackRect);
    // The rectangle above is taken without the selection's offset, so d must be that whole offset
    // in device units, not a step since the last move. With the pointer still at the grab point
    // and no snap, d equals pp, apart from rounding.
    const CPoint grab = m_grabOffset + page->m_ptPosition + CPoint(s.cx, s.cy);
    CPoint base;
    DocToDevicePoint(base, grab.x - ScrollOrigin().x, grab.y - ScrollOrigin().y, Zoom());
    CPoint d = Minus(point, base);
    // Cancelling an axis means going back to pp, where the selection stands, not to zero. If d
    // differs from pp by 30 across and 8 down, the move becomes horizontal; a tie also keeps the
    // horizontal part.
    if (nFlags & MK_SHIFT) {
        // The smaller movement is cancelled.
        if (std::abs(d.x - pp.x) < std::abs(d.y - pp.y))
            d.x = pp.x;
        else
            d.y = pp.y;
    }
    m_nextFeedbackRect.OffsetRect(d);
    if (skeleton)
        DrawMovedOutline(m_nextFeedbackRect);
    if (dc)
        dc->DrawFocusRect(&m_nextFeedbackRect);
    // Kept so that the next move or ReleaseMove can erase exactly this rectangle.
    m_feedbackRect = m_nextFeedbackRect;
}

void CSelectTool::ReleaseMove(UINT nFlags, CPoint point)
{
    SetState(MS_IDLE);
    CPage* page = Page();
    if (!m_feedbackRect.IsRectNull()) {
        if (std::unique_ptr<CDC> dc = ClientDC())
            dc->DrawFocusRect(&m_feedbackRect);
        if (ShowSkeleton(Doc()))
            DrawMovedOutline(m_feedbackRect);
    }
    // Emptied only now, because DrawMovedOutline still needs it to find the outline on screen.
    m_feedbackRect.SetRectEmpty();
    const CPoint m = Minus(Minus(View().CanvasPoint(point), page->m_ptPosition), m_grabOffset);
    const CSize s = SnapOffset(nFlags, m);
    // The pointer gives the new offset, and taking away the snap and the present offset leaves the
    // displacement: 360 with a snap of 4 and an offset of 300 gives 56.
    CPoint d = Minus(Minus(m, CPoint(s.cx, s.cy)), page->m_ptSelectionOffset);
    // Here d is a displacement, so the cancelled axis becomes 0, unlike in MoveSelection.
    if (nFlags & MK_SHIFT) {
        if (std::abs(d.x) < std::abs(d.y))
            d.x = 0;
        else
            d.y = 0;
    }
    CTavixDoc* doc = Doc();
    CTmpGroup* group = page->GetSelectionGroup();
    // A selection dropped where it was adds no undo step.
    if (!doc || group->GetChildCount() == 0 || d == CPoint(0, 0))
        return;
    // Cells never leave their table: selected rows or columns moved along
    // their axis reorder it, any other move of cells does nothing.
    if (group->AreAllCells()) {
        POSITION pos = group->GetFirstChildPosition(nullptr);
        auto* cell = dynamic_cast<CCell*>(group->GetNextChild(&pos));
        CTableau* table = cell ? cell->GetTable() : nullptr;
        int from = 0, to = 0;
        if (table && table->GetMoveTarget(d.x, d.y, from, to)) {
            doc->m_taskStack.AddTask(new CTableauTaskDeplaceSel(doc, d.x != 0, from, to));
            View().InvalidateWindow();
        }
        return;
    }
    // The selection's handles lie outside its rectangle: both places are
    // repainted with them, so none stays behind at the old place.
    CRect before;
    // Measured before the task is added, since afterwards the group's rectangle and the page's
    // offset are those of the new place.
    group->GetRect(&before);
    View().InvalidateDocRect(before + page->m_ptSelectionOffset, FALSE, 1);
    doc->m_taskStack.AddTask(new CMoveObjectTask(doc, group, d.x, d.y));
    CRect after;
    group->GetRect(&after);
    View().InvalidateDocRect(after + page->m_ptSelectionOffset, FALSE, 1);
}

// --- Handle drags -------------------------------------------------------------------

void CSelectTool::DragHandle(UINT nFlags, CPoint point, int state)
{
    const bool pressed = (state >= MS_SIZE_TR_PRESSED && state <= MS_SIZE_B_DRAGGING && state % 2 == 1) ||
                         (state >= MS_SLANT_T_PRESSED && state <= MS_SLANT_R_PRESSED) || state == MS_ROTATE_PRESSED;
    if (pressed) {
        // A size or rotate press is directly followed by its own drag state. The four slant
        // presses stand together before the four slant drags, hence the step of 4.
        int next = state + 1;
        if (state >= MS_SLANT_T_PRESSED && state <= MS_SLANT_R_PRESSED)
            next = state + 4;
        SetState(next);
        // Slanting and rotating are measured from this point; scaling uses the pointer's position
        // itself and needs no start.
        if (next >= MS_SLANT_T_DRAGGING)
            m_dragStart = point;
        SetPrompt(IDS_APPLY_TRANSFORM);
        BeginHandleDrag();
        // The move that starts the drag only sets it up; tracking begins with the next one.
        return;
    }
    const bool shift = (nFlags & MK_SHIFT) != 0;
    // Shift works in opposite ways: it turns on the 15 degree steps when rotating, but clears the
    // flag when scaling.
    TrackHandleDrag(point.x, point.y, state == MS_ROTATE_DRAGGING ? shift : !shift);
}

void CSelectTool::BeginHandleDrag()
{
    CTavixDoc* doc = Doc();
    const bool skeleton = ShowSkeleton(doc);
    if (skeleton)
        BuildSelectionOutline(1);
    // Must come before SelectionDeviceFrame, which reads the corners recorded here.
    RecordSelectionRect();
    if (doc)
        doc->SetModifiedFlag(TRUE);
    POINT p[5];
    SelectionDeviceFrame(p);
    const int state = State();
    if (state <= MS_SIZE_B_DRAGGING) {
        // Scaling starts from factor 1, which leaves the frame as it is; for the angles below the
        // neutral value is 0.
        m_newOp.Set(6, 1.0, p[0].x, p[0].y, 1.0, 1.0);
        m_dragFactorX = m_dragFactorY = 1.0;
        const POINT handles[] = {p[3], p[0], p[2], p[1], Middle(p[0], p[1]), Middle(p[2], p[3]),
                                 Middle(p[0], p[3]), Middle(p[1], p[2])};
        // The drag states lie two apart, in the order of the table. The third one is 4 above the
        // first, so index 2 picks the bottom right corner.
        const POINT h = handles[(state - MS_SIZE_TR_DRAGGING) / 2];
        if (View().m_hWnd) {
            // The pointer is brought to the handle because scaling follows its position: a press
            // slightly beside the handle would otherwise show up as a change of size.
            CPoint screen(h.x + 1, h.y + 1);
            View().ClientToScreen(&screen);
            SetCursorPos(screen.x, screen.y);
        }
    } else {
        const int kind = state == MS_ROTATE_DRAGGING ? 1 : (state <= MS_SLANT_B_DRAGGING ? 2 : 3);
        m_newOp.Set(kind, 0.0, 0, 0, 0.0, 0.0);
        m_dragFactorX = 0.0;
    }
    // The neutral operation counts as shown because its figure is drawn next; the first preview
    // erases it by this copy.
    m_shownOp = m_newOp;
    if (skeleton) {
        DrawXorOutline(m_selOutline.data());
    } else if (std::unique_ptr<CDC> dc = ClientDC()) {
        const int rop = dc->SetROP2(R2_NOTXORPEN);
        dc->Polyline(p, 5);
        dc->SetROP2(rop);
    }
}

void CSelectTool::TrackHandleDrag(int x, int y, BOOL bFlag)
{
    if (CTavixDoc* doc = Doc())
        doc->SetModifiedFlag(TRUE);
    RecordSelectionRect();
    CPoint q;
    DeviceToDocPoint(q, x, y, Zoom());
    // Brings the pointer into the selection's own frame. At 400 in the window, scrolled by 50 with
    // the selection at 300, it is 400 - (300 - 50) = 150.
    q -= Page()->m_ptSelectionOffset - ScrollOrigin();
    const int state = State();
    // The comparisons rely on size states coming before slant states, and those before rotation.
    if (state <= MS_SIZE_B_DRAGGING)
        TrackScaling(state, q, bFlag);
    else if (state <= MS_SLANT_R_DRAGGING)
        TrackSlant(state, x, y);
    else if (state == MS_ROTATE_DRAGGING)
        TrackRotation(x, y, bFlag);
}

void CSelectTool::PreviewNewOp(double a, double b, CPoint centre)
{
    m_newOp.m_a = a;
    m_newOp.m_b = b;
    m_newOp.m_c = 0.0;
    m_newOp.m_center = centre;
    DrawTransformPreview(FALSE);
    // Updated only after the drawing, which still needs the earlier operation to erase the old
    // figure.
    m_shownOp = m_newOp;
}

void CSelectTool::TrackScaling(int state, CPoint q, BOOL bFlag)
{
    POINT p[5];
    SelectionDeviceFrame(p);
    const CRect frame(m_selFrame[0].x, m_selFrame[0].y, m_selFrame[2].x, m_selFrame[2].y);
    const ScaleFactors f = ScaleFromHandle(state, frame, q, bFlag);
    // Kept for EndHandleDrag, which builds its request from these two members. The factors are
    // ratios, so they hold for the preview in device pixels although they were measured in
    // document units.
    m_dragFactorX = f.fx;
    m_dragFactorY = f.fy;
    // The anchor: the corner or side opposite the dragged handle.
    static const int anchor[] = {1, 2, 0, 3, 3, 0, 2, 3};
    // For a side handle, a corner on the opposite side serves. The top side's state is 12 above
    // the first, so index 6 gives corner 2, at the bottom right.
    const POINT c = p[anchor[(state - MS_SIZE_TR_DRAGGING) / 2]];
    PreviewNewOp(f.fx, f.fy, CPoint(c));
}

void CSelectTool::TrackSlant(int state, int x, int y)
{
    POINT p[5];
    SelectionDeviceFrame(p);
    // Turns pixels into document units to match the frame: 50 pixels at zoom 500 are 100 units.
    const double dx = (x - m_dragStart.x) * 1000.0 / Zoom();
    const double dy = (y - m_dragStart.y) * 1000.0 / Zoom();
    const double height = m_selFrame[2].y - m_selFrame[0].y;
    const double width = m_selFrame[2].x - m_selFrame[0].x;
    double angle = 0.0;
    CPoint c;
    switch (state) {
    // The side opposite the handle stays put, so its middle is the centre. Pulling the top by 50
    // over a height of 100 gives -atan(0.5), about -0.46 radians, and the bottom handle takes the
    // other sign. A frame without height or width gives 0 instead of a division by zero.
    case MS_SLANT_T_DRAGGING: angle = height ? -std::atan(dx / height) : 0.0; c = Middle(p[1], p[2]); break;
    case MS_SLANT_B_DRAGGING: angle = height ? std::atan(dx / height) : 0.0; c = Middle(p[0], p[3]); break;
    case MS_SLANT_L_DRAGGING: angle = width ? -std::atan(dy / width) : 0.0; c = Middle(p[2], p[3]); break;
    default: angle = width ? std::atan(dy / width) : 0.0; c = Middle(p[0], p[1]); break;
    }
    // For slants and rotation this member carries the angle, not a factor.
    m_dragFactorX = angle;
    PreviewNewOp(angle, 0.0, c);
}

void CSelectTool::TrackRotation(int x, int y, BOOL bSteps)
{
    CPoint c;
    // The centre mark is kept in canvas coordinates, while the pointer and m_dragStart are in
    // device pixels, so the mark is converted before the angle is taken.
    DocToDevicePoint(c, View().m_refPoints[1].x - ScrollOrigin().x, View().m_refPoints[1].y - ScrollOrigin().y, Zoom());
    double a = RotationAngle(Minus(m_dragStart, c), Minus(CPoint(x, y), c));
    if (bSteps)
        a = SnapToFifteenDegrees(a);
    // Nothing is redrawn while the angle stays the same, as it does over many moves when it is
    // held to steps. The exact comparison works because equal steps come from the same
    // calculation.
    if (a == m_dragFactorX)
        return;
    m_dragFactorX = a;
    PreviewNewOp(a, 0.0, c);
}

void CSelectTool::DrawTransformPreview(BOOL bEraseOnly)
{
    std::unique_ptr<CDC> dc = ClientDC();
    if (!dc || !Page())
        return;
    const bool skeleton = ShowSkeleton(Doc());
    POINT frame[5];
    SelectionDeviceFrame(frame);
    auto draw = [&](const COperation& op, bool isNew) {
        CTransformator t;
        t.SetFromOperation(op, FALSE);
        if (!skeleton) {
            POINT p[5];
            // The points are transformed in place, so each figure starts from a fresh copy of the
            // untouched frame; transforming an already transformed one would add the operations
            // up.
            std::copy(frame, frame + 5, p);
            t.TransformPoints(p, 5, TRUE);
            dc->Polyline(p, 5);
            return;
        }
        std::vector<POINT> copy = m_selOutline;
        t.TransformPoints(copy.data(), int(copy.size()), TRUE);
        DrawXorOutline(copy.data());
        if (isNew && copy.size() >= 4) {
            // Only the new figure updates the feedback rectangles, from the bounds of the
            // outline's first four points after the transformation.
            CRect box(copy[0], copy[0]);
            for (int i = 1; i < 4; ++i)
                box |= CRect(copy[size_t(i)], copy[size_t(i)]);
            m_nextFeedbackRect = m_feedbackRect = box;
        }
    };
    // This mode serves the plain frame; DrawXorOutline takes its own device context and sets the
    // mode there itself.
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    draw(m_shownOp, false);
    if (!bEraseOnly)
        draw(m_newOp, true);
    dc->SetROP2(rop);
}

void CSelectTool::EndHandleDrag()
{
    // Erased first, while m_selFrame is still the frame that the figure on screen was drawn from.
    DrawTransformPreview(TRUE);
    RecordSelectionRect();
    CTavixDoc* doc = Doc();
    if (doc)
        doc->SetModifiedFlag(TRUE);
    const int state = State();
    const CRect frame(m_selFrame[0].x, m_selFrame[0].y, m_selFrame[2].x, m_selFrame[2].y);
    // Moves the centre mark from canvas coordinates into the selection's frame: a mark at 500 with
    // the selection at 300 becomes 200.
    const CPoint centre = Minus(View().m_refPoints[1], Page()->m_ptSelectionOffset);
    // The handle is identified by the drag state, so the state may be reset only after this.
    TransformRequest r = RequestForHandle(state, frame, m_dragFactorX, m_dragFactorY, centre);
    View().ApplyTransformator(r);
    Page()->RecalcSelectionContainers();
    if (state == MS_ROTATE_DRAGGING) {
        // The mark stays: its place is repainted, which draws it once,
        // whether or not the task's repaint reached it.
        SetState(MS_ROTATE_IDLE);
        CPoint c;
        DocToDevicePoint(c, View().m_refPoints[1].x - ScrollOrigin().x, View().m_refPoints[1].y - ScrollOrigin().y, Zoom());
        // The right and bottom edges are exclusive, so this covers 23 by 23 pixels with the mark
        // in the middle.
        View().InvalidateDeviceRect(CRect(c.x - 11, c.y - 11, c.x + 12, c.y + 12), FALSE);
    }
}

void CSelectTool::DragCentre(CPoint point)
{
    SetProgramCursor(kCursorCentre);
    if (State() == MS_CENTRE_PRESSED) {
        SetPrompt(IDS_SET_CENTRE);
        SetState(MS_CENTRE_DRAGGING);
        return;
    }
    // The mark is drawn at m_refPoints, so it has to be erased before they change and drawn again
    // afterwards.
    View().DrawXorCentreMark(nullptr);
    View().m_refPoints[0] = View().m_refPoints[1] = View().CanvasPoint(point);
    View().DrawXorCentreMark(nullptr);
}

void CSelectTool::ReleaseTransformGesture(UINT nFlags, CPoint point, int state)
{
    if (state == MS_TABLE_ROWLINE_DRAGGING || state == MS_TABLE_COLLINE_DRAGGING) {
        ReleaseTableLine(nFlags, point, state == MS_TABLE_ROWLINE_DRAGGING);
    } else if (state == MS_SEL_MOVING) {
        ReleaseMove(nFlags, point);
    } else if (state == MS_CENTRE_PRESSED || state == MS_CENTRE_DRAGGING || state == MS_ROTATE_PRESSED) {
        // Setting the mark down, or releasing a rotate handle that was never dragged, stays in
        // rotation mode and changes nothing in the document.
        SetState(MS_ROTATE_IDLE);
    } else if ((state >= MS_SIZE_TR_DRAGGING && state <= MS_SLANT_R_DRAGGING) || state == MS_ROTATE_DRAGGING) {
        // EndHandleDrag reads State(), so the return to idle comes after it. A rotation is left
        // out there because it has already gone to MS_ROTATE_IDLE.
        EndHandleDrag();
        if (state != MS_ROTATE_DRAGGING)
            SetState(MS_IDLE);
    } else if (state == MS_BUBBLE_TAIL_DRAGGING) {
        SetState(MS_IDLE);
        const CPoint q = View().FramePoint(point);
        if (CTavixDoc* doc = Doc())
            doc->m_taskStack.AddTask(new CChangePointePhylactere(doc, q.x, q.y));
    } else if (state == MS_GRADIENT_DRAGGING) {
        SetState(MS_IDLE);
        CTavixDoc* doc = Doc();
        if (CDraw* single = View().GetSingleSelection(); doc && single) {
            CWaitCursor wait;
            CSettings settings;
            // Starts from the object's present settings, so that only the gradient point differs
            // in the task.
            single->GetSettings(&settings);
            settings.m_gradientPoint = View().FramePoint(point);
            doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, settings, 18));
        }
    } else if (state == MS_SCROLL_HANDLE_DRAGGING) {
        SetState(MS_IDLE);
        ReleaseScrollHandle(point);
    } else {
        SetState(MS_IDLE);
    }
}

// The roll's new length from the pointer's distance to the nearer edge
// across the rolls; the handle sits at 7/8 of the roll, which the task's
// value undoes.
void CSelectTool::ReleaseScrollHandle(CPoint point)
{
    CTavixDoc* doc = Doc();
    auto* scroll = dynamic_cast<CParchemin*>(View().GetSingleSelection());
    if (!doc || !scroll || !scroll->IsParchemin())
        return;
    const CPoint q = View().FramePoint(point);
    const CRect r = scroll->Rect();
    const bool across = scroll->GetOrientation() == 0;
    const int a = across ? q.x - r.left : q.y - r.top, b = across ? q.x - r.right : q.y - r.bottom;
    // The signed distances to the two edges are compared by size, so the pointer may lie on either
    // side of an edge. On a tie the right or bottom edge is used.
    const int v = std::abs(a) < std::abs(b) ? a : b;
    const int extent = across ? r.Width() : r.Height();
    // An empty shape has no length to take a percentage of, and the division below would be by
    // zero.
    if (extent <= 0)
        return;
    // Rounded to a whole percentage of the extent: 35 from the edge of a shape 200 wide is 17.5,
    // so 18, and 18 * 8 / 7 in whole numbers gives 20.
    const int n = int(std::abs(v) * 100.0 / extent + 0.5);
    doc->m_taskStack.AddTask(new CChangeEnroulementParcheminTask(doc, n * 8 / 7));
}

