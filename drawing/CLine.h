#pragma once
// CLine: the shape made of a list of points, an open polyline or a closed
// polygon, and the base of every drawn shape. Its stroke is geometry: a
// line with a width holds its stroke pieces (filled surfaces) as children,
// built from the points and the style; only hairlines, round joins and caps
// are painted with the device context. Beside the pieces it owns an arrow
// head at each end of an open line and a fill surface for a closed one.
//
// The drawing points are relative to the line's origin, in document units.
// A closed line of n points holds n + 2 of them, the last two repeating the
// first two (the stroke joins use them); an open line holds n. The
// untransformed points have the same layout; the group transformation maps
// them onto the drawing points.
#include "drawing/CComplexDraw.h"

#include <vector>

class CArrow;
class CSurface;

// Whether Q lies within 7 units of the segment AB (of the point A when A
// and B coincide), in the units of the arguments.
BOOL IsNearSegment(POINT a, POINT b, POINT q);

// The construction marks of the polyline tool: a cross at each of the
// points 0 .. last (device pixels) and the polyline through them, drawn
// with the not-xor raster operation so that drawing twice erases.
void DrawPolylineFeedback(const POINT* points, int last, CDC* pDC);
// The crosses of that feedback at the points 0, step, 2 step, ... up to last.
void DrawFeedbackCrosses(const POINT* points, int last, int step, CDC* pDC);

class CLine : public CComplexDraw {
    DECLARE_SERIAL(CLine)

public:
    CLine();
    ~CLine() override;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
              UINT mode, COLORREF color, INT_PTR flag) override;
    int* GetPolyCounts(int* counts, BOOL bWithExtrusion) override;
    // Answers the number of points the line appended.
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int bWithExtrusion) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    // The operation's centre, given in the frame of the line's rectangle, is
    // moved into the frame of the points and written back into op.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    BOOL GetSettings(CSettings* pSettings) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void CollectSettings(CObList* pList) override;
    void GetTypeName(CString& name) override;
    BOOL SupportsOutlineStyle() override;
    BOOL SupportsFill(BOOL bNoTexture) override;
    BOOL CanReshape() override;
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                            COLORREF* pShadowColor, int* pType) override;
    void RemoveExtrusion() override;
    void CollectExtrusionParams(CObList* pList) override;
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    CDraw* ConvertToFigure() override;
    BOOL IsFigure() override;
    BOOL HasSeveralChildren() override;
    BOOL IsLine() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL CanWrapText() override;
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    void UpdateStyleBar() override;
    void GetHtmlAreaCoords(CString* pCoords, double scale) override;
    // -- Composite slots. --
    int GetOutlinePartCount() override;
    void GetPoints(POINT** ppPoints, int* pCounts) override;
    int GetPointCount() override;
    BOOL IsClosed() override;
    BOOL IsWithin(CDraw* pOther, int dx, int dy) override;
    BOOL Overlaps(CDraw* pOther, int dx, int dy) override;

    // -- Operations that lines add. --
    // Rebuilds arrow heads, fill surface, stroke pieces and extrusion after
    // the points or the style changed; the caller deleted the old ones.
    virtual void RebuildDecorations();
    // The drawing points from the untransformed points and the group
    // transformation (curves and stars generate theirs).
    virtual void RecomputePoints();

    // -- Not virtual. --
    // A new line from n points (n + 2 for a closed line, the last two
    // repeating the first two), in device pixels at the zoom with
    // bInDevice, else in document units. An open line needs two points and
    // a closed one one: with fewer the line stays empty.
    void Create(const POINT* points, int n, double zoom, CSettings style, BOOL bClosed,
                BOOL bKeep, BOOL bInDevice);
    // A line as the copy of another line's state: points relative and in
    // document units, list copied in its order (null for none).
    void CreateTransformed(const POINT* points, int n, CSettings style, BOOL bClosed,
                           const CObList* pTransforms, BOOL bKeep, BOOL bHasExtrusionObject,
                           double e1, double e2, double e3, int fixedPoint, int extrusionType,
                           POINT anchor, POINT untransformedAnchor, const POINT* untransformed);
    // Segment i of the stroke: for the solid styles its entries of the
    // outline polygon, for the patterned styles its dash pieces (added as
    // children). A join piece for the corner after the segment goes to
    // *ppJoin; the caller adds it.
    void BuildSegmentOutline(POINT* outline, int i, CDraw** ppJoin);
    // The caps of an open line.
    void DrawLineCaps(double zoom, CDC* pDC, int x, int y, int xOrigin, int yOrigin);

    const std::vector<CPoint>& DrawingPoints() const { return m_points; }
    const std::vector<CPoint>& UntransformedPoints() const { return m_untransformed; }
    CPoint GetAnchor() const { return m_anchor; }
    CPoint GetUntransformedAnchor() const { return m_untransformedAnchor; }
    int GetOutlinePointCount() const { return m_nOutline; }
    BOOL IsKept() const { return m_bKeep; }
    CSurface* GetFillSurface() const { return m_pFill; }
    CArrow* GetStartArrow() const { return m_pStartArrow; }
    CArrow* GetEndArrow() const { return m_pEndArrow; }

protected:
    // Entries of the drawing points (n + 2 closed, n open).
    int StoredCount() const { return m_bClosed ? m_nPoints + 2 : m_nPoints; }
    int SegmentCount() const { return m_bClosed ? m_nPoints : m_nPoints - 1; }
    // The solid outline's size for the point count.
    int OutlineSizeFor() const { return m_bClosed ? 6 * m_nPoints + 1 : 6 * m_nPoints - 8; }
    // The base attributes and the line's state onto a new line.
    void CopyLineTo(CLine* pCopy);
    void ResetDash();
    void MakeArrows(const POINT* points);
    void MakeFill(const CSettings& style);
    void DeleteDecorations();
    // The pieces of the stroke, when the line has a width.
    void BuildStrokes();
    void AddPiece(CDraw* pPiece, POINT offset);
    CRect PointsBox(const std::vector<CPoint>& points) const;
    // Moves the operation's centre from the frame of the line's rectangle
    // into the frame of the points' box r.
    void MapCentre(COperation& op, const CRect& r) const;
    CPoint DevicePoint(POINT p, int x, int y, int xOrigin, int yOrigin, double zoom) const;
    // Drawing passes.
    void DrawFill(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                  UINT mode, COLORREF color);
    void DrawPieces(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                    UINT mode, COLORREF color);
    void DrawSegmentBands(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin);
    void DrawRoundJoins(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin);
    void DrawHairline(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, UINT mode,
                      COLORREF color, INT_PTR flag);
    // count points, each followed by a second one withSecond; the lists
    // grow as they arrive, so a count the record cannot fill ends in the
    // bad-format error at its end.
    static void ReadPointPairs(CArchive& ar, int count, bool withSecond,
                               std::vector<CPoint>& first, std::vector<CPoint>& second);
    void StoreLinePart(CArchive& ar);
    // The shadow of an open or unfilled line: a recoloured copy of itself.
    CDraw* BuildShadowCopy(const CExtrusionParams& p, CPoint fixed);
    // The orientation and seam flags of the side faces of an extrusion of
    // the type, which the relief and the outlined faces paint by. Given
    // when the faces are built and again when they are read: the file
    // keeps the faces but not their flags.
    virtual void ExtrusionFaceFlags(int type, int* pOrientation, int* pSeam) const;
    void RestoreExtrusionFlags();
    // Text wrap along the outline (CLine_Wrap.cpp).
    bool IsInsideOutline(CPoint p) const;
    void CrossSegments(const CRect& band, CArray<CRect, CRect&>& spans, int& lowest) const;
    int WrapWithoutCrossing(const CRect& line, CArray<CRect, CRect&>* pSpans) const;
    void LoadLinePart(CArchive& ar);

    CPoint m_origin;
    CPoint m_anchor;              // (left, bottom) of the points' box, transformed
    CPoint m_untransformedAnchor;
    int m_nDashIndex = 0;         // current element of the dash pattern
    int m_nDashProgress = 0;      // of that element, 1/100 mm
    int m_bPenDown = 0;
    std::vector<CPoint> m_points; // drawing points
    int m_nPoints = 0;            // n
    CArrow* m_pStartArrow = nullptr; // owned
    CArrow* m_pEndArrow = nullptr;   // owned
    BOOL m_bClosed = FALSE;
    CSurface* m_pFill = nullptr;  // owned; closed lines
    int m_nOutline = 0;           // points of the solid outline
    std::vector<CPoint> m_untransformed; // empty unless kept
    BOOL m_bKeep = FALSE;
};
