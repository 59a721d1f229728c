#pragma once
// CSelectTool: editing mode 0. Hovering shows what lies under the pointer
// (guides in the rulers' strips, zone handles, selection handles, the
// selection, objects); a press starts the gesture for it: a guide or zone
// drag, a rubber band, a move of the selection, a scaling or slant by a
// handle, a rotation about the centre mark. The feedback is drawn in XOR
// on the window; the document changes only at the release, through undo
// tasks (CTavixView::ApplyTransformator for the transformations).
#include "drawing/CTransformator.h"
#include "view/tools/CViewTool.h"

#include <vector>

class CDraw;
class CGuideLine;
class CTableau;

class CSelectTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    // The double click opens the selected object's editor.
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;
    // Escape abandons a table line's drag: the table stays as it was.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt) override;

    // A guide pulled out of a ruler (orientation 0 the top one): the state
    // before the pull is where the drag returns, whether it ends in the view
    // or, never having reached it, on the ruler (EndRulerGuide).
    void BeginRulerGuide(int orientation);
    void EndRulerGuide();

    void OnSelectToolButtonDown(UINT nFlags, CPoint point);
    void OnSelectToolMouseMove(UINT nFlags, CPoint point);
    void OnSelectToolButtonUp(UINT nFlags, CPoint point);
    // The right button's menu: the object's under the pointer, selected
    // first as a left click would.
    void ShowObjectContextMenu(UINT nFlags, CPoint point);
    // Empty paper's menu: the page commands, with the paper's information, the master page's text zone and the
    // unlock or zone-edit item for what lies under the pointer.
    void ShowPageContextMenu(CPoint point);
    // A click that selects what lies under the point (the reshape mode's
    // click on no figure too).
    void ClickSelect(UINT nFlags, CPoint point);
    BOOL HitTestCentreMark(CPoint point) const;
    BOOL HitTestGradientPoint(CPoint framePoint);
    void DrawLinkHighlight(CDraw* pObject);
    // Transformation gestures (CSelectTool_Transform.cpp).
    void RecordSelectionRect();
    void BuildSelectionOutline(BOOL bWithExtrusion);
    void DrawXorOutline(const POINT* points);
    void DrawTransformPreview(BOOL bEraseOnly);
    void BeginHandleDrag();
    void TrackHandleDrag(int x, int y, BOOL bFlag);
    void EndHandleDrag();

    int m_hitHandle = 19; // the handle under the pointer at the last hover
    // The outline of the selected shapes in device pixels: points, then the
    // number of points of each polyline.
    std::vector<POINT> m_selOutline;
    std::vector<int> m_selOutlineCounts;

private:
    BOOL HoverGuide(CPoint point, BOOL bPress);
    BOOL HoverZone(CPoint point);
    int SelectionHandleAt(UINT nFlags, CPoint framePoint);
    void ShowHandleFeedback(UINT nFlags, CPoint point, int code);
    void PressOnHandle(UINT nFlags, CPoint point);
    void PressBeyondHandles(UINT nFlags, CPoint point, CPoint canvas);
    void DragHandle(UINT nFlags, CPoint point, int state);
    void DragGuide(CDC* pDC, CPoint point);
    void DragZoneHandle(CDC* pDC, CPoint point);
    void DragRubberBand(CDC* pDC, CPoint point, BOOL bFirst);
    void DrawBand(CDC* pDC);
    void ReleaseGuide(CPoint point);
    void ReleaseZone(CDC* pDC, CPoint point, int state);
    BOOL ReleaseOnZoneGrip(CDC* pDC, CPoint point);
    void ReleaseRubberBand(UINT nFlags, CPoint point);
    void MoveSelection(UINT nFlags, CPoint point, BOOL bFirst);
    void ReleaseMove(UINT nFlags, CPoint point);
    // A table's row (bRow) or column line followed by a focus line across
    // the selection; its release resizes the table's bands.
    void BeginTableLineDrag(CDC* pDC, CPoint point, bool bRow);
    void DragTableLine(CDC* pDC, CPoint point, bool bRow);
    void ReleaseTableLine(UINT nFlags, CPoint point, bool bRow);
    void EndTableLineFeedback();
    CTableau* SelectedTable(CPoint& frameOffset) const;
    CSize TableLineSnap(CPoint point);
    CRect TableLineFeedback(CPoint point, bool bRow);
    // A press in the last selected cell starts stretching the cell range.
    void PressInCells(CPoint point);
    void DragCellRange(CPoint point);
    void DrawMovedOutline(const CRect& shown);
    void ReleaseScrollHandle(CPoint point);
    void ReleaseTransformGesture(UINT nFlags, CPoint point, int state);
    void DragCentre(CPoint point);
    void TrackScaling(int state, CPoint q, BOOL bProportional);
    void TrackSlant(int state, int x, int y);
    void TrackRotation(int x, int y, BOOL bSteps);
    void PreviewNewOp(double a, double b, CPoint centre);
    void SelectionDeviceFrame(POINT p[5]) const;
    CSize SnapOffset(UINT nFlags, CPoint moved);

    CPoint m_band[2];                      // the rubber band's or new zone's corners
    CPoint m_zoneMove[2];                  // a zone moved by its button: pointer now, before
    int m_zoneHandle = 9;
    CGuideLine* m_pDraggedGuide = nullptr; // owned by the page
    int m_draggedGuideStartPos = -1;       // -1: a guide being created
    int m_guideReturnState = 2;            // the state a guide drag ends in
    CDraw* m_pTrackedObject = nullptr;     // link highlight
    CPoint m_dragStart;
    CRect m_feedbackRect, m_nextFeedbackRect;
    CPoint m_grabOffset;
    POINT m_selFrame[5] = {};
    COperation m_newOp, m_shownOp;
    double m_dragFactorX = 1.0, m_dragFactorY = 1.0;
    bool m_bGestureCancelled = false; // Escape ended the drag: its release clicks nothing
};
