#pragma once
// CFigure: the reshapeable figure. Its geometry is a set of control points
// with a kind per point (0 a Bézier control point, any other kind a point on
// the curve), grouped into at most 99 parts, each open or closed, kept twice:
// the base geometry as built and the current one after the recorded
// transformations. Everything drawn is derived from the current geometry and
// disposable: the flattened outline, one CLine per part and, when every part
// is closed, one CSurface filling all parts as one poly-polygon.
//
// The child list of the composite stays empty: parts, fill and extrusion
// faces are the figure's own.
#include "drawing/CComplexDraw.h"

#include <vector>

class CSurface;

class CFigure : public CComplexDraw {
    DECLARE_SERIAL(CFigure)

public:
    static constexpr int kMaxParts = 99;
    static constexpr int kPartRows = 100; // rows of the archived part table

    CFigure();
    ~CFigure() override;
    CFigure(const CFigure&) = delete;
    CFigure& operator=(const CFigure&) = delete;

    // -- The CDraw contract. --
    void Serialize(CArchive& ar) override;
    // In figure mode 1 the parts are drawn only when `flag` asks for them;
    // with an extrusion only modes 1 and 0x10 draw the outline, the others
    // its faces.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    int* GetPolyCounts(int* counts, BOOL bWithExtrusion) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int bWithExtrusion) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    // The control points' box (bOutline 0) or the parts' boxes, within the
    // object rectangle.
    BOOL GetBoundRect(RECT* pRect, BOOL bOutline) override;
    // A locked figure is never hit here.
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    // bRebuild flattens and builds the parts again at once; otherwise the
    // next drawing at a new zoom does.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRebuild) override;
    CDraw* Clone() override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void GetTypeName(CString& name) override;
    BOOL SupportsOutlineStyle() override;
    BOOL SupportsFill(BOOL bNoTexture) override;
    BOOL IsFigure() override;
    BOOL CanReshape() override;
    // Side faces for types 0, 3 and 4, a shadow copy of the figure for the
    // others; offsets 0 and scale 1 mean no extrusion.
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void RemoveExtrusion() override;
    void DiscardExtrusionObject() override;
    // The current geometry again from the base one and the recorded
    // transformations.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    int GetWrapMode() override;
    TextWrap* GetWrap(TextWrap* pOut) override;
    TextWrap* ExchangeTextWrap(TextWrap* pOld, TextWrap wrap) override;
    int ExchangeWrapMode(int mode) override;
    // These two pass the value to the parts and keep the figure's own.
    int ExchangeWrapStyle(int style) override;
    int ExchangeWrapDistance(int distance) override;
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    BOOL ReflowWrappedTexts() override;
    BOOL ReflowWithoutWrap() override;
    void UpdateStyleBar() override;
    void GetHtmlAreaCoords(CString* pCoords, double scale) override;
    // -- Composite slots, over the parts. --
    void GetPoints(POINT** ppPoints, int* pCounts) override;
    int GetPointCount() override;
    // The figure as cubic segments, straight ones through their thirds:
    // 3 segments + parts points.
    void GetControlPoints(POINT* pPoints) override;
    int GetBezierCount() override;
    double GetLength() override;
    BOOL IsClosed() override;
    BOOL IsWithin(CDraw* pOther, int dx, int dy) override;
    BOOL Overlaps(CDraw* pOther, int dx, int dy) override;

    // -- Reshaping (CFigure_Reshape.cpp). --
    int GetReshapeState() override;
    void SetFigureMode(int mode) override;
    // Clears the mode, makes the current geometry the base one, selects the
    // figure and lets its parent recompute.
    void EndReshape() override;
    int GetOutlinePartCount() override;
    // Takes the other figure's parts moved by (dx, dy); answers itself.
    CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy) override;
    // Itself; owner and offset are left alone.
    void FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset) override;
    // The node marks and the marked outline point, over the painted page
    // while the figure is in figure mode.
    void DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    // Node editing over the control polygon. Points are in the figure's own
    // frame. Reshape states: 0 no node selected, 1 nodes selected, 9 a point
    // marked on the outline.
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
    // Nodes: every control point of every part, a closed part's repeated
    // last point left out.
    int GetNodeCount() const;
    CPoint GetNode(int index) const;
    BOOL IsNodeSelected(int index) const;

    // -- Builders (CFigure_Build.cpp). Each ends in RebuildParts. --
    // The general builder: parts beyond the 99th are dropped; a part is
    // closed when its first and last points are equal. bottom is where the
    // search for the lowest point starts.
    void BuildFromOutline(const POINT* points, const int* kinds, const int* partCounts,
                          int totalPoints, int partCount, CSettings style, double e1, double e2,
                          double e3, int fixedPoint, int extrusionType, POINT bottom,
                          double zoom, int wrapMode, int wrapStyle, int wrapDistance);
    // One part of on-curve points; a closed part that does not end on its
    // first point gets it once more.
    void BuildFromPolyline(const POINT* points, int count, CSettings style, double e1, double e2,
                           double e3, int fixedPoint, int extrusionType, POINT bottom,
                           BOOL bClosed, double zoom, int wrapMode, int wrapStyle,
                           int wrapDistance);
    // One part of cubic segments, 3k + 1 control points.
    void BuildFromBezier(const POINT* controlPoints, int count, CSettings style, double e1,
                         double e2, double e3, int fixedPoint, int extrusionType, POINT bottom,
                         BOOL bClosed, double zoom, int wrapMode, int wrapStyle,
                         int wrapDistance);
    // Appends parts moved by (dx, dy). FALSE, and nothing changed, for an
    // empty outline or one that would bring the figure to 100 parts.
    BOOL AppendOutline(const POINT* points, const int* kinds, const int* partCounts,
                       int totalPoints, int partCount, int dx, int dy);
    // AppendOutline with the other figure's current geometry.
    BOOL AppendFigure(const CFigure& other, int dx, int dy);
    // Both objects' outlines in the second object's frame; beyond 99 parts
    // the first ones are kept. The style, extrusion and wrap values are the
    // ones this figure had before.
    BOOL BuildFromTwoShapes(CDraw* pFirst, CDraw* pSecond);

    // -- Outline building (CFigure_Outline.cpp). --
    // The flattened outline from the current points, kinds and parts.
    void FlattenOutline();
    // The number of points EmitCurvePoints appends for the segment.
    void CountCurvePoints(POINT p0, POINT p1, POINT p2, POINT p3, int* pCount) const;
    // Appends the flattened segment, without p0 and ending on p3.
    void EmitCurvePoints(POINT p0, POINT p1, POINT p2, POINT p3, int* pIndex, POINT* pOut) const;
    // Outline, fill and parts built afresh; figure mode 1.
    void RebuildParts();
    BOOL AllPartsClosed() const;

    // -- Text shapes (CFigure_TextShape.cpp). --
    // 0 smooths every corner, 1 straightens every curve, 4 replaces the
    // strokes by their offset contour, 6 opens the outlines without their
    // closing segment, 7 opens them at their first point.
    void BuildForTextShape(int operation);

    // Copies the source's geometry, style, extrusion and transformations
    // into this fresh figure and builds its parts.
    void CopyFigureData(const CFigure& source);

    // -- The current geometry, for reading and for editing in place. --
    void GetEditArrays(int* pPartCount, int** ppPartPointCounts, POINT** ppPoints, int** ppKinds,
                       int* pPointCount, int** ppPartClosed, int** ppSelected);

    int GetFigureMode() const { return m_nFigureMode; }
    const std::vector<CPoint>& CurrentPoints() const { return m_points; }
    const std::vector<CPoint>& BasePoints() const { return m_basePoints; }
    const std::vector<int>& PointKinds() const { return m_pointKinds; }
    const std::vector<int>& BaseKinds() const { return m_baseKinds; }
    const std::vector<int>& PointSelected() const { return m_pointSelected; }
    const std::vector<CPoint>& OutlinePoints() const { return m_outlinePoints; }
    int GetOutlinePointCount() const { return m_nOutlinePointCount; }
    int GetPartCount() const { return m_nPartCount; }
    int GetBasePartCount() const { return m_nBasePartCount; }
    int GetBasePointCount() const { return m_nBasePointCount; }
    int PartPointCount(int part) const { return m_partPointCounts[part]; }
    int PartOutlineCount(int part) const { return m_partOutlineCounts[part]; }
    int BasePartPointCount(int part) const { return m_basePartPointCounts[part]; }
    BOOL IsPartClosed(int part) const { return m_partClosed[part]; }
    BOOL IsBasePartClosed(int part) const { return m_basePartClosed[part]; }
    CDraw* GetPart(int part) const { return m_parts[part]; }
    CSurface* GetFillSurface() const { return m_pFillSurface; }
    CPoint GetBottomPoint() const { return m_bottomPoint; }
    CPoint GetTrackedBottomPoint() const { return m_trackedBottomPoint; }
    double GetFlatnessZoom() const { return m_flatnessZoom; }
    const CSettings& Style() const { return m_settings; }
    const CExtrusionParams& Extrusion() const { return m_extrusion; }
    const CObList& ExtrusionFaces() const { return m_extrusionFaces; }

protected:
    // Whether point i (local index `at` in a part of n points) opens a cubic
    // segment: kind 0 with an on-curve start before it and two points after
    // it inside the part. Any other point is taken as on the curve.
    bool OpensCurve(int i, int at, int n) const;
    // The figure's data without the derived objects.
    void ClearGeometry();
    void DeleteParts();
    void DrawParts(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, COLORREF color, INT_PTR flag, bool bExtruded);
    int WalkBezier(POINT* pOut, int onlyPart) const;
    void MakePart(int part, int outlineOffset);
    void MakeFill();
    void DiscardFaces();
    void BuildSideFaces(const CExtrusionParams& p, CPoint reference);
    void MarkCornerFaces(CSurface& faces) const;
    void BuildShadowCopy(const CExtrusionParams& p, CPoint reference);
    // Deletes the parts and the fill and flattens again at the zoom.
    void RefreshForZoom(double zoom);
    // Sets both geometries from the given points (already counted).
    void SetGeometry(std::vector<CPoint> points, std::vector<int> kinds,
                     const std::vector<int>& partCounts, const std::vector<int>& closed);
    void TrackBottom(CPoint pt);
    void TakeStyle(CSettings style, double e1, double e2, double e3, int fixedPoint,
                   int extrusionType, double zoom, int wrapMode, int wrapStyle, int wrapDistance);
    // Archive (CFigure_Archive.cpp).
    void StoreFigure(CArchive& ar);
    void LoadFigure(CArchive& ar);
    void LoadObjects(CArchive& ar);
    // Node editing.
    BOOL LocateNode(int index, int* pPart, int* pAt) const;
    int PartStart(int part) const;
    int NodesInPart(int part) const;
    void SetNode(int index, CPoint pt);
    void UpdateReshapeState();
    void DeleteSelectedNodes();
    // After a node edit: the current geometry becomes the base and the
    // derived objects are rebuilt, the reshape state kept.
    void CommitNodeEdit();

    CPoint m_reshapeOffset;
    CPoint m_reshapeScroll;
    int m_nFreshParts = 0;
    CPageViewLink* m_pReshapeHint = nullptr; // not owned
    int m_nReshapeState = 0;
    int m_nFigureMode = 0;
    CPoint m_auxPoint;
    CPoint m_trackedBottomPoint;
    CPoint m_bottomPoint;
    CSurface* m_pFillSurface = nullptr; // owned
    CDraw* m_parts[kPartRows] = {};     // owned
    std::vector<CPoint> m_points;
    std::vector<CPoint> m_outlinePoints;
    std::vector<CPoint> m_basePoints;
    std::vector<int> m_pointKinds;
    std::vector<int> m_pointSelected;
    std::vector<int> m_baseKinds;
    int m_partPointCounts[kPartRows] = {};
    int m_partOutlineCounts[kPartRows] = {};
    int m_nPointCount = 0;
    int m_nOutlinePointCount = 0;
    int m_nPartCount = 0;
    int m_nBasePartCount = 0;
    int m_basePartPointCounts[kPartRows] = {};
    int m_nBasePointCount = 0;
    double m_flatnessZoom = 0.0;
    CObList m_extrusionFaces; // owned CDraw objects
    int m_partClosed[kPartRows] = {};
    int m_basePartClosed[kPartRows] = {};
    CPoint m_insertionPoint;
    int m_nActivePoint = 0;
    double m_insertionParam = 0.0;

    // The node editing's own selection until the reshaping proper replaces it.
    std::vector<int> m_selectedNodes; // ascending
    int m_nMarkedSegment = -1;        // node before the marked outline point
    CPoint m_markedPoint;
};
