#pragma once
// CFigure: the reshapeable figure. It takes the points (of a polyline or a
// curve), style, extrusion, closed flag, factor and text wrap it is built
// from, holds further outline parts appended to it, and keeps the reshape
// state and mode that groups of figures combine. Its outline is made of
// straight segments through its nodes: the node editing hits, selects,
// moves, adds and deletes nodes (CFigure_Reshape.cpp).
#include "drawing/CComplexDraw.h"

#include <vector>

class CArrow;

class CFigure : public CComplexDraw {
    DECLARE_DYNAMIC(CFigure)

public:
    static constexpr int kMaxParts = 100;

    CFigure() = default;

    CDraw* Clone() override;
    BOOL IsFigure() override;
    BOOL CanReshape() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    int GetReshapeState() override;
    void SetFigureMode(int mode) override;
    // Clears the mode, selects the figure and lets its parent recompute.
    void EndReshape() override;
    int GetOutlinePartCount() override;
    // Takes the other figure's parts moved by (dx, dy); answers itself.
    CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy) override;
    // Itself; owner and offset are left alone.
    void FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset) override;

    // Node editing over straight segments. Points are in the figure's own
    // frame; (x, y) is where that frame lies on the canvas. Reshape states:
    // 0 no node selected, 1 nodes selected, 9 a point marked on the outline.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    // The node marks and the marked outline point, over the painted page
    // while the figure is in figure mode.
    void DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    // The rectangle of the selected nodes in the figure's frame; empty
    // when none is selected.
    CRect GetSelectedNodesRect() const;
    int HitTestReshapePoint(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                            int yOrigin) override;
    // Toggles the node's selection.
    void PressReshapePoint(int node, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           CPageViewLink* pView) override;
    void DragReshapePoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                           int xOrigin, int yOrigin, BOOL bControl) override;
    void SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                            CPageViewLink* pView) override;
    void SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                         CPageViewLink* pView) override;
    // Marks the outline point within 4 pixels of a segment (state 9).
    BOOL HitTestReshapeOutline(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                               int yOrigin, CDC* pDC) override;
    void ClearPointSelection(CDC* pDC) override;
    // 0 inserts the marked outline point as a node, 1 deletes the selected
    // nodes (a part left with fewer than two goes); other codes do nothing.
    void ReshapeCommand(int code, CDC* pDC) override;
    // Nodes: every point of every part, a closed part's repeated first
    // point left out.
    int GetNodeCount() const;
    CPoint GetNode(int index) const;
    BOOL IsNodeSelected(int index) const;

    // Appends the other figure's parts moved by (dx, dy). FALSE, and
    // nothing changed, when it has no points or the parts would reach
    // kMaxParts.
    BOOL Append(CFigure* pOther, int dx, int dy);

    // Copies the points (appending the first point when a closed outline
    // does not end on it) and takes the style, the extrusion parameters,
    // the closed flag, the factor and the three text-wrap values. The arrow
    // heads and the two values after them are not used.
    void CreateFromPoints(const POINT* points, int count, CSettings style, double e1, double e2,
                          double e3, int fixedPoint, int extrusionType, CArrow* pStart,
                          CArrow* pEnd, int unused1, int unused2, BOOL bClosed, double factor,
                          int wrapMode, int wrapStyle, int wrapDistance);

    // A figure from a curve's control points (3k + 1 of them), the other
    // arguments as for CreateFromPoints. The points are kept as they are.
    void CreateFromCurve(const POINT* controlPoints, int count, CSettings style, double e1,
                         double e2, double e3, int fixedPoint, int extrusionType, CArrow* pStart,
                         CArrow* pEnd, int unused1, int unused2, BOOL bClosed, double factor,
                         int wrapMode, int wrapStyle, int wrapDistance);

    const std::vector<CPoint>& Points() const { return m_points; }
    BOOL IsFromCurve() const { return m_bFromCurve; }
    const CSettings& Style() const { return m_settings; }
    const CExtrusionParams& Extrusion() const { return m_extrusion; }
    BOOL IsClosedOutline() const { return m_bClosed; }
    double Factor() const { return m_factor; }
    int ExtrusionBuilds() const { return m_nExtrusionBuilds; }
    // The parts after the first, in order.
    const std::vector<std::vector<CPoint>>& MoreParts() const { return m_moreParts; }
    int GetFigureMode() const { return m_nFigureMode; }

protected:
    // The parts in order, the first one included.
    std::vector<std::vector<CPoint>*> AllParts();
    // The part and the index in it of a node; FALSE past the last node.
    BOOL LocateNode(int index, int* pPart, int* pAt);
    void SetNode(int index, CPoint pt);
    void UpdateReshapeState();
    void DeleteSelectedNodes();

    std::vector<CPoint> m_points; // the first part
    std::vector<std::vector<CPoint>> m_moreParts;
    int m_nReshapeState = 0;
    int m_nFigureMode = 0;
    BOOL m_bClosed = FALSE;
    BOOL m_bFromCurve = FALSE;
    double m_factor = 1.0;
    int m_nExtrusionBuilds = 0;
    std::vector<int> m_selectedNodes; // ascending
    int m_nMarkedSegment = -1;        // node before the marked outline point
    CPoint m_markedPoint;
};
