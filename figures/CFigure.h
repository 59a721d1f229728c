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
    // Reshape states, below.
    static constexpr int kReshapeNone = 0, kReshapeOneLine = 1, kReshapeOneCurve = 2,
                         kReshapeOneSegment = 3, kReshapeSegmentEnds = 4, kReshapePathEnds = 5,
                         kReshapeTwoSegment = 6, kReshapeMany = 7, kReshapeAllCurves = 8,
                         kReshapeInsertion = 9, kReshapeOpenEnd = 10;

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

    // -- Reshaping (CFigure_Reshape.cpp, CFigure_ReshapeCommands.cpp). --
    // Points are in the figure's own frame; x, y is the figure's page
    // offset and xOrigin, yOrigin the view's scroll origin. Kind 0 is a
    // control point, 1 and 2 on-curve points with independent or symmetric
    // tangents. Reshape states: 0 nothing selected; one on-curve point
    // selected 1 (a line beside it), 2 (curves on both sides), 3 (the figure
    // is one segment) or 10 (an open part's end); two selected 4 (one
    // segment's ends), 5 (open parts' ends), 6 (the figure is one segment)
    // or 7; 8 set by the text-shape build; 9 an insertion point is picked.
    int GetReshapeState() override;
    void SetFigureMode(int mode) override;
    // The whole feedback in XOR: segments, point and tangent handles.
    void DrawReshapeFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    // On return delta holds the movement applied; bConstrain snaps dragged
    // control points to 0, 30, 45, 60 or 90 degrees about their point.
    void MoveSelectedPoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                            int xOrigin, int yOrigin, BOOL bConstrain) override;
    // Toggles point `index` off, or selects it with its tangent partners.
    void SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                     CPageViewLink* pView) override;
    void SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                            CPageViewLink* pView) override;
    void SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                         CPageViewLink* pView) override;
    int FindPointAt(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                    int yOrigin) override;
    // The insertion point on the nearest segment within 10 pixels (state 9).
    BOOL PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                            int yOrigin, CDC* pDC) override;
    void DeselectAllPoints(CDC* pDC) override;
    // Rebuilds the parts, makes the current geometry the base one with no
    // transformation, selects the figure and lets its parent recompute.
    void EndReshape() override;
    // Operations 0 to 12: insert, delete, to curves, to lines, independent
    // and symmetric tangents, join, cut, snap tangents, align on y and on
    // x, mirror on y and on x. Each checks its state first.
    void ReshapeCommand(int code, CDC* pDC) override;
    int GetOutlinePartCount() override;
    BOOL IsTangentPointSelected() override;
    // Takes the other figure's parts moved by (dx, dy) and selects the first
    // selected point of each; answers itself, or null (with a beep, nothing
    // changed) when the parts would pass 99.
    CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy) override;
    // Itself; owner and offset are left alone.
    void FindFigure(CFigure** ppFigure, CComplexDraw** ppOwner, POINT* pOffset) override;
    void UpdateReshapeState();
    // The selected points' box, a unit wider, within the figure rectangle.
    void GetSelectedPointsRect(RECT* pRect) const;
    // The first point of the nearest segment within 10 pixels and the
    // parameter there, or -1.
    int FindSegmentAt(int x, int y, double* pParam, double zoom) const;
    // The parameter of p projected on ab when nearer than *pBest, else -1.
    static double ProjectOnSegment(CPoint a, CPoint b, CPoint p, double* pBest);
    // The nearest of 1000 samples when nearer than *pBest, else -1.
    static double FindBezierParam(CPoint p0, CPoint p1, CPoint p2, CPoint p3, CPoint p,
                                  double* pBest);
    static CPoint BezierPointAt(CPoint p0, CPoint p1, CPoint p2, CPoint p3, double t);
    // The distance rounded to whole units.
    static int RoundedDistance(CPoint a, CPoint b);
    // The point at `distance` from `on` in the direction of `target`
    // snapped to 0, 30, 45, 60 or 90 degrees from the horizontal.
    static CPoint SnapAbout(CPoint on, CPoint target, int distance);
    // The current geometry becomes the base one, transformations dropped.
    void BakeReshape();
    int GetActivePoint() const { return m_nActivePoint; }
    double GetInsertionParam() const { return m_insertionParam; }
    CPoint GetInsertionPoint() const { return m_insertionPoint; }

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
    void GiveFaceFlags(CSurface& faces) const;
    void RestoreFaceFlags();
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
    // Reshaping helpers.
    bool IsOnCurve(int i) const;
    bool IsControl(int i) const;
    bool IsSelectedPoint(int i) const;
    // The part holding point i (-1 for none) with its start and count.
    int PartOfPoint(int i, int* pStart, int* pCount) const;
    int PartStart(int part) const;
    // Counts that agree with the arrays: nothing read from a damaged
    // figure goes past them.
    bool PointsConsistent() const;
    void EnsureSelectionSize();
    int FirstSelectedOnCurve() const;
    CPoint FeedbackPosition(CPoint pt, double zoom) const;
    CPoint FeedbackOf(int i) const;
    void StoreReshapeView(int x, int y, double zoom, int xOrigin, int yOrigin);
    void TangentPartners(int g, int* pIn, int* pOut) const;
    int SymmetricPartner(int i) const;
    void RebuildDerivedKeepingSelection();
    void SyncBase();
    // The base geometry made the current one, all its columns, with no
    // transformation left to apply to it.
    void LevelBase();
    void DrawPointHandle(CDC* pDC, CPoint d, bool selected);
    void DrawTangentHandle(CDC* pDC, CPoint on, CPoint control);
    void DrawInsertionMark(CDC* pDC, CPoint d);
    void DrawBezierFeedback(CPoint p0, CPoint p1, CPoint p2, CPoint p3, int depth, CDC* pDC);
    void DrawLineFeedback(CDC* pDC, int i, int k);
    void DrawSegmentFeedback(int i, int k, CDC* pDC);
    void DrawSelectionFeedback(BOOL bErase, CDC* pDC);
    // The reshaping commands (CFigure_ReshapeCommands.cpp).
    void InsertPoint(CDC* pDC);
    void DeleteFirstSelectedPoint(CDC* pDC);
    void ConvertSegmentToCurve(CDC* pDC);
    void ConvertSegmentToLine(CDC* pDC);
    void MakeTangentsIndependent();
    // 5 makes kind-1 points symmetric, 8 snaps the tangents of kind 1 and 2.
    void SmoothTangents(int operation, CDC* pDC);
    void JoinEndPoints(CDC* pDC);
    void CutAtPoint(CDC* pDC);
    void AlignPoints(bool onY, CDC* pDC);
    void MirrorFigure(bool onY);
    // Removes `count` points at `at` from part `part` (all arrays).
    // Part `part`'s points replaced by the given ones (the selection flags
    // with them), the count and the point count following.
    void ReplacePart(int part, const std::vector<CPoint>& pts, const std::vector<int>& kinds,
                     const std::vector<int>& selected);
    void RemovePartRow(int part);
    void InsertPartRow(int after, int count, int closed);
    // The derived objects again from the current points, after a command
    // changed their number.
    void RefreshAfterCommand();
    // The end of reshaping without the figure's selection: parts rebuilt,
    // no point selected, figure mode 0, the geometry baked.
    void FinishReshape();
    // Text shapes (CFigure_TextShape.cpp).
    void SelectEveryPoint();
    void OpenEveryPart();
    void BuildOffsetContour();

    CPoint m_reshapeOffset;
    CPoint m_reshapeScroll;
    // The view's zoom for the node marks; the drawing's own flattening zoom
    // follows whatever device drew the figure last (a print, a thumbnail).
    double m_reshapeZoom = 1.0;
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
    int m_nActivePoint = -1;
    double m_insertionParam = -1.0;
};
