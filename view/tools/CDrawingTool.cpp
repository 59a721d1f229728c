/*
 * Common ground for the drawing tools: points gathered in the view's buffer are converted between
 * device pixels and document units, built into a line or curve, and handed to the document's task
 * stack. The buffer, its count and its unit flag are references into the view, so a change made
 * here is at once the view's own state. The count is the index of the last point, not the number
 * of points. The XOR marks erase themselves when drawn again with the same points over an
 * unchanged picture.
 */
#include "view/tools/CDrawingTool.h"
#include "view/input/MouseStates.h"
#include "resources/MenuIds.h"
#include "platform/win/ZqMenu.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CBezier.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "undo/CCreateObjectTask.h"
#include "view/tools/DrawGeometry.h"
#include "view/tools/DrawTools.h"

namespace {

constexpr int kNearFirstPixels = 5;

// Per tool: cursor, idle prompt, drag prompt (0 for the curve tools, which
// have their own).
struct ToolTexts {
    UINT cursor, idle, drag;
};
// Indexed directly by tool number, so the row order must follow the tool values; IsValidDrawTool
// guards each lookup.
constexpr ToolTexts kToolTexts[12] = {
    {248, 51348, 51349}, {249, 51374, 51375}, {250, 51363, 0},     {251, 51366, 0},
    {253, 51370, 0},     {235, 51351, 51357}, {238, 51350, 51356}, {246, 51354, 51360},
    {243, 51362, 51376}, {240, 51353, 51359}, {236, 51352, 51358}, {247, 51355, 51361},
};

} // namespace

DrawToolOptions& CurrentDrawToolOptions()
{
    static DrawToolOptions options;
    return options;
}

// Binds to the view's members instead of copying them, so the view must outlive the tool.
CDrawingTool::CDrawingTool(CTavixView& view)
    : CViewTool(view), m_drawPoints(view.m_drawPoints), m_drawPointCount(view.m_drawPointCount),
      m_drawPointsInDevice(view.m_drawPointsInDevice)
{
}

int CDrawingTool::CurrentDrawTool() const
{
    const CTavixDoc* doc = Doc();
    return doc ? doc->m_nTool : kToolFreehand;
}

int CDrawingTool::ShapeKind() const { return Page() ? Page()->m_nConstructionKind : -1; }

void CDrawingTool::SetShapeKind(int kind)
{
    if (Page())
        Page()->m_nConstructionKind = kind;
}

// Both the point at index count and the closing ones behind it must stay below the capacity. With
// closing 2, a count of capacity - 3 reaches the last index, capacity - 1, and passes; one more is
// refused.
BOOL CDrawingTool::DrawPointFits(int count, int closing)
{
    if (count >= 0 && count + closing < kDrawPointCapacity)
        return TRUE;
    MessageBeep(MB_ICONEXCLAMATION);
    return FALSE;
}

void CDrawingTool::SetDrawCursor(int tool, BOOL bArrow)
{
    if (bArrow || !IsValidDrawTool(tool))
        SetStandardCursor(IDC_ARROW);
    else
        SetProgramCursor(kToolTexts[tool].cursor);
}

void CDrawingTool::DrawToolIdlePrompt(int tool)
{
    if (IsValidDrawTool(tool))
        SetPrompt(kToolTexts[tool].idle);
}

UINT CDrawingTool::DrawToolDragPrompt(int tool) { return IsValidDrawTool(tool) ? kToolTexts[tool].drag : 0; }

// --- Units of the buffer ---------------------------------------------------------------

void CDrawingTool::DrawPointsToDevice()
{
    // The flag makes a repeated call harmless; converting twice would scale the points twice.
    if (m_drawPointsInDevice)
        return;
    const CPoint scroll = ScrollOrigin();
    // Runs up to and including m_drawPointCount, because that index holds the last point. The
    // scroll origin is in document units, so it comes off before scaling; the way back adds it
    // after scaling.
    for (int i = 0; i <= m_drawPointCount && i < kDrawPointCapacity; ++i) {
        CPoint d;
        DocToDevicePoint(d, m_drawPoints[i].x - scroll.x, m_drawPoints[i].y - scroll.y, Zoom());
        m_drawPoints[i] = d;
    }
    m_drawPointsInDevice = TRUE;
}

void CDrawingTool::DrawPointsToDocument()
{
    if (!m_drawPointsInDevice)
        return;
    for (int i = 0; i <= m_drawPointCount && i < kDrawPointCapacity; ++i) {
        CPoint d;
        DeviceToDocPoint(d, m_drawPoints[i].x, m_drawPoints[i].y, Zoom());
        m_drawPoints[i] = d + ScrollOrigin();
    }
    m_drawPointsInDevice = FALSE;
}

// Compares in whichever unit the buffer holds at the moment. For document units both the pointer
// and the 5 pixel reach are converted, so the reach on screen stays the same at different zooms.
BOOL CDrawingTool::IsNearFirstDrawPoint(CPoint point) const
{
    if (m_drawPointsInDevice)
        return InSquareAround(point, m_drawPoints[0], kNearFirstPixels);
    CPoint doc;
    DeviceToDocPoint(doc, point.x, point.y, Zoom());
    return InSquareAround(doc + ScrollOrigin(), m_drawPoints[0], DeviceToDoc(kNearFirstPixels, Zoom()));
}

BOOL CDrawingTool::CloseSquareHolds() const
{
    // Does not look at the unit flag: the buffer must already be in document units.
    return InSquareAround(m_drawPoints[m_drawPointCount], m_drawPoints[0], DeviceToDoc(kNearFirstPixels, Zoom()));
}

// --- Building ---------------------------------------------------------------------------

CSettings CDrawingTool::NewShapeStyle()
{
    // A reference, so the next line overwrites entry [0][1] in the view's own table with [0][0].
    // The caller gets a copy.
    CSettings(&styles)[2][2] = View().m_defaultStyles;
    styles[0][1] = styles[0][0];
    return styles[0][1];
}

// Takes over pObject: it is deleted when there is no document, otherwise passed to the task.
// Callers must not use the pointer afterwards.
void CDrawingTool::PushNewShape(CDraw* pObject, POINT anchor)
{
    CTavixDoc* doc = Doc();
    if (!doc) {
        delete pObject;
        return;
    }
    doc->m_taskStack.AddTask(
        new CCreateObjectTask(doc, pObject, anchor.x, anchor.y, 0, TRUE, CCreateObjectTask::kInteractive));
}

// Passes count + 1 as the number of points: a count of 3 means points 0 to 3, four in all. A kind
// that is not polyline, spline or freehand becomes a plain CBezier. Point 0 serves as the anchor.
void CDrawingTool::BuildCurve(int kind, BOOL bClosed)
{
    const CSettings style = NewShapeStyle();
    if (kind == kToolPolyline) {
        auto* line = new CLine;
        line->Create(m_drawPoints, m_drawPointCount + 1, Zoom(), style, bClosed, 1, TRUE);
        PushNewShape(line, m_drawPoints[0]);
        return;
    }
    CBezier* curve = kind == kToolSpline ? new CSpline : kind == kToolFreehand ? new CFreeHand : new CBezier;
    curve->Create(m_drawPoints, m_drawPointCount + 1, Zoom(), style, bClosed, 1);
    PushNewShape(curve, m_drawPoints[0]);
}

// --- Selection instead of drawing -------------------------------------------------------

void CDrawingTool::ClickSelectWithTool(CPoint point)
{
    CTavixDoc* doc = Doc();
    if (!Page() || !doc)
        return;
    CPoint at;
    DeviceToDocPoint(at, point.x, point.y, Zoom());
    at += ScrollOrigin();
    CDraw* hit = Page()->HitTestObjects(at.x, at.y);
    // A miss or a locked object leaves the drawing mode as it is; the mode changes only once there
    // is something to select.
    if (!hit || hit->GetLockLevel() != 0)
        return;
    doc->OnModeSelection(ID_MODE_SELECTION);
    if (View().GetSingleSelection() != hit)
        SelectObjectWithFeedback(hit, 1, FALSE);
}

void CDrawingTool::SelectObjectWithFeedback(CDraw* pObject, int feedback, BOOL bAdd)
{
    CPage* page = Page();
    if (!page)
        return;
    CTmpGroup* group = page->GetSelectionGroup();
    // Taken before the group is emptied, since the area to repaint is that of the old selection,
    // shifted by its current offset.
    CRect old;
    group->GetRect(&old);
    old.OffsetRect(page->m_ptSelectionOffset);
    // Feedback 2 or bAdd keeps the old selection. A null pObject with neither just clears it.
    if (group->GetChildCount() > 0 && feedback != 2 && !bAdd) {
        group->UpdateUI(0);
        group->EmptyLists();
        View().InvalidateDocRect(old, FALSE, 1);
    }
    if (pObject) {
        page->SelectObject(pObject, bAdd);
        if (feedback) {
            CRect now;
            group->GetRect(&now);
            now.OffsetRect(page->m_ptSelectionOffset);
            View().InvalidateDocRect(now, FALSE, 1);
        }
    }
    group->UpdateStyleBar();
}

// --- XOR marks --------------------------------------------------------------------------

void CDrawingTool::XorLine(CDC* pDC, POINT a, POINT b)
{
    if (!pDC)
        return;
    // With a black pen this mode inverts the pixels beneath, so a second identical call restores
    // them.
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT pts[2] = {a, b};
    pDC->Polyline(pts, 2);
    pDC->SelectObject(old);
}

void CDrawingTool::XorAnchorMark(CDC* pDC, POINT p)
{
    if (!pDC)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush brush(RGB(0, 0, 255));
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(p.x - 4, p.y - 4, p.x + 4, p.y + 4);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CDrawingTool::XorPointMark(CDC* pDC, POINT p)
{
    if (pDC)
        DrawFeedbackCrosses(&p, 0, 1, pDC);
}

void CDrawingTool::XorTangentMarks(CDC* pDC)
{
    const int c = m_drawPointCount;
    if (!pDC || c < 1)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    const POINT handle = m_drawPoints[c - 1], anchor = m_drawPoints[c];
    // The handle reflected through the anchor: anchor (100,100) and handle (80,90) give (120,110).
    const POINT mirror{2 * anchor.x - handle.x, 2 * anchor.y - handle.y};
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&dotted);
    pDC->MoveTo(handle);
    pDC->LineTo(anchor);
    if (c > 1)
        pDC->LineTo(mirror);
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    CBrush red(RGB(255, 0, 0));
    // The dotted pen returned here is dropped on purpose; oldPen still holds the DC's own pen,
    // which must go back before the local pens are destroyed.
    pDC->SelectObject(&none);
    CBrush* oldBrush = pDC->SelectObject(&red);
    // Four separate arms with a gap at the centre. They must not overlap, as an area filled twice
    // in this mode would return to the background.
    auto cross = [pDC](POINT q) {
        pDC->Rectangle(q.x - 5, q.y - 1, q.x, q.y + 2);
        pDC->Rectangle(q.x + 1, q.y - 1, q.x + 6, q.y + 2);
        pDC->Rectangle(q.x - 1, q.y - 5, q.x + 2, q.y);
        pDC->Rectangle(q.x - 1, q.y + 1, q.x + 2, q.y + 6);
    };
    if (c == 1) {
        cross(m_drawPoints[1]);
    } else {
        cross(handle);
        cross(mirror);
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// The last of a segment's four control points is at end, so end 6 draws points 3 to 6 and anything
// below 3 has no full segment.
void CDrawingTool::XorSegment(CDC* pDC, int end)
{
    if (!pDC || end < 3)
        return;
    pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = pDC->SelectObject(&pen);
    const POINT* p = m_drawPoints + end - 3;
    DrawBezierSegment(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, 0, pDC);
    pDC->SelectObject(old);
}

ToolReply CDrawingTool::OnRightButtonUp(UINT, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_DRAWING))
        return ToolReply::Taken;
    const int state = State();
    // Closing makes sense only while one of these three curves waits for a point.
    if (state != MS_POLYLINE_WAITING && state != MS_BEZIER_WAITING && state != MS_SPLINE_WAITING)
        menu.DeleteItem(ID_CLOSE_CURVE);
    const UINT bars[] = {620};
    menu.SetToolBars(bars, 1);
    CPoint screen = point;
    // TrackPopupMenu expects screen coordinates, while the click arrives in client ones.
    if (View().m_hWnd)
        View().ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    return ToolReply::Taken;
}
